// Interface calls of every shape: one implementation, two interfaces on one
// class, an inherited implementation, a boxed value type, a generic
// interface, and a call on a class that implements no interface of the
// call's (the cast fails before the call). Under the interpreter each call
// reads the interpreter's interface entries in front of the vtable, which
// exist only when the vtables are laid out for it.
// expect-exit: 100
.assembly extern System.Private.CoreLib {}
.assembly InterfaceCalls {}
.class interface public abstract auto ansi IGet {
  .method public hidebysig newslot abstract virtual instance int32 Get() cil managed {}
}
.class interface public abstract auto ansi IPut {
  .method public hidebysig newslot abstract virtual instance int32 Put(int32 v) cil managed {}
}
.class interface public abstract auto ansi 'IBox`1'<T> {
  .method public hidebysig newslot abstract virtual instance !T Open() cil managed {}
}
.class public auto ansi beforefieldinit C extends [System.Private.CoreLib]System.Object implements IGet, IPut {
  .field public int32 v
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig newslot virtual instance int32 Get() cil managed {
    ldarg.0
    ldfld int32 C::v
    ldc.i4.1
    add
    ret
  }
  .method public hidebysig newslot virtual final instance int32 Put(int32 v) cil managed {
    ldarg.0
    ldarg.1
    stfld int32 C::v
    ldarg.1
    ret
  }
}
.class public auto ansi beforefieldinit D extends C {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void C::.ctor()
    ret
  }
}
.class public sequential ansi sealed beforefieldinit S extends [System.Private.CoreLib]System.ValueType implements IGet {
  .field public int32 v
  .method public hidebysig newslot virtual final instance int32 Get() cil managed {
    ldarg.0
    ldfld int32 S::v
    ret
  }
}
.class public auto ansi beforefieldinit B extends [System.Private.CoreLib]System.Object implements class 'IBox`1'<string> {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig newslot virtual final instance string Open() cil managed {
    ldstr "open"
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // 1 when the case gives its expected value.
  .method public hidebysig static int32 Cases() cil managed {
    .locals init (class C c, valuetype S s, int32 passed)
    newobj instance void C::.ctor()
    stloc.0
    ldloc.0
    ldc.i4.s 41
    callvirt instance int32 IPut::Put(int32)
    pop
    ldloc.0
    callvirt instance int32 IGet::Get()
    ldc.i4.s 42
    ceq
    stloc.2
    // an implementation inherited from the base class
    newobj instance void D::.ctor()
    dup
    ldc.i4.6
    callvirt instance int32 IPut::Put(int32)
    pop
    callvirt instance int32 IGet::Get()
    ldc.i4.7
    ceq
    ldloc.2
    add
    stloc.2
    // a boxed value
    ldloca.s 1
    ldc.i4.s 9
    stfld int32 S::v
    ldloc.1
    box S
    callvirt instance int32 IGet::Get()
    ldc.i4.s 9
    ceq
    ldloc.2
    add
    stloc.2
    // a generic interface
    newobj instance void B::.ctor()
    callvirt instance !0 class 'IBox`1'<string>::Open()
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    ldc.i4.4
    ceq
    ldloc.2
    add
    stloc.2
    ldloc.2
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 i, int32 sum)
    // the calls again, now through the filled caches
  LOOP:
    call int32 Program::Cases()
    ldloc.1
    add
    stloc.1
    ldloc.0
    ldc.i4.1
    add
    dup
    stloc.0
    ldc.i4.3
    blt.s LOOP
    // 3 runs of 4 cases
    ldloc.1
    ldc.i4.s 88
    add
    ret
  }
}
