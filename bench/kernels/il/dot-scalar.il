// The dot product of c/dot-scalar.c, one element at a time; the same work
// and checksum.
.assembly extern System.Private.CoreLib {}
.assembly DotScalar {}
.module DotScalar.exe

.namespace Kernels {
  .class public auto ansi abstract sealed beforefieldinit DotScalar extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static float32 Run(float32[] a, float32[] b, int32 key) cil managed {
      .maxstack 4
      .locals init (float32 s, int32 i, int32 length)
      ldarg.0
      ldlen
      conv.i4
      stloc.2
      ldarg.2
      conv.r4
      stloc.0
      br.s TEST
    LOOP:
      ldloc.0
      ldarg.0
      ldloc.1
      ldelem.r4
      ldarg.1
      ldloc.1
      ldelem.r4
      mul
      conv.r4
      add
      conv.r4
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
    // Floats in [0, 1) with 16 significant bits, from the shared generator.
    .method public hidebysig static float32[] Fill(uint32& x) cil managed {
      .maxstack 4
      .locals init (float32[] values, int32 i)
      ldc.i4 1000000
      newarr [System.Private.CoreLib]System.Single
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
      ldc.i4.s 16
      shr.un
      conv.r.un
      conv.r4
      ldc.r4 1.52587890625e-05
      mul
      conv.r4
      stelem.r4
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
      .locals init (int32 n, float32[] a, float32[] b, uint32 x, int32 i, int64 total, float32 r)
      ldarg.0
      call int32 Kernels.IO::ParseN(string[])
      stloc.0
      ldc.i4.1
      stloc.s x
      ldloca.s x
      call float32[] Kernels.DotScalar::Fill(uint32&)
      stloc.1
      ldloca.s x
      call float32[] Kernels.DotScalar::Fill(uint32&)
      stloc.2
      ldc.i4.0
      stloc.s i
      br.s TEST
    LOOP:
      ldloc.1
      ldloc.2
      ldloc.s i
      call float32 Kernels.DotScalar::Run(float32[], float32[], int32)
      stloc.s r
      ldloc.s total
      ldloca.s r
      conv.u
      ldind.i4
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
