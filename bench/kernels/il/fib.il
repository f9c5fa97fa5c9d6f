// Recursive Fibonacci; the same work and checksum as c/fib.c.
.assembly extern System.Private.CoreLib {}
.assembly Fib {}
.module Fib.exe

.namespace Kernels {
  .class public auto ansi abstract sealed beforefieldinit Fib extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int32 Compute(int32 n) cil managed {
      .maxstack 3
      ldarg.0
      ldc.i4.2
      bge.s RECURSE
      ldarg.0
      ret
    RECURSE:
      ldarg.0
      ldc.i4.1
      sub
      call int32 Kernels.Fib::Compute(int32)
      ldarg.0
      ldc.i4.2
      sub
      call int32 Kernels.Fib::Compute(int32)
      add
      ret
    }

    .method public hidebysig static int32 Main(string[] args) cil managed {
      .entrypoint
      .maxstack 4
      .locals init (int32 n, int32 sum, int32 i)
      ldarg.0
      call int32 Kernels.IO::ParseN(string[])
      stloc.0
      br.s TEST
    LOOP:
      ldloc.1
      ldc.i4.s 25
      ldloc.2
      ldc.i4.5
      rem
      add
      call int32 Kernels.Fib::Compute(int32)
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
