// An unmanaged calli whose signature names a type parameter, in generic code
// that may be shared between instantiations. Each instantiation marshals its
// own way: a string goes to native code as UTF-8 text, a formatted class as a
// pointer to its fields, an int32 and a blittable struct as themselves. The
// string and class instantiations (both reference types) are called in turn
// with one generic method and one generic class, so a body that served both
// with one marshalling would hand the native side the wrong data.
// rows: plain gc-debug no-inline gsharedvt partial-sharing interp
// expect-stdout: string: ok
// expect-stdout: formatted class: ok
// expect-stdout: string again: ok
// expect-stdout: int32: ok
// expect-stdout: struct: ok
// expect-stdout: class type parameter, string: ok
// expect-stdout: class type parameter, formatted class: ok
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly SharedNativeCalli {}

.class public sequential ansi beforefieldinit Pt extends [System.Private.CoreLib]System.Object {
  .field public int32 a
  .field public int32 b
  .method public hidebysig specialname rtspecialname instance void .ctor(int32 a, int32 b) cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0
    ldarg.1
    stfld int32 Pt::a
    ldarg.0
    ldarg.2
    stfld int32 Pt::b
    ret
  }
}
.class public sequential ansi sealed beforefieldinit Pair extends [System.Private.CoreLib]System.ValueType {
  .field public int32 a
  .field public int32 b
}

// The native-callable targets.
.class public abstract auto ansi sealed beforefieldinit Native extends [System.Private.CoreLib]System.Object {
  // The length of a NUL-terminated byte string, plus 1000.
  .method public hidebysig static int32 Text(uint8* p) cil managed {
    .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = (01 00 00 00)
    .locals init (int32 n)
  LOOP:
    ldarg.0
    ldloc.0
    add
    ldind.u1
    brfalse.s DONE
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s LOOP
  DONE:
    ldloc.0
    ldc.i4 1000
    add
    ret
  }
  // a * 100 + b of the two ints the pointer addresses.
  .method public hidebysig static int32 Fields(int32* p) cil managed {
    .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = (01 00 00 00)
    ldarg.0
    ldind.i4
    ldc.i4.s 100
    mul
    ldarg.0
    ldc.i4.4
    add
    ldind.i4
    add
    ret
  }
  .method public hidebysig static int32 Twice(int32 v) cil managed {
    .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = (01 00 00 00)
    ldarg.0
    ldc.i4.2
    mul
    ret
  }
  .method public hidebysig static int32 Both(valuetype Pair p) cil managed {
    .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = (01 00 00 00)
    ldarga.s p
    ldfld int32 Pair::a
    ldc.i4.s 10
    mul
    ldarga.s p
    ldfld int32 Pair::b
    add
    ret
  }
}

.class public abstract auto ansi sealed beforefieldinit Calls extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Apply<T>(!!T x, native int f) cil managed noinlining {
    ldarg.0
    ldarg.1
    calli unmanaged cdecl int32(!!0)
    ret
  }
}
.class public auto ansi beforefieldinit 'Caller`1'<T> extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Apply(!T x, native int f) cil managed noinlining {
    ldarg.0
    ldarg.1
    calli unmanaged cdecl int32(!0)
    ret
  }
}

.class public auto ansi abstract sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method static void Check(string name, int32 got, int32 want) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    ldarg.2
    beq.s OK
    ldstr ": FAILED\n"
    call void Vexa.TestHost::Write(string)
    ret
  OK:
    ldstr ": ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method static native int Text() cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.RuntimeMethodHandle h)
    ldtoken method int32 Native::Text(uint8*)
    stloc.0
    ldloca.s h
    call instance native int [System.Private.CoreLib]System.RuntimeMethodHandle::GetFunctionPointer()
    ret
  }
  .method static native int Fields() cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.RuntimeMethodHandle h)
    ldtoken method int32 Native::Fields(int32*)
    stloc.0
    ldloca.s h
    call instance native int [System.Private.CoreLib]System.RuntimeMethodHandle::GetFunctionPointer()
    ret
  }
  .method static native int Twice() cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.RuntimeMethodHandle h)
    ldtoken method int32 Native::Twice(int32)
    stloc.0
    ldloca.s h
    call instance native int [System.Private.CoreLib]System.RuntimeMethodHandle::GetFunctionPointer()
    ret
  }
  .method static native int Both() cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.RuntimeMethodHandle h)
    ldtoken method int32 Native::Both(valuetype Pair)
    stloc.0
    ldloca.s h
    call instance native int [System.Private.CoreLib]System.RuntimeMethodHandle::GetFunctionPointer()
    ret
  }
  .method static int32 Main() cil managed {
    .entrypoint
    .locals init (valuetype Pair p)
    ldstr "string"
    ldstr "hello"
    call native int Program::Text()
    call int32 Calls::Apply<string>(!!0, native int)
    ldc.i4 1005
    call void Program::Check(string, int32, int32)
    ldstr "formatted class"
    ldc.i4.3
    ldc.i4.4
    newobj instance void Pt::.ctor(int32, int32)
    call native int Program::Fields()
    call int32 Calls::Apply<class Pt>(!!0, native int)
    ldc.i4 304
    call void Program::Check(string, int32, int32)
    ldstr "string again"
    ldstr "hi"
    call native int Program::Text()
    call int32 Calls::Apply<string>(!!0, native int)
    ldc.i4 1002
    call void Program::Check(string, int32, int32)
    ldstr "int32"
    ldc.i4.s 21
    call native int Program::Twice()
    call int32 Calls::Apply<int32>(!!0, native int)
    ldc.i4.s 42
    call void Program::Check(string, int32, int32)
    ldstr "struct"
    ldloca.s p
    ldc.i4.5
    stfld int32 Pair::a
    ldloca.s p
    ldc.i4.6
    stfld int32 Pair::b
    ldloc.0
    call native int Program::Both()
    call int32 Calls::Apply<valuetype Pair>(!!0, native int)
    ldc.i4.s 56
    call void Program::Check(string, int32, int32)
    ldstr "class type parameter, string"
    ldstr "four"
    call native int Program::Text()
    call int32 class 'Caller`1'<string>::Apply(!0, native int)
    ldc.i4 1004
    call void Program::Check(string, int32, int32)
    ldstr "class type parameter, formatted class"
    ldc.i4.7
    ldc.i4.8
    newobj instance void Pt::.ctor(int32, int32)
    call native int Program::Fields()
    call int32 class 'Caller`1'<class Pt>::Apply(!0, native int)
    ldc.i4 708
    call void Program::Check(string, int32, int32)
    ldc.i4.0
    ret
  }
}
