// Plain unbounded recursion: compiled code runs off the end of the native
// stack and faults on the guard below it. The fault becomes a
// StackOverflowException, which the catch-all clause in Main does not catch,
// and the process ends by it as an unhandled exception (not by the fault).
// rows: plain
// expect-signal: SIGABRT
// expect-stderr: System.StackOverflowException: The requested operation caused a stack overflow.
// expect-stderr: at Program.Rec
.assembly extern System.Private.CoreLib {}
.assembly UnboundedRecursion {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Rec(int32 n) cil managed noinlining {
    ldarg.0
    ldc.i4.1
    add
    call int32 Program::Rec(int32)
    ldc.i4.1
    add
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (int32 result)
    .try {
      ldc.i4.0
      call int32 Program::Rec(int32)
      stloc.0
      leave.s DONE
    } catch [System.Private.CoreLib]System.Exception {
      pop
      ldc.i4.1
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }
}
