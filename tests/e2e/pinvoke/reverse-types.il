// Native code calling a managed function pointer that takes and returns a
// SafeHandle: the argument arrives as a new instance holding the native
// handle, and the result leaves as its handle.
// expect-exit: 0
// expect-stdout: safe handle ok
.assembly extern System.Private.CoreLib {}
.assembly ReverseTypes {}

.class public auto ansi beforefieldinit FileHandle extends [System.Private.CoreLib]System.Runtime.InteropServices.SafeHandle {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Runtime.InteropServices.SafeHandle::.ctor()
    ret
  }
  .method public hidebysig instance native int Value() cil managed {
    ldarg.0
    ldfld native int [System.Private.CoreLib]System.Runtime.InteropServices.SafeHandle::handle
    ret
  }
  .method public hidebysig static class FileHandle Make(native int v) cil managed {
    .locals init (class FileHandle h)
    newobj instance void FileHandle::.ctor()
    stloc.0
    ldloc.0
    ldarg.0
    stfld native int [System.Private.CoreLib]System.Runtime.InteropServices.SafeHandle::handle
    ldloc.0
    ret
  }
}
.class public auto ansi sealed HandleNext extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
  .method public hidebysig newslot virtual instance class FileHandle Invoke(class FileHandle h) runtime managed { }
}

.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public static pinvokeimpl("e2enative" as "e2e_call_handle" cdecl) native int CallHandle(class HandleNext f, native int h) preservesig {}

  // A new handle one past the one given.
  .method public hidebysig static class FileHandle Next(class FileHandle h) cil managed {
    ldarg.0
    callvirt instance native int FileHandle::Value()
    ldc.i4.1
    conv.i
    add
    call class FileHandle FileHandle::Make(native int)
    ret
  }
  .method public hidebysig static void Check(bool ok, string what) cil managed {
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ldarg.0
    brtrue.s OK
    ldstr " FAILED\n"
    call void Vexa.TestHost::Write(string)
    ret
  OK:
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldnull
    ldftn class FileHandle Program::Next(class FileHandle)
    newobj instance void HandleNext::.ctor(object, native int)
    ldc.i4.s 41
    conv.i
    call native int Program::CallHandle(class HandleNext, native int)
    ldc.i4.s 42
    conv.i
    ceq
    ldstr "safe handle"
    call void Program::Check(bool, string)

    ldc.i4.0
    ret
  }
}
