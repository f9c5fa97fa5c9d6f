// Vector128 operations the JIT writes as vector instructions against the
// core library's bodies of the same operations, called through a delegate
// (whose target is never expanded): the 16 bytes, the flags and the lanes
// must be the same for every element type, over operands loaded at every
// byte offset of a table holding NaNs, signed zeros, infinities, denormals
// and the integer bounds, and for shift counts at, past and below the lane
// width, constant and variable, and the constants Count, IsSupported and
// One (under "scalars"). The cpu-baseline row runs it with the
// processor's optional features reported absent.
// rows: plain gc-debug no-inline interp interp-optimised cpu-baseline
// expect-exit: 0
// expect-stdout: binary ok
// expect-stdout: unary ok
// expect-stdout: shifts ok
// expect-stdout: scalars ok
.assembly extern System.Private.CoreLib {}
.assembly Vector128Expansions {}
.class public auto ansi sealed 'Op2`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>) runtime managed {}
}
.class public auto ansi sealed 'Op1`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>) runtime managed {}
}
.class public auto ansi sealed 'Test2`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance bool Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>) runtime managed {}
}
.class public auto ansi sealed 'Mask`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance uint32 Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>) runtime managed {}
}
.class public auto ansi sealed 'Gen`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T> Invoke() runtime managed {}
}
.class public auto ansi sealed 'Make`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T> Invoke(!T) runtime managed {}
}
.class public auto ansi sealed 'Lane`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance !T Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>) runtime managed {}
}
.class public auto ansi sealed 'LaneAt`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance !T Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>, int32) runtime managed {}
}
.class public auto ansi sealed 'Shift`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>, int32) runtime managed {}
}
.class public auto ansi sealed 'Reinterpret`2'<T, U> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!U> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>) runtime managed {}
}
.class public auto ansi sealed Number extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance int32 Invoke() runtime managed {}
}
.class public auto ansi sealed Flag extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance bool Invoke() runtime managed {}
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
  // The table: a byte pattern with special values written over it.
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
  .method public hidebysig static int32 Binary<T>(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> a, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> b, int32 bad)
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
    ldstr "Add"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Add<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Add<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Subtract"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Subtract<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Subtract<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Multiply"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Multiply<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Multiply<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "BitwiseAnd"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::BitwiseAnd<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::BitwiseAnd<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "BitwiseOr"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::BitwiseOr<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::BitwiseOr<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Xor"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Xor<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Xor<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "AndNot"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::AndNot<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::AndNot<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Equals"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Equals<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Equals<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "GreaterThan"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThan<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThan<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "LessThan"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThan<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThan<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "GreaterThanOrEqual"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThanOrEqual<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThanOrEqual<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "LessThanOrEqual"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanOrEqual<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanOrEqual<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Min"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Min<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Min<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Max"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Max<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Max<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_Addition"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_Addition(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_Addition(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    newobj instance void class Op2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_Subtraction"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_Subtraction(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_Subtraction(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    newobj instance void class Op2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_BitwiseAnd"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_BitwiseAnd(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_BitwiseAnd(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    newobj instance void class Op2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_BitwiseOr"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_BitwiseOr(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_BitwiseOr(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    newobj instance void class Op2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_ExclusiveOr"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_ExclusiveOr(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_ExclusiveOr(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    newobj instance void class Op2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "EqualsAll"
    ldloc.0
    ldloc.1
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::EqualsAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::EqualsAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::SameInt(string, int64, int64)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_Equality"
    ldloc.0
    ldloc.1
    call bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_Equality(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldnull
    ldftn bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_Equality(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::SameInt(string, int64, int64)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_Inequality"
    ldloc.0
    ldloc.1
    call bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_Inequality(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldnull
    ldftn bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_Inequality(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::SameInt(string, int64, int64)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "EqualsAll"
    ldloc.0
    ldloc.0
    call bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::EqualsAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn bool [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::EqualsAll<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.0
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::SameInt(string, int64, int64)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_Equality"
    ldloc.0
    ldloc.0
    call bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_Equality(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldnull
    ldftn bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_Equality(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.0
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::SameInt(string, int64, int64)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_Inequality"
    ldloc.0
    ldloc.0
    call bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_Inequality(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldnull
    ldftn bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_Inequality(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    newobj instance void class Test2`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.0
    callvirt instance bool class Test2`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::SameInt(string, int64, int64)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ret
  }
  .method public hidebysig static int32 Unary<T>(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> a, int32 bad, !!T s, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> c)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>
    stloc.0
    ldstr "OnesComplement"
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::OnesComplement<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::OnesComplement<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op1`1<!!T>::.ctor(object, native int)
    ldloc.0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op1`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Sqrt"
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Sqrt<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Sqrt<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op1`1<!!T>::.ctor(object, native int)
    ldloc.0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op1`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_OnesComplement"
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_OnesComplement(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_OnesComplement(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    newobj instance void class Op1`1<!!T>::.ctor(object, native int)
    ldloc.0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op1`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_UnaryPlus"
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_UnaryPlus(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::op_UnaryPlus(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    newobj instance void class Op1`1<!!T>::.ctor(object, native int)
    ldloc.0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op1`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "AsByte"
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::AsByte<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::AsByte<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Reinterpret`2<!!T, uint8>::.ctor(object, native int)
    ldloc.0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Reinterpret`2<!!T, uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "AsInt64"
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::AsInt64<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::AsInt64<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Reinterpret`2<!!T, int64>::.ctor(object, native int)
    ldloc.0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Reinterpret`2<!!T, int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "AsSingle"
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::AsSingle<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::AsSingle<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Reinterpret`2<!!T, float32>::.ctor(object, native int)
    ldloc.0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Reinterpret`2<!!T, float32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "AsDouble"
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::AsDouble<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::AsDouble<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Reinterpret`2<!!T, float64>::.ctor(object, native int)
    ldloc.0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1> class Reinterpret`2<!!T, float64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::Same<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "get_Zero"
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::get_Zero()
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::get_Zero()
    newobj instance void class Gen`1<!!T>::.ctor(object, native int)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Gen`1<!!T>::Invoke()
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "get_AllBitsSet"
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::get_AllBitsSet()
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::get_AllBitsSet()
    newobj instance void class Gen`1<!!T>::.ctor(object, native int)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Gen`1<!!T>::Invoke()
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldarg.0
    ldarg.1
    ldc.i4.3
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj !!T
    stloc.2
    ldstr "Create"
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<!!T>(!!0)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<!!T>(!!0)
    newobj instance void class Make`1<!!T>::.ctor(object, native int)
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Make`1<!!T>::Invoke(!0)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ExtractMostSignificantBits"
    ldloc.0
    call uint32 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ExtractMostSignificantBits<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn uint32 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ExtractMostSignificantBits<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Mask`1<!!T>::.ctor(object, native int)
    ldloc.0
    callvirt instance uint32 class Mask`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::SameInt(string, int64, int64)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "LoadUnsafe"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LoadUnsafe<!!T>(!!0&)
    ldloc.0
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldstr "Load"
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    conv.u
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Load<!!T>(!!0*)
    ldloc.0
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldloc.0
    ldloca.s c
    conv.u
    call void [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Store<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!0*)
    ldstr "Store"
    ldloc.3
    ldloc.0
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.1
    add
    stloc.1
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Scalars<T>(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> a, int32 bad)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>
    stloc.0
    ldstr "ToScalar"
    ldloc.0
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ToScalar<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldnull
    ldftn !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ToScalar<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Lane`1<!!T>::.ctor(object, native int)
    ldloc.0
    callvirt instance !0 class Lane`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    call int32 Program::SameLane<!!T>(string, !!0, !!0)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "GetElement 0"
    ldloc.0
    ldc.i4.0
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldnull
    ldftn !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    newobj instance void class LaneAt`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldc.i4.0
    callvirt instance !0 class LaneAt`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::SameLane<!!T>(string, !!0, !!0)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "GetElement 1"
    ldloc.0
    ldc.i4.1
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldnull
    ldftn !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    newobj instance void class LaneAt`1<!!T>::.ctor(object, native int)
    ldloc.0
    ldc.i4.1
    callvirt instance !0 class LaneAt`1<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::SameLane<!!T>(string, !!0, !!0)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.1
    ret
  }
  // Count, IsSupported and One of Vector128<T>, expanded and through the body.
  .method public hidebysig static int32 Constants<T>() cil managed {
    .locals init (int32 bad)
    ldstr "get_One"
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::get_One()
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::get_One()
    newobj instance void class Gen`1<!!T>::.ctor(object, native int)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Gen`1<!!T>::Invoke()
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "get_Count"
    call int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::get_Count()
    conv.i8
    ldnull
    ldftn int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::get_Count()
    newobj instance void Number::.ctor(object, native int)
    callvirt instance int32 Number::Invoke()
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "get_IsSupported"
    call bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::get_IsSupported()
    conv.i8
    ldnull
    ldftn bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T>::get_IsSupported()
    newobj instance void Flag::.ctor(object, native int)
    callvirt instance bool Flag::Invoke()
    conv.i8
    call int32 Program::SameInt(string, int64, int64)
    ldloc.0
    add
    stloc.0
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Shifts_int16(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> a, int32 bad, int32 n)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>
    stloc.0
    ldstr "ShiftLeft int16 by 0"
    ldloc.0
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int16 by 1"
    ldloc.0
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int16 by 15"
    ldloc.0
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 15
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int16 by 16"
    ldloc.0
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 16
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int16 by 31"
    ldloc.0
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 31
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int16 by 32"
    ldloc.0
    ldc.i4 32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int16 by 63"
    ldloc.0
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 63
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int16 by 64"
    ldloc.0
    ldc.i4 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int16 by -1"
    ldloc.0
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 -1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldc.i4.s -3
    stloc.2
  LOOP_ShiftLeft:
    ldstr "ShiftLeft int16 by a variable"
    ldloc.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4 70
    blt LOOP_ShiftLeft
    ldstr "ShiftRightLogical int16 by 0"
    ldloc.0
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int16 by 1"
    ldloc.0
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int16 by 15"
    ldloc.0
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 15
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int16 by 16"
    ldloc.0
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 16
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int16 by 31"
    ldloc.0
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 31
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int16 by 32"
    ldloc.0
    ldc.i4 32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int16 by 63"
    ldloc.0
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 63
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int16 by 64"
    ldloc.0
    ldc.i4 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int16 by -1"
    ldloc.0
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 -1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldc.i4.s -3
    stloc.2
  LOOP_ShiftRightLogical:
    ldstr "ShiftRightLogical int16 by a variable"
    ldloc.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4 70
    blt LOOP_ShiftRightLogical
    ldstr "ShiftRightArithmetic int16 by 0"
    ldloc.0
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int16 by 1"
    ldloc.0
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int16 by 15"
    ldloc.0
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 15
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int16 by 16"
    ldloc.0
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 16
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int16 by 31"
    ldloc.0
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 31
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int16 by 32"
    ldloc.0
    ldc.i4 32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int16 by 63"
    ldloc.0
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 63
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int16 by 64"
    ldloc.0
    ldc.i4 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int16 by -1"
    ldloc.0
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 -1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldc.i4.s -3
    stloc.2
  LOOP_ShiftRightArithmetic:
    ldstr "ShiftRightArithmetic int16 by a variable"
    ldloc.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
    newobj instance void class Shift`1<int16>::.ctor(object, native int)
    ldloc.0
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4 70
    blt LOOP_ShiftRightArithmetic
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Shifts_uint16(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> a, int32 bad, int32 n)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>
    stloc.0
    ldstr "ShiftLeft uint16 by 0"
    ldloc.0
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint16 by 1"
    ldloc.0
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint16 by 15"
    ldloc.0
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 15
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint16 by 16"
    ldloc.0
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 16
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint16 by 31"
    ldloc.0
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 31
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint16 by 32"
    ldloc.0
    ldc.i4 32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint16 by 63"
    ldloc.0
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 63
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint16 by 64"
    ldloc.0
    ldc.i4 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint16 by -1"
    ldloc.0
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 -1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldc.i4.s -3
    stloc.2
  LOOP_ShiftLeft:
    ldstr "ShiftLeft uint16 by a variable"
    ldloc.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4 70
    blt LOOP_ShiftLeft
    ldstr "ShiftRightLogical uint16 by 0"
    ldloc.0
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint16 by 1"
    ldloc.0
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint16 by 15"
    ldloc.0
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 15
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint16 by 16"
    ldloc.0
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 16
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint16 by 31"
    ldloc.0
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 31
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint16 by 32"
    ldloc.0
    ldc.i4 32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint16 by 63"
    ldloc.0
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 63
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint16 by 64"
    ldloc.0
    ldc.i4 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint16 by -1"
    ldloc.0
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldc.i4 -1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldc.i4.s -3
    stloc.2
  LOOP_ShiftRightLogical:
    ldstr "ShiftRightLogical uint16 by a variable"
    ldloc.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
    newobj instance void class Shift`1<uint16>::.ctor(object, native int)
    ldloc.0
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4 70
    blt LOOP_ShiftRightLogical
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Shifts_int32(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> a, int32 bad, int32 n)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>
    stloc.0
    ldstr "ShiftLeft int32 by 0"
    ldloc.0
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int32 by 1"
    ldloc.0
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int32 by 15"
    ldloc.0
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 15
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int32 by 16"
    ldloc.0
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 16
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int32 by 31"
    ldloc.0
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 31
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int32 by 32"
    ldloc.0
    ldc.i4 32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int32 by 63"
    ldloc.0
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 63
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int32 by 64"
    ldloc.0
    ldc.i4 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int32 by -1"
    ldloc.0
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 -1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldc.i4.s -3
    stloc.2
  LOOP_ShiftLeft:
    ldstr "ShiftLeft int32 by a variable"
    ldloc.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4 70
    blt LOOP_ShiftLeft
    ldstr "ShiftRightLogical int32 by 0"
    ldloc.0
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int32 by 1"
    ldloc.0
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int32 by 15"
    ldloc.0
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 15
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int32 by 16"
    ldloc.0
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 16
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int32 by 31"
    ldloc.0
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 31
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int32 by 32"
    ldloc.0
    ldc.i4 32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int32 by 63"
    ldloc.0
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 63
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int32 by 64"
    ldloc.0
    ldc.i4 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int32 by -1"
    ldloc.0
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 -1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldc.i4.s -3
    stloc.2
  LOOP_ShiftRightLogical:
    ldstr "ShiftRightLogical int32 by a variable"
    ldloc.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4 70
    blt LOOP_ShiftRightLogical
    ldstr "ShiftRightArithmetic int32 by 0"
    ldloc.0
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int32 by 1"
    ldloc.0
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int32 by 15"
    ldloc.0
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 15
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int32 by 16"
    ldloc.0
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 16
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int32 by 31"
    ldloc.0
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 31
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int32 by 32"
    ldloc.0
    ldc.i4 32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int32 by 63"
    ldloc.0
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 63
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int32 by 64"
    ldloc.0
    ldc.i4 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int32 by -1"
    ldloc.0
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 -1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldc.i4.s -3
    stloc.2
  LOOP_ShiftRightArithmetic:
    ldstr "ShiftRightArithmetic int32 by a variable"
    ldloc.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
    newobj instance void class Shift`1<int32>::.ctor(object, native int)
    ldloc.0
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4 70
    blt LOOP_ShiftRightArithmetic
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Shifts_uint32(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> a, int32 bad, int32 n)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>
    stloc.0
    ldstr "ShiftLeft uint32 by 0"
    ldloc.0
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint32 by 1"
    ldloc.0
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint32 by 15"
    ldloc.0
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 15
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint32 by 16"
    ldloc.0
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 16
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint32 by 31"
    ldloc.0
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 31
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint32 by 32"
    ldloc.0
    ldc.i4 32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint32 by 63"
    ldloc.0
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 63
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint32 by 64"
    ldloc.0
    ldc.i4 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint32 by -1"
    ldloc.0
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 -1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldc.i4.s -3
    stloc.2
  LOOP_ShiftLeft:
    ldstr "ShiftLeft uint32 by a variable"
    ldloc.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4 70
    blt LOOP_ShiftLeft
    ldstr "ShiftRightLogical uint32 by 0"
    ldloc.0
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint32 by 1"
    ldloc.0
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint32 by 15"
    ldloc.0
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 15
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint32 by 16"
    ldloc.0
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 16
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint32 by 31"
    ldloc.0
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 31
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint32 by 32"
    ldloc.0
    ldc.i4 32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint32 by 63"
    ldloc.0
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 63
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint32 by 64"
    ldloc.0
    ldc.i4 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint32 by -1"
    ldloc.0
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldc.i4 -1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldc.i4.s -3
    stloc.2
  LOOP_ShiftRightLogical:
    ldstr "ShiftRightLogical uint32 by a variable"
    ldloc.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, int32)
    newobj instance void class Shift`1<uint32>::.ctor(object, native int)
    ldloc.0
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4 70
    blt LOOP_ShiftRightLogical
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Shifts_int64(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> a, int32 bad, int32 n)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>
    stloc.0
    ldstr "ShiftLeft int64 by 0"
    ldloc.0
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int64 by 1"
    ldloc.0
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int64 by 15"
    ldloc.0
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 15
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int64 by 16"
    ldloc.0
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 16
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int64 by 31"
    ldloc.0
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 31
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int64 by 32"
    ldloc.0
    ldc.i4 32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int64 by 63"
    ldloc.0
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 63
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int64 by 64"
    ldloc.0
    ldc.i4 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int64 by -1"
    ldloc.0
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 -1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldc.i4.s -3
    stloc.2
  LOOP_ShiftLeft:
    ldstr "ShiftLeft int64 by a variable"
    ldloc.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4 70
    blt LOOP_ShiftLeft
    ldstr "ShiftRightLogical int64 by 0"
    ldloc.0
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int64 by 1"
    ldloc.0
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int64 by 15"
    ldloc.0
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 15
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int64 by 16"
    ldloc.0
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 16
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int64 by 31"
    ldloc.0
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 31
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int64 by 32"
    ldloc.0
    ldc.i4 32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int64 by 63"
    ldloc.0
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 63
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int64 by 64"
    ldloc.0
    ldc.i4 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical int64 by -1"
    ldloc.0
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 -1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldc.i4.s -3
    stloc.2
  LOOP_ShiftRightLogical:
    ldstr "ShiftRightLogical int64 by a variable"
    ldloc.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4 70
    blt LOOP_ShiftRightLogical
    ldstr "ShiftRightArithmetic int64 by 0"
    ldloc.0
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int64 by 1"
    ldloc.0
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int64 by 15"
    ldloc.0
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 15
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int64 by 16"
    ldloc.0
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 16
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int64 by 31"
    ldloc.0
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 31
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int64 by 32"
    ldloc.0
    ldc.i4 32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int64 by 63"
    ldloc.0
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 63
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int64 by 64"
    ldloc.0
    ldc.i4 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int64 by -1"
    ldloc.0
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 -1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldc.i4.s -3
    stloc.2
  LOOP_ShiftRightArithmetic:
    ldstr "ShiftRightArithmetic int64 by a variable"
    ldloc.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
    newobj instance void class Shift`1<int64>::.ctor(object, native int)
    ldloc.0
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4 70
    blt LOOP_ShiftRightArithmetic
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Shifts_uint64(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> a, int32 bad, int32 n)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>
    stloc.0
    ldstr "ShiftLeft uint64 by 0"
    ldloc.0
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint64 by 1"
    ldloc.0
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint64 by 15"
    ldloc.0
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 15
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint64 by 16"
    ldloc.0
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 16
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint64 by 31"
    ldloc.0
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 31
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint64 by 32"
    ldloc.0
    ldc.i4 32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint64 by 63"
    ldloc.0
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 63
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint64 by 64"
    ldloc.0
    ldc.i4 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint64 by -1"
    ldloc.0
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 -1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldc.i4.s -3
    stloc.2
  LOOP_ShiftLeft:
    ldstr "ShiftLeft uint64 by a variable"
    ldloc.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4 70
    blt LOOP_ShiftLeft
    ldstr "ShiftRightLogical uint64 by 0"
    ldloc.0
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint64 by 1"
    ldloc.0
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint64 by 15"
    ldloc.0
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 15
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint64 by 16"
    ldloc.0
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 16
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint64 by 31"
    ldloc.0
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 31
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint64 by 32"
    ldloc.0
    ldc.i4 32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint64 by 63"
    ldloc.0
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 63
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint64 by 64"
    ldloc.0
    ldc.i4 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint64 by -1"
    ldloc.0
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldc.i4 -1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldc.i4.s -3
    stloc.2
  LOOP_ShiftRightLogical:
    ldstr "ShiftRightLogical uint64 by a variable"
    ldloc.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, int32)
    newobj instance void class Shift`1<uint64>::.ctor(object, native int)
    ldloc.0
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4 70
    blt LOOP_ShiftRightLogical
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Shifts_uint8(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> a, int32 bad, int32 n)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>
    stloc.0
    ldstr "ShiftLeft uint8 by 0"
    ldloc.0
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint8 by 1"
    ldloc.0
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint8 by 15"
    ldloc.0
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 15
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint8 by 16"
    ldloc.0
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 16
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint8 by 31"
    ldloc.0
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 31
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint8 by 32"
    ldloc.0
    ldc.i4 32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint8 by 63"
    ldloc.0
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 63
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint8 by 64"
    ldloc.0
    ldc.i4 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft uint8 by -1"
    ldloc.0
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 -1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldc.i4.s -3
    stloc.2
  LOOP_ShiftLeft:
    ldstr "ShiftLeft uint8 by a variable"
    ldloc.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4 70
    blt LOOP_ShiftLeft
    ldstr "ShiftRightLogical uint8 by 0"
    ldloc.0
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint8 by 1"
    ldloc.0
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint8 by 15"
    ldloc.0
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 15
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint8 by 16"
    ldloc.0
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 16
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint8 by 31"
    ldloc.0
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 31
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint8 by 32"
    ldloc.0
    ldc.i4 32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint8 by 63"
    ldloc.0
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 63
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint8 by 64"
    ldloc.0
    ldc.i4 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightLogical uint8 by -1"
    ldloc.0
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 -1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldc.i4.s -3
    stloc.2
  LOOP_ShiftRightLogical:
    ldstr "ShiftRightLogical uint8 by a variable"
    ldloc.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
    newobj instance void class Shift`1<uint8>::.ctor(object, native int)
    ldloc.0
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4 70
    blt LOOP_ShiftRightLogical
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Shifts_int8(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> a, int32 bad, int32 n)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>
    stloc.0
    ldstr "ShiftLeft int8 by 0"
    ldloc.0
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int8 by 1"
    ldloc.0
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int8 by 15"
    ldloc.0
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 15
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int8 by 16"
    ldloc.0
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 16
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int8 by 31"
    ldloc.0
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 31
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int8 by 32"
    ldloc.0
    ldc.i4 32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int8 by 63"
    ldloc.0
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 63
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int8 by 64"
    ldloc.0
    ldc.i4 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftLeft int8 by -1"
    ldloc.0
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 -1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldc.i4.s -3
    stloc.2
  LOOP_ShiftLeft:
    ldstr "ShiftLeft int8 by a variable"
    ldloc.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4 70
    blt LOOP_ShiftLeft
    ldstr "ShiftRightArithmetic int8 by 0"
    ldloc.0
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int8 by 1"
    ldloc.0
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int8 by 15"
    ldloc.0
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 15
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int8 by 16"
    ldloc.0
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 16
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int8 by 31"
    ldloc.0
    ldc.i4 31
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 31
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int8 by 32"
    ldloc.0
    ldc.i4 32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int8 by 63"
    ldloc.0
    ldc.i4 63
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 63
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int8 by 64"
    ldloc.0
    ldc.i4 64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "ShiftRightArithmetic int8 by -1"
    ldloc.0
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldc.i4 -1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldc.i4.s -3
    stloc.2
  LOOP_ShiftRightArithmetic:
    ldstr "ShiftRightArithmetic int8 by a variable"
    ldloc.0
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, int32)
    newobj instance void class Shift`1<int8>::.ctor(object, native int)
    ldloc.0
    ldloc.2
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Shift`1<int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4 70
    blt LOOP_ShiftRightArithmetic
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (uint8[] t, int32 o, int32 bin, int32 un, int32 sh, int32 sc)
    call uint8[] Program::Table()
    stloc.0
  OFFSET:
    ldloc.0
    ldloc.1
    call int32 Program::Binary<int8>(uint8[], int32)
    ldloc.s bin
    or
    stloc.s bin
    ldloc.0
    ldloc.1
    call int32 Program::Unary<int8>(uint8[], int32)
    ldloc.s un
    or
    stloc.s un
    ldloc.0
    ldloc.1
    call int32 Program::Scalars<int8>(uint8[], int32)
    ldloc.s sc
    or
    stloc.s sc
    ldloc.0
    ldloc.1
    call int32 Program::Binary<uint8>(uint8[], int32)
    ldloc.s bin
    or
    stloc.s bin
    ldloc.0
    ldloc.1
    call int32 Program::Unary<uint8>(uint8[], int32)
    ldloc.s un
    or
    stloc.s un
    ldloc.0
    ldloc.1
    call int32 Program::Scalars<uint8>(uint8[], int32)
    ldloc.s sc
    or
    stloc.s sc
    ldloc.0
    ldloc.1
    call int32 Program::Binary<int16>(uint8[], int32)
    ldloc.s bin
    or
    stloc.s bin
    ldloc.0
    ldloc.1
    call int32 Program::Unary<int16>(uint8[], int32)
    ldloc.s un
    or
    stloc.s un
    ldloc.0
    ldloc.1
    call int32 Program::Scalars<int16>(uint8[], int32)
    ldloc.s sc
    or
    stloc.s sc
    ldloc.0
    ldloc.1
    call int32 Program::Binary<uint16>(uint8[], int32)
    ldloc.s bin
    or
    stloc.s bin
    ldloc.0
    ldloc.1
    call int32 Program::Unary<uint16>(uint8[], int32)
    ldloc.s un
    or
    stloc.s un
    ldloc.0
    ldloc.1
    call int32 Program::Scalars<uint16>(uint8[], int32)
    ldloc.s sc
    or
    stloc.s sc
    ldloc.0
    ldloc.1
    call int32 Program::Binary<int32>(uint8[], int32)
    ldloc.s bin
    or
    stloc.s bin
    ldloc.0
    ldloc.1
    call int32 Program::Unary<int32>(uint8[], int32)
    ldloc.s un
    or
    stloc.s un
    ldloc.0
    ldloc.1
    call int32 Program::Scalars<int32>(uint8[], int32)
    ldloc.s sc
    or
    stloc.s sc
    ldloc.0
    ldloc.1
    call int32 Program::Binary<uint32>(uint8[], int32)
    ldloc.s bin
    or
    stloc.s bin
    ldloc.0
    ldloc.1
    call int32 Program::Unary<uint32>(uint8[], int32)
    ldloc.s un
    or
    stloc.s un
    ldloc.0
    ldloc.1
    call int32 Program::Scalars<uint32>(uint8[], int32)
    ldloc.s sc
    or
    stloc.s sc
    ldloc.0
    ldloc.1
    call int32 Program::Binary<int64>(uint8[], int32)
    ldloc.s bin
    or
    stloc.s bin
    ldloc.0
    ldloc.1
    call int32 Program::Unary<int64>(uint8[], int32)
    ldloc.s un
    or
    stloc.s un
    ldloc.0
    ldloc.1
    call int32 Program::Scalars<int64>(uint8[], int32)
    ldloc.s sc
    or
    stloc.s sc
    ldloc.0
    ldloc.1
    call int32 Program::Binary<uint64>(uint8[], int32)
    ldloc.s bin
    or
    stloc.s bin
    ldloc.0
    ldloc.1
    call int32 Program::Unary<uint64>(uint8[], int32)
    ldloc.s un
    or
    stloc.s un
    ldloc.0
    ldloc.1
    call int32 Program::Scalars<uint64>(uint8[], int32)
    ldloc.s sc
    or
    stloc.s sc
    ldloc.0
    ldloc.1
    call int32 Program::Binary<float32>(uint8[], int32)
    ldloc.s bin
    or
    stloc.s bin
    ldloc.0
    ldloc.1
    call int32 Program::Unary<float32>(uint8[], int32)
    ldloc.s un
    or
    stloc.s un
    ldloc.0
    ldloc.1
    call int32 Program::Scalars<float32>(uint8[], int32)
    ldloc.s sc
    or
    stloc.s sc
    ldloc.0
    ldloc.1
    call int32 Program::Binary<float64>(uint8[], int32)
    ldloc.s bin
    or
    stloc.s bin
    ldloc.0
    ldloc.1
    call int32 Program::Unary<float64>(uint8[], int32)
    ldloc.s un
    or
    stloc.s un
    ldloc.0
    ldloc.1
    call int32 Program::Scalars<float64>(uint8[], int32)
    ldloc.s sc
    or
    stloc.s sc
    ldloc.0
    ldloc.1
    call int32 Program::Shifts_int16(uint8[], int32)
    ldloc.s sh
    or
    stloc.s sh
    ldloc.0
    ldloc.1
    call int32 Program::Shifts_uint16(uint8[], int32)
    ldloc.s sh
    or
    stloc.s sh
    ldloc.0
    ldloc.1
    call int32 Program::Shifts_int32(uint8[], int32)
    ldloc.s sh
    or
    stloc.s sh
    ldloc.0
    ldloc.1
    call int32 Program::Shifts_uint32(uint8[], int32)
    ldloc.s sh
    or
    stloc.s sh
    ldloc.0
    ldloc.1
    call int32 Program::Shifts_int64(uint8[], int32)
    ldloc.s sh
    or
    stloc.s sh
    ldloc.0
    ldloc.1
    call int32 Program::Shifts_uint64(uint8[], int32)
    ldloc.s sh
    or
    stloc.s sh
    ldloc.0
    ldloc.1
    call int32 Program::Shifts_int8(uint8[], int32)
    ldloc.s sh
    or
    stloc.s sh
    ldloc.0
    ldloc.1
    call int32 Program::Shifts_uint8(uint8[], int32)
    ldloc.s sh
    or
    stloc.s sh
    ldloc.1
    ldc.i4.1
    add
    dup
    stloc.1
    ldc.i4 132
    blt OFFSET
    call int32 Program::Constants<int8>()
    ldloc.s sc
    or
    stloc.s sc
    call int32 Program::Constants<uint8>()
    ldloc.s sc
    or
    stloc.s sc
    call int32 Program::Constants<int16>()
    ldloc.s sc
    or
    stloc.s sc
    call int32 Program::Constants<uint16>()
    ldloc.s sc
    or
    stloc.s sc
    call int32 Program::Constants<int32>()
    ldloc.s sc
    or
    stloc.s sc
    call int32 Program::Constants<uint32>()
    ldloc.s sc
    or
    stloc.s sc
    call int32 Program::Constants<int64>()
    ldloc.s sc
    or
    stloc.s sc
    call int32 Program::Constants<uint64>()
    ldloc.s sc
    or
    stloc.s sc
    call int32 Program::Constants<float32>()
    ldloc.s sc
    or
    stloc.s sc
    call int32 Program::Constants<float64>()
    ldloc.s sc
    or
    stloc.s sc
    call int32 Program::Constants<native int>()
    ldloc.s sc
    or
    stloc.s sc
    call int32 Program::Constants<native uint>()
    ldloc.s sc
    or
    stloc.s sc
    ldstr "binary"
    ldloc.2
    call int32 Program::Report(string, int32)
    ldstr "unary"
    ldloc.3
    call int32 Program::Report(string, int32)
    add
    ldstr "shifts"
    ldloc.s sh
    call int32 Program::Report(string, int32)
    add
    ldstr "scalars"
    ldloc.s sc
    call int32 Program::Report(string, int32)
    add
    ret
  }
}
