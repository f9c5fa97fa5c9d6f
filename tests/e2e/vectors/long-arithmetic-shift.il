// The arithmetic right shift of Vector128<long> lanes (SSE has no such
// instruction, so the JIT keeps the call of the library's body), through
// ShiftRightArithmetic and the >> operator, with the count in a register
// and as a constant: every lane must be the scalar shift of that lane by the
// count masked to 0..63 (so 64 shifts by 0, 65 by 1, -1 by 63), on lanes
// that are negative, the bounds, and mixed signs.
// rows: plain gc-debug no-inline interp interp-optimised cpu-baseline
// expect-exit: 0
// expect-stdout: counts in registers ok
// expect-stdout: constant counts ok
.assembly extern System.Private.CoreLib {}
.assembly LongArithmeticShift {}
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
  // 0 when both lanes of got are the lanes a and b shifted right
  // arithmetically by count & 63; else 1 with the case named.
  .method public hidebysig static int32 Check(string what, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> got, int64 a, int64 b, int32 count) cil managed {
    ldarg.1
    ldc.i4.0
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldarg.2
    ldarg.s count
    ldc.i4.s 63
    and
    shr
    bne.un.s BAD
    ldarg.1
    ldc.i4.1
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldarg.3
    ldarg.s count
    ldc.i4.s 63
    and
    shr
    bne.un.s BAD
    ldc.i4.0
    ret
  BAD:
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr " differs\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // Every lane pair of the table shifted by every count of the table, both
  // ways of writing the shift.
  .method public hidebysig static int32 RegisterCounts() cil managed {
    .locals init (int32 bad, int64[] lanes, int32[] counts, int32 li, int32 ci, int64 a, int64 b, int32 count,
                  valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> v)
    ldc.i4.8
    newarr [System.Private.CoreLib]System.Int64
    stloc.1
    ldloc.1 ldc.i4.0 ldc.i8 0x8000000000000000 stelem.i8
    ldloc.1 ldc.i4.1 ldc.i4.m1 conv.i8 stelem.i8
    ldloc.1 ldc.i4.2 ldc.i4.s -5 conv.i8 stelem.i8
    ldloc.1 ldc.i4.3 ldc.i8 0x4000000000000001 stelem.i8
    ldloc.1 ldc.i4.4 ldc.i8 0xFEDCBA9876543211 stelem.i8
    ldloc.1 ldc.i4.5 ldc.i8 0x7FFFFFFFFFFFFFFF stelem.i8
    ldloc.1 ldc.i4.6 ldc.i8 0xC000000000000000 stelem.i8
    ldloc.1 ldc.i4.7 ldc.i4.1 conv.i8 stelem.i8
    ldc.i4.8
    newarr [System.Private.CoreLib]System.Int32
    stloc.2
    ldloc.2 ldc.i4.0 ldc.i4.0 stelem.i4
    ldloc.2 ldc.i4.1 ldc.i4.1 stelem.i4
    ldloc.2 ldc.i4.2 ldc.i4.s 63 stelem.i4
    ldloc.2 ldc.i4.3 ldc.i4.s 64 stelem.i4
    ldloc.2 ldc.i4.4 ldc.i4.s 65 stelem.i4
    ldloc.2 ldc.i4.5 ldc.i4.m1 stelem.i4
    ldloc.2 ldc.i4.6 ldc.i4 127 stelem.i4
    ldloc.2 ldc.i4.7 ldc.i4.s 32 stelem.i4
  LANES:
    ldloc.3
    ldloc.1
    ldlen
    conv.i4
    bge DONE
    ldloc.1
    ldloc.3
    ldelem.i8
    stloc.s a
    ldloc.1
    ldloc.3
    ldc.i4.1
    add
    ldelem.i8
    stloc.s b
    ldloc.s a
    ldloc.s b
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    stloc.s v
    ldc.i4.0
    stloc.s ci
  COUNTS:
    ldloc.s ci
    ldloc.2
    ldlen
    conv.i4
    bge.s NEXT_LANES
    ldloc.2
    ldloc.s ci
    ldelem.i4
    stloc.s count
    ldstr "ShiftRightArithmetic"
    ldloc.s v
    ldloc.s count
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldloc.s a
    ldloc.s b
    ldloc.s count
    call int32 Program::Check(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int64, int64, int32)
    ldstr ">>"
    ldloc.s v
    ldloc.s count
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>::op_RightShift(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    ldloc.s a
    ldloc.s b
    ldloc.s count
    call int32 Program::Check(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int64, int64, int32)
    add
    ldloc.0
    add
    stloc.0
    ldloc.s ci
    ldc.i4.1
    add
    stloc.s ci
    br.s COUNTS
  NEXT_LANES:
    ldloc.3
    ldc.i4.2
    add
    stloc.3
    br LANES
  DONE:
    ldstr "counts in registers"
    ldloc.0
    call int32 Program::Report(string, int32)
    ret
  }
  // The same shifts with the count a constant at the call.
  .method public hidebysig static int32 ConstantCounts() cil managed {
    .locals init (int32 bad, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> v)
    ldc.i8 0x8000000000000001
    ldc.i4.s -3
    conv.i8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    stloc.1
    ldstr "by 0"
    ldloc.1
    ldc.i4.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldc.i8 0x8000000000000001
    ldc.i4.s -3
    conv.i8
    ldc.i4.0
    call int32 Program::Check(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int64, int64, int32)
    ldstr "by 1"
    ldloc.1
    ldc.i4.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldc.i8 0x8000000000000001
    ldc.i4.s -3
    conv.i8
    ldc.i4.1
    call int32 Program::Check(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int64, int64, int32)
    add
    ldstr "by 63"
    ldloc.1
    ldc.i4.s 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldc.i8 0x8000000000000001
    ldc.i4.s -3
    conv.i8
    ldc.i4.s 63
    call int32 Program::Check(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int64, int64, int32)
    add
    ldstr "by 64"
    ldloc.1
    ldc.i4.s 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldc.i8 0x8000000000000001
    ldc.i4.s -3
    conv.i8
    ldc.i4.s 64
    call int32 Program::Check(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int64, int64, int32)
    add
    ldstr "by 65"
    ldloc.1
    ldc.i4.s 65
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>::op_RightShift(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    ldc.i8 0x8000000000000001
    ldc.i4.s -3
    conv.i8
    ldc.i4.s 65
    call int32 Program::Check(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int64, int64, int32)
    add
    stloc.0
    ldstr "constant counts"
    ldloc.0
    call int32 Program::Report(string, int32)
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    call int32 Program::RegisterCounts()
    call int32 Program::ConstantCounts()
    add
    ret
  }
}
