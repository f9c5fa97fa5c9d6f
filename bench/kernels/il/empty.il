// An empty Main: what start-up alone costs.
.assembly extern System.Private.CoreLib {}
.assembly Empty {}
.module Empty.exe

.class public auto ansi abstract sealed beforefieldinit Empty extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Main(string[] args) cil managed {
    .entrypoint
    ret
  }
}
