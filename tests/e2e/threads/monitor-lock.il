// A lock taken twice by the same thread (recursion) and released twice,
// around a field update.
// expect-exit: 2
.assembly extern System.Private.CoreLib {}
.assembly MonitorLock {}
.class public auto ansi beforefieldinit Counter extends [System.Private.CoreLib]System.Object {
  .field public int32 count
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 3
    .locals init (class Counter c)
    newobj instance void Counter::.ctor()
    stloc.0
    ldloc.0
    call void [System.Private.CoreLib]System.Threading.Monitor::Enter(object)
    ldloc.0
    call void [System.Private.CoreLib]System.Threading.Monitor::Enter(object)
    ldloc.0
    ldloc.0
    ldfld int32 Counter::count
    ldc.i4.2
    add
    stfld int32 Counter::count
    ldloc.0
    call void [System.Private.CoreLib]System.Threading.Monitor::Exit(object)
    ldloc.0
    call void [System.Private.CoreLib]System.Threading.Monitor::Exit(object)
    ldloc.0
    ldfld int32 Counter::count
    ret
  }
}
