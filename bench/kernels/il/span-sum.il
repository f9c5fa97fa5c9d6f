// The sum of XORed ints through a Span<int> over the array; the same work
// and checksum as c/span-sum.c.
.assembly extern System.Private.CoreLib {}
.assembly SpanSum {}
.module SpanSum.exe

.namespace Kernels {
  .class public auto ansi abstract sealed beforefieldinit SpanSum extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int64 Run(int32[] values, int32 key) cil managed {
      .maxstack 3
      .locals init (valuetype [System.Private.CoreLib]System.'Span`1'<int32> span, int64 s, int32 i)
      ldloca.s span
      ldarg.0
      call instance void valuetype [System.Private.CoreLib]System.'Span`1'<int32>::.ctor(!0[])
      br.s TEST
    LOOP:
      ldloc.1
      ldloca.s span
      ldloc.2
      call instance !0& valuetype [System.Private.CoreLib]System.'Span`1'<int32>::get_Item(int32)
      ldind.i4
      ldarg.1
      xor
      conv.i8
      add
      stloc.1
      ldloc.2
      ldc.i4.1
      add
      stloc.2
    TEST:
      ldloc.2
      ldloca.s span
      call instance int32 valuetype [System.Private.CoreLib]System.'Span`1'<int32>::get_Length()
      blt.s LOOP
      ldloc.1
      ret
    }

    .method public hidebysig static int32 Main(string[] args) cil managed {
      .entrypoint
      .maxstack 4
      .locals init (int32 n, int32[] values, int32 x, int32 i, int64 total)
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
      ldloc.s total
      ldloc.1
      ldloc.3
      call int64 Kernels.SpanSum::Run(int32[], int32)
      add
      stloc.s total
      ldloc.3
      ldc.i4.1
      add
      stloc.3
    TEST:
      ldloc.3
      ldloc.0
      blt.s LOOP
      ldloc.s total
      call void Kernels.IO::WriteLine(int64)
      ldc.i4.0
      ret
    }
  }
}
