// A registrar of the platform binding assembly that fills no slot: the
// registration slots stay empty, as when the managed linker removed them.
.namespace ObjCRuntime {
  .class public abstract auto ansi sealed beforefieldinit Registrar extends [System.Private.CoreLib]System.Object {
    .method assembly static void Fill(native int table) cil managed { ret }
  }
}
