// A generic class over T run with generic structs as T: Wrap<int32> and
// Wrap<Color> (an enum over int32) share one body under the partial-sharing
// row, Wrap<int64> and Wrap<string> one each, with T standing for a struct
// whose layout every sharing instantiation has. Box and unbox (also by
// address) of T, array elements of T, default(T), and constrained. calls on
// T must answer as in a body compiled for each instantiation: a box of the
// instantiation's own class, an InvalidCastException when unboxing a box of
// another instantiation, the struct's own ToString and interface methods
// called on the value itself (so Bump changes the caller's copy), and
// ValueType's Equals and Object's GetType on a box.
// rows: plain gc-debug no-inline partial-sharing gsharedvt interp
// expect-stdout: Wrap<int32> ok
// expect-stdout: Wrap<Color> ok
// expect-stdout: Wrap<int64> ok
// expect-stdout: Wrap<string> ok
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly SharedGenericStructs {}

.class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int32 value__
}
.class interface public abstract auto ansi IBump {
  .method public hidebysig newslot abstract virtual instance void Bump() cil managed {}
}
.class interface public abstract auto ansi 'IGet`1'<T> {
  .method public hidebysig newslot abstract virtual instance int32 Tag() cil managed {}
}
.class public sequential ansi sealed beforefieldinit 'Wrap`1'<T> extends [System.Private.CoreLib]System.ValueType
    implements IBump, class 'IGet`1'<valuetype 'Wrap`1'<!T>> {
  .field public !T item
  .field public int32 tag
  .method public hidebysig specialname rtspecialname instance void .ctor(!T x, int32 t) cil managed {
    ldarg.0 ldarg.1 stfld !0 valuetype 'Wrap`1'<!T>::item
    ldarg.0 ldarg.2 stfld int32 valuetype 'Wrap`1'<!T>::tag
    ret
  }
  .method public hidebysig newslot virtual final instance void Bump() cil managed {
    ldarg.0 ldarg.0 ldfld int32 valuetype 'Wrap`1'<!T>::tag ldc.i4.1 add stfld int32 valuetype 'Wrap`1'<!T>::tag
    ret
  }
  .method public hidebysig newslot virtual final instance int32 Tag() cil managed {
    ldarg.0 ldfld int32 valuetype 'Wrap`1'<!T>::tag ret
  }
  .method public hidebysig virtual instance string ToString() cil managed {
    ldstr "wrap" ret
  }
}

.class public auto ansi abstract sealed beforefieldinit 'Ops`1'<T> extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static object Box(!T v) cil managed noinlining { ldarg.0 box !T ret }
  .method public hidebysig static !T Unbox(object o) cil managed noinlining { ldarg.0 unbox.any !T ret }
  .method public hidebysig static !T UnboxRead(object o) cil managed noinlining {
    ldarg.0 unbox !T ldobj !T ret
  }
  .method public hidebysig static !T[] NewArray(int32 n) cil managed noinlining { ldarg.0 newarr !T ret }
  .method public hidebysig static !T At(!T[] a, int32 i) cil managed noinlining { ldarg.0 ldarg.1 ldelem !T ret }
  .method public hidebysig static void Put(!T[] a, int32 i, !T v) cil managed noinlining {
    ldarg.0 ldarg.1 ldarg.2 stelem !T ret
  }
  .method public hidebysig static !T Read(!T[] a, int32 i) cil managed noinlining {
    ldarg.0 ldarg.1 ldelema !T ldobj !T ret
  }
  .method public hidebysig static void Write(!T& p, !T v) cil managed noinlining {
    ldarg.0 ldarg.1 stobj !T ret
  }
  .method public hidebysig static !T Zero() cil managed noinlining {
    .locals init (!T v)
    ldloca.s v initobj !T ldloc.0 ret
  }
  .method public hidebysig static bool Same(!T a, object b) cil managed noinlining {
    ldarga.s a ldarg.1 constrained. !T
    callvirt instance bool [System.Private.CoreLib]System.Object::Equals(object) ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Type Kind(!T v) cil managed noinlining {
    ldarga.s v constrained. !T
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType() ret
  }
  .method public hidebysig static string Text(!T v) cil managed noinlining {
    ldarga.s v constrained. !T
    callvirt instance string [System.Private.CoreLib]System.Object::ToString() ret
  }
  .method public hidebysig static void BumpIt(!T& v) cil managed noinlining {
    ldarg.0 constrained. !T callvirt instance void IBump::Bump() ret
  }
  .method public hidebysig static int32 TagOf(!T v) cil managed noinlining {
    ldarga.s v constrained. !T callvirt instance int32 class 'IGet`1'<!T>::Tag() ret
  }
}

