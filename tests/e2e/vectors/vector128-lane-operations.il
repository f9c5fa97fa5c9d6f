// Vector128 operations the JIT writes as vector instructions (negation,
// Abs, ConditionalSelect, WithElement of a constant lane, Sum, Dot (byte
// and 64-bit lanes too), the
// All/Any compares, CreateScalar, WidenLower/WidenUpper, Narrow, Floor and
// Ceiling) against the core library's bodies of the same operations called
// through a delegate (whose target is never expanded): the 16 bytes (or the
// lane, or the answer) must be the same for
// every element type, over operands loaded at every byte offset of a table
// holding NaNs, signed zeros, infinities, denormals and the integer bounds.
// The cpu-baseline row runs it with the processor's optional features
// reported absent (the SSE2 forms of the lane inserts and byte reads).
// rows: plain gc-debug no-inline interp cpu-baseline
// expect-exit: 0
// expect-stdout: generic ok
// expect-stdout: typed ok
.assembly extern System.Private.CoreLib {}
.assembly Vector128LaneOperations {}
.class public auto ansi sealed 'Op1`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>) runtime managed {}
}
.class public auto ansi sealed 'Op3`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>) runtime managed {}
}
.class public auto ansi sealed 'With`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>, int32, !T) runtime managed {}
}
.class public auto ansi sealed 'Lane`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance !T Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>) runtime managed {}
}
.class public auto ansi sealed 'Lane2`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance !T Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>) runtime managed {}
}
.class public auto ansi sealed 'Resize`2'<T, U> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!U> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>) runtime managed {}
}
.class public auto ansi sealed 'Narrow`2'<T, U> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!U> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>) runtime managed {}
}
.class public auto ansi sealed 'Make`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T> Invoke(!T) runtime managed {}
}
.class public auto ansi sealed 'Test2`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance bool Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>) runtime managed {}
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Report(string name, int32 bad) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brtrue.s BAD
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  BAD:
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // 0 when the two vectors hold the same 16 bytes, else 1 with the case named.
  .method public hidebysig static int32 Same<T>(string name, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> got, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> want) cil managed {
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
    call void Vexa.TestHost::Write(string)
    ldstr " differs\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  .method public hidebysig static int32 SameInt(string name, int64 got, int64 want) cil managed {
    ldarg.1
    ldarg.2
    beq.s OK
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr " differs\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  OK:
    ldc.i4.0
    ret
  }
  // 0 when the two lanes hold the same bytes, else 1 with the case named.
  .method public hidebysig static int32 SameLane<T>(string name, !!T got, !!T want) cil managed {
    .locals init (int32 i)
  LOOP:
    ldloc.0
    sizeof !!T
    bge.s OK
    ldarga.s got
    conv.u
    ldloc.0
    add
    ldind.u1
    ldarga.s want
    conv.u
    ldloc.0
    add
    ldind.u1
    bne.un.s BAD
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s LOOP
  BAD:
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr " differs\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  OK:
    ldc.i4.0
    ret
  }
  .method public hidebysig static uint8[] Table() cil managed {
    .locals init (uint8[] t, int32 i)
    ldc.i4 160
    newarr [System.Private.CoreLib]System.Byte
    stloc.0
  FILL:
    ldloc.0
    ldloc.1
    ldloc.1
    ldc.i4 157
    mul
    ldc.i4.s 61
    add
    conv.u1
    stelem.i1
    ldloc.1
    ldc.i4.1
    add
    dup
    stloc.1
    ldc.i4 160
    blt.s FILL
    ldloc.0
    ldc.i4 0
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i4 0x7FC00000
    stind.i4
    ldloc.0
    ldc.i4 4
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i4 0x80000000
    stind.i4
    ldloc.0
    ldc.i4 8
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i4 0x7F800000
    stind.i4
    ldloc.0
    ldc.i4 12
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i4 0xFF800000
    stind.i4
    ldloc.0
    ldc.i4 16
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i4 0x3F800000
    stind.i4
    ldloc.0
    ldc.i4 20
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i4 0x00000001
    stind.i4
    ldloc.0
    ldc.i4 24
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i4 0x7F7FFFFF
    stind.i4
    ldloc.0
    ldc.i4 28
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i4 0xFFC00001
    stind.i4
    ldloc.0
    ldc.i4 32
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i4 0x4F000000
    stind.i4
    ldloc.0
    ldc.i4 36
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i4 0xCF000000
    stind.i4
    ldloc.0
    ldc.i4 40
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i4 0x80000001
    stind.i4
    ldloc.0
    ldc.i4 44
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i4 0x7FFFFFFF
    stind.i4
    ldloc.0
    ldc.i4 48
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i8 0x7FF8000000000000
    stind.i8
    ldloc.0
    ldc.i4 56
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i8 0x8000000000000000
    stind.i8
    ldloc.0
    ldc.i4 64
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i8 0x7FF0000000000000
    stind.i8
    ldloc.0
    ldc.i4 72
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i8 0x0000000000000001
    stind.i8
    ldloc.0
    ldc.i4 80
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i8 0x43E0000000000000
    stind.i8
    ldloc.0
    ldc.i4 88
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i8 0xC3E0000000000000
    stind.i8
    ldloc.0
    ldc.i4 96
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i8 0x7FFFFFFFFFFFFFFF
    stind.i8
    ldloc.0
    ldc.i4 104
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i8 0x8000000000000001
    stind.i8
    ldloc.0
    ldc.i4 112
    ldc.i4 128
    stelem.i1
    ldloc.0
    ldc.i4 113
    ldc.i4 127
    stelem.i1
    ldloc.0
    ldc.i4 114
    ldc.i4 255
    stelem.i1
    ldloc.0
    ldc.i4 115
    ldc.i4 0
    stelem.i1
    ldloc.0
    ldc.i4 116
    ldc.i4 1
    stelem.i1
    ldloc.0
    ldc.i4 117
    ldc.i4 128
    stelem.i1
    ldloc.0
    ldc.i4 118
    ldc.i4 0
    stelem.i1
    ldloc.0
    ldc.i4 119
    ldc.i4 127
    stelem.i1
    ldloc.0
    ldc.i4 120
    ldc.i4 255
    stelem.i1
    ldloc.0
    ldc.i4 121
    ldc.i4 255
    stelem.i1
    ldloc.0
    ldc.i4 122
    ldc.i4 0
    stelem.i1
    ldloc.0
    ldc.i4 123
    ldc.i4 128
    stelem.i1
    ldloc.0
    ret
  }
  // The generic operations over lanes of T, on operands at offset o.
  .method public hidebysig static int32 Ops<T>(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> a, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> b, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> c, int32 bad)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>
    stloc.0
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>
    stloc.1
    ldarg.0
    ldarg.1
    ldc.i4.s 24
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>
    stloc.2
    ldstr "Negate"
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Negate<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Negate<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op1`1<!!T>::.ctor(object, native int)
    ldloc.0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op1`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.3
    add
    stloc.3
    ldstr "Abs"
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Abs<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Abs<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op1`1<!!T>::.ctor(object, native int)
    ldloc.0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op1`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.3
    add
    stloc.3
    ldstr "op_UnaryNegation"
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_UnaryNegation(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_UnaryNegation(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    newobj instance void class Op1`1<!!T>::.ctor(object, native int)
    ldloc.0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op1`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.3
    add
    stloc.3
    ldstr "ConditionalSelect"
    ldloc.0
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConditionalSelect<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConditionalSelect<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op3`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op3`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.3
    add
    stloc.3
    ldstr "WithElement 0"
    ldloc.0
    ldc.i4.0
    ldloc.1
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ToScalar<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WithElement<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32, !!0)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WithElement<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32, !!0)
    newobj instance void class With`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldc.i4.0
    ldloc.1
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ToScalar<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class With`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32, !0)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.3
    add
    stloc.3
    ldstr "WithElement 1"
    ldloc.0
    ldc.i4.1
    ldloc.1
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ToScalar<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WithElement<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32, !!0)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WithElement<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32, !!0)
    newobj instance void class With`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldc.i4.1
    ldloc.1
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ToScalar<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class With`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32, !0)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.3
    add
    stloc.3
    ldstr "Sum"
    ldloc.0
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Sum<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Sum<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Lane`1<!!T>::.ctor(object, native int)
    ldloc.0
    callvirt instance !0 class Lane`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::SameLane<!!T>(string, !!0, !!0)
    ldloc.3
    add
    stloc.3
    ldstr "Dot"
    ldloc.0
    ldloc.1
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Dot<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Dot<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Lane2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance !0 class Lane2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::SameLane<!!T>(string, !!0, !!0)
    ldloc.3
    add
    stloc.3
    ldstr "EqualsAny"
    ldloc.0
    ldloc.1
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::EqualsAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    conv.i8
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::EqualsAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.3
    add
    stloc.3
    ldstr "EqualsAny same"
    ldloc.0
    ldloc.0
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::EqualsAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    conv.i8
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::EqualsAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.0
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.3
    add
    stloc.3
    ldstr "GreaterThanAll"
    ldloc.0
    ldloc.1
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThanAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    conv.i8
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThanAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.3
    add
    stloc.3
    ldstr "GreaterThanAll same"
    ldloc.0
    ldloc.0
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThanAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    conv.i8
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThanAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.0
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.3
    add
    stloc.3
    ldstr "GreaterThanAny"
    ldloc.0
    ldloc.1
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThanAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    conv.i8
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThanAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.3
    add
    stloc.3
    ldstr "GreaterThanAny same"
    ldloc.0
    ldloc.0
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThanAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    conv.i8
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThanAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.0
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.3
    add
    stloc.3
    ldstr "GreaterThanOrEqualAll"
    ldloc.0
    ldloc.1
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThanOrEqualAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    conv.i8
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThanOrEqualAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.3
    add
    stloc.3
    ldstr "GreaterThanOrEqualAll same"
    ldloc.0
    ldloc.0
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThanOrEqualAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    conv.i8
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThanOrEqualAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.0
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.3
    add
    stloc.3
    ldstr "GreaterThanOrEqualAny"
    ldloc.0
    ldloc.1
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThanOrEqualAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    conv.i8
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThanOrEqualAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.3
    add
    stloc.3
    ldstr "GreaterThanOrEqualAny same"
    ldloc.0
    ldloc.0
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThanOrEqualAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    conv.i8
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThanOrEqualAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.0
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.3
    add
    stloc.3
    ldstr "LessThanAll"
    ldloc.0
    ldloc.1
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    conv.i8
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.3
    add
    stloc.3
    ldstr "LessThanAll same"
    ldloc.0
    ldloc.0
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    conv.i8
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.0
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.3
    add
    stloc.3
    ldstr "LessThanAny"
    ldloc.0
    ldloc.1
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    conv.i8
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.3
    add
    stloc.3
    ldstr "LessThanAny same"
    ldloc.0
    ldloc.0
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    conv.i8
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.0
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.3
    add
    stloc.3
    ldstr "LessThanOrEqualAll"
    ldloc.0
    ldloc.1
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanOrEqualAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    conv.i8
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanOrEqualAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.3
    add
    stloc.3
    ldstr "LessThanOrEqualAll same"
    ldloc.0
    ldloc.0
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanOrEqualAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    conv.i8
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanOrEqualAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.0
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.3
    add
    stloc.3
    ldstr "LessThanOrEqualAny"
    ldloc.0
    ldloc.1
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanOrEqualAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    conv.i8
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanOrEqualAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.3
    add
    stloc.3
    ldstr "LessThanOrEqualAny same"
    ldloc.0
    ldloc.0
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanOrEqualAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    conv.i8
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanOrEqualAny<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.0
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.3
    add
    stloc.3
    ldloc.3
    ret
  }
  // CreateScalar and CreateScalarUnsafe of lane 0 of b, for every lane type.
  .method public hidebysig static int32 Scalar_int8(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> b, int32 bad, int8 x)
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>
    stloc.0
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj int8
    stloc.2
    ldstr "CreateScalar int8"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(int8)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(int8)
    newobj instance void class Make`1<int8>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<int8>::Invoke(!0)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldstr "CreateScalarUnsafe int8"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(int8)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(int8)
    newobj instance void class Make`1<int8>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<int8>::Invoke(!0)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Scalar_uint8(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> b, int32 bad, uint8 x)
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>
    stloc.0
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj uint8
    stloc.2
    ldstr "CreateScalar uint8"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(uint8)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(uint8)
    newobj instance void class Make`1<uint8>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<uint8>::Invoke(!0)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldstr "CreateScalarUnsafe uint8"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(uint8)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(uint8)
    newobj instance void class Make`1<uint8>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<uint8>::Invoke(!0)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Scalar_int16(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> b, int32 bad, int16 x)
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>
    stloc.0
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj int16
    stloc.2
    ldstr "CreateScalar int16"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(int16)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(int16)
    newobj instance void class Make`1<int16>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<int16>::Invoke(!0)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldstr "CreateScalarUnsafe int16"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(int16)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(int16)
    newobj instance void class Make`1<int16>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<int16>::Invoke(!0)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Scalar_uint16(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> b, int32 bad, uint16 x)
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>
    stloc.0
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj uint16
    stloc.2
    ldstr "CreateScalar uint16"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(uint16)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(uint16)
    newobj instance void class Make`1<uint16>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<uint16>::Invoke(!0)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldstr "CreateScalarUnsafe uint16"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(uint16)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(uint16)
    newobj instance void class Make`1<uint16>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<uint16>::Invoke(!0)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Scalar_int32(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> b, int32 bad, int32 x)
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>
    stloc.0
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj int32
    stloc.2
    ldstr "CreateScalar int32"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(int32)
    newobj instance void class Make`1<int32>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<int32>::Invoke(!0)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldstr "CreateScalarUnsafe int32"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(int32)
    newobj instance void class Make`1<int32>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<int32>::Invoke(!0)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Scalar_uint32(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> b, int32 bad, uint32 x)
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>
    stloc.0
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj uint32
    stloc.2
    ldstr "CreateScalar uint32"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(uint32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(uint32)
    newobj instance void class Make`1<uint32>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<uint32>::Invoke(!0)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldstr "CreateScalarUnsafe uint32"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(uint32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(uint32)
    newobj instance void class Make`1<uint32>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<uint32>::Invoke(!0)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Scalar_int64(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> b, int32 bad, int64 x)
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>
    stloc.0
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj int64
    stloc.2
    ldstr "CreateScalar int64"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(int64)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(int64)
    newobj instance void class Make`1<int64>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<int64>::Invoke(!0)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldstr "CreateScalarUnsafe int64"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(int64)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(int64)
    newobj instance void class Make`1<int64>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<int64>::Invoke(!0)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Scalar_uint64(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> b, int32 bad, uint64 x)
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>
    stloc.0
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj uint64
    stloc.2
    ldstr "CreateScalar uint64"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(uint64)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(uint64)
    newobj instance void class Make`1<uint64>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<uint64>::Invoke(!0)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldstr "CreateScalarUnsafe uint64"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(uint64)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(uint64)
    newobj instance void class Make`1<uint64>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<uint64>::Invoke(!0)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Scalar_float32(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> b, int32 bad, float32 x)
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>
    stloc.0
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj float32
    stloc.2
    ldstr "CreateScalar float32"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(float32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(float32)
    newobj instance void class Make`1<float32>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<float32>::Invoke(!0)
    call int32 Program::Same<float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldstr "CreateScalarUnsafe float32"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(float32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(float32)
    newobj instance void class Make`1<float32>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<float32>::Invoke(!0)
    call int32 Program::Same<float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Scalar_float64(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> b, int32 bad, float64 x)
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>
    stloc.0
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj float64
    stloc.2
    ldstr "CreateScalar float64"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(float64)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(float64)
    newobj instance void class Make`1<float64>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<float64>::Invoke(!0)
    call int32 Program::Same<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldstr "CreateScalarUnsafe float64"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(float64)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(float64)
    newobj instance void class Make`1<float64>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<float64>::Invoke(!0)
    call int32 Program::Same<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Scalar_nativeint(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<native int> b, int32 bad, native int x)
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<native int>
    stloc.0
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj native int
    stloc.2
    ldstr "CreateScalar native int"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<native int> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(native int)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<native int> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(native int)
    newobj instance void class Make`1<native int>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<native int>::Invoke(!0)
    call int32 Program::Same<native int>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldstr "CreateScalarUnsafe native int"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<native int> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(native int)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<native int> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(native int)
    newobj instance void class Make`1<native int>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<native int>::Invoke(!0)
    call int32 Program::Same<native int>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Scalar_nativeuint(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<native uint> b, int32 bad, native uint x)
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<native uint>
    stloc.0
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj native uint
    stloc.2
    ldstr "CreateScalar native uint"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<native uint> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(native uint)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<native uint> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(native uint)
    newobj instance void class Make`1<native uint>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<native uint>::Invoke(!0)
    call int32 Program::Same<native uint>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldstr "CreateScalarUnsafe native uint"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<native uint> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(native uint)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<native uint> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalarUnsafe(native uint)
    newobj instance void class Make`1<native uint>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<native uint>::Invoke(!0)
    call int32 Program::Same<native uint>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldloc.1
    ret
  }
  // WidenLower, WidenUpper and Narrow of every pair of lane types; Floor and Ceiling.
  .method public hidebysig static int32 Resize(uint8[] t, int32 o) cil managed {
    .locals init (int32 bad)
    ldstr "WidenLower int8"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenLower(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenLower(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>)
    newobj instance void class Resize`2<int8, int16>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Resize`2<int8, int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "WidenUpper int8"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>)
    newobj instance void class Resize`2<int8, int16>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Resize`2<int8, int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "WidenLower uint8"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenLower(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenLower(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
    newobj instance void class Resize`2<uint8, uint16>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Resize`2<uint8, uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "WidenUpper uint8"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
    newobj instance void class Resize`2<uint8, uint16>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Resize`2<uint8, uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "WidenLower int16"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenLower(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenLower(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    newobj instance void class Resize`2<int16, int32>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Resize`2<int16, int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "WidenUpper int16"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    newobj instance void class Resize`2<int16, int32>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Resize`2<int16, int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "WidenLower uint16"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenLower(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenLower(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
    newobj instance void class Resize`2<uint16, uint32>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Resize`2<uint16, uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "WidenUpper uint16"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
    newobj instance void class Resize`2<uint16, uint32>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Resize`2<uint16, uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "WidenLower int32"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenLower(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenLower(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    newobj instance void class Resize`2<int32, int64>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Resize`2<int32, int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "WidenUpper int32"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    newobj instance void class Resize`2<int32, int64>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Resize`2<int32, int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "WidenLower uint32"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenLower(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenLower(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    newobj instance void class Resize`2<uint32, uint64>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Resize`2<uint32, uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "WidenUpper uint32"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    newobj instance void class Resize`2<uint32, uint64>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Resize`2<uint32, uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "WidenLower float32"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenLower(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenLower(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
    newobj instance void class Resize`2<float32, float64>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Resize`2<float32, float64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "WidenUpper float32"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
    newobj instance void class Resize`2<float32, float64>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Resize`2<float32, float64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Narrow int16"
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Narrow(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Narrow(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    newobj instance void class Narrow`2<int16, int8>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Narrow`2<int16, int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Narrow uint16"
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Narrow(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Narrow(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
    newobj instance void class Narrow`2<uint16, uint8>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Narrow`2<uint16, uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Narrow int32"
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Narrow(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Narrow(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    newobj instance void class Narrow`2<int32, int16>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Narrow`2<int32, int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Narrow uint32"
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Narrow(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Narrow(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    newobj instance void class Narrow`2<uint32, uint16>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Narrow`2<uint32, uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Narrow int64"
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Narrow(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Narrow(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    newobj instance void class Narrow`2<int64, int32>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Narrow`2<int64, int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Narrow uint64"
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Narrow(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Narrow(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>)
    newobj instance void class Narrow`2<uint64, uint32>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Narrow`2<uint64, uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Narrow float64"
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Narrow(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Narrow(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>)
    newobj instance void class Narrow`2<float64, float32>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Narrow`2<float64, float32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Floor float32"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Floor(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Floor(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
    newobj instance void class Op1`1<float32>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op1`1<float32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Ceiling float32"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Ceiling(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Ceiling(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
    newobj instance void class Op1`1<float32>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op1`1<float32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Floor float64"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Floor(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Floor(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>)
    newobj instance void class Op1`1<float64>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op1`1<float64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Ceiling float64"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Ceiling(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Ceiling(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>)
    newobj instance void class Op1`1<float64>::.ctor(object, native int)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op1`1<float64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (uint8[] t, int32 o, int32 gen, int32 typed)
    call uint8[] Program::Table()
    stloc.0
  OFFSET:
    ldloc.0
    ldloc.1
    call int32 Program::Ops<int8>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Scalar_int8(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Ops<uint8>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Scalar_uint8(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Ops<int16>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Scalar_int16(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Ops<uint16>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Scalar_uint16(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Ops<int32>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Scalar_int32(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Ops<uint32>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Scalar_uint32(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Ops<int64>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Scalar_int64(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Ops<uint64>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Scalar_uint64(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Ops<float32>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Scalar_float32(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Ops<float64>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Scalar_float64(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Ops<native int>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Scalar_nativeint(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Ops<native uint>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Scalar_nativeuint(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Resize(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.1
    ldc.i4.1
    add
    dup
    stloc.1
    ldc.i4 120
    blt OFFSET
    ldstr "generic"
    ldloc.2
    call int32 Program::Report(string, int32)
    ldstr "typed"
    ldloc.3
    call int32 Program::Report(string, int32)
    add
    ret
  }
}
