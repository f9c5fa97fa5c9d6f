// System.Numerics.Vector<T> and Vector operations the JIT writes as vector
// instructions (the same ones as Vector128<T>'s, Vector<T> being 16 bytes
// here) against the core library's bodies of the same operations, called
// through a delegate (whose target is never expanded): the 16 bytes, the
// flags and the counts must be the same for every element type, over
// operands loaded at byte offsets of every residue modulo 16 in a table
// holding NaNs, signed zeros, infinities, denormals and the integer bounds.
// The cpu-baseline row runs it with the processor's optional features
// reported absent. The constructor from one value is checked against its
// lanes written one by one.
// rows: plain gc-debug no-inline interp interp-optimised cpu-baseline
// expect-exit: 0
// expect-stdout: binary ok
// expect-stdout: unary ok
// expect-stdout: constants ok
.assembly extern System.Private.CoreLib {}
.assembly NumericsVectorExpansions {}
.class public auto ansi sealed 'Op2`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!T> Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!T>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!T>) runtime managed {}
}
.class public auto ansi sealed 'Op1`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!T> Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!T>) runtime managed {}
}
.class public auto ansi sealed 'Test2`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance bool Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!T>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!T>) runtime managed {}
}
.class public auto ansi sealed 'Gen`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!T> Invoke() runtime managed {}
}
.class public auto ansi sealed 'Reinterpret`2'<T, U> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!U> Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!T>) runtime managed {}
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
  .method public hidebysig static int32 Same<T>(string name, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T> got, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T> want) cil managed {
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
  .method public hidebysig static int32 SameInt(string name, int32 got, int32 want) cil managed {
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
    .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T> a, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T> b, int32 bad)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>
    stloc.0
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>
    stloc.1
    ldstr "op_Addition"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Addition(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Addition(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_Subtraction"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Subtraction(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Subtraction(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_Multiply"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Multiply(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Multiply(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_BitwiseAnd"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_BitwiseAnd(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_BitwiseAnd(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_BitwiseOr"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_BitwiseOr(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_BitwiseOr(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_ExclusiveOr"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_ExclusiveOr(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_ExclusiveOr(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Vector.Add"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::Add<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::Add<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Vector.Subtract"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::Subtract<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::Subtract<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Vector.Multiply"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::Multiply<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::Multiply<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Vector.BitwiseAnd"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::BitwiseAnd<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::BitwiseAnd<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Vector.BitwiseOr"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::BitwiseOr<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::BitwiseOr<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Vector.Xor"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::Xor<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::Xor<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Vector.AndNot"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::AndNot<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::AndNot<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Vector.Equals"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::Equals<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::Equals<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Vector.GreaterThan"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::GreaterThan<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::GreaterThan<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Vector.LessThan"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::LessThan<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::LessThan<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Vector.GreaterThanOrEqual"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::GreaterThanOrEqual<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::GreaterThanOrEqual<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Vector.LessThanOrEqual"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::LessThanOrEqual<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::LessThanOrEqual<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Vector.Min"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::Min<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::Min<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Vector.Max"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::Max<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::Max<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_Equality"
    ldloc.0
    ldloc.1
    call bool valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Equality(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    ldnull
    ldftn bool valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Equality(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    newobj instance void class 'Test2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance bool class 'Test2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::SameInt(string, int32, int32)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_Equality"
    ldloc.0
    ldloc.0
    call bool valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Equality(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    ldnull
    ldftn bool valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Equality(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    newobj instance void class 'Test2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.0
    callvirt instance bool class 'Test2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::SameInt(string, int32, int32)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_Inequality"
    ldloc.0
    ldloc.1
    call bool valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Inequality(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    ldnull
    ldftn bool valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Inequality(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    newobj instance void class 'Test2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance bool class 'Test2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::SameInt(string, int32, int32)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_Inequality"
    ldloc.0
    ldloc.0
    call bool valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Inequality(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    ldnull
    ldftn bool valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Inequality(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    newobj instance void class 'Test2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.0
    callvirt instance bool class 'Test2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::SameInt(string, int32, int32)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.s bad
    ret
  }
  // Division of float lanes (integer lanes divide by zero in the table).
  .method public hidebysig static int32 Divisions<T>(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T> a, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T> b, int32 bad)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>
    stloc.0
    ldarg.0
    ldarg.1
    ldc.i4.s 12
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>
    stloc.1
    ldstr "op_Division"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Division(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Division(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "Vector.Divide"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::Divide<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::Divide<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    newobj instance void class 'Op2`1'<!!T>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op2`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.s bad
    ret
  }
  .method public hidebysig static int32 Unary<T>(uint8[] t, int32 o) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T> a, int32 bad)
    ldarg.0
    ldarg.1
    ldc.i4.s 0
    add
    ldelema [System.Private.CoreLib]System.Byte
    ldobj valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>
    stloc.0
    ldstr "op_OnesComplement"
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_OnesComplement(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_OnesComplement(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    newobj instance void class 'Op1`1'<!!T>::.ctor(object, native int)
    ldloc.0
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op1`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_UnaryNegation"
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_UnaryNegation(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_UnaryNegation(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    newobj instance void class 'Op1`1'<!!T>::.ctor(object, native int)
    ldloc.0
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Op1`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_Explicit to uint8"
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Explicit(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Explicit(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    newobj instance void class 'Reinterpret`2'<!!T, uint8>::.ctor(object, native int)
    ldloc.0
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!1> class 'Reinterpret`2'<!!T, uint8>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_Explicit to float64"
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Explicit(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Explicit(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    newobj instance void class 'Reinterpret`2'<!!T, float64>::.ctor(object, native int)
    ldloc.0
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!1> class 'Reinterpret`2'<!!T, float64>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<float64>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "op_Explicit to int32"
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Explicit(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::op_Explicit(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    newobj instance void class 'Reinterpret`2'<!!T, int32>::.ctor(object, native int)
    ldloc.0
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!1> class 'Reinterpret`2'<!!T, int32>::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.s bad
    ret
  }
  // new Vector<T>(value), as a call of the constructor on a local and as
  // newobj, against every lane written with the value one by one.
  .method public hidebysig static int32 Broadcast<T>(uint8[] t, int32 o) cil managed {
    .locals init (!!T v, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T> got, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T> want, int32 i, int32 bad)
    ldarg.0
    ldarg.1
    ldelema [System.Private.CoreLib]System.Byte
    ldobj !!T
    stloc.0
  FILL:
    ldloca.s want
    conv.u
    ldloc.3
    sizeof !!T
    mul
    add
    ldloc.0
    stobj !!T
    ldloc.3
    ldc.i4.1
    add
    dup
    stloc.3
    sizeof !!T
    mul
    ldc.i4.s 16
    blt.s FILL
    ldloca.s got
    ldloc.0
    call instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::.ctor(!0)
    ldstr ".ctor(value)"
    ldloc.1
    ldloc.2
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "newobj(value)"
    ldloc.0
    newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::.ctor(!0)
    ldloc.2
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.s bad
    ret
  }
  .method public hidebysig static int32 Constants<T>() cil managed {
    .locals init (int32 bad)
    ldstr "get_Zero"
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::get_Zero()
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::get_Zero()
    newobj instance void class 'Gen`1'<!!T>::.ctor(object, native int)
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Gen`1'<!!T>::Invoke()
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "get_AllBitsSet"
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::get_AllBitsSet()
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::get_AllBitsSet()
    newobj instance void class 'Gen`1'<!!T>::.ctor(object, native int)
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Gen`1'<!!T>::Invoke()
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "get_One"
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::get_One()
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::get_One()
    newobj instance void class 'Gen`1'<!!T>::.ctor(object, native int)
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> class 'Gen`1'<!!T>::Invoke()
    call int32 Program::Same<!!T>(string, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "get_Count"
    call int32 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::get_Count()
    ldnull
    ldftn int32 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::get_Count()
    newobj instance void Number::.ctor(object, native int)
    callvirt instance int32 Number::Invoke()
    call int32 Program::SameInt(string, int32, int32)
    ldloc.s bad
    add
    stloc.s bad
    ldstr "get_IsSupported"
    call bool valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::get_IsSupported()
    ldnull
    ldftn bool valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::get_IsSupported()
    newobj instance void Flag::.ctor(object, native int)
    callvirt instance bool Flag::Invoke()
    call int32 Program::SameInt(string, int32, int32)
    ldloc.s bad
    add
    stloc.s bad
    ldloc.s bad
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (uint8[] t, int32 o, int32 bin, int32 un, int32 k)
    call uint8[] Program::Table()
    stloc.0
  OFFSET:
    ldloc.0
    ldloc.1
    call int32 Program::Binary<int8>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Unary<int8>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Broadcast<int8>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Binary<uint8>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Unary<uint8>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Broadcast<uint8>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Binary<int16>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Unary<int16>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Broadcast<int16>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Binary<uint16>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Unary<uint16>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Broadcast<uint16>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Binary<int32>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Unary<int32>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Broadcast<int32>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Binary<uint32>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Unary<uint32>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Broadcast<uint32>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Binary<int64>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Unary<int64>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Broadcast<int64>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Binary<uint64>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Unary<uint64>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Broadcast<uint64>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Binary<float32>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Unary<float32>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Broadcast<float32>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Binary<float64>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Unary<float64>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Broadcast<float64>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Binary<native int>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Unary<native int>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Broadcast<native int>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Binary<native uint>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Unary<native uint>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Broadcast<native uint>(uint8[], int32)
    ldloc.3
    or
    stloc.3
    ldloc.0
    ldloc.1
    call int32 Program::Divisions<float32>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldloc.1
    call int32 Program::Divisions<float64>(uint8[], int32)
    ldloc.2
    or
    stloc.2
    ldloc.1
    ldc.i4.5
    add
    dup
    stloc.1
    ldc.i4 132
    ble OFFSET
    call int32 Program::Constants<int8>()
    ldloc.s k
    or
    stloc.s k
    call int32 Program::Constants<uint8>()
    ldloc.s k
    or
    stloc.s k
    call int32 Program::Constants<int16>()
    ldloc.s k
    or
    stloc.s k
    call int32 Program::Constants<uint16>()
    ldloc.s k
    or
    stloc.s k
    call int32 Program::Constants<int32>()
    ldloc.s k
    or
    stloc.s k
    call int32 Program::Constants<uint32>()
    ldloc.s k
    or
    stloc.s k
    call int32 Program::Constants<int64>()
    ldloc.s k
    or
    stloc.s k
    call int32 Program::Constants<uint64>()
    ldloc.s k
    or
    stloc.s k
    call int32 Program::Constants<float32>()
    ldloc.s k
    or
    stloc.s k
    call int32 Program::Constants<float64>()
    ldloc.s k
    or
    stloc.s k
    call int32 Program::Constants<native int>()
    ldloc.s k
    or
    stloc.s k
    call int32 Program::Constants<native uint>()
    ldloc.s k
    or
    stloc.s k
    ldstr "binary"
    ldloc.2
    call int32 Program::Report(string, int32)
    ldstr "unary"
    ldloc.3
    call int32 Program::Report(string, int32)
    add
    ldstr "constants"
    ldloc.s k
    call int32 Program::Report(string, int32)
    add
    ret
  }
}