.class public abstract sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method static bool UnboxFails<T>(object o) cil managed {
    .try {
      ldarg.0 call !0 class 'Ops`1'<!!T>::Unbox(object) pop leave.s NO
    } catch [System.Private.CoreLib]System.InvalidCastException {
      pop leave.s YES
    }
  NO: ldc.i4.0 ret
  YES: ldc.i4.1 ret
  }

  // Prints "name ok", or "name FAILED <letter>" at the first check that
  // fails (A for the first). `v` has tag `tag`, `other` differs from it,
  // `foreign` is a box of another instantiation.
  .method static void Check<T>(string name, !!T v, !!T other, int32 tag, object foreign,
                               class [System.Private.CoreLib]System.Type expected) cil managed {
    .locals init (object boxed, !!T[] arr, int32 step, !!T copy)
    ldarg.1 call object class 'Ops`1'<!!T>::Box(!0) stloc.0
    ldc.i4.1 stloc.2
    ldarg.1 ldloc.0 call bool class 'Ops`1'<!!T>::Same(!0, object) brfalse FAIL
    ldc.i4.2 stloc.2
    ldarg.1 ldarg.2 box !!T call bool class 'Ops`1'<!!T>::Same(!0, object) brtrue FAIL
    ldc.i4.3 stloc.2
    ldloc.0 callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ldarg.s expected bne.un FAIL
    ldc.i4.4 stloc.2
    ldarg.1 call class [System.Private.CoreLib]System.Type class 'Ops`1'<!!T>::Kind(!0) ldarg.s expected bne.un FAIL
    ldc.i4.5 stloc.2
    ldarg.1 ldloc.0 call !0 class 'Ops`1'<!!T>::Unbox(object) box !!T call bool class 'Ops`1'<!!T>::Same(!0, object)
    brfalse FAIL
    ldc.i4.6 stloc.2
    ldarg.1 ldloc.0 call !0 class 'Ops`1'<!!T>::UnboxRead(object) box !!T
    call bool class 'Ops`1'<!!T>::Same(!0, object) brfalse FAIL
    ldc.i4.7 stloc.2
    ldarg.s foreign call bool Program::UnboxFails<!!T>(object) brfalse FAIL
    ldc.i4.8 stloc.2
    ldc.i4.3 call !0[] class 'Ops`1'<!!T>::NewArray(int32) stloc.1
    ldloc.1 ldc.i4.1 ldarg.1 call void class 'Ops`1'<!!T>::Put(!0[], int32, !0)
    ldloc.1 ldc.i4.2 ldelema !!T ldarg.2 call void class 'Ops`1'<!!T>::Write(!0&, !0)
    ldarg.1 ldloc.1 ldc.i4.1 call !0 class 'Ops`1'<!!T>::At(!0[], int32) box !!T
    call bool class 'Ops`1'<!!T>::Same(!0, object) brfalse FAIL
    ldc.i4.s 9 stloc.2
    ldarg.2 ldloc.1 ldc.i4.2 call !0 class 'Ops`1'<!!T>::Read(!0[], int32) box !!T
    call bool class 'Ops`1'<!!T>::Same(!0, object) brfalse FAIL
    ldc.i4.s 10 stloc.2
    call !0 class 'Ops`1'<!!T>::Zero() ldloc.1 ldc.i4.0 call !0 class 'Ops`1'<!!T>::At(!0[], int32) box !!T
    call bool class 'Ops`1'<!!T>::Same(!0, object) brfalse FAIL
    ldc.i4.s 11 stloc.2
    ldarg.1 call int32 class 'Ops`1'<!!T>::TagOf(!0) ldarg.3 bne.un FAIL
    ldc.i4.s 12 stloc.2
    ldarg.1 stloc.3
    ldloca.s copy call void class 'Ops`1'<!!T>::BumpIt(!0&)
    ldloc.3 call int32 class 'Ops`1'<!!T>::TagOf(!0) ldarg.3 ldc.i4.1 add bne.un FAIL
    ldc.i4.s 13 stloc.2
    ldarg.1 call string class 'Ops`1'<!!T>::Text(!0) ldstr "wrap"
    call bool [System.Private.CoreLib]System.String::Equals(string, string) brfalse FAIL
    ldarg.0 call void Vexa.TestHost::Write(string)
    ldstr " ok\n" call void Vexa.TestHost::Write(string)
    ret
  FAIL:
    ldarg.0 call void Vexa.TestHost::Write(string)
    ldstr " FAILED " call void Vexa.TestHost::Write(string)
    ldc.i4.1 newarr [System.Private.CoreLib]System.Char dup ldc.i4.0 ldc.i4.s 64 ldloc.2 add stelem.i2
    newobj instance void [System.Private.CoreLib]System.String::.ctor(char[])
    call void Vexa.TestHost::Write(string)
    ldstr "\n" call void Vexa.TestHost::Write(string)
    ret
  }

  .method static int32 Main() cil managed {
    .entrypoint
    ldstr "Wrap<int32>"
    ldc.i4.s 41 ldc.i4.5 newobj instance void valuetype 'Wrap`1'<int32>::.ctor(!0, int32)
    ldc.i4.s 42 ldc.i4.5 newobj instance void valuetype 'Wrap`1'<int32>::.ctor(!0, int32)
    ldc.i4.5
    ldc.i4.s 41 ldc.i4.5 newobj instance void valuetype 'Wrap`1'<valuetype Color>::.ctor(!0, int32)
    box valuetype 'Wrap`1'<valuetype Color>
    ldtoken valuetype 'Wrap`1'<int32>
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call void Program::Check<valuetype 'Wrap`1'<int32>>(string, !!0, !!0, int32, object, class [System.Private.CoreLib]System.Type)

    ldstr "Wrap<Color>"
    ldc.i4.2 ldc.i4.6 newobj instance void valuetype 'Wrap`1'<valuetype Color>::.ctor(!0, int32)
    ldc.i4.3 ldc.i4.6 newobj instance void valuetype 'Wrap`1'<valuetype Color>::.ctor(!0, int32)
    ldc.i4.6
    ldc.i4.2 ldc.i4.6 newobj instance void valuetype 'Wrap`1'<int32>::.ctor(!0, int32)
    box valuetype 'Wrap`1'<int32>
    ldtoken valuetype 'Wrap`1'<valuetype Color>
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call void Program::Check<valuetype 'Wrap`1'<valuetype Color>>(string, !!0, !!0, int32, object, class [System.Private.CoreLib]System.Type)

    ldstr "Wrap<int64>"
    ldc.i8 0x1122334455 ldc.i4.7 newobj instance void valuetype 'Wrap`1'<int64>::.ctor(!0, int32)
    ldc.i8 0x1122334456 ldc.i4.7 newobj instance void valuetype 'Wrap`1'<int64>::.ctor(!0, int32)
    ldc.i4.7
    ldc.i4.2 ldc.i4.7 newobj instance void valuetype 'Wrap`1'<int32>::.ctor(!0, int32)
    box valuetype 'Wrap`1'<int32>
    ldtoken valuetype 'Wrap`1'<int64>
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call void Program::Check<valuetype 'Wrap`1'<int64>>(string, !!0, !!0, int32, object, class [System.Private.CoreLib]System.Type)

    ldstr "Wrap<string>"
    ldstr "s" ldc.i4.8 newobj instance void valuetype 'Wrap`1'<string>::.ctor(!0, int32)
    ldstr "t" ldc.i4.8 newobj instance void valuetype 'Wrap`1'<string>::.ctor(!0, int32)
    ldc.i4.8
    ldnull ldc.i4.8 newobj instance void valuetype 'Wrap`1'<object>::.ctor(!0, int32)
    box valuetype 'Wrap`1'<object>
    ldtoken valuetype 'Wrap`1'<string>
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call void Program::Check<valuetype 'Wrap`1'<string>>(string, !!0, !!0, int32, object, class [System.Private.CoreLib]System.Type)
    ldc.i4.0
    ret
  }
}
