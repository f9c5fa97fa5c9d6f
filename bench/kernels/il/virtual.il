// Virtual calls in a loop; the same work and checksum as c/virtual.c.
.assembly extern System.Private.CoreLib {}
.assembly Virtual {}
.module Virtual.exe

.namespace Kernels {
  .class public auto ansi abstract beforefieldinit Shape extends [System.Private.CoreLib]System.Object {
    .field public initonly int32 k
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 k) cil managed {
      .maxstack 2
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ldarg.0
      ldarg.1
      stfld int32 Kernels.Shape::k
      ret
    }
    .method public hidebysig newslot abstract virtual instance int32 Apply(int32 x) cil managed {}
  }
  .class public auto ansi sealed beforefieldinit Add extends Kernels.Shape {
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 k) cil managed {
      .maxstack 2
      ldarg.0
      ldarg.1
      call instance void Kernels.Shape::.ctor(int32)
      ret
    }
    .method public hidebysig virtual instance int32 Apply(int32 x) cil managed {
      .maxstack 2
      ldarg.1
      ldarg.0
      ldfld int32 Kernels.Shape::k
      add
      ret
    }
  }
  .class public auto ansi sealed beforefieldinit Xor extends Kernels.Shape {
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 k) cil managed {
      .maxstack 2
      ldarg.0
      ldarg.1
      call instance void Kernels.Shape::.ctor(int32)
      ret
    }
    .method public hidebysig virtual instance int32 Apply(int32 x) cil managed {
      .maxstack 2
      ldarg.1
      ldarg.0
      ldfld int32 Kernels.Shape::k
      xor
      ret
    }
  }
  .class public auto ansi abstract sealed beforefieldinit Virtual extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int32 Round(class Kernels.Shape[] shapes) cil managed {
      .maxstack 4
      .locals init (int32 sum, int32 i)
      br.s TEST
    LOOP:
      ldloc.0
      ldarg.0
      ldloc.1
      ldc.i4.1
      and
      ldelem.ref
      ldloc.1
      callvirt instance int32 Kernels.Shape::Apply(int32)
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
      .locals init (int32 n, int32 sum, int32 r, class Kernels.Shape[] shapes)
      ldarg.0
      call int32 Kernels.IO::ParseN(string[])
      stloc.0
      ldc.i4.2
      newarr Kernels.Shape
      stloc.3
      ldloc.3
      ldc.i4.0
      ldc.i4.3
      newobj instance void Kernels.Add::.ctor(int32)
      stelem.ref
      ldloc.3
      ldc.i4.1
      ldc.i4.5
      newobj instance void Kernels.Xor::.ctor(int32)
      stelem.ref
      br.s TEST
    LOOP:
      ldloc.1
      ldloc.3
      call int32 Kernels.Virtual::Round(class Kernels.Shape[])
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
