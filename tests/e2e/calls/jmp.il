// jmp hands the current arguments, as the method left them, to a method of
// the same signature, whose result is the caller's: a chain of jumps that
// changes an argument before each, and a jump to a method with locals.
// expect-exit: 100
// expect-stdout: jumped 42
.assembly extern System.Private.CoreLib {}
.assembly Jumps {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 First(int32 a, int32 b) cil managed noinlining {
    ldarg.0
    ldc.i4.s 10
    add
    starg.s a
    jmp int32 Program::Second(int32, int32)
  }
  .method public hidebysig static int32 Second(int32 a, int32 b) cil managed noinlining {
    ldarg.1
    ldc.i4.2
    mul
    starg.s b
    jmp int32 Program::Last(int32, int32)
  }
  .method public hidebysig static int32 Last(int32 a, int32 b) cil managed noinlining {
    .locals init (int32 sum)
    ldarg.0
    ldarg.1
    add
    stloc.0
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldc.i4.s 20
    ldc.i4.6
    call int32 Program::First(int32, int32)
    ldc.i4.s 42
    bne.un.s BAD
    ldstr "jumped 42\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.s 100
    ret
  BAD:
    ldc.i4.1
    ret
  }
}
