// calli whose signature names type parameters: a generic method's (!!0) and
// a generic class's (!0), each instantiated over an int, a double, a struct
// and a string (the string instantiations share one compilation). The
// signature must be read with the instantiation's type arguments.
// rows: plain gc-debug no-inline partial-sharing
// expect-stdout: generic calli ok
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly GenericCalli {}

.class public sequential ansi sealed beforefieldinit Pair extends [System.Private.CoreLib]System.ValueType {
  .field public int64 a
  .field public int64 b
}

.class public auto ansi abstract sealed beforefieldinit Calls extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static !!T Apply<T>(!!T x, native int f) cil managed {
    ldarg.0
    ldarg.1
    calli !!0(!!0)
    ret
  }
}

.class public auto ansi beforefieldinit 'Box`1'<T> extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static !T Apply(!T x, native int f) cil managed {
    ldarg.0
    ldarg.1
    calli !0(!0)
    ret
  }
}

.class public auto ansi abstract sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Inc(int32 x) cil managed {
    ldarg.0
    ldc.i4.1
    add
    ret
  }
  .method public hidebysig static float64 Half(float64 x) cil managed {
    ldarg.0
    ldc.r8 0.5
    mul
    ret
  }
  // The fields swapped.
  .method public hidebysig static valuetype Pair Swap(valuetype Pair p) cil managed {
    .locals init (valuetype Pair r)
    ldloca.s r
    ldarga.s p
    ldfld int64 Pair::b
    stfld int64 Pair::a
    ldloca.s r
    ldarga.s p
    ldfld int64 Pair::a
    stfld int64 Pair::b
    ldloc.0
    ret
  }
  // "abab" for "ab", else null.
  .method public hidebysig static string Twice(string s) cil managed {
    ldarg.0
    ldstr "ab"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    brfalse.s other
    ldstr "abab"
    ret
  other:
    ldnull
    ret
  }
  // Exits with `code` unless `ok`.
  .method private hidebysig static void Check(bool ok, int32 code) cil managed {
    ldarg.0
    brtrue.s fine
    ldarg.1
    call void [System.Private.CoreLib]System.Environment::Exit(int32)
  fine:
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 4
    .locals init (valuetype Pair p, valuetype Pair q)
    ldc.i4.5
    ldftn int32 Program::Inc(int32)
    call !!0 Calls::Apply<int32>(!!0, native int)
    ldc.i4.6
    ceq
    ldc.i4.1
    call void Program::Check(bool, int32)
    ldc.r8 3.0
    ldftn float64 Program::Half(float64)
    call !!0 Calls::Apply<float64>(!!0, native int)
    ldc.r8 1.5
    ceq
    ldc.i4.2
    call void Program::Check(bool, int32)
    ldloca.s p
    ldc.i4.7
    conv.i8
    stfld int64 Pair::a
    ldloca.s p
    ldc.i4.s 9
    conv.i8
    stfld int64 Pair::b
    ldloc.0
    ldftn valuetype Pair Program::Swap(valuetype Pair)
    call !!0 Calls::Apply<valuetype Pair>(!!0, native int)
    stloc.1
    ldloca.s q
    ldfld int64 Pair::a
    ldc.i4.s 9
    conv.i8
    ceq
    ldc.i4.3
    call void Program::Check(bool, int32)
    ldstr "ab"
    ldftn string Program::Twice(string)
    call !!0 Calls::Apply<string>(!!0, native int)
    ldstr "abab"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ldc.i4.4
    call void Program::Check(bool, int32)
    ldc.i4.5
    ldftn int32 Program::Inc(int32)
    call !0 class 'Box`1'<int32>::Apply(!0, native int)
    ldc.i4.6
    ceq
    ldc.i4.5
    call void Program::Check(bool, int32)
    ldc.r8 3.0
    ldftn float64 Program::Half(float64)
    call !0 class 'Box`1'<float64>::Apply(!0, native int)
    ldc.r8 1.5
    ceq
    ldc.i4.6
    call void Program::Check(bool, int32)
    ldloc.0
    ldftn valuetype Pair Program::Swap(valuetype Pair)
    call !0 class 'Box`1'<valuetype Pair>::Apply(!0, native int)
    stloc.1
    ldloca.s q
    ldfld int64 Pair::b
    ldc.i4.7
    conv.i8
    ceq
    ldc.i4.7
    call void Program::Check(bool, int32)
    ldstr "ab"
    ldftn string Program::Twice(string)
    call !0 class 'Box`1'<string>::Apply(!0, native int)
    ldstr "abab"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ldc.i4.8
    call void Program::Check(bool, int32)
    ldstr "generic calli ok"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
}
