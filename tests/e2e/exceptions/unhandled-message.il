// An exception escaping Main through a frame reaches the host's hook, which
// prints the exception's type and message and aborts.
// expect-signal: SIGABRT
// expect-stderr: Unhandled managed exception: System.InvalidOperationException: bad state
.assembly extern System.Private.CoreLib {}
.assembly UnhandledMessage {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Fail() cil managed noinlining {
    ldstr "bad state"
    newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor(string)
    throw
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    call void Program::Fail()
    ldc.i4.0
    ret
  }
}
