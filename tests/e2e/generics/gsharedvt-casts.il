// castclass and isinst to T, to T[] and to Holder<T>, and from a boxed T to
// an interface and to ValueType, in generic methods run over value types of
// every kind, a Nullable and a reference type: one gsharedvt body for all
// value types under the gsharedvt row (the classes come from the generic
// context), one body per instantiation otherwise. Each check must answer the
// same: a box of T is a T (a boxed int is a Nullable<int> too) and casts back
// to the value, an object of another type is not and its castclass throws
// InvalidCastException, null is no T and casts to null, and arrays and
// holders over T are told from those over object.
// rows: plain gc-debug no-inline gsharedvt partial-sharing interp
// expect-stdout: int8 ok
// expect-stdout: int32 ok
// expect-stdout: int64 ok
// expect-stdout: float64 ok
// expect-stdout: Color ok
// expect-stdout: Small ok
// expect-stdout: Large ok
// expect-stdout: WithRef ok
// expect-stdout: string ok
// expect-stdout: Nullable ok
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly GsharedvtCasts {}

.class interface public abstract auto ansi IMark {}
.class public auto ansi beforefieldinit 'Holder`1'<T> extends [System.Private.CoreLib]System.Object {
  .field public !T item
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int32 value__
}
.class public sequential ansi sealed beforefieldinit Small extends [System.Private.CoreLib]System.ValueType
    implements IMark {
  .field public int32 x
  .field public int16 y
}
.class public sequential ansi sealed beforefieldinit Large extends [System.Private.CoreLib]System.ValueType {
  .field public int64 p
  .field public int64 q
  .field public int64 r
  .field public int64 s
  .field public int64 t
}
.class public sequential ansi sealed beforefieldinit WithRef extends [System.Private.CoreLib]System.ValueType
    implements IMark {
  .field public string s
  .field public int32 n
}

.class public abstract sealed beforefieldinit Casts extends [System.Private.CoreLib]System.Object {
  .method public static !!T Cast<T>(object o) cil managed noinlining {
    ldarg.0 castclass !!T unbox.any !!T ret
  }
  .method public static object CastOnly<T>(object o) cil managed noinlining {
    ldarg.0 castclass !!T ret
  }
  .method public static bool Is<T>(object o) cil managed noinlining {
    ldarg.0 isinst !!T ldnull cgt.un ret
  }
  .method public static object NewArray<T>() cil managed noinlining {
    ldc.i4.2 newarr !!T ret
  }
  .method public static bool IsArray<T>(object o) cil managed noinlining {
    ldarg.0 isinst !!T[] ldnull cgt.un ret
  }
  .method public static !!T[] CastArray<T>(object o) cil managed noinlining {
    ldarg.0 castclass !!T[] ret
  }
  .method public static object NewHolder<T>() cil managed noinlining {
    newobj instance void class 'Holder`1'<!!T>::.ctor() ret
  }
  .method public static bool IsHolder<T>(object o) cil managed noinlining {
    ldarg.0 isinst class 'Holder`1'<!!T> ldnull cgt.un ret
  }
  .method public static class 'Holder`1'<!!T> CastHolder<T>(object o) cil managed noinlining {
    ldarg.0 castclass class 'Holder`1'<!!T> ret
  }
  .method public static bool IsMark<T>(!!T x) cil managed noinlining {
    .locals init (object boxed)
    ldarg.0 box !!T stloc.0
    ldloc.0 isinst IMark ldnull cgt.un ret
  }
  .method public static object AsValueType<T>(!!T x) cil managed noinlining {
    ldarg.0 box !!T castclass [System.Private.CoreLib]System.ValueType ret
  }
}

