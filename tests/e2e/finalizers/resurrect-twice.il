// A finaliser that registers its object again runs a second time once the
// object is found dead again; the third time it does not re-register, so
// later collections leave it alone. Interpreted with every method optimised,
// the frames of the calls that collect lie where the allocating call left
// the object: they must not keep it alive.
// rows: plain gc-debug no-inline interp interp-optimised interp-no-inline
// expect-exit: 0
// expect-stdout: pass 1
// expect-stdout: pass 2
// expect-stdout: done
.assembly extern System.Private.CoreLib {}
.assembly ResurrectTwice {}
.class public auto ansi beforefieldinit Phoenix extends [System.Private.CoreLib]System.Object {
  .field public static int32 runs
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method family hidebysig virtual instance void Finalize() cil managed {
    ldsfld int32 Phoenix::runs
    ldc.i4.1
    add
    stsfld int32 Phoenix::runs
    ldsfld int32 Phoenix::runs
    ldc.i4.1
    bne.un.s second
    ldstr "pass 1\n"
    call void Vexa.TestHost::Write(string)
    ldarg.0
    call void [System.Private.CoreLib]System.GC::ReRegisterForFinalize(object)
    ret
  second:
    ldstr "pass 2\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static void MakeGarbage() cil managed noinlining {
    newobj instance void Phoenix::.ctor()
    pop
    ret
  }
  .method private hidebysig static void CollectAndWait() cil managed noinlining {
    call void [System.Private.CoreLib]System.GC::Collect()
    call void [System.Private.CoreLib]System.GC::WaitForPendingFinalizers()
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    call void Program::MakeGarbage()
    call void Program::CollectAndWait()
    call void Program::CollectAndWait()
    call void Program::CollectAndWait()
    ldstr "done\n"
    call void Vexa.TestHost::Write(string)
    ldsfld int32 Phoenix::runs
    ldc.i4.2
    sub
    ret
  }
}
