// box, unbox and unbox.any of a struct over a type parameter (and of a
// Nullable over it), in code shared between reference instantiations: the
// box is of the instantiation's struct (its type differs between string and
// object), and an unbox checks against the instantiation's struct, so a box
// of Pair<string> does not unbox as Pair<object>. A Nullable without a value
// boxes to null and unboxes from null. Each result must equal the one of an
// unshared body (the int instantiation).
// rows: plain gc-debug no-inline gsharedvt partial-sharing interp
// expect-stdout: round trip, string: ok
// expect-stdout: round trip, object: ok
// expect-stdout: round trip, int: ok
// expect-stdout: box type, string: ok
// expect-stdout: box type, object: ok
// expect-stdout: box type, int: ok
// expect-stdout: unbox address, string: ok
// expect-stdout: unbox address, object: ok
// expect-stdout: other instantiation, string as object: ok
// expect-stdout: other instantiation, object as string: ok
// expect-stdout: nullable with value, string: ok
// expect-stdout: nullable with value, object: ok
// expect-stdout: nullable without value, string: ok
// expect-stdout: nullable round trip, string: ok
// expect-stdout: nullable from null, object: ok
// expect-stdout: constrained ToString, string: ok
// expect-stdout: constrained ToString, object: ok
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly SharedStructBoxing {}

.class public sequential ansi sealed beforefieldinit 'Pair`1'<T> extends [System.Private.CoreLib]System.ValueType {
  .field public !T item
  .field public int32 n
}

