// Shared generic code entered every way a caller can reach it: a virtual
// call through the vtable (the base method and a generic subclass's
// override), an interface call, a delegate over the method (ldftn) and over
// the override (ldvirtftn), and from shared code of another instantiation.
// Each body runs shared and finds its own instantiation's T; shared code
// also takes the address of a method of its instantiation (ldftn) for a
// delegate, and calls through constrained. T. A generic method whose body the
// shared compile does not handle (ldtoken of a method of its instantiation)
// is compiled per instantiation instead. Shared code
// makes interface calls of a generic interface and generic virtual calls
// whose method depends on its instantiation.
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly SharedEntryPaths {}

.class interface public abstract auto ansi IMake {
  .method public hidebysig newslot abstract virtual instance object Make() cil managed {}
}
.class interface public abstract auto ansi 'IHold`1'<T> {
  .method public hidebysig newslot abstract virtual instance object Hold() cil managed {}
}
.class public auto ansi beforefieldinit 'Holder`1'<T> extends [System.Private.CoreLib]System.Object implements class 'IHold`1'<!T> {
  // T[][]
  .method public hidebysig newslot virtual final instance object Hold() cil managed noinlining {
    ldc.i4.1
    newarr !T[]
    ret
  }
  // U[]
  .method public hidebysig newslot virtual instance object Wrap<U>() cil managed noinlining {
    ldc.i4.1
    newarr !!U
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi sealed Maker extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed {}
  .method public hidebysig newslot virtual instance object Invoke() runtime managed {}
}
.class public auto ansi beforefieldinit 'Base`1'<T> extends [System.Private.CoreLib]System.Object implements IMake {
  // T[]
  .method public hidebysig newslot virtual instance object Kind() cil managed noinlining {
    ldc.i4.1
    newarr !T
    ret
  }
  // The interface method: T[] as well, through a non-virtual call of Base's
  // Kind (a subclass's override is not called).
  .method public hidebysig newslot virtual final instance object Make() cil managed noinlining {
    ldarg.0
    call instance object class 'Base`1'<!T>::Kind()
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi beforefieldinit 'Derived`1'<T> extends class 'Base`1'<!T> {
  // T[][]
  .method public hidebysig virtual instance object Kind() cil managed noinlining {
    ldc.i4.1
    newarr !T[]
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void class 'Base`1'<!T>::.ctor()
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // Shared code calling another instantiation's virtual method: Base<T[]>.Kind gives T[][].
  .method public hidebysig static object Nested<T>() cil managed noinlining {
    newobj instance void class 'Base`1'<!!T[]>::.ctor()
    callvirt instance object class 'Base`1'<!!T[]>::Kind()
    ret
  }
  // Holder<T> through its interface IHold<T>.
  .method public hidebysig static object HoldVia<T>() cil managed noinlining {
    newobj instance void class 'Holder`1'<!!T>::.ctor()
    callvirt instance object class 'IHold`1'<!!T>::Hold()
    ret
  }
  // The generic virtual method instantiated over T: T[].
  .method public hidebysig static object WrapVia<T>() cil managed noinlining {
    newobj instance void class 'Holder`1'<object>::.ctor()
    callvirt instance object class 'Holder`1'<object>::Wrap<!!T>()
    ret
  }
  .method public hidebysig static object TypeOfValue<T>(!!T x) cil managed noinlining {
    ldarga.s 0
    constrained. !!T
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ret
  }
  .method public hidebysig static object TypeOfValueToo<T>(!!T x) cil managed noinlining {
    ldtoken method object Program::MakeOne<!!T>()
    pop
    ldarga.s 0
    constrained. !!T
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ret
  }
  .method public hidebysig static object MakeOne<T>() cil managed noinlining {
    ldc.i4.1
    newarr !!T
    ret
  }
  .method public hidebysig static object MakeVia<T>() cil managed noinlining {
    ldnull
    ldftn object Program::MakeOne<!!T>()
    newobj instance void Maker::.ctor(object, native int)
    callvirt instance object Maker::Invoke()
    ret
  }
  .method private hidebysig static bool IsOf(object o, class [System.Private.CoreLib]System.Type t) cil managed {
    ldarg.0
    call instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ldarg.1
    ceq
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 4
    .locals init (class 'Base`1'<string> b, class 'Base`1'<object> d)
    newobj instance void class 'Base`1'<string>::.ctor()
    stloc.0
    newobj instance void class 'Derived`1'<object>::.ctor()
    stloc.1
    // Virtual calls: the base method and the override, each with its T.
    ldloc.0
    callvirt instance object class 'Base`1'<string>::Kind()
    ldtoken string[]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call bool Program::IsOf(object, class [System.Private.CoreLib]System.Type)
    brtrue.s V1
    ldc.i4.1
    ret
  V1:
    ldloc.1
    callvirt instance object class 'Base`1'<object>::Kind()
    ldtoken object[][]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call bool Program::IsOf(object, class [System.Private.CoreLib]System.Type)
    brtrue.s V2
    ldc.i4.2
    ret
  V2:
    // Interface calls.
    ldloc.0
    callvirt instance object IMake::Make()
    ldtoken string[]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call bool Program::IsOf(object, class [System.Private.CoreLib]System.Type)
    brtrue.s I1
    ldc.i4.3
    ret
  I1:
    ldloc.1
    callvirt instance object IMake::Make()
    ldtoken object[]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call bool Program::IsOf(object, class [System.Private.CoreLib]System.Type)
    brtrue.s I2
    ldc.i4.4
    ret
  I2:
    // Delegates: ldftn binds the base method, ldvirtftn the override.
    ldloc.1
    ldftn instance object class 'Base`1'<object>::Kind()
    newobj instance void Maker::.ctor(object, native int)
    callvirt instance object Maker::Invoke()
    ldtoken object[]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call bool Program::IsOf(object, class [System.Private.CoreLib]System.Type)
    brtrue.s D1
    ldc.i4.5
    ret
  D1:
    ldloc.1
    dup
    ldvirtftn instance object class 'Base`1'<object>::Kind()
    newobj instance void Maker::.ctor(object, native int)
    callvirt instance object Maker::Invoke()
    ldtoken object[][]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call bool Program::IsOf(object, class [System.Private.CoreLib]System.Type)
    brtrue.s D2
    ldc.i4.6
    ret
  D2:
    ldloc.0
    ldftn instance object class 'Base`1'<string>::Kind()
    newobj instance void Maker::.ctor(object, native int)
    callvirt instance object Maker::Invoke()
    ldtoken string[]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call bool Program::IsOf(object, class [System.Private.CoreLib]System.Type)
    brtrue.s D3
    ldc.i4.7
    ret
  D3:
    // From shared code: Base<string[]> and Base<object[]> share Kind with the rest.
    call object Program::Nested<string>()
    ldtoken string[][]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call bool Program::IsOf(object, class [System.Private.CoreLib]System.Type)
    brtrue.s N1
    ldc.i4.8
    ret
  N1:
    call object Program::Nested<object>()
    ldtoken object[][]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call bool Program::IsOf(object, class [System.Private.CoreLib]System.Type)
    brtrue.s N2
    ldc.i4.s 9
    ret
  N2:
    call object Program::MakeVia<string>()
    ldtoken string[]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call bool Program::IsOf(object, class [System.Private.CoreLib]System.Type)
    brtrue.s F1
    ldc.i4.s 10
    ret
  F1:
    call object Program::MakeVia<object>()
    ldtoken object[]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call bool Program::IsOf(object, class [System.Private.CoreLib]System.Type)
    brtrue.s F2
    ldc.i4.s 11
    ret
  F2:
    call object Program::HoldVia<string>()
    ldtoken string[][]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call bool Program::IsOf(object, class [System.Private.CoreLib]System.Type)
    brtrue.s G0
    ldc.i4.s 12
    ret
  G0:
    call object Program::HoldVia<object>()
    ldtoken object[][]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call bool Program::IsOf(object, class [System.Private.CoreLib]System.Type)
    brtrue.s G1
    ldc.i4.s 13
    ret
  G1:
    call object Program::WrapVia<string>()
    ldtoken string[]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call bool Program::IsOf(object, class [System.Private.CoreLib]System.Type)
    brtrue.s G2
    ldc.i4.s 14
    ret
  G2:
    call object Program::WrapVia<object>()
    ldtoken object[]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call bool Program::IsOf(object, class [System.Private.CoreLib]System.Type)
    brtrue.s G3
    ldc.i4.s 15
    ret
  G3:
    ldstr "s"
    call object Program::TypeOfValue<string>(!!0)
    ldtoken string
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    brtrue.s H1
    ldc.i4.s 16
    ret
  H1:
    newobj instance void [System.Private.CoreLib]System.Object::.ctor()
    call object Program::TypeOfValue<object>(!!0)
    ldtoken object
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    brtrue.s H2
    ldc.i4.s 17
    ret
  H2:
    ldstr "s"
    call object Program::TypeOfValueToo<string>(!!0)
    ldtoken string
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    brtrue.s H3
    ldc.i4.s 18
    ret
  H3:
    newobj instance void [System.Private.CoreLib]System.Object::.ctor()
    call object Program::TypeOfValueToo<object>(!!0)
    ldtoken object
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    brtrue.s H4
    ldc.i4.s 19
    ret
  H4:
    ldc.i4.0
    ret
  }
}
