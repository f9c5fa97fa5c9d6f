// constrained. calls over a type parameter to methods that other classes
// declare, in code shared between instantiations (one body for every
// reference type, and with gsharedvt one body for every value type): an
// interface method (implemented openly, explicitly, or left to the
// interface's default), a virtual method of a base class named through the
// type parameter's class constraint, Object's ToString on classes that do and
// do not override it, calls whose constrained type is a generic struct over
// the type parameter, and a class's type parameter. Each result must equal
// the one an unshared body gives: the derived class's override, the struct's
// own implementation, the default method when nothing overrides it.
// rows: plain gc-debug no-inline gsharedvt partial-sharing interp
// expect-stdout: interface, class: ok
// expect-stdout: interface, derived class: ok
// expect-stdout: interface, struct: ok
// expect-stdout: interface, struct with a reference: ok
// expect-stdout: interface, int32 wrapper: ok
// expect-stdout: base class method: ok
// expect-stdout: base class method, derived: ok
// expect-stdout: ToString, overridden: ok
// expect-stdout: ToString, inherited: ok
// expect-stdout: default method, class: ok
// expect-stdout: default method, struct: ok
// expect-stdout: default method, overridden: ok
// expect-stdout: default method taking T, class: ok
// expect-stdout: default method taking T, struct: ok
// expect-stdout: generic struct over T, class: ok
// expect-stdout: generic struct over T, other class: ok
// expect-stdout: generic struct over T, boxed: ok
// expect-stdout: generic struct over T, struct: ok
// expect-stdout: class type parameter, class: ok
// expect-stdout: class type parameter, struct: ok
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly SharedConstrainedCalls {}

.class interface public abstract auto ansi IName {
  .method public hidebysig newslot abstract virtual instance string Name() cil managed {}
}
// An interface whose method has a default body, which reads its receiver (a
// box when the receiver is a struct).
.class interface public abstract auto ansi IHello {
  .method public hidebysig newslot virtual instance string Hello() cil managed {
    ldstr "default hello "
    ldarg.0
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    call string [System.Private.CoreLib]System.String::Concat(string, string)
    ret
  }
}
// A generic interface whose default method takes a T: gsharedvt code makes
// the call through runtime invoke.
.class interface public abstract auto ansi 'IEcho`1'<T> {
  .method public hidebysig newslot virtual instance string Echo(!T v) cil managed {
    ldarg.0
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    ret
  }
}

// Base implements IName with a virtual Name and declares a virtual Kind;
// Derived overrides both.
.class public auto ansi beforefieldinit Base extends [System.Private.CoreLib]System.Object
    implements IName, IHello, class 'IEcho`1'<class Base> {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig newslot virtual instance string Name() cil managed {
    ldstr "base"
    ret
  }
  .method public hidebysig newslot virtual instance string Kind() cil managed {
    ldstr "base kind"
    ret
  }
  .method public hidebysig virtual instance string ToString() cil managed {
    ldstr "Base!"
    ret
  }
}
.class public auto ansi beforefieldinit Derived extends Base {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void Base::.ctor()
    ret
  }
  .method public hidebysig virtual instance string Name() cil managed {
    ldstr "derived"
    ret
  }
  .method public hidebysig virtual instance string Kind() cil managed {
    ldstr "derived kind"
    ret
  }
}
// Another class implementing IName: a second reference instantiation.
.class public auto ansi beforefieldinit Other extends [System.Private.CoreLib]System.Object implements IName {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig newslot virtual final instance string Name() cil managed {
    ldstr "other"
    ret
  }
}
// A class with no ToString of its own, and its own IHello.Hello.
.class public auto ansi beforefieldinit Plain extends [System.Private.CoreLib]System.Object implements IHello {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method private hidebysig newslot virtual final instance string 'IHello.Hello'() cil managed {
    .override IHello::Hello
    ldstr "plain hello"
    ret
  }
}
// A struct implementing IName explicitly, and taking IHello's default.
.class public sequential ansi sealed beforefieldinit SName extends [System.Private.CoreLib]System.ValueType
    implements IName, IHello, class 'IEcho`1'<valuetype SName> {
  .field public int32 n
  .field public int64 pad
  .method private hidebysig newslot virtual final instance string 'IName.Name'() cil managed {
    .override IName::Name
    ldarg.0
    ldfld int32 SName::n
    ldc.i4.7
    beq.s SEVEN
    ldstr "struct"
    ret
  SEVEN:
    ldstr "struct 7"
    ret
  }
}
// A struct holding a reference, its Name reading it.
.class public sequential ansi sealed beforefieldinit RName extends [System.Private.CoreLib]System.ValueType
    implements IName {
  .field public int64 n
  .field public string s
  .method public hidebysig newslot virtual final instance string Name() cil managed {
    ldarg.0
    ldfld string RName::s
    ret
  }
}
// A one-int struct: an instantiation partial sharing serves with int32's body.
.class public sequential ansi sealed beforefieldinit IName32 extends [System.Private.CoreLib]System.ValueType
    implements IName {
  .field public int32 n
  .method public hidebysig newslot virtual final instance string Name() cil managed {
    ldarg.0
    ldfld int32 IName32::n
    ldc.i4.s 32
    beq.s OK
    ldstr "wrong int"
    ret
  OK:
    ldstr "int 32"
    ret
  }
}
// A generic struct over T whose Name asks its value's Name through T.
.class public sequential ansi sealed beforefieldinit 'Wrap`1'<(IName) T> extends [System.Private.CoreLib]System.ValueType
    implements IName {
  .field public !T v
  .method public hidebysig newslot virtual final instance string Name() cil managed {
    ldstr "wrap "
    ldarg.0
    ldflda !0 valuetype 'Wrap`1'<!T>::v
    constrained. !T
    callvirt instance string IName::Name()
    call string [System.Private.CoreLib]System.String::Concat(string, string)
    ret
  }
}
// A generic class whose instance method makes the constrained call on its
// own type parameter.
.class public auto ansi beforefieldinit 'Holder`1'<(IName) T> extends [System.Private.CoreLib]System.Object {
  .field public !T v
  .method public hidebysig specialname rtspecialname instance void .ctor(!T v) cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0
    ldarg.1
    stfld !0 class 'Holder`1'<!T>::v
    ret
  }
  .method public hidebysig instance string Name() cil managed noinlining {
    ldarg.0
    ldflda !0 class 'Holder`1'<!T>::v
    constrained. !T
    callvirt instance string IName::Name()
    ret
  }
}

