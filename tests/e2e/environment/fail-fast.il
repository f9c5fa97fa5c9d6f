// Environment.FailFast logs why the process ends and its message, and
// aborts.
// expect-signal: SIGABRT
// expect-stderr: Process terminated.
// expect-stderr: giving up here
.assembly extern System.Private.CoreLib {}
.assembly FailFast {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldstr "giving up here"
    call void [System.Private.CoreLib]System.Environment::FailFast(string)
    ldc.i4.0
    ret
  }
}
