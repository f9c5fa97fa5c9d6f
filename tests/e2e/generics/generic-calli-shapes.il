// calli signatures over type parameters beyond a plain T(T): an array of
// T, a T passed by reference, a generic struct and a generic class of T
// returned, an instance signature over the class's T called with the
// receiver, a generic method of a generic class mixing !0 and !!0, a
// generic virtual method, and a tail calli; each instantiated over a value
// type and over string (shared code).
// rows: plain gc-debug no-inline gsharedvt partial-sharing interp
// expect-stdout: generic calli shapes ok
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly GenericCalliShapes {}
.class public sequential ansi sealed beforefieldinit GS`1<T> extends [System.Private.CoreLib]System.ValueType {
  .field public !T v
  .field public int32 tag
}
.class public auto ansi beforefieldinit Holder`1<T> extends [System.Private.CoreLib]System.Object {
  .field public !T item
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig instance !T Get() cil managed {
    ldarg.0
    ldfld !0 class Holder`1<!T>::item
    ret
  }
  // An instance signature over the class's parameter: the receiver is this.
  .method public hidebysig instance !T CallGet(native int f) cil managed noinlining {
    ldarg.0
    ldarg.1
    calli instance !0()
    ret
  }
  // A generic method of a generic class: both kinds of variables.
  .method public hidebysig instance !!U Mix<U>(!!U u, native int f) cil managed noinlining {
    ldarg.0
    ldfld !0 class Holder`1<!T>::item
    ldarg.1
    ldarg.2
    calli !!0(!0, !!0)
    ret
  }
  .method public hidebysig newslot virtual instance !!U Virt<U>(!!U u, native int f) cil managed noinlining {
    ldarg.1
    ldarg.2
    calli !!0(!!0)
    ret
  }
}
.class public auto ansi abstract sealed beforefieldinit Calls extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static !!T[] Arr<T>(!!T x, native int f) cil managed noinlining {
    ldarg.0
    ldarg.1
    calli !!0[](!!0)
    ret
  }
  .method public hidebysig static void ByRef<T>(!!T& x, native int f) cil managed noinlining {
    ldarg.0
    ldarg.1
    calli void(!!0&)
    ret
  }
  .method public hidebysig static valuetype GS`1<!!T> Wrap<T>(!!T x, native int f) cil managed noinlining {
    ldarg.0
    ldarg.1
    calli valuetype GS`1<!!0>(!!0)
    ret
  }
  .method public hidebysig static class Holder`1<!!T> Make<T>(native int f) cil managed noinlining {
    ldarg.0
    calli class Holder`1<!!0>()
    ret
  }
  .method public hidebysig static !!T Tail<T>(!!T x, native int f) cil managed noinlining {
    ldarg.0
    ldarg.1
    tail.
    calli !!0(!!0)
    ret
  }
}
.class public auto ansi abstract sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32[] IntArr(int32 x) cil managed {
    ldc.i4.2
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.1
    ldarg.0
    stelem.i4
    ret
  }
  .method public hidebysig static string[] StrArr(string x) cil managed {
    ldc.i4.2
    newarr [System.Private.CoreLib]System.String
    dup
    ldc.i4.1
    ldarg.0
    stelem.ref
    ret
  }
  .method public hidebysig static void BumpInt(int32& x) cil managed {
    ldarg.0
    ldarg.0
    ldind.i4
    ldc.i4.1
    add
    stind.i4
    ret
  }
  .method public hidebysig static void SetStr(string& x) cil managed {
    ldarg.0
    ldstr "set"
    stind.ref
    ret
  }
  .method public hidebysig static valuetype GS`1<int32> WrapInt(int32 x) cil managed {
    .locals init (valuetype GS`1<int32> r)
    ldloca.s r
    ldarg.0
    stfld !0 valuetype GS`1<int32>::v
    ldloca.s r
    ldc.i4.s 77
    stfld int32 valuetype GS`1<int32>::tag
    ldloc.0
    ret
  }
  .method public hidebysig static valuetype GS`1<string> WrapStr(string x) cil managed {
    .locals init (valuetype GS`1<string> r)
    ldloca.s r
    ldarg.0
    stfld !0 valuetype GS`1<string>::v
    ldloca.s r
    ldc.i4.s 78
    stfld int32 valuetype GS`1<string>::tag
    ldloc.0
    ret
  }
  .method public hidebysig static class Holder`1<string> MakeStr() cil managed {
    newobj instance void class Holder`1<string>::.ctor()
    dup
    ldstr "made"
    stfld !0 class Holder`1<string>::item
    ret
  }
  .method public hidebysig static int32 AddInt(int32 a, int32 b) cil managed {
    ldarg.0
    ldarg.1
    add
    ret
  }
  .method public hidebysig static string Cat(string a, string b) cil managed {
    ldarg.0
    ldarg.1
    call string [System.Private.CoreLib]System.String::Concat(string, string)
    ret
  }
  .method public hidebysig static int64 Neg(int64 a) cil managed {
    ldarg.0
    neg
    ret
  }
  .method public hidebysig static string Same(string a) cil managed {
    ldarg.0
    ret
  }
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
    .locals init (int32 i, string s, valuetype GS`1<int32> gi, valuetype GS`1<string> gs, class Holder`1<string> hs, class Holder`1<int32> hi)
    ldc.i4.5
    ldftn int32[] Program::IntArr(int32)
    call !!0[] Calls::Arr<int32>(!!0, native int)
    ldc.i4.1
    ldelem.i4
    ldc.i4.5
    ceq
    ldc.i4.1
    call void Program::Check(bool, int32)
    ldstr "x"
    ldftn string[] Program::StrArr(string)
    call !!0[] Calls::Arr<string>(!!0, native int)
    ldc.i4.1
    ldelem.ref
    ldstr "x"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ldc.i4.2
    call void Program::Check(bool, int32)
    ldc.i4.s 41
    stloc.0
    ldloca.s i
    ldftn void Program::BumpInt(int32&)
    call void Calls::ByRef<int32>(!!0&, native int)
    ldloc.0
    ldc.i4.s 42
    ceq
    ldc.i4.3
    call void Program::Check(bool, int32)
    ldloca.s s
    ldftn void Program::SetStr(string&)
    call void Calls::ByRef<string>(!!0&, native int)
    ldloc.1
    ldstr "set"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ldc.i4.4
    call void Program::Check(bool, int32)
    ldc.i4.s 9
    ldftn valuetype GS`1<int32> Program::WrapInt(int32)
    call valuetype GS`1<!!0> Calls::Wrap<int32>(!!0, native int)
    stloc.2
    ldloca.s gi
    ldfld int32 valuetype GS`1<int32>::tag
    ldc.i4.s 77
    ceq
    ldc.i4.5
    call void Program::Check(bool, int32)
    ldstr "w"
    ldftn valuetype GS`1<string> Program::WrapStr(string)
    call valuetype GS`1<!!0> Calls::Wrap<string>(!!0, native int)
    stloc.3
    ldloca.s gs
    ldfld !0 valuetype GS`1<string>::v
    ldstr "w"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ldc.i4.6
    call void Program::Check(bool, int32)
    ldftn class Holder`1<string> Program::MakeStr()
    call class Holder`1<!!0> Calls::Make<string>(native int)
    stloc.s hs
    ldloc.s hs
    ldftn instance !0 class Holder`1<string>::Get()
    callvirt instance !0 class Holder`1<string>::CallGet(native int)
    ldstr "made"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ldc.i4.7
    call void Program::Check(bool, int32)
    newobj instance void class Holder`1<int32>::.ctor()
    stloc.s hi
    ldloc.s hi
    ldc.i4.3
    stfld !0 class Holder`1<int32>::item
    ldloc.s hi
    ldftn instance !0 class Holder`1<int32>::Get()
    callvirt instance !0 class Holder`1<int32>::CallGet(native int)
    ldc.i4.3
    ceq
    ldc.i4.8
    call void Program::Check(bool, int32)
    ldloc.s hs
    ldstr "-tail"
    ldftn string Program::Cat(string, string)
    callvirt instance !!0 class Holder`1<string>::Mix<string>(!!0, native int)
    ldstr "made-tail"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ldc.i4.s 9
    call void Program::Check(bool, int32)
    ldloc.s hi
    ldc.i4.4
    ldftn int32 Program::AddInt(int32, int32)
    callvirt instance !!0 class Holder`1<int32>::Mix<int32>(!!0, native int)
    ldc.i4.7
    ceq
    ldc.i4.s 10
    call void Program::Check(bool, int32)
    ldloc.s hs
    ldc.i8 5
    ldftn int64 Program::Neg(int64)
    callvirt instance !!0 class Holder`1<string>::Virt<int64>(!!0, native int)
    ldc.i8 -5
    ceq
    ldc.i4.s 11
    call void Program::Check(bool, int32)
    ldloc.s hi
    ldstr "v"
    ldftn string Program::Same(string)
    callvirt instance !!0 class Holder`1<int32>::Virt<string>(!!0, native int)
    ldstr "v"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ldc.i4.s 12
    call void Program::Check(bool, int32)
    ldstr "t"
    ldftn string Program::Same(string)
    call !!0 Calls::Tail<string>(!!0, native int)
    ldstr "t"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ldc.i4.s 13
    call void Program::Check(bool, int32)
    ldc.i8 6
    ldftn int64 Program::Neg(int64)
    call !!0 Calls::Tail<int64>(!!0, native int)
    ldc.i8 -6
    ceq
    ldc.i4.s 14
    call void Program::Check(bool, int32)
    ldstr "generic calli shapes ok"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
}
