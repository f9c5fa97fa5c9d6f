// Reflection's boxed unmanaged pointer: the runtime hands a pointer read from
// a field, or returned by a method invoked through reflection, to managed
// code as a Pointer made by Box.
.namespace System.Reflection {
  .class public sealed sequential ansi beforefieldinit Pointer extends System.Object {
    .field private void* _ptr
    .field private class System.RuntimeType _ptrType
    .method private hidebysig specialname rtspecialname instance void .ctor(void* ptr, class System.RuntimeType ptrType) cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ldarg.0
      ldarg.1
      stfld void* System.Reflection.Pointer::_ptr
      ldarg.0
      ldarg.2
      stfld class System.RuntimeType System.Reflection.Pointer::_ptrType
      ret
    }
    .method public hidebysig static object Box(void* ptr, class System.Type 'type') cil managed {
      ldarg.0
      ldarg.1
      castclass System.RuntimeType
      newobj instance void System.Reflection.Pointer::.ctor(void*, class System.RuntimeType)
      ret
    }
  }
}
