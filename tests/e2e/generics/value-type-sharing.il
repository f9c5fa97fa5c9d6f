// Generic classes and methods over value types of every kind and over a
// reference type: each instantiation must see its own type argument whether
// its code is compiled for it alone or shared with other instantiations (the
// partial-sharing row shares primitive instantiations). Checked per type:
// instance and static fields per instantiation, default(T), box and
// unbox.any of T, arrays of T, sizeof(T), a constrained. call, a generic
// virtual method and a generic method building T[]: one Check_<type> method
// per type argument, alike but for the type and its values.
// rows: plain gc-debug no-inline partial-sharing
// expect-stdout: int8 ok
// expect-stdout: uint8 ok
// expect-stdout: int16 ok
// expect-stdout: int32 ok
// expect-stdout: int64 ok
// expect-stdout: float32 ok
// expect-stdout: float64 ok
// expect-stdout: Small ok
// expect-stdout: Large ok
// expect-stdout: WithRef ok
// expect-stdout: string ok
.assembly extern System.Private.CoreLib {}
.assembly ValueTypeSharing {}

.class public sequential ansi sealed beforefieldinit Small extends [System.Private.CoreLib]System.ValueType {
  .field public int32 x
  .field public int16 y
  .method public hidebysig virtual instance int32 GetHashCode() cil managed {
    ldarg.0
    ldfld int32 Small::x
    ldc.i4 1000
    add
    ret
  }
}
.class public sequential ansi sealed beforefieldinit Large extends [System.Private.CoreLib]System.ValueType {
  .field public int64 p
  .field public int64 q
  .field public int64 r
  .field public int64 s
  .field public int64 t
  .method public hidebysig virtual instance int32 GetHashCode() cil managed {
    ldarg.0
    ldfld int64 Large::p
    conv.i4
    ldc.i4 1000
    add
    ret
  }
}
.class public sequential ansi sealed beforefieldinit WithRef extends [System.Private.CoreLib]System.ValueType {
  .field public string s
  .field public int32 n
  .method public hidebysig virtual instance int32 GetHashCode() cil managed {
    ldarg.0
    ldfld int32 WithRef::n
    ldc.i4 1000
    add
    ret
  }
}

