// Entry assembly of the launcher's tests: returns what the library Helper answers.
.assembly extern System.Private.CoreLib {}
.assembly extern Helper {}
.assembly Yarrowfin {}
.module Yarrowfin.dll
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    call int32 [Helper]Answer::Get()
    ret
  }
}
