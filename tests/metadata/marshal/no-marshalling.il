// An assembly that turns runtime marshalling off: its UnmanagedCallersOnly
// methods may take bool, which the marshalling assembly's may not, and return
// function pointers.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly NoMarshalling {
  .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.DisableRuntimeMarshallingAttribute::.ctor() = (01 00 00 00)
  .ver 1:0:0:0
}

.namespace Exec {
  .class public auto ansi beforefieldinit Calls extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int32 NativeFlag(bool x) cil managed {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = (01 00 00 00)
      ldarg.0 ret
    }
    // A function pointer passes as it is, as a result too.
    .method public hidebysig static method int32 *(int32) NativeCallback() cil managed {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = (01 00 00 00)
      ldc.i4.0 conv.i ret
    }
    .method public hidebysig static int32 NativeText(string s) cil managed {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = (01 00 00 00)
      ldc.i4.0 ret
    }
  }
}

// Platform invokes of an assembly without runtime marshalling: scalars,
// bools and chars pass as they are; strings, references and SetLastError
// are refused when the wrapper runs.
.namespace Exec {
  .class public auto ansi abstract sealed beforefieldinit Imports extends [System.Private.CoreLib]System.Object {
    .method public static pinvokeimpl("no-marshalling-missing" as "f" cdecl) int32 Pass(int32 a, bool b, char c) preservesig {}
    .method public static pinvokeimpl("no-marshalling-missing" as "f" cdecl) int32 Refused(string s, int32& r) preservesig {}
    .method public static pinvokeimpl("no-marshalling-missing" as "f" lasterr cdecl) void LastError() preservesig {}
  }
}
