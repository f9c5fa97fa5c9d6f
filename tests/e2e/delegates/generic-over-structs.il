// Invoke of a generic delegate type instantiated over value types (a struct
// as the result, as the argument, as both) and over primitive and reference
// types, each over a static method.
// expect-exit: 0
// expect-stdout: D<int32,S>: ok
// expect-stdout: D<S,int32>: ok
// expect-stdout: D<S,S>: ok
// expect-stdout: D<int32,int32>: ok
// expect-stdout: D<string,string>: ok
.assembly extern System.Private.CoreLib {}
.assembly GenericOverStructs {}
.class public auto ansi sealed 'D`2'<T, R> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance !R Invoke(!T arg) runtime managed {}
}
.class public sequential ansi sealed beforefieldinit S extends [System.Private.CoreLib]System.ValueType {
  .field public int32 x
  .field public int64 y
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static valuetype S Make(int32 n) cil managed {
    .locals init (valuetype S s)
    ldloca.s s
    ldarg.0
    stfld int32 S::x
    ldloca.s s
    ldarg.0
    conv.i8
    stfld int64 S::y
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Sum(valuetype S s) cil managed {
    ldarga.s s
    ldfld int32 S::x
    ldarga.s s
    ldfld int64 S::y
    conv.i4
    add
    ret
  }
  .method public hidebysig static valuetype S Twice(valuetype S s) cil managed {
    ldarga.s s
    ldfld int32 S::x
    ldc.i4.2
    mul
    call valuetype S Program::Make(int32)
    ret
  }
  .method public hidebysig static int32 Inc(int32 n) cil managed {
    ldarg.0
    ldc.i4.1
    add
    ret
  }
  .method public hidebysig static string Same(string s) cil managed {
    ldarg.0
    ret
  }
  .method public hidebysig static void Check(string label, int32 got, int32 want) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    ldarg.2
    beq.s OK
    ldstr ": wrong result\n"
    call void Vexa.TestHost::Write(string)
    ret
  OK:
    ldstr ": ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldstr "D<int32,S>"
    ldnull
    ldftn valuetype S Program::Make(int32)
    newobj instance void class 'D`2'<int32, valuetype S>::.ctor(object, native int)
    ldc.i4.s 21
    callvirt instance !1 class 'D`2'<int32, valuetype S>::Invoke(!0)
    call int32 Program::Sum(valuetype S)
    ldc.i4.s 42
    call void Program::Check(string, int32, int32)

    ldstr "D<S,int32>"
    ldnull
    ldftn int32 Program::Sum(valuetype S)
    newobj instance void class 'D`2'<valuetype S, int32>::.ctor(object, native int)
    ldc.i4.5
    call valuetype S Program::Make(int32)
    callvirt instance !1 class 'D`2'<valuetype S, int32>::Invoke(!0)
    ldc.i4.s 10
    call void Program::Check(string, int32, int32)

    ldstr "D<S,S>"
    ldnull
    ldftn valuetype S Program::Twice(valuetype S)
    newobj instance void class 'D`2'<valuetype S, valuetype S>::.ctor(object, native int)
    ldc.i4.3
    call valuetype S Program::Make(int32)
    callvirt instance !1 class 'D`2'<valuetype S, valuetype S>::Invoke(!0)
    call int32 Program::Sum(valuetype S)
    ldc.i4.s 12
    call void Program::Check(string, int32, int32)

    ldstr "D<int32,int32>"
    ldnull
    ldftn int32 Program::Inc(int32)
    newobj instance void class 'D`2'<int32, int32>::.ctor(object, native int)
    ldc.i4.s 99
    callvirt instance !1 class 'D`2'<int32, int32>::Invoke(!0)
    ldc.i4.s 100
    call void Program::Check(string, int32, int32)

    ldstr "D<string,string>"
    ldnull
    ldftn string Program::Same(string)
    newobj instance void class 'D`2'<string, string>::.ctor(object, native int)
    ldstr "abc"
    callvirt instance !1 class 'D`2'<string, string>::Invoke(!0)
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    ldc.i4.3
    call void Program::Check(string, int32, int32)
    ldc.i4.0
    ret
  }
}
