// Vector128 and Vector128<T> against the values their operations must give,
// lane by lane, for every element type: wrapping integer arithmetic, signed
// and unsigned orders, NaN and signed zeros in Min, Max and compares,
// conversions out of range, shifts by counts past the lane width, narrowing
// and widening, reductions rounded at
// every step, lane access out of range and loads at unaligned addresses.
// Most calls here pass or return vectors above a single other value on the
// evaluation stack, so their arguments start off a 16-byte boundary.
// expect-exit: 0
// expect-stdout: lane operations ok
// expect-stdout: conversions ok
// expect-stdout: shifts ok
// expect-stdout: reductions ok
// expect-stdout: element access ok
// expect-stdout: loads ok
.assembly extern System.Private.CoreLib {}
.assembly Vector128Lanes {}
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
  // 0 when the vector's 16 bytes are the expected lanes' bytes (two NaN
  // lanes count as the same when fsize gives the float width, 4 or 8), else
  // 1 with the case named.
  .method public hidebysig static int32 Same<T, E>(string name, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> got, !!E[] expected, int32 fsize) cil managed {
    .locals init (int32 i, int32 n)
    ldc.i4.s 16
    sizeof !!E
    div
    stloc.1
  LOOP:
    ldloc.0
    ldloc.1
    bge DONE
    ldarga.s got
    ldloc.0
    sizeof !!E
    mul
    add
    ldarg.2
    ldloc.0
    ldelema !!E
    sizeof !!E
    call bool Program::SameLane(uint8&, uint8&, int32)
    brtrue.s NEXT
    ldarg.3
    brfalse.s BAD
    ldarga.s got
    ldloc.0
    sizeof !!E
    mul
    add
    ldarg.2
    ldloc.0
    ldelema !!E
    ldarg.3
    call bool Program::BothNaN(uint8&, uint8&, int32)
    brfalse.s BAD
  NEXT:
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br LOOP
  BAD:
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr " differs\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  DONE:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool SameLane(uint8& a, uint8& b, int32 size) cil managed {
    ldarg.2
    ldc.i4.8
    beq.s EIGHT
    ldarg.2
    ldc.i4.4
    beq.s FOUR
    ldarg.2
    ldc.i4.2
    beq.s TWO
    ldarg.0
    ldind.u1
    ldarg.1
    ldind.u1
    ceq
    ret
  TWO:
    ldarg.0
    ldind.u2
    ldarg.1
    ldind.u2
    ceq
    ret
  FOUR:
    ldarg.0
    ldind.u4
    ldarg.1
    ldind.u4
    ceq
    ret
  EIGHT:
    ldarg.0
    ldind.i8
    ldarg.1
    ldind.i8
    ceq
    ret
  }
  .method public hidebysig static bool BothNaN(uint8& a, uint8& b, int32 size) cil managed {
    ldarg.2
    ldc.i4.8
    beq.s EIGHT
    ldarg.0
    ldind.r4
    dup
    ceq
    ldarg.1
    ldind.r4
    dup
    ceq
    or
    ldc.i4.0
    ceq
    ret
  EIGHT:
    ldarg.0
    ldind.r8
    dup
    ceq
    ldarg.1
    ldind.r8
    dup
    ceq
    or
    ldc.i4.0
    ceq
    ret
  }
  // The named operation of Vector128 on vectors made from a and b.
  .method public hidebysig static valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> Apply<T>(int32 op, !!T[] a, !!T[] b) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> y)
    ldarg.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<!!T>(!!0[])
    stloc.0
    ldarg.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<!!T>(!!0[])
    stloc.1
    ldarg.0
    switch (Add, Subtract, Multiply, Divide, Min, Max, Equals, GreaterThan, LessThanOrEqual, AndNot, Negate, Abs, Sqrt)
    ldnull
    throw
  Add:
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Add<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ret
  Subtract:
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Subtract<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ret
  Multiply:
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Multiply<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ret
  Divide:
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Divide<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ret
  Min:
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Min<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ret
  Max:
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Max<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ret
  Equals:
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Equals<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ret
  GreaterThan:
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThan<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ret
  LessThanOrEqual:
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanOrEqual<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ret
  AndNot:
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::AndNot<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ret
  Negate:
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Negate<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ret
  Abs:
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Abs<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ret
  Sqrt:
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Sqrt<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ret
  }
  .method public hidebysig static int32 LaneOperations() cil managed {
    .locals init (int32 bad)
    ldstr "Add int32 #0"
    ldc.i4.s 0
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x7fffffff
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0xfffffffb
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x0
    stelem.i4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x2
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x5
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x0
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<int32>(int32, !!0[], !!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x80000000
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x3
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x0
    stelem.i4
    ldc.i4.0
    call int32 Program::Same<int32, int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Min int32 #1"
    ldc.i4.s 4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x5
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x80000000
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x7
    stelem.i4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x5
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0xfffffff9
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<int32>(int32, !!0[], !!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x5
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x80000000
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0xfffffff9
    stelem.i4
    ldc.i4.0
    call int32 Program::Same<int32, int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Max int32 #2"
    ldc.i4.s 5
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x5
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x80000000
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x7
    stelem.i4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x5
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0xfffffff9
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<int32>(int32, !!0[], !!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x5
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x7
    stelem.i4
    ldc.i4.0
    call int32 Program::Same<int32, int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "AndNot int32 #3"
    ldc.i4.s 9
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0xff
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0xf0
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x0
    stelem.i4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0xf
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0xff
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0xffffffff
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<int32>(int32, !!0[], !!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0xf0
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0xfffffffe
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x0
    stelem.i4
    ldc.i4.0
    call int32 Program::Same<int32, int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Min uint32 #4"
    ldc.i4.s 4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x7
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x0
    stelem.i4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x2
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x7
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0xffffffff
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<uint32>(int32, !!0[], !!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x7
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x0
    stelem.i4
    ldc.i4.0
    call int32 Program::Same<uint32, uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Max uint32 #5"
    ldc.i4.s 5
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x7
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x0
    stelem.i4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x2
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x7
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0xffffffff
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<uint32>(int32, !!0[], !!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x2
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x7
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0xffffffff
    stelem.i4
    ldc.i4.0
    call int32 Program::Same<uint32, uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "GreaterThan uint32 #6"
    ldc.i4.s 7
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x5
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x5
    stelem.i4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x2
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x5
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x4
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<uint32>(int32, !!0[], !!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0xffffffff
    stelem.i4
    ldc.i4.0
    call int32 Program::Same<uint32, int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "GreaterThan int8 #7"
    ldc.i4.s 7
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.SByte
    dup
    ldc.i4.s 0
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0x7f
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0x7f
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0x7f
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0x7f
    stelem.i1
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.SByte
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x7f
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x7f
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x7f
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x7f
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0x80
    stelem.i1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<int8>(int32, !!0[], !!0[])
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.SByte
    dup
    ldc.i4.s 0
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0xff
    stelem.i1
    ldc.i4.0
    call int32 Program::Same<int8, int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "GreaterThan uint8 #8"
    ldc.i4.s 7
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.Byte
    dup
    ldc.i4.s 0
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0xff
    stelem.i1
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.Byte
    dup
    ldc.i4.s 0
    ldc.i4 0x64
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0xfe
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0x64
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0xfe
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0x64
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0xfe
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0x64
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0xfe
    stelem.i1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<uint8>(int32, !!0[], !!0[])
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.SByte
    dup
    ldc.i4.s 0
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0xff
    stelem.i1
    ldc.i4.0
    call int32 Program::Same<uint8, int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Add uint8 #9"
    ldc.i4.s 0
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.Byte
    dup
    ldc.i4.s 0
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0x1
    stelem.i1
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.Byte
    dup
    ldc.i4.s 0
    ldc.i4 0x64
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0x64
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0x64
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0x64
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0x2
    stelem.i1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<uint8>(int32, !!0[], !!0[])
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.Byte
    dup
    ldc.i4.s 0
    ldc.i4 0x2c
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0x3
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0x2c
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0x3
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0x2c
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0x3
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0x2c
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0x3
    stelem.i1
    ldc.i4.0
    call int32 Program::Same<uint8, uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Multiply int16 #10"
    ldc.i4.s 2
    ldc.i4.s 8
    newarr [System.Private.CoreLib]System.Int16
    dup
    ldc.i4.s 0
    ldc.i4 0x12c
    stelem.i2
    dup
    ldc.i4.s 1
    ldc.i4 0xfed4
    stelem.i2
    dup
    ldc.i4.s 2
    ldc.i4 0x8000
    stelem.i2
    dup
    ldc.i4.s 3
    ldc.i4 0x7
    stelem.i2
    dup
    ldc.i4.s 4
    ldc.i4 0x12c
    stelem.i2
    dup
    ldc.i4.s 5
    ldc.i4 0xfed4
    stelem.i2
    dup
    ldc.i4.s 6
    ldc.i4 0x8000
    stelem.i2
    dup
    ldc.i4.s 7
    ldc.i4 0x7
    stelem.i2
    ldc.i4.s 8
    newarr [System.Private.CoreLib]System.Int16
    dup
    ldc.i4.s 0
    ldc.i4 0x12c
    stelem.i2
    dup
    ldc.i4.s 1
    ldc.i4 0x12c
    stelem.i2
    dup
    ldc.i4.s 2
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 3
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 4
    ldc.i4 0x12c
    stelem.i2
    dup
    ldc.i4.s 5
    ldc.i4 0x12c
    stelem.i2
    dup
    ldc.i4.s 6
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 7
    ldc.i4 0xffff
    stelem.i2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<int16>(int32, !!0[], !!0[])
    ldc.i4.s 8
    newarr [System.Private.CoreLib]System.Int16
    dup
    ldc.i4.s 0
    ldc.i4 0x5f90
    stelem.i2
    dup
    ldc.i4.s 1
    ldc.i4 0xa070
    stelem.i2
    dup
    ldc.i4.s 2
    ldc.i4 0x8000
    stelem.i2
    dup
    ldc.i4.s 3
    ldc.i4 0xfff9
    stelem.i2
    dup
    ldc.i4.s 4
    ldc.i4 0x5f90
    stelem.i2
    dup
    ldc.i4.s 5
    ldc.i4 0xa070
    stelem.i2
    dup
    ldc.i4.s 6
    ldc.i4 0x8000
    stelem.i2
    dup
    ldc.i4.s 7
    ldc.i4 0xfff9
    stelem.i2
    ldc.i4.0
    call int32 Program::Same<int16, int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Subtract int16 #11"
    ldc.i4.s 1
    ldc.i4.s 8
    newarr [System.Private.CoreLib]System.Int16
    dup
    ldc.i4.s 0
    ldc.i4 0x8000
    stelem.i2
    dup
    ldc.i4.s 1
    ldc.i4 0x0
    stelem.i2
    dup
    ldc.i4.s 2
    ldc.i4 0x5
    stelem.i2
    dup
    ldc.i4.s 3
    ldc.i4 0x7fff
    stelem.i2
    dup
    ldc.i4.s 4
    ldc.i4 0x8000
    stelem.i2
    dup
    ldc.i4.s 5
    ldc.i4 0x0
    stelem.i2
    dup
    ldc.i4.s 6
    ldc.i4 0x5
    stelem.i2
    dup
    ldc.i4.s 7
    ldc.i4 0x7fff
    stelem.i2
    ldc.i4.s 8
    newarr [System.Private.CoreLib]System.Int16
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 1
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 2
    ldc.i4 0xfffb
    stelem.i2
    dup
    ldc.i4.s 3
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 4
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 5
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 6
    ldc.i4 0xfffb
    stelem.i2
    dup
    ldc.i4.s 7
    ldc.i4 0xffff
    stelem.i2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<int16>(int32, !!0[], !!0[])
    ldc.i4.s 8
    newarr [System.Private.CoreLib]System.Int16
    dup
    ldc.i4.s 0
    ldc.i4 0x7fff
    stelem.i2
    dup
    ldc.i4.s 1
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 2
    ldc.i4 0xa
    stelem.i2
    dup
    ldc.i4.s 3
    ldc.i4 0x8000
    stelem.i2
    dup
    ldc.i4.s 4
    ldc.i4 0x7fff
    stelem.i2
    dup
    ldc.i4.s 5
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 6
    ldc.i4 0xa
    stelem.i2
    dup
    ldc.i4.s 7
    ldc.i4 0x8000
    stelem.i2
    ldc.i4.0
    call int32 Program::Same<int16, int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Abs int64 #12"
    ldc.i4.s 11
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Int64
    dup
    ldc.i4.s 0
    ldc.i8 0x8000000000000000
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0xfffffffffffffffd
    stelem.i8
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Int64
    dup
    ldc.i4.s 0
    ldc.i8 0x0
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x0
    stelem.i8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<int64>(int32, !!0[], !!0[])
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Int64
    dup
    ldc.i4.s 0
    ldc.i8 0x8000000000000000
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x3
    stelem.i8
    ldc.i4.0
    call int32 Program::Same<int64, int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Negate int64 #13"
    ldc.i4.s 10
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Int64
    dup
    ldc.i4.s 0
    ldc.i8 0x8000000000000000
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x5
    stelem.i8
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Int64
    dup
    ldc.i4.s 0
    ldc.i8 0x0
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x0
    stelem.i8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<int64>(int32, !!0[], !!0[])
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Int64
    dup
    ldc.i4.s 0
    ldc.i8 0x8000000000000000
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0xfffffffffffffffb
    stelem.i8
    ldc.i4.0
    call int32 Program::Same<int64, int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Max uint64 #14"
    ldc.i4.s 5
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.UInt64
    dup
    ldc.i4.s 0
    ldc.i8 0xffffffffffffffff
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x1
    stelem.i8
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.UInt64
    dup
    ldc.i4.s 0
    ldc.i8 0x1
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x2
    stelem.i8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<uint64>(int32, !!0[], !!0[])
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.UInt64
    dup
    ldc.i4.s 0
    ldc.i8 0xffffffffffffffff
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x2
    stelem.i8
    ldc.i4.0
    call int32 Program::Same<uint64, uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "LessThanOrEqual uint64 #15"
    ldc.i4.s 8
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.UInt64
    dup
    ldc.i4.s 0
    ldc.i8 0xffffffffffffffff
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x2
    stelem.i8
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.UInt64
    dup
    ldc.i4.s 0
    ldc.i8 0x1
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x2
    stelem.i8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<uint64>(int32, !!0[], !!0[])
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Int64
    dup
    ldc.i4.s 0
    ldc.i8 0x0
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0xffffffffffffffff
    stelem.i8
    ldc.i4.0
    call int32 Program::Same<uint64, int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "LessThanOrEqual int64 #16"
    ldc.i4.s 8
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Int64
    dup
    ldc.i4.s 0
    ldc.i8 0xffffffffffffffff
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x3
    stelem.i8
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Int64
    dup
    ldc.i4.s 0
    ldc.i8 0x1
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x2
    stelem.i8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<int64>(int32, !!0[], !!0[])
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Int64
    dup
    ldc.i4.s 0
    ldc.i8 0xffffffffffffffff
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x0
    stelem.i8
    ldc.i4.0
    call int32 Program::Same<int64, int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Divide int32 #17"
    ldc.i4.s 3
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x7
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0xfffffff9
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x80000000
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x0
    stelem.i4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x2
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x2
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x5
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<int32>(int32, !!0[], !!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x3
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0xfffffffd
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x80000000
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x0
    stelem.i4
    ldc.i4.0
    call int32 Program::Same<int32, int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Divide uint32 #18"
    ldc.i4.s 3
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x7
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x1
    stelem.i4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 0x2
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x2
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x1
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<uint32>(int32, !!0[], !!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 0x7fffffff
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x3
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x1
    stelem.i4
    ldc.i4.0
    call int32 Program::Same<uint32, uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Add float32 #19"
    ldc.i4.s 0
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 1.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 0.0
    neg
    stelem.r4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 2.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 -1.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 0.0
    neg
    stelem.r4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<float32>(int32, !!0[], !!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 3.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 0.0
    neg
    stelem.r4
    ldc.i4.4
    call int32 Program::Same<float32, float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Min float32 #20"
    ldc.i4.s 4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    neg
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 0.0
    stelem.r4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 0.0
    neg
    stelem.r4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<float32>(int32, !!0[], !!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 0.0
    neg
    stelem.r4
    ldc.i4.4
    call int32 Program::Same<float32, float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Max float32 #21"
    ldc.i4.s 5
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    neg
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 0.0
    stelem.r4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 0.0
    neg
    stelem.r4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<float32>(int32, !!0[], !!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 0.0
    neg
    stelem.r4
    ldc.i4.4
    call int32 Program::Same<float32, float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Equals float32 #22"
    ldc.i4.s 6
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    neg
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 2.0
    stelem.r4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 3.0
    stelem.r4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<float32>(int32, !!0[], !!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x0
    stelem.i4
    ldc.i4.0
    call int32 Program::Same<float32, int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "LessThanOrEqual float32 #23"
    ldc.i4.s 8
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    neg
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 2.0
    stelem.r4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 3.0
    stelem.r4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<float32>(int32, !!0[], !!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0xffffffff
    stelem.i4
    ldc.i4.0
    call int32 Program::Same<float32, int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Divide float32 #24"
    ldc.i4.s 3
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 -1.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 6.0
    stelem.r4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.0
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 0.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 4.0
    stelem.r4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<float32>(int32, !!0[], !!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 1.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 -1.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 1.5
    stelem.r4
    ldc.i4.4
    call int32 Program::Same<float32, float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Abs float32 #25"
    ldc.i4.s 11
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.0
    neg
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 -1.5
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 -1.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 3.0
    stelem.r4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.0
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 0.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 0.0
    stelem.r4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<float32>(int32, !!0[], !!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.0
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 1.5
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 1.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 3.0
    stelem.r4
    ldc.i4.4
    call int32 Program::Same<float32, float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Multiply float32 #26"
    ldc.i4.s 2
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 16777217.0
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 3.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 1e+30
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 -2.0
    stelem.r4
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 0.1
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 1e+30
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 0.0
    stelem.r4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<float32>(int32, !!0[], !!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 16777216.0
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 0.3
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 1.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 0.0
    neg
    stelem.r4
    ldc.i4.4
    call int32 Program::Same<float32, float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Negate float64 #27"
    ldc.i4.s 10
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 0.0
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 -2.0
    stelem.r8
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 0.0
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 0.0
    stelem.r8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<float64>(int32, !!0[], !!0[])
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 0.0
    neg
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 2.0
    stelem.r8
    ldc.i4.8
    call int32 Program::Same<float64, float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt float64 #28"
    ldc.i4.s 12
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 4.0
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 -1.0
    stelem.r8
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 0.0
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 0.0
    stelem.r8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<float64>(int32, !!0[], !!0[])
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 2.0
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 0.0
    ldc.r8 0.0
    div
    stelem.r8
    ldc.i4.8
    call int32 Program::Same<float64, float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt float64 #29"
    ldc.i4.s 12
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 2.0
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 0.0
    neg
    stelem.r8
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 0.0
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 0.0
    stelem.r8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<float64>(int32, !!0[], !!0[])
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 1.4142135623730951
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 0.0
    neg
    stelem.r8
    ldc.i4.8
    call int32 Program::Same<float64, float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "GreaterThan float64 #30"
    ldc.i4.s 7
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 0.0
    ldc.r8 0.0
    div
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 2.0
    stelem.r8
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 1.0
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 1.0
    stelem.r8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<float64>(int32, !!0[], !!0[])
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Int64
    dup
    ldc.i4.s 0
    ldc.i8 0x0
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0xffffffffffffffff
    stelem.i8
    ldc.i4.0
    call int32 Program::Same<float64, int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    .try {
      ldc.i4.3
      ldc.i4.s 4
      newarr [System.Private.CoreLib]System.Int32
      dup
      ldc.i4.s 0
      ldc.i4 0x1
      stelem.i4
      dup
      ldc.i4.s 1
      ldc.i4 0x2
      stelem.i4
      dup
      ldc.i4.s 2
      ldc.i4 0x3
      stelem.i4
      dup
      ldc.i4.s 3
      ldc.i4 0x4
      stelem.i4
      ldc.i4.s 4
      newarr [System.Private.CoreLib]System.Int32
      dup
      ldc.i4.s 0
      ldc.i4 0x1
      stelem.i4
      dup
      ldc.i4.s 1
      ldc.i4 0x0
      stelem.i4
      dup
      ldc.i4.s 2
      ldc.i4 0x1
      stelem.i4
      dup
      ldc.i4.s 3
      ldc.i4 0x1
      stelem.i4
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Apply<int32>(int32, !!0[], !!0[])
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s DIV_DONE
    } catch [System.Private.CoreLib]System.DivideByZeroException {
      pop
      leave.s DIV_DONE
    }
  DIV_DONE:
    ldstr "lane operations"
    ldloc.0
    call int32 Program::Report(string, int32)
    ret
  }
  .method public hidebysig static int32 Conversions() cil managed {
    .locals init (int32 bad)
    ldstr "ConvertToInt32 float32"
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 3000000000.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 -2.7
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 2.5
    stelem.r4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float32>(!!0[])
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConvertToInt32(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x80000000
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x80000000
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0xfffffffe
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x2
    stelem.i4
    ldc.i4.0
    call int32 Program::Same<int32, int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "ConvertToUInt32 float32"
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 -1.0
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 5000000000.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 7.9
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float32>(!!0[])
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConvertToUInt32(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x7
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x0
    stelem.i4
    ldc.i4.0
    call int32 Program::Same<uint32, uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "ConvertToSingle uint32"
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x80000001
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint32>(!!0[])
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConvertToSingle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 4294967296.0
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 2147483648.0
    stelem.r4
    ldc.i4.4
    call int32 Program::Same<float32, float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "ConvertToSingle int32"
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x1000001
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x80000000
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int32>(!!0[])
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConvertToSingle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 -1.0
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 16777216.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 -2147483648.0
    stelem.r4
    ldc.i4.4
    call int32 Program::Same<float32, float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "ConvertToInt64 float64"
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 0.0
    ldc.r8 0.0
    div
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 -1.9
    stelem.r8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float64>(!!0[])
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConvertToInt64(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>)
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Int64
    dup
    ldc.i4.s 0
    ldc.i8 0x8000000000000000
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0xffffffffffffffff
    stelem.i8
    ldc.i4.0
    call int32 Program::Same<int64, int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "ConvertToUInt64 float64"
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 1.8446744073709552e+19
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 -3.0
    stelem.r8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float64>(!!0[])
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConvertToUInt64(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>)
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.UInt64
    dup
    ldc.i4.s 0
    ldc.i8 0xffffffffffffffff
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x0
    stelem.i8
    ldc.i4.0
    call int32 Program::Same<uint64, uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "ConvertToDouble uint64"
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.UInt64
    dup
    ldc.i4.s 0
    ldc.i8 0xffffffffffffffff
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x3
    stelem.i8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint64>(!!0[])
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConvertToDouble(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>)
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 1.8446744073709552e+19
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 3.0
    stelem.r8
    ldc.i4.8
    call int32 Program::Same<float64, float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "ConvertToDouble int64"
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Int64
    dup
    ldc.i4.s 0
    ldc.i8 0x8000000000000000
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x3
    stelem.i8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int64>(!!0[])
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConvertToDouble(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 -9.223372036854776e+18
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 3.0
    stelem.r8
    ldc.i4.8
    call int32 Program::Same<float64, float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Narrow int16"
    ldc.i4.s 8
    newarr [System.Private.CoreLib]System.Int16
    dup
    ldc.i4.s 0
    ldc.i4 0x12c
    stelem.i2
    dup
    ldc.i4.s 1
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 2
    ldc.i4 0x80
    stelem.i2
    dup
    ldc.i4.s 3
    ldc.i4 0xff7f
    stelem.i2
    dup
    ldc.i4.s 4
    ldc.i4 0x12c
    stelem.i2
    dup
    ldc.i4.s 5
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 6
    ldc.i4 0x80
    stelem.i2
    dup
    ldc.i4.s 7
    ldc.i4 0xff7f
    stelem.i2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int16>(!!0[])
    ldc.i4.s 8
    newarr [System.Private.CoreLib]System.Int16
    dup
    ldc.i4.s 0
    ldc.i4 0xff9c
    stelem.i2
    dup
    ldc.i4.s 1
    ldc.i4 0x7
    stelem.i2
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i2
    dup
    ldc.i4.s 3
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 4
    ldc.i4 0xff9c
    stelem.i2
    dup
    ldc.i4.s 5
    ldc.i4 0x7
    stelem.i2
    dup
    ldc.i4.s 6
    ldc.i4 0x0
    stelem.i2
    dup
    ldc.i4.s 7
    ldc.i4 0x1
    stelem.i2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int16>(!!0[])
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Narrow(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.SByte
    dup
    ldc.i4.s 0
    ldc.i4 0x2c
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0x7f
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0x2c
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0x7f
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0x9c
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0x7
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0x9c
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0x7
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0x1
    stelem.i1
    ldc.i4.0
    call int32 Program::Same<int8, int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Narrow float64"
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 1e+40
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 0.1
    stelem.r8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float64>(!!0[])
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 0.0
    ldc.r8 0.0
    div
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 -2.0
    stelem.r8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float64>(!!0[])
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Narrow(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>)
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 1.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 0.1
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 -2.0
    stelem.r4
    ldc.i4.4
    call int32 Program::Same<float32, float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Narrow uint64"
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.UInt64
    dup
    ldc.i4.s 0
    ldc.i8 0x1ffffffff
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x5
    stelem.i8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint64>(!!0[])
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.UInt64
    dup
    ldc.i4.s 0
    ldc.i8 0x100000000
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x6
    stelem.i8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint64>(!!0[])
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Narrow(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>)
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x5
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x6
    stelem.i4
    ldc.i4.0
    call int32 Program::Same<uint32, uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "WidenUpper int8"
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.SByte
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x3
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0x4
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0x5
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0x6
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x7
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0x8
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0xfe
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0x7f
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0x3
    stelem.i1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int8>(!!0[])
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>)
    ldc.i4.s 8
    newarr [System.Private.CoreLib]System.Int16
    dup
    ldc.i4.s 0
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 1
    ldc.i4 0xfffe
    stelem.i2
    dup
    ldc.i4.s 2
    ldc.i4 0xff80
    stelem.i2
    dup
    ldc.i4.s 3
    ldc.i4 0x7f
    stelem.i2
    dup
    ldc.i4.s 4
    ldc.i4 0x0
    stelem.i2
    dup
    ldc.i4.s 5
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 6
    ldc.i4 0x2
    stelem.i2
    dup
    ldc.i4.s 7
    ldc.i4 0x3
    stelem.i2
    ldc.i4.0
    call int32 Program::Same<int16, int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "WidenLower uint8"
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.Byte
    dup
    ldc.i4.s 0
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0x1
    stelem.i1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint8>(!!0[])
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenLower(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
    ldc.i4.s 8
    newarr [System.Private.CoreLib]System.UInt16
    dup
    ldc.i4.s 0
    ldc.i4 0xff
    stelem.i2
    dup
    ldc.i4.s 1
    ldc.i4 0x80
    stelem.i2
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i2
    dup
    ldc.i4.s 3
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 4
    ldc.i4 0xff
    stelem.i2
    dup
    ldc.i4.s 5
    ldc.i4 0x80
    stelem.i2
    dup
    ldc.i4.s 6
    ldc.i4 0x0
    stelem.i2
    dup
    ldc.i4.s 7
    ldc.i4 0x1
    stelem.i2
    ldc.i4.0
    call int32 Program::Same<uint16, uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "WidenUpper uint32"
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x2
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x80000000
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint32>(!!0[])
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.UInt64
    dup
    ldc.i4.s 0
    ldc.i8 0xffffffff
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x80000000
    stelem.i8
    ldc.i4.0
    call int32 Program::Same<uint64, uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "WidenLower float32"
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.1
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 0.0
    neg
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 0.0
    stelem.r4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float32>(!!0[])
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenLower(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 0.10000000149011612
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 0.0
    neg
    stelem.r8
    ldc.i4.8
    call int32 Program::Same<float64, float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int32"
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0xa
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x14
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x1e
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x28
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int32>(!!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x3
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x4
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x0
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int32>(!!0[])
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x28
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0xa
    stelem.i4
    ldc.i4.0
    call int32 Program::Same<int32, int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "conversions"
    ldloc.0
    call int32 Program::Report(string, int32)
    ret
  }
  .method public hidebysig static int32 Reductions() cil managed {
    .locals init (int32 bad)
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.Byte
    dup
    ldc.i4.s 0
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0xc8
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0xc8
    stelem.i1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint8>(!!0[])
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Sum<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4 128
    ceq
    brtrue.s R0
    ldstr "reduction #0 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  R0:
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 16777216.0
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 -16777216.0
    stelem.r4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float32>(!!0[])
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Sum<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.r4 0.0
    ceq
    brtrue.s R1
    ldstr "reduction #1 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  R1:
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x2
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x3
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x4
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int32>(!!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x5
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x6
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x7
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x8
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int32>(!!0[])
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Dot<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4 70
    ceq
    brtrue.s R2
    ldstr "reduction #2 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  R2:
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 1e+300
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 2.0
    stelem.r8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float64>(!!0[])
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 10000000000.0
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 3.0
    stelem.r8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float64>(!!0[])
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Dot<float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.r8 1.0
    ldc.r8 0.0
    div
    ceq
    brtrue.s R3
    ldstr "reduction #3 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  R3:
    ldc.i4.s 8
    newarr [System.Private.CoreLib]System.Int16
    dup
    ldc.i4.s 0
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 1
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 2
    ldc.i4 0xfffb
    stelem.i2
    dup
    ldc.i4.s 3
    ldc.i4 0x0
    stelem.i2
    dup
    ldc.i4.s 4
    ldc.i4 0x0
    stelem.i2
    dup
    ldc.i4.s 5
    ldc.i4 0x0
    stelem.i2
    dup
    ldc.i4.s 6
    ldc.i4 0x0
    stelem.i2
    dup
    ldc.i4.s 7
    ldc.i4 0x7fff
    stelem.i2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int16>(!!0[])
    call uint32 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ExtractMostSignificantBits<int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4.5
    ceq
    brtrue.s R4
    ldstr "reduction #4 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  R4:
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Double
    dup
    ldc.i4.s 0
    ldc.r8 0.0
    neg
    stelem.r8
    dup
    ldc.i4.s 1
    ldc.r8 1.0
    stelem.r8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float64>(!!0[])
    call uint32 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ExtractMostSignificantBits<float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4.1
    ceq
    brtrue.s R5
    ldstr "reduction #5 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  R5:
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 1.0
    stelem.r4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float32>(!!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 1.0
    stelem.r4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float32>(!!0[])
    call bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>::op_Equality(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldc.i4.0
    ceq
    brtrue.s R6
    ldstr "reduction #6 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  R6:
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.0
    neg
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    neg
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 1.0
    stelem.r4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float32>(!!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.0
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 0.0
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 1.0
    stelem.r4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float32>(!!0[])
    call bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>::op_Equality(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    brtrue.s R7
    ldstr "reduction #7 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  R7:
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.Byte
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0x2
    stelem.i1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint8>(!!0[])
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.Byte
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0x3
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0x3
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0x3
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0x3
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0x3
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0x3
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0x3
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0x3
    stelem.i1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint8>(!!0[])
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::EqualsAny<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    brtrue.s R8
    ldstr "reduction #8 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  R8:
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.Byte
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0x2
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0x2
    stelem.i1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint8>(!!0[])
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.Byte
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0x3
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0x3
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0x3
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0x3
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0x3
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0x3
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0x3
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0x3
    stelem.i1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint8>(!!0[])
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::EqualsAll<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4.0
    ceq
    brtrue.s R9
    ldstr "reduction #9 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  R9:
    ldc.i4.s 8
    newarr [System.Private.CoreLib]System.UInt16
    dup
    ldc.i4.s 0
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 1
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 2
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 3
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 4
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 5
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 6
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 7
    ldc.i4 0xffff
    stelem.i2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint16>(!!0[])
    ldc.i4.s 8
    newarr [System.Private.CoreLib]System.UInt16
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 1
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 2
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 3
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 4
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 5
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 6
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 7
    ldc.i4 0x1
    stelem.i2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint16>(!!0[])
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThanAll<uint16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    brtrue.s R10
    ldstr "reduction #10 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  R10:
    ldc.i4.s 8
    newarr [System.Private.CoreLib]System.Int16
    dup
    ldc.i4.s 0
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 1
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 2
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 3
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 4
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 5
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 6
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 7
    ldc.i4 0xffff
    stelem.i2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int16>(!!0[])
    ldc.i4.s 8
    newarr [System.Private.CoreLib]System.Int16
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 1
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 2
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 3
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 4
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 5
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 6
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 7
    ldc.i4 0x1
    stelem.i2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int16>(!!0[])
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanAll<int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    brtrue.s R11
    ldstr "reduction #11 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  R11:
    ldstr "reductions"
    ldloc.0
    call int32 Program::Report(string, int32)
    ret
  }
  .method public hidebysig static int32 ElementAccess() cil managed {
    .locals init (int32 bad)
    call int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>::get_Count()
    ldc.i4.s 16
    ceq
    brtrue.s E0
    ldstr "element access #0 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  E0:
    call int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>::get_Count()
    ldc.i4.8
    ceq
    brtrue.s E1
    ldstr "element access #1 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  E1:
    call int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>::get_Count()
    ldc.i4.4
    ceq
    brtrue.s E2
    ldstr "element access #2 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  E2:
    call int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<native uint>::get_Count()
    ldc.i4.2
    ceq
    brtrue.s E3
    ldstr "element access #3 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  E3:
    call bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<bool>::get_IsSupported()
    ldc.i4.0
    ceq
    brtrue.s E4
    ldstr "element access #4 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  E4:
    call bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>::get_IsSupported()
    brtrue.s E5
    ldstr "element access #5 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  E5:
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x2
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x3
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x4
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int32>(!!0[])
    ldc.i4.3
    ldc.i4.s 9
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WithElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32, !!0)
    ldc.i4.3
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldc.i4.s 9
    ceq
    brtrue.s E6
    ldstr "element access #6 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  E6:
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Int64
    dup
    ldc.i4.s 0
    ldc.i8 0x5
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x6
    stelem.i8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int64>(!!0[])
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ToScalar<int64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i8 5
    ceq
    brtrue.s E7
    ldstr "element access #7 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  E7:
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>::get_One()
    ldc.i4.7
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldc.i4.1
    ceq
    brtrue.s E8
    ldstr "element access #8 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  E8:
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>::get_AllBitsSet()
    call uint32 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ExtractMostSignificantBits<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4.s 15
    ceq
    brtrue.s E9
    ldstr "element access #9 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  E9:
    ldc.r8 2.5
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(float64)
    ldc.i4.1
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldc.r8 0.0
    ceq
    brtrue.s E10
    ldstr "element access #10 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  E10:
    .try {
      ldc.i4.s 4
      newarr [System.Private.CoreLib]System.Int32
      dup
      ldc.i4.s 0
      ldc.i4 0x1
      stelem.i4
      dup
      ldc.i4.s 1
      ldc.i4 0x1
      stelem.i4
      dup
      ldc.i4.s 2
      ldc.i4 0x1
      stelem.i4
      dup
      ldc.i4.s 3
      ldc.i4 0x1
      stelem.i4
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int32>(!!0[])
      ldc.i4.4
      call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s T0
    } catch [System.Private.CoreLib]System.ArgumentOutOfRangeException {
      pop
      leave.s T0
    }
  T0:
    .try {
      ldc.i4.s 4
      newarr [System.Private.CoreLib]System.Int32
      dup
      ldc.i4.s 0
      ldc.i4 0x1
      stelem.i4
      dup
      ldc.i4.s 1
      ldc.i4 0x1
      stelem.i4
      dup
      ldc.i4.s 2
      ldc.i4 0x1
      stelem.i4
      dup
      ldc.i4.s 3
      ldc.i4 0x1
      stelem.i4
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int32>(!!0[])
      ldc.i4.m1
      call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s T1
    } catch [System.Private.CoreLib]System.ArgumentOutOfRangeException {
      pop
      leave.s T1
    }
  T1:
    .try {
      ldc.i4.s 16
      newarr [System.Private.CoreLib]System.SByte
      dup
      ldc.i4.s 0
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 1
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 2
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 3
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 4
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 5
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 6
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 7
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 8
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 9
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 10
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 11
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 12
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 13
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 14
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 15
      ldc.i4 0x1
      stelem.i1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int8>(!!0[])
      ldc.i4.s 16
      ldc.i4.0
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WithElement<int8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32, !!0)
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s T2
    } catch [System.Private.CoreLib]System.ArgumentOutOfRangeException {
      pop
      leave.s T2
    }
  T2:
    .try {
      call int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<bool>::get_Count()
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s T3
    } catch [System.Private.CoreLib]System.NotSupportedException {
      pop
      leave.s T3
    }
  T3:
    .try {
      call int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<char>::get_Count()
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s T4
    } catch [System.Private.CoreLib]System.NotSupportedException {
      pop
      leave.s T4
    }
  T4:
    ldstr "element access"
    ldloc.0
    call int32 Program::Report(string, int32)
    ret
  }
  .method public hidebysig static int32 Shifts() cil managed {
    .locals init (int32 bad)
    ldstr "ShiftLeft int16 by 17"
    ldc.i4.s 8
    newarr [System.Private.CoreLib]System.Int16
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 1
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 2
    ldc.i4 0x4000
    stelem.i2
    dup
    ldc.i4.s 3
    ldc.i4 0x5
    stelem.i2
    dup
    ldc.i4.s 4
    ldc.i4 0x1
    stelem.i2
    dup
    ldc.i4.s 5
    ldc.i4 0xffff
    stelem.i2
    dup
    ldc.i4.s 6
    ldc.i4 0x4000
    stelem.i2
    dup
    ldc.i4.s 7
    ldc.i4 0x5
    stelem.i2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int16>(!!0[])
    ldc.i4 17
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldc.i4.s 8
    newarr [System.Private.CoreLib]System.Int16
    dup
    ldc.i4.s 0
    ldc.i4 0x2
    stelem.i2
    dup
    ldc.i4.s 1
    ldc.i4 0xfffe
    stelem.i2
    dup
    ldc.i4.s 2
    ldc.i4 0x8000
    stelem.i2
    dup
    ldc.i4.s 3
    ldc.i4 0xa
    stelem.i2
    dup
    ldc.i4.s 4
    ldc.i4 0x2
    stelem.i2
    dup
    ldc.i4.s 5
    ldc.i4 0xfffe
    stelem.i2
    dup
    ldc.i4.s 6
    ldc.i4 0x8000
    stelem.i2
    dup
    ldc.i4.s 7
    ldc.i4 0xa
    stelem.i2
    ldc.i4.0
    call int32 Program::Same<int16, int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "ShiftLeft uint8 by 8"
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.Byte
    dup
    ldc.i4.s 0
    ldc.i4 0x81
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x81
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0x81
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x81
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0x81
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x81
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0x81
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x81
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0x1
    stelem.i1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint8>(!!0[])
    ldc.i4 8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.Byte
    dup
    ldc.i4.s 0
    ldc.i4 0x81
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x81
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0x81
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x81
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0x81
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x81
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0x81
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x81
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0x1
    stelem.i1
    ldc.i4.0
    call int32 Program::Same<uint8, uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "ShiftRightArithmetic int32 by 33"
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0xfffffff8
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x8
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x40000000
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int32>(!!0[])
    ldc.i4 33
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0xfffffffc
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x4
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x20000000
    stelem.i4
    ldc.i4.0
    call int32 Program::Same<int32, int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "ShiftRightLogical uint8 by 7"
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.Byte
    dup
    ldc.i4.s 0
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0xff
    stelem.i1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint8>(!!0[])
    ldc.i4 7
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.Byte
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x1
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0x1
    stelem.i1
    ldc.i4.0
    call int32 Program::Same<uint8, uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "ShiftRightLogical int64 by 63"
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Int64
    dup
    ldc.i4.s 0
    ldc.i8 0xffffffffffffffff
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x8
    stelem.i8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int64>(!!0[])
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldc.i4.s 2
    newarr [System.Private.CoreLib]System.Int64
    dup
    ldc.i4.s 0
    ldc.i8 0x1
    stelem.i8
    dup
    ldc.i4.s 1
    ldc.i8 0x0
    stelem.i8
    ldc.i4.0
    call int32 Program::Same<int64, int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "ShiftRightArithmetic int8 by -1"
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.SByte
    dup
    ldc.i4.s 0
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0x7f
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0x7f
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0x7f
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0x7f
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0x7f
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0x7f
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0x7f
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x80
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0x7f
    stelem.i1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int8>(!!0[])
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.SByte
    dup
    ldc.i4.s 0
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0x0
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0x0
    stelem.i1
    ldc.i4.0
    call int32 Program::Same<int8, int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "op_RightShift uint32 by 31"
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 0x80000000
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x4
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x80000000
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x4
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint32>(!!0[])
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>::op_RightShift(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x0
    stelem.i4
    ldc.i4.0
    call int32 Program::Same<uint32, uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "op_RightShift int32 by 31"
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x80000000
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x4
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x80000000
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x4
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int32>(!!0[])
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>::op_RightShift(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0xffffffff
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x0
    stelem.i4
    ldc.i4.0
    call int32 Program::Same<int32, int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "op_UnsignedRightShift int32 by 31"
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x80000000
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x4
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x80000000
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x4
    stelem.i4
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int32>(!!0[])
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>::op_UnsignedRightShift(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0x0
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0x1
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0x0
    stelem.i4
    ldc.i4.0
    call int32 Program::Same<int32, int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    ldstr "op_LeftShift uint16 by 1"
    ldc.i4.s 8
    newarr [System.Private.CoreLib]System.UInt16
    dup
    ldc.i4.s 0
    ldc.i4 0x3
    stelem.i2
    dup
    ldc.i4.s 1
    ldc.i4 0x8001
    stelem.i2
    dup
    ldc.i4.s 2
    ldc.i4 0x3
    stelem.i2
    dup
    ldc.i4.s 3
    ldc.i4 0x8001
    stelem.i2
    dup
    ldc.i4.s 4
    ldc.i4 0x3
    stelem.i2
    dup
    ldc.i4.s 5
    ldc.i4 0x8001
    stelem.i2
    dup
    ldc.i4.s 6
    ldc.i4 0x3
    stelem.i2
    dup
    ldc.i4.s 7
    ldc.i4 0x8001
    stelem.i2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint16>(!!0[])
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>::op_LeftShift(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    ldc.i4.s 8
    newarr [System.Private.CoreLib]System.UInt16
    dup
    ldc.i4.s 0
    ldc.i4 0x6
    stelem.i2
    dup
    ldc.i4.s 1
    ldc.i4 0x2
    stelem.i2
    dup
    ldc.i4.s 2
    ldc.i4 0x6
    stelem.i2
    dup
    ldc.i4.s 3
    ldc.i4 0x2
    stelem.i2
    dup
    ldc.i4.s 4
    ldc.i4 0x6
    stelem.i2
    dup
    ldc.i4.s 5
    ldc.i4 0x2
    stelem.i2
    dup
    ldc.i4.s 6
    ldc.i4 0x6
    stelem.i2
    dup
    ldc.i4.s 7
    ldc.i4 0x2
    stelem.i2
    ldc.i4.0
    call int32 Program::Same<uint16, uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!1[], int32)
    ldloc.0
    add
    stloc.0
    .try {
      ldc.i4.s 4
      newarr [System.Private.CoreLib]System.Single
      dup
      ldc.i4.s 0
      ldc.r4 1.0
      stelem.r4
      dup
      ldc.i4.s 1
      ldc.r4 1.0
      stelem.r4
      dup
      ldc.i4.s 2
      ldc.r4 1.0
      stelem.r4
      dup
      ldc.i4.s 3
      ldc.r4 1.0
      stelem.r4
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float32>(!!0[])
      ldc.i4.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>::op_LeftShift(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s F0
    } catch [System.Private.CoreLib]System.NotSupportedException {
      pop
      leave.s F0
    }
  F0:
    ldstr "shifts"
    ldloc.0
    call int32 Program::Report(string, int32)
    ret
  }
  .method public hidebysig static int32 Loads() cil managed {
    .locals init (int32 bad, uint8[] bytes, int32 i)
    ldc.i4.s 32
    newarr [System.Private.CoreLib]System.Byte
    stloc.1
  FILL:
    ldloc.1
    ldloc.2
    ldloc.2
    conv.u1
    stelem.i1
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4.s 32
    blt.s FILL
    ldloc.1
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i4.s 1
    conv.u
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LoadUnsafe<uint8>(!!0&, native uint)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::AsInt32<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ToScalar<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4 0x4030201
    ceq
    brtrue.s L0
    ldstr "load #0 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  L0:
    ldloc.1
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i4.s 3
    conv.u
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LoadUnsafe<uint8>(!!0&, native uint)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::AsInt32<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ToScalar<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4 0x6050403
    ceq
    brtrue.s L1
    ldstr "load #1 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  L1:
    ldloc.1
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i4.s 16
    conv.u
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LoadUnsafe<uint8>(!!0&, native uint)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::AsInt32<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ToScalar<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4 0x13121110
    ceq
    brtrue.s L2
    ldstr "load #2 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  L2:
    ldloc.1
    ldc.i4.s 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint8>(!!0[], int32)
    ldc.i4.s 15
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldc.i4.s 31
    ceq
    brtrue.s L3
    ldstr "load #3 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  L3:
    ldloc.1
    ldc.i4.s 5
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint8>(!!0[], int32)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::AsUInt64<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4.1
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<uint64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldc.i8 0x14131211100F0E0D
    ceq
    brtrue.s L4
    ldstr "load #4 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  L4:
    .try {
      ldloc.1
      ldc.i4.s 17
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint8>(!!0[], int32)
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s T0
    } catch [System.Private.CoreLib]System.ArgumentOutOfRangeException {
      pop
      leave.s T0
    }
  T0:
    .try {
      ldc.i4.2
      newarr [System.Private.CoreLib]System.Int32
      ldc.i4.0
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int32>(!!0[], int32)
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s T1
    } catch [System.Private.CoreLib]System.ArgumentOutOfRangeException {
      pop
      leave.s T1
    }
  T1:
    .try {
      ldloc.1
      ldc.i4.m1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint8>(!!0[], int32)
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s T2
    } catch [System.Private.CoreLib]System.ArgumentOutOfRangeException {
      pop
      leave.s T2
    }
  T2:
    .try {
      ldc.i4.s 16
      newarr [System.Private.CoreLib]System.Byte
      dup
      ldc.i4.s 0
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 1
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 2
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 3
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 4
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 5
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 6
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 7
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 8
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 9
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 10
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 11
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 12
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 13
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 14
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 15
      ldc.i4 0x1
      stelem.i1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint8>(!!0[])
      ldloc.1
      ldc.i4.s 17
      call void [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CopyTo<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!0[], int32)
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s T3
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      leave.s T3
    }
  T3:
    .try {
      ldc.i4.s 16
      newarr [System.Private.CoreLib]System.Byte
      dup
      ldc.i4.s 0
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 1
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 2
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 3
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 4
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 5
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 6
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 7
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 8
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 9
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 10
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 11
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 12
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 13
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 14
      ldc.i4 0x1
      stelem.i1
      dup
      ldc.i4.s 15
      ldc.i4 0x1
      stelem.i1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint8>(!!0[])
      ldloc.1
      ldc.i4.m1
      call void [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CopyTo<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!0[], int32)
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s T4
    } catch [System.Private.CoreLib]System.ArgumentOutOfRangeException {
      pop
      leave.s T4
    }
  T4:
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.Byte
    dup
    ldc.i4.s 0
    ldc.i4 0x7
    stelem.i1
    dup
    ldc.i4.s 1
    ldc.i4 0x7
    stelem.i1
    dup
    ldc.i4.s 2
    ldc.i4 0x7
    stelem.i1
    dup
    ldc.i4.s 3
    ldc.i4 0x7
    stelem.i1
    dup
    ldc.i4.s 4
    ldc.i4 0x7
    stelem.i1
    dup
    ldc.i4.s 5
    ldc.i4 0x7
    stelem.i1
    dup
    ldc.i4.s 6
    ldc.i4 0x7
    stelem.i1
    dup
    ldc.i4.s 7
    ldc.i4 0x7
    stelem.i1
    dup
    ldc.i4.s 8
    ldc.i4 0x7
    stelem.i1
    dup
    ldc.i4.s 9
    ldc.i4 0x7
    stelem.i1
    dup
    ldc.i4.s 10
    ldc.i4 0x7
    stelem.i1
    dup
    ldc.i4.s 11
    ldc.i4 0x7
    stelem.i1
    dup
    ldc.i4.s 12
    ldc.i4 0x7
    stelem.i1
    dup
    ldc.i4.s 13
    ldc.i4 0x7
    stelem.i1
    dup
    ldc.i4.s 14
    ldc.i4 0x7
    stelem.i1
    dup
    ldc.i4.s 15
    ldc.i4 0x7
    stelem.i1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<uint8>(!!0[])
    ldloc.1
    ldc.i4.s 16
    call void [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CopyTo<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!0[], int32)
    ldloc.1
    ldc.i4.s 31
    ldelem.u1
    ldc.i4.7
    ceq
    brtrue.s M0
    ldstr "store #0 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  M0:
    ldstr "loads"
    ldloc.0
    call int32 Program::Report(string, int32)
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    call int32 Program::LaneOperations()
    call int32 Program::Conversions()
    add
    call int32 Program::Shifts()
    add
    call int32 Program::Reductions()
    add
    call int32 Program::ElementAccess()
    add
    call int32 Program::Loads()
    add
    ret
  }
}
