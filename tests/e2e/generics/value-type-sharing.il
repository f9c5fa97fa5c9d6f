// Generic classes and methods over value types of every kind and over a
// reference type: each instantiation must see its own type argument whether
// its code is compiled for it alone or shared with other instantiations (the
// partial-sharing row shares primitive instantiations). One generic check,
// run per type argument with two values, the expected sizeof and hash code
// and a comparer: instance and static fields per instantiation, default(T),
// box and unbox.any of T, arrays of T, sizeof(T), a constrained. call, a
// generic virtual method and a generic method building T[]. An enum shares
// its base type's code under partial sharing: its box must still be of the
// enum, and unbox.any and unbox must accept exactly the boxes of its element
// type.
// rows: plain gc-debug no-inline partial-sharing gsharedvt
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
// expect-stdout: Color ok
// expect-stdout: unbox casts ok
.assembly extern System.Private.CoreLib {}
.assembly ValueTypeSharing {}

// The structs: eight bytes, forty bytes, and one holding a reference. Each
// is made from two numbers and hashes to its first field plus 1000.
.class public sequential ansi sealed beforefieldinit Small extends [System.Private.CoreLib]System.ValueType {
  .field public int32 x
  .field public int16 y
  .method public hidebysig specialname rtspecialname instance void .ctor(int64 a, int64 b) cil managed {
    ldarg.0
    ldarg.1
    conv.i4
    stfld int32 Small::x
    ldarg.0
    ldarg.2
    conv.i2
    stfld int16 Small::y
    ret
  }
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
  .method public hidebysig specialname rtspecialname instance void .ctor(int64 a, int64 b) cil managed {
    ldarg.0
    ldarg.1
    stfld int64 Large::p
    ldarg.0
    ldarg.2
    stfld int64 Large::q
    ldarg.0
    ldarg.1
    ldarg.2
    mul
    stfld int64 Large::t
    ret
  }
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
  .method public hidebysig specialname rtspecialname instance void .ctor(int64 a, int64 b) cil managed {
    ldarg.0
    ldarg.1
    brtrue.s ODD
    ldstr "even"
    br.s SET
  ODD:
    ldstr "odd"
  SET:
    stfld string WithRef::s
    ldarg.0
    ldarg.2
    conv.i4
    stfld int32 WithRef::n
    ret
  }
  .method public hidebysig virtual instance int32 GetHashCode() cil managed {
    ldarg.0
    ldfld int32 WithRef::n
    ldc.i4 1000
    add
    ret
  }
}

