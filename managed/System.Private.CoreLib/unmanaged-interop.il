// How native code and managed code call each other through function
// pointers: the calling convention, character set and last-error setting of
// a delegate type's native pointers, and the calling conventions of a
// platform invoke. The marshalling layer reads the attributes' values from
// metadata; the fields keep the order it documents (calling convention,
// character set, last error).
.namespace System.Runtime.InteropServices {
  .class public auto ansi sealed CallingConvention extends System.Enum {
    .field public specialname rtspecialname int32 value__
    .field public static literal valuetype System.Runtime.InteropServices.CallingConvention Winapi = int32(1)
    .field public static literal valuetype System.Runtime.InteropServices.CallingConvention Cdecl = int32(2)
    .field public static literal valuetype System.Runtime.InteropServices.CallingConvention StdCall = int32(3)
    .field public static literal valuetype System.Runtime.InteropServices.CallingConvention ThisCall = int32(4)
    .field public static literal valuetype System.Runtime.InteropServices.CallingConvention FastCall = int32(5)
  }
  .class public auto ansi sealed CharSet extends System.Enum {
    .field public specialname rtspecialname int32 value__
    .field public static literal valuetype System.Runtime.InteropServices.CharSet None = int32(1)
    .field public static literal valuetype System.Runtime.InteropServices.CharSet Ansi = int32(2)
    .field public static literal valuetype System.Runtime.InteropServices.CharSet Unicode = int32(3)
    .field public static literal valuetype System.Runtime.InteropServices.CharSet Auto = int32(4)
  }
  // On a delegate type: how the native function pointers of its delegates
  // are called.
  .class public sequential ansi sealed beforefieldinit UnmanagedFunctionPointerAttribute extends System.Attribute {
    .field private valuetype System.Runtime.InteropServices.CallingConvention m_callingConvention
    .field public valuetype System.Runtime.InteropServices.CharSet CharSet
    .field public bool SetLastError
    .field public bool BestFitMapping
    .field public bool ThrowOnUnmappableChar
    .method public hidebysig specialname rtspecialname
        instance void .ctor(valuetype System.Runtime.InteropServices.CallingConvention callingConvention) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ldarg.0
      ldarg.1
      stfld valuetype System.Runtime.InteropServices.CallingConvention System.Runtime.InteropServices.UnmanagedFunctionPointerAttribute::m_callingConvention
      ret
    }
    .method public hidebysig specialname instance valuetype System.Runtime.InteropServices.CallingConvention
        get_CallingConvention() cil managed {
      ldarg.0
      ldfld valuetype System.Runtime.InteropServices.CallingConvention System.Runtime.InteropServices.UnmanagedFunctionPointerAttribute::m_callingConvention
      ret
    }
    .property instance valuetype System.Runtime.InteropServices.CallingConvention CallingConvention() {
      .get instance valuetype System.Runtime.InteropServices.CallingConvention System.Runtime.InteropServices.UnmanagedFunctionPointerAttribute::get_CallingConvention()
    }
  }
  // On a platform invoke: the calling conventions of the native call, named
  // by the CallConv classes.
  .class public sealed auto ansi beforefieldinit UnmanagedCallConvAttribute extends System.Attribute {
    .field public class System.Type[] CallConvs
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
}
