// Unsafe.WriteUnaligned and ReadUnaligned, written in line by the JIT: a
// long stored at byte 3 of a stack buffer reads back, and its first and last
// bytes land where little-endian order puts them.
// expect-exit: 0
// expect-stdout: unaligned ok
.assembly extern System.Private.CoreLib {}
.assembly UnsafeUnaligned {}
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
  // A long written and read back at byte 3 of a stack buffer, and the bytes
  // it covers.
  .method public hidebysig static int32 Unaligned() cil managed {
    .maxstack 3
    .locals init (uint8* buffer, int32 bad)
    ldc.i4.s 16
    conv.u
    localloc
    stloc.0
    ldloc.0
    ldc.i4.3
    add
    ldc.i8 0x0102030405060708
    call void [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::WriteUnaligned<int64>(void*, !!0)
    ldloc.0
    ldc.i4.3
    add
    call !!0 [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::ReadUnaligned<int64>(void*)
    ldc.i8 0x0102030405060708
    ceq
    ldc.i4.0
    ceq
    ldloc.0
    ldc.i4.3
    add
    ldind.u1
    ldc.i4.8
    ceq
    ldc.i4.0
    ceq
    or
    ldloc.0
    ldc.i4.s 10
    add
    ldind.u1
    ldc.i4.1
    ceq
    ldc.i4.0
    ceq
    or
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .maxstack 2
    ldstr "unaligned"
    call int32 Program::Unaligned()
    call int32 Program::Report(string, int32)
    ret
  }
}
