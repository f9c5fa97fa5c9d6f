// An unreachable object's finaliser runs on the finaliser thread once a
// collection finds it dead, before WaitForPendingFinalizers returns; a
// suppressed one never runs. Under the interpreter with every method
// optimised, the dead object's reference must not stay in a frame place of
// its own, where the collector's conservative scan would find it.
// rows: plain gc-debug no-inline interp interp-optimised
// expect-exit: 0
// expect-stdout: finalized
// expect-stdout: after wait
.assembly extern System.Private.CoreLib {}
.assembly FinalizeAndWait {}
.class public auto ansi beforefieldinit Noisy extends [System.Private.CoreLib]System.Object {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method family hidebysig virtual instance void Finalize() cil managed {
    ldstr "finalized\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
}
.class public auto ansi beforefieldinit Quiet extends [System.Private.CoreLib]System.Object {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method family hidebysig virtual instance void Finalize() cil managed {
    ldstr "suppressed finaliser ran\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static void MakeGarbage() cil managed noinlining {
    newobj instance void Noisy::.ctor()
    pop
    newobj instance void Quiet::.ctor()
    call void [System.Private.CoreLib]System.GC::SuppressFinalize(object)
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    call void Program::MakeGarbage()
    call void [System.Private.CoreLib]System.GC::Collect()
    call void [System.Private.CoreLib]System.GC::WaitForPendingFinalizers()
    ldstr "after wait\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    call int32 [System.Private.CoreLib]System.GC::CollectionCount(int32)
    ldc.i4.0
    cgt
    ldc.i4.1
    xor
    ret
  }
}
