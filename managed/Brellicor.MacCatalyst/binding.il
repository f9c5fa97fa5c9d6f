// The platform binding assembly "Brellicor.MacCatalyst.dll", first stage: the
// classes the bridge requires and the managed initialiser Runtime.Initialize
// that fills the callback slots native code calls at start-up and for object
// identity. The NSObject peer is nsobject.il's; the slots of assembly
// registration are filled by ObjCRuntime.Registrar, which registrar.il
// defines (test variants replace that file).
.assembly extern System.Private.CoreLib {}
.assembly Brellicor.MacCatalyst { .ver 1:0:0:0 }
.module Brellicor.MacCatalyst.dll

// The core library keeps its GC-handle internal calls private; the binding
// declares the same internal calls on a class of the same name of its own.
.namespace System.Runtime.InteropServices {
  .class private sequential ansi sealed beforefieldinit GCHandle extends [System.Private.CoreLib]System.ValueType {
    .field private native int _handle
    .method assembly static native int InternalAlloc(object 'value', valuetype [System.Private.CoreLib]System.Runtime.InteropServices.GCHandleType 'type') cil managed internalcall {}
    .method assembly static void InternalFree(native int handle) cil managed internalcall {}
    .method assembly static object InternalGet(native int handle) cil managed internalcall {}
  }
}

.namespace ObjCRuntime {
  .class interface public abstract auto ansi INativeObject {
    .method public hidebysig newslot specialname abstract virtual instance native int get_Handle() cil managed {}
  }

  .class public sequential ansi sealed beforefieldinit NativeHandle extends [System.Private.CoreLib]System.ValueType {
    .field private native int handle
  }

  // A product exception: its code and message.
  .class public auto ansi beforefieldinit RuntimeException extends [System.Private.CoreLib]System.Exception {
    .field public int32 Code
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 code, string message) cil managed {
      ldarg.0 ldarg.2 call instance void [System.Private.CoreLib]System.Exception::.ctor(string)
      ldarg.0 ldarg.1 stfld int32 ObjCRuntime.RuntimeException::Code
      ret
    }
  }

  .class public abstract auto ansi sealed beforefieldinit Runtime extends [System.Private.CoreLib]System.Object {
    // The initialisation record and what Initialize saw in it.
    .field public static native int Options
    .field public static int32 RecordSize
    .field public static int32 ObjectiveCExceptionMode
    .field public static int32 ManagedExceptionMode
    // Native objects managed code was told are gone (callback 18).
    .field public static int32 Unregistered

    // A new normal GC handle of the object, as the 32-bit value callbacks pass.
    .method assembly static uint32 NewHandle(object o) cil managed {
      ldarg.0 ldc.i4.2 call native int System.Runtime.InteropServices.GCHandle::InternalAlloc(object, valuetype [System.Private.CoreLib]System.Runtime.InteropServices.GCHandleType)
      conv.u4 ret
    }
    .method assembly static object Target(uint32 handle) cil managed {
      ldarg.0 conv.u call object System.Runtime.InteropServices.GCHandle::InternalGet(native int) ret
    }

    // Stores a callback's address at its slot of the callback table.
    .method assembly static void Fill(native int table, int32 slot, native int callback) cil managed {
      ldarg.0 ldarg.1 ldc.i4.8 mul add ldarg.2 stind.i ret
    }

    .method public static void Initialize(native int options) cil managed {
      .locals init (native int table)
      ldarg.0 stsfld native int ObjCRuntime.Runtime::Options
      ldarg.0 ldind.i4 stsfld int32 ObjCRuntime.Runtime::RecordSize
      ldarg.0 ldc.i4.s 32 add ldind.i4 stsfld int32 ObjCRuntime.Runtime::ObjectiveCExceptionMode
      ldarg.0 ldc.i4.s 36 add ldind.i4 stsfld int32 ObjCRuntime.Runtime::ManagedExceptionMode
      ldarg.0 ldc.i4.8 add ldind.i stloc.0
      ldloc.0 ldc.i4.0 ldftn void ObjCRuntime.Runtime::GCCollect(native int) call void ObjCRuntime.Runtime::Fill(native int, int32, native int)
      ldloc.0 ldc.i4.7 ldftn native int ObjCRuntime.Runtime::ExceptionText(uint32, native int) call void ObjCRuntime.Runtime::Fill(native int, int32, native int)
      ldloc.0 ldc.i4.s 18 ldftn void ObjCRuntime.Runtime::UnregisterNSObject(native int, uint32, native int) call void ObjCRuntime.Runtime::Fill(native int, int32, native int)
      ldloc.0 ldc.i4.s 29 ldftn uint32 ObjCRuntime.Runtime::CreateProductException(int32, uint32, native int, native int) call void ObjCRuntime.Runtime::Fill(native int, int32, native int)
      ldloc.0 call void ObjCRuntime.Registrar::Fill(native int)
      ret
    }

    // Callback 0: a full collection.
    .method public static void GCCollect(native int exception) cil managed {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = (01 00 00 00)
      call void [System.Private.CoreLib]System.GC::Collect()
      ret
    }

    // Callback 7: the exception's message, copied into memory the caller frees.
    .method public static native int ExceptionText(uint32 handle, native int exception) cil managed {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = (01 00 00 00)
      ldnull conv.i ret
    }

    // Callback 18: the native object is gone.
    .method public static void UnregisterNSObject(native int native, uint32 handle, native int exception) cil managed {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = (01 00 00 00)
      ldsfld int32 ObjCRuntime.Runtime::Unregistered ldc.i4.1 add stsfld int32 ObjCRuntime.Runtime::Unregistered
      ret
    }

    // Callback 29: a new product exception with the code, the UTF-8 message
    // and no inner exception.
    .method public static uint32 CreateProductException(int32 code, uint32 inner, native int message, native int exception) cil managed {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = (01 00 00 00)
      ldarg.0
      ldarg.2 newobj instance void [System.Private.CoreLib]System.String::.ctor(int8*)
      newobj instance void ObjCRuntime.RuntimeException::.ctor(int32, string)
      call uint32 ObjCRuntime.Runtime::NewHandle(object)
      ret
    }
  }
}
