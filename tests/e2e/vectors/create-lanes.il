// Vector128.Create with one argument per lane, for every lane type, against
// the same method's body reached through calli (which no engine expands):
// the 16 bytes must be the same, with lanes from arguments, locals and
// constants, values wider than a narrow lane (its low bits are kept), NaN,
// signed zeros and the integer bounds, and the arguments above another
// value on the evaluation stack (which must be left as it was).
// rows: plain gc-debug no-inline cpu-baseline interp
// expect-exit: 0
// expect-stdout: create ok
.assembly extern System.Private.CoreLib {}
.assembly CreateLanes {}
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
  // 0 when the 16 bytes at the two addresses are the same, else 1 with the
  // case named.
  .method public hidebysig static int32 Same(string name, native int got, native int want) cil managed {
    ldarg.1
    ldind.i8
    ldarg.2
    ldind.i8
    bne.un.s BAD
    ldarg.1
    ldc.i4.8
    add
    ldind.i8
    ldarg.2
    ldc.i4.8
    add
    ldind.i8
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
  // Create of 16 int8 lanes, expanded, against its body called through calli.
  .method public hidebysig static int32 Check_int8(int8 first) cil managed {
    .maxstack 40
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> got, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> want, int8 second)
    ldc.i4 127
    stloc.2
    // A value below the arguments: they start off the stack base.
    ldc.i4 12345
    ldarg.0
    ldloc.2
    ldc.i4 -1
    ldc.i4 0
    ldc.i4 1
    ldc.i4 0x1FF
    ldc.i4 0x80
    ldc.i4 2
    ldc.i4 3
    ldc.i4 4
    ldc.i4 5
    ldc.i4 6
    ldc.i4 7
    ldc.i4 8
    ldc.i4 9
    ldc.i4 10
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8)
    stloc.0
    ldarg.0
    ldloc.2
    ldc.i4 -1
    ldc.i4 0
    ldc.i4 1
    ldc.i4 0x1FF
    ldc.i4 0x80
    ldc.i4 2
    ldc.i4 3
    ldc.i4 4
    ldc.i4 5
    ldc.i4 6
    ldc.i4 7
    ldc.i4 8
    ldc.i4 9
    ldc.i4 10
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8)
    calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>(int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8)
    stloc.1
    ldc.i4 12345
    bne.un.s BAD_STACK
    ldstr "int8"
    ldloca.s got
    conv.u
    ldloca.s want
    conv.u
    call int32 Program::Same(string, native int, native int)
    ret
  BAD_STACK:
    ldstr "int8 stack\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // Create of 16 uint8 lanes, expanded, against its body called through calli.
  .method public hidebysig static int32 Check_uint8(uint8 first) cil managed {
    .maxstack 40
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> got, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> want, uint8 second)
    ldc.i4 0
    stloc.2
    // A value below the arguments: they start off the stack base.
    ldc.i4 12345
    ldarg.0
    ldloc.2
    ldc.i4 0x100
    ldc.i4 1
    ldc.i4 0x7F
    ldc.i4 0x80
    ldc.i4 -1
    ldc.i4 2
    ldc.i4 3
    ldc.i4 4
    ldc.i4 5
    ldc.i4 6
    ldc.i4 7
    ldc.i4 8
    ldc.i4 9
    ldc.i4 11
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8)
    stloc.0
    ldarg.0
    ldloc.2
    ldc.i4 0x100
    ldc.i4 1
    ldc.i4 0x7F
    ldc.i4 0x80
    ldc.i4 -1
    ldc.i4 2
    ldc.i4 3
    ldc.i4 4
    ldc.i4 5
    ldc.i4 6
    ldc.i4 7
    ldc.i4 8
    ldc.i4 9
    ldc.i4 11
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8)
    calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>(uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8)
    stloc.1
    ldc.i4 12345
    bne.un.s BAD_STACK
    ldstr "uint8"
    ldloca.s got
    conv.u
    ldloca.s want
    conv.u
    call int32 Program::Same(string, native int, native int)
    ret
  BAD_STACK:
    ldstr "uint8 stack\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // Create of 8 int16 lanes, expanded, against its body called through calli.
  .method public hidebysig static int32 Check_int16(int16 first) cil managed {
    .maxstack 40
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> got, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> want, int16 second)
    ldc.i4 32767
    stloc.2
    // A value below the arguments: they start off the stack base.
    ldc.i4 12345
    ldarg.0
    ldloc.2
    ldc.i4 -1
    ldc.i4 0
    ldc.i4 0x18000
    ldc.i4 5
    ldc.i4 6
    ldc.i4 7
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int16, int16, int16, int16, int16, int16, int16, int16)
    stloc.0
    ldarg.0
    ldloc.2
    ldc.i4 -1
    ldc.i4 0
    ldc.i4 0x18000
    ldc.i4 5
    ldc.i4 6
    ldc.i4 7
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int16, int16, int16, int16, int16, int16, int16, int16)
    calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>(int16, int16, int16, int16, int16, int16, int16, int16)
    stloc.1
    ldc.i4 12345
    bne.un.s BAD_STACK
    ldstr "int16"
    ldloca.s got
    conv.u
    ldloca.s want
    conv.u
    call int32 Program::Same(string, native int, native int)
    ret
  BAD_STACK:
    ldstr "int16 stack\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // Create of 8 uint16 lanes, expanded, against its body called through calli.
  .method public hidebysig static int32 Check_uint16(uint16 first) cil managed {
    .maxstack 40
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> got, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> want, uint16 second)
    ldc.i4 0
    stloc.2
    // A value below the arguments: they start off the stack base.
    ldc.i4 12345
    ldarg.0
    ldloc.2
    ldc.i4 0x10001
    ldc.i4 -2
    ldc.i4 3
    ldc.i4 4
    ldc.i4 5
    ldc.i4 6
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint16, uint16, uint16, uint16, uint16, uint16, uint16, uint16)
    stloc.0
    ldarg.0
    ldloc.2
    ldc.i4 0x10001
    ldc.i4 -2
    ldc.i4 3
    ldc.i4 4
    ldc.i4 5
    ldc.i4 6
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint16, uint16, uint16, uint16, uint16, uint16, uint16, uint16)
    calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>(uint16, uint16, uint16, uint16, uint16, uint16, uint16, uint16)
    stloc.1
    ldc.i4 12345
    bne.un.s BAD_STACK
    ldstr "uint16"
    ldloca.s got
    conv.u
    ldloca.s want
    conv.u
    call int32 Program::Same(string, native int, native int)
    ret
  BAD_STACK:
    ldstr "uint16 stack\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // Create of 4 int32 lanes, expanded, against its body called through calli.
  .method public hidebysig static int32 Check_int32(int32 first) cil managed {
    .maxstack 40
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> got, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> want, int32 second)
    ldc.i4 2147483647
    stloc.2
    // A value below the arguments: they start off the stack base.
    ldc.i4 12345
    ldarg.0
    ldloc.2
    ldc.i4 -1
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    stloc.0
    ldarg.0
    ldloc.2
    ldc.i4 -1
    ldc.i4 0
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>(int32, int32, int32, int32)
    stloc.1
    ldc.i4 12345
    bne.un.s BAD_STACK
    ldstr "int32"
    ldloca.s got
    conv.u
    ldloca.s want
    conv.u
    call int32 Program::Same(string, native int, native int)
    ret
  BAD_STACK:
    ldstr "int32 stack\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // Create of 4 uint32 lanes, expanded, against its body called through calli.
  .method public hidebysig static int32 Check_uint32(uint32 first) cil managed {
    .maxstack 40
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> got, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> want, uint32 second)
    ldc.i4 0
    stloc.2
    // A value below the arguments: they start off the stack base.
    ldc.i4 12345
    ldarg.0
    ldloc.2
    ldc.i4 1
    ldc.i4 0x80000000
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint32, uint32, uint32, uint32)
    stloc.0
    ldarg.0
    ldloc.2
    ldc.i4 1
    ldc.i4 0x80000000
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint32, uint32, uint32, uint32)
    calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>(uint32, uint32, uint32, uint32)
    stloc.1
    ldc.i4 12345
    bne.un.s BAD_STACK
    ldstr "uint32"
    ldloca.s got
    conv.u
    ldloca.s want
    conv.u
    call int32 Program::Same(string, native int, native int)
    ret
  BAD_STACK:
    ldstr "uint32 stack\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // Create of 2 int64 lanes, expanded, against its body called through calli.
  .method public hidebysig static int32 Check_int64(int64 first) cil managed {
    .maxstack 40
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> got, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> want, int64 second)
    ldc.i8 -1
    stloc.2
    // A value below the arguments: they start off the stack base.
    ldc.i4 12345
    ldarg.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    stloc.0
    ldarg.0
    ldloc.2
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>(int64, int64)
    stloc.1
    ldc.i4 12345
    bne.un.s BAD_STACK
    ldstr "int64"
    ldloca.s got
    conv.u
    ldloca.s want
    conv.u
    call int32 Program::Same(string, native int, native int)
    ret
  BAD_STACK:
    ldstr "int64 stack\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // Create of 2 uint64 lanes, expanded, against its body called through calli.
  .method public hidebysig static int32 Check_uint64(uint64 first) cil managed {
    .maxstack 40
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> got, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> want, uint64 second)
    ldc.i8 0x123456789ABCDEF0
    stloc.2
    // A value below the arguments: they start off the stack base.
    ldc.i4 12345
    ldarg.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint64, uint64)
    stloc.0
    ldarg.0
    ldloc.2
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint64, uint64)
    calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>(uint64, uint64)
    stloc.1
    ldc.i4 12345
    bne.un.s BAD_STACK
    ldstr "uint64"
    ldloca.s got
    conv.u
    ldloca.s want
    conv.u
    call int32 Program::Same(string, native int, native int)
    ret
  BAD_STACK:
    ldstr "uint64 stack\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // Create of 4 float32 lanes, expanded, against its body called through calli.
  .method public hidebysig static int32 Check_float32(float32 first) cil managed {
    .maxstack 40
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> got, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> want, float32 second)
    ldc.r4 -0.0
    stloc.2
    // A value below the arguments: they start off the stack base.
    ldc.i4 12345
    ldarg.0
    ldloc.2
    ldc.r4 (00 00 80 7F)
    ldc.r4 1.5
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(float32, float32, float32, float32)
    stloc.0
    ldarg.0
    ldloc.2
    ldc.r4 (00 00 80 7F)
    ldc.r4 1.5
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(float32, float32, float32, float32)
    calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>(float32, float32, float32, float32)
    stloc.1
    ldc.i4 12345
    bne.un.s BAD_STACK
    ldstr "float32"
    ldloca.s got
    conv.u
    ldloca.s want
    conv.u
    call int32 Program::Same(string, native int, native int)
    ret
  BAD_STACK:
    ldstr "float32 stack\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // Create of 2 float64 lanes, expanded, against its body called through calli.
  .method public hidebysig static int32 Check_float64(float64 first) cil managed {
    .maxstack 40
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> got, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> want, float64 second)
    ldc.r8 -0.0
    stloc.2
    // A value below the arguments: they start off the stack base.
    ldc.i4 12345
    ldarg.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(float64, float64)
    stloc.0
    ldarg.0
    ldloc.2
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(float64, float64)
    calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>(float64, float64)
    stloc.1
    ldc.i4 12345
    bne.un.s BAD_STACK
    ldstr "float64"
    ldloca.s got
    conv.u
    ldloca.s want
    conv.u
    call int32 Program::Same(string, native int, native int)
    ret
  BAD_STACK:
    ldstr "float64 stack\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // Create of 2 native int lanes, expanded, against its body called through calli.
  .method public hidebysig static int32 Check_nativeint(native int first) cil managed {
    .maxstack 40
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<native int> got, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<native int> want, native int second)
    ldc.i8 -2
    conv.i
    stloc.2
    // A value below the arguments: they start off the stack base.
    ldc.i4 12345
    ldarg.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<native int> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(native int, native int)
    stloc.0
    ldarg.0
    ldloc.2
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<native int> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(native int, native int)
    calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<native int>(native int, native int)
    stloc.1
    ldc.i4 12345
    bne.un.s BAD_STACK
    ldstr "native int"
    ldloca.s got
    conv.u
    ldloca.s want
    conv.u
    call int32 Program::Same(string, native int, native int)
    ret
  BAD_STACK:
    ldstr "native int stack\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 bad)
    ldc.i4 -128
    call int32 Program::Check_int8(int8)
    ldloc.0
    add
    stloc.0
    ldc.i4 255
    call int32 Program::Check_uint8(uint8)
    ldloc.0
    add
    stloc.0
    ldc.i4 -32768
    call int32 Program::Check_int16(int16)
    ldloc.0
    add
    stloc.0
    ldc.i4 65535
    call int32 Program::Check_uint16(uint16)
    ldloc.0
    add
    stloc.0
    ldc.i4 -2147483648
    call int32 Program::Check_int32(int32)
    ldloc.0
    add
    stloc.0
    ldc.i4 -1
    call int32 Program::Check_uint32(uint32)
    ldloc.0
    add
    stloc.0
    ldc.i8 0x8000000000000000
    call int32 Program::Check_int64(int64)
    ldloc.0
    add
    stloc.0
    ldc.i8 0xFFFFFFFFFFFFFFFF
    call int32 Program::Check_uint64(uint64)
    ldloc.0
    add
    stloc.0
    ldc.r4 (00 00 C0 FF)
    call int32 Program::Check_float32(float32)
    ldloc.0
    add
    stloc.0
    ldc.r8 (00 00 00 00 00 00 F8 7F)
    call int32 Program::Check_float64(float64)
    ldloc.0
    add
    stloc.0
    ldc.i8 0x7FFFFFFFFFFFFFFF
    conv.i
    call int32 Program::Check_nativeint(native int)
    ldloc.0
    add
    stloc.0
    ldstr "create"
    ldloc.0
    call int32 Program::Report(string, int32)
    ret
  }
}
