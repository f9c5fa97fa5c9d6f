// Found by base-directory-probing in its folder "probe" through the runtime's
// probing of AppContext.BaseDirectory.
.assembly extern System.Private.CoreLib {}
.assembly Probed {}
.class public abstract auto ansi sealed beforefieldinit Probed.Thing extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static string Seven() cil managed {
    ldstr "7"
    ret
  }
}
