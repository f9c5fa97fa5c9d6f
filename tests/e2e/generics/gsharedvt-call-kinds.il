// Calls inside generic code over T whose target or values depend on T (one
// gsharedvt body for all value types when the gsharedvt optimisation is on):
// constrained. calls of static interface members on a struct over T (one
// taking and returning the struct, one returning it, one taking it, one with
// no values of T) and of an interface's instance method returning the struct
// (in gsharedvt code these go through runtime invoke from the values'
// addresses, so structs larger than two registers and structs with references
// travel in memory), the first member through constrained. ldftn and calli,
// a generic struct's own virtual
// method and Object's ToString through constrained. on that struct, Enum's
// HasFlag through constrained. on T, calli of a pointer taking and returning
// T, an interface call and a generic virtual call (base and override) taking
// and returning T. Every value must come back whole, whatever its size.
// rows: plain gc-debug no-inline gsharedvt
// expect-stdout: int8 ok
// expect-stdout: int16 ok
// expect-stdout: int32 ok
// expect-stdout: int64 ok
// expect-stdout: float32 ok
// expect-stdout: float64 ok
// expect-stdout: Color ok
// expect-stdout: Small ok
// expect-stdout: Large ok
// expect-stdout: WithRef ok
// expect-stdout: string ok
// expect-stdout: Nullable ok
// expect-stdout: HasFlag ok
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly GsharedvtCallKinds {}

.class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int32 value__
}
.class public sequential ansi sealed beforefieldinit Small extends [System.Private.CoreLib]System.ValueType {
  .field public int32 x
  .field public int32 y
}
.class public sequential ansi sealed beforefieldinit Large extends [System.Private.CoreLib]System.ValueType {
  .field public int64 a
  .field public int64 b
  .field public int64 c
  .field public int64 d
  .field public int64 e
}
.class public sequential ansi sealed beforefieldinit WithRef extends [System.Private.CoreLib]System.ValueType {
  .field public int64 n
  .field public object o
}

.class interface public abstract auto ansi 'IBump`1'<TSelf> {
  .method public hidebysig static abstract virtual !TSelf Bump(!TSelf a, int32 k) cil managed {}
  .method public hidebysig static abstract virtual int32 Kind() cil managed {}
  .method public hidebysig static abstract virtual !TSelf Make(int32 k) cil managed {}
  .method public hidebysig static abstract virtual int32 TagOf(!TSelf a) cil managed {}
  .method public hidebysig newslot abstract virtual instance !TSelf Next() cil managed {}
}
.class interface public abstract auto ansi 'ICombine`1'<T> {
  .method public hidebysig newslot abstract virtual instance !T Combine(!T a, !T b) cil managed {}
}

// A value of T with a tag; its static members add to the tag and name its kind.
.class public sequential ansi sealed beforefieldinit 'Tagged`1'<T> extends [System.Private.CoreLib]System.ValueType
    implements class 'IBump`1'<valuetype 'Tagged`1'<!T>> {
  .field public !T item
  .field public int32 tag
  .method public hidebysig static valuetype 'Tagged`1'<!T> Bump(valuetype 'Tagged`1'<!T> a, int32 k) cil managed {
    .override method !0 class 'IBump`1'<valuetype 'Tagged`1'<!T>>::Bump(!0, int32)
    ldarga.s a
    ldarga.s a
    ldfld int32 valuetype 'Tagged`1'<!T>::tag
    ldarg.1
    add
    stfld int32 valuetype 'Tagged`1'<!T>::tag
    ldarg.0
    ret
  }
  .method public hidebysig static int32 Kind() cil managed {
    .override method int32 class 'IBump`1'<valuetype 'Tagged`1'<!T>>::Kind()
    ldc.i4.7
    ret
  }
  // A value with the default item and tag k.
  .method public hidebysig static valuetype 'Tagged`1'<!T> Make(int32 k) cil managed {
    .override method !0 class 'IBump`1'<valuetype 'Tagged`1'<!T>>::Make(int32)
    .locals init (valuetype 'Tagged`1'<!T> v)
    ldloca.s v
    ldarg.0
    stfld int32 valuetype 'Tagged`1'<!T>::tag
    ldloc.0
    ret
  }
  .method public hidebysig static int32 TagOf(valuetype 'Tagged`1'<!T> a) cil managed {
    .override method int32 class 'IBump`1'<valuetype 'Tagged`1'<!T>>::TagOf(!0)
    ldarga.s a
    ldfld int32 valuetype 'Tagged`1'<!T>::tag
    ret
  }
  // A copy of this value with the tag one higher.
  .method public hidebysig newslot virtual final instance valuetype 'Tagged`1'<!T> Next() cil managed {
    .override method instance !0 class 'IBump`1'<valuetype 'Tagged`1'<!T>>::Next()
    .locals init (valuetype 'Tagged`1'<!T> v)
    ldarg.0
    ldobj valuetype 'Tagged`1'<!T>
    stloc.0
    ldloca.s v
    ldloca.s v
    ldfld int32 valuetype 'Tagged`1'<!T>::tag
    ldc.i4.1
    add
    stfld int32 valuetype 'Tagged`1'<!T>::tag
    ldloc.0
    ret
  }
  .method public hidebysig newslot virtual instance !T Item() cil managed {
    ldarg.0
    ldfld !0 valuetype 'Tagged`1'<!T>::item
    ret
  }
}

