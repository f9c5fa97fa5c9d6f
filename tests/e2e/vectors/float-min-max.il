// Vector128.Min and Max on float lanes, written as minps/maxps (minpd/maxpd)
// by the JIT, against the lanes the library's body gives: the left lane when
// it is strictly smaller (larger), else the right one with its bits unchanged,
// so zeros of either sign give the right operand, a quiet or signaling NaN in
// either operand gives the right operand, and a signaling NaN on the right
// stays signaling. Each case runs expanded and through a delegate (never
// expanded), both checked against the expected lanes.
// rows: plain gc-debug no-inline interp cpu-baseline
// expect-exit: 0
// expect-stdout: single ok
// expect-stdout: double ok
.assembly extern System.Private.CoreLib {}
.assembly FloatMinMax {}
.class public auto ansi sealed 'Op2`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>) runtime managed {}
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
  // 0 when the vector holds the 16 bytes at `want`, else 1 with the case named.
  .method public hidebysig static int32 Same<T>(string name, string how, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> got, native int want) cil managed {
    ldarga.s got
    conv.u
    ldind.i8
    ldarg.3
    ldind.i8
    bne.un.s BAD
    ldarga.s got
    conv.u
    ldc.i4.8
    add
    ldind.i8
    ldarg.3
    ldc.i4.8
    add
    ldind.i8
    bne.un.s BAD
    ldc.i4.0
    ret
  BAD:
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ldstr " differs\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  .method public hidebysig static uint32[] U4(uint32 a, uint32 b, uint32 c, uint32 d) cil managed {
    .locals init (uint32[] r)
    ldc.i4.4
    newarr [System.Private.CoreLib]System.UInt32
    stloc.0
    ldloc.0
    ldc.i4.0
    ldarg.0
    stelem.i4
    ldloc.0
    ldc.i4.1
    ldarg.1
    stelem.i4
    ldloc.0
    ldc.i4.2
    ldarg.2
    stelem.i4
    ldloc.0
    ldc.i4.3
    ldarg.3
    stelem.i4
    ldloc.0
    ret
  }
  .method public hidebysig static uint64[] U8(uint64 a, uint64 b) cil managed {
    .locals init (uint64[] r)
    ldc.i4.2
    newarr [System.Private.CoreLib]System.UInt64
    stloc.0
    ldloc.0
    ldc.i4.0
    ldarg.0
    stelem.i8
    ldloc.0
    ldc.i4.1
    ldarg.1
    stelem.i8
    ldloc.0
    ret
  }
  // Min and Max of left and right, expanded and through the library's body.
  .method public hidebysig static int32 Case_float32(string name, uint32[] left, uint32[] right, uint32[] min, uint32[] max) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> a, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> b, int32 bad, uint32[] pinned pm, uint32[] pinned px)
    ldarg.3
    stloc.3
    ldarg.s max
    stloc.s px
    ldarg.1
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.UInt32
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>
    stloc.0
    ldarg.2
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.UInt32
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>
    stloc.1
    ldarg.0
    ldstr " Min expanded"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Min<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s pm
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.UInt32
    conv.u
    call int32 Program::Same<float32>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, native int)
    ldloc.2
    add
    stloc.2
    ldarg.0
    ldstr " Min called"
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Min<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class 'Op2`1'<float32>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Op2`1'<float32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldloc.s pm
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.UInt32
    conv.u
    call int32 Program::Same<float32>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, native int)
    ldloc.2
    add
    stloc.2
    ldarg.0
    ldstr " Max expanded"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Max<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s px
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.UInt32
    conv.u
    call int32 Program::Same<float32>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, native int)
    ldloc.2
    add
    stloc.2
    ldarg.0
    ldstr " Max called"
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Max<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class 'Op2`1'<float32>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Op2`1'<float32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldloc.s px
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.UInt32
    conv.u
    call int32 Program::Same<float32>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, native int)
    ldloc.2
    add
    stloc.2
    ldloc.2
    ret
  }
  // Min and Max of left and right, expanded and through the library's body.
  .method public hidebysig static int32 Case_float64(string name, uint64[] left, uint64[] right, uint64[] min, uint64[] max) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> a, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> b, int32 bad, uint64[] pinned pm, uint64[] pinned px)
    ldarg.3
    stloc.3
    ldarg.s max
    stloc.s px
    ldarg.1
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.UInt64
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>
    stloc.0
    ldarg.2
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.UInt64
    ldobj valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>
    stloc.1
    ldarg.0
    ldstr " Min expanded"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Min<float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s pm
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.UInt64
    conv.u
    call int32 Program::Same<float64>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, native int)
    ldloc.2
    add
    stloc.2
    ldarg.0
    ldstr " Min called"
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Min<float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class 'Op2`1'<float64>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Op2`1'<float64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldloc.s pm
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.UInt64
    conv.u
    call int32 Program::Same<float64>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, native int)
    ldloc.2
    add
    stloc.2
    ldarg.0
    ldstr " Max expanded"
    ldloc.0
    ldloc.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Max<float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.s px
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.UInt64
    conv.u
    call int32 Program::Same<float64>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, native int)
    ldloc.2
    add
    stloc.2
    ldarg.0
    ldstr " Max called"
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Max<float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class 'Op2`1'<float64>::.ctor(object, native int)
    ldloc.0
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Op2`1'<float64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    ldloc.s px
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.UInt64
    conv.u
    call int32 Program::Same<float64>(string, string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, native int)
    ldloc.2
    add
    stloc.2
    ldloc.2
    ret
  }
  .method public hidebysig static int32 Single() cil managed {
    .locals init (int32 bad)
    ldstr "single zeros and NaNs on the left"
    ldc.i4 0x00000000
    ldc.i4 0x80000000
    ldc.i4 0x7FC00001
    ldc.i4 0xFFC00000
    call uint32[] Program::U4(uint32, uint32, uint32, uint32)
    ldc.i4 0x80000000
    ldc.i4 0x00000000
    ldc.i4 0x40000000
    ldc.i4 0x40000000
    call uint32[] Program::U4(uint32, uint32, uint32, uint32)
    ldc.i4 0x80000000
    ldc.i4 0x00000000
    ldc.i4 0x40000000
    ldc.i4 0x40000000
    call uint32[] Program::U4(uint32, uint32, uint32, uint32)
    ldc.i4 0x80000000
    ldc.i4 0x00000000
    ldc.i4 0x40000000
    ldc.i4 0x40000000
    call uint32[] Program::U4(uint32, uint32, uint32, uint32)
    call int32 Program::Case_float32(string, uint32[], uint32[], uint32[], uint32[])
    ldloc.0
    add
    stloc.0
    ldstr "single NaNs on the right"
    ldc.i4 0x3F800000
    ldc.i4 0x3F800000
    ldc.i4 0x7F800000
    ldc.i4 0xFF800000
    call uint32[] Program::U4(uint32, uint32, uint32, uint32)
    ldc.i4 0x7F800001
    ldc.i4 0xFFC00002
    ldc.i4 0x7FC00000
    ldc.i4 0x7F800001
    call uint32[] Program::U4(uint32, uint32, uint32, uint32)
    ldc.i4 0x7F800001
    ldc.i4 0xFFC00002
    ldc.i4 0x7FC00000
    ldc.i4 0x7F800001
    call uint32[] Program::U4(uint32, uint32, uint32, uint32)
    ldc.i4 0x7F800001
    ldc.i4 0xFFC00002
    ldc.i4 0x7FC00000
    ldc.i4 0x7F800001
    call uint32[] Program::U4(uint32, uint32, uint32, uint32)
    call int32 Program::Case_float32(string, uint32[], uint32[], uint32[], uint32[])
    ldloc.0
    add
    stloc.0
    ldstr "single ordered lanes"
    ldc.i4 0x3F800000
    ldc.i4 0x40A00000
    ldc.i4 0xFF800000
    ldc.i4 0x80000001
    call uint32[] Program::U4(uint32, uint32, uint32, uint32)
    ldc.i4 0x40000000
    ldc.i4 0x40800000
    ldc.i4 0x00000000
    ldc.i4 0x00000001
    call uint32[] Program::U4(uint32, uint32, uint32, uint32)
    ldc.i4 0x3F800000
    ldc.i4 0x40800000
    ldc.i4 0xFF800000
    ldc.i4 0x80000001
    call uint32[] Program::U4(uint32, uint32, uint32, uint32)
    ldc.i4 0x40000000
    ldc.i4 0x40A00000
    ldc.i4 0x00000000
    ldc.i4 0x00000001
    call uint32[] Program::U4(uint32, uint32, uint32, uint32)
    call int32 Program::Case_float32(string, uint32[], uint32[], uint32[], uint32[])
    ldloc.0
    add
    stloc.0
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Double() cil managed {
    .locals init (int32 bad)
    ldstr "double zeros and a NaN on the left"
    ldc.i8 0x0000000000000000
    ldc.i8 0x7FF0000000000001
    call uint64[] Program::U8(uint64, uint64)
    ldc.i8 0x8000000000000000
    ldc.i8 0x3FF0000000000000
    call uint64[] Program::U8(uint64, uint64)
    ldc.i8 0x8000000000000000
    ldc.i8 0x3FF0000000000000
    call uint64[] Program::U8(uint64, uint64)
    ldc.i8 0x8000000000000000
    ldc.i8 0x3FF0000000000000
    call uint64[] Program::U8(uint64, uint64)
    call int32 Program::Case_float64(string, uint64[], uint64[], uint64[], uint64[])
    ldloc.0
    add
    stloc.0
    ldstr "double a signaling NaN on the right"
    ldc.i8 0x4008000000000000
    ldc.i8 0xFFF8000000000000
    call uint64[] Program::U8(uint64, uint64)
    ldc.i8 0x7FF0000000000001
    ldc.i8 0x8000000000000000
    call uint64[] Program::U8(uint64, uint64)
    ldc.i8 0x7FF0000000000001
    ldc.i8 0x8000000000000000
    call uint64[] Program::U8(uint64, uint64)
    ldc.i8 0x7FF0000000000001
    ldc.i8 0x8000000000000000
    call uint64[] Program::U8(uint64, uint64)
    call int32 Program::Case_float64(string, uint64[], uint64[], uint64[], uint64[])
    ldloc.0
    add
    stloc.0
    ldstr "double ordered lanes"
    ldc.i8 0x4008000000000000
    ldc.i8 0xFFF0000000000000
    call uint64[] Program::U8(uint64, uint64)
    ldc.i8 0x4000000000000000
    ldc.i8 0x0000000000000001
    call uint64[] Program::U8(uint64, uint64)
    ldc.i8 0x4000000000000000
    ldc.i8 0xFFF0000000000000
    call uint64[] Program::U8(uint64, uint64)
    ldc.i8 0x4008000000000000
    ldc.i8 0x0000000000000001
    call uint64[] Program::U8(uint64, uint64)
    call int32 Program::Case_float64(string, uint64[], uint64[], uint64[], uint64[])
    ldloc.0
    add
    stloc.0
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    ldstr "single"
    call int32 Program::Single()
    call int32 Program::Report(string, int32)
    ldstr "double"
    call int32 Program::Double()
    call int32 Program::Report(string, int32)
    add
    ret
  }
}
