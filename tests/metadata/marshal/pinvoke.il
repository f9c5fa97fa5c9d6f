// Platform invokes whose wrappers the marshalling tests build and read
// back. "__Internal" entries resolve in the test process itself, so their
// wrappers call a known address; the others name a library that does not
// exist and resolve at each call.
.assembly extern System.Private.CoreLib {}
.assembly PInvokeWrappers {}

.namespace Imports {
  .class public auto ansi abstract sealed beforefieldinit Calls extends [System.Private.CoreLib]System.Object {
    .method public static pinvokeimpl("__Internal" as "strlen" cdecl) int64 Scalars(int32 a, int64 b, float64 c, native int d, uint8 e) preservesig {}
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f" lasterr cdecl) bool Bools(bool a, bool marshal(unsigned int8) b, bool& marshal(variant bool) c) preservesig {}
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f" cdecl) string Strings(string marshal(lpstr) a, string marshal(lpwstr) b, [out] string& marshal(lpstr) c, string& marshal(lpwstr) d) preservesig {}
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f" cdecl) void Others(object marshal(asany) o, char c, int32* p) preservesig {}
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f" cdecl) int32 Quick(int32 a) preservesig {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.SuppressGCTransitionAttribute::.ctor() = ( 01 00 00 00 )
    }
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f" cdecl) int32 CustomInt(int32 marshal(custom("Some.Marshaler", "")) a) preservesig {}
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f" cdecl) int32 CustomNoType(string marshal(custom("", "")) a) preservesig {}
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f" cdecl) int32 Both() preservesig {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = ( 01 00 00 00 )
    }
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f" cdecl) string BstrText(string marshal(bstr) a) preservesig {}
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f" cdecl) void ByValRefStr(string marshal(byvalstr) a) preservesig {}
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f" cdecl) valuetype Imports.Flags Structure() preservesig {}
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f" cdecl) valuetype Imports.Color Colors(valuetype Imports.Color c) preservesig {}
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f" cdecl) valuetype Imports.Pair Structures(valuetype Imports.Pair p, valuetype Imports.Named& n, valuetype Imports.Named v) preservesig {}
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f" cdecl) valuetype Imports.Named NamedResult() preservesig {}
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f" cdecl) class Imports.Shape Classes(class Imports.Shape s, [in][out] class Imports.Shape& r) preservesig {}
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f" unicode cdecl) class Imports.Callback Delegates(class Imports.Callback c, class [System.Private.CoreLib]System.Text.StringBuilder b) preservesig {}
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f" cdecl) void Arrays(int32[] xs, string[] texts, [out] valuetype Imports.Named[] named) preservesig {}
    // Calling conventions from UnmanagedCallConvAttribute: each CallConvs
    // element in turn; a modifier of the return type takes precedence; a
    // damaged value counts as no attribute.
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f") int32 ConvPair(int32 a) preservesig {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallConvAttribute::.ctor() = ( 01 00 01 00 53 1D 50 09 43 61 6C 6C 43 6F 6E 76 73 02 00 00 00 2D 53 79 73 74 65 6D 2E 52 75 6E 74 69 6D 65 2E 43 6F 6D 70 69 6C 65 72 53 65 72 76 69 63 65 73 2E 43 61 6C 6C 43 6F 6E 76 43 64 65 63 6C 47 53 79 73 74 65 6D 2E 52 75 6E 74 69 6D 65 2E 43 6F 6D 70 69 6C 65 72 53 65 72 76 69 63 65 73 2E 43 61 6C 6C 43 6F 6E 76 53 74 64 63 61 6C 6C 2C 20 53 79 73 74 65 6D 2E 50 72 69 76 61 74 65 2E 43 6F 72 65 4C 69 62 )
    }
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f") int32 ConvQuick(int32 a) preservesig {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallConvAttribute::.ctor() = ( 01 00 01 00 53 1D 50 09 43 61 6C 6C 43 6F 6E 76 73 01 00 00 00 3C 53 79 73 74 65 6D 2E 52 75 6E 74 69 6D 65 2E 43 6F 6D 70 69 6C 65 72 53 65 72 76 69 63 65 73 2E 43 61 6C 6C 43 6F 6E 76 53 75 70 70 72 65 73 73 47 43 54 72 61 6E 73 69 74 69 6F 6E )
    }
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f") int32 modopt([System.Private.CoreLib]System.Runtime.CompilerServices.CallConvCdecl) ConvModopt(int32 a) preservesig {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallConvAttribute::.ctor() = ( 01 00 01 00 53 1D 50 09 43 61 6C 6C 43 6F 6E 76 73 01 00 00 00 2F 53 79 73 74 65 6D 2E 52 75 6E 74 69 6D 65 2E 43 6F 6D 70 69 6C 65 72 53 65 72 76 69 63 65 73 2E 43 61 6C 6C 43 6F 6E 76 53 74 64 63 61 6C 6C )
    }
    .method public static pinvokeimpl("pinvoke-wrappers-missing" as "f") int32 ConvDamaged(int32 a) preservesig {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallConvAttribute::.ctor() = ( 01 00 01 00 53 1D 50 09 43 61 6C 6C 43 6F 6E 76 73 7F 00 00 00 2F 53 79 )
    }
  }
  .class public sequential ansi sealed beforefieldinit Pair extends [System.Private.CoreLib]System.ValueType {
    .field public int32 a
    .field public int32 b
  }
  .class public sequential ansi sealed beforefieldinit Named extends [System.Private.CoreLib]System.ValueType {
    .field public string name
    .field public int32 n
  }
  // Larger in native form (three 4-byte fields) than in managed form (8 bytes).
  .class public sequential ansi sealed beforefieldinit Flags extends [System.Private.CoreLib]System.ValueType {
    .field public bool a
    .field public bool b
    .field public int32 c
  }
  .class public sequential ansi beforefieldinit Shape extends [System.Private.CoreLib]System.Object {
    .field public string label
    .field public float64 area
  }
  .class public auto ansi sealed Callback extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(int32 x) runtime managed { }
  }
  .class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int16 value__
    .field public static literal valuetype Imports.Color Red = int16(1)
  }
}
