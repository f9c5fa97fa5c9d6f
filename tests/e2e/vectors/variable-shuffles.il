// Vector128.Shuffle whose indices are a vector computed at run time (not a
// Create of constants in the call), for every lane type, which both engines
// compute lane by lane: lane i of the result is lane indices[i] of the
// vector, or zero when indices[i], read unsigned at the full lane width, is
// not a lane number. Each case is checked against that rule worked out here
// byte by byte, over a vector of distinct bytes with NaN patterns in its
// upper half; the index table has lanes in range, all ones, the sign bit,
// the lane count itself and wide lanes whose low byte alone would be a lane
// number.
// rows: plain no-inline interp interp-optimised cpu-baseline
// expect-exit: 0
// expect-stdout: variable shuffles ok
.assembly extern System.Private.CoreLib {}
.assembly VariableShuffles {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // The vector whose low and high eight bytes are the two integers.
  .method public hidebysig static valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> Bits<T>(int64 lo, int64 hi) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> v)
    ldloca.s v conv.u ldarg.0 stind.i8
    ldloca.s v conv.u ldc.i4.8 add ldarg.1 stind.i8
    ldloc.0
    ret
  }
  // The lane of the given size at p, read unsigned.
  .method public hidebysig static int64 Lane(native int p, int32 size) cil managed {
    ldarg.1 ldc.i4.1 beq.s ONE
    ldarg.1 ldc.i4.2 beq.s TWO
    ldarg.1 ldc.i4.4 beq.s FOUR
    ldarg.0 ldind.i8 ret
  ONE: ldarg.0 ldind.u1 conv.u8 ret
  TWO: ldarg.0 ldind.u2 conv.u8 ret
  FOUR: ldarg.0 ldind.u4 conv.u8 ret
  }
  // 0 when got holds the shuffle of the vector (vlo, vhi) by the indices
  // (ilo, ihi) with lanes of the given size, else 1 with the case named.
  .method public hidebysig static int32 Check(string lanes, string row, int64 vlo, int64 vhi, int64 ilo, int64 ihi, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> got, int32 size) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> v, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> idx, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> want, int32 i, int32 n, int64 k)
    ldarg.2 ldarg.3 call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint8>(int64, int64) stloc.0
    ldarg.s ilo ldarg.s ihi call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint8>(int64, int64) stloc.1
    ldc.i4.s 16 ldarg.s size div stloc.s n
  LOOP:
    ldloc.3 ldloc.s n bge.s COMPARE
    ldloca.s idx conv.u ldloc.3 ldarg.s size mul add ldarg.s size call int64 Program::Lane(native int, int32) stloc.s k
    ldloc.s k ldloc.s n conv.i8 bge.un.s NEXT
    ldloca.s want conv.u ldloc.3 ldarg.s size mul add
    ldloca.s v conv.u ldloc.s k conv.i4 ldarg.s size mul add
    ldarg.s size
    cpblk
  NEXT:
    ldloc.3 ldc.i4.1 add stloc.3
    br.s LOOP
  COMPARE:
    ldarga.s got conv.u ldind.i8 ldloca.s want conv.u ldind.i8 bne.un.s BAD
    ldarga.s got conv.u ldc.i4.8 add ldind.i8 ldloca.s want conv.u ldc.i4.8 add ldind.i8 bne.un.s BAD
    ldc.i4.0
    ret
  BAD:
    ldstr "Shuffle " call void Vexa.TestHost::Write(string)
    ldarg.0 call void Vexa.TestHost::Write(string)
    ldstr ", " call void Vexa.TestHost::Write(string)
    ldarg.1 call void Vexa.TestHost::Write(string)
    ldstr ": differs\n" call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  .method public hidebysig static int32 Shuffle_int8(string row, int64 vlo, int64 vhi, int64 ilo, int64 ihi) cil managed {
    .maxstack 10
    ldstr "int8"
    ldarg.0 ldarg.1 ldarg.2 ldarg.3 ldarg.s ihi
    ldarg.1 ldarg.2 call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int8>(int64, int64)
    ldarg.3 ldarg.s ihi call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int8>(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int8, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4.1
    call int32 Program::Check(string, string, int64, int64, int64, int64, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ret
  }
  .method public hidebysig static int32 Shuffle_uint8(string row, int64 vlo, int64 vhi, int64 ilo, int64 ihi) cil managed {
    .maxstack 10
    ldstr "uint8"
    ldarg.0 ldarg.1 ldarg.2 ldarg.3 ldarg.s ihi
    ldarg.1 ldarg.2 call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint8>(int64, int64)
    ldarg.3 ldarg.s ihi call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint8>(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<uint8, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4.1
    call int32 Program::Check(string, string, int64, int64, int64, int64, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ret
  }
  .method public hidebysig static int32 Shuffle_int16(string row, int64 vlo, int64 vhi, int64 ilo, int64 ihi) cil managed {
    .maxstack 10
    ldstr "int16"
    ldarg.0 ldarg.1 ldarg.2 ldarg.3 ldarg.s ihi
    ldarg.1 ldarg.2 call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int16>(int64, int64)
    ldarg.3 ldarg.s ihi call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int16>(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int16, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4.2
    call int32 Program::Check(string, string, int64, int64, int64, int64, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ret
  }
  .method public hidebysig static int32 Shuffle_uint16(string row, int64 vlo, int64 vhi, int64 ilo, int64 ihi) cil managed {
    .maxstack 10
    ldstr "uint16"
    ldarg.0 ldarg.1 ldarg.2 ldarg.3 ldarg.s ihi
    ldarg.1 ldarg.2 call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint16>(int64, int64)
    ldarg.3 ldarg.s ihi call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint16>(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<uint16, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4.2
    call int32 Program::Check(string, string, int64, int64, int64, int64, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ret
  }
  .method public hidebysig static int32 Shuffle_int32(string row, int64 vlo, int64 vhi, int64 ilo, int64 ihi) cil managed {
    .maxstack 10
    ldstr "int32"
    ldarg.0 ldarg.1 ldarg.2 ldarg.3 ldarg.s ihi
    ldarg.1 ldarg.2 call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int32>(int64, int64)
    ldarg.3 ldarg.s ihi call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int32>(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int32, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4.4
    call int32 Program::Check(string, string, int64, int64, int64, int64, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ret
  }
  .method public hidebysig static int32 Shuffle_uint32(string row, int64 vlo, int64 vhi, int64 ilo, int64 ihi) cil managed {
    .maxstack 10
    ldstr "uint32"
    ldarg.0 ldarg.1 ldarg.2 ldarg.3 ldarg.s ihi
    ldarg.1 ldarg.2 call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint32>(int64, int64)
    ldarg.3 ldarg.s ihi call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint32>(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<uint32, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4.4
    call int32 Program::Check(string, string, int64, int64, int64, int64, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ret
  }
  .method public hidebysig static int32 Shuffle_float32(string row, int64 vlo, int64 vhi, int64 ilo, int64 ihi) cil managed {
    .maxstack 10
    ldstr "float32"
    ldarg.0 ldarg.1 ldarg.2 ldarg.3 ldarg.s ihi
    ldarg.1 ldarg.2 call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float32>(int64, int64)
    ldarg.3 ldarg.s ihi call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int32>(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<float32, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4.4
    call int32 Program::Check(string, string, int64, int64, int64, int64, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ret
  }
  .method public hidebysig static int32 Shuffle_int64(string row, int64 vlo, int64 vhi, int64 ilo, int64 ihi) cil managed {
    .maxstack 10
    ldstr "int64"
    ldarg.0 ldarg.1 ldarg.2 ldarg.3 ldarg.s ihi
    ldarg.1 ldarg.2 call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int64>(int64, int64)
    ldarg.3 ldarg.s ihi call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int64>(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4.8
    call int32 Program::Check(string, string, int64, int64, int64, int64, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ret
  }
  .method public hidebysig static int32 Shuffle_uint64(string row, int64 vlo, int64 vhi, int64 ilo, int64 ihi) cil managed {
    .maxstack 10
    ldstr "uint64"
    ldarg.0 ldarg.1 ldarg.2 ldarg.3 ldarg.s ihi
    ldarg.1 ldarg.2 call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint64>(int64, int64)
    ldarg.3 ldarg.s ihi call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint64>(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<uint64, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4.8
    call int32 Program::Check(string, string, int64, int64, int64, int64, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ret
  }
  .method public hidebysig static int32 Shuffle_float64(string row, int64 vlo, int64 vhi, int64 ilo, int64 ihi) cil managed {
    .maxstack 10
    ldstr "float64"
    ldarg.0 ldarg.1 ldarg.2 ldarg.3 ldarg.s ihi
    ldarg.1 ldarg.2 call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float64>(int64, int64)
    ldarg.3 ldarg.s ihi call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int64>(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<float64, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i4.8
    call int32 Program::Check(string, string, int64, int64, int64, int64, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ret
  }
  // Every lane type over one index row; the count of cases that differ.
  .method public hidebysig static int32 Row(string row, int64 ilo, int64 ihi) cil managed {
    .locals init (int32 bad, int64 vlo, int64 vhi)
    ldc.i8 0x8877665544332211 stloc.1
    ldc.i8 0x7FF80000FFC00001 stloc.2
    ldarg.0 ldloc.1 ldloc.2 ldarg.1 ldarg.2 call int32 Program::Shuffle_int8(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldarg.0 ldloc.1 ldloc.2 ldarg.1 ldarg.2 call int32 Program::Shuffle_uint8(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldarg.0 ldloc.1 ldloc.2 ldarg.1 ldarg.2 call int32 Program::Shuffle_int16(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldarg.0 ldloc.1 ldloc.2 ldarg.1 ldarg.2 call int32 Program::Shuffle_uint16(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldarg.0 ldloc.1 ldloc.2 ldarg.1 ldarg.2 call int32 Program::Shuffle_int32(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldarg.0 ldloc.1 ldloc.2 ldarg.1 ldarg.2 call int32 Program::Shuffle_uint32(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldarg.0 ldloc.1 ldloc.2 ldarg.1 ldarg.2 call int32 Program::Shuffle_float32(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldarg.0 ldloc.1 ldloc.2 ldarg.1 ldarg.2 call int32 Program::Shuffle_int64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldarg.0 ldloc.1 ldloc.2 ldarg.1 ldarg.2 call int32 Program::Shuffle_uint64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldarg.0 ldloc.1 ldloc.2 ldarg.1 ldarg.2 call int32 Program::Shuffle_float64(string, int64, int64, int64, int64) ldloc.0 add stloc.0
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 bad)
    ldstr "zero indices broadcast lane 0" ldc.i8 0x0000000000000000 ldc.i8 0x0000000000000000 call int32 Program::Row(string, int64, int64) ldloc.0 add stloc.0
    ldstr "byte identity" ldc.i8 0x0706050403020100 ldc.i8 0x0F0E0D0C0B0A0908 call int32 Program::Row(string, int64, int64) ldloc.0 add stloc.0
    ldstr "ones in every byte" ldc.i8 0x0101010101010101 ldc.i8 0x0101010101010101 call int32 Program::Row(string, int64, int64) ldloc.0 add stloc.0
    ldstr "32-bit lanes reversed" ldc.i8 0x0000000200000003 ldc.i8 0x0000000000000001 call int32 Program::Row(string, int64, int64) ldloc.0 add stloc.0
    ldstr "64-bit lanes swapped, 32-bit lanes 1 and 0" ldc.i8 0x0000000000000001 ldc.i8 0x0000000000000000 call int32 Program::Row(string, int64, int64) ldloc.0 add stloc.0
    ldstr "all ones, then lane 1" ldc.i8 0xFFFFFFFFFFFFFFFF ldc.i8 0x0000000000000001 call int32 Program::Row(string, int64, int64) ldloc.0 add stloc.0
    ldstr "sign bit, then 15" ldc.i8 0x8000000000000000 ldc.i8 0x000000000000000F call int32 Program::Row(string, int64, int64) ldloc.0 add stloc.0
    ldstr "a wide lane whose low byte is a lane number" ldc.i8 0x0000000000000100 ldc.i8 0x0000000300000000 call int32 Program::Row(string, int64, int64) ldloc.0 add stloc.0
    ldstr "just past the last lane of each width" ldc.i8 0x0000000200000004 ldc.i8 0x0008001000000000 call int32 Program::Row(string, int64, int64) ldloc.0 add stloc.0
    ldstr "variable shuffles" call void Vexa.TestHost::Write(string)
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
