// Objects referenced only from a method's locals (and from each other) stay
// valid while many short-lived objects are made after them: nursery
// collections move them and update the locals.
// expect-exit: 100
.assembly extern System.Private.CoreLib {}
.assembly LocalsAcrossCollections {}
.class public auto ansi beforefieldinit N extends [System.Private.CoreLib]System.Object {
  .field public class N next
  .field public int32 v
  .method public hidebysig specialname rtspecialname instance void .ctor(class N n, int32 v) cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0
    ldarg.1
    stfld class N N::next
    ldarg.0
    ldarg.2
    stfld int32 N::v
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (class N keep, int32 i)
    ldnull
    ldc.i4.s 58
    newobj instance void N::.ctor(class N, int32)
    ldc.i4.s 42
    newobj instance void N::.ctor(class N, int32)
    stloc.0
  LOOP:
    ldnull
    ldc.i4.0
    newobj instance void N::.ctor(class N, int32)
    pop
    ldloc.1
    ldc.i4.1
    add
    dup
    stloc.1
    ldc.i4 300000
    blt.s LOOP
    ldloc.0
    ldfld int32 N::v
    ldloc.0
    ldfld class N N::next
    ldfld int32 N::v
    add
    ret
  }
}
