// An exception that escapes a finaliser is unhandled: the runtime reports it
// as it reports one escaping the entry point (nobody listens, so it prints
// it), then the unhandled-exception hook ends the process (the test host's
// hook aborts). Main never gets past its wait.
// expect-signal: SIGABRT
// expect-stderr: Unhandled Exception:
// expect-stderr: System.InvalidOperationException: the finaliser failed
// expect-stderr: Unhandled managed exception: System.InvalidOperationException: the finaliser failed
.assembly extern System.Private.CoreLib {}
.assembly ThrowingFinalizer {}
.class public auto ansi beforefieldinit Failing extends [System.Private.CoreLib]System.Object {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method family hidebysig virtual instance void Finalize() cil managed {
    ldstr "the finaliser failed"
    newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor(string)
    throw
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static void MakeGarbage() cil managed noinlining {
    newobj instance void Failing::.ctor()
    pop
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    call void Program::MakeGarbage()
    call void [System.Private.CoreLib]System.GC::Collect()
    call void [System.Private.CoreLib]System.GC::WaitForPendingFinalizers()
    ldstr "after wait\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
}
