// The application's console variant: the entry assembly "Yarrowfin.dll" of
// the build's application bundle (Yarrowfin.app), run by the launcher. It
// needs no user interface and no bridge; its Main returns 42, which the
// launcher hands back as the process exit code.
.assembly extern System.Private.CoreLib {}
.assembly Yarrowfin {}
.module Yarrowfin.dll

.namespace Yarrowfin {
  .class public auto ansi abstract sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int32 Main(string[] args) cil managed {
      .entrypoint
      .maxstack 1
      ldc.i4.s 42
      ret
    }
  }
}
