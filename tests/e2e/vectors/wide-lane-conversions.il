// Vector128 conversions to and from 64-bit lanes and to unsigned 32-bit
// lanes, which both engines run as the core library's bodies: every lane
// against the bits the conversion must give. Integers to double round to
// nearest even (the unsigned ones above 2^63 too, where converting as signed
// and adding 2^64 would round twice); double to long truncates and gives the
// most negative value for NaN and out-of-range lanes; double to ulong and
// float to uint truncate and clamp into range, NaN giving 0.
// rows: plain no-inline interp interp-optimised cpu-baseline
// expect-exit: 0
// expect-stdout: conversions ok
.assembly extern System.Private.CoreLib {}
.assembly WideLaneConversions {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // The vector whose low and high eight bytes are the two integers.
  .method public hidebysig static valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> Bits<T>(int64 lo, int64 hi) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> v)
    ldloca.s v conv.u ldarg.0 stind.i8
    ldloca.s v conv.u ldc.i4.8 add ldarg.1 stind.i8
    ldloc.0
    ret
  }
  // 0 when the vector holds the two integers' bytes, else 1 with the case
  // named.
  .method public hidebysig static int32 Check<T>(string what, string row, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> got, int64 lo, int64 hi) cil managed {
    ldarga.s got conv.u ldind.i8 ldarg.3 bne.un.s BAD
    ldarga.s got conv.u ldc.i4.8 add ldind.i8 ldarg.s hi bne.un.s BAD
    ldc.i4.0
    ret
  BAD:
    ldarg.0 call void Vexa.TestHost::Write(string)
    ldstr ", " call void Vexa.TestHost::Write(string)
    ldarg.1 call void Vexa.TestHost::Write(string)
    ldstr ": differs\n" call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  .method public hidebysig static int32 Case_ConvertToDouble_int64(string row, int64 lo, int64 hi, int64 want_lo, int64 want_hi) cil managed {
    ldstr "ConvertToDouble int64"
    ldarg.0
    ldarg.1 ldarg.2 call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int64>(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConvertToDouble(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    ldarg.3 ldarg.s want_hi
    call int32 Program::Check<float64>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int64, int64)
    ret
  }
  .method public hidebysig static int32 Case_ConvertToDouble_uint64(string row, int64 lo, int64 hi, int64 want_lo, int64 want_hi) cil managed {
    ldstr "ConvertToDouble uint64"
    ldarg.0
    ldarg.1 ldarg.2 call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint64>(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConvertToDouble(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>)
    ldarg.3 ldarg.s want_hi
    call int32 Program::Check<float64>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int64, int64)
    ret
  }
  .method public hidebysig static int32 Case_ConvertToInt64_float64(string row, int64 lo, int64 hi, int64 want_lo, int64 want_hi) cil managed {
    ldstr "ConvertToInt64 float64"
    ldarg.0
    ldarg.1 ldarg.2 call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float64>(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConvertToInt64(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>)
    ldarg.3 ldarg.s want_hi
    call int32 Program::Check<int64>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int64, int64)
    ret
  }
  .method public hidebysig static int32 Case_ConvertToUInt64_float64(string row, int64 lo, int64 hi, int64 want_lo, int64 want_hi) cil managed {
    ldstr "ConvertToUInt64 float64"
    ldarg.0
    ldarg.1 ldarg.2 call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float64>(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConvertToUInt64(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>)
    ldarg.3 ldarg.s want_hi
    call int32 Program::Check<uint64>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int64, int64)
    ret
  }
  .method public hidebysig static int32 Case_ConvertToUInt32_float32(string row, int64 lo, int64 hi, int64 want_lo, int64 want_hi) cil managed {
    ldstr "ConvertToUInt32 float32"
    ldarg.0
    ldarg.1 ldarg.2 call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float32>(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConvertToUInt32(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
    ldarg.3 ldarg.s want_hi
    call int32 Program::Check<uint32>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int64, int64)
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 bad)
    ldstr "zero, minus one" ldc.i8 0x0000000000000000 ldc.i8 0xFFFFFFFFFFFFFFFF ldc.i8 0x0000000000000000 ldc.i8 0xBFF0000000000000 call int32 Program::Case_ConvertToDouble_int64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "2^53+1 and 2^53+3 round to even" ldc.i8 0x0020000000000001 ldc.i8 0x0020000000000003 ldc.i8 0x4340000000000000 ldc.i8 0x4340000000000002 call int32 Program::Case_ConvertToDouble_int64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "the bounds" ldc.i8 0x8000000000000000 ldc.i8 0x7FFFFFFFFFFFFFFF ldc.i8 0xC3E0000000000000 ldc.i8 0x43E0000000000000 call int32 Program::Case_ConvertToDouble_int64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "2^63-513 rounds down, -(2^53+1)" ldc.i8 0x7FFFFFFFFFFFFDFF ldc.i8 0xFFDFFFFFFFFFFFFF ldc.i8 0x43DFFFFFFFFFFFFF ldc.i8 0xC340000000000000 call int32 Program::Case_ConvertToDouble_int64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "the top, 2^63" ldc.i8 0xFFFFFFFFFFFFFFFF ldc.i8 0x8000000000000000 ldc.i8 0x43F0000000000000 ldc.i8 0x43E0000000000000 call int32 Program::Case_ConvertToDouble_uint64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "2^63+1025 rounds up, 2^63+1024 to even" ldc.i8 0x8000000000000401 ldc.i8 0x8000000000000400 ldc.i8 0x43E0000000000001 ldc.i8 0x43E0000000000000 call int32 Program::Case_ConvertToDouble_uint64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "2^53+1, one" ldc.i8 0x0020000000000001 ldc.i8 0x0000000000000001 ldc.i8 0x4340000000000000 ldc.i8 0x3FF0000000000000 call int32 Program::Case_ConvertToDouble_uint64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "2^64-1025 rounds down, 2^63+3072 to even" ldc.i8 0xFFFFFFFFFFFFFBFF ldc.i8 0x8000000000000C00 ldc.i8 0x43EFFFFFFFFFFFFF ldc.i8 0x43E0000000000002 call int32 Program::Case_ConvertToDouble_uint64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "NaN, -0.0" ldc.i8 0x7FF8000000000000 ldc.i8 0x8000000000000000 ldc.i8 0x8000000000000000 ldc.i8 0x0000000000000000 call int32 Program::Case_ConvertToInt64_float64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "2^63 out of range, -2^63 in range" ldc.i8 0x43E0000000000000 ldc.i8 0xC3E0000000000000 ldc.i8 0x8000000000000000 ldc.i8 0x8000000000000000 call int32 Program::Case_ConvertToInt64_float64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "largest below 2^63, -2.5 truncated" ldc.i8 0x43DFFFFFFFFFFFFF ldc.i8 0xC004000000000000 ldc.i8 0x7FFFFFFFFFFFFC00 ldc.i8 0xFFFFFFFFFFFFFFFE call int32 Program::Case_ConvertToInt64_float64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "infinities" ldc.i8 0x7FF0000000000000 ldc.i8 0xFFF0000000000000 ldc.i8 0x8000000000000000 ldc.i8 0x8000000000000000 call int32 Program::Case_ConvertToInt64_float64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "below -2^63, above it" ldc.i8 0xC3E0000000000001 ldc.i8 0xC3DFFFFFFFFFFFFF ldc.i8 0x8000000000000000 ldc.i8 0x8000000000000400 call int32 Program::Case_ConvertToInt64_float64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "fractions toward zero, negative NaN" ldc.i8 0xBFEFFFFFFFFFFFFF ldc.i8 0xFFF8000000000001 ldc.i8 0x0000000000000000 ldc.i8 0x8000000000000000 call int32 Program::Case_ConvertToInt64_float64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "NaN, -0.0" ldc.i8 0x7FF8000000000000 ldc.i8 0x8000000000000000 ldc.i8 0x0000000000000000 ldc.i8 0x0000000000000000 call int32 Program::Case_ConvertToUInt64_float64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "2^64 clamped, largest below it" ldc.i8 0x43F0000000000000 ldc.i8 0x43EFFFFFFFFFFFFF ldc.i8 0xFFFFFFFFFFFFFFFF ldc.i8 0xFFFFFFFFFFFFF800 call int32 Program::Case_ConvertToUInt64_float64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "2^63, -1.0 clamped" ldc.i8 0x43E0000000000000 ldc.i8 0xBFF0000000000000 ldc.i8 0x8000000000000000 ldc.i8 0x0000000000000000 call int32 Program::Case_ConvertToUInt64_float64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "infinities" ldc.i8 0x7FF0000000000000 ldc.i8 0xFFF0000000000000 ldc.i8 0xFFFFFFFFFFFFFFFF ldc.i8 0x0000000000000000 call int32 Program::Case_ConvertToUInt64_float64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "7.9 truncated, 2^63+2048" ldc.i8 0x401F99999999999A ldc.i8 0x43E0000000000001 ldc.i8 0x0000000000000007 ldc.i8 0x8000000000000800 call int32 Program::Case_ConvertToUInt64_float64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "a fraction below one, 1e300" ldc.i8 0x3FEFFFFFFFFFFFFF ldc.i8 0x7E37E43C8800759C ldc.i8 0x0000000000000000 ldc.i8 0xFFFFFFFFFFFFFFFF call int32 Program::Case_ConvertToUInt64_float64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "NaN, -1.0, -0.0, -inf" ldc.i8 0xBF8000007FC00000 ldc.i8 0xFF80000080000000 ldc.i8 0x0000000000000000 ldc.i8 0x0000000000000000 call int32 Program::Case_ConvertToUInt32_float32(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "2^32-256, 2^32 and +inf clamped, 2^31" ldc.i8 0x4F8000004F7FFFFF ldc.i8 0x7F8000004F000000 ldc.i8 0xFFFFFFFFFFFFFF00 ldc.i8 0xFFFFFFFF80000000 call int32 Program::Case_ConvertToUInt32_float32(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "3.99, just below one, one, -0.5" ldc.i8 0x3F7FFFFF407F5C29 ldc.i8 0xBF0000003F800000 ldc.i8 0x0000000000000003 ldc.i8 0x0000000000000001 call int32 Program::Case_ConvertToUInt32_float32(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "signalling and negative NaN, 2^24, 2^31-128" ldc.i8 0xFFC000007F800001 ldc.i8 0x4EFFFFFF4B800000 ldc.i8 0x0000000000000000 ldc.i8 0x7FFFFF8001000000 call int32 Program::Case_ConvertToUInt32_float32(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldstr "conversions" call void Vexa.TestHost::Write(string)
    ldloc.0
    brtrue.s BAD
    ldstr " ok\n" call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  BAD:
    ldstr " bad\n" call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
}
