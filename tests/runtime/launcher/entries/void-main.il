// Entry assembly of the launcher's tests: a Main that returns nothing.
.assembly extern System.Private.CoreLib {}
.assembly Yarrowfin {}
.module Yarrowfin.dll
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Main() cil managed {
    .entrypoint
    ret
  }
}
