// A module initialiser that throws stops the start: the runtime's message
// and 1; Main never runs.
// expect-exit: 1
// expect-stderr: Failed to run module constructor due to
// expect-stdout:
.assembly extern System.Private.CoreLib {}
.assembly ModuleInitThrows {}
.method private hidebysig specialname rtspecialname static void .cctor() cil managed {
  newobj instance void [System.Private.CoreLib]System.Exception::.ctor()
  throw
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldstr "Main ran"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
}
