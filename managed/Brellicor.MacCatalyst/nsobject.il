// Foundation.NSObject, the managed peer of a native object, with the layout
// the bridge reads and the internal call that puts it on the collector's
// toggle-reference list.
.namespace Foundation {
  // The managed peer of a native object: the native handle at offset 16 of
  // the object and the flags byte at offset 32 (the object header is two
  // words).
  .class public explicit ansi beforefieldinit NSObject extends [System.Private.CoreLib]System.Object implements ObjCRuntime.INativeObject {
    .field [0] public native int handle
    .field [8] public native int class_handle
    .field [16] public uint8 flags
    .method public hidebysig specialname rtspecialname instance void .ctor(native int handle) cil managed {
      ldarg.0 call instance void [System.Private.CoreLib]System.Object::.ctor()
      ldarg.0 ldarg.1 stfld native int Foundation.NSObject::handle
      ret
    }
    .method public hidebysig newslot specialname virtual final instance native int get_Handle() cil managed {
      ldarg.0 ldfld native int Foundation.NSObject::handle ret
    }
    .method public static void RegisterToggleRef(class Foundation.NSObject obj, native int handle, bool isCustomType) cil managed internalcall {}
  }
}
