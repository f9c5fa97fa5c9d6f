// Math intrinsics against the plain call. The functions the JIT turns into
// instructions (Sqrt, Abs, Round, Floor, Ceiling) give the exact IEEE result
// (the expected values were computed outside this program); every function
// the JIT folds for a constant argument gives, for each constant, what the
// same function gives for the value passed as a variable. The inputs
// include NaN, signed zeros, infinities, halfway cases and points just
// outside a function's domain. Two NaNs count as the same value.
// expect-exit: 0
// expect-stdout: instructions ok
// expect-stdout: folded constants ok
.assembly extern System.Private.CoreLib {}
.assembly MathIntrinsics {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // 0 when the two values have the same bits or are both NaN, else 1 with
  // the case printed.
  .method public hidebysig static int32 Same(string name, float64 a, float64 b) cil managed noinlining {
    ldarga.s a
    ldind.i8
    ldarga.s b
    ldind.i8
    beq.s SAME
    ldarg.1
    ldarg.1
    beq.s DIFFERENT
    ldarg.2
    ldarg.2
    beq.s DIFFERENT
  SAME:
    ldc.i4.0
    ret
  DIFFERENT:
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr " differs\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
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
  // The value as an argument the JIT cannot see as a constant.
  .method public hidebysig static float64 Opaque(float64 x) cil managed noinlining {
    ldarg.0
    ret
  }

  .method public hidebysig static int32 Instructions() cil managed {
    .maxstack 8
    .locals init (int32 bad)
    ldstr "Sqrt(NaN)"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(NaN)"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(NaN)"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Floor(NaN)"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Floor(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Ceiling(NaN)"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Ceiling(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(-0)"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(-0)"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(-0)"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Floor(-0)"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Floor(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Ceiling(-0)"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Ceiling(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(0)"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(0)"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(0)"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Floor(0)"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Floor(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Ceiling(0)"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Ceiling(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(-1)"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(-1)"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(-1)"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Floor(-1)"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Floor(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Ceiling(-1)"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Ceiling(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(2)"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (CD 3B 7F 66 9E A0 F6 3F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(2)"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(2)"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Floor(2)"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Floor(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Ceiling(2)"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Ceiling(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(+inf)"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(+inf)"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(+inf)"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Floor(+inf)"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Floor(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Ceiling(+inf)"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Ceiling(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(-inf)"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(-inf)"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(-inf)"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Floor(-inf)"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Floor(float64)
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Ceiling(-inf)"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Ceiling(float64)
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(2.5)"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (53 5B DA 3A 58 4C F9 3F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(2.5)"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 04 40)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(2.5)"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Floor(2.5)"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Floor(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Ceiling(2.5)"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Ceiling(float64)
    ldc.r8 (00 00 00 00 00 00 08 40)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(3.5)"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (49 3F 68 11 EA EE FD 3F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(3.5)"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(3.5)"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 10 40)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Floor(3.5)"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Floor(float64)
    ldc.r8 (00 00 00 00 00 00 08 40)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Ceiling(3.5)"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Ceiling(float64)
    ldc.r8 (00 00 00 00 00 00 10 40)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(-2.5)"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(-2.5)"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 04 40)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(-2.5)"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 00 C0)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Floor(-2.5)"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Floor(float64)
    ldc.r8 (00 00 00 00 00 00 08 C0)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Ceiling(-2.5)"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Ceiling(float64)
    ldc.r8 (00 00 00 00 00 00 00 C0)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(-0.4)"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(-0.4)"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (9A 99 99 99 99 99 D9 3F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(-0.4)"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Floor(-0.4)"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Floor(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Ceiling(-0.4)"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Ceiling(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(1e300)"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (AF 96 50 2E 35 8D 13 5F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(1e300)"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(1e300)"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Floor(1e300)"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Floor(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Ceiling(1e300)"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Ceiling(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(0.5)"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (CD 3B 7F 66 9E A0 E6 3F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(0.5)"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(0.5)"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Floor(0.5)"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Floor(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Ceiling(0.5)"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Ceiling(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(1)"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(1)"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(1)"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Floor(1)"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Floor(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Ceiling(1)"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Ceiling(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(-1.5)"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(-1.5)"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 F8 3F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(-1.5)"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 00 C0)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Floor(-1.5)"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Floor(float64)
    ldc.r8 (00 00 00 00 00 00 00 C0)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Ceiling(-1.5)"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Ceiling(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(1.0000001)"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (48 F9 6B 0D 00 00 F0 3F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(1.0000001)"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(1.0000001)"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Floor(1.0000001)"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Floor(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Ceiling(1.0000001)"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Ceiling(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(denormal)"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 60 1E)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(denormal)"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (01 00 00 00 00 00 00 00)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(denormal)"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Floor(denormal)"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Floor(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Ceiling(denormal)"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Ceiling(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Constants() cil managed {
    .maxstack 8
    .locals init (int32 bad)
    ldstr "Sqrt(NaN) folded"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(NaN) folded"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(NaN) folded"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cos(NaN) folded"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sin(NaN) folded"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tan(NaN) folded"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asin(NaN) folded"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acos(NaN) folded"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atan(NaN) folded"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atanh(NaN) folded"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acosh(NaN) folded"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asinh(NaN) folded"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cbrt(NaN) folded"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cosh(NaN) folded"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sinh(NaN) folded"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tanh(NaN) folded"
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(-0) folded"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(-0) folded"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(-0) folded"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cos(-0) folded"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sin(-0) folded"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tan(-0) folded"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asin(-0) folded"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acos(-0) folded"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atan(-0) folded"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atanh(-0) folded"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acosh(-0) folded"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asinh(-0) folded"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cbrt(-0) folded"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cosh(-0) folded"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sinh(-0) folded"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tanh(-0) folded"
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    ldc.r8 (00 00 00 00 00 00 00 80)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(0) folded"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(0) folded"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(0) folded"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cos(0) folded"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sin(0) folded"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tan(0) folded"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asin(0) folded"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acos(0) folded"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atan(0) folded"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atanh(0) folded"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acosh(0) folded"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asinh(0) folded"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cbrt(0) folded"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cosh(0) folded"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sinh(0) folded"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tanh(0) folded"
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    ldc.r8 (00 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(-1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(-1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(-1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cos(-1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sin(-1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tan(-1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asin(-1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acos(-1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atan(-1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atanh(-1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acosh(-1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asinh(-1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cbrt(-1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cosh(-1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sinh(-1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tanh(-1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(2) folded"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(2) folded"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(2) folded"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cos(2) folded"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sin(2) folded"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tan(2) folded"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asin(2) folded"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acos(2) folded"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atan(2) folded"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atanh(2) folded"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acosh(2) folded"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asinh(2) folded"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cbrt(2) folded"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cosh(2) folded"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sinh(2) folded"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tanh(2) folded"
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    ldc.r8 (00 00 00 00 00 00 00 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(+inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(+inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(+inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cos(+inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sin(+inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tan(+inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asin(+inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acos(+inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atan(+inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atanh(+inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acosh(+inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asinh(+inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cbrt(+inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cosh(+inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sinh(+inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tanh(+inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 7F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(-inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(-inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(-inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cos(-inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sin(-inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tan(-inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asin(-inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acos(-inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atan(-inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atanh(-inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acosh(-inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asinh(-inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cbrt(-inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cosh(-inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sinh(-inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tanh(-inf) folded"
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 FF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cos(2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sin(2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tan(2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asin(2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acos(2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atan(2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atanh(2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acosh(2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asinh(2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cbrt(2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cosh(2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sinh(2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tanh(2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    ldc.r8 (00 00 00 00 00 00 04 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(3.5) folded"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(3.5) folded"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(3.5) folded"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cos(3.5) folded"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sin(3.5) folded"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tan(3.5) folded"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asin(3.5) folded"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acos(3.5) folded"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atan(3.5) folded"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atanh(3.5) folded"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acosh(3.5) folded"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asinh(3.5) folded"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cbrt(3.5) folded"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cosh(3.5) folded"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sinh(3.5) folded"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tanh(3.5) folded"
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    ldc.r8 (00 00 00 00 00 00 0C 40)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(-2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(-2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(-2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cos(-2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sin(-2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tan(-2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asin(-2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acos(-2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atan(-2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atanh(-2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acosh(-2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asinh(-2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cbrt(-2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cosh(-2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sinh(-2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tanh(-2.5) folded"
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    ldc.r8 (00 00 00 00 00 00 04 C0)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(-0.4) folded"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(-0.4) folded"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(-0.4) folded"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cos(-0.4) folded"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sin(-0.4) folded"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tan(-0.4) folded"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asin(-0.4) folded"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acos(-0.4) folded"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atan(-0.4) folded"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atanh(-0.4) folded"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acosh(-0.4) folded"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asinh(-0.4) folded"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cbrt(-0.4) folded"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cosh(-0.4) folded"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sinh(-0.4) folded"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tanh(-0.4) folded"
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    ldc.r8 (9A 99 99 99 99 99 D9 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(1e300) folded"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(1e300) folded"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(1e300) folded"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cos(1e300) folded"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sin(1e300) folded"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tan(1e300) folded"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asin(1e300) folded"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acos(1e300) folded"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atan(1e300) folded"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atanh(1e300) folded"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acosh(1e300) folded"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asinh(1e300) folded"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cbrt(1e300) folded"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cosh(1e300) folded"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sinh(1e300) folded"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tanh(1e300) folded"
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    ldc.r8 (9C 75 00 88 3C E4 37 7E)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(0.5) folded"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(0.5) folded"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(0.5) folded"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cos(0.5) folded"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sin(0.5) folded"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tan(0.5) folded"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asin(0.5) folded"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acos(0.5) folded"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atan(0.5) folded"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atanh(0.5) folded"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acosh(0.5) folded"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asinh(0.5) folded"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cbrt(0.5) folded"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cosh(0.5) folded"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sinh(0.5) folded"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tanh(0.5) folded"
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    ldc.r8 (00 00 00 00 00 00 E0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cos(1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sin(1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tan(1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asin(1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acos(1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atan(1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atanh(1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acosh(1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asinh(1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cbrt(1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cosh(1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sinh(1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tanh(1) folded"
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    ldc.r8 (00 00 00 00 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(-1.5) folded"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(-1.5) folded"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(-1.5) folded"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cos(-1.5) folded"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sin(-1.5) folded"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tan(-1.5) folded"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asin(-1.5) folded"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acos(-1.5) folded"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atan(-1.5) folded"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atanh(-1.5) folded"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acosh(-1.5) folded"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asinh(-1.5) folded"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cbrt(-1.5) folded"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cosh(-1.5) folded"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sinh(-1.5) folded"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tanh(-1.5) folded"
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    ldc.r8 (00 00 00 00 00 00 F8 BF)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(1.0000001) folded"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(1.0000001) folded"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(1.0000001) folded"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cos(1.0000001) folded"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sin(1.0000001) folded"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tan(1.0000001) folded"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asin(1.0000001) folded"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acos(1.0000001) folded"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atan(1.0000001) folded"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atanh(1.0000001) folded"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acosh(1.0000001) folded"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asinh(1.0000001) folded"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cbrt(1.0000001) folded"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cosh(1.0000001) folded"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sinh(1.0000001) folded"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tanh(1.0000001) folded"
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    ldc.r8 (9B F2 D7 1A 00 00 F0 3F)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sqrt(denormal) folded"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Abs(denormal) folded"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Abs(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Round(denormal) folded"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Round(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cos(denormal) folded"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sin(denormal) folded"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tan(denormal) folded"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asin(denormal) folded"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asin(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acos(denormal) folded"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acos(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atan(denormal) folded"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atan(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Atanh(denormal) folded"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Atanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Acosh(denormal) folded"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Acosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Asinh(denormal) folded"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Asinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cbrt(denormal) folded"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cbrt(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Cosh(denormal) folded"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Cosh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Sinh(denormal) folded"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Sinh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldstr "Tanh(denormal) folded"
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    ldc.r8 (01 00 00 00 00 00 00 00)
    call float64 Program::Opaque(float64)
    call float64 [System.Private.CoreLib]System.Math::Tanh(float64)
    call int32 Program::Same(string, float64, float64)
    ldloc.0
    add
    stloc.0
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .maxstack 3
    .locals init (int32 bad)
    ldstr "instructions"
    call int32 Program::Instructions()
    call int32 Program::Report(string, int32)
    stloc.0
    ldstr "folded constants"
    call int32 Program::Constants()
    call int32 Program::Report(string, int32)
    ldloc.0
    add
    ret
  }
}
