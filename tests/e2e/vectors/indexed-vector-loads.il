// Vector128 loads through a pinned pointer plus a scaled int32 index, the
// element address the back end folds into the load: a counting loop from 0
// (its index known non-negative), a loop from a negative start and a load at
// a negative index passed in (both must sign-extend the index), and an
// offset added after the index.
// expect-exit: 0
// expect-stdout: indexed loads ok
.assembly extern System.Private.CoreLib {}
.assembly IndexedVectorLoads {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // The four lanes added.
  .method public hidebysig static int32 Lanes(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> v) cil managed {
    ldarg.0
    ldc.i4.0
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldarg.0
    ldc.i4.1
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    add
    ldarg.0
    ldc.i4.2
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    add
    ldarg.0
    ldc.i4.3
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    add
    ret
  }

  // Sum over values[first + i .. ] for i = start, start + 4, ... below limit,
  // each load at p + i * 4 + offset where p is the address of values[first].
  .method public hidebysig static int32 Sum(int32[] values, int32 first, int32 start, int32 limit, int32 offset) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> acc, int32& pinned p, int32 i)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Int32
    stloc.1
    ldarg.2
    stloc.2
    br.s TEST
  LOOP:
    ldloc.0
    ldloc.1
    conv.u
    ldloc.2
    conv.i
    ldc.i4.4
    mul
    add
    ldarg.s offset
    add
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Load<int32>(!!0*)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Add<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    stloc.0
    ldloc.2
    ldc.i4.4
    add
    stloc.2
  TEST:
    ldloc.2
    ldarg.3
    blt.s LOOP
    ldloc.0
    call int32 Program::Lanes(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ret
  }

  // The whole array from 0 in steps of 4, the loop bound its length.
  .method public hidebysig static int32 SumAll(int32[] values) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> acc, int32& pinned p, int32 i, int32 length)
    ldarg.0
    ldlen
    conv.i4
    stloc.3
    ldarg.0
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.Int32
    stloc.1
    br.s TEST
  LOOP:
    ldloc.0
    ldloc.1
    conv.u
    ldloc.2
    conv.i
    ldc.i4.4
    mul
    add
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Load<int32>(!!0*)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Add<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    stloc.0
    ldloc.2
    ldc.i4.4
    add
    stloc.2
  TEST:
    ldloc.2
    ldloc.3
    blt.s LOOP
    ldloc.0
    call int32 Program::Lanes(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ret
  }

  // Expected minus got, or-ed into bad.
  .method public hidebysig static int32 Check(int32 bad, int32 got, int32 expected) cil managed {
    ldarg.0
    ldarg.1
    ldarg.2
    sub
    or
    ret
  }

  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32[] values, int32 i, int32 bad)
    // values[i] = i + 1 for 12 elements.
    ldc.i4.s 12
    newarr [System.Private.CoreLib]System.Int32
    stloc.0
    br.s TEST
  FILL:
    ldloc.0
    ldloc.1
    ldloc.1
    ldc.i4.1
    add
    stelem.i4
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  TEST:
    ldloc.1
    ldc.i4.s 12
    blt.s FILL
    // 1 + ... + 12
    ldloc.2
    ldloc.0
    call int32 Program::SumAll(int32[])
    ldc.i4.s 78
    call int32 Program::Check(int32, int32, int32)
    stloc.2
    // From values[8] at indexes -8 and -4: values[0..7], 1 + ... + 8.
    ldloc.2
    ldloc.0
    ldc.i4.8
    ldc.i4.s -8
    ldc.i4.0
    ldc.i4.0
    call int32 Program::Sum(int32[], int32, int32, int32, int32)
    ldc.i4.s 36
    call int32 Program::Check(int32, int32, int32)
    stloc.2
    // From values[8] at index -4 only: values[4..7].
    ldloc.2
    ldloc.0
    ldc.i4.8
    ldc.i4.s -4
    ldc.i4.0
    ldc.i4.0
    call int32 Program::Sum(int32[], int32, int32, int32, int32)
    ldc.i4.s 26
    call int32 Program::Check(int32, int32, int32)
    stloc.2
    // From values[0] at indexes 0 and 4, 16 bytes on: values[4..11].
    ldloc.2
    ldloc.0
    ldc.i4.0
    ldc.i4.0
    ldc.i4.8
    ldc.i4.s 16
    call int32 Program::Sum(int32[], int32, int32, int32, int32)
    ldc.i4.s 68
    call int32 Program::Check(int32, int32, int32)
    stloc.2
    ldloc.2
    brtrue.s BAD
    ldstr "indexed loads ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  BAD:
    ldstr "indexed loads bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
}
