// The collector as managed code sees it: the GC class's internal calls, and
// a GCHandle wrapping the runtime's handle value, made of one of the four
// kinds of GCHandleType.
.namespace System {
  .class public abstract auto ansi sealed beforefieldinit GC extends System.Object {
    .method public static int32 GetMaxGeneration() cil managed internalcall {}
    .method private static object get_ephemeron_tombstone() cil managed internalcall {}
    .method private static void _ReRegisterForFinalize(object o) cil managed internalcall {}
    .method private static void _SuppressFinalize(object o) cil managed internalcall {}
    .method private static void InternalCollect(int32 generation) cil managed internalcall {}
    .method private static int32 GetCollectionCount(int32 generation) cil managed internalcall {}
    .method public static int64 GetTotalMemory(bool forceFullCollection) cil managed internalcall {}
    .method private static void _GetGCMemoryInfo(int64& highMemoryLoadThresholdBytes, int64& memoryLoadBytes,
                                                 int64& totalAvailableMemoryBytes, int64& totalCommittedBytes,
                                                 int64& heapSizeBytes, int64& fragmentedBytes) cil managed internalcall {}
    .method public static int32 GetGeneration(object obj) cil managed internalcall {}
    .method public static void WaitForPendingFinalizers() cil managed internalcall {}
    .method private static void AddPressure(uint64 bytesAllocated) cil managed internalcall {}
    .method private static void RemovePressure(uint64 bytesAllocated) cil managed internalcall {}
    .method public static int64 GetAllocatedBytesForCurrentThread() cil managed internalcall {}
    .method public static int64 GetTotalAllocatedBytes(bool precise) cil managed internalcall {}
    .method private static void register_ephemeron_array(object[] 'array') cil managed internalcall {}

    .method public static int32 get_MaxGeneration() cil managed {
      call int32 System.GC::GetMaxGeneration()
      ret
    }
    .property int32 MaxGeneration() {
      .get int32 System.GC::get_MaxGeneration()
    }
    // A collection of every generation.
    .method public static void Collect() cil managed {
      call int32 System.GC::GetMaxGeneration()
      call void System.GC::InternalCollect(int32)
      ret
    }
    .method public static void Collect(int32 generation) cil managed {
      ldarg.0
      call void System.GC::InternalCollect(int32)
      ret
    }
    .method public static int32 CollectionCount(int32 generation) cil managed {
      ldarg.0
      call int32 System.GC::GetCollectionCount(int32)
      ret
    }
    .method public static void SuppressFinalize(object obj) cil managed {
      ldarg.0
      call void System.GC::_SuppressFinalize(object)
      ret
    }
    .method public static void ReRegisterForFinalize(object obj) cil managed {
      ldarg.0
      call void System.GC::_ReRegisterForFinalize(object)
      ret
    }
    // Keeps its argument reachable up to the call: never inlined, so the
    // caller's reference stays live until here.
    .method public static void KeepAlive(object obj) cil managed noinlining {
      ret
    }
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
    .method assembly static native int InternalAlloc(object 'value', valuetype System.Runtime.InteropServices.GCHandleType 'type') cil managed internalcall {}
    .method private static void InternalFree(native int handle) cil managed internalcall {}
    .method assembly static object InternalGet(native int handle) cil managed internalcall {}
    .method private static void InternalSet(native int handle, object 'value') cil managed internalcall {}
  }
}
