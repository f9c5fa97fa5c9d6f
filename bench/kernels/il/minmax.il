// Largest and smallest by branches; the same work and checksum as c/minmax.c.
.assembly extern System.Private.CoreLib {}
.assembly MinMax {}
.module MinMax.exe

.namespace Kernels {
  .class public auto ansi abstract sealed beforefieldinit MinMax extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int64 Run(int32[] values, int32 key) cil managed {
      .maxstack 3
      .locals init (int32 max, int32 min, int32 i, int32 v)
      ldarg.0
      ldc.i4.0
      ldelem.i4
      ldarg.1
      xor
      dup
      stloc.0
      stloc.1
      ldc.i4.1
      stloc.2
      br.s TEST
    LOOP:
      ldarg.0
      ldloc.2
      ldelem.i4
      ldarg.1
      xor
      stloc.3
      ldloc.3
      ldloc.0
      ble.s NOT_MAX
      ldloc.3
      stloc.0
    NOT_MAX:
      ldloc.3
      ldloc.1
      bge.s NOT_MIN
      ldloc.3
      stloc.1
    NOT_MIN:
      ldloc.2
      ldc.i4.1
      add
      stloc.2
    TEST:
      ldloc.2
      ldc.i4 1000000
      blt.s LOOP
      ldloc.0
      conv.i8
      ldloc.1
      conv.i8
      sub
      ret
    }

    .method public hidebysig static int32 Main(string[] args) cil managed {
      .entrypoint
      .maxstack 4
      .locals init (int32 n, int32[] values, int32 x, int32 i, int64 sum)
      ldarg.0
      call int32 Kernels.IO::ParseN(string[])
      stloc.0
      ldc.i4 1000000
      newarr [System.Private.CoreLib]System.Int32
      stloc.1
      ldc.i4.1
      stloc.2
      br.s FILL_TEST
    FILL:
      ldloc.2
      ldc.i4 1103515245
      mul
      ldc.i4 12345
      add
      stloc.2
      ldloc.1
      ldloc.3
      ldloc.2
      stelem.i4
      ldloc.3
      ldc.i4.1
      add
      stloc.3
    FILL_TEST:
      ldloc.3
      ldc.i4 1000000
      blt.s FILL
      ldc.i4.0
      stloc.3
      br.s TEST
    LOOP:
      ldloc.s sum
      ldloc.1
      ldloc.3
      call int64 Kernels.MinMax::Run(int32[], int32)
      add
      stloc.s sum
      ldloc.3
      ldc.i4.1
      add
      stloc.3
    TEST:
      ldloc.3
      ldloc.0
      blt.s LOOP
      ldloc.s sum
      call void Kernels.IO::WriteLine(int64)
      ldc.i4.0
      ret
    }
  }
}
