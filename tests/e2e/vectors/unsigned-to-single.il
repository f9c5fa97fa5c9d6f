// Vector128.ConvertToSingle of uint lanes, which the JIT writes as two
// exact halves added with one rounding, against the core library's body
// called through a delegate (never expanded): the same float bits for lanes
// at the ends of the range, halfway cases that round to even either way,
// and values past 2^24 that must round.
// rows: plain no-inline interp cpu-baseline
// expect-exit: 0
// expect-stdout: unsigned to single ok
.assembly extern System.Private.CoreLib {}
.assembly UnsignedToSingle {}
.class public auto ansi sealed 'Conv' extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>) runtime managed {}
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // 1 (and the case written) when the expansion and the body differ on the
  // vector of the two integers' bytes.
  .method public hidebysig static int32 Check(string name, int64 lo, int64 hi) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> v, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> got, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> want)
    ldloca.s v
    conv.u
    ldarg.1
    stind.i8
    ldloca.s v
    conv.u
    ldc.i4.8
    add
    ldarg.2
    stind.i8
    ldloc.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConvertToSingle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    stloc.1
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConvertToSingle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    newobj instance void Conv::.ctor(object, native int)
    ldloc.0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> Conv::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    stloc.2
    ldloca.s got
    conv.u
    ldind.i8
    ldloca.s want
    conv.u
    ldind.i8
    bne.un.s BAD
    ldloca.s got
    conv.u
    ldc.i4.8
    add
    ldind.i8
    ldloca.s want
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
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 bad)
    ldstr "lanes 00000000 00000001 FFFFFFFF 80000000"
    ldc.i8 4294967296
    ldc.i8 -9223372032559808513
    call int32 Program::Check(string, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "lanes 80000001 FFFFFF80 FFFFFF7F FFFFFF81"
    ldc.i8 -547608330239
    ldc.i8 -541165879425
    call int32 Program::Check(string, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "lanes 01000001 01000003 7FFFFFC0 7FFFFFBF"
    ldc.i8 72057606939607041
    ldc.i8 9223371759829385152
    call int32 Program::Check(string, int64, int64)
    ldloc.0
    add
    stloc.0
    ldstr "lanes 0000FFFF 00010000 00FFFFFF 89ABCDEF"
    ldc.i8 281474976776191
    ldc.i8 -8526495043098247169
    call int32 Program::Check(string, int64, int64)
    ldloc.0
    add
    stloc.0
    ldloc.0
    brtrue.s FAIL
    ldstr "unsigned to single ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  FAIL:
    ldc.i4.1
    ret
  }
}
