// The process exit status keeps the low 8 bits; the host's last line keeps
// the full value.
// expect-exit: 300
.assembly extern System.Private.CoreLib {}
.assembly Return300 {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldc.i4 300
    ret
  }
}
