// The Vector64 halves of Vector128 (GetLower, GetUpper, WithLower,
// WithUpper, ToVector128, ToVector128Unsafe and Create of two halves), which
// the JIT writes as 64-bit moves between XMM registers and the halves' stack
// slots, against the core library's bodies called through delegates (never
// expanded), for every lane type, over vectors of NaN patterns (a signalling
// NaN must come through unquieted), signed zeros, infinities and distinct
// bytes; then halves that one expansion makes and another takes, and a lane
// type the bodies refuse, which stays a call and throws.
// rows: plain gc-debug no-inline interp cpu-baseline
// expect-exit: 0
// expect-stdout: vector64 halves ok
.assembly extern System.Private.CoreLib {}
.assembly Vector64Halves {}
.class public auto ansi sealed 'Get`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!T> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>) runtime managed {}
}
.class public auto ansi sealed 'With`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!T>) runtime managed {}
}
.class public auto ansi sealed 'Widen`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!T>) runtime managed {}
}
.class public auto ansi sealed 'Join`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!T>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!T>) runtime managed {}
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // The vector whose low and high eight bytes are the two integers.
  .method public hidebysig static valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> Bits<T>(int64 lo, int64 hi) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> v)
    ldloca.s v
    conv.u
    ldarg.0
    stind.i8
    ldloca.s v
    conv.u
    ldc.i4.8
    add
    ldarg.1
    stind.i8
    ldloc.0
    ret
  }
  // The half whose eight bytes are the integer.
  .method public hidebysig static valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!T> Half<T>(int64 bits) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!T> h)
    ldloca.s h
    conv.u
    ldarg.0
    stind.i8
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Differs(string t, string what) cil managed {
    ldstr "Vector128<"
    call void Vexa.TestHost::Write(string)
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr "> "
    call void Vexa.TestHost::Write(string)
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ldstr " differs\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // 0 when the two vectors hold the same 16 bytes, else 1 with the case named.
  .method public hidebysig static int32 Same<T>(string t, string what, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> got, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> want) cil managed {
    ldarga.s got
    conv.u
    ldind.i8
    ldarga.s want
    conv.u
    ldind.i8
    bne.un.s BAD
    ldarga.s got
    conv.u
    ldc.i4.8
    add
    ldind.i8
    ldarga.s want
    conv.u
    ldc.i4.8
    add
    ldind.i8
    bne.un.s BAD
    ldc.i4.0
    ret
  BAD:
    ldarg.0
    ldarg.1
    call int32 Program::Differs(string, string)
    ret
  }
  // 0 when the two halves hold the same 8 bytes, else 1 with the case named.
  .method public hidebysig static int32 SameHalf<T>(string t, string what, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!T> got, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!T> want) cil managed {
    ldarga.s got
    conv.u
    ldind.i8
    ldarga.s want
    conv.u
    ldind.i8
    beq.s OK
    ldarg.0
    ldarg.1
    call int32 Program::Differs(string, string)
    ret
  OK:
    ldc.i4.0
    ret
  }

  // Create of two halves that are the method's argument.
  .method public hidebysig static valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> JoinArgument<T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!T> x) cil managed {
    ldarg.0
    ldarg.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    ret
  }
  // Every case over lane type T; the count of cases that differ.
  .method public hidebysig static int32 Check<T>(string t, int64 lo, int64 hi, int64 h) cil managed {
    .maxstack 12
    .locals init (int32 bad, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> v, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!T> x)
    ldarg.1
    ldarg.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<!!T>(int64, int64)
    stloc.1
    ldarg.3
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0> Program::Half<!!T>(int64)
    stloc.2
    ldarg.0
    ldstr "GetLower"
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetLower<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetLower<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class 'Get`1'<!!T>::.ctor(object, native int)
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!0> class 'Get`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::SameHalf<!!T>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldarg.0
    ldstr "GetUpper"
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetUpper<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetUpper<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class 'Get`1'<!!T>::.ctor(object, native int)
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!0> class 'Get`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::SameHalf<!!T>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldarg.0
    ldstr "WithLower"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WithLower<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WithLower<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    newobj instance void class 'With`1'<!!T>::.ctor(object, native int)
    ldloc.1
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'With`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!0>)
    call int32 Program::Same<!!T>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldarg.0
    ldstr "WithUpper"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WithUpper<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WithUpper<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    newobj instance void class 'With`1'<!!T>::.ctor(object, native int)
    ldloc.1
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'With`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!0>)
    call int32 Program::Same<!!T>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldarg.0
    ldstr "ToVector128"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ToVector128<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ToVector128<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    newobj instance void class 'Widen`1'<!!T>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Widen`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!0>)
    call int32 Program::Same<!!T>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldarg.0
    ldstr "ToVector128Unsafe"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ToVector128Unsafe<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ToVector128Unsafe<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    newobj instance void class 'Widen`1'<!!T>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Widen`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!0>)
    call int32 Program::Same<!!T>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldarg.0
    ldstr "Create(x, x)"
    ldloc.2
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    newobj instance void class 'Join`1'<!!T>::.ctor(object, native int)
    ldloc.2
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Join`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!0>)
    call int32 Program::Same<!!T>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldarg.0
    ldstr "Create(lower, upper) of a call's halves"
    ldarg.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0> Program::Half<!!T>(int64)
    ldarg.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0> Program::Half<!!T>(int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    newobj instance void class 'Join`1'<!!T>::.ctor(object, native int)
    ldarg.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0> Program::Half<!!T>(int64)
    ldarg.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0> Program::Half<!!T>(int64)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Join`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!0>)
    call int32 Program::Same<!!T>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldarg.0
    ldstr "Create(x, x) of an argument"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::JoinArgument<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    newobj instance void class 'Join`1'<!!T>::.ctor(object, native int)
    ldloc.2
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Join`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!0>)
    call int32 Program::Same<!!T>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldarg.0
    ldstr "Create(GetUpper(v), GetLower(v))"
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetUpper<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetLower<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    ldarg.2
    ldarg.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<!!T>(int64, int64)
    call int32 Program::Same<!!T>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldarg.0
    ldstr "WithUpper(v, GetLower(v))"
    ldloc.1
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetLower<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WithUpper<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    ldarg.1
    ldarg.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<!!T>(int64, int64)
    call int32 Program::Same<!!T>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldarg.0
    ldstr "WithLower(v, GetUpper(WithUpper(v, x)))"
    ldloc.1
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WithUpper<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetUpper<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WithLower<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    ldarg.3
    ldarg.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<!!T>(int64, int64)
    call int32 Program::Same<!!T>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldarg.0
    ldstr "ToVector128(GetUpper(v))"
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetUpper<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ToVector128<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0>)
    ldarg.2
    ldc.i8 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<!!T>(int64, int64)
    call int32 Program::Same<!!T>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Cases(int64 lo, int64 hi, int64 h) cil managed {
    .locals init (int32 bad)
    ldstr "int8"
    ldarg.0
    ldarg.1
    ldarg.2
    call int32 Program::Check<int8>(string, int64, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "uint8"
    ldarg.0
    ldarg.1
    ldarg.2
    call int32 Program::Check<uint8>(string, int64, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "int16"
    ldarg.0
    ldarg.1
    ldarg.2
    call int32 Program::Check<int16>(string, int64, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "uint16"
    ldarg.0
    ldarg.1
    ldarg.2
    call int32 Program::Check<uint16>(string, int64, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "int32"
    ldarg.0
    ldarg.1
    ldarg.2
    call int32 Program::Check<int32>(string, int64, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "uint32"
    ldarg.0
    ldarg.1
    ldarg.2
    call int32 Program::Check<uint32>(string, int64, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "int64"
    ldarg.0
    ldarg.1
    ldarg.2
    call int32 Program::Check<int64>(string, int64, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "uint64"
    ldarg.0
    ldarg.1
    ldarg.2
    call int32 Program::Check<uint64>(string, int64, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "float32"
    ldarg.0
    ldarg.1
    ldarg.2
    call int32 Program::Check<float32>(string, int64, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "float64"
    ldarg.0
    ldarg.1
    ldarg.2
    call int32 Program::Check<float64>(string, int64, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "native int"
    ldarg.0
    ldarg.1
    ldarg.2
    call int32 Program::Check<native int>(string, int64, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "native uint"
    ldarg.0
    ldarg.1
    ldarg.2
    call int32 Program::Check<native uint>(string, int64, int64, int64)
    ldloc.0
    add
    stloc.0
    ldloc.0
    ret
  }
  // Halves of char lanes: no vector type, so the call stays a call and the
  // body throws NotSupportedException.
  .method public hidebysig static int32 RefusedLanes() cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<char> v)
    .try {
      ldloc.0
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector64`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetUpper<char>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      pop
      leave.s MISSED
    } catch [System.Private.CoreLib]System.NotSupportedException {
      pop
      leave.s CAUGHT
    }
  MISSED:
    ldstr "GetUpper of char lanes did not throw\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  CAUGHT:
    ldc.i4.0
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 bad)
    ldc.i8 0x8796A5B4C3D2E1F0
    ldc.i8 0x7FC000017F800001
    ldc.i8 0xFFF4000000000001
    call int32 Program::Cases(int64, int64, int64)
    ldloc.0
    add
    stloc.0
    ldc.i8 0x7FA0000080000000
    ldc.i8 0x000000007F800000
    ldc.i8 0x7FF0000000000001
    call int32 Program::Cases(int64, int64, int64)
    ldloc.0
    add
    stloc.0
    ldc.i8 0x0000000000000000
    ldc.i8 0xFFFFFFFFFFFFFFFF
    ldc.i8 0x8000000000000000
    call int32 Program::Cases(int64, int64, int64)
    ldloc.0
    add
    stloc.0
    ldc.i8 0x0011223344556677
    ldc.i8 0x8899AABBCCDDEEFF
    ldc.i8 0x7FFFFFFFFF7FFFFF
    call int32 Program::Cases(int64, int64, int64)
    ldloc.0
    add
    stloc.0
    call int32 Program::RefusedLanes()
    ldloc.0
    add
    brtrue.s FAIL
    ldstr "vector64 halves ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  FAIL:
    ldc.i4.1
    ret
  }
}
