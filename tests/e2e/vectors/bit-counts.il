// LeadingZeroCount and PopCount of Lzcnt and Popcnt (and their X64 classes):
// where IsSupported answers true, the JIT's instruction and the library's
// body (reached through a delegate, never expanded) both give the count on a
// table of values; where it answers false (a processor without the feature,
// the cpu-baseline row, the interpreter), both throw
// PlatformNotSupportedException.
// rows: plain no-inline interp cpu-baseline
// expect-exit: 0
// expect-stdout: lzcnt ok
// expect-stdout: lzcnt x64 ok
// expect-stdout: popcnt ok
// expect-stdout: popcnt x64 ok
.assembly extern System.Private.CoreLib {}
.assembly BitCounts {}
.class public auto ansi sealed Count32 extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance uint32 Invoke(uint32) runtime managed {}
}
.class public auto ansi sealed Count64 extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance uint64 Invoke(uint64) runtime managed {}
}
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
  .method public hidebysig static void Fail(string name, string how) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  // 0 when f(v) gives want where supported and throws
  // PlatformNotSupportedException where not, else 1 with the case named.
  .method public hidebysig static int32 One32(string name, bool supported, class Count32 f, uint32 v, uint32 want) cil managed {
    .locals init (uint32 got, int32 bad)
    .try {
      ldarg.2
      ldarg.3
      callvirt instance uint32 Count32::Invoke(uint32)
      stloc.0
      leave.s RAN
    } catch [System.Private.CoreLib]System.PlatformNotSupportedException {
      pop
      ldarg.1
      brfalse.s EXPECTED
      ldarg.0
      ldstr " threw"
      call void Program::Fail(string, string)
      ldc.i4.1
      stloc.1
    EXPECTED:
      leave.s DONE
    }
  RAN:
    ldarg.1
    brtrue.s VALUE
    ldarg.0
    ldstr " did not throw"
    call void Program::Fail(string, string)
    ldc.i4.1
    ret
  VALUE:
    ldloc.0
    ldarg.s want
    beq.s DONE
    ldarg.0
    ldstr " differs"
    call void Program::Fail(string, string)
    ldc.i4.1
    ret
  DONE:
    ldloc.1
    ret
  }
  // 0 when f(v) gives want where supported and throws
  // PlatformNotSupportedException where not, else 1 with the case named.
  .method public hidebysig static int32 One64(string name, bool supported, class Count64 f, uint64 v, uint64 want) cil managed {
    .locals init (uint64 got, int32 bad)
    .try {
      ldarg.2
      ldarg.3
      callvirt instance uint64 Count64::Invoke(uint64)
      stloc.0
      leave.s RAN
    } catch [System.Private.CoreLib]System.PlatformNotSupportedException {
      pop
      ldarg.1
      brfalse.s EXPECTED
      ldarg.0
      ldstr " threw"
      call void Program::Fail(string, string)
      ldc.i4.1
      stloc.1
    EXPECTED:
      leave.s DONE
    }
  RAN:
    ldarg.1
    brtrue.s VALUE
    ldarg.0
    ldstr " did not throw"
    call void Program::Fail(string, string)
    ldc.i4.1
    ret
  VALUE:
    ldloc.0
    ldarg.s want
    beq.s DONE
    ldarg.0
    ldstr " differs"
    call void Program::Fail(string, string)
    ldc.i4.1
    ret
  DONE:
    ldloc.1
    ret
  }
  // The method called directly, so the JIT can write its instruction.
  .method public hidebysig static uint32 Lz32(uint32 v) cil managed {
    ldarg.0
    call uint32 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Lzcnt::LeadingZeroCount(uint32)
    ret
  }
  .method public hidebysig static int32 CheckLz32() cil managed {
    .locals init (bool supported, class Count32 direct, class Count32 body, int32 bad)
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Lzcnt::get_IsSupported()
    stloc.0
    ldnull
    ldftn uint32 Program::Lz32(uint32)
    newobj instance void Count32::.ctor(object, native int)
    stloc.1
    ldnull
    ldftn uint32 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Lzcnt::LeadingZeroCount(uint32)
    newobj instance void Count32::.ctor(object, native int)
    stloc.2
    ldstr "lzcnt expanded of 0x0"
    ldloc.0
    ldloc.1
    ldc.i4 0x00000000
    ldc.i4 0x00000020
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt body of 0x0"
    ldloc.0
    ldloc.2
    ldc.i4 0x00000000
    ldc.i4 0x00000020
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt expanded of 0x1"
    ldloc.0
    ldloc.1
    ldc.i4 0x00000001
    ldc.i4 0x0000001F
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt body of 0x1"
    ldloc.0
    ldloc.2
    ldc.i4 0x00000001
    ldc.i4 0x0000001F
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt expanded of 0x80000000"
    ldloc.0
    ldloc.1
    ldc.i4 0x80000000
    ldc.i4 0x00000000
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt body of 0x80000000"
    ldloc.0
    ldloc.2
    ldc.i4 0x80000000
    ldc.i4 0x00000000
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt expanded of 0xFFFFFFFF"
    ldloc.0
    ldloc.1
    ldc.i4 0xFFFFFFFF
    ldc.i4 0x00000000
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt body of 0xFFFFFFFF"
    ldloc.0
    ldloc.2
    ldc.i4 0xFFFFFFFF
    ldc.i4 0x00000000
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt expanded of 0xF0F000"
    ldloc.0
    ldloc.1
    ldc.i4 0x00F0F000
    ldc.i4 0x00000008
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt body of 0xF0F000"
    ldloc.0
    ldloc.2
    ldc.i4 0x00F0F000
    ldc.i4 0x00000008
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt expanded of 0x7FFFFFFF"
    ldloc.0
    ldloc.1
    ldc.i4 0x7FFFFFFF
    ldc.i4 0x00000001
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt body of 0x7FFFFFFF"
    ldloc.0
    ldloc.2
    ldc.i4 0x7FFFFFFF
    ldc.i4 0x00000001
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt expanded of 0x10000"
    ldloc.0
    ldloc.1
    ldc.i4 0x00010000
    ldc.i4 0x0000000F
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt body of 0x10000"
    ldloc.0
    ldloc.2
    ldc.i4 0x00010000
    ldc.i4 0x0000000F
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt"
    ldloc.3
    call int32 Program::Report(string, int32)
    ret
  }
  // The method called directly, so the JIT can write its instruction.
  .method public hidebysig static uint64 Lz64(uint64 v) cil managed {
    ldarg.0
    call uint64 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Lzcnt/X64::LeadingZeroCount(uint64)
    ret
  }
  .method public hidebysig static int32 CheckLz64() cil managed {
    .locals init (bool supported, class Count64 direct, class Count64 body, int32 bad)
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Lzcnt/X64::get_IsSupported()
    stloc.0
    ldnull
    ldftn uint64 Program::Lz64(uint64)
    newobj instance void Count64::.ctor(object, native int)
    stloc.1
    ldnull
    ldftn uint64 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Lzcnt/X64::LeadingZeroCount(uint64)
    newobj instance void Count64::.ctor(object, native int)
    stloc.2
    ldstr "lzcnt x64 expanded of 0x0"
    ldloc.0
    ldloc.1
    ldc.i8 0x0000000000000000
    ldc.i8 0x0000000000000040
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt x64 body of 0x0"
    ldloc.0
    ldloc.2
    ldc.i8 0x0000000000000000
    ldc.i8 0x0000000000000040
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt x64 expanded of 0x1"
    ldloc.0
    ldloc.1
    ldc.i8 0x0000000000000001
    ldc.i8 0x000000000000003F
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt x64 body of 0x1"
    ldloc.0
    ldloc.2
    ldc.i8 0x0000000000000001
    ldc.i8 0x000000000000003F
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt x64 expanded of 0x8000000000000000"
    ldloc.0
    ldloc.1
    ldc.i8 0x8000000000000000
    ldc.i8 0x0000000000000000
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt x64 body of 0x8000000000000000"
    ldloc.0
    ldloc.2
    ldc.i8 0x8000000000000000
    ldc.i8 0x0000000000000000
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt x64 expanded of 0xFFFFFFFFFFFFFFFF"
    ldloc.0
    ldloc.1
    ldc.i8 0xFFFFFFFFFFFFFFFF
    ldc.i8 0x0000000000000000
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt x64 body of 0xFFFFFFFFFFFFFFFF"
    ldloc.0
    ldloc.2
    ldc.i8 0xFFFFFFFFFFFFFFFF
    ldc.i8 0x0000000000000000
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt x64 expanded of 0xFFFFFFFF"
    ldloc.0
    ldloc.1
    ldc.i8 0x00000000FFFFFFFF
    ldc.i8 0x0000000000000020
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt x64 body of 0xFFFFFFFF"
    ldloc.0
    ldloc.2
    ldc.i8 0x00000000FFFFFFFF
    ldc.i8 0x0000000000000020
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt x64 expanded of 0x100000000"
    ldloc.0
    ldloc.1
    ldc.i8 0x0000000100000000
    ldc.i8 0x000000000000001F
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt x64 body of 0x100000000"
    ldloc.0
    ldloc.2
    ldc.i8 0x0000000100000000
    ldc.i8 0x000000000000001F
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt x64 expanded of 0xF0F00000000F0F0"
    ldloc.0
    ldloc.1
    ldc.i8 0x0F0F00000000F0F0
    ldc.i8 0x0000000000000004
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt x64 body of 0xF0F00000000F0F0"
    ldloc.0
    ldloc.2
    ldc.i8 0x0F0F00000000F0F0
    ldc.i8 0x0000000000000004
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "lzcnt x64"
    ldloc.3
    call int32 Program::Report(string, int32)
    ret
  }
  // The method called directly, so the JIT can write its instruction.
  .method public hidebysig static uint32 Pop32(uint32 v) cil managed {
    ldarg.0
    call uint32 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Popcnt::PopCount(uint32)
    ret
  }
  .method public hidebysig static int32 CheckPop32() cil managed {
    .locals init (bool supported, class Count32 direct, class Count32 body, int32 bad)
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Popcnt::get_IsSupported()
    stloc.0
    ldnull
    ldftn uint32 Program::Pop32(uint32)
    newobj instance void Count32::.ctor(object, native int)
    stloc.1
    ldnull
    ldftn uint32 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Popcnt::PopCount(uint32)
    newobj instance void Count32::.ctor(object, native int)
    stloc.2
    ldstr "popcnt expanded of 0x0"
    ldloc.0
    ldloc.1
    ldc.i4 0x00000000
    ldc.i4 0x00000000
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt body of 0x0"
    ldloc.0
    ldloc.2
    ldc.i4 0x00000000
    ldc.i4 0x00000000
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt expanded of 0x1"
    ldloc.0
    ldloc.1
    ldc.i4 0x00000001
    ldc.i4 0x00000001
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt body of 0x1"
    ldloc.0
    ldloc.2
    ldc.i4 0x00000001
    ldc.i4 0x00000001
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt expanded of 0x80000000"
    ldloc.0
    ldloc.1
    ldc.i4 0x80000000
    ldc.i4 0x00000001
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt body of 0x80000000"
    ldloc.0
    ldloc.2
    ldc.i4 0x80000000
    ldc.i4 0x00000001
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt expanded of 0xFFFFFFFF"
    ldloc.0
    ldloc.1
    ldc.i4 0xFFFFFFFF
    ldc.i4 0x00000020
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt body of 0xFFFFFFFF"
    ldloc.0
    ldloc.2
    ldc.i4 0xFFFFFFFF
    ldc.i4 0x00000020
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt expanded of 0xF0F000"
    ldloc.0
    ldloc.1
    ldc.i4 0x00F0F000
    ldc.i4 0x00000008
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt body of 0xF0F000"
    ldloc.0
    ldloc.2
    ldc.i4 0x00F0F000
    ldc.i4 0x00000008
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt expanded of 0x7FFFFFFF"
    ldloc.0
    ldloc.1
    ldc.i4 0x7FFFFFFF
    ldc.i4 0x0000001F
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt body of 0x7FFFFFFF"
    ldloc.0
    ldloc.2
    ldc.i4 0x7FFFFFFF
    ldc.i4 0x0000001F
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt expanded of 0x10000"
    ldloc.0
    ldloc.1
    ldc.i4 0x00010000
    ldc.i4 0x00000001
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt body of 0x10000"
    ldloc.0
    ldloc.2
    ldc.i4 0x00010000
    ldc.i4 0x00000001
    call int32 Program::One32(string, bool, class Count32, uint32, uint32)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt"
    ldloc.3
    call int32 Program::Report(string, int32)
    ret
  }
  // The method called directly, so the JIT can write its instruction.
  .method public hidebysig static uint64 Pop64(uint64 v) cil managed {
    ldarg.0
    call uint64 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Popcnt/X64::PopCount(uint64)
    ret
  }
  .method public hidebysig static int32 CheckPop64() cil managed {
    .locals init (bool supported, class Count64 direct, class Count64 body, int32 bad)
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Popcnt/X64::get_IsSupported()
    stloc.0
    ldnull
    ldftn uint64 Program::Pop64(uint64)
    newobj instance void Count64::.ctor(object, native int)
    stloc.1
    ldnull
    ldftn uint64 [System.Private.CoreLib]System.Runtime.Intrinsics.X86.Popcnt/X64::PopCount(uint64)
    newobj instance void Count64::.ctor(object, native int)
    stloc.2
    ldstr "popcnt x64 expanded of 0x0"
    ldloc.0
    ldloc.1
    ldc.i8 0x0000000000000000
    ldc.i8 0x0000000000000000
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt x64 body of 0x0"
    ldloc.0
    ldloc.2
    ldc.i8 0x0000000000000000
    ldc.i8 0x0000000000000000
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt x64 expanded of 0x1"
    ldloc.0
    ldloc.1
    ldc.i8 0x0000000000000001
    ldc.i8 0x0000000000000001
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt x64 body of 0x1"
    ldloc.0
    ldloc.2
    ldc.i8 0x0000000000000001
    ldc.i8 0x0000000000000001
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt x64 expanded of 0x8000000000000000"
    ldloc.0
    ldloc.1
    ldc.i8 0x8000000000000000
    ldc.i8 0x0000000000000001
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt x64 body of 0x8000000000000000"
    ldloc.0
    ldloc.2
    ldc.i8 0x8000000000000000
    ldc.i8 0x0000000000000001
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt x64 expanded of 0xFFFFFFFFFFFFFFFF"
    ldloc.0
    ldloc.1
    ldc.i8 0xFFFFFFFFFFFFFFFF
    ldc.i8 0x0000000000000040
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt x64 body of 0xFFFFFFFFFFFFFFFF"
    ldloc.0
    ldloc.2
    ldc.i8 0xFFFFFFFFFFFFFFFF
    ldc.i8 0x0000000000000040
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt x64 expanded of 0xFFFFFFFF"
    ldloc.0
    ldloc.1
    ldc.i8 0x00000000FFFFFFFF
    ldc.i8 0x0000000000000020
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt x64 body of 0xFFFFFFFF"
    ldloc.0
    ldloc.2
    ldc.i8 0x00000000FFFFFFFF
    ldc.i8 0x0000000000000020
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt x64 expanded of 0x100000000"
    ldloc.0
    ldloc.1
    ldc.i8 0x0000000100000000
    ldc.i8 0x0000000000000001
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt x64 body of 0x100000000"
    ldloc.0
    ldloc.2
    ldc.i8 0x0000000100000000
    ldc.i8 0x0000000000000001
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt x64 expanded of 0xF0F00000000F0F0"
    ldloc.0
    ldloc.1
    ldc.i8 0x0F0F00000000F0F0
    ldc.i8 0x0000000000000010
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt x64 body of 0xF0F00000000F0F0"
    ldloc.0
    ldloc.2
    ldc.i8 0x0F0F00000000F0F0
    ldc.i8 0x0000000000000010
    call int32 Program::One64(string, bool, class Count64, uint64, uint64)
    ldloc.3
    add
    stloc.3
    ldstr "popcnt x64"
    ldloc.3
    call int32 Program::Report(string, int32)
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    call int32 Program::CheckLz32()
    call int32 Program::CheckLz64()
    add
    call int32 Program::CheckPop32()
    add
    call int32 Program::CheckPop64()
    add
    ret
  }
}
