// Main receives the arguments after the assembly: none here.
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly Arguments {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldarg.0
    ldlen
    conv.i4
    ret
  }
}
