// Vector128.GetElement and WithElement with an index that is not a constant
// (the JIT goes through a stack copy of the vector) against the core
// library's bodies called through delegates (never expanded), for every lane
// type and every index from -3 to two past the last lane and int.MinValue:
// the same lane bits (signalling NaNs, negative zeros) or the same
// ArgumentOutOfRangeException.
// rows: plain gc-debug no-inline interp cpu-baseline
// expect-exit: 0
// expect-stdout: variable lane indexes ok
.assembly extern System.Private.CoreLib {}
.assembly VariableLaneIndexes {}
.class public auto ansi sealed 'Get`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance !T Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>, int32) runtime managed {}
}
.class public auto ansi sealed 'With`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>, int32, !T) runtime managed {}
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
  // The vector's 16 bytes as the same two integers.
  .method public hidebysig static bool SameVector<T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> a, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> b) cil managed {
    ldarga.s a
    conv.u
    ldind.i8
    ldarga.s b
    conv.u
    ldind.i8
    bne.un.s NO
    ldarga.s a
    conv.u
    ldc.i4.8
    add
    ldind.i8
    ldarga.s b
    conv.u
    ldc.i4.8
    add
    ldind.i8
    ceq
    ret
  NO:
    ldc.i4.0
    ret
  }
  // The lanes' bytes equal.
  .method public hidebysig static bool SameLane<T>(!!T a, !!T b) cil managed {
    .locals init (int32 i)
  LOOP:
    ldloc.0
    sizeof !!T
    bge.s YES
    ldarga.s a
    conv.u
    ldloc.0
    add
    ldind.u1
    ldarga.s b
    conv.u
    ldloc.0
    add
    ldind.u1
    bne.un.s NO
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s LOOP
  YES:
    ldc.i4.1
    ret
  NO:
    ldc.i4.0
    ret
  }
  // 1 (and the case written) when the expansion and the body disagree at
  // index i.
  .method public hidebysig static int32 Check<T>(string name, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> v, int32 i, !!T 'value') cil managed {
    .maxstack 8
    .locals init (!!T got, !!T want, bool got_threw, bool want_threw, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> with_got, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> with_want, bool with_got_threw, bool with_want_threw)
    .try {
      ldarg.1
      ldarg.2
      call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
      stloc.0
      leave.s G1
    } catch [System.Private.CoreLib]System.ArgumentOutOfRangeException {
      pop
      ldc.i4.1
      stloc.2
      leave.s G1
    }
  G1:
    .try {
      ldnull
      ldftn !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
      newobj instance void class 'Get`1'<!!T>::.ctor(object, native int)
      ldarg.1
      ldarg.2
      callvirt instance !0 class 'Get`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
      stloc.1
      leave.s G2
    } catch [System.Private.CoreLib]System.ArgumentOutOfRangeException {
      pop
      ldc.i4.1
      stloc.3
      leave.s G2
    }
  G2:
    .try {
      ldarg.1
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WithElement<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32, !!0)
      stloc.s with_got
      leave.s W1
    } catch [System.Private.CoreLib]System.ArgumentOutOfRangeException {
      pop
      ldc.i4.1
      stloc.s with_got_threw
      leave.s W1
    }
  W1:
    .try {
      ldnull
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WithElement<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32, !!0)
      newobj instance void class 'With`1'<!!T>::.ctor(object, native int)
      ldarg.1
      ldarg.2
      ldarg.3
      callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'With`1'<!!T>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32, !0)
      stloc.s with_want
      leave.s W2
    } catch [System.Private.CoreLib]System.ArgumentOutOfRangeException {
      pop
      ldc.i4.1
      stloc.s with_want_threw
      leave.s W2
    }
  W2:
    ldloc.2
    ldloc.3
    bne.un.s BAD_GET
    ldloc.0
    ldloc.1
    call bool Program::SameLane<!!T>(!!0, !!0)
    brfalse.s BAD_GET
    ldloc.s with_got_threw
    ldloc.s with_want_threw
    bne.un.s BAD_WITH
    ldloc.s with_got
    ldloc.s with_want
    call bool Program::SameVector<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    brfalse.s BAD_WITH
    ldc.i4.0
    ret
  BAD_GET:
    ldstr "GetElement "
    br.s BAD
  BAD_WITH:
    ldstr "WithElement "
  BAD:
    call void Vexa.TestHost::Write(string)
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr " differs\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // Every index from -3 to lanes + 1, then int.MinValue, over a vector of
  // NaN patterns and signed zeros and a replacement lane from a signalling
  // NaN's bits.
  .method public hidebysig static int32 Run<T>(string name, int32 lanes) cil managed {
    .locals init (int32 bad, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> v, !!T 'value', int32 i)
    ldc.i8 0x7FA00001FFC00001
    ldc.i8 0x8000000080000000
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<!!T>(int64, int64)
    stloc.1
    ldc.i8 0x7FF4000000000003
    ldc.i8 0x0102030405060708
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<!!T>(int64, int64)
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ToScalar<!!T>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    stloc.2
    ldc.i4.s -3
    stloc.3
  LOOP:
    ldarg.0
    ldloc.1
    ldloc.3
    ldloc.2
    call int32 Program::Check<!!T>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32, !!0)
    ldloc.0
    add
    stloc.0
    ldloc.3
    ldc.i4 -2147483648
    beq.s DONE
    ldloc.3
    ldc.i4.1
    add
    stloc.3
    ldloc.3
    ldarg.1
    ldc.i4.2
    add
    blt.s LOOP
    ldc.i4 -2147483648
    stloc.3
    br.s LOOP
  DONE:
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 bad)
    ldstr "int8"
    ldc.i4.s 16
    call int32 Program::Run<int8>(string, int32)
    ldloc.0
    add
    stloc.0
    ldstr "uint8"
    ldc.i4.s 16
    call int32 Program::Run<uint8>(string, int32)
    ldloc.0
    add
    stloc.0
    ldstr "int16"
    ldc.i4.s 8
    call int32 Program::Run<int16>(string, int32)
    ldloc.0
    add
    stloc.0
    ldstr "uint16"
    ldc.i4.s 8
    call int32 Program::Run<uint16>(string, int32)
    ldloc.0
    add
    stloc.0
    ldstr "int32"
    ldc.i4.s 4
    call int32 Program::Run<int32>(string, int32)
    ldloc.0
    add
    stloc.0
    ldstr "uint32"
    ldc.i4.s 4
    call int32 Program::Run<uint32>(string, int32)
    ldloc.0
    add
    stloc.0
    ldstr "float32"
    ldc.i4.s 4
    call int32 Program::Run<float32>(string, int32)
    ldloc.0
    add
    stloc.0
    ldstr "int64"
    ldc.i4.s 2
    call int32 Program::Run<int64>(string, int32)
    ldloc.0
    add
    stloc.0
    ldstr "uint64"
    ldc.i4.s 2
    call int32 Program::Run<uint64>(string, int32)
    ldloc.0
    add
    stloc.0
    ldstr "float64"
    ldc.i4.s 2
    call int32 Program::Run<float64>(string, int32)
    ldloc.0
    add
    stloc.0
    ldloc.0
    brtrue.s FAIL
    ldstr "variable lane indexes ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  FAIL:
    ldc.i4.1
    ret
  }
}
