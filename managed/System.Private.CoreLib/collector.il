// The collector as managed code sees it: the GC class's internal calls, and
// a GCHandle wrapping the runtime's handle value, made of one of the four
// kinds of GCHandleType.
.namespace System {
  .class public abstract auto ansi sealed beforefieldinit GC extends System.Object {
    .method public static int32 GetMaxGeneration() cil managed internalcall {}
    .method private static object get_ephemeron_tombstone() cil managed internalcall {}
    .method private static void _ReRegisterForFinalize(object o) cil managed internalcall {}
  }
}

.namespace System.Runtime.InteropServices {
  .class public auto ansi sealed GCHandleType extends System.Enum {
    .field public specialname rtspecialname int32 value__
    .field public static literal valuetype System.Runtime.InteropServices.GCHandleType Weak = int32(0x0)
    .field public static literal valuetype System.Runtime.InteropServices.GCHandleType WeakTrackResurrection = int32(0x1)
    .field public static literal valuetype System.Runtime.InteropServices.GCHandleType Normal = int32(0x2)
    .field public static literal valuetype System.Runtime.InteropServices.GCHandleType Pinned = int32(0x3)
  }

  .class public sequential ansi sealed beforefieldinit GCHandle extends System.ValueType {
    .field private native int _handle
    .method private static native int InternalAlloc(object 'value', valuetype System.Runtime.InteropServices.GCHandleType 'type') cil managed internalcall {}
    .method private static void InternalFree(native int handle) cil managed internalcall {}
    .method private static object InternalGet(native int handle) cil managed internalcall {}
    .method private static void InternalSet(native int handle, object 'value') cil managed internalcall {}
  }
}
