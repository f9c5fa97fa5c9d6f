// Code written against the x86 instruction-set classes that no engine emits
// (Sse2, Ssse3, Sse41, Sse42, Bmi1, Aes, Avx, Avx2, Fma, AvxVnni ...): each
// kernel tests IsSupported and, finding it false, takes its portable path,
// whose answer is checked; and a table of the classes' methods called
// directly (vector, scalar, pointer and 64-bit forms, through nested X64
// classes too), each of which must throw PlatformNotSupportedException.
// rows: plain no-inline interp interp-optimised cpu-baseline
// expect-exit: 0
// expect-stdout: portable paths ok
// expect-stdout: direct calls ok
.assembly extern System.Private.CoreLib {}
.assembly InstructionSetFallbacks {}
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
  // 1 (and the case named) when got differs from want.
  .method public hidebysig static int32 Check(string name, int64 got, int64 want) cil managed {
    ldarg.1
    ldarg.2
    beq.s SAME
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr " differs\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  SAME:
    ldc.i4.0
    ret
  }
  // Lane-wise int addition: Sse2.Add where supported, else Vector128.Add.
  .method public hidebysig static valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> AddLanes(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> a, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> b) cil managed {
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Sse2::get_IsSupported()
    brfalse.s PORTABLE
    ldarg.0
    ldarg.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Sse2::Add(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ret
  PORTABLE:
    ldarg.0
    ldarg.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Add<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ret
  }
  // Absolute value of each short lane: Ssse3.Abs where supported, else
  // max(x, -x) lane by lane through Vector128.
  .method public hidebysig static valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> AbsLanes(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> a) cil managed {
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Ssse3::get_IsSupported()
    brfalse.s PORTABLE
    ldarg.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Ssse3::Abs(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    ret
  PORTABLE:
    ldarg.0
    ldarg.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Negate<int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Max<int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int16, uint16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ret
  }
  // Trailing zero bits of a 64-bit value: Bmi1.X64 where supported, else a loop
  // (64 for zero).
  .method public hidebysig static uint64 TrailingZeros(uint64 v) cil managed {
    .locals init (uint64 n)
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Bmi1/X64::get_IsSupported()
    brfalse.s PORTABLE
    ldarg.0
    call uint64 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Bmi1/X64::TrailingZeroCount(uint64)
    ret
  PORTABLE:
    ldloc.0
    ldc.i4.s 64
    conv.u8
    beq.s DONE
    ldarg.0
    ldc.i4.1
    conv.u8
    and
    brtrue.s DONE
    ldarg.0
    ldc.i4.1
    shr.un
    starg.s v
    ldloc.0
    ldc.i4.1
    conv.u8
    add
    stloc.0
    br.s PORTABLE
  DONE:
    ldloc.0
    ret
  }
  // CRC-32C of one byte: Sse42.Crc32 where supported, else bit by bit with
  // the reflected polynomial 0x82F63B78.
  .method public hidebysig static uint32 Crc32Byte(uint32 crc, uint8 data) cil managed {
    .locals init (int32 i)
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Sse42::get_IsSupported()
    brfalse.s PORTABLE
    ldarg.0
    ldarg.1
    call uint32 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Sse42::Crc32(uint32, uint8)
    ret
  PORTABLE:
    ldarg.0
    ldarg.1
    xor
    starg.s crc
  LOOP:
    ldloc.0
    ldc.i4.8
    bge.s DONE
    ldarg.0
    ldc.i4.1
    shr.un
    ldarg.0
    ldc.i4.1
    and
    neg
    ldc.i4 0x82F63B78
    and
    xor
    starg.s crc
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s LOOP
  DONE:
    ldarg.0
    ret
  }
  .method public hidebysig static int32 PortablePaths() cil managed {
    .locals init (int32 bad, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> sum,
                  valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> abs)
    // (1, -2, 0x7FFFFFFF, 5) + (10, 20, 1, -5) = (11, 18, int.MinValue, 0)
    ldc.i4.1
    ldc.i4.s -2
    ldc.i4 0x7FFFFFFF
    ldc.i4.5
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    ldc.i4.s 10
    ldc.i4.s 20
    ldc.i4.1
    ldc.i4.s -5
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> Program::AddLanes(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    stloc.1
    ldstr "add lane 2"
    ldloc.1
    ldc.i4.2
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    conv.i8
    ldc.i4 0x80000000
    conv.i8
    call int32 Program::Check(string, int64, int64)
    ldstr "add lane 1"
    ldloc.1
    ldc.i4.1
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    conv.i8
    ldc.i4.s 18
    conv.i8
    call int32 Program::Check(string, int64, int64)
    add
    stloc.0
    // |short.MinValue| is 0x8000 as an unsigned lane; |-7| is 7.
    ldc.i4 -32768
    conv.i2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int16)
    ldc.i4.3
    ldc.i4.s -7
    conv.i2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WithElement<int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32, !!0)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> Program::AbsLanes(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    stloc.2
    ldstr "abs lane 0"
    ldloc.2
    ldc.i4.0
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<uint16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    conv.u8
    ldc.i4 0x8000
    conv.i8
    call int32 Program::Check(string, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "abs lane 3"
    ldloc.2
    ldc.i4.3
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<uint16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    conv.u8
    ldc.i4.7
    conv.i8
    call int32 Program::Check(string, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "tzcnt of 0x8000000000000000"
    ldc.i8 0x8000000000000000
    call uint64 Program::TrailingZeros(uint64)
    ldc.i4.s 63
    conv.i8
    call int32 Program::Check(string, int64, int64)
    ldstr "tzcnt of 0"
    ldc.i4.0
    conv.u8
    call uint64 Program::TrailingZeros(uint64)
    ldc.i4.s 64
    conv.i8
    call int32 Program::Check(string, int64, int64)
    add
    ldloc.0
    add
    stloc.0
    // The CRC-32C of "1" from an all-ones start, not inverted at the end.
    ldstr "crc32c"
    ldc.i4.m1
    ldc.i4.s 0x31
    call uint32 Program::Crc32Byte(uint32, uint8)
    conv.u8
    ldc.i4 0x6F0A661C
    conv.u8
    call int32 Program::Check(string, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "portable paths"
    ldloc.0
    call int32 Program::Report(string, int32)
    ret
  }
  // One direct call each, its result dropped.
  .method public hidebysig static void SseAdd() cil managed {
    ldc.r4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float32>(!!0)
    dup
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Sse::Add(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
    pop
    ret
  }
  .method public hidebysig static void Sse2ShiftLong() cil managed {
    ldc.i4.1
    conv.i8
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int64>(!!0)
    ldc.i4.3
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Sse2::ShiftLeftLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, uint8)
    pop
    ret
  }
  .method public hidebysig static void Sse2MoveMask() cil managed {
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>::get_AllBitsSet()
    call int32 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Sse2::MoveMask(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
    pop
    ret
  }
  .method public hidebysig static void Sse2X64ConvertToInt64() cil managed {
    ldc.r8 2.5
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float64>(!!0)
    call int64 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Sse2/X64::ConvertToInt64(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>)
    pop
    ret
  }
  .method public hidebysig static void Sse2LoadVector128() cil managed {
    .locals init (int32 x, int32 y, int32 z, int32 w)
    ldloca.s x
    conv.u
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Sse2::LoadVector128(int32*)
    pop
    ret
  }
  .method public hidebysig static void Sse41X64Extract() cil managed {
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>::get_Zero()
    ldc.i4.1
    call int64 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Sse41/X64::Extract(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, uint8)
    pop
    ret
  }
  .method public hidebysig static void Sse41TestZ() cil managed {
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>::get_Zero()
    dup
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Sse41::TestZ(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    pop
    ret
  }
  .method public hidebysig static void Sse3HorizontalAdd() cil managed {
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>::get_One()
    dup
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Sse3::HorizontalAdd(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>)
    pop
    ret
  }
  .method public hidebysig static void Sse42Crc32() cil managed {
    ldc.i4.0
    ldc.i4.0
    call uint32 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Sse42::Crc32(uint32, uint32)
    pop
    ret
  }
  .method public hidebysig static void AesEncrypt() cil managed {
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>::get_Zero()
    dup
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Aes::Encrypt(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
    pop
    ret
  }
  .method public hidebysig static void PclmulqdqMultiply() cil managed {
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>::get_Zero()
    dup
    ldc.i4.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Pclmulqdq::CarrylessMultiply(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, uint8)
    pop
    ret
  }
  .method public hidebysig static void Bmi1X64TrailingZeroCount() cil managed {
    ldc.i4.8
    conv.u8
    call uint64 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Bmi1/X64::TrailingZeroCount(uint64)
    pop
    ret
  }
  .method public hidebysig static void Bmi2MultiplyNoFlags() cil managed {
    .locals init (uint32 low)
    ldc.i4.3
    ldc.i4.5
    ldloca.s low
    conv.u
    call uint32 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Bmi2::MultiplyNoFlags(uint32, uint32, uint32*)
    pop
    ret
  }
  .method public hidebysig static void X86BasePause() cil managed {
    call void [System.Private.CoreLib]System.Runtime.Intrinsics.X86.X86Base::Pause()
    ret
  }
  .method public hidebysig static void AvxAdd() cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector256`1'<float64> x)
    ldloc.0
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector256`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Avx::Add(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector256`1'<float64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector256`1'<float64>)
    pop
    ret
  }
  .method public hidebysig static void Avx2ShiftRightArithmetic() cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector256`1'<int16> x)
    ldloc.0
    ldc.i4.3
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector256`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Avx2::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector256`1'<int16>, uint8)
    pop
    ret
  }
  .method public hidebysig static void FmaMultiplyAdd() cil managed {
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>::get_One()
    dup
    dup
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Fma::MultiplyAdd(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
    pop
    ret
  }
  .method public hidebysig static void AvxVnniMultiplyWideningAndAdd() cil managed {
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>::get_Zero()
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>::get_One()
    dup
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.X86.AvxVnni::MultiplyWideningAndAdd(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    pop
    ret
  }
  .method public hidebysig static void X86SerializeSerialize() cil managed {
    call void [System.Private.CoreLib]System.Runtime.Intrinsics.X86.X86Serialize::Serialize()
    ret
  }
  .method public hidebysig static int32 DirectCalls() cil managed {
    .locals init (int32 bad, native int[] calls, string[] names, int32 i)
    ldc.i4.s 19
    newarr [System.Private.CoreLib]System.IntPtr
    stloc.1
    ldc.i4.s 19
    newarr [System.Private.CoreLib]System.String
    stloc.2
    ldloc.1 ldc.i4.0 ldftn void Program::SseAdd() stelem.i
    ldloc.2 ldc.i4.0 ldstr "Sse.Add" stelem.ref
    ldloc.1 ldc.i4.1 ldftn void Program::Sse2ShiftLong() stelem.i
    ldloc.2 ldc.i4.1 ldstr "Sse2.ShiftLeftLogical" stelem.ref
    ldloc.1 ldc.i4.2 ldftn void Program::Sse2MoveMask() stelem.i
    ldloc.2 ldc.i4.2 ldstr "Sse2.MoveMask" stelem.ref
    ldloc.1 ldc.i4.3 ldftn void Program::Sse2X64ConvertToInt64() stelem.i
    ldloc.2 ldc.i4.3 ldstr "Sse2.X64.ConvertToInt64" stelem.ref
    ldloc.1 ldc.i4.4 ldftn void Program::Sse2LoadVector128() stelem.i
    ldloc.2 ldc.i4.4 ldstr "Sse2.LoadVector128" stelem.ref
    ldloc.1 ldc.i4.5 ldftn void Program::Sse41X64Extract() stelem.i
    ldloc.2 ldc.i4.5 ldstr "Sse41.X64.Extract" stelem.ref
    ldloc.1 ldc.i4.6 ldftn void Program::Sse41TestZ() stelem.i
    ldloc.2 ldc.i4.6 ldstr "Sse41.TestZ" stelem.ref
    ldloc.1 ldc.i4.7 ldftn void Program::Sse3HorizontalAdd() stelem.i
    ldloc.2 ldc.i4.7 ldstr "Sse3.HorizontalAdd" stelem.ref
    ldloc.1 ldc.i4.8 ldftn void Program::Sse42Crc32() stelem.i
    ldloc.2 ldc.i4.8 ldstr "Sse42.Crc32" stelem.ref
    ldloc.1 ldc.i4.s 9 ldftn void Program::AesEncrypt() stelem.i
    ldloc.2 ldc.i4.s 9 ldstr "Aes.Encrypt" stelem.ref
    ldloc.1 ldc.i4.s 10 ldftn void Program::PclmulqdqMultiply() stelem.i
    ldloc.2 ldc.i4.s 10 ldstr "Pclmulqdq.CarrylessMultiply" stelem.ref
    ldloc.1 ldc.i4.s 11 ldftn void Program::Bmi1X64TrailingZeroCount() stelem.i
    ldloc.2 ldc.i4.s 11 ldstr "Bmi1.X64.TrailingZeroCount" stelem.ref
    ldloc.1 ldc.i4.s 12 ldftn void Program::Bmi2MultiplyNoFlags() stelem.i
    ldloc.2 ldc.i4.s 12 ldstr "Bmi2.MultiplyNoFlags" stelem.ref
    ldloc.1 ldc.i4.s 13 ldftn void Program::X86BasePause() stelem.i
    ldloc.2 ldc.i4.s 13 ldstr "X86Base.Pause" stelem.ref
    ldloc.1 ldc.i4.s 14 ldftn void Program::AvxAdd() stelem.i
    ldloc.2 ldc.i4.s 14 ldstr "Avx.Add" stelem.ref
    ldloc.1 ldc.i4.s 15 ldftn void Program::Avx2ShiftRightArithmetic() stelem.i
    ldloc.2 ldc.i4.s 15 ldstr "Avx2.ShiftRightArithmetic" stelem.ref
    ldloc.1 ldc.i4.s 16 ldftn void Program::FmaMultiplyAdd() stelem.i
    ldloc.2 ldc.i4.s 16 ldstr "Fma.MultiplyAdd" stelem.ref
    ldloc.1 ldc.i4.s 17 ldftn void Program::AvxVnniMultiplyWideningAndAdd() stelem.i
    ldloc.2 ldc.i4.s 17 ldstr "AvxVnni.MultiplyWideningAndAdd" stelem.ref
    ldloc.1 ldc.i4.s 18 ldftn void Program::X86SerializeSerialize() stelem.i
    ldloc.2 ldc.i4.s 18 ldstr "X86Serialize.Serialize" stelem.ref
  NEXT:
    ldloc.3
    ldloc.1
    ldlen
    conv.i4
    bge.s DONE
    .try {
      ldloc.1
      ldloc.3
      ldelem.i
      calli void()
      ldloc.2
      ldloc.3
      ldelem.ref
      call void Vexa.TestHost::Write(string)
      ldstr " did not throw\n"
      call void Vexa.TestHost::Write(string)
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s STEP
    } catch [System.Private.CoreLib]System.PlatformNotSupportedException {
      pop
      leave.s STEP
    }
  STEP:
    ldloc.3
    ldc.i4.1
    add
    stloc.3
    br.s NEXT
  DONE:
    ldstr "direct calls"
    ldloc.0
    call int32 Program::Report(string, int32)
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    call int32 Program::PortablePaths()
    call int32 Program::DirectCalls()
    add
    ret
  }
}
