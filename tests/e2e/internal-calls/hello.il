// The host's own internal call writes to standard output.
// expect-exit: 0
// expect-stdout: Hello from managed code
// expect-stdout: second line
.assembly extern System.Private.CoreLib {}
.assembly Hello {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldstr "Hello from managed code\n"
    call void Vexa.TestHost::Write(string)
    ldstr "second "
    call void Vexa.TestHost::Write(string)
    ldstr "line\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
}
