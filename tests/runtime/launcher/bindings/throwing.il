// A registrar of the platform binding assembly whose part of the managed
// initialiser throws.
.namespace ObjCRuntime {
  .class public abstract auto ansi sealed beforefieldinit Registrar extends [System.Private.CoreLib]System.Object {
    .method assembly static void Fill(native int table) cil managed {
      ldstr "the binding refused to start"
      newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor(string)
      throw
    }
  }
}
