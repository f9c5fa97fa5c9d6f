// Environment.Exit ends the process at once with its code: nothing after
// the call runs, and Main's own result is never seen.
// expect-exit: 7
// expect-stdout: before exit
.assembly extern System.Private.CoreLib {}
.assembly ExitCode {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldstr "before exit\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.7
    call void [System.Private.CoreLib]System.Environment::Exit(int32)
    ldstr "after exit\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
}
