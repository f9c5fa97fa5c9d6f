// `constrained.` calls of an interface method: the named method is public, so
// a private explicit implementation is reached without an access failure (a
// struct, a struct through a generic method, a sealed class); on a reference
// type the call stays an interface call on the object, so a derived class
// that implements the interface again is the one called (through a local of
// the base type, directly and through a generic method).
// expect-exit: 0
// expect-stdout: struct explicit: ok
// expect-stdout: struct explicit, generic: ok
// expect-stdout: sealed class explicit: ok
// expect-stdout: re-implemented: ok
// expect-stdout: re-implemented, generic: ok
// expect-stdout: base only: ok
// expect-stdout: overridden in a derived class: ok
.assembly extern System.Private.CoreLib {}
.assembly ConstrainedCalls {}
.class interface public abstract auto ansi IGet {
  .method public hidebysig newslot abstract virtual instance int32 Get() cil managed {}
}
.class public sequential ansi sealed S extends [System.Private.CoreLib]System.ValueType implements IGet {
  .field public int32 n
  .method private hidebysig newslot virtual final instance int32 'IGet.Get'() cil managed {
    .override IGet::Get
    ldarg.0
    ldfld int32 S::n
    ret
  }
}
.class public auto ansi sealed Sealed extends [System.Private.CoreLib]System.Object implements IGet {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method private hidebysig newslot virtual final instance int32 'IGet.Get'() cil managed {
    .override IGet::Get
    ldc.i4.s 13
    ret
  }
}
// B implements IGet with a virtual Get; D overrides Get and also declares IGet
// again, mapping it to an explicit implementation; E only overrides Get.
.class public auto ansi beforefieldinit B extends [System.Private.CoreLib]System.Object implements IGet {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig newslot virtual instance int32 Get() cil managed {
    ldc.i4.1
    ret
  }
}
.class public auto ansi beforefieldinit D extends B implements IGet {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void B::.ctor()
    ret
  }
  .method public hidebysig virtual instance int32 Get() cil managed {
    ldc.i4.2
    ret
  }
  .method private hidebysig newslot virtual final instance int32 'IGet.Get'() cil managed {
    .override IGet::Get
    ldc.i4.s 100
    ret
  }
}
.class public auto ansi beforefieldinit E extends B {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void B::.ctor()
    ret
  }
  .method public hidebysig virtual instance int32 Get() cil managed {
    ldc.i4.2
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // Prints "label: ok" when the call reached the expected method.
  .method public hidebysig static void Check(string label, int32 got, int32 want) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    ldarg.2
    beq.s OK
    ldstr ": wrong method\n"
    call void Vexa.TestHost::Write(string)
    ret
  OK:
    ldstr ": ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method public hidebysig static int32 Through<(IGet) T>(!!T& x) cil managed noinlining {
    ldarg.0
    constrained. !!T
    callvirt instance int32 IGet::Get()
    ret
  }
  .method public hidebysig static int32 OnBase(class B b) cil managed noinlining {
    ldarga.s b
    constrained. B
    callvirt instance int32 IGet::Get()
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (valuetype S s, class Sealed c, class B b)
    ldloca.s s
    ldc.i4.s 11
    stfld int32 S::n
    ldstr "struct explicit"
    ldloca.s s
    constrained. S
    callvirt instance int32 IGet::Get()
    ldc.i4.s 11
    call void Program::Check(string, int32, int32)

    ldloca.s s
    ldc.i4.s 12
    stfld int32 S::n
    ldstr "struct explicit, generic"
    ldloca.s s
    call int32 Program::Through<valuetype S>(!!0&)
    ldc.i4.s 12
    call void Program::Check(string, int32, int32)

    newobj instance void Sealed::.ctor()
    stloc.1
    ldstr "sealed class explicit"
    ldloca.s c
    constrained. Sealed
    callvirt instance int32 IGet::Get()
    ldc.i4.s 13
    call void Program::Check(string, int32, int32)

    newobj instance void D::.ctor()
    stloc.2
    ldstr "re-implemented"
    ldloca.s b
    constrained. B
    callvirt instance int32 IGet::Get()
    ldc.i4.s 100
    call void Program::Check(string, int32, int32)

    ldstr "re-implemented, generic"
    ldloca.s b
    call int32 Program::Through<class B>(!!0&)
    ldc.i4.s 100
    call void Program::Check(string, int32, int32)

    ldstr "base only"
    newobj instance void B::.ctor()
    call int32 Program::OnBase(class B)
    ldc.i4.1
    call void Program::Check(string, int32, int32)

    ldstr "overridden in a derived class"
    newobj instance void E::.ctor()
    call int32 Program::OnBase(class B)
    ldc.i4.2
    call void Program::Check(string, int32, int32)
    ldc.i4.0
    ret
  }
}