.class public auto ansi beforefieldinit Base extends [System.Private.CoreLib]System.Object {
  .method public hidebysig newslot virtual instance !!U Pick<U>(!!U a, !!U b) cil managed {
    ldarg.1
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi beforefieldinit Derived extends Base {
  .method public hidebysig virtual instance !!U Pick<U>(!!U a, !!U b) cil managed {
    ldarg.2
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void Base::.ctor()
    ret
  }
}

.class public auto ansi beforefieldinit 'Cell`1'<T> extends [System.Private.CoreLib]System.Object {
  .field private !T item
  .field public static int32 made
  .field public static !T last
  .method public hidebysig specialname rtspecialname instance void .ctor(!T item) cil managed noinlining {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0
    ldarg.1
    stfld !0 class 'Cell`1'<!T>::item
    ldsfld int32 class 'Cell`1'<!T>::made
    ldc.i4.1
    add
    stsfld int32 class 'Cell`1'<!T>::made
    ldarg.1
    stsfld !0 class 'Cell`1'<!T>::last
    ret
  }
  .method public hidebysig instance !T Get() cil managed noinlining {
    ldarg.0
    ldfld !0 class 'Cell`1'<!T>::item
    ret
  }
  .method public hidebysig static !T Default() cil managed noinlining {
    .locals init (!T v)
    ldloca.s v
    initobj !T
    ldloc.0
    ret
  }
  .method public hidebysig static object Box(!T v) cil managed noinlining {
    ldarg.0
    box !T
    ret
  }
  .method public hidebysig static !T Unbox(object o) cil managed noinlining {
    ldarg.0
    unbox.any !T
    ret
  }
  .method public hidebysig static !T[] Pair(!T a, !T b) cil managed noinlining {
    .locals init (!T[] arr)
    ldc.i4.2
    newarr !T
    stloc.0
    ldloc.0
    ldc.i4.0
    ldarg.0
    stelem !T
    ldloc.0
    ldc.i4.1
    ldarg.1
    stelem !T
    ldloc.0
    ret
  }
  .method public hidebysig static !T At(!T[] arr, int32 i) cil managed noinlining {
    ldarg.0
    ldarg.1
    ldelem !T
    ret
  }
  .method public hidebysig static int32 Size() cil managed noinlining {
    sizeof !T
    ret
  }
  .method public hidebysig static int32 Hash(!T v) cil managed noinlining {
    ldarga.s v
    constrained. !T
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    ret
  }
  .method public hidebysig static !T PickVia(class Base chooser, !T a, !T b) cil managed noinlining {
    ldarg.0
    ldarg.1
    ldarg.2
    callvirt instance !!0 Base::Pick<!T>(!!0, !!0)
    ret
  }
}

.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static !!T Second<T>(!!T a, !!T b) cil managed noinlining {
    .locals init (!!T[] arr, !!T zero)
    ldc.i4.3
    newarr !!T
    stloc.0
    ldloc.0
    ldc.i4.1
    ldarg.1
    stelem !!T
    ldloc.0
    ldc.i4.2
    ldelem !!T
    stloc.1
    ldloc.0
    ldc.i4.1
    ldelem !!T
    ret
  }
  .method public hidebysig static void Fail(string type, string check) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method public hidebysig static bool Same(valuetype Small x, valuetype Small y) cil managed {
    ldarga.s x
    ldfld int32 Small::x
    ldarga.s y
    ldfld int32 Small::x
    bne.un NO
    ldarga.s x
    ldfld int16 Small::y
    ldarga.s y
    ldfld int16 Small::y
    bne.un NO
    ldc.i4.1
    ret
  NO:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool Same(valuetype Large x, valuetype Large y) cil managed {
    ldarga.s x
    ldfld int64 Large::p
    ldarga.s y
    ldfld int64 Large::p
    bne.un NO
    ldarga.s x
    ldfld int64 Large::q
    ldarga.s y
    ldfld int64 Large::q
    bne.un NO
    ldarga.s x
    ldfld int64 Large::r
    ldarga.s y
    ldfld int64 Large::r
    bne.un NO
    ldarga.s x
    ldfld int64 Large::s
    ldarga.s y
    ldfld int64 Large::s
    bne.un NO
    ldarga.s x
    ldfld int64 Large::t
    ldarga.s y
    ldfld int64 Large::t
    bne.un NO
    ldc.i4.1
    ret
  NO:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool Same(valuetype WithRef x, valuetype WithRef y) cil managed {
    ldarga.s x
    ldfld string WithRef::s
    ldarga.s y
    ldfld string WithRef::s
    bne.un NO
    ldarga.s x
    ldfld int32 WithRef::n
    ldarga.s y
    ldfld int32 WithRef::n
    bne.un NO
    ldc.i4.1
    ret
  NO:
    ldc.i4.0
    ret
  }
  .method public hidebysig static int32 Check_int8() cil managed {
    .maxstack 8
    .locals init (int8 a, int8 b, int8 z, int8[] arr, int32 fails)
    ldc.i4.s -5
    stloc.0
    ldc.i4.s 100
    stloc.1
    ldloc.0
    newobj instance void class 'Cell`1'<int8>::.ctor(!0)
    callvirt instance !0 class 'Cell`1'<int8>::Get()
    ldloc.0
    ceq
    brtrue L1
    ldstr "int8"
    ldstr ": field failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L1:
    ldloc.1
    newobj instance void class 'Cell`1'<int8>::.ctor(!0)
    pop
    ldsfld int32 class 'Cell`1'<int8>::made
    ldc.i4.2
    ceq
    brtrue L2
    ldstr "int8"
    ldstr ": static count failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L2:
    ldsfld !0 class 'Cell`1'<int8>::last
    ldloc.1
    ceq
    brtrue L3
    ldstr "int8"
    ldstr ": static of T failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L3:
    call !0 class 'Cell`1'<int8>::Default()
    ldloc.2
    ceq
    brtrue L4
    ldstr "int8"
    ldstr ": default failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L4:
    ldloc.0
    call object class 'Cell`1'<int8>::Box(!0)
    call !0 class 'Cell`1'<int8>::Unbox(object)
    ldloc.0
    ceq
    brtrue L5
    ldstr "int8"
    ldstr ": box failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L5:
    ldloc.0
    ldloc.1
    call !0[] class 'Cell`1'<int8>::Pair(!0, !0)
    stloc.3
    ldloc.3
    ldlen
    conv.i4
    ldc.i4.2
    ceq
    brtrue L6
    ldstr "int8"
    ldstr ": array length failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L6:
    ldloc.3
    ldc.i4.1
    call !0 class 'Cell`1'<int8>::At(!0[], int32)
    ldloc.1
    ceq
    brtrue L7
    ldstr "int8"
    ldstr ": array element failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L7:
    ldloc.3
    ldc.i4.0
    ldelem int8
    ldloc.0
    ceq
    brtrue L8
    ldstr "int8"
    ldstr ": array element here failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L8:
    call int32 class 'Cell`1'<int8>::Size()
    ldc.i4 1
    ceq
    brtrue L9
    ldstr "int8"
    ldstr ": sizeof failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L9:
    ldloc.0
    call int32 class 'Cell`1'<int8>::Hash(!0)
    ldloc.0
    box int8
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    ceq
    brtrue L10
    ldstr "int8"
    ldstr ": constrained failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L10:
    newobj instance void Derived::.ctor()
    ldloc.0
    ldloc.1
    call !0 class 'Cell`1'<int8>::PickVia(class Base, !0, !0)
    ldloc.1
    ceq
    brtrue L11
    ldstr "int8"
    ldstr ": generic virtual failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L11:
    ldloc.0
    ldloc.1
    call !!0 Program::Second<int8>(!!0, !!0)
    ldloc.1
    ceq
    brtrue L12
    ldstr "int8"
    ldstr ": generic method failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L12:
    ldloc.s fails
    ret
  }
  .method public hidebysig static int32 Check_uint8() cil managed {
    .maxstack 8
    .locals init (uint8 a, uint8 b, uint8 z, uint8[] arr, int32 fails)
    ldc.i4 200
    stloc.0
    ldc.i4.7
    stloc.1
    ldloc.0
    newobj instance void class 'Cell`1'<uint8>::.ctor(!0)
    callvirt instance !0 class 'Cell`1'<uint8>::Get()
    ldloc.0
    ceq
    brtrue L13
    ldstr "uint8"
    ldstr ": field failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L13:
    ldloc.1
    newobj instance void class 'Cell`1'<uint8>::.ctor(!0)
    pop
    ldsfld int32 class 'Cell`1'<uint8>::made
    ldc.i4.2
    ceq
    brtrue L14
    ldstr "uint8"
    ldstr ": static count failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L14:
    ldsfld !0 class 'Cell`1'<uint8>::last
    ldloc.1
    ceq
    brtrue L15
    ldstr "uint8"
    ldstr ": static of T failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L15:
    call !0 class 'Cell`1'<uint8>::Default()
    ldloc.2
    ceq
    brtrue L16
    ldstr "uint8"
    ldstr ": default failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L16:
    ldloc.0
    call object class 'Cell`1'<uint8>::Box(!0)
    call !0 class 'Cell`1'<uint8>::Unbox(object)
    ldloc.0
    ceq
    brtrue L17
    ldstr "uint8"
    ldstr ": box failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L17:
    ldloc.0
    ldloc.1
    call !0[] class 'Cell`1'<uint8>::Pair(!0, !0)
    stloc.3
    ldloc.3
    ldlen
    conv.i4
    ldc.i4.2
    ceq
    brtrue L18
    ldstr "uint8"
    ldstr ": array length failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L18:
    ldloc.3
    ldc.i4.1
    call !0 class 'Cell`1'<uint8>::At(!0[], int32)
    ldloc.1
    ceq
    brtrue L19
    ldstr "uint8"
    ldstr ": array element failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L19:
    ldloc.3
    ldc.i4.0
    ldelem uint8
    ldloc.0
    ceq
    brtrue L20
    ldstr "uint8"
    ldstr ": array element here failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L20:
    call int32 class 'Cell`1'<uint8>::Size()
    ldc.i4 1
    ceq
    brtrue L21
    ldstr "uint8"
    ldstr ": sizeof failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L21:
    ldloc.0
    call int32 class 'Cell`1'<uint8>::Hash(!0)
    ldloc.0
    box uint8
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    ceq
    brtrue L22
    ldstr "uint8"
    ldstr ": constrained failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L22:
    newobj instance void Derived::.ctor()
    ldloc.0
    ldloc.1
    call !0 class 'Cell`1'<uint8>::PickVia(class Base, !0, !0)
    ldloc.1
    ceq
    brtrue L23
    ldstr "uint8"
    ldstr ": generic virtual failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L23:
    ldloc.0
    ldloc.1
    call !!0 Program::Second<uint8>(!!0, !!0)
    ldloc.1
    ceq
    brtrue L24
    ldstr "uint8"
    ldstr ": generic method failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L24:
    ldloc.s fails
    ret
  }
  .method public hidebysig static int32 Check_int16() cil managed {
    .maxstack 8
    .locals init (int16 a, int16 b, int16 z, int16[] arr, int32 fails)
    ldc.i4 -300
    stloc.0
    ldc.i4 1200
    stloc.1
    ldloc.0
    newobj instance void class 'Cell`1'<int16>::.ctor(!0)
    callvirt instance !0 class 'Cell`1'<int16>::Get()
    ldloc.0
    ceq
    brtrue L25
    ldstr "int16"
    ldstr ": field failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L25:
    ldloc.1
    newobj instance void class 'Cell`1'<int16>::.ctor(!0)
    pop
    ldsfld int32 class 'Cell`1'<int16>::made
    ldc.i4.2
    ceq
    brtrue L26
    ldstr "int16"
    ldstr ": static count failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L26:
    ldsfld !0 class 'Cell`1'<int16>::last
    ldloc.1
    ceq
    brtrue L27
    ldstr "int16"
    ldstr ": static of T failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L27:
    call !0 class 'Cell`1'<int16>::Default()
    ldloc.2
    ceq
    brtrue L28
    ldstr "int16"
    ldstr ": default failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L28:
    ldloc.0
    call object class 'Cell`1'<int16>::Box(!0)
    call !0 class 'Cell`1'<int16>::Unbox(object)
    ldloc.0
    ceq
    brtrue L29
    ldstr "int16"
    ldstr ": box failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L29:
    ldloc.0
    ldloc.1
    call !0[] class 'Cell`1'<int16>::Pair(!0, !0)
    stloc.3
    ldloc.3
    ldlen
    conv.i4
    ldc.i4.2
    ceq
    brtrue L30
    ldstr "int16"
    ldstr ": array length failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L30:
    ldloc.3
    ldc.i4.1
    call !0 class 'Cell`1'<int16>::At(!0[], int32)
    ldloc.1
    ceq
    brtrue L31
    ldstr "int16"
    ldstr ": array element failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L31:
    ldloc.3
    ldc.i4.0
    ldelem int16
    ldloc.0
    ceq
    brtrue L32
    ldstr "int16"
    ldstr ": array element here failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L32:
    call int32 class 'Cell`1'<int16>::Size()
    ldc.i4 2
    ceq
    brtrue L33
    ldstr "int16"
    ldstr ": sizeof failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L33:
    ldloc.0
    call int32 class 'Cell`1'<int16>::Hash(!0)
    ldloc.0
    box int16
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    ceq
    brtrue L34
    ldstr "int16"
    ldstr ": constrained failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L34:
    newobj instance void Derived::.ctor()
    ldloc.0
    ldloc.1
    call !0 class 'Cell`1'<int16>::PickVia(class Base, !0, !0)
    ldloc.1
    ceq
    brtrue L35
    ldstr "int16"
    ldstr ": generic virtual failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L35:
    ldloc.0
    ldloc.1
    call !!0 Program::Second<int16>(!!0, !!0)
    ldloc.1
    ceq
    brtrue L36
    ldstr "int16"
    ldstr ": generic method failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L36:
    ldloc.s fails
    ret
  }
  .method public hidebysig static int32 Check_int32() cil managed {
    .maxstack 8
    .locals init (int32 a, int32 b, int32 z, int32[] arr, int32 fails)
    ldc.i4 -70000
    stloc.0
    ldc.i4 123456789
    stloc.1
    ldloc.0
    newobj instance void class 'Cell`1'<int32>::.ctor(!0)
    callvirt instance !0 class 'Cell`1'<int32>::Get()
    ldloc.0
    ceq
    brtrue L37
    ldstr "int32"
    ldstr ": field failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L37:
    ldloc.1
    newobj instance void class 'Cell`1'<int32>::.ctor(!0)
    pop
    ldsfld int32 class 'Cell`1'<int32>::made
    ldc.i4.2
    ceq
    brtrue L38
    ldstr "int32"
    ldstr ": static count failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L38:
    ldsfld !0 class 'Cell`1'<int32>::last
    ldloc.1
    ceq
    brtrue L39
    ldstr "int32"
    ldstr ": static of T failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L39:
    call !0 class 'Cell`1'<int32>::Default()
    ldloc.2
    ceq
    brtrue L40
    ldstr "int32"
    ldstr ": default failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L40:
    ldloc.0
    call object class 'Cell`1'<int32>::Box(!0)
    call !0 class 'Cell`1'<int32>::Unbox(object)
    ldloc.0
    ceq
    brtrue L41
    ldstr "int32"
    ldstr ": box failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L41:
    ldloc.0
    ldloc.1
    call !0[] class 'Cell`1'<int32>::Pair(!0, !0)
    stloc.3
    ldloc.3
    ldlen
    conv.i4
    ldc.i4.2
    ceq
    brtrue L42
    ldstr "int32"
    ldstr ": array length failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L42:
    ldloc.3
    ldc.i4.1
    call !0 class 'Cell`1'<int32>::At(!0[], int32)
    ldloc.1
    ceq
    brtrue L43
    ldstr "int32"
    ldstr ": array element failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L43:
    ldloc.3
    ldc.i4.0
    ldelem int32
    ldloc.0
    ceq
    brtrue L44
    ldstr "int32"
    ldstr ": array element here failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L44:
    call int32 class 'Cell`1'<int32>::Size()
    ldc.i4 4
    ceq
    brtrue L45
    ldstr "int32"
    ldstr ": sizeof failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L45:
    ldloc.0
    call int32 class 'Cell`1'<int32>::Hash(!0)
    ldloc.0
    box int32
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    ceq
    brtrue L46
    ldstr "int32"
    ldstr ": constrained failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L46:
    newobj instance void Derived::.ctor()
    ldloc.0
    ldloc.1
    call !0 class 'Cell`1'<int32>::PickVia(class Base, !0, !0)
    ldloc.1
    ceq
    brtrue L47
    ldstr "int32"
    ldstr ": generic virtual failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L47:
    ldloc.0
    ldloc.1
    call !!0 Program::Second<int32>(!!0, !!0)
    ldloc.1
    ceq
    brtrue L48
    ldstr "int32"
    ldstr ": generic method failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L48:
    ldloc.s fails
    ret
  }
  .method public hidebysig static int32 Check_int64() cil managed {
    .maxstack 8
    .locals init (int64 a, int64 b, int64 z, int64[] arr, int32 fails)
    ldc.i8 -5000000000
    stloc.0
    ldc.i8 78187493530
    stloc.1
    ldloc.0
    newobj instance void class 'Cell`1'<int64>::.ctor(!0)
    callvirt instance !0 class 'Cell`1'<int64>::Get()
    ldloc.0
    ceq
    brtrue L49
    ldstr "int64"
    ldstr ": field failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L49:
    ldloc.1
    newobj instance void class 'Cell`1'<int64>::.ctor(!0)
    pop
    ldsfld int32 class 'Cell`1'<int64>::made
    ldc.i4.2
    ceq
    brtrue L50
    ldstr "int64"
    ldstr ": static count failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L50:
    ldsfld !0 class 'Cell`1'<int64>::last
    ldloc.1
    ceq
    brtrue L51
    ldstr "int64"
    ldstr ": static of T failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L51:
    call !0 class 'Cell`1'<int64>::Default()
    ldloc.2
    ceq
    brtrue L52
    ldstr "int64"
    ldstr ": default failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L52:
    ldloc.0
    call object class 'Cell`1'<int64>::Box(!0)
    call !0 class 'Cell`1'<int64>::Unbox(object)
    ldloc.0
    ceq
    brtrue L53
    ldstr "int64"
    ldstr ": box failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L53:
    ldloc.0
    ldloc.1
    call !0[] class 'Cell`1'<int64>::Pair(!0, !0)
    stloc.3
    ldloc.3
    ldlen
    conv.i4
    ldc.i4.2
    ceq
    brtrue L54
    ldstr "int64"
    ldstr ": array length failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L54:
    ldloc.3
    ldc.i4.1
    call !0 class 'Cell`1'<int64>::At(!0[], int32)
    ldloc.1
    ceq
    brtrue L55
    ldstr "int64"
    ldstr ": array element failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L55:
    ldloc.3
    ldc.i4.0
    ldelem int64
    ldloc.0
    ceq
    brtrue L56
    ldstr "int64"
    ldstr ": array element here failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L56:
    call int32 class 'Cell`1'<int64>::Size()
    ldc.i4 8
    ceq
    brtrue L57
    ldstr "int64"
    ldstr ": sizeof failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L57:
    ldloc.0
    call int32 class 'Cell`1'<int64>::Hash(!0)
    ldloc.0
    box int64
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    ceq
    brtrue L58
    ldstr "int64"
    ldstr ": constrained failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L58:
    newobj instance void Derived::.ctor()
    ldloc.0
    ldloc.1
    call !0 class 'Cell`1'<int64>::PickVia(class Base, !0, !0)
    ldloc.1
    ceq
    brtrue L59
    ldstr "int64"
    ldstr ": generic virtual failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L59:
    ldloc.0
    ldloc.1
    call !!0 Program::Second<int64>(!!0, !!0)
    ldloc.1
    ceq
    brtrue L60
    ldstr "int64"
    ldstr ": generic method failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L60:
    ldloc.s fails
    ret
  }
  .method public hidebysig static int32 Check_float32() cil managed {
    .maxstack 8
    .locals init (float32 a, float32 b, float32 z, float32[] arr, int32 fails)
    ldc.r4 1.5
    stloc.0
    ldc.r4 -2.25
    stloc.1
    ldloc.0
    newobj instance void class 'Cell`1'<float32>::.ctor(!0)
    callvirt instance !0 class 'Cell`1'<float32>::Get()
    ldloc.0
    ceq
    brtrue L61
    ldstr "float32"
    ldstr ": field failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L61:
    ldloc.1
    newobj instance void class 'Cell`1'<float32>::.ctor(!0)
    pop
    ldsfld int32 class 'Cell`1'<float32>::made
    ldc.i4.2
    ceq
    brtrue L62
    ldstr "float32"
    ldstr ": static count failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L62:
    ldsfld !0 class 'Cell`1'<float32>::last
    ldloc.1
    ceq
    brtrue L63
    ldstr "float32"
    ldstr ": static of T failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L63:
    call !0 class 'Cell`1'<float32>::Default()
    ldloc.2
    ceq
    brtrue L64
    ldstr "float32"
    ldstr ": default failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L64:
    ldloc.0
    call object class 'Cell`1'<float32>::Box(!0)
    call !0 class 'Cell`1'<float32>::Unbox(object)
    ldloc.0
    ceq
    brtrue L65
    ldstr "float32"
    ldstr ": box failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L65:
    ldloc.0
    ldloc.1
    call !0[] class 'Cell`1'<float32>::Pair(!0, !0)
    stloc.3
    ldloc.3
    ldlen
    conv.i4
    ldc.i4.2
    ceq
    brtrue L66
    ldstr "float32"
    ldstr ": array length failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L66:
    ldloc.3
    ldc.i4.1
    call !0 class 'Cell`1'<float32>::At(!0[], int32)
    ldloc.1
    ceq
    brtrue L67
    ldstr "float32"
    ldstr ": array element failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L67:
    ldloc.3
    ldc.i4.0
    ldelem float32
    ldloc.0
    ceq
    brtrue L68
    ldstr "float32"
    ldstr ": array element here failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L68:
    call int32 class 'Cell`1'<float32>::Size()
    ldc.i4 4
    ceq
    brtrue L69
    ldstr "float32"
    ldstr ": sizeof failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L69:
    ldloc.0
    call int32 class 'Cell`1'<float32>::Hash(!0)
    ldloc.0
    box float32
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    ceq
    brtrue L70
    ldstr "float32"
    ldstr ": constrained failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L70:
    newobj instance void Derived::.ctor()
    ldloc.0
    ldloc.1
    call !0 class 'Cell`1'<float32>::PickVia(class Base, !0, !0)
    ldloc.1
    ceq
    brtrue L71
    ldstr "float32"
    ldstr ": generic virtual failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L71:
    ldloc.0
    ldloc.1
    call !!0 Program::Second<float32>(!!0, !!0)
    ldloc.1
    ceq
    brtrue L72
    ldstr "float32"
    ldstr ": generic method failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L72:
    ldloc.s fails
    ret
  }
  .method public hidebysig static int32 Check_float64() cil managed {
    .maxstack 8
    .locals init (float64 a, float64 b, float64 z, float64[] arr, int32 fails)
    ldc.r8 3.25
    stloc.0
    ldc.r8 -10000000000.5
    stloc.1
    ldloc.0
    newobj instance void class 'Cell`1'<float64>::.ctor(!0)
    callvirt instance !0 class 'Cell`1'<float64>::Get()
    ldloc.0
    ceq
    brtrue L73
    ldstr "float64"
    ldstr ": field failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L73:
    ldloc.1
    newobj instance void class 'Cell`1'<float64>::.ctor(!0)
    pop
    ldsfld int32 class 'Cell`1'<float64>::made
    ldc.i4.2
    ceq
    brtrue L74
    ldstr "float64"
    ldstr ": static count failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L74:
    ldsfld !0 class 'Cell`1'<float64>::last
    ldloc.1
    ceq
    brtrue L75
    ldstr "float64"
    ldstr ": static of T failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L75:
    call !0 class 'Cell`1'<float64>::Default()
    ldloc.2
    ceq
    brtrue L76
    ldstr "float64"
    ldstr ": default failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L76:
    ldloc.0
    call object class 'Cell`1'<float64>::Box(!0)
    call !0 class 'Cell`1'<float64>::Unbox(object)
    ldloc.0
    ceq
    brtrue L77
    ldstr "float64"
    ldstr ": box failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L77:
    ldloc.0
    ldloc.1
    call !0[] class 'Cell`1'<float64>::Pair(!0, !0)
    stloc.3
    ldloc.3
    ldlen
    conv.i4
    ldc.i4.2
    ceq
    brtrue L78
    ldstr "float64"
    ldstr ": array length failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L78:
    ldloc.3
    ldc.i4.1
    call !0 class 'Cell`1'<float64>::At(!0[], int32)
    ldloc.1
    ceq
    brtrue L79
    ldstr "float64"
    ldstr ": array element failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L79:
    ldloc.3
    ldc.i4.0
    ldelem float64
    ldloc.0
    ceq
    brtrue L80
    ldstr "float64"
    ldstr ": array element here failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L80:
    call int32 class 'Cell`1'<float64>::Size()
    ldc.i4 8
    ceq
    brtrue L81
    ldstr "float64"
    ldstr ": sizeof failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L81:
    ldloc.0
    call int32 class 'Cell`1'<float64>::Hash(!0)
    ldloc.0
    box float64
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    ceq
    brtrue L82
    ldstr "float64"
    ldstr ": constrained failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L82:
    newobj instance void Derived::.ctor()
    ldloc.0
    ldloc.1
    call !0 class 'Cell`1'<float64>::PickVia(class Base, !0, !0)
    ldloc.1
    ceq
    brtrue L83
    ldstr "float64"
    ldstr ": generic virtual failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L83:
    ldloc.0
    ldloc.1
    call !!0 Program::Second<float64>(!!0, !!0)
    ldloc.1
    ceq
    brtrue L84
    ldstr "float64"
    ldstr ": generic method failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L84:
    ldloc.s fails
    ret
  }
  .method public hidebysig static int32 Check_Small() cil managed {
    .maxstack 8
    .locals init (valuetype Small a, valuetype Small b, valuetype Small z, valuetype Small[] arr, int32 fails)
    ldloca.s a
    ldc.i4 31
    stfld int32 Small::x
    ldloca.s b
    ldc.i4 62
    stfld int32 Small::x
    ldloca.s a
    ldc.i4 32
    stfld int16 Small::y
    ldloca.s b
    ldc.i4 63
    stfld int16 Small::y
    ldloc.0
    newobj instance void class 'Cell`1'<valuetype Small>::.ctor(!0)
    callvirt instance !0 class 'Cell`1'<valuetype Small>::Get()
    ldloc.0
    call bool Program::Same(valuetype Small, valuetype Small)
    brtrue L85
    ldstr "Small"
    ldstr ": field failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L85:
    ldloc.1
    newobj instance void class 'Cell`1'<valuetype Small>::.ctor(!0)
    pop
    ldsfld int32 class 'Cell`1'<valuetype Small>::made
    ldc.i4.2
    ceq
    brtrue L86
    ldstr "Small"
    ldstr ": static count failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L86:
    ldsfld !0 class 'Cell`1'<valuetype Small>::last
    ldloc.1
    call bool Program::Same(valuetype Small, valuetype Small)
    brtrue L87
    ldstr "Small"
    ldstr ": static of T failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L87:
    call !0 class 'Cell`1'<valuetype Small>::Default()
    ldloc.2
    call bool Program::Same(valuetype Small, valuetype Small)
    brtrue L88
    ldstr "Small"
    ldstr ": default failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L88:
    ldloc.0
    call object class 'Cell`1'<valuetype Small>::Box(!0)
    call !0 class 'Cell`1'<valuetype Small>::Unbox(object)
    ldloc.0
    call bool Program::Same(valuetype Small, valuetype Small)
    brtrue L89
    ldstr "Small"
    ldstr ": box failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L89:
    ldloc.0
    ldloc.1
    call !0[] class 'Cell`1'<valuetype Small>::Pair(!0, !0)
    stloc.3
    ldloc.3
    ldlen
    conv.i4
    ldc.i4.2
    ceq
    brtrue L90
    ldstr "Small"
    ldstr ": array length failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L90:
    ldloc.3
    ldc.i4.1
    call !0 class 'Cell`1'<valuetype Small>::At(!0[], int32)
    ldloc.1
    call bool Program::Same(valuetype Small, valuetype Small)
    brtrue L91
    ldstr "Small"
    ldstr ": array element failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L91:
    ldloc.3
    ldc.i4.0
    ldelem valuetype Small
    ldloc.0
    call bool Program::Same(valuetype Small, valuetype Small)
    brtrue L92
    ldstr "Small"
    ldstr ": array element here failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L92:
    call int32 class 'Cell`1'<valuetype Small>::Size()
    ldc.i4 8
    ceq
    brtrue L93
    ldstr "Small"
    ldstr ": sizeof failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L93:
    ldloc.0
    call int32 class 'Cell`1'<valuetype Small>::Hash(!0)
    ldloc.0
    box valuetype Small
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    ceq
    brtrue L94
    ldstr "Small"
    ldstr ": constrained failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L94:
    newobj instance void Derived::.ctor()
    ldloc.0
    ldloc.1
    call !0 class 'Cell`1'<valuetype Small>::PickVia(class Base, !0, !0)
    ldloc.1
    call bool Program::Same(valuetype Small, valuetype Small)
    brtrue L95
    ldstr "Small"
    ldstr ": generic virtual failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L95:
    ldloc.0
    ldloc.1
    call !!0 Program::Second<valuetype Small>(!!0, !!0)
    ldloc.1
    call bool Program::Same(valuetype Small, valuetype Small)
    brtrue L96
    ldstr "Small"
    ldstr ": generic method failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L96:
    ldloc.s fails
    ret
  }
  .method public hidebysig static int32 Check_Large() cil managed {
    .maxstack 8
    .locals init (valuetype Large a, valuetype Large b, valuetype Large z, valuetype Large[] arr, int32 fails)
    ldloca.s a
    ldc.i8 1000003
    stfld int64 Large::p
    ldloca.s b
    ldc.i8 2000006
    stfld int64 Large::p
    ldloca.s a
    ldc.i8 1007922
    stfld int64 Large::q
    ldloca.s b
    ldc.i8 2007925
    stfld int64 Large::q
    ldloca.s a
    ldc.i8 1015841
    stfld int64 Large::r
    ldloca.s b
    ldc.i8 2015844
    stfld int64 Large::r
    ldloca.s a
    ldc.i8 1023760
    stfld int64 Large::s
    ldloca.s b
    ldc.i8 2023763
    stfld int64 Large::s
    ldloca.s a
    ldc.i8 1031679
    stfld int64 Large::t
    ldloca.s b
    ldc.i8 2031682
    stfld int64 Large::t
    ldloc.0
    newobj instance void class 'Cell`1'<valuetype Large>::.ctor(!0)
    callvirt instance !0 class 'Cell`1'<valuetype Large>::Get()
    ldloc.0
    call bool Program::Same(valuetype Large, valuetype Large)
    brtrue L97
    ldstr "Large"
    ldstr ": field failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L97:
    ldloc.1
    newobj instance void class 'Cell`1'<valuetype Large>::.ctor(!0)
    pop
    ldsfld int32 class 'Cell`1'<valuetype Large>::made
    ldc.i4.2
    ceq
    brtrue L98
    ldstr "Large"
    ldstr ": static count failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L98:
    ldsfld !0 class 'Cell`1'<valuetype Large>::last
    ldloc.1
    call bool Program::Same(valuetype Large, valuetype Large)
    brtrue L99
    ldstr "Large"
    ldstr ": static of T failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L99:
    call !0 class 'Cell`1'<valuetype Large>::Default()
    ldloc.2
    call bool Program::Same(valuetype Large, valuetype Large)
    brtrue L100
    ldstr "Large"
    ldstr ": default failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L100:
    ldloc.0
    call object class 'Cell`1'<valuetype Large>::Box(!0)
    call !0 class 'Cell`1'<valuetype Large>::Unbox(object)
    ldloc.0
    call bool Program::Same(valuetype Large, valuetype Large)
    brtrue L101
    ldstr "Large"
    ldstr ": box failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L101:
    ldloc.0
    ldloc.1
    call !0[] class 'Cell`1'<valuetype Large>::Pair(!0, !0)
    stloc.3
    ldloc.3
    ldlen
    conv.i4
    ldc.i4.2
    ceq
    brtrue L102
    ldstr "Large"
    ldstr ": array length failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L102:
    ldloc.3
    ldc.i4.1
    call !0 class 'Cell`1'<valuetype Large>::At(!0[], int32)
    ldloc.1
    call bool Program::Same(valuetype Large, valuetype Large)
    brtrue L103
    ldstr "Large"
    ldstr ": array element failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L103:
    ldloc.3
    ldc.i4.0
    ldelem valuetype Large
    ldloc.0
    call bool Program::Same(valuetype Large, valuetype Large)
    brtrue L104
    ldstr "Large"
    ldstr ": array element here failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L104:
    call int32 class 'Cell`1'<valuetype Large>::Size()
    ldc.i4 40
    ceq
    brtrue L105
    ldstr "Large"
    ldstr ": sizeof failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L105:
    ldloc.0
    call int32 class 'Cell`1'<valuetype Large>::Hash(!0)
    ldloc.0
    box valuetype Large
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    ceq
    brtrue L106
    ldstr "Large"
    ldstr ": constrained failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L106:
    newobj instance void Derived::.ctor()
    ldloc.0
    ldloc.1
    call !0 class 'Cell`1'<valuetype Large>::PickVia(class Base, !0, !0)
    ldloc.1
    call bool Program::Same(valuetype Large, valuetype Large)
    brtrue L107
    ldstr "Large"
    ldstr ": generic virtual failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L107:
    ldloc.0
    ldloc.1
    call !!0 Program::Second<valuetype Large>(!!0, !!0)
    ldloc.1
    call bool Program::Same(valuetype Large, valuetype Large)
    brtrue L108
    ldstr "Large"
    ldstr ": generic method failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L108:
    ldloc.s fails
    ret
  }
  .method public hidebysig static int32 Check_WithRef() cil managed {
    .maxstack 8
    .locals init (valuetype WithRef a, valuetype WithRef b, valuetype WithRef z, valuetype WithRef[] arr, int32 fails)
    ldloca.s a
    ldstr "s10"
    stfld string WithRef::s
    ldloca.s b
    ldstr "s20"
    stfld string WithRef::s
    ldloca.s a
    ldc.i4 32
    stfld int32 WithRef::n
    ldloca.s b
    ldc.i4 63
    stfld int32 WithRef::n
    ldloc.0
    newobj instance void class 'Cell`1'<valuetype WithRef>::.ctor(!0)
    callvirt instance !0 class 'Cell`1'<valuetype WithRef>::Get()
    ldloc.0
    call bool Program::Same(valuetype WithRef, valuetype WithRef)
    brtrue L109
    ldstr "WithRef"
    ldstr ": field failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L109:
    ldloc.1
    newobj instance void class 'Cell`1'<valuetype WithRef>::.ctor(!0)
    pop
    ldsfld int32 class 'Cell`1'<valuetype WithRef>::made
    ldc.i4.2
    ceq
    brtrue L110
    ldstr "WithRef"
    ldstr ": static count failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L110:
    ldsfld !0 class 'Cell`1'<valuetype WithRef>::last
    ldloc.1
    call bool Program::Same(valuetype WithRef, valuetype WithRef)
    brtrue L111
    ldstr "WithRef"
    ldstr ": static of T failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L111:
    call !0 class 'Cell`1'<valuetype WithRef>::Default()
    ldloc.2
    call bool Program::Same(valuetype WithRef, valuetype WithRef)
    brtrue L112
    ldstr "WithRef"
    ldstr ": default failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L112:
    ldloc.0
    call object class 'Cell`1'<valuetype WithRef>::Box(!0)
    call !0 class 'Cell`1'<valuetype WithRef>::Unbox(object)
    ldloc.0
    call bool Program::Same(valuetype WithRef, valuetype WithRef)
    brtrue L113
    ldstr "WithRef"
    ldstr ": box failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L113:
    ldloc.0
    ldloc.1
    call !0[] class 'Cell`1'<valuetype WithRef>::Pair(!0, !0)
    stloc.3
    ldloc.3
    ldlen
    conv.i4
    ldc.i4.2
    ceq
    brtrue L114
    ldstr "WithRef"
    ldstr ": array length failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L114:
    ldloc.3
    ldc.i4.1
    call !0 class 'Cell`1'<valuetype WithRef>::At(!0[], int32)
    ldloc.1
    call bool Program::Same(valuetype WithRef, valuetype WithRef)
    brtrue L115
    ldstr "WithRef"
    ldstr ": array element failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L115:
    ldloc.3
    ldc.i4.0
    ldelem valuetype WithRef
    ldloc.0
    call bool Program::Same(valuetype WithRef, valuetype WithRef)
    brtrue L116
    ldstr "WithRef"
    ldstr ": array element here failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L116:
    call int32 class 'Cell`1'<valuetype WithRef>::Size()
    ldc.i4 16
    ceq
    brtrue L117
    ldstr "WithRef"
    ldstr ": sizeof failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L117:
    ldloc.0
    call int32 class 'Cell`1'<valuetype WithRef>::Hash(!0)
    ldloc.0
    box valuetype WithRef
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    ceq
    brtrue L118
    ldstr "WithRef"
    ldstr ": constrained failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L118:
    newobj instance void Derived::.ctor()
    ldloc.0
    ldloc.1
    call !0 class 'Cell`1'<valuetype WithRef>::PickVia(class Base, !0, !0)
    ldloc.1
    call bool Program::Same(valuetype WithRef, valuetype WithRef)
    brtrue L119
    ldstr "WithRef"
    ldstr ": generic virtual failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L119:
    ldloc.0
    ldloc.1
    call !!0 Program::Second<valuetype WithRef>(!!0, !!0)
    ldloc.1
    call bool Program::Same(valuetype WithRef, valuetype WithRef)
    brtrue L120
    ldstr "WithRef"
    ldstr ": generic method failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L120:
    ldloc.s fails
    ret
  }
  .method public hidebysig static int32 Check_string() cil managed {
    .maxstack 8
    .locals init (string a, string b, string z, string[] arr, int32 fails)
    ldstr "alpha"
    stloc.0
    ldstr "beta"
    stloc.1
    ldloc.0
    newobj instance void class 'Cell`1'<string>::.ctor(!0)
    callvirt instance !0 class 'Cell`1'<string>::Get()
    ldloc.0
    ceq
    brtrue L121
    ldstr "string"
    ldstr ": field failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L121:
    ldloc.1
    newobj instance void class 'Cell`1'<string>::.ctor(!0)
    pop
    ldsfld int32 class 'Cell`1'<string>::made
    ldc.i4.2
    ceq
    brtrue L122
    ldstr "string"
    ldstr ": static count failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L122:
    ldsfld !0 class 'Cell`1'<string>::last
    ldloc.1
    ceq
    brtrue L123
    ldstr "string"
    ldstr ": static of T failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L123:
    call !0 class 'Cell`1'<string>::Default()
    ldloc.2
    ceq
    brtrue L124
    ldstr "string"
    ldstr ": default failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L124:
    ldloc.0
    call object class 'Cell`1'<string>::Box(!0)
    call !0 class 'Cell`1'<string>::Unbox(object)
    ldloc.0
    ceq
    brtrue L125
    ldstr "string"
    ldstr ": box failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L125:
    ldloc.0
    ldloc.1
    call !0[] class 'Cell`1'<string>::Pair(!0, !0)
    stloc.3
    ldloc.3
    ldlen
    conv.i4
    ldc.i4.2
    ceq
    brtrue L126
    ldstr "string"
    ldstr ": array length failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L126:
    ldloc.3
    ldc.i4.1
    call !0 class 'Cell`1'<string>::At(!0[], int32)
    ldloc.1
    ceq
    brtrue L127
    ldstr "string"
    ldstr ": array element failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L127:
    ldloc.3
    ldc.i4.0
    ldelem string
    ldloc.0
    ceq
    brtrue L128
    ldstr "string"
    ldstr ": array element here failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L128:
    call int32 class 'Cell`1'<string>::Size()
    ldc.i4 8
    ceq
    brtrue L129
    ldstr "string"
    ldstr ": sizeof failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L129:
    ldloc.0
    call int32 class 'Cell`1'<string>::Hash(!0)
    ldloc.0
    box string
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    ceq
    brtrue L130
    ldstr "string"
    ldstr ": constrained failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L130:
    newobj instance void Derived::.ctor()
    ldloc.0
    ldloc.1
    call !0 class 'Cell`1'<string>::PickVia(class Base, !0, !0)
    ldloc.1
    ceq
    brtrue L131
    ldstr "string"
    ldstr ": generic virtual failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L131:
    ldloc.0
    ldloc.1
    call !!0 Program::Second<string>(!!0, !!0)
    ldloc.1
    ceq
    brtrue L132
    ldstr "string"
    ldstr ": generic method failed\n"
    call void Program::Fail(string, string)
    ldloc.s fails
    ldc.i4.1
    add
    stloc.s fails
  L132:
    ldloc.s fails
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (int32 fails)
    call int32 Program::Check_int8()
    dup
    ldloc.0
    add
    stloc.0
    brtrue L133
    ldstr "int8 ok\n"
    call void Vexa.TestHost::Write(string)
  L133:
    call int32 Program::Check_uint8()
    dup
    ldloc.0
    add
    stloc.0
    brtrue L135
    ldstr "uint8 ok\n"
    call void Vexa.TestHost::Write(string)
  L135:
    call int32 Program::Check_int16()
    dup
    ldloc.0
    add
    stloc.0
    brtrue L137
    ldstr "int16 ok\n"
    call void Vexa.TestHost::Write(string)
  L137:
    call int32 Program::Check_int32()
    dup
    ldloc.0
    add
    stloc.0
    brtrue L139
    ldstr "int32 ok\n"
    call void Vexa.TestHost::Write(string)
  L139:
    call int32 Program::Check_int64()
    dup
    ldloc.0
    add
    stloc.0
    brtrue L141
    ldstr "int64 ok\n"
    call void Vexa.TestHost::Write(string)
  L141:
    call int32 Program::Check_float32()
    dup
    ldloc.0
    add
    stloc.0
    brtrue L143
    ldstr "float32 ok\n"
    call void Vexa.TestHost::Write(string)
  L143:
    call int32 Program::Check_float64()
    dup
    ldloc.0
    add
    stloc.0
    brtrue L145
    ldstr "float64 ok\n"
    call void Vexa.TestHost::Write(string)
  L145:
    call int32 Program::Check_Small()
    dup
    ldloc.0
    add
    stloc.0
    brtrue L147
    ldstr "Small ok\n"
    call void Vexa.TestHost::Write(string)
  L147:
    call int32 Program::Check_Large()
    dup
    ldloc.0
    add
    stloc.0
    brtrue L149
    ldstr "Large ok\n"
    call void Vexa.TestHost::Write(string)
  L149:
    call int32 Program::Check_WithRef()
    dup
    ldloc.0
    add
    stloc.0
    brtrue L151
    ldstr "WithRef ok\n"
    call void Vexa.TestHost::Write(string)
  L151:
    call int32 Program::Check_string()
    dup
    ldloc.0
    add
    stloc.0
    brtrue L153
    ldstr "string ok\n"
    call void Vexa.TestHost::Write(string)
  L153:
    ldloc.0
    ret
  }
}
