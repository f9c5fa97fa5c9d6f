// Internal calls and a delegate's Invoke entered other than by a plain call:
// through a function pointer (calli), a delegate bound to the internal call,
// reflection's invoke, and calli of the address of a delegate's Invoke.
// Each runs the method's own implementation.
// expect-exit: 0
// expect-stdout: calli 4
// expect-stdout: delegate 9
// expect-stdout: invoke 5
// expect-stdout: invoke address 3
.assembly extern System.Private.CoreLib {}
.assembly EnteredDirectly {}
.class public auto ansi sealed Root extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object o, native int m) runtime managed {}
  .method public hidebysig virtual instance float64 Invoke(float64 x) runtime managed {}
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldc.r8 16
    ldftn float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    calli float64(float64)
    ldc.r8 4
    bne.un BAD
    ldstr "calli 4\n"
    call void Vexa.TestHost::Write(string)

    ldnull
    ldftn float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    newobj instance void Root::.ctor(object, native int)
    ldc.r8 81
    callvirt instance float64 Root::Invoke(float64)
    ldc.r8 9
    bne.un BAD
    ldstr "delegate 9\n"
    call void Vexa.TestHost::Write(string)

    ldtoken method float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    call class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Reflection.MethodBase::GetMethodFromHandle(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    ldnull
    ldc.i4.1
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4.0
    ldc.r8 25
    box [System.Private.CoreLib]System.Double
    stelem.ref
    callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
    unbox.any [System.Private.CoreLib]System.Double
    ldc.r8 5
    bne.un BAD
    ldstr "invoke 5\n"
    call void Vexa.TestHost::Write(string)

    ldnull
    ldftn float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
    newobj instance void Root::.ctor(object, native int)
    ldc.r8 9
    ldftn instance float64 Root::Invoke(float64)
    calli instance float64(float64)
    ldc.r8 3
    bne.un BAD
    ldstr "invoke address 3\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  BAD:
    ldc.i4.1
    ret
  }
}
