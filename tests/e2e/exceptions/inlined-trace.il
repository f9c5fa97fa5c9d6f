// An exception thrown in code inlined two levels deep: the unhandled report's
// trace names each inlined method at its own IL offset (the throw, then the
// call), then the compiled method at the offset of the outermost call.
// rows: plain gc-debug
// expect-signal: SIGABRT
// expect-stderr: Unhandled managed exception: System.InvalidOperationException: zero
// expect-stderr: at Program.Check (int) [0x0000d]
// expect-stderr: at Program.Twice (int) [0x00001]
// expect-stderr: at Program.Run (int) [0x00003]
.assembly extern System.Private.CoreLib {}
.assembly InlinedTrace {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Check(int32 x) cil managed {
    ldarg.0
    brtrue.s OK
    ldstr "zero"
    newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor(string)
    throw
  OK:
    ldarg.0
    ret
  }
  .method public hidebysig static int32 Twice(int32 x) cil managed {
    ldarg.0
    call int32 Program::Check(int32)
    ldc.i4.2
    mul
    ret
  }
  .method public hidebysig static int32 Run(int32 x) cil managed noinlining {
    ldarg.0
    ldc.i4.1
    sub
    call int32 Program::Twice(int32)
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldc.i4.1
    call int32 Program::Run(int32)
    ret
  }
}
