// An unshared generic class over a value type and over a reference type.
// expect-exit: 7
.assembly extern System.Private.CoreLib {}
.assembly UnsharedBox {}
.class public auto ansi beforefieldinit 'Box`1'<T> extends [System.Private.CoreLib]System.Object {
  .field public !T item
  .method public hidebysig specialname rtspecialname instance void .ctor(!T item) cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0
    ldarg.1
    stfld !0 class 'Box`1'<!T>::item
    ret
  }
  .method public hidebysig instance !T Get() cil managed {
    ldarg.0
    ldfld !0 class 'Box`1'<!T>::item
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 3
    // 5 from Box<int>, plus the length of the string in Box<string> (2).
    ldc.i4.5
    newobj instance void class 'Box`1'<int32>::.ctor(!0)
    call instance !0 class 'Box`1'<int32>::Get()
    ldstr "ab"
    newobj instance void class 'Box`1'<string>::.ctor(!0)
    call instance !0 class 'Box`1'<string>::Get()
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    add
    ret
  }
}
