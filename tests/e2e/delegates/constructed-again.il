// A delegate's constructor run on a delegate already made, by a call and
// through a function pointer: later calls reach the new target, also after
// a call through the delegate resolved the old one. A null method pointer
// is refused with ArgumentNullException.
// expect-exit: 100
// expect-stdout: call ok
// expect-stdout: calli ok
// expect-stdout: null pointer ok
.assembly extern System.Private.CoreLib {}
.assembly ConstructedAgain {}
.class public auto ansi sealed Root extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object o, native int m) runtime managed {}
  .method public hidebysig virtual instance float64 Invoke(float64 x) runtime managed {}
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static float64 Twice(float64 x) cil managed noinlining {
    ldarg.0
    ldc.r8 2
    mul
    ret
  }
  .method public hidebysig static float64 Half(float64 x) cil managed noinlining {
    ldarg.0
    ldc.r8 2
    div
    ret
  }
  .method public hidebysig static int32 Report(string name, bool good) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brfalse.s BAD
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  BAD:
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (class Root d, int32 bad, bool refused)
    ldnull
    ldftn float64 Program::Twice(float64)
    newobj instance void Root::.ctor(object, native int)
    stloc.0
    // A first call resolves Twice.
    ldloc.0
    ldc.r8 10
    callvirt instance float64 Root::Invoke(float64)
    pop
    ldloc.0
    ldnull
    ldftn float64 Program::Half(float64)
    call instance void Root::.ctor(object, native int)
    ldstr "call"
    ldloc.0
    ldc.r8 10
    callvirt instance float64 Root::Invoke(float64)
    ldc.r8 5
    ceq
    call int32 Program::Report(string, bool)
    stloc.1
    ldloc.0
    ldnull
    ldftn float64 Program::Twice(float64)
    ldftn instance void Root::.ctor(object, native int)
    calli instance void(object, native int)
    ldstr "calli"
    ldloc.0
    ldc.r8 10
    callvirt instance float64 Root::Invoke(float64)
    ldc.r8 20
    ceq
    call int32 Program::Report(string, bool)
    ldloc.1
    add
    stloc.1
    .try {
      ldloc.0
      ldnull
      ldc.i4.0
      conv.i
      call instance void Root::.ctor(object, native int)
      leave.s AFTER
    } catch [System.Private.CoreLib]System.ArgumentNullException {
      pop
      ldc.i4.1
      stloc.2
      leave.s AFTER
    }
  AFTER:
    ldstr "null pointer"
    ldloc.2
    call int32 Program::Report(string, bool)
    ldloc.1
    add
    stloc.1
    ldloc.1
    brtrue.s FAIL
    ldc.i4.s 100
    ret
  FAIL:
    ldc.i4.1
    ret
  }
}
