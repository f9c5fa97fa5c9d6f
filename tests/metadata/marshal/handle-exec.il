// Platform invokes of handles: SafeHandle subclasses by value, by reference
// in each direction and as results (one abstract, one without a
// parameterless constructor), and HandleRef values by value and by
// reference. The test resolves the library "handle-native" to its own
// functions.
.assembly extern System.Private.CoreLib {}
.assembly HandleExec {}
.namespace Exec {
  .class public auto ansi beforefieldinit CountedHandle
      extends [System.Private.CoreLib]System.Runtime.InteropServices.SafeHandle {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Runtime.InteropServices.SafeHandle::.ctor()
      ret
    }
  }
  .class public abstract auto ansi beforefieldinit AbstractHandle
      extends [System.Private.CoreLib]System.Runtime.InteropServices.SafeHandle {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Runtime.InteropServices.SafeHandle::.ctor()
      ret
    }
  }
  .class public auto ansi beforefieldinit NoDefaultCtorHandle
      extends [System.Private.CoreLib]System.Runtime.InteropServices.SafeHandle {
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 unused) cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Runtime.InteropServices.SafeHandle::.ctor()
      ret
    }
  }
  .class public auto ansi abstract sealed beforefieldinit Natives extends [System.Private.CoreLib]System.Object {
    .method public static pinvokeimpl("handle-native" as "handle_echo" cdecl)
        native int Echo(class Exec.CountedHandle h) preservesig {}
    .method public static pinvokeimpl("handle-native" as "handle_replace" cdecl)
        void Replace(class Exec.CountedHandle& h) preservesig {}
    .method public static pinvokeimpl("handle-native" as "handle_replace" cdecl)
        void ReplaceIn([in] class Exec.CountedHandle& h) preservesig {}
    .method public static pinvokeimpl("handle-native" as "handle_replace" cdecl)
        void ReplaceOut([out] class Exec.CountedHandle& h) preservesig {}
    .method public static pinvokeimpl("handle-native" as "handle_replace" cdecl)
        void ReplaceNoCtor(class Exec.NoDefaultCtorHandle& h) preservesig {}
    .method public static pinvokeimpl("handle-native" as "handle_make" cdecl)
        class Exec.CountedHandle Make(native int v) preservesig {}
    .method public static pinvokeimpl("handle-native" as "handle_make" cdecl)
        class Exec.AbstractHandle MakeAbstract(native int v) preservesig {}
    .method public static pinvokeimpl("handle-native" as "handle_make" cdecl)
        class Exec.NoDefaultCtorHandle MakeNoCtor(native int v) preservesig {}
    .method public static pinvokeimpl("handle-native" as "handle_echo" cdecl)
        native int EchoRef(valuetype [System.Private.CoreLib]System.Runtime.InteropServices.HandleRef r) preservesig {}
    .method public static pinvokeimpl("handle-native" as "handle_echo" cdecl)
        native int EchoRefByRef(valuetype [System.Private.CoreLib]System.Runtime.InteropServices.HandleRef& r) preservesig {}
    .method public static pinvokeimpl("handle-native" as "handle_make" cdecl)
        valuetype [System.Private.CoreLib]System.Runtime.InteropServices.HandleRef MakeRef(native int v) preservesig {}
      // EchoRef of a HandleRef made in managed code.
    .method public hidebysig static native int CallEchoRef(object wrapper, native int h) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.InteropServices.HandleRef r)
      ldloca.s r
      ldarg.0
      ldarg.1
      call instance void [System.Private.CoreLib]System.Runtime.InteropServices.HandleRef::.ctor(object, native int)
      ldloc.0
      call native int Exec.Natives::EchoRef(valuetype [System.Private.CoreLib]System.Runtime.InteropServices.HandleRef)
      ret
    }
  }
}
