// The wrapping int sum of c/sum-scalar.c, one element at a time; the same
// work and checksum.
.assembly extern System.Private.CoreLib {}
.assembly SumScalar {}
.module SumScalar.exe

.namespace Kernels {
  .class public auto ansi abstract sealed beforefieldinit SumScalar extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int32 Run(int32[] values, int32 key) cil managed {
      .maxstack 4
      .locals init (int32 s, int32 i, int32 length)
      ldarg.0
      ldlen
      conv.i4
      stloc.2
      br.s TEST
    LOOP:
      ldloc.0
      ldarg.0
      ldloc.1
      ldelem.i4
      ldarg.1
      xor
      add
      stloc.0
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    TEST:
      ldloc.1
      ldloc.2
      blt.s LOOP
      ldloc.0
      ret
    }
    .method public hidebysig static int32[] Fill(uint32& x) cil managed {
      .maxstack 4
      .locals init (int32[] values, int32 i)
      ldc.i4 1000000
      newarr [System.Private.CoreLib]System.Int32
      stloc.0
      br.s TEST
    LOOP:
      ldarg.0
      ldarg.0
      ldind.u4
      ldc.i4 1103515245
      mul
      ldc.i4 12345
      add
      stind.i4
      ldloc.0
      ldloc.1
      ldarg.0
      ldind.u4
      stelem.i4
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
      .locals init (int32 n, int32[] values, int32 unused, uint32 x, int32 i, int64 total, int32 r)
      ldarg.0
      call int32 Kernels.IO::ParseN(string[])
      stloc.0
      ldc.i4.1
      stloc.s x
      ldloca.s x
      call int32[] Kernels.SumScalar::Fill(uint32&)
      stloc.1
      ldc.i4.0
      stloc.s i
      br.s TEST
    LOOP:
      ldloc.1
      ldloc.s i
      call int32 Kernels.SumScalar::Run(int32[], int32)
      stloc.s r
      ldloc.s total
      ldloc.s r
      conv.i8
      add
      stloc.s total
      ldloc.s i
      ldc.i4.1
      add
      stloc.s i
    TEST:
      ldloc.s i
      ldloc.0
      blt.s LOOP
      ldloc.s total
      call void Kernels.IO::WriteLine(int64)
      ldc.i4.0
      ret
    }
  }
}
