// Main's int result is the exit code.
// expect-exit: 42
.assembly extern System.Private.CoreLib {}
.assembly Return42 {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    ldc.i4.s 42
    ret
  }
}
