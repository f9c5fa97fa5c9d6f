// The x86 instruction-set classes and the vector structs of other widths as
// programs see them: IsSupported false for the classes this system never
// turns into instructions (with their nested X64 classes), LeadingZeroCount
// and PopCount either computed or refused with PlatformNotSupportedException
// as IsSupported says, and the lane counts of 64-, 256- and 512-bit vectors.
// expect-exit: 0
// expect-stdout: instruction sets ok
// expect-stdout: vector widths ok
.assembly extern System.Private.CoreLib {}
.assembly InstructionSets {}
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
  .method public hidebysig static int32 InstructionSets() cil managed {
    .locals init (int32 bad)
    ldc.i4.0
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.X86Base::get_IsSupported()
    add
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Sse::get_IsSupported()
    add
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Sse2::get_IsSupported()
    add
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Sse3::get_IsSupported()
    add
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Ssse3::get_IsSupported()
    add
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Sse41::get_IsSupported()
    add
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Sse42::get_IsSupported()
    add
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Avx::get_IsSupported()
    add
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Avx2::get_IsSupported()
    add
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.AvxVnni::get_IsSupported()
    add
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Fma::get_IsSupported()
    add
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Aes::get_IsSupported()
    add
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Pclmulqdq::get_IsSupported()
    add
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Bmi1::get_IsSupported()
    add
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Bmi2::get_IsSupported()
    add
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.X86Serialize::get_IsSupported()
    add
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Sse2/X64::get_IsSupported()
    add
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Avx2/X64::get_IsSupported()
    add
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.X86Base/X64::get_IsSupported()
    add
    stloc.0
    // Lzcnt.LeadingZeroCount: the instruction's answer where the processor has it, else
    // PlatformNotSupportedException.
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Lzcnt::get_IsSupported()
    brfalse.s LZ_ABSENT
    ldc.i4.1
    call uint32 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Lzcnt::LeadingZeroCount(uint32)
    ldc.i4.s 31
    ceq
    ldc.i4.0
    ceq
    ldloc.0
    add
    stloc.0
    br.s LZ_DONE
  LZ_ABSENT:
    .try {
      ldc.i4.1
      call uint32 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Lzcnt::LeadingZeroCount(uint32)
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s LZ_DONE
    } catch [System.Private.CoreLib]System.PlatformNotSupportedException {
      pop
      leave.s LZ_DONE
    }
  LZ_DONE:
    // Popcnt/X64.PopCount: the instruction's answer where the processor has it, else
    // PlatformNotSupportedException.
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Popcnt/X64::get_IsSupported()
    brfalse.s POP_ABSENT
    ldc.i4.m1 conv.i8
    call uint64 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Popcnt/X64::PopCount(uint64)
    ldc.i4.s 64 conv.i8
    ceq
    ldc.i4.0
    ceq
    ldloc.0
    add
    stloc.0
    br.s POP_DONE
  POP_ABSENT:
    .try {
      ldc.i4.m1 conv.i8
      call uint64 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Popcnt/X64::PopCount(uint64)
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s POP_DONE
    } catch [System.Private.CoreLib]System.PlatformNotSupportedException {
      pop
      leave.s POP_DONE
    }
  POP_DONE:
    ldstr "instruction sets"
    ldloc.0
    call int32 Program::Report(string, int32)
    ret
  }
  .method public hidebysig static int32 VectorWidths() cil managed {
    .locals init (int32 bad)
    call int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<uint8>::get_Count()
    ldc.i4.8
    ceq
    call int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector256`1'<int32>::get_Count()
    ldc.i4.8
    ceq
    and
    call int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector512`1'<float64>::get_Count()
    ldc.i4.8
    ceq
    and
    call int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector256`1'<int16>::get_Count()
    ldc.i4.s 16
    ceq
    and
    call bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector256`1'<bool>::get_IsSupported()
    ldc.i4.0
    ceq
    and
    ldc.i4.0
    ceq
    stloc.0
    ldstr "vector widths"
    ldloc.0
    call int32 Program::Report(string, int32)
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    call int32 Program::InstructionSets()
    call int32 Program::VectorWidths()
    add
    ret
  }
}