// Combine answers the second value.
.class public auto ansi beforefieldinit 'Picker`1'<T> extends [System.Private.CoreLib]System.Object
    implements class 'ICombine`1'<!T> {
  .method public hidebysig newslot virtual final instance !T Combine(!T a, !T b) cil managed {
    ldarg.2
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}

// Pass answers the first value; the override answers the second.
.class public auto ansi beforefieldinit Holder extends [System.Private.CoreLib]System.Object {
  .method public hidebysig newslot virtual instance !!T Pass<T>(!!T a, !!T b) cil managed {
    ldarg.1
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi beforefieldinit OtherHolder extends Holder {
  .method public hidebysig virtual instance !!T Pass<T>(!!T a, !!T b) cil managed {
    ldarg.2
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void Holder::.ctor()
    ret
  }
}

// The generic code under test: each method makes one call of its kind.
.class public abstract sealed beforefieldinit C extends [System.Private.CoreLib]System.Object {
  .method public static !!S Bumped<S>(!!S a, int32 k) cil managed noinlining {
    ldarg.0
    ldarg.1
    constrained. !!S
    call !0 class 'IBump`1'<!!S>::Bump(!0, int32)
    ret
  }
  .method public static int32 Kind<S>() cil managed noinlining {
    constrained. !!S
    call int32 class 'IBump`1'<!!S>::Kind()
    ret
  }
  .method public static !!S Made<S>(int32 k) cil managed noinlining {
    ldarg.0
    constrained. !!S
    call !0 class 'IBump`1'<!!S>::Make(int32)
    ret
  }
  .method public static int32 TagOf<S>(!!S a) cil managed noinlining {
    ldarg.0
    constrained. !!S
    call int32 class 'IBump`1'<!!S>::TagOf(!0)
    ret
  }
  .method public static !!S Next<S>(!!S a) cil managed noinlining {
    ldarga.s a
    constrained. !!S
    callvirt instance !0 class 'IBump`1'<!!S>::Next()
    ret
  }
  .method public static !!S BumpedThroughPointer<S>(!!S a, int32 k) cil managed noinlining {
    ldarg.0
    ldarg.1
    constrained. !!S
    ldftn !0 class 'IBump`1'<!!S>::Bump(!0, int32)
    calli !!S(!!S, int32)
    ret
  }
  .method public static !!T Item<T>(valuetype 'Tagged`1'<!!T> t) cil managed noinlining {
    ldarga.s t
    constrained. valuetype 'Tagged`1'<!!T>
    callvirt instance !0 valuetype 'Tagged`1'<!!T>::Item()
    ret
  }
  .method public static string Text<S>(!!S x) cil managed noinlining {
    ldarga.s x
    constrained. !!S
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    ret
  }
  .method public static bool HasFlag<T>(!!T x, class [System.Private.CoreLib]System.Enum f) cil managed noinlining {
    ldarga.s x
    ldarg.1
    constrained. !!T
    callvirt instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
    ret
  }
  .method public static !!T Second<T>(!!T a, !!T b) cil managed noinlining {
    ldarg.1
    ret
  }
  .method public static !!T Apply<T>(native int f, !!T a, !!T b) cil managed noinlining {
    ldarg.1
    ldarg.2
    ldarg.0
    calli !!T(!!T, !!T)
    ret
  }
  .method public static !!T SecondThroughPointer<T>(!!T a, !!T b) cil managed noinlining {
    ldftn !!0 C::Second<!!T>(!!0, !!0)
    ldarg.0
    ldarg.1
    call !!0 C::Apply<!!T>(native int, !!0, !!0)
    ret
  }
  .method public static !!T Combined<T>(class 'ICombine`1'<!!T> c, !!T a, !!T b) cil managed noinlining {
    ldarg.0
    ldarg.1
    ldarg.2
    callvirt instance !0 class 'ICombine`1'<!!T>::Combine(!0, !0)
    ret
  }
  .method public static !!T Passed<T>(class Holder h, !!T a, !!T b) cil managed noinlining {
    ldarg.0
    ldarg.1
    ldarg.2
    callvirt instance !!0 Holder::Pass<!!T>(!!0, !!0)
    ret
  }
}

.class public abstract sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // The static members on Tagged<T> (directly and through a pointer), its
  // Next through the interface, its own Item, its ToString (the type's name, as on a box), calli of a
  // pointer over T, the interface call and the generic virtual calls.
  .method static bool Run<T>(!!T a, !!T b) cil managed noinlining {
    .maxstack 8
    .locals init (valuetype 'Tagged`1'<!!T> t, valuetype 'Tagged`1'<!!T> r, !!T d)
    ldloca.s t
    ldarg.0
    stfld !0 valuetype 'Tagged`1'<!!T>::item
    ldloca.s t
    ldc.i4.5
    stfld int32 valuetype 'Tagged`1'<!!T>::tag
    ldloc.0
    ldc.i4.s 10
    call !!0 C::Bumped<valuetype 'Tagged`1'<!!T>>(!!0, int32)
    stloc.1
    ldloca.s r
    ldfld int32 valuetype 'Tagged`1'<!!T>::tag
    ldc.i4.s 15
    bne.un FAIL
    ldloca.s r
    ldfld !0 valuetype 'Tagged`1'<!!T>::item
    ldarg.0
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldloc.0
    ldc.i4.3
    call !!0 C::BumpedThroughPointer<valuetype 'Tagged`1'<!!T>>(!!0, int32)
    stloc.1
    ldloca.s r
    ldfld int32 valuetype 'Tagged`1'<!!T>::tag
    ldc.i4.8
    bne.un FAIL
    ldloca.s r
    ldfld !0 valuetype 'Tagged`1'<!!T>::item
    ldarg.0
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    call int32 C::Kind<valuetype 'Tagged`1'<!!T>>()
    ldc.i4.7
    bne.un FAIL
    ldc.i4.s 9
    call !!0 C::Made<valuetype 'Tagged`1'<!!T>>(int32)
    stloc.1
    ldloca.s r
    ldfld int32 valuetype 'Tagged`1'<!!T>::tag
    ldc.i4.s 9
    bne.un FAIL
    ldloca.s r
    ldfld !0 valuetype 'Tagged`1'<!!T>::item
    ldloca.s d
    initobj !!T
    ldloc.2
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldloc.0
    call int32 C::TagOf<valuetype 'Tagged`1'<!!T>>(!!0)
    ldc.i4.5
    bne.un FAIL
    ldloc.0
    call !!0 C::Next<valuetype 'Tagged`1'<!!T>>(!!0)
    stloc.1
    ldloca.s r
    ldfld int32 valuetype 'Tagged`1'<!!T>::tag
    ldc.i4.6
    bne.un FAIL
    ldloca.s r
    ldfld !0 valuetype 'Tagged`1'<!!T>::item
    ldarg.0
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldloc.0
    call !!0 C::Item<!!T>(valuetype 'Tagged`1'<!!0>)
    ldarg.0
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldloc.0
    call string C::Text<valuetype 'Tagged`1'<!!T>>(!!0)
    ldloc.0
    box valuetype 'Tagged`1'<!!T>
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    call bool [System.Private.CoreLib]System.String::Equals(string, string)
    brfalse FAIL
    ldarg.0
    ldarg.1
    call !!0 C::SecondThroughPointer<!!T>(!!0, !!0)
    ldarg.1
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    newobj instance void class 'Picker`1'<!!T>::.ctor()
    ldarg.0
    ldarg.1
    call !!0 C::Combined<!!T>(class 'ICombine`1'<!!0>, !!0, !!0)
    ldarg.1
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    newobj instance void Holder::.ctor()
    ldarg.0
    ldarg.1
    call !!0 C::Passed<!!T>(class Holder, !!0, !!0)
    ldarg.0
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    newobj instance void OtherHolder::.ctor()
    ldarg.0
    ldarg.1
    call !!0 C::Passed<!!T>(class Holder, !!0, !!0)
    ldarg.1
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldc.i4.1
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  // Enum's HasFlag through constrained. on T, against the call on a box.
  .method static bool RunHasFlag() cil managed noinlining {
    ldc.i4.3
    ldc.i4.1
    box Color
    call bool C::HasFlag<valuetype Color>(!!0, class [System.Private.CoreLib]System.Enum)
    brfalse.s FAIL
    ldc.i4.2
    ldc.i4.1
    box Color
    call bool C::HasFlag<valuetype Color>(!!0, class [System.Private.CoreLib]System.Enum)
    brtrue.s FAIL
    ldc.i4.1
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  // The bytes of two values of T are equal (read with ldind.u1).
  .method static bool Same<T>(!!T a, !!T b) cil managed noinlining {
    .locals init (native int pa, native int pb, int32 i)
    ldarga.s a
    conv.u
    stloc.0
    ldarga.s b
    conv.u
    stloc.1
    br.s TEST
  LOOP:
    ldloc.0
    ldloc.2
    add
    ldind.u1
    ldloc.1
    ldloc.2
    add
    ldind.u1
    bne.un.s NO
    ldloc.2
    ldc.i4.1
    add
    stloc.2
  TEST:
    ldloc.2
    sizeof !!T
    blt.s LOOP
    ldc.i4.1
    ret
  NO:
    ldc.i4.0
    ret
  }
  .method static valuetype Small make_Small(int32 k) cil managed {
    .locals init (valuetype Small v)
    ldloca.s v
    ldarg.0
    stfld int32 Small::x
    ldloca.s v
    ldarg.0
    ldc.i4.3
    mul
    stfld int32 Small::y
    ldloc.0
    ret
  }
  .method static valuetype Large make_Large(int32 k) cil managed {
    .locals init (valuetype Large v)
    ldloca.s v
    ldarg.0
    conv.i8
    stfld int64 Large::a
    ldloca.s v
    ldc.i8 -1
    stfld int64 Large::e
    ldloc.0
    ret
  }
  .method static valuetype WithRef make_WithRef(int32 k) cil managed {
    .locals init (valuetype WithRef v)
    ldloca.s v
    ldarg.0
    conv.i8
    stfld int64 WithRef::n
    ldloca.s v
    ldarg.0
    box int32
    stfld object WithRef::o
    ldloc.0
    ret
  }
  .method static valuetype [System.Private.CoreLib]System.Nullable`1<int32> make_Nullable(int32 k) cil managed {
    ldarg.0
    box [System.Private.CoreLib]System.Int32
    unbox.any valuetype [System.Private.CoreLib]System.Nullable`1<int32>
    ret
  }
  .method static void Report(string name, bool ok) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brfalse.s BAD
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  BAD:
    ldstr " FAILED\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method static int32 Main() cil managed {
    .entrypoint
    ldstr "int8"
    ldc.i4.s -7
    conv.i1
    ldc.i4.s 9
    conv.i1
    call bool Program::Run<int8>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "int16"
    ldc.i4 -12345
    conv.i2
    ldc.i4 300
    conv.i2
    call bool Program::Run<int16>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "int32"
    ldc.i4 987654321
    ldc.i4 5
    call bool Program::Run<int32>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "int64"
    ldc.i8 -1234567890123
    ldc.i8 77
    call bool Program::Run<int64>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "float32"
    ldc.r4 -1.5
    ldc.r4 2.25
    call bool Program::Run<float32>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "float64"
    ldc.r8 2.718281828
    ldc.r8 -0.5
    call bool Program::Run<float64>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "Color"
    ldc.i4.3
    ldc.i4.1
    call bool Program::Run<valuetype Color>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "Small"
    ldc.i4.s 11
    call valuetype Small Program::make_Small(int32)
    ldc.i4.s 12
    call valuetype Small Program::make_Small(int32)
    call bool Program::Run<valuetype Small>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "Large"
    ldc.i4.s 17
    call valuetype Large Program::make_Large(int32)
    ldc.i4.s 18
    call valuetype Large Program::make_Large(int32)
    call bool Program::Run<valuetype Large>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "WithRef"
    ldc.i4.5
    call valuetype WithRef Program::make_WithRef(int32)
    ldc.i4.6
    call valuetype WithRef Program::make_WithRef(int32)
    call bool Program::Run<valuetype WithRef>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "string"
    ldstr "abc"
    ldstr "xyz"
    call bool Program::Run<string>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "Nullable"
    ldc.i4.s 42
    call valuetype [System.Private.CoreLib]System.Nullable`1<int32> Program::make_Nullable(int32)
    ldc.i4.s -3
    call valuetype [System.Private.CoreLib]System.Nullable`1<int32> Program::make_Nullable(int32)
    call bool Program::Run<valuetype [System.Private.CoreLib]System.Nullable`1<int32>>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "HasFlag"
    call bool Program::RunHasFlag()
    call void Program::Report(string, bool)
    ldc.i4.0
    ret
  }
}
