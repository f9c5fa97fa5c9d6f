// The wrapping int sum of c/sum128.c with Vector128<int>: loads from the
// pinned array, Xor with the key and Add; the same work and checksum.
.assembly extern System.Private.CoreLib {}
.assembly Sum128 {}
.module Sum128.exe

.namespace Kernels {
  .class public auto ansi abstract sealed beforefieldinit Sum128 extends [System.Private.CoreLib]System.Object {
    // Four lanes of wrapping partial sums, added at the end.
    .method public hidebysig static int32 Run(int32[] values, int32 key) cil managed {
      .maxstack 8
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> acc, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> k, int32& pinned p, int32 i, int32 length)
      ldarg.0
      ldlen
      conv.i4
      stloc.s length
      ldarg.0
      ldc.i4.0
      ldelema [System.Private.CoreLib]System.Int32
      stloc.2
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32)
      stloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>::get_Zero()
      stloc.0
      br.s TEST
    LOOP:
      ldloc.0
      ldloc.2
      conv.u
      ldloc.3
      conv.i
      ldc.i4.4
      mul
      add
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Load<int32>(!!0*)
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Xor<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Add<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloc.3
      ldc.i4.4
      add
      stloc.3
    TEST:
      ldloc.3
      ldloc.s length
      blt.s LOOP
      ldloc.s acc
      ldc.i4.0
      call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
      ldloc.s acc
      ldc.i4.1
      call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
      add
      ldloc.s acc
      ldc.i4.2
      call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
      ldloc.s acc
      ldc.i4.3
      call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
      add
      add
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
      call int32[] Kernels.Sum128::Fill(uint32&)
      stloc.1
      ldc.i4.0
      stloc.s i
      br.s TEST
    LOOP:
      ldloc.1
      ldloc.s i
      call int32 Kernels.Sum128::Run(int32[], int32)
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
