// A class over T with a field after one of type T, run with a generic struct
// as T: under partial sharing its methods are shared with T standing for the
// struct, and must place the later field where code compiled for the
// instantiation itself placed it (after the struct's whole size).
// rows: plain gc-debug partial-sharing interp
// expect-stdout: 7 42 9
// expect-stdout: 5 43 11
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly SharedStructFieldLayout {}

.class public sequential ansi sealed beforefieldinit 'Wrap`1'<T> extends [System.Private.CoreLib]System.ValueType {
  .field public !T item
  .field public int32 tag
}

.class public auto ansi beforefieldinit 'Cell`1'<T> extends [System.Private.CoreLib]System.Object {
  .field public !T first
  .field public int64 after
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0 call instance void [System.Private.CoreLib]System.Object::.ctor() ret
  }
  .method public hidebysig instance int64 After() cil managed noinlining {
    ldarg.0 ldfld int64 class 'Cell`1'<!T>::after ret
  }
  .method public hidebysig instance void Store(!T v, int64 a) cil managed noinlining {
    ldarg.0 ldarg.1 stfld !0 class 'Cell`1'<!T>::first
    ldarg.0 ldarg.2 stfld int64 class 'Cell`1'<!T>::after
    ret
  }
}

.class public auto ansi abstract sealed Program extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static string Text(int64 v) cil managed {
    .locals init (int64 x)
    ldarg.0 stloc.0
    ldloca.s x call instance string [System.Private.CoreLib]System.Int64::ToString()
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (class 'Cell`1'<valuetype 'Wrap`1'<int64>> c, valuetype 'Wrap`1'<int64> w)
    newobj instance void class 'Cell`1'<valuetype 'Wrap`1'<int64>>::.ctor() stloc.0
    // Written by this method's own layout, read by the shared one.
    ldloca.s w ldc.i4.7 conv.i8 stfld !0 valuetype 'Wrap`1'<int64>::item
    ldloca.s w ldc.i4.s 9 stfld int32 valuetype 'Wrap`1'<int64>::tag
    ldloc.0 ldloc.1 stfld !0 class 'Cell`1'<valuetype 'Wrap`1'<int64>>::first
    ldloc.0 ldc.i4.s 42 conv.i8 stfld int64 class 'Cell`1'<valuetype 'Wrap`1'<int64>>::after
    ldloc.0 ldflda !0 class 'Cell`1'<valuetype 'Wrap`1'<int64>>::first
    ldfld !0 valuetype 'Wrap`1'<int64>::item call string Program::Text(int64)
    ldstr " " call string [System.Private.CoreLib]System.String::Concat(string, string)
    ldloc.0 callvirt instance int64 class 'Cell`1'<valuetype 'Wrap`1'<int64>>::After() call string Program::Text(int64)
    call string [System.Private.CoreLib]System.String::Concat(string, string)
    ldstr " " call string [System.Private.CoreLib]System.String::Concat(string, string)
    ldloc.0 ldflda !0 class 'Cell`1'<valuetype 'Wrap`1'<int64>>::first
    ldfld int32 valuetype 'Wrap`1'<int64>::tag conv.i8 call string Program::Text(int64)
    call string [System.Private.CoreLib]System.String::Concat(string, string)
    ldstr "\n" call string [System.Private.CoreLib]System.String::Concat(string, string)
    call void Vexa.TestHost::Write(string)
    // Written by the shared layout, read by this method's own.
    ldloca.s w ldc.i4.5 conv.i8 stfld !0 valuetype 'Wrap`1'<int64>::item
    ldloca.s w ldc.i4.s 11 stfld int32 valuetype 'Wrap`1'<int64>::tag
    ldloc.0 ldloc.1 ldc.i4.s 43 conv.i8 callvirt instance void class 'Cell`1'<valuetype 'Wrap`1'<int64>>::Store(!0, int64)
    ldloc.0 ldflda !0 class 'Cell`1'<valuetype 'Wrap`1'<int64>>::first
    ldfld !0 valuetype 'Wrap`1'<int64>::item call string Program::Text(int64)
    ldstr " " call string [System.Private.CoreLib]System.String::Concat(string, string)
    ldloc.0 ldfld int64 class 'Cell`1'<valuetype 'Wrap`1'<int64>>::after call string Program::Text(int64)
    call string [System.Private.CoreLib]System.String::Concat(string, string)
    ldstr " " call string [System.Private.CoreLib]System.String::Concat(string, string)
    ldloc.0 ldflda !0 class 'Cell`1'<valuetype 'Wrap`1'<int64>>::first
    ldfld int32 valuetype 'Wrap`1'<int64>::tag conv.i8 call string Program::Text(int64)
    call string [System.Private.CoreLib]System.String::Concat(string, string)
    ldstr "\n" call string [System.Private.CoreLib]System.String::Concat(string, string)
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
}