// The generic code under test: each method makes one constrained. call.
.class public abstract sealed beforefieldinit C extends [System.Private.CoreLib]System.Object {
  .method public static string NameOf<(IName) T>(!!T x) cil managed noinlining {
    ldarga.s x
    constrained. !!T
    callvirt instance string IName::Name()
    ret
  }
  .method public static string KindOf<(Base) T>(!!T x) cil managed noinlining {
    ldarga.s x
    constrained. !!T
    callvirt instance string Base::Kind()
    ret
  }
  .method public static string StrOf<T>(!!T x) cil managed noinlining {
    ldarga.s x
    constrained. !!T
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    ret
  }
  .method public static string HelloOf<(IHello) T>(!!T x) cil managed noinlining {
    ldarga.s x
    constrained. !!T
    callvirt instance string IHello::Hello()
    ret
  }
  .method public static string EchoOf<(class 'IEcho`1'<!!T>) T>(!!T x) cil managed noinlining {
    ldarga.s x
    ldarg.0
    constrained. !!T
    callvirt instance string class 'IEcho`1'<!!T>::Echo(!0)
    ret
  }
  // The constrained type is Wrap<T>, not T itself.
  .method public static string WrapName<(IName) T>(!!T x) cil managed noinlining {
    .locals init (valuetype 'Wrap`1'<!!T> w)
    ldloca.s w
    ldarg.0
    stfld !0 valuetype 'Wrap`1'<!!T>::v
    ldloca.s w
    constrained. valuetype 'Wrap`1'<!!T>
    callvirt instance string IName::Name()
    ret
  }
  // GetType through a box of Wrap<T>: the instantiation's own type.
  .method public static bool WrapType<(IName) T>(!!T x) cil managed noinlining {
    .locals init (valuetype 'Wrap`1'<!!T> w)
    ldloca.s w
    constrained. valuetype 'Wrap`1'<!!T>
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ldtoken valuetype 'Wrap`1'<!!T>
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    ret
  }
  .method public static string HolderName<(IName) T>(!!T x) cil managed noinlining {
    ldarg.0
    newobj instance void class 'Holder`1'<!!T>::.ctor(!0)
    callvirt instance string class 'Holder`1'<!!T>::Name()
    ret
  }
}

