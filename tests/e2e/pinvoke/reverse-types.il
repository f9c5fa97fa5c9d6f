// Native code calling managed function pointers with the types that cross
// as handles or buffers: a SafeHandle argument arrives as a new instance
// holding the native handle and a SafeHandle result leaves as its handle; an
// object comes back to native code as a GC handle and is read again through
// it; a StringBuilder by reference comes back as new native text, and a
// UTF-16 one as a result; a string array without a length runs to its
// null slot.
// expect-exit: 0
// expect-stdout: safe handle ok
// expect-stdout: object ok
// expect-stdout: string builder ok
// expect-stdout: unsized strings ok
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
.class public auto ansi sealed ObjectMaker extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
  .method public hidebysig newslot virtual instance object Invoke(object o) runtime managed { }
}
.class public auto ansi sealed ObjectReader extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
  .method public hidebysig newslot virtual instance int32 Invoke(object o) runtime managed { }
}
.class public auto ansi sealed Banger extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
  .method public hidebysig newslot virtual instance void Invoke(class [System.Private.CoreLib]System.Text.StringBuilder& sb) runtime managed { }
}
.class public auto ansi sealed WideMaker extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
  .method public hidebysig newslot virtual instance class [System.Private.CoreLib]System.Text.StringBuilder marshal(lpwstr) Invoke() runtime managed { }
}
.class public auto ansi sealed Counter extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
  .method public hidebysig newslot virtual instance int32 Invoke(string[] names) runtime managed { }
}

.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public static pinvokeimpl("e2enative" as "e2e_call_handle" cdecl) native int CallHandle(class HandleNext f, native int h) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_call_object" cdecl) int32 CallObject(class ObjectMaker make, class ObjectReader describe) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_call_builder" cdecl) int32 CallBuilder(class Banger bang, class WideMaker make) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_call_names" cdecl) int32 CallNames(class Counter count) preservesig {}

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
  // Null becomes the string "twelve chars"; anything else stays.
  .method public hidebysig static object MakeText(object o) cil managed {
    ldarg.0
    brtrue.s KEEP
    ldstr "twelve chars"
    ret
  KEEP:
    ldarg.0
    ret
  }
  // A string's length, -1 for anything else.
  .method public hidebysig static int32 Describe(object o) cil managed {
    ldarg.0
    isinst [System.Private.CoreLib]System.String
    brtrue.s TEXT
    ldc.i4.m1
    ret
  TEXT:
    ldarg.0
    castclass [System.Private.CoreLib]System.String
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    ret
  }
  .method public hidebysig static void Bang(class [System.Private.CoreLib]System.Text.StringBuilder& sb) cil managed {
    ldarg.0
    ldind.ref
    ldstr "!"
    callvirt instance class [System.Private.CoreLib]System.Text.StringBuilder [System.Private.CoreLib]System.Text.StringBuilder::Append(string)
    pop
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Text.StringBuilder Wide() cil managed {
    ldstr "wide"
    newobj instance void [System.Private.CoreLib]System.Text.StringBuilder::.ctor(string)
    ret
  }
  // 1000 per name plus the names' lengths.
  .method public hidebysig static int32 Count(string[] names) cil managed {
    .locals init (int32 i, int32 sum)
  LOOP:
    ldloc.0
    ldarg.0
    ldlen
    conv.i4
    bge.s DONE
    ldloc.1
    ldc.i4 1000
    add
    ldarg.0
    ldloc.0
    ldelem.ref
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    add
    stloc.1
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s LOOP
  DONE:
    ldloc.1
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

    ldnull
    ldftn object Program::MakeText(object)
    newobj instance void ObjectMaker::.ctor(object, native int)
    ldnull
    ldftn int32 Program::Describe(object)
    newobj instance void ObjectReader::.ctor(object, native int)
    call int32 Program::CallObject(class ObjectMaker, class ObjectReader)
    ldc.i4.s 12
    ceq
    ldstr "object"
    call void Program::Check(bool, string)

    ldnull
    ldftn void Program::Bang(class [System.Private.CoreLib]System.Text.StringBuilder&)
    newobj instance void Banger::.ctor(object, native int)
    ldnull
    ldftn class [System.Private.CoreLib]System.Text.StringBuilder Program::Wide()
    newobj instance void WideMaker::.ctor(object, native int)
    call int32 Program::CallBuilder(class Banger, class WideMaker)
    ldc.i4.1
    ceq
    ldstr "string builder"
    call void Program::Check(bool, string)

    ldnull
    ldftn int32 Program::Count(string[])
    newobj instance void Counter::.ctor(object, native int)
    call int32 Program::CallNames(class Counter)
    ldc.i4 3007
    ceq
    ldstr "unsized strings"
    call void Program::Check(bool, string)
    ldc.i4.0
    ret
  }
}
