// A generic struct instantiated over the method's type parameter as argument,
// return value and local of generic methods (made, passed on to another
// shared method, opened), over a string (shared with every reference type)
// and over int8, float64 and int64 (shared with others of their kind on the
// partial-sharing row): the struct's layout follows the instantiation.
// rows: plain gc-debug no-inline partial-sharing
// expect-stdout: generic struct arguments ok
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly GenericStructArguments {}
.class public sequential ansi sealed beforefieldinit 'Wrap`1'<T> extends [System.Private.CoreLib]System.ValueType {
  .field public !T item
  .field public int32 tag
}
.class public auto ansi abstract sealed beforefieldinit Calls extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static valuetype 'Wrap`1'<!!T> Make<T>(!!T x, int32 tag) cil managed {
    .locals init (valuetype 'Wrap`1'<!!T> w)
    ldloca.s w
    ldarg.0
    stfld !0 valuetype 'Wrap`1'<!!T>::item
    ldloca.s w
    ldarg.1
    stfld int32 valuetype 'Wrap`1'<!!T>::tag
    ldloc.0
    ret
  }
  .method public hidebysig static !!T Open<T>(valuetype 'Wrap`1'<!!T> w) cil managed {
    ldarga.s w
    ldfld !0 valuetype 'Wrap`1'<!!T>::item
    ret
  }
  .method public hidebysig static valuetype 'Wrap`1'<!!T> Pass<T>(valuetype 'Wrap`1'<!!T> w) cil managed {
    ldarg.0
    call valuetype 'Wrap`1'<!!0> Calls::Echo<!!T>(valuetype 'Wrap`1'<!!0>)
    ret
  }
  .method public hidebysig static valuetype 'Wrap`1'<!!T> Echo<T>(valuetype 'Wrap`1'<!!T> w) cil managed {
    ldarg.0
    ret
  }
}
.class public auto ansi abstract sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // Exits 1 at the first result that differs.
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldstr "s"
    ldc.i4.7
    call valuetype 'Wrap`1'<!!0> Calls::Make<string>(!!0, int32)
    call valuetype 'Wrap`1'<!!0> Calls::Pass<string>(valuetype 'Wrap`1'<!!0>)
    call !!0 Calls::Open<string>(valuetype 'Wrap`1'<!!0>)
    ldstr "s"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    brfalse.s bad
    ldc.i4.s 42
    ldc.i4.7
    call valuetype 'Wrap`1'<!!0> Calls::Make<int8>(!!0, int32)
    call valuetype 'Wrap`1'<!!0> Calls::Pass<int8>(valuetype 'Wrap`1'<!!0>)
    call !!0 Calls::Open<int8>(valuetype 'Wrap`1'<!!0>)
    ldc.i4.s 42
    bne.un.s bad
    ldc.r8 2.5
    ldc.i4.7
    call valuetype 'Wrap`1'<!!0> Calls::Make<float64>(!!0, int32)
    call valuetype 'Wrap`1'<!!0> Calls::Pass<float64>(valuetype 'Wrap`1'<!!0>)
    call !!0 Calls::Open<float64>(valuetype 'Wrap`1'<!!0>)
    ldc.r8 2.5
    bne.un.s bad
    ldc.i8 0x123456789
    ldc.i4.7
    call valuetype 'Wrap`1'<!!0> Calls::Make<int64>(!!0, int32)
    call valuetype 'Wrap`1'<!!0> Calls::Pass<int64>(valuetype 'Wrap`1'<!!0>)
    call !!0 Calls::Open<int64>(valuetype 'Wrap`1'<!!0>)
    ldc.i8 0x123456789
    bne.un.s bad
    ldstr "generic struct arguments ok"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  bad:
    ldc.i4.1
    ret
  }
}
