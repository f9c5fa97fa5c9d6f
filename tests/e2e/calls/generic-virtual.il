// Calls of generic virtual methods reach the override of the object's class
// for each instantiation: through a class's vtable (two instantiations on one
// object, an object of the base class), through an interface, and through a
// delegate made with ldvirtftn.
// expect-exit: 0
// expect-stdout: derived, int32: ok
// expect-stdout: derived, string: ok
// expect-stdout: base: ok
// expect-stdout: interface: ok
// expect-stdout: ldvirtftn: ok
.assembly extern System.Private.CoreLib {}
.assembly GenericVirtual {}
.class public auto ansi sealed IntFn extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance int32 Invoke(int32 n) runtime managed {}
}
.class interface public abstract auto ansi IPick {
  .method public hidebysig newslot abstract virtual instance !!T Pick<T>(!!T a, !!T b) cil managed {}
}
// Base::Choose returns its second argument, Derived's override the first; Base::Tag
// returns 1, Derived's override its argument.
.class public auto ansi beforefieldinit Base extends [System.Private.CoreLib]System.Object {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig newslot virtual instance !!T Choose<T>(!!T a, !!T b) cil managed {
    ldarg.2
    ret
  }
  .method public hidebysig newslot virtual instance int32 Tag<T>(!!T x) cil managed {
    ldc.i4.1
    ret
  }
}
.class public auto ansi beforefieldinit Derived extends Base implements IPick {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void Base::.ctor()
    ret
  }
  .method public hidebysig virtual instance !!T Choose<T>(!!T a, !!T b) cil managed {
    ldarg.1
    ret
  }
  .method public hidebysig virtual instance int32 Tag<T>(!!T x) cil managed {
    ldarg.1
    ret
  }
  .method private hidebysig newslot virtual final instance !!T 'IPick.Pick'<T>(!!T a, !!T b) cil managed {
    .override method instance !!0 IPick::Pick<[1]>(!!0, !!0)
    ldarg.2
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Check(string label, bool ok) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brtrue.s OK
    ldstr ": wrong method\n"
    call void Vexa.TestHost::Write(string)
    ret
  OK:
    ldstr ": ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (class Base d, string first)
    newobj instance void Derived::.ctor()
    stloc.0
    ldstr "derived, int32"
    ldloc.0
    ldc.i4.1
    ldc.i4.2
    callvirt instance !!0 Base::Choose<int32>(!!0, !!0)
    ldc.i4.1
    ceq
    call void Program::Check(string, bool)

    ldstr "x"
    stloc.1
    ldstr "derived, string"
    ldloc.0
    ldloc.1
    ldstr "y"
    callvirt instance !!0 Base::Choose<string>(!!0, !!0)
    ldloc.1
    ceq
    call void Program::Check(string, bool)

    ldstr "base"
    newobj instance void Base::.ctor()
    ldc.i4.1
    ldc.i4.2
    callvirt instance !!0 Base::Choose<int32>(!!0, !!0)
    ldc.i4.2
    ceq
    call void Program::Check(string, bool)

    ldstr "interface"
    ldloc.0
    castclass IPick
    ldc.i4.3
    ldc.i4.4
    callvirt instance !!0 IPick::Pick<int32>(!!0, !!0)
    ldc.i4.4
    ceq
    call void Program::Check(string, bool)

    ldstr "ldvirtftn"
    ldloc.0
    dup
    ldvirtftn instance int32 Base::Tag<int32>(!!0)
    newobj instance void IntFn::.ctor(object, native int)
    ldc.i4.5
    callvirt instance int32 IntFn::Invoke(int32)
    ldc.i4.5
    ceq
    call void Program::Check(string, bool)
    ldc.i4.0
    ret
  }
}
