// Sieve of Eratosthenes; the same work and checksum as c/sieve.c.
.assembly extern System.Private.CoreLib {}
.assembly Sieve {}
.module Sieve.exe

.namespace Kernels {
  .class public auto ansi abstract sealed beforefieldinit Sieve extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int32 Run(uint8[] flags) cil managed {
      .maxstack 3
      .locals init (int32 i, int32 count, int32 j)
      ldc.i4.0
      stloc.0
      br.s FILL_TEST
    FILL:
      ldarg.0
      ldloc.0
      ldc.i4.1
      stelem.i1
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    FILL_TEST:
      ldloc.0
      ldc.i4 1000000
      blt.s FILL
      ldc.i4.2
      stloc.0
      br.s OUTER_TEST
    OUTER:
      ldarg.0
      ldloc.0
      ldelem.u1
      brfalse.s NEXT
      ldloc.1
      ldc.i4.1
      add
      stloc.1
      ldloc.0
      ldloc.0
      add
      stloc.2
      br.s INNER_TEST
    INNER:
      ldarg.0
      ldloc.2
      ldc.i4.0
      stelem.i1
      ldloc.2
      ldloc.0
      add
      stloc.2
    INNER_TEST:
      ldloc.2
      ldc.i4 1000000
      blt.s INNER
    NEXT:
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    OUTER_TEST:
      ldloc.0
      ldc.i4 1000000
      blt.s OUTER
      ldloc.1
      ret
    }

    .method public hidebysig static int32 Main(string[] args) cil managed {
      .entrypoint
      .maxstack 3
      .locals init (int32 n, uint8[] flags, int32 sum, int32 i)
      ldarg.0
      call int32 Kernels.IO::ParseN(string[])
      stloc.0
      ldc.i4 1000000
      newarr [System.Private.CoreLib]System.Byte
      stloc.1
      br.s TEST
    LOOP:
      ldloc.2
      ldloc.1
      call int32 Kernels.Sieve::Run(uint8[])
      add
      stloc.2
      ldloc.3
      ldc.i4.1
      add
      stloc.3
    TEST:
      ldloc.3
      ldloc.0
      blt.s LOOP
      ldloc.2
      conv.i8
      call void Kernels.IO::WriteLine(int64)
      ldc.i4.0
      ret
    }
  }
}
