// Object.Equals on boxed values compares them by value: numbers, a struct
// whose fields the runtime compares itself (numbers and a string) and one
// whose fields come back to be compared with Equals (an object reference and
// a nested struct); boxes of different types and null are never equal. The
// default comparer of int, which compares through Object.Equals, agrees, and
// so does a Nullable made by its constructor.
// rows: plain gc-debug interp
// expect-exit: 0
// expect-stdout: value equality ok
.assembly extern System.Private.CoreLib {}
.assembly ValueTypeEquals {}
.class public sequential ansi sealed beforefieldinit Flat extends [System.Private.CoreLib]System.ValueType {
  .field public int32 n
  .field public float64 d
  .field public string s
}
.class public sequential ansi sealed beforefieldinit Deep extends [System.Private.CoreLib]System.ValueType {
  .field public object o
  .field public valuetype Flat inner
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static object MakeFlat(int32 n, float64 d, string s) cil managed {
    .locals init (valuetype Flat f)
    ldloca.s f ldarg.0 stfld int32 Flat::n
    ldloca.s f ldarg.1 stfld float64 Flat::d
    ldloca.s f ldarg.2 stfld string Flat::s
    ldloc.0 box Flat ret
  }
  .method private hidebysig static object MakeDeep(object o, int32 n, string s) cil managed {
    .locals init (valuetype Deep v)
    ldloca.s v ldarg.0 stfld object Deep::o
    ldloca.s v ldflda valuetype Flat Deep::inner ldarg.1 stfld int32 Flat::n
    ldloca.s v ldflda valuetype Flat Deep::inner ldarg.2 stfld string Flat::s
    ldloc.0 box Deep ret
  }
  // Fails with `code` unless a.Equals(b) is `expected`.
  .method private hidebysig static int32 Check(object a, object b, bool expected, int32 code) cil managed {
    ldarg.0 ldarg.1 callvirt instance bool [System.Private.CoreLib]System.Object::Equals(object)
    ldarg.2 beq.s OK
    ldarg.3 ret
  OK:
    ldc.i4.0 ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 r)
    ldc.i4.7 box int32 ldc.i4.7 box int32 ldc.i4.1 ldc.i4.1 call int32 Program::Check(object, object, bool, int32) dup stloc.0 brtrue FAIL
    ldc.i4.7 box int32 ldc.i4.8 box int32 ldc.i4.0 ldc.i4.2 call int32 Program::Check(object, object, bool, int32) dup stloc.0 brtrue FAIL
    ldc.i4.7 box int32 ldc.i8 7 box int64 ldc.i4.0 ldc.i4.3 call int32 Program::Check(object, object, bool, int32) dup stloc.0 brtrue FAIL
    ldc.i4.7 box int32 ldnull ldc.i4.0 ldc.i4.4 call int32 Program::Check(object, object, bool, int32) dup stloc.0 brtrue FAIL
    // Strings equal by content, not by reference.
    ldc.i4.1 ldc.r8 2.5 ldstr "ab" call object Program::MakeFlat(int32, float64, string)
    ldc.i4.1 ldc.r8 2.5 ldstr "a" ldstr "b" call string [System.Private.CoreLib]System.String::Concat(string, string)
    call object Program::MakeFlat(int32, float64, string)
    ldc.i4.1 ldc.i4.5 call int32 Program::Check(object, object, bool, int32) dup stloc.0 brtrue FAIL
    ldc.i4.1 ldc.r8 2.5 ldstr "ab" call object Program::MakeFlat(int32, float64, string)
    ldc.i4.1 ldc.r8 2.5 ldstr "ac" call object Program::MakeFlat(int32, float64, string)
    ldc.i4.0 ldc.i4.6 call int32 Program::Check(object, object, bool, int32) dup stloc.0 brtrue FAIL
    // Fields compared with Equals: boxed numbers, nested structs, nulls.
    ldc.i4.3 box int32 ldc.i4.1 ldstr "x" call object Program::MakeDeep(object, int32, string)
    ldc.i4.3 box int32 ldc.i4.1 ldstr "x" call object Program::MakeDeep(object, int32, string)
    ldc.i4.1 ldc.i4.7 call int32 Program::Check(object, object, bool, int32) dup stloc.0 brtrue FAIL
    ldc.i4.3 box int32 ldc.i4.1 ldstr "x" call object Program::MakeDeep(object, int32, string)
    ldc.i4.3 box int32 ldc.i4.2 ldstr "x" call object Program::MakeDeep(object, int32, string)
    ldc.i4.0 ldc.i4.8 call int32 Program::Check(object, object, bool, int32) dup stloc.0 brtrue FAIL
    ldnull ldc.i4.1 ldstr "x" call object Program::MakeDeep(object, int32, string)
    ldc.i4.3 box int32 ldc.i4.1 ldstr "x" call object Program::MakeDeep(object, int32, string)
    ldc.i4.0 ldc.i4.s 9 call int32 Program::Check(object, object, bool, int32) dup stloc.0 brtrue FAIL
    ldnull ldc.i4.1 ldstr "x" call object Program::MakeDeep(object, int32, string)
    ldnull ldc.i4.1 ldstr "x" call object Program::MakeDeep(object, int32, string)
    ldc.i4.1 ldc.i4.s 10 call int32 Program::Check(object, object, bool, int32) dup stloc.0 brtrue FAIL
    // A Nullable made by its constructor holds the value, and boxes as it.
    ldc.i4.5 box int32
    ldc.i4.5 newobj instance void valuetype [System.Private.CoreLib]System.'Nullable`1'<int32>::.ctor(!0)
    box valuetype [System.Private.CoreLib]System.'Nullable`1'<int32>
    ldc.i4.1 ldc.i4.s 12 call int32 Program::Check(object, object, bool, int32) dup stloc.0 brtrue FAIL
    // The default comparer of int.
    call class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<!0> class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<int32>::get_Default()
    ldc.i4.5 ldc.i4.5
    callvirt instance bool class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<int32>::Equals(!0, !0)
    brtrue.s DONE
    ldc.i4.s 11 ret
  DONE:
    ldstr "value equality ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0 ret
  FAIL:
    ldloc.0 ret
  }
}
