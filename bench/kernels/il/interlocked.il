// Atomic increments of one counter on one thread through
// Interlocked.Increment; the same work and checksum as c/interlocked.c.
.assembly extern System.Private.CoreLib {}
.assembly Interlocked {}
.module Interlocked.exe

.namespace Kernels {
  .class public auto ansi abstract sealed beforefieldinit Interlocked extends [System.Private.CoreLib]System.Object {
    .field private static int32 counter

    .method public hidebysig static int64 Run() cil managed {
      .maxstack 3
      .locals init (int64 total, int32 i)
      br.s TEST
    LOOP:
      ldloc.0
      ldsflda int32 Kernels.Interlocked::counter
      call int32 [System.Private.CoreLib]System.Threading.Interlocked::Increment(int32&)
      conv.i8
      add
      stloc.0
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    TEST:
      ldloc.1
      ldc.i4 10000000
      blt.s LOOP
      ldloc.0
      ret
    }

    .method public hidebysig static int32 Main(string[] args) cil managed {
      .entrypoint
      .maxstack 3
      .locals init (int32 n, int32 r, int64 total)
      ldarg.0
      call int32 Kernels.IO::ParseN(string[])
      stloc.0
      br.s TEST
    LOOP:
      ldloc.2
      call int64 Kernels.Interlocked::Run()
      add
      stloc.2
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    TEST:
      ldloc.1
      ldloc.0
      blt.s LOOP
      ldloc.2
      call void Kernels.IO::WriteLine(int64)
      ldc.i4.0
      ret
    }
  }
}
