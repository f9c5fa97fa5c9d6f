// Open static delegates to methods that take and return vectors, invoked
// with the arguments off a 16-byte boundary (a string lies below them on the
// evaluation stack): the target must see each vector whole at its own
// 16-aligned place once the delegate's slot is dropped.
// rows: plain interp
// expect-exit: 0
// expect-stdout: delegates ok
.assembly extern System.Private.CoreLib {}
.assembly VectorDelegates {}
.class public auto ansi sealed 'Op2`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>) runtime managed {}
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // Lane i of a is 10 + i, of b 100 * (i + 1).
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> a,
                  valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> b,
                  valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> r,
                  int32 i, string s)
  FILL:
    ldloca.s a
    conv.u
    ldloc.3
    ldc.i4.4
    mul
    add
    ldloc.3
    ldc.i4.s 10
    add
    stind.i4
    ldloca.s b
    conv.u
    ldloc.3
    ldc.i4.4
    mul
    add
    ldloc.3
    ldc.i4.1
    add
    ldc.i4.s 100
    mul
    stind.i4
    ldloc.3
    ldc.i4.1
    add
    dup
    stloc.3
    ldc.i4.4
    blt.s FILL
    ldstr "delegates"
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Subtract<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    newobj instance void class 'Op2`1'<int32>::.ctor(object, native int)
    ldloc.1
    ldloc.0
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Op2`1'<int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
    stloc.2
    stloc.s s
    ldc.i4.0
    stloc.3
  CHECK:
    ldloca.s r
    conv.u
    ldloc.3
    ldc.i4.4
    mul
    add
    ldind.i4
    ldloc.3
    ldc.i4.1
    add
    ldc.i4.s 100
    mul
    ldloc.3
    ldc.i4.s 10
    add
    sub
    bne.un.s BAD
    ldloc.3
    ldc.i4.1
    add
    dup
    stloc.3
    ldc.i4.4
    blt.s CHECK
    ldloc.s s
    call void Vexa.TestHost::Write(string)
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  BAD:
    ldloc.s s
    call void Vexa.TestHost::Write(string)
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
}