// Value equality of one type argument, for the checks.
.class interface public abstract auto ansi 'IEq`1'<T> {
  .method public hidebysig newslot abstract virtual instance bool Same(!T x, !T y) cil managed {}
}
.class public auto ansi sealed beforefieldinit Eq_int8 extends [System.Private.CoreLib]System.Object implements class 'IEq`1'<int8> {
  .method public hidebysig newslot virtual final instance bool Same(int8 x, int8 y) cil managed {
    ldarg.1
    ldarg.2
    ceq
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi sealed beforefieldinit Eq_uint8 extends [System.Private.CoreLib]System.Object implements class 'IEq`1'<uint8> {
  .method public hidebysig newslot virtual final instance bool Same(uint8 x, uint8 y) cil managed {
    ldarg.1
    ldarg.2
    ceq
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi sealed beforefieldinit Eq_int16 extends [System.Private.CoreLib]System.Object implements class 'IEq`1'<int16> {
  .method public hidebysig newslot virtual final instance bool Same(int16 x, int16 y) cil managed {
    ldarg.1
    ldarg.2
    ceq
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi sealed beforefieldinit Eq_int32 extends [System.Private.CoreLib]System.Object implements class 'IEq`1'<int32> {
  .method public hidebysig newslot virtual final instance bool Same(int32 x, int32 y) cil managed {
    ldarg.1
    ldarg.2
    ceq
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi sealed beforefieldinit Eq_int64 extends [System.Private.CoreLib]System.Object implements class 'IEq`1'<int64> {
  .method public hidebysig newslot virtual final instance bool Same(int64 x, int64 y) cil managed {
    ldarg.1
    ldarg.2
    ceq
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi sealed beforefieldinit Eq_float32 extends [System.Private.CoreLib]System.Object implements class 'IEq`1'<float32> {
  .method public hidebysig newslot virtual final instance bool Same(float32 x, float32 y) cil managed {
    ldarg.1
    ldarg.2
    ceq
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi sealed beforefieldinit Eq_float64 extends [System.Private.CoreLib]System.Object implements class 'IEq`1'<float64> {
  .method public hidebysig newslot virtual final instance bool Same(float64 x, float64 y) cil managed {
    ldarg.1
    ldarg.2
    ceq
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi sealed beforefieldinit Eq_string extends [System.Private.CoreLib]System.Object implements class 'IEq`1'<string> {
  .method public hidebysig newslot virtual final instance bool Same(string x, string y) cil managed {
    ldarg.1
    ldarg.2
    ceq
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi sealed beforefieldinit Eq_Small extends [System.Private.CoreLib]System.Object implements class 'IEq`1'<valuetype Small> {
  .method public hidebysig newslot virtual final instance bool Same(valuetype Small x, valuetype Small y) cil managed {
    ldarga.s x
    ldfld int32 Small::x
    ldarga.s y
    ldfld int32 Small::x
    bne.un.s NO
    ldarga.s x
    ldfld int16 Small::y
    ldarga.s y
    ldfld int16 Small::y
    bne.un.s NO
    ldc.i4.1
    ret
  NO:
    ldc.i4.0
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi sealed beforefieldinit Eq_Large extends [System.Private.CoreLib]System.Object implements class 'IEq`1'<valuetype Large> {
  .method public hidebysig newslot virtual final instance bool Same(valuetype Large x, valuetype Large y) cil managed {
    ldarga.s x
    ldfld int64 Large::p
    ldarga.s y
    ldfld int64 Large::p
    bne.un.s NO
    ldarga.s x
    ldfld int64 Large::q
    ldarga.s y
    ldfld int64 Large::q
    bne.un.s NO
    ldarga.s x
    ldfld int64 Large::r
    ldarga.s y
    ldfld int64 Large::r
    bne.un.s NO
    ldarga.s x
    ldfld int64 Large::s
    ldarga.s y
    ldfld int64 Large::s
    bne.un.s NO
    ldarga.s x
    ldfld int64 Large::t
    ldarga.s y
    ldfld int64 Large::t
    bne.un.s NO
    ldc.i4.1
    ret
  NO:
    ldc.i4.0
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi sealed beforefieldinit Eq_WithRef extends [System.Private.CoreLib]System.Object implements class 'IEq`1'<valuetype WithRef> {
  .method public hidebysig newslot virtual final instance bool Same(valuetype WithRef x, valuetype WithRef y) cil managed {
    ldarga.s x
    ldfld string WithRef::s
    ldarga.s y
    ldfld string WithRef::s
    bne.un.s NO
    ldarga.s x
    ldfld int32 WithRef::n
    ldarga.s y
    ldfld int32 WithRef::n
    bne.un.s NO
    ldc.i4.1
    ret
  NO:
    ldc.i4.0
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}

.class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int32 value__
  .field public static literal valuetype Color Red = int32(3)
  .field public static literal valuetype Color Blue = int32(-40)
}
.class public auto ansi sealed beforefieldinit Eq_Color extends [System.Private.CoreLib]System.Object implements class 'IEq`1'<valuetype Color> {
  .method public hidebysig newslot virtual final instance bool Same(valuetype Color x, valuetype Color y) cil managed {
    ldarg.1
    ldarg.2
    ceq
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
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
  .method public hidebysig static !T UnboxThere(object o) cil managed noinlining {
    ldarg.0
    unbox !T
    ldobj !T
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
    .locals init (!!T[] arr)
    ldc.i4.3
    newarr !!T
    stloc.0
    ldloc.0
    ldc.i4.1
    ldarg.1
    stelem !!T
    ldloc.0
    ldc.i4.1
    ldelem !!T
    ret
  }
  // Counts a failed check and names it.
  .method public hidebysig static int32 Fail(string type, string check, int32 fails) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ldarg.2
    ldc.i4.1
    add
    ret
  }
  // 1 when both unbox.any and unbox of T reject the object with an invalid
  // cast, else 0.
  .method public hidebysig static int32 UnboxFails<T>(object o) cil managed noinlining {
    .locals init (int32 r)
    .try {
      ldarg.0
      call !0 class 'Cell`1'<!!T>::Unbox(object)
      pop
      leave.s TWO
    } catch [System.Private.CoreLib]System.InvalidCastException {
      pop
      ldc.i4.1
      stloc.0
      leave.s TWO
    }
  TWO:
    // unbox (the address form) checks the same.
    .try {
      ldarg.0
      call !0 class 'Cell`1'<!!T>::UnboxThere(object)
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.InvalidCastException {
      pop
      ldloc.0
      ldc.i4.2
      or
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ldc.i4.3
    ceq
    ret
  }
  // The checks of one type argument: a and b differ from each other and from
  // default(T); prints the failed ones and answers their count.
  .method public hidebysig static int32 Check<T>(!!T a, !!T b, int32 size, int32 hash, class 'IEq`1'<!!T> eq, string name) cil managed noinlining {
    .maxstack 8
    .locals init (int32 fails, !!T zero, !!T[] arr)
    ldloca.s zero
    initobj !!T
    ldarg.s eq
    ldarg.0
    newobj instance void class 'Cell`1'<!!T>::.ctor(!0)
    callvirt instance !0 class 'Cell`1'<!!T>::Get()
    ldarg.0
    callvirt instance bool class 'IEq`1'<!!T>::Same(!0, !0)
    brtrue.s OK0
    ldarg.s name
    ldstr ": field failed\n"
    ldloc.0
    call int32 Program::Fail(string, string, int32)
    stloc.0
  OK0:
    ldarg.1
    newobj instance void class 'Cell`1'<!!T>::.ctor(!0)
    pop
    ldsfld int32 class 'Cell`1'<!!T>::made
    ldc.i4.2
    ceq
    brtrue.s OK1
    ldarg.s name
    ldstr ": static count failed\n"
    ldloc.0
    call int32 Program::Fail(string, string, int32)
    stloc.0
  OK1:
    ldarg.s eq
    ldsfld !0 class 'Cell`1'<!!T>::last
    ldarg.1
    callvirt instance bool class 'IEq`1'<!!T>::Same(!0, !0)
    brtrue.s OK2
    ldarg.s name
    ldstr ": static of T failed\n"
    ldloc.0
    call int32 Program::Fail(string, string, int32)
    stloc.0
  OK2:
    ldarg.s eq
    call !0 class 'Cell`1'<!!T>::Default()
    ldloc.1
    callvirt instance bool class 'IEq`1'<!!T>::Same(!0, !0)
    brtrue.s OK3
    ldarg.s name
    ldstr ": default failed\n"
    ldloc.0
    call int32 Program::Fail(string, string, int32)
    stloc.0
  OK3:
    ldarg.s eq
    ldarg.0
    call object class 'Cell`1'<!!T>::Box(!0)
    call !0 class 'Cell`1'<!!T>::Unbox(object)
    ldarg.0
    callvirt instance bool class 'IEq`1'<!!T>::Same(!0, !0)
    brtrue.s OK4
    ldarg.s name
    ldstr ": box failed\n"
    ldloc.0
    call int32 Program::Fail(string, string, int32)
    stloc.0
  OK4:
    ldarg.0
    ldarg.1
    call !0[] class 'Cell`1'<!!T>::Pair(!0, !0)
    stloc.2
    ldloc.2
    ldlen
    conv.i4
    ldc.i4.2
    ceq
    brtrue.s OK5
    ldarg.s name
    ldstr ": array length failed\n"
    ldloc.0
    call int32 Program::Fail(string, string, int32)
    stloc.0
  OK5:
    ldarg.s eq
    ldloc.2
    ldc.i4.1
    call !0 class 'Cell`1'<!!T>::At(!0[], int32)
    ldarg.1
    callvirt instance bool class 'IEq`1'<!!T>::Same(!0, !0)
    brtrue.s OK6
    ldarg.s name
    ldstr ": array element failed\n"
    ldloc.0
    call int32 Program::Fail(string, string, int32)
    stloc.0
  OK6:
    ldarg.s eq
    ldloc.2
    ldc.i4.0
    ldelem !!T
    ldarg.0
    callvirt instance bool class 'IEq`1'<!!T>::Same(!0, !0)
    brtrue.s OK7
    ldarg.s name
    ldstr ": array element here failed\n"
    ldloc.0
    call int32 Program::Fail(string, string, int32)
    stloc.0
  OK7:
    call int32 class 'Cell`1'<!!T>::Size()
    ldarg.2
    ceq
    brtrue.s OK8
    ldarg.s name
    ldstr ": sizeof failed\n"
    ldloc.0
    call int32 Program::Fail(string, string, int32)
    stloc.0
  OK8:
    ldarg.0
    call int32 class 'Cell`1'<!!T>::Hash(!0)
    ldarg.3
    ceq
    brtrue.s OK9
    ldarg.s name
    ldstr ": constrained failed\n"
    ldloc.0
    call int32 Program::Fail(string, string, int32)
    stloc.0
  OK9:
    ldarg.s eq
    newobj instance void Derived::.ctor()
    ldarg.0
    ldarg.1
    call !0 class 'Cell`1'<!!T>::PickVia(class Base, !0, !0)
    ldarg.1
    callvirt instance bool class 'IEq`1'<!!T>::Same(!0, !0)
    brtrue.s OK10
    ldarg.s name
    ldstr ": generic virtual failed\n"
    ldloc.0
    call int32 Program::Fail(string, string, int32)
    stloc.0
  OK10:
    ldarg.s eq
    ldarg.0
    ldarg.1
    call !!0 Program::Second<!!T>(!!0, !!0)
    ldarg.1
    callvirt instance bool class 'IEq`1'<!!T>::Same(!0, !0)
    brtrue.s OK11
    ldarg.s name
    ldstr ": generic method failed\n"
    ldloc.0
    call int32 Program::Fail(string, string, int32)
    stloc.0
  OK11:
    ldarg.0
    call object class 'Cell`1'<!!T>::Box(!0)
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ldtoken !!T
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    beq.s OK12
    ldarg.s name
    ldstr ": box type failed\n"
    ldloc.0
    call int32 Program::Fail(string, string, int32)
    stloc.0
  OK12:
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (int32 fails)
    ldc.i4.s -5
    ldc.i4.s 100
    ldc.i4 1
    ldc.i4.s -5
    box int8
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    newobj instance void Eq_int8::.ctor()
    ldstr "int8"
    call int32 Program::Check<int8>(!!0, !!0, int32, int32, class 'IEq`1'<!!0>, string)
    dup
    ldloc.0
    add
    stloc.0
    brtrue.s NEXT0
    ldstr "int8 ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT0:
    ldc.i4 200
    ldc.i4.7
    ldc.i4 1
    ldc.i4 200
    box uint8
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    newobj instance void Eq_uint8::.ctor()
    ldstr "uint8"
    call int32 Program::Check<uint8>(!!0, !!0, int32, int32, class 'IEq`1'<!!0>, string)
    dup
    ldloc.0
    add
    stloc.0
    brtrue.s NEXT1
    ldstr "uint8 ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT1:
    ldc.i4 -300
    ldc.i4 1200
    ldc.i4 2
    ldc.i4 -300
    box int16
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    newobj instance void Eq_int16::.ctor()
    ldstr "int16"
    call int32 Program::Check<int16>(!!0, !!0, int32, int32, class 'IEq`1'<!!0>, string)
    dup
    ldloc.0
    add
    stloc.0
    brtrue.s NEXT2
    ldstr "int16 ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT2:
    ldc.i4 -70000
    ldc.i4 123456789
    ldc.i4 4
    ldc.i4 -70000
    box int32
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    newobj instance void Eq_int32::.ctor()
    ldstr "int32"
    call int32 Program::Check<int32>(!!0, !!0, int32, int32, class 'IEq`1'<!!0>, string)
    dup
    ldloc.0
    add
    stloc.0
    brtrue.s NEXT3
    ldstr "int32 ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT3:
    ldc.i8 -5000000000
    ldc.i8 78187493530
    ldc.i4 8
    ldc.i8 -5000000000
    box int64
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    newobj instance void Eq_int64::.ctor()
    ldstr "int64"
    call int32 Program::Check<int64>(!!0, !!0, int32, int32, class 'IEq`1'<!!0>, string)
    dup
    ldloc.0
    add
    stloc.0
    brtrue.s NEXT4
    ldstr "int64 ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT4:
    ldc.r4 1.5
    ldc.r4 -2.25
    ldc.i4 4
    ldc.r4 1.5
    box float32
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    newobj instance void Eq_float32::.ctor()
    ldstr "float32"
    call int32 Program::Check<float32>(!!0, !!0, int32, int32, class 'IEq`1'<!!0>, string)
    dup
    ldloc.0
    add
    stloc.0
    brtrue.s NEXT5
    ldstr "float32 ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT5:
    ldc.r8 3.25
    ldc.r8 -10000000000.5
    ldc.i4 8
    ldc.r8 3.25
    box float64
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    newobj instance void Eq_float64::.ctor()
    ldstr "float64"
    call int32 Program::Check<float64>(!!0, !!0, int32, int32, class 'IEq`1'<!!0>, string)
    dup
    ldloc.0
    add
    stloc.0
    brtrue.s NEXT6
    ldstr "float64 ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT6:
    ldc.i8 7
    ldc.i8 -2
    newobj instance void Small::.ctor(int64, int64)
    ldc.i8 9
    ldc.i8 300
    newobj instance void Small::.ctor(int64, int64)
    ldc.i4 8
    ldc.i8 7
    ldc.i8 -2
    newobj instance void Small::.ctor(int64, int64)
    box valuetype Small
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    newobj instance void Eq_Small::.ctor()
    ldstr "Small"
    call int32 Program::Check<valuetype Small>(!!0, !!0, int32, int32, class 'IEq`1'<!!0>, string)
    dup
    ldloc.0
    add
    stloc.0
    brtrue.s NEXT7
    ldstr "Small ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT7:
    ldc.i8 1
    ldc.i8 2
    newobj instance void Large::.ctor(int64, int64)
    ldc.i8 3
    ldc.i8 4
    newobj instance void Large::.ctor(int64, int64)
    ldc.i4 40
    ldc.i8 1
    ldc.i8 2
    newobj instance void Large::.ctor(int64, int64)
    box valuetype Large
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    newobj instance void Eq_Large::.ctor()
    ldstr "Large"
    call int32 Program::Check<valuetype Large>(!!0, !!0, int32, int32, class 'IEq`1'<!!0>, string)
    dup
    ldloc.0
    add
    stloc.0
    brtrue.s NEXT8
    ldstr "Large ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT8:
    ldc.i8 5
    ldc.i8 6
    newobj instance void WithRef::.ctor(int64, int64)
    ldc.i8 7
    ldc.i8 8
    newobj instance void WithRef::.ctor(int64, int64)
    ldc.i4 16
    ldc.i8 5
    ldc.i8 6
    newobj instance void WithRef::.ctor(int64, int64)
    box valuetype WithRef
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    newobj instance void Eq_WithRef::.ctor()
    ldstr "WithRef"
    call int32 Program::Check<valuetype WithRef>(!!0, !!0, int32, int32, class 'IEq`1'<!!0>, string)
    dup
    ldloc.0
    add
    stloc.0
    brtrue.s NEXT9
    ldstr "WithRef ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT9:
    ldstr "alpha"
    ldstr "beta"
    ldc.i4 8
    ldstr "alpha"
    box string
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    newobj instance void Eq_string::.ctor()
    ldstr "string"
    call int32 Program::Check<string>(!!0, !!0, int32, int32, class 'IEq`1'<!!0>, string)
    dup
    ldloc.0
    add
    stloc.0
    brtrue.s NEXT10
    ldstr "string ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT10:
    ldc.i4.3
    ldc.i4.s -40
    ldc.i4 4
    ldc.i4.3
    box Color
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    newobj instance void Eq_Color::.ctor()
    ldstr "Color"
    call int32 Program::Check<valuetype Color>(!!0, !!0, int32, int32, class 'IEq`1'<!!0>, string)
    dup
    ldloc.0
    add
    stloc.0
    brtrue.s NEXT11
    ldstr "Color ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT11:
    // An enum and its base type unbox as each other; another width, or an
    // enum over another width, does not.
    ldc.i4.3
    box Color
    call !0 class 'Cell`1'<int32>::Unbox(object)
    ldc.i4.3
    ceq
    ldc.i4.s -7
    box int32
    call !0 class 'Cell`1'<valuetype Color>::Unbox(object)
    ldc.i4.s -7
    ceq
    and
    ldc.i4.s 12
    box Color
    call !0 class 'Cell`1'<int32>::UnboxThere(object)
    ldc.i4.s 12
    ceq
    and
    ldc.i4.s -3
    box int8
    call !0 class 'Cell`1'<int8>::UnboxThere(object)
    ldc.i4.s -3
    ceq
    and
    ldc.r8 2.5
    box float64
    call !0 class 'Cell`1'<float64>::UnboxThere(object)
    ldc.r8 2.5
    ceq
    and
    ldc.i8 3
    box int64
    call int32 Program::UnboxFails<int32>(object)
    and
    ldc.i4.3
    box int16
    call int32 Program::UnboxFails<valuetype Color>(object)
    and
    ldc.i4.3
    box Color
    call int32 Program::UnboxFails<int64>(object)
    and
    ldc.i4.0
    newarr int32
    call int32 Program::UnboxFails<int32>(object)
    and
    brfalse.s NEXT12
    ldstr "unbox casts ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT12:
    ldloc.0
    ret
  }
}
