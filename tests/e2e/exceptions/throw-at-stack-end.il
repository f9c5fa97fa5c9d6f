// Unbounded recursion in which every 32nd level throws and catches an
// exception before it recurses: the throw that comes too close to the end of
// the native stack becomes a StackOverflowException, which no handler
// catches, and the process ends by it instead of overflowing inside the
// dispatcher.
// rows: plain
// expect-signal: SIGABRT
// expect-stderr: StackOverflowException
.assembly extern System.Private.CoreLib {}
.assembly ThrowAtStackEnd {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Rec(int32 depth) cil managed noinlining {
    ldarg.0
    ldc.i4.s 31
    and
    brtrue.s NEXT
    .try {
      newobj instance void [System.Private.CoreLib]System.Exception::.ctor()
      throw
    } catch [System.Private.CoreLib]System.Exception {
      pop
      leave.s NEXT
    }
  NEXT:
    ldarg.0
    ldc.i4.1
    add
    call void Program::Rec(int32)
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldc.i4.0
    call void Program::Rec(int32)
    ldc.i4.0
    ret
  }
}
