// box, unbox and unbox.any of a type parameter inside generic code run over
// every kind of type: one gsharedvt body for all value types when the
// gsharedvt optimisation is on, which learns at run time whether T is a plain
// value type (a new box of T's class), a reference type (the reference is its
// own box) or a Nullable (boxed and unboxed by Nullable's own methods); one
// body per instantiation otherwise. The results must be the same: a box of
// the right class that unboxes to the value, boxes made by ordinary code
// unboxed by the generic code, an InvalidCastException for an object of
// another type, a NullReferenceException for null unboxed to a plain value
// type, and null for null unboxed to a reference type or a Nullable. A
// struct over T made with newobj in the generic code holds the value and
// the int32 after it (whose offset moves with T's size).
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
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly GsharedvtBoxing {}

.class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int32 value__
  .field public static literal valuetype Color Blue = int32(3)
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

.class public sequential ansi sealed beforefieldinit 'Holder`1'<T> extends [System.Private.CoreLib]System.ValueType {
  .field public !T item
  .field public int32 tag
  .method public hidebysig specialname rtspecialname instance void .ctor(!T x, int32 t) cil managed {
    ldarg.0
    ldarg.1
    stfld !0 valuetype 'Holder`1'<!T>::item
    ldarg.0
    ldarg.2
    stfld int32 valuetype 'Holder`1'<!T>::tag
    ret
  }
}

// The generic code under test.
.class public abstract sealed beforefieldinit B extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static object Box<T>(!!T x) cil managed noinlining { ldarg.0 box !!T ret }
  .method public hidebysig static !!T UnboxAny<T>(object o) cil managed noinlining { ldarg.0 unbox.any !!T ret }
  .method public hidebysig static object Wrap<T>(!!T x) cil managed noinlining {
    ldarg.0
    ldc.i4.5
    newobj instance void valuetype 'Holder`1'<!!T>::.ctor(!0, int32)
    box valuetype 'Holder`1'<!!T>
    ret
  }
  .method public hidebysig static !!T UnboxAddress<T>(object o) cil managed noinlining {
    ldarg.0
    unbox !!T
    ldobj !!T
    ret
  }
}

