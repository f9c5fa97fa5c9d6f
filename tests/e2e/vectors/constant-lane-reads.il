// GetElement and ToScalar with a constant lane on byte, float and double
// lanes, read straight out of the vector register: signed bytes come back
// sign-extended and unsigned ones zero-extended, every float lane and both
// double lanes come back as stored, and a float accumulator kept across a loop
// and read lane by lane afterwards sums as the scalar loop does.
// rows: plain gc-debug no-inline interp interp-optimised cpu-baseline
// expect-exit: 0
// expect-stdout: byte lanes ok
// expect-stdout: float lanes ok
// expect-stdout: accumulator ok
.assembly extern System.Private.CoreLib {}
.assembly ConstantLaneReads {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Report(string name, int32 bad) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brtrue.s BAD
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  BAD:
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // Lanes 0..15 hold 17 * lane (so lane 15 is 255); read as unsigned and as
  // signed bytes.
  .method public hidebysig static int32 ByteLanes() cil managed {
    .maxstack 4
    .locals init (uint8[] bytes, int32 i, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> v, int32 bad)
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.Byte
    stloc.0
  FILL:
    ldloc.0
    ldloc.1
    ldloc.1
    ldc.i4.s 17
    mul
    conv.u1
    stelem.i1
    ldloc.1
    ldc.i4.1
    add
    dup
    stloc.1
    ldc.i4.s 16
    blt.s FILL
    ldloc.0
    ldc.i4.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint8>(!!0[], int32)
    stloc.2
    ldloc.2
    ldc.i4.s 15
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldc.i4 255
    ceq
    ldloc.2
    ldc.i4.3
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldc.i4.s 51
    ceq
    and
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::AsSByte<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4.s 15
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldc.i4.m1
    ceq
    and
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::AsSByte<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4.8
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldc.i4 -120
    ceq
    and
    ldloc.2
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ToScalar<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4.0
    ceq
    and
    ldc.i4.0
    ceq
    ret
  }
  // Four float lanes and two double lanes, each read back by its constant
  // index.
  .method public hidebysig static int32 FloatLanes() cil managed {
    .maxstack 6
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> f, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> d)
    ldc.r4 1.5
    ldc.r4 -2.25
    ldc.r4 3e38
    ldc.r4 0.125
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(float32, float32, float32, float32)
    stloc.0
    ldc.r8 -7.5
    ldc.r8 1e300
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(float64, float64)
    stloc.1
    ldloc.0
    ldc.i4.0
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldc.r4 1.5
    ceq
    ldloc.0
    ldc.i4.1
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldc.r4 -2.25
    ceq
    and
    ldloc.0
    ldc.i4.2
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldc.r4 3e38
    ceq
    and
    ldloc.0
    ldc.i4.3
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldc.r4 0.125
    ceq
    and
    ldloc.0
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ToScalar<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.r4 1.5
    ceq
    and
    ldloc.1
    ldc.i4.0
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldc.r8 -7.5
    ceq
    and
    ldloc.1
    ldc.i4.1
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldc.r8 1e300
    ceq
    and
    ldc.i4.0
    ceq
    ret
  }
  // acc += (i, 2i, 3i, 4i) for i in 0..99, then (l0 + l1) + (l2 + l3) =
  // 10 * 4950.
  .method public hidebysig static int32 Accumulator() cil managed {
    .maxstack 6
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> acc, int32 i, float32 x)
    ldc.r4 0.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(float32)
    stloc.0
  LOOP:
    ldloc.1
    conv.r4
    stloc.2
    ldloc.0
    ldloc.2
    ldloc.2
    ldc.r4 2
    mul
    ldloc.2
    ldc.r4 3
    mul
    ldloc.2
    ldc.r4 4
    mul
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(float32, float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Add<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    stloc.0
    ldloc.1
    ldc.i4.1
    add
    dup
    stloc.1
    ldc.i4.s 100
    blt.s LOOP
    ldloc.0
    ldc.i4.0
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldloc.0
    ldc.i4.1
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    add
    ldloc.0
    ldc.i4.2
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldloc.0
    ldc.i4.3
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    add
    add
    conv.r4
    ldc.r4 49500
    ceq
    ldc.i4.0
    ceq
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .maxstack 3
    ldstr "byte lanes"
    call int32 Program::ByteLanes()
    call int32 Program::Report(string, int32)
    ldstr "float lanes"
    call int32 Program::FloatLanes()
    call int32 Program::Report(string, int32)
    add
    ldstr "accumulator"
    call int32 Program::Accumulator()
    call int32 Program::Report(string, int32)
    add
    ret
  }
}
