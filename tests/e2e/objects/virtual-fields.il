// An object's field, a virtual call that reaches the override, and an
// array of references.
// expect-exit: 43
.assembly extern System.Private.CoreLib {}
.assembly VirtualFields {}
.class public auto ansi beforefieldinit Counter extends [System.Private.CoreLib]System.Object {
  .field public int32 count
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig newslot virtual instance int32 Step() cil managed {
    ldc.i4.1
    ret
  }
}
.class public auto ansi beforefieldinit Doubler extends Counter {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void Counter::.ctor()
    ret
  }
  .method public hidebysig virtual instance int32 Step() cil managed {
    ldc.i4.2
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 4
    .locals init (class Counter[] items, class Counter c)
    ldc.i4.2
    newarr Counter
    stloc.0
    ldloc.0
    ldc.i4.0
    newobj instance void Counter::.ctor()
    stelem.ref
    ldloc.0
    ldc.i4.1
    newobj instance void Doubler::.ctor()
    stelem.ref
    // count = 40 + Step() of each: 40 + 1 + 2
    ldloc.0
    ldc.i4.1
    ldelem.ref
    stloc.1
    ldloc.1
    ldc.i4.s 40
    ldloc.0
    ldc.i4.0
    ldelem.ref
    callvirt instance int32 Counter::Step()
    add
    ldloc.1
    callvirt instance int32 Counter::Step()
    add
    stfld int32 Counter::count
    ldloc.1
    ldfld int32 Counter::count
    ret
  }
}
