// A property getter in a loop; the same work and checksum as c/getter.c.
.assembly extern System.Private.CoreLib {}
.assembly Getter {}
.module Getter.exe

.namespace Kernels {
  .class public auto ansi sealed beforefieldinit Cell extends [System.Private.CoreLib]System.Object {
    .field private initonly int32 v
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 v) cil managed {
      .maxstack 2
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ldarg.0
      ldarg.1
      stfld int32 Kernels.Cell::v
      ret
    }
    .method public hidebysig specialname instance int32 get_Value() cil managed {
      .maxstack 1
      ldarg.0
      ldfld int32 Kernels.Cell::v
      ret
    }
    .property instance int32 Value() { .get instance int32 Kernels.Cell::get_Value() }
  }
  .class public auto ansi abstract sealed beforefieldinit Getter extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int32 Round(class Kernels.Cell[] cells) cil managed {
      .maxstack 4
      .locals init (int32 sum, int32 i)
      br.s TEST
    LOOP:
      ldloc.0
      ldarg.0
      ldloc.1
      ldc.i4.s 15
      and
      ldelem.ref
      callvirt instance int32 Kernels.Cell::get_Value()
      ldloc.1
      add
      add
      stloc.0
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    TEST:
      ldloc.1
      ldc.i4 1000000
      blt.s LOOP
      ldloc.0
      ret
    }

    .method public hidebysig static int32 Main(string[] args) cil managed {
      .entrypoint
      .maxstack 4
      .locals init (int32 n, int32 sum, int32 r, class Kernels.Cell[] cells)
      ldarg.0
      call int32 Kernels.IO::ParseN(string[])
      stloc.0
      ldc.i4.s 16
      newarr Kernels.Cell
      stloc.3
      br.s FILL_TEST
    FILL:
      ldloc.3
      ldloc.2
      ldloc.2
      ldc.i4.7
      mul
      newobj instance void Kernels.Cell::.ctor(int32)
      stelem.ref
      ldloc.2
      ldc.i4.1
      add
      stloc.2
    FILL_TEST:
      ldloc.2
      ldc.i4.s 16
      blt.s FILL
      ldc.i4.0
      stloc.2
      br.s TEST
    LOOP:
      ldloc.1
      ldloc.3
      call int32 Kernels.Getter::Round(class Kernels.Cell[])
      add
      stloc.1
      ldloc.2
      ldc.i4.1
      add
      stloc.2
    TEST:
      ldloc.2
      ldloc.0
      blt.s LOOP
      ldloc.1
      conv.i8
      call void Kernels.IO::WriteLine(int64)
      ldc.i4.0
      ret
    }
  }
}