.class public abstract sealed beforefieldinit Ops extends [System.Private.CoreLib]System.Object {
  .method public static valuetype 'Pair`1'<!!T> Make<T>(!!T x, int32 n) cil managed noinlining {
    .locals init (valuetype 'Pair`1'<!!T> p)
    ldloca.s p
    ldarg.0
    stfld !0 valuetype 'Pair`1'<!!T>::item
    ldloca.s p
    ldarg.1
    stfld int32 valuetype 'Pair`1'<!!T>::n
    ldloc.0
    ret
  }
  .method public static object Box<T>(!!T x, int32 n) cil managed noinlining {
    ldarg.0
    ldarg.1
    call valuetype 'Pair`1'<!!0> Ops::Make<!!T>(!!0, int32)
    box valuetype 'Pair`1'<!!T>
    ret
  }
  // The box unboxed again: the count must survive (else a
  // NullReferenceException), and the item is returned.
  .method public static !!T RoundTrip<T>(!!T x) cil managed noinlining {
    .locals init (valuetype 'Pair`1'<!!T> p)
    ldarg.0
    ldc.i4 41
    call object Ops::Box<!!T>(!!0, int32)
    unbox.any valuetype 'Pair`1'<!!T>
    stloc.0
    ldloc.0
    ldfld int32 valuetype 'Pair`1'<!!T>::n
    ldc.i4 41
    beq.s OK
    ldnull
    throw
  OK:
    ldloc.0
    ldfld !0 valuetype 'Pair`1'<!!T>::item
    ret
  }
  .method public static bool BoxType<T>(!!T x) cil managed noinlining {
    ldarg.0
    ldc.i4.1
    call object Ops::Box<!!T>(!!0, int32)
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ldtoken valuetype 'Pair`1'<!!T>
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    ret
  }
  .method public static int32 CountOf<T>(object o) cil managed noinlining {
    ldarg.0
    unbox valuetype 'Pair`1'<!!T>
    ldfld int32 valuetype 'Pair`1'<!!T>::n
    ret
  }
  // unbox.any of an object as Pair<T>: true when it throws InvalidCastException.
  .method public static bool Rejects<T>(object o) cil managed noinlining {
    .locals init (bool rejected)
    .try {
      ldarg.0
      unbox.any valuetype 'Pair`1'<!!T>
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.InvalidCastException {
      pop
      ldc.i4.1
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }
  .method public static object BoxNullable<T>(!!T x, bool has) cil managed noinlining {
    .locals init (valuetype [System.Private.CoreLib]System.Nullable`1<valuetype 'Pair`1'<!!T>> v)
    ldarg.1
    brfalse.s BOX
    // The value made by unboxing a box of the struct as its Nullable.
    ldarg.0
    ldc.i4.5
    call object Ops::Box<!!T>(!!0, int32)
    unbox.any valuetype [System.Private.CoreLib]System.Nullable`1<valuetype 'Pair`1'<!!T>>
    stloc.0
  BOX:
    ldloc.0
    box valuetype [System.Private.CoreLib]System.Nullable`1<valuetype 'Pair`1'<!!T>>
    ret
  }
  .method public static bool NullableHasValue<T>(object o) cil managed noinlining {
    .locals init (valuetype [System.Private.CoreLib]System.Nullable`1<valuetype 'Pair`1'<!!T>> v)
    ldarg.0
    unbox.any valuetype [System.Private.CoreLib]System.Nullable`1<valuetype 'Pair`1'<!!T>>
    stloc.0
    ldloca.s v
    call instance bool valuetype [System.Private.CoreLib]System.Nullable`1<valuetype 'Pair`1'<!!T>>::get_HasValue()
    ret
  }
  .method public static string Name<T>(!!T x) cil managed noinlining {
    .locals init (valuetype 'Pair`1'<!!T> p)
    ldarg.0
    ldc.i4.1
    call valuetype 'Pair`1'<!!0> Ops::Make<!!T>(!!0, int32)
    stloc.0
    ldloca.s p
    constrained. valuetype 'Pair`1'<!!T>
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    ret
  }
}

.class public abstract sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method static void Check(string name, bool ok) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brfalse.s BAD
    ldstr ": ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  BAD:
    ldstr ": FAILED\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method static int32 Main() cil managed {
    .entrypoint
    .locals init (object obj)
    newobj instance void [System.Private.CoreLib]System.Object::.ctor()
    stloc.0
    ldstr "round trip, string"
    ldstr "abc"
    call !!0 Ops::RoundTrip<string>(!!0)
    ldstr "abc"
    call bool [System.Private.CoreLib]System.String::Equals(string, string)
    call void Program::Check(string, bool)
    ldstr "round trip, object"
    ldloc.0
    call !!0 Ops::RoundTrip<object>(!!0)
    ldloc.0
    ceq
    call void Program::Check(string, bool)
    ldstr "round trip, int"
    ldc.i4 77
    call !!0 Ops::RoundTrip<int32>(!!0)
    ldc.i4 77
    ceq
    call void Program::Check(string, bool)

    ldstr "box type, string"
    ldstr "abc"
    call bool Ops::BoxType<string>(!!0)
    call void Program::Check(string, bool)
    ldstr "box type, object"
    ldloc.0
    call bool Ops::BoxType<object>(!!0)
    call void Program::Check(string, bool)
    ldstr "box type, int"
    ldc.i4.3
    call bool Ops::BoxType<int32>(!!0)
    call void Program::Check(string, bool)

    ldstr "unbox address, string"
    ldstr "abc"
    ldc.i4.s 12
    call object Ops::Box<string>(!!0, int32)
    call int32 Ops::CountOf<string>(object)
    ldc.i4.s 12
    ceq
    call void Program::Check(string, bool)
    ldstr "unbox address, object"
    ldloc.0
    ldc.i4.s 13
    call object Ops::Box<object>(!!0, int32)
    call int32 Ops::CountOf<object>(object)
    ldc.i4.s 13
    ceq
    call void Program::Check(string, bool)

    ldstr "other instantiation, string as object"
    ldstr "abc"
    ldc.i4.1
    call object Ops::Box<string>(!!0, int32)
    call bool Ops::Rejects<object>(object)
    call void Program::Check(string, bool)
    ldstr "other instantiation, object as string"
    ldloc.0
    ldc.i4.1
    call object Ops::Box<object>(!!0, int32)
    call bool Ops::Rejects<string>(object)
    call void Program::Check(string, bool)

    ldstr "nullable with value, string"
    ldstr "abc"
    ldc.i4.1
    call object Ops::BoxNullable<string>(!!0, bool)
    call int32 Ops::CountOf<string>(object)
    ldc.i4.5
    ceq
    call void Program::Check(string, bool)
    ldstr "nullable with value, object"
    ldloc.0
    ldc.i4.1
    call object Ops::BoxNullable<object>(!!0, bool)
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ldtoken valuetype 'Pair`1'<object>
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    call void Program::Check(string, bool)
    ldstr "nullable without value, string"
    ldstr "abc"
    ldc.i4.0
    call object Ops::BoxNullable<string>(!!0, bool)
    ldnull
    ceq
    call void Program::Check(string, bool)
    ldstr "nullable round trip, string"
    ldstr "abc"
    ldc.i4.1
    call object Ops::BoxNullable<string>(!!0, bool)
    call bool Ops::NullableHasValue<string>(object)
    call void Program::Check(string, bool)
    ldstr "nullable from null, object"
    ldnull
    call bool Ops::NullableHasValue<object>(object)
    ldc.i4.0
    ceq
    call void Program::Check(string, bool)

    // ToString through constrained. names the same type as ToString of
    // the box made from outside.
    ldstr "constrained ToString, string"
    ldstr "abc"
    call string Ops::Name<string>(!!0)
    ldstr "abc"
    ldc.i4.1
    call object Ops::Box<string>(!!0, int32)
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    call bool [System.Private.CoreLib]System.String::Equals(string, string)
    call void Program::Check(string, bool)
    ldstr "constrained ToString, object"
    ldloc.0
    call string Ops::Name<object>(!!0)
    ldloc.0
    ldc.i4.1
    call object Ops::Box<object>(!!0, int32)
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    call bool [System.Private.CoreLib]System.String::Equals(string, string)
    call void Program::Check(string, bool)
    ldc.i4.0
    ret
  }
}
