// Entry assembly of the launcher's tests: an exception escapes Main.
.assembly extern System.Private.CoreLib {}
.assembly Yarrowfin {}
.module Yarrowfin.dll
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldstr "launcher test"
    newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor(string)
    throw
  }
}
