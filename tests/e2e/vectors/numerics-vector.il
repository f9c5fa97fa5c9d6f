// System.Numerics.Vector<T> and the static class Vector: lane counts,
// construction from a value and from arrays, the indexer, wrapping
// arithmetic, unsigned compares and Max, conversions of NaN, NaN lanes in
// equality, reinterpretation, narrowing and widening, and the array checks of
// construction and CopyTo.
// expect-exit: 0
// expect-stdout: numerics vectors ok
.assembly extern System.Private.CoreLib {}
.assembly NumericsVectors {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 bad, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> v_int32, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint32> v_uint32, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8> v_uint8, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16> v_int16, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int64> lo, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int64> hi, int32[] ints)
    call int32 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::get_Count()
    ldc.i4.4
    ceq
    brtrue.s C0
    ldstr "case #0 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  C0:
    call int32 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8>::get_Count()
    ldc.i4.s 16
    ceq
    brtrue.s C1
    ldstr "case #1 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  C1:
    ldc.i4.s 9
    newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::.ctor(!0)
    stloc.s v_int32
    ldloca.s v_int32
    ldc.i4 3
    call instance !0 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::get_Item(int32)
    ldc.i4.s 9
    ceq
    brtrue.s C2
    ldstr "case #2 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  C2:
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 2147483647
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 1
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 2
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 3
    stelem.i4
    newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::.ctor(!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 1
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 1
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 1
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 1
    stelem.i4
    newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::.ctor(!0[])
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::op_Addition(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    stloc.s v_int32
    ldloca.s v_int32
    ldc.i4 0
    call instance !0 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::get_Item(int32)
    ldc.i4 0x80000000
    ceq
    brtrue.s C3
    ldstr "case #3 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  C3:
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 4294967295
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 1
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 2
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 3
    stelem.i4
    newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint32>::.ctor(!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 1
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 1
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 1
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 1
    stelem.i4
    newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint32>::.ctor(!0[])
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::GreaterThan<uint32>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    stloc.s v_uint32
    ldloca.s v_uint32
    ldc.i4 0
    call instance !0 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint32>::get_Item(int32)
    ldc.i4.m1
    ceq
    brtrue.s C4
    ldstr "case #4 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  C4:
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 4294967295
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 1
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 2
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 3
    stelem.i4
    newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint32>::.ctor(!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.UInt32
    dup
    ldc.i4.s 0
    ldc.i4 1
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 1
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 1
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 1
    stelem.i4
    newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint32>::.ctor(!0[])
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0> [System.Private.CoreLib]System.Numerics.Vector::Max<uint32>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>)
    stloc.s v_uint32
    ldloca.s v_uint32
    ldc.i4 0
    call instance !0 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint32>::get_Item(int32)
    ldc.i4.m1
    ceq
    brtrue.s C5
    ldstr "case #5 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  C5:
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 2.9
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 -2.9
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 0.0
    stelem.r4
    newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>::.ctor(!0[])
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> [System.Private.CoreLib]System.Numerics.Vector::ConvertToInt32(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>)
    stloc.s v_int32
    ldloca.s v_int32
    ldc.i4 0
    call instance !0 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::get_Item(int32)
    ldc.i4 0x80000000
    ceq
    brtrue.s C6
    ldstr "case #6 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  C6:
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 1.0
    stelem.r4
    newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>::.ctor(!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Single
    dup
    ldc.i4.s 0
    ldc.r4 0.0
    ldc.r4 0.0
    div
    stelem.r4
    dup
    ldc.i4.s 1
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 2
    ldc.r4 1.0
    stelem.r4
    dup
    ldc.i4.s 3
    ldc.r4 1.0
    stelem.r4
    newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>::.ctor(!0[])
    call bool valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>::op_Equality(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    ldc.i4.0
    ceq
    brtrue.s C7
    ldstr "case #7 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  C7:
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 67305985
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 0
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 0
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 0
    stelem.i4
    newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::.ctor(!0[])
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::op_Explicit(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
    stloc.s v_uint8
    ldloca.s v_uint8
    ldc.i4 2
    call instance !0 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8>::get_Item(int32)
    ldc.i4.3
    ceq
    brtrue.s C8
    ldstr "case #8 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  C8:
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 -1
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 70000
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 5
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 6
    stelem.i4
    newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::.ctor(!0[])
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 7
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 8
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 9
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 10
    stelem.i4
    newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::.ctor(!0[])
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16> [System.Private.CoreLib]System.Numerics.Vector::Narrow(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>)
    stloc.s v_int16
    ldloca.s v_int16
    ldc.i4 1
    call instance !0 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16>::get_Item(int32)
    ldc.i4 4464
    ceq
    brtrue.s C9
    ldstr "case #9 differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  C9:
    ldc.i4.s 4
    newarr [System.Private.CoreLib]System.Int32
    dup
    ldc.i4.s 0
    ldc.i4 1
    stelem.i4
    dup
    ldc.i4.s 1
    ldc.i4 2
    stelem.i4
    dup
    ldc.i4.s 2
    ldc.i4 -5
    stelem.i4
    dup
    ldc.i4.s 3
    ldc.i4 7
    stelem.i4
    newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::.ctor(!0[])
    ldloca.s lo
    ldloca.s hi
    call void [System.Private.CoreLib]System.Numerics.Vector::Widen(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int64>&, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int64>&)
    ldloca.s hi
    ldc.i4.0
    call instance !0 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int64>::get_Item(int32)
    ldc.i8 -5
    ceq
    brtrue.s W0
    ldstr "widen differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  W0:
    ldc.i4.6
    newarr [System.Private.CoreLib]System.Int32
    stloc.s ints
    .try {
      ldloc.s ints
      ldc.i4.3
      newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::.ctor(!0[], int32)
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s T0
    } catch [System.Private.CoreLib]System.ArgumentOutOfRangeException {
      pop
      leave.s T0
    }
  T0:
    .try {
      ldc.i4.1
      newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::.ctor(!0)
      stloc.s v_int32
      ldloca.s v_int32
      ldloc.s ints
      ldc.i4.3
      call instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::CopyTo(!0[], int32)
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s T1
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      leave.s T1
    }
  T1:
    .try {
      ldc.i4.1
      newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::.ctor(!0)
      stloc.s v_int32
      ldloca.s v_int32
      ldloc.s ints
      ldc.i4.6
      call instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::CopyTo(!0[], int32)
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s T2
    } catch [System.Private.CoreLib]System.ArgumentOutOfRangeException {
      pop
      leave.s T2
    }
  T2:
    ldc.i4.1
    newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::.ctor(!0)
    stloc.s v_int32
    ldloca.s v_int32
    ldloc.s ints
    ldc.i4.2
    call instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::CopyTo(!0[], int32)
    ldloc.s ints
    ldc.i4.5
    ldelem.i4
    ldloc.s ints
    ldc.i4.1
    ldelem.i4
    ldc.i4.s 10
    mul
    add
    ldc.i4.1
    ceq
    brtrue.s K0
    ldstr "copy differs\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  K0:
    ldstr "numerics vectors"
    call void Vexa.TestHost::Write(string)
    ldloc.0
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
}