.class public abstract sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // Whether each cast throws InvalidCastException.
  .method static bool CastFails<T>(object o) cil managed {
    .try {
      ldarg.0 call !!0 Casts::Cast<!!T>(object) pop leave.s NO
    } catch [System.Private.CoreLib]System.InvalidCastException {
      pop leave.s YES
    }
  NO: ldc.i4.0 ret
  YES: ldc.i4.1 ret
  }
  .method static bool CastArrayFails<T>(object o) cil managed {
    .try {
      ldarg.0 call !!0[] Casts::CastArray<!!T>(object) pop leave.s NO
    } catch [System.Private.CoreLib]System.InvalidCastException {
      pop leave.s YES
    }
  NO: ldc.i4.0 ret
  YES: ldc.i4.1 ret
  }
  .method static bool CastHolderFails<T>(object o) cil managed {
    .try {
      ldarg.0 call class 'Holder`1'<!!0> Casts::CastHolder<!!T>(object) pop leave.s NO
    } catch [System.Private.CoreLib]System.InvalidCastException {
      pop leave.s YES
    }
  NO: ldc.i4.0 ret
  YES: ldc.i4.1 ret
  }
  .method static bool AsValueTypeFails<T>(!!T x) cil managed {
    .try {
      ldarg.0 call object Casts::AsValueType<!!T>(!!0) pop leave.s NO
    } catch [System.Private.CoreLib]System.InvalidCastException {
      pop leave.s YES
    }
  NO: ldc.i4.0 ret
  YES: ldc.i4.1 ret
  }

  // Prints "name ok", or "name FAILED <letter>" at the first check that fails
  // (A for the first).
  .method static void Run<T>(string name, !!T v, object other, bool mark, bool valueType) cil managed {
    .locals init (object boxed, object arr, object h, int32 step, object otherArray, object otherHolder)
    ldarg.1 box !!T stloc.0
    ldc.i4.1 newarr [System.Private.CoreLib]System.Object stloc.s otherArray
    newobj instance void class 'Holder`1'<object>::.ctor() stloc.s otherHolder
    ldc.i4.1 stloc.3
    ldloc.0 call bool Casts::Is<!!T>(object) brfalse FAIL
    ldc.i4.2 stloc.3
    ldarg.2 call bool Casts::Is<!!T>(object) brtrue FAIL
    ldc.i4.3 stloc.3
    ldnull call bool Casts::Is<!!T>(object) brtrue FAIL
    ldc.i4.4 stloc.3
    ldnull call object Casts::CastOnly<!!T>(object) brtrue FAIL
    ldc.i4.5 stloc.3
    ldloc.0 call !!0 Casts::Cast<!!T>(object) box !!T
    ldloc.0 callvirt instance bool [System.Private.CoreLib]System.Object::Equals(object) brfalse FAIL
    ldc.i4.6 stloc.3
    ldarg.2 call bool Program::CastFails<!!T>(object) brfalse FAIL
    ldc.i4.7 stloc.3
    call object Casts::NewArray<!!T>() stloc.1
    ldloc.1 call bool Casts::IsArray<!!T>(object) brfalse FAIL
    ldc.i4.8 stloc.3
    ldloc.s otherArray call bool Casts::IsArray<!!T>(object) brtrue FAIL
    ldc.i4.s 9 stloc.3
    ldloc.1 call !!0[] Casts::CastArray<!!T>(object) ldloc.1 bne.un FAIL
    ldc.i4.s 10 stloc.3
    ldloc.s otherArray call bool Program::CastArrayFails<!!T>(object) brfalse FAIL
    ldc.i4.s 11 stloc.3
    call object Casts::NewHolder<!!T>() stloc.2
    ldloc.2 call bool Casts::IsHolder<!!T>(object) brfalse FAIL
    ldc.i4.s 12 stloc.3
    ldloc.s otherHolder call bool Casts::IsHolder<!!T>(object) brtrue FAIL
    ldc.i4.s 13 stloc.3
    ldloc.2 call class 'Holder`1'<!!0> Casts::CastHolder<!!T>(object) ldloc.2 bne.un FAIL
    ldc.i4.s 14 stloc.3
    ldloc.s otherHolder call bool Program::CastHolderFails<!!T>(object) brfalse FAIL
    ldc.i4.s 15 stloc.3
    ldarg.1 call bool Casts::IsMark<!!T>(!!0) ldarg.3 bne.un FAIL
    ldc.i4.s 16 stloc.3
    ldarg.1 call bool Program::AsValueTypeFails<!!T>(!!0) ldarg.s valueType ceq brtrue FAIL
    ldarg.0 call void Vexa.TestHost::Write(string)
    ldstr " ok\n" call void Vexa.TestHost::Write(string)
    ret
  FAIL:
    ldarg.0 call void Vexa.TestHost::Write(string)
    ldstr " FAILED " call void Vexa.TestHost::Write(string)
    ldc.i4.1 newarr [System.Private.CoreLib]System.Char dup ldc.i4.0 ldc.i4.s 64 ldloc.3 add stelem.i2
    newobj instance void [System.Private.CoreLib]System.String::.ctor(char[])
    call void Vexa.TestHost::Write(string)
    ldstr "\n" call void Vexa.TestHost::Write(string)
    ret
  }

  .method static int32 Main() cil managed {
    .entrypoint
    .locals init (valuetype Small small, valuetype Large large, valuetype WithRef withRef)
    ldloca.s small ldc.i4.s 11 stfld int32 Small::x
    ldloca.s small ldc.i4.s 12 stfld int16 Small::y
    ldloca.s large ldc.i8 0x123456789 stfld int64 Large::t
    ldloca.s withRef ldstr "r" stfld string WithRef::s
    ldloca.s withRef ldc.i4.s 13 stfld int32 WithRef::n

    ldstr "int8" ldc.i4.s -5 ldstr "x" ldc.i4.0 ldc.i4.1
    call void Program::Run<int8>(string, !!0, object, bool, bool)
    ldstr "int32" ldc.i4 123456 ldc.i8 123456 box int64 ldc.i4.0 ldc.i4.1
    call void Program::Run<int32>(string, !!0, object, bool, bool)
    ldstr "int64" ldc.i8 0x1122334455 ldc.i4 5 box int32 ldc.i4.0 ldc.i4.1
    call void Program::Run<int64>(string, !!0, object, bool, bool)
    ldstr "float64" ldc.r8 2.5 ldstr "x" ldc.i4.0 ldc.i4.1
    call void Program::Run<float64>(string, !!0, object, bool, bool)
    ldstr "Color" ldc.i4.3 ldstr "x" ldc.i4.0 ldc.i4.1
    call void Program::Run<valuetype Color>(string, !!0, object, bool, bool)
    ldstr "Small" ldloc.0 ldloc.1 box Large ldc.i4.1 ldc.i4.1
    call void Program::Run<valuetype Small>(string, !!0, object, bool, bool)
    ldstr "Large" ldloc.1 ldloc.0 box Small ldc.i4.0 ldc.i4.1
    call void Program::Run<valuetype Large>(string, !!0, object, bool, bool)
    ldstr "WithRef" ldloc.2 ldstr "x" ldc.i4.1 ldc.i4.1
    call void Program::Run<valuetype WithRef>(string, !!0, object, bool, bool)
    ldstr "string" ldstr "s" ldc.i4.7 box int32 ldc.i4.0 ldc.i4.0
    call void Program::Run<string>(string, !!0, object, bool, bool)
    ldstr "Nullable" ldc.i4.7 newobj instance void valuetype [System.Private.CoreLib]System.Nullable`1<int32>::.ctor(!0)
    ldstr "x" ldc.i4.0 ldc.i4.1
    call void Program::Run<valuetype [System.Private.CoreLib]System.Nullable`1<int32>>(string, !!0, object, bool, bool)
    ldc.i4.0
    ret
  }
}
