// Division and remainder by constants; the same work and checksum as c/divide.c.
.assembly extern System.Private.CoreLib {}
.assembly Divide {}
.module Divide.exe

.namespace Kernels {
  .class public auto ansi abstract sealed beforefieldinit Divide extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int64 Run(int32 offset) cil managed {
      .maxstack 4
      .locals init (int64 acc, int32 i, int32 v)
      br.s TEST
    LOOP:
      ldloc.1
      ldarg.0
      sub
      stloc.2
      ldloc.0
      ldloc.2
      ldc.i4.7
      div
      ldloc.2
      ldc.i4.s 10
      rem
      add
      ldloc.2
      ldc.i4 1000
      div
      add
      conv.i8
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
      .maxstack 3
      .locals init (int32 n, int64 sum, int32 i)
      ldarg.0
      call int32 Kernels.IO::ParseN(string[])
      stloc.0
      br.s TEST
    LOOP:
      ldloc.1
      ldc.i4 500000
      ldloc.2
      add
      call int64 Kernels.Divide::Run(int32)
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
      call void Kernels.IO::WriteLine(int64)
      ldc.i4.0
      ret
    }
  }
}
