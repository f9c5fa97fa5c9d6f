// Negation of float lanes flips each lane's sign bit and keeps everything
// else: a signalling NaN stays signalling with its payload, zeros and
// infinities change sign. Checked against fixed bit patterns for the JIT's
// expansion, the operator, the core library's body (through a delegate, never
// expanded) and Vector<T>'s operator.
// rows: plain no-inline interp cpu-baseline
// expect-exit: 0
// expect-stdout: float negation ok
.assembly extern System.Private.CoreLib {}
.assembly FloatNegation {}
.class public auto ansi sealed 'Op1`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>) runtime managed {}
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
  // 0 when the vector holds the two integers' bytes, else 1 with the case named.
  .method public hidebysig static int32 Check<T>(string name, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> got, int64 lo, int64 hi) cil managed {
    ldarga.s got
    conv.u
    ldind.i8
    ldarg.2
    bne.un.s BAD
    ldarga.s got
    conv.u
    ldc.i4.8
    add
    ldind.i8
    ldarg.3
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
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 bad, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> v_float32, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> v_float64, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> n_float32, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64> n_float64)
    ldstr "Negate of float32 0x800000007FA00001"
    ldc.i8 0x800000007FA00001
    ldc.i8 0xFFC000017F800000
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float32>(int64, int64)
    stloc.s v_float32
    ldloc.s v_float32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Negate<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i8 0x00000000FFA00001
    ldc.i8 0x7FC00001FF800000
    call int32 Program::Check<float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "op_UnaryNegation of float32 0x800000007FA00001"
    ldc.i8 0x800000007FA00001
    ldc.i8 0xFFC000017F800000
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float32>(int64, int64)
    stloc.s v_float32
    ldloc.s v_float32
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>::op_UnaryNegation(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldc.i8 0x00000000FFA00001
    ldc.i8 0x7FC00001FF800000
    call int32 Program::Check<float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "Negate's body of float32 0x800000007FA00001"
    ldc.i8 0x800000007FA00001
    ldc.i8 0xFFC000017F800000
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float32>(int64, int64)
    stloc.s v_float32
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Negate<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op1`1<float32>::.ctor(object, native int)
    ldloc.s v_float32
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op1`1<float32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldc.i8 0x00000000FFA00001
    ldc.i8 0x7FC00001FF800000
    call int32 Program::Check<float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "Vector<T> negation of float32 0x800000007FA00001"
    ldc.i8 0x800000007FA00001
    ldc.i8 0xFFC000017F800000
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float32>(int64, int64)
    stloc.s v_float32
    ldloca.s v_float32
    ldobj valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>::op_UnaryNegation(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    stloc.s n_float32
    ldloca.s n_float32
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>
    ldc.i8 0x00000000FFA00001
    ldc.i8 0x7FC00001FF800000
    call int32 Program::Check<float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "Negate of float64 0x7FF4000000000001"
    ldc.i8 0x7FF4000000000001
    ldc.i8 0x0000000000000000
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float64>(int64, int64)
    stloc.s v_float64
    ldloc.s v_float64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Negate<float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i8 0xFFF4000000000001
    ldc.i8 0x8000000000000000
    call int32 Program::Check<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "op_UnaryNegation of float64 0x7FF4000000000001"
    ldc.i8 0x7FF4000000000001
    ldc.i8 0x0000000000000000
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float64>(int64, int64)
    stloc.s v_float64
    ldloc.s v_float64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>::op_UnaryNegation(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldc.i8 0xFFF4000000000001
    ldc.i8 0x8000000000000000
    call int32 Program::Check<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "Negate's body of float64 0x7FF4000000000001"
    ldc.i8 0x7FF4000000000001
    ldc.i8 0x0000000000000000
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float64>(int64, int64)
    stloc.s v_float64
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Negate<float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op1`1<float64>::.ctor(object, native int)
    ldloc.s v_float64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op1`1<float64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldc.i8 0xFFF4000000000001
    ldc.i8 0x8000000000000000
    call int32 Program::Check<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "Vector<T> negation of float64 0x7FF4000000000001"
    ldc.i8 0x7FF4000000000001
    ldc.i8 0x0000000000000000
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float64>(int64, int64)
    stloc.s v_float64
    ldloca.s v_float64
    ldobj valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64>
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64>::op_UnaryNegation(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    stloc.s n_float64
    ldloca.s n_float64
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>
    ldc.i8 0xFFF4000000000001
    ldc.i8 0x8000000000000000
    call int32 Program::Check<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "Negate of float64 0xFFF0000000000000"
    ldc.i8 0xFFF0000000000000
    ldc.i8 0x7FEFFFFFFFFFFFFF
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float64>(int64, int64)
    stloc.s v_float64
    ldloc.s v_float64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Negate<float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldc.i8 0x7FF0000000000000
    ldc.i8 0xFFEFFFFFFFFFFFFF
    call int32 Program::Check<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "op_UnaryNegation of float64 0xFFF0000000000000"
    ldc.i8 0xFFF0000000000000
    ldc.i8 0x7FEFFFFFFFFFFFFF
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float64>(int64, int64)
    stloc.s v_float64
    ldloc.s v_float64
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>::op_UnaryNegation(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldc.i8 0x7FF0000000000000
    ldc.i8 0xFFEFFFFFFFFFFFFF
    call int32 Program::Check<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "Negate's body of float64 0xFFF0000000000000"
    ldc.i8 0xFFF0000000000000
    ldc.i8 0x7FEFFFFFFFFFFFFF
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float64>(int64, int64)
    stloc.s v_float64
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Negate<float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class Op1`1<float64>::.ctor(object, native int)
    ldloc.s v_float64
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class Op1`1<float64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldc.i8 0x7FF0000000000000
    ldc.i8 0xFFEFFFFFFFFFFFFF
    call int32 Program::Check<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "Vector<T> negation of float64 0xFFF0000000000000"
    ldc.i8 0xFFF0000000000000
    ldc.i8 0x7FEFFFFFFFFFFFFF
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float64>(int64, int64)
    stloc.s v_float64
    ldloca.s v_float64
    ldobj valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64>
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64>::op_UnaryNegation(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    stloc.s n_float64
    ldloca.s n_float64
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>
    ldc.i8 0x7FF0000000000000
    ldc.i8 0xFFEFFFFFFFFFFFFF
    call int32 Program::Check<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int64, int64)
    ldloc.0
    add
    stloc.0
    ldloc.0
    brtrue.s FAIL
    ldstr "float negation ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  FAIL:
    ldc.i4.1
    ret
  }
}
