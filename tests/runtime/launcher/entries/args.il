// Entry assembly of the launcher's tests: returns 10 plus the number of its arguments.
.assembly extern System.Private.CoreLib {}
.assembly Yarrowfin {}
.module Yarrowfin.dll
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldarg.0
    ldlen
    conv.i4
    ldc.i4.s 10
    add
    ret
  }
}