.class public abstract sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // The bytes of two values of T are equal.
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
  // What unbox.any of T does with o: 0 no exception, 1 InvalidCastException,
  // 2 NullReferenceException, 3 another exception.
  .method static int32 UnboxFault<T>(object o) cil managed noinlining {
    .locals init (int32 r)
    .try {
      ldarg.0
      call !!0 B::UnboxAny<!!T>(object)
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.InvalidCastException {
      pop
      ldc.i4.1
      stloc.0
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldc.i4.2
      stloc.0
      leave.s DONE
    } catch [System.Private.CoreLib]System.Exception {
      pop
      ldc.i4.3
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }
  // The checks every T passes: `made` is a box of a made by ordinary code,
  // `other` an object of another type.
  .method static bool Run<T>(!!T a, object made, object other) cil managed noinlining {
    .locals init (object o, valuetype 'Holder`1'<!!T> h)
    ldarg.0
    call object B::Box<!!T>(!!0)
    stloc.0
    ldloc.0
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ldarg.1
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    bne.un FAIL
    ldloc.0
    call !!0 B::UnboxAny<!!T>(object)
    ldarg.0
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldarg.1
    call !!0 B::UnboxAny<!!T>(object)
    ldarg.0
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldarg.2
    call int32 Program::UnboxFault<!!T>(object)
    ldc.i4.1
    bne.un FAIL
    ldarg.0
    call object B::Wrap<!!T>(!!0)
    unbox.any valuetype 'Holder`1'<!!T>
    stloc.1
    ldloca.s h
    ldfld int32 valuetype 'Holder`1'<!!T>::tag
    ldc.i4.5
    bne.un FAIL
    ldloca.s h
    ldfld !0 valuetype 'Holder`1'<!!T>::item
    ldarg.0
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldc.i4.1
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  // The checks of plain value types: unbox gives the address in the box, and
  // null is a NullReferenceException.
  .method static bool RunValue<T>(!!T a, object made) cil managed noinlining {
    ldarg.0
    ldarg.1
    ldstr "other"
    call bool Program::Run<!!T>(!!0, object, object)
    brfalse.s FAIL
    ldarg.0
    call object B::Box<!!T>(!!0)
    call !!0 B::UnboxAddress<!!T>(object)
    ldarg.0
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse.s FAIL
    ldarg.1
    call !!0 B::UnboxAddress<!!T>(object)
    ldarg.0
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse.s FAIL
    ldnull
    call int32 Program::UnboxFault<!!T>(object)
    ldc.i4.2
    ceq
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  // A string boxes to itself; null unboxes to null; a box of an int32 is no string.
  .method static bool RunString() cil managed noinlining {
    ldstr "abc"
    call object B::Box<string>(!!0)
    ldstr "abc"
    bne.un.s FAIL
    ldstr "abc"
    ldstr "abc"
    ldc.i4.7
    box [System.Private.CoreLib]System.Int32
    call bool Program::Run<string>(!!0, object, object)
    brfalse.s FAIL
    ldnull
    call !!0 B::UnboxAny<string>(object)
    brtrue.s FAIL
    ldnull
    call int32 Program::UnboxFault<string>(object)
    ldc.i4.0
    ceq
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  // A Nullable with a value boxes to a box of the value, an empty one to
  // null; a box of the value and null unbox to the Nullable, an object of
  // another type is an invalid cast.
  .method static bool RunNullable() cil managed noinlining {
    .locals init (valuetype [System.Private.CoreLib]System.Nullable`1<int32> seven,
                  valuetype [System.Private.CoreLib]System.Nullable`1<int32> none,
                  valuetype [System.Private.CoreLib]System.Nullable`1<int32> back, object o)
    ldc.i4.7
    box [System.Private.CoreLib]System.Int32
    unbox.any valuetype [System.Private.CoreLib]System.Nullable`1<int32>
    stloc.0
    ldloca.s none
    initobj valuetype [System.Private.CoreLib]System.Nullable`1<int32>
    ldloc.0
    call object B::Box<valuetype [System.Private.CoreLib]System.Nullable`1<int32>>(!!0)
    stloc.3
    ldloc.3
    isinst [System.Private.CoreLib]System.Int32
    brfalse FAIL
    ldloc.3
    unbox.any [System.Private.CoreLib]System.Int32
    ldc.i4.7
    bne.un FAIL
    ldloc.1
    call object B::Box<valuetype [System.Private.CoreLib]System.Nullable`1<int32>>(!!0)
    brtrue FAIL
    ldc.i4.s 9
    box [System.Private.CoreLib]System.Int32
    call !!0 B::UnboxAny<valuetype [System.Private.CoreLib]System.Nullable`1<int32>>(object)
    stloc.2
    ldloca.s back
    call instance !0 valuetype [System.Private.CoreLib]System.Nullable`1<int32>::GetValueOrDefault()
    ldc.i4.s 9
    bne.un FAIL
    ldloca.s back
    call instance bool valuetype [System.Private.CoreLib]System.Nullable`1<int32>::get_HasValue()
    brfalse FAIL
    ldnull
    call !!0 B::UnboxAny<valuetype [System.Private.CoreLib]System.Nullable`1<int32>>(object)
    stloc.2
    ldloca.s back
    call instance bool valuetype [System.Private.CoreLib]System.Nullable`1<int32>::get_HasValue()
    brtrue FAIL
    ldstr "other"
    call int32 Program::UnboxFault<valuetype [System.Private.CoreLib]System.Nullable`1<int32>>(object)
    ldc.i4.1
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
    ldarg.0
    ldc.i4.2
    mul
    conv.i8
    stfld int64 Large::c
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
    .locals init (valuetype Small s, valuetype Large l, valuetype WithRef w)
    ldstr "int8"
    ldc.i4.s -7
    ldc.i4.s -7
    conv.i1
    box [System.Private.CoreLib]System.SByte
    call bool Program::RunValue<int8>(!!0, object)
    call void Program::Report(string, bool)
    ldstr "int16"
    ldc.i4 -12345
    ldc.i4 -12345
    conv.i2
    box [System.Private.CoreLib]System.Int16
    call bool Program::RunValue<int16>(!!0, object)
    call void Program::Report(string, bool)
    ldstr "int32"
    ldc.i4 987654321
    ldc.i4 987654321
    box [System.Private.CoreLib]System.Int32
    call bool Program::RunValue<int32>(!!0, object)
    call void Program::Report(string, bool)
    ldstr "int64"
    ldc.i8 -1234567890123
    ldc.i8 -1234567890123
    box [System.Private.CoreLib]System.Int64
    call bool Program::RunValue<int64>(!!0, object)
    call void Program::Report(string, bool)
    ldstr "float32"
    ldc.r4 -1.5
    ldc.r4 -1.5
    box [System.Private.CoreLib]System.Single
    call bool Program::RunValue<float32>(!!0, object)
    call void Program::Report(string, bool)
    ldstr "float64"
    ldc.r8 2.718281828
    ldc.r8 2.718281828
    box [System.Private.CoreLib]System.Double
    call bool Program::RunValue<float64>(!!0, object)
    call void Program::Report(string, bool)
    ldstr "Color"
    ldc.i4.3
    ldc.i4.3
    box Color
    call bool Program::RunValue<valuetype Color>(!!0, object)
    call void Program::Report(string, bool)
    ldc.i4.s 11
    call valuetype Small Program::make_Small(int32)
    stloc.0
    ldstr "Small"
    ldloc.0
    ldloc.0
    box Small
    call bool Program::RunValue<valuetype Small>(!!0, object)
    call void Program::Report(string, bool)
    ldc.i4.s 17
    call valuetype Large Program::make_Large(int32)
    stloc.1
    ldstr "Large"
    ldloc.1
    ldloc.1
    box Large
    call bool Program::RunValue<valuetype Large>(!!0, object)
    call void Program::Report(string, bool)
    ldc.i4.5
    call valuetype WithRef Program::make_WithRef(int32)
    stloc.2
    ldstr "WithRef"
    ldloc.2
    ldloc.2
    box WithRef
    call bool Program::RunValue<valuetype WithRef>(!!0, object)
    call void Program::Report(string, bool)
    ldstr "string"
    call bool Program::RunString()
    call void Program::Report(string, bool)
    ldstr "Nullable"
    call bool Program::RunNullable()
    call void Program::Report(string, bool)
    ldc.i4.0
    ret
  }
}
