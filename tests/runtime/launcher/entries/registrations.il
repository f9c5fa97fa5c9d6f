// Entry assembly of the launcher's tests: answers how the platform binding
// assembly's registrar was called before Main ran, as 10 × the assemblies
// registered + the entry assemblies registered.
.assembly extern System.Private.CoreLib {}
.assembly extern Brellicor.MacCatalyst {}
.assembly Yarrowfin {}
.module Yarrowfin.dll
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldsfld int32 [Brellicor.MacCatalyst]ObjCRuntime.Registrar::Assemblies
    ldc.i4.s 10 mul
    ldsfld int32 [Brellicor.MacCatalyst]ObjCRuntime.Registrar::EntryAssemblies
    add
    ret
  }
}
