// Delegates: a delegate closed over an object invoked in a loop, and a
// static delegate built for each call; the same work and checksum as
// c/delegates.c.
.assembly extern System.Private.CoreLib {}
.assembly Delegates {}
.module Delegates.exe

.namespace Kernels {
  .class public auto ansi sealed IntFn extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed {}
    .method public hidebysig newslot virtual instance int32 Invoke(int32 x) runtime managed {}
  }
  .class public auto ansi sealed beforefieldinit Adder extends [System.Private.CoreLib]System.Object {
    .field public int32 k
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 k) cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ldarg.0
      ldarg.1
      stfld int32 Kernels.Adder::k
      ret
    }
    .method public hidebysig instance int32 Add(int32 x) cil managed {
      ldarg.1
      ldarg.0
      ldfld int32 Kernels.Adder::k
      add
      ret
    }
  }
  .class public auto ansi abstract sealed beforefieldinit Delegates extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int32 Twice(int32 x) cil managed {
      ldarg.0
      ldc.i4.2
      mul
      ret
    }

    .method public hidebysig static int32 Main(string[] args) cil managed {
      .entrypoint
      .maxstack 4
      .locals init (int32 n, int32 sum, int32 i, int32 j, class Kernels.IntFn closed)
      ldarg.0
      call int32 Kernels.IO::ParseN(string[])
      stloc.0
      br TEST
    LOOP:
      ldloc.2
      ldc.i4.7
      rem
      newobj instance void Kernels.Adder::.ctor(int32)
      ldftn instance int32 Kernels.Adder::Add(int32)
      newobj instance void Kernels.IntFn::.ctor(object, native int)
      stloc.s closed
      ldc.i4.0
      stloc.3
    INVOKE:
      ldloc.1
      ldloc.s closed
      ldloc.3
      callvirt instance int32 Kernels.IntFn::Invoke(int32)
      add
      ldc.i4 0x7fffffff
      and
      stloc.1
      ldloc.3
      ldc.i4.1
      add
      dup
      stloc.3
      ldc.i4 1000000
      blt.s INVOKE
      ldc.i4.0
      stloc.3
    MAKE:
      ldloc.1
      ldnull
      ldftn int32 Kernels.Delegates::Twice(int32)
      newobj instance void Kernels.IntFn::.ctor(object, native int)
      ldloc.3
      callvirt instance int32 Kernels.IntFn::Invoke(int32)
      add
      ldc.i4 0x7fffffff
      and
      stloc.1
      ldloc.3
      ldc.i4.1
      add
      dup
      stloc.3
      ldc.i4 100000
      blt.s MAKE
      ldloc.2
      ldc.i4.1
      add
      stloc.2
    TEST:
      ldloc.2
      ldloc.0
      blt LOOP
      ldloc.1
      conv.i8
      call void Kernels.IO::WriteLine(int64)
      ldc.i4.0
      ret
    }
  }
}
