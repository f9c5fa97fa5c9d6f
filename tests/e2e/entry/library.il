// A library has no entry point: the runtime's message and 1.
// expect-exit: 1
// expect-stderr: doesn't have an entry point.
.assembly extern System.Private.CoreLib {}
.assembly Library {}
.class public abstract auto ansi sealed beforefieldinit Helpers extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Two() cil managed {
    ldc.i4.2
    ret
  }
}