.class public abstract sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method static void Check(string name, string got, string want) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    ldarg.2
    call bool [System.Private.CoreLib]System.String::Equals(string, string)
    brfalse.s BAD
    ldstr ": ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  BAD:
    ldstr ": FAILED, got "
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brtrue.s SHOW
    ldstr "null"
    starg.s got
  SHOW:
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method static valuetype SName MakeS(int32 n) cil managed {
    .locals init (valuetype SName v)
    ldloca.s v
    ldarg.0
    stfld int32 SName::n
    ldloca.s v
    ldc.i8 -1
    stfld int64 SName::pad
    ldloc.0
    ret
  }
  .method static valuetype RName MakeR(string s) cil managed {
    .locals init (valuetype RName v)
    ldloca.s v
    ldc.i8 5
    stfld int64 RName::n
    ldloca.s v
    ldarg.0
    stfld string RName::s
    ldloc.0
    ret
  }
  .method static valuetype IName32 MakeI(int32 n) cil managed {
    .locals init (valuetype IName32 v)
    ldloca.s v
    ldarg.0
    stfld int32 IName32::n
    ldloc.0
    ret
  }
  .method static int32 Main() cil managed {
    .entrypoint
    ldstr "interface, class"
    newobj instance void Base::.ctor()
    call string C::NameOf<class Base>(!!0)
    ldstr "base"
    call void Program::Check(string, string, string)
    // Through T = Base with a Derived: the override is reached.
    ldstr "interface, derived class"
    newobj instance void Derived::.ctor()
    call string C::NameOf<class Base>(!!0)
    ldstr "derived"
    call void Program::Check(string, string, string)
    ldstr "interface, struct"
    ldc.i4.7
    call valuetype SName Program::MakeS(int32)
    call string C::NameOf<valuetype SName>(!!0)
    ldstr "struct 7"
    call void Program::Check(string, string, string)
    ldstr "interface, struct with a reference"
    ldstr "held"
    call valuetype RName Program::MakeR(string)
    call string C::NameOf<valuetype RName>(!!0)
    ldstr "held"
    call void Program::Check(string, string, string)
    ldstr "interface, int32 wrapper"
    ldc.i4.s 32
    call valuetype IName32 Program::MakeI(int32)
    call string C::NameOf<valuetype IName32>(!!0)
    ldstr "int 32"
    call void Program::Check(string, string, string)
    ldstr "base class method"
    newobj instance void Base::.ctor()
    call string C::KindOf<class Base>(!!0)
    ldstr "base kind"
    call void Program::Check(string, string, string)
    ldstr "base class method, derived"
    newobj instance void Derived::.ctor()
    call string C::KindOf<class Derived>(!!0)
    ldstr "derived kind"
    call void Program::Check(string, string, string)
    ldstr "ToString, overridden"
    newobj instance void Derived::.ctor()
    call string C::StrOf<class Derived>(!!0)
    ldstr "Base!"
    call void Program::Check(string, string, string)
    ldstr "ToString, inherited"
    newobj instance void Plain::.ctor()
    call string C::StrOf<class Plain>(!!0)
    ldstr "Plain"
    call void Program::Check(string, string, string)
    ldstr "default method, class"
    newobj instance void Base::.ctor()
    call string C::HelloOf<class Base>(!!0)
    ldstr "default hello Base!"
    call void Program::Check(string, string, string)
    ldstr "default method, struct"
    ldc.i4.1
    call valuetype SName Program::MakeS(int32)
    call string C::HelloOf<valuetype SName>(!!0)
    ldstr "default hello SName"
    call void Program::Check(string, string, string)
    ldstr "default method, overridden"
    newobj instance void Plain::.ctor()
    call string C::HelloOf<class Plain>(!!0)
    ldstr "plain hello"
    call void Program::Check(string, string, string)
    ldstr "default method taking T, class"
    newobj instance void Base::.ctor()
    call string C::EchoOf<class Base>(!!0)
    ldstr "Base!"
    call void Program::Check(string, string, string)
    ldstr "default method taking T, struct"
    ldc.i4.1
    call valuetype SName Program::MakeS(int32)
    call string C::EchoOf<valuetype SName>(!!0)
    ldstr "SName"
    call void Program::Check(string, string, string)
    ldstr "generic struct over T, class"
    newobj instance void Derived::.ctor()
    call string C::WrapName<class Base>(!!0)
    ldstr "wrap derived"
    call void Program::Check(string, string, string)
    ldstr "generic struct over T, other class"
    newobj instance void Other::.ctor()
    call string C::WrapName<class Other>(!!0)
    ldstr "wrap other"
    call void Program::Check(string, string, string)
    ldstr "generic struct over T, boxed"
    newobj instance void Base::.ctor()
    call bool C::WrapType<class Base>(!!0)
    newobj instance void Other::.ctor()
    call bool C::WrapType<class Other>(!!0)
    and
    ldc.i4.7
    call valuetype SName Program::MakeS(int32)
    call bool C::WrapType<valuetype SName>(!!0)
    and
    brtrue.s BOXED_OK
    ldstr "wrong type"
    br.s BOXED_DONE
  BOXED_OK:
    ldstr "right type"
  BOXED_DONE:
    ldstr "right type"
    call void Program::Check(string, string, string)
    ldstr "generic struct over T, struct"
    ldc.i4.7
    call valuetype SName Program::MakeS(int32)
    call string C::WrapName<valuetype SName>(!!0)
    ldstr "wrap struct 7"
    call void Program::Check(string, string, string)
    ldstr "class type parameter, class"
    newobj instance void Derived::.ctor()
    call string C::HolderName<class Base>(!!0)
    ldstr "derived"
    call void Program::Check(string, string, string)
    ldstr "class type parameter, struct"
    ldstr "kept"
    call valuetype RName Program::MakeR(string)
    call string C::HolderName<valuetype RName>(!!0)
    ldstr "kept"
    call void Program::Check(string, string, string)
    ldc.i4.0
    ret
  }
}
