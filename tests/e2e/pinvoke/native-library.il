// NativeLibrary: the system's zlib loaded by name, its version function
// found by GetExport and called through a function pointer (the text it
// answers starts with "1."), the library freed; a library that does not
// exist and an export that does not exist raise DllNotFoundException and
// EntryPointNotFoundException, while TryLoad and TryGetExport answer false.
// expect-exit: 0
// expect-stdout: zlibVersion ok
// expect-stdout: missing library ok
// expect-stdout: missing export ok
// expect-stdout: try forms ok
.assembly extern System.Private.CoreLib {}
.assembly NativeLibraryProgram {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static void Check(bool ok, string what) cil managed {
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ldarg.0
    brfalse.s bad
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  bad:
    ldstr " FAILED\n"
    call void Vexa.TestHost::Write(string)
    ret
  }

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (native int lib, native int fn, uint8* version, bool raised, native int out)
    ldstr "libz.so.1"
    call native int [System.Private.CoreLib]System.Runtime.InteropServices.NativeLibrary::Load(string)
    stloc lib
    ldloc lib
    ldstr "zlibVersion"
    call native int [System.Private.CoreLib]System.Runtime.InteropServices.NativeLibrary::GetExport(native int, string)
    stloc fn
    ldloc fn
    calli unmanaged cdecl native int()
    stloc version
    ldloc version
    ldind.u1
    ldc.i4.s 49
    ceq
    ldloc version
    ldc.i4.1
    add
    ldind.u1
    ldc.i4.s 46
    ceq
    and
    ldstr "zlibVersion"
    call void Program::Check(bool, string)

    .try {
      ldstr "libvexa-no-such-library.so"
      call native int [System.Private.CoreLib]System.Runtime.InteropServices.NativeLibrary::Load(string)
      pop
      leave.s after_library
    } catch [System.Private.CoreLib]System.DllNotFoundException {
      pop
      ldc.i4.1
      stloc raised
      leave.s after_library
    }
  after_library:
    ldloc raised
    ldstr "missing library"
    call void Program::Check(bool, string)
    ldc.i4.0
    stloc raised
    .try {
      ldloc lib
      ldstr "vexaNoSuchExport"
      call native int [System.Private.CoreLib]System.Runtime.InteropServices.NativeLibrary::GetExport(native int, string)
      pop
      leave.s after_export
    } catch [System.Private.CoreLib]System.EntryPointNotFoundException {
      pop
      ldc.i4.1
      stloc raised
      leave.s after_export
    }
  after_export:
    ldloc raised
    ldstr "missing export"
    call void Program::Check(bool, string)

    ldstr "libvexa-no-such-library.so"
    ldloca out
    call bool [System.Private.CoreLib]System.Runtime.InteropServices.NativeLibrary::TryLoad(string, native int&)
    ldc.i4.0
    ceq
    ldloc lib
    ldstr "vexaNoSuchExport"
    ldloca out
    call bool [System.Private.CoreLib]System.Runtime.InteropServices.NativeLibrary::TryGetExport(native int, string, native int&)
    ldc.i4.0
    ceq
    and
    ldloc lib
    ldstr "zlibVersion"
    ldloca out
    call bool [System.Private.CoreLib]System.Runtime.InteropServices.NativeLibrary::TryGetExport(native int, string, native int&)
    and
    ldstr "try forms"
    call void Program::Check(bool, string)
    ldloc lib
    call void [System.Private.CoreLib]System.Runtime.InteropServices.NativeLibrary::Free(native int)
    ldc.i4.0
    call void [System.Private.CoreLib]System.Runtime.InteropServices.NativeLibrary::Free(native int)
    ldc.i4.0
    ret
  }
}
