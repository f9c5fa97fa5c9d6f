// A generic element-copy loop: Copy<T> moves every element of one T[] to
// another through ldelem/stelem of T. Run with int32 it is compiled once per
// instantiation unshared, once for the primitives with partial sharing, or once
// for every value type as gsharedvt code.
.assembly extern System.Private.CoreLib {}
.assembly CopyKernel {}
.module CopyKernel.exe

.namespace Bench {
  .class public auto ansi abstract sealed beforefieldinit Copier extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static void Copy<T>(!!T[] src, !!T[] dst) cil managed noinlining {
      .maxstack 4
      .locals init (int32 i)
      br.s TEST
    LOOP:
      ldarg.1
      ldloc.0
      ldarg.0
      ldloc.0
      ldelem !!T
      stelem !!T
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    TEST:
      ldloc.0
      ldarg.0
      ldlen
      conv.i4
      blt.s LOOP
      ret
    }

    .method public hidebysig static int32 Main(string[] args) cil managed {
      .entrypoint
      .maxstack 4
      .locals init (int32 n, int32[] a, int32[] b, int32 i, int64 sum)
      ldarg.0
      call int32 Kernels.IO::ParseN(string[])
      stloc.0
      ldc.i4 4096
      newarr [System.Private.CoreLib]System.Int32
      stloc.1
      ldc.i4 4096
      newarr [System.Private.CoreLib]System.Int32
      stloc.2
    FILL:
      ldloc.1
      ldloc.3
      ldloc.3
      ldc.i4.7
      mul
      stelem.i4
      ldloc.3
      ldc.i4.1
      add
      dup
      stloc.3
      ldc.i4 4096
      blt.s FILL
      ldc.i4.0
      stloc.3
      br.s TEST
    PASS:
      ldloc.1
      ldloc.2
      call void Bench.Copier::Copy<int32>(!!0[], !!0[])
      ldloc.2
      ldloc.1
      call void Bench.Copier::Copy<int32>(!!0[], !!0[])
      ldloc.3
      ldc.i4.1
      add
      stloc.3
    TEST:
      ldloc.3
      ldloc.0
      blt.s PASS
      ldloc.2
      ldloc.0
      ldc.i4 4096
      rem
      ldelem.i4
      conv.i8
      call void Kernels.IO::WriteLine(int64)
      ldc.i4.0
      ret
    }
  }
}
