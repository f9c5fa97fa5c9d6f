// constrained. calls on a type parameter inside generic code, over every kind
// of type: one gsharedvt body for all value types when the gsharedvt
// optimisation is on, which learns at run time from the instantiation
// whether the receiver is passed by address (a struct's own override), boxed
// (a method of Object, ValueType or Enum the type does not override) or
// loaded (a reference type); one body per instantiation otherwise. The
// results must equal those of ordinary calls on a box: ToString, GetHashCode,
// Equals and GetType on int8 … float64, an enum, structs small, large and
// holding references, a struct overriding all three, and string; an
// interface method that takes T (IEquatable) and one that returns T.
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
// expect-stdout: Point ok
// expect-stdout: string ok
// expect-stdout: IEquatable ok
// expect-stdout: returns T ok
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly GsharedvtConstrained {}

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
.class interface public abstract auto ansi 'IStep`1'<T> {
  .method public hidebysig newslot abstract virtual instance !T Next() cil managed {}
}
// A struct with its own ToString, GetHashCode and Equals, and two interfaces
// over itself.
.class public sequential ansi sealed beforefieldinit Point extends [System.Private.CoreLib]System.ValueType
    implements class [System.Private.CoreLib]System.IEquatable`1<valuetype Point>, class 'IStep`1'<valuetype Point> {
  .field public int32 x
  .field public int64 pad
  .method public static valuetype Point Make(int32 x) cil managed {
    .locals init (valuetype Point p)
    ldloca.s p
    ldarg.0
    stfld int32 Point::x
    ldloca.s p
    ldc.i8 -1
    stfld int64 Point::pad
    ldloc.0
    ret
  }
  .method public hidebysig virtual instance string ToString() cil managed {
    ldarg.0
    ldfld int32 Point::x
    ldc.i4.4
    beq.s FOUR
    ldstr "point"
    ret
  FOUR:
    ldstr "point 4"
    ret
  }
  .method public hidebysig virtual instance int32 GetHashCode() cil managed {
    ldarg.0
    ldfld int32 Point::x
    ldc.i4 1000
    add
    ret
  }
  .method public hidebysig virtual instance bool Equals(object o) cil managed {
    ldarg.1
    isinst Point
    brfalse.s NO
    ldarg.1
    unbox Point
    ldfld int32 Point::x
    ldarg.0
    ldfld int32 Point::x
    ceq
    ret
  NO:
    ldc.i4.0
    ret
  }
  .method public hidebysig newslot virtual final instance bool Equals(valuetype Point p) cil managed {
    ldarga.s p
    ldfld int32 Point::x
    ldarg.0
    ldfld int32 Point::x
    ceq
    ret
  }
  .method public hidebysig newslot virtual final instance valuetype Point Next() cil managed {
    ldarg.0
    ldfld int32 Point::x
    ldc.i4.1
    add
    call valuetype Point Point::Make(int32)
    ret
  }
}

// The generic code under test: each method makes one constrained. call on
// its argument.
.class public abstract sealed beforefieldinit C extends [System.Private.CoreLib]System.Object {
  .method public static string Str<T>(!!T x) cil managed noinlining {
    ldarga.s x
    constrained. !!T
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    ret
  }
  .method public static int32 Hash<T>(!!T x) cil managed noinlining {
    ldarga.s x
    constrained. !!T
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    ret
  }
  .method public static bool Eq<T>(!!T x, object o) cil managed noinlining {
    ldarga.s x
    ldarg.1
    constrained. !!T
    callvirt instance bool [System.Private.CoreLib]System.Object::Equals(object)
    ret
  }
  .method public static class [System.Private.CoreLib]System.Type Ty<T>(!!T x) cil managed noinlining {
    ldarga.s x
    constrained. !!T
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ret
  }
  .method public static bool Same<T>(!!T x, !!T y) cil managed noinlining {
    ldarga.s x
    ldarg.1
    constrained. !!T
    callvirt instance bool class [System.Private.CoreLib]System.IEquatable`1<!!T>::Equals(!0)
    ret
  }
  .method public static !!T Step<T>(!!T x) cil managed noinlining {
    ldarga.s x
    constrained. !!T
    callvirt instance !0 class 'IStep`1'<!!T>::Next()
    ret
  }
}

.class public abstract sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // Each constrained. call gives what the same call on a box of the value gives.
  .method static bool Run<T>(!!T a, !!T b) cil managed noinlining {
    .locals init (object boxed)
    ldarg.0
    box !!T
    stloc.0
    ldarg.0
    call string C::Str<!!T>(!!0)
    ldloc.0
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    call bool [System.Private.CoreLib]System.String::Equals(string, string)
    brfalse FAIL
    ldarg.0
    call int32 C::Hash<!!T>(!!0)
    ldloc.0
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    bne.un FAIL
    ldarg.0
    ldloc.0
    call bool C::Eq<!!T>(!!0, object)
    ldarg.0
    box !!T
    ldloc.0
    callvirt instance bool [System.Private.CoreLib]System.Object::Equals(object)
    bne.un FAIL
    ldarg.0
    ldarg.1
    box !!T
    call bool C::Eq<!!T>(!!0, object)
    ldloc.0
    ldarg.1
    box !!T
    callvirt instance bool [System.Private.CoreLib]System.Object::Equals(object)
    bne.un FAIL
    ldarg.0
    call class [System.Private.CoreLib]System.Type C::Ty<!!T>(!!0)
    ldloc.0
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    bne.un FAIL
    ldc.i4.1
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  // IEquatable<Point>.Equals(Point) and IStep<Point>.Next() through constrained. calls.
  .method static bool RunEquatable() cil managed noinlining {
    ldc.i4.4
    call valuetype Point Point::Make(int32)
    ldc.i4.4
    call valuetype Point Point::Make(int32)
    call bool C::Same<valuetype Point>(!!0, !!0)
    brfalse.s FAIL
    ldc.i4.4
    call valuetype Point Point::Make(int32)
    ldc.i4.5
    call valuetype Point Point::Make(int32)
    call bool C::Same<valuetype Point>(!!0, !!0)
    brtrue.s FAIL
    ldc.i4.1
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  .method static bool RunStep() cil managed noinlining {
    .locals init (valuetype Point p)
    ldc.i4.s 41
    call valuetype Point Point::Make(int32)
    call !!0 C::Step<valuetype Point>(!!0)
    stloc.0
    ldloca.s p
    ldfld int32 Point::x
    ldc.i4.s 42
    bne.un.s FAIL
    ldloca.s p
    ldfld int64 Point::pad
    ldc.i8 -1
    ceq
    ret
  FAIL:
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
    ldstr "held"
    stfld object WithRef::o
    ldloc.0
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
    ldstr "Point"
    ldc.i4.4
    call valuetype Point Point::Make(int32)
    ldc.i4.8
    call valuetype Point Point::Make(int32)
    call bool Program::Run<valuetype Point>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "string"
    ldstr "abc"
    ldstr "xyz"
    call bool Program::Run<string>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "IEquatable"
    call bool Program::RunEquatable()
    call void Program::Report(string, bool)
    ldstr "returns T"
    call bool Program::RunStep()
    call void Program::Report(string, bool)
    ldc.i4.0
    ret
  }
}
