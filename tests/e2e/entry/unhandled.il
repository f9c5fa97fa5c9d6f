// An exception escaping Main reaches the host's hook, which prints it and
// aborts.
// expect-signal: SIGABRT
// expect-stderr: Unhandled managed exception: System.Exception
.assembly extern System.Private.CoreLib {}
.assembly Unhandled {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    newobj instance void [System.Private.CoreLib]System.Exception::.ctor()
    throw
  }
}
