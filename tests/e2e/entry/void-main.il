// A void Main exits 0.
// expect-exit: 0
// expect-stdout:
.assembly extern System.Private.CoreLib {}
.assembly VoidMain {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Main(string[] args) cil managed {
    .entrypoint
    ret
  }
}
