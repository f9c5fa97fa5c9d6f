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
  // Native types of marshalling descriptions (the common ones named).
  .class public auto ansi sealed UnmanagedType extends System.Enum {
    .field public specialname rtspecialname int32 value__
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType Bool = int32(0x02)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType I1 = int32(0x03)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType U1 = int32(0x04)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType I2 = int32(0x05)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType U2 = int32(0x06)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType I4 = int32(0x07)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType U4 = int32(0x08)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType I8 = int32(0x09)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType U8 = int32(0x0a)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType R4 = int32(0x0b)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType R8 = int32(0x0c)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType LPStr = int32(0x14)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType LPWStr = int32(0x15)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType ByValTStr = int32(0x17)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType ByValArray = int32(0x1e)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType SysInt = int32(0x1f)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType SysUInt = int32(0x20)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType FunctionPtr = int32(0x26)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType LPArray = int32(0x2a)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType LPStruct = int32(0x2b)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType CustomMarshaler = int32(0x2c)
    .field public static literal valuetype System.Runtime.InteropServices.UnmanagedType LPUTF8Str = int32(0x30)
  }
  // A field's, parameter's or return value's marshalling description, as
  // reflection answers it. The runtime fills the fields by offset: keep
  // their order and types.
  .class public sequential ansi sealed beforefieldinit MarshalAsAttribute extends System.Attribute {
    .field assembly valuetype System.Runtime.InteropServices.UnmanagedType _val
    .field public int32 SafeArraySubType
    .field public class System.Type SafeArrayUserDefinedSubType
    .field public int32 IidParameterIndex
    .field public valuetype System.Runtime.InteropServices.UnmanagedType ArraySubType
    .field public int16 SizeParamIndex
    .field public int32 SizeConst
    .field public string MarshalType
    .field public class System.Type MarshalTypeRef
    .field public string MarshalCookie
    .method public hidebysig specialname rtspecialname instance void .ctor(valuetype System.Runtime.InteropServices.UnmanagedType unmanagedType) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ldarg.0
      ldarg.1
      stfld valuetype System.Runtime.InteropServices.UnmanagedType System.Runtime.InteropServices.MarshalAsAttribute::_val
      ret
    }
    .method public hidebysig specialname instance valuetype System.Runtime.InteropServices.UnmanagedType get_Value() cil managed {
      ldarg.0
      ldfld valuetype System.Runtime.InteropServices.UnmanagedType System.Runtime.InteropServices.MarshalAsAttribute::_val
      ret
    }
    .property instance valuetype System.Runtime.InteropServices.UnmanagedType Value() {
      .get instance valuetype System.Runtime.InteropServices.UnmanagedType System.Runtime.InteropServices.MarshalAsAttribute::get_Value()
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
