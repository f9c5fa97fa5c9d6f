// Methods native code calls through the function pointers of their
// native-to-managed wrappers: static and instance targets, a throw, and
// UnmanagedCallersOnly methods, accepted and refused; calling conventions
// and character sets named by attributes.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly ReverseExec { .ver 1:0:0:0 }

.namespace Exec {
  .class public auto ansi sealed BinOp extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(int32 a, int32 b) runtime managed { }
  }
  .class public auto ansi sealed Mixed extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance float64 Invoke(float64 x, int64 k, int8 s) runtime managed { }
  }
  .class public auto ansi sealed Text extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(string s) runtime managed { }
  }

  .class public auto ansi beforefieldinit Calls extends [System.Private.CoreLib]System.Object {
    .field public int32 n
    .field public static int32 calls
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
    .method public hidebysig static int32 Add(int32 a, int32 b) cil managed {
      ldsfld int32 Exec.Calls::calls ldc.i4.1 add stsfld int32 Exec.Calls::calls
      ldarg.0 ldarg.1 add ret
    }
    .method public hidebysig static float64 Scale(float64 x, int64 k, int8 s) cil managed {
      ldarg.0 ldarg.1 conv.r8 mul ldarg.2 conv.r8 add ret
    }
    .method public hidebysig static int32 Length(string s) cil managed {
      ldarg.0 call instance int32 [System.Private.CoreLib]System.String::get_Length() ret
    }
    .method public hidebysig instance int32 Plus(int32 a, int32 b) cil managed {
      ldarg.0 ldfld int32 Exec.Calls::n ldarg.1 add ldarg.2 add ret
    }
    .method public hidebysig static int32 Throws(int32 a, int32 b) cil managed {
      ldstr "thrown on purpose"
      newobj instance void [System.Private.CoreLib]System.Exception::.ctor(string)
      throw
    }
    .method public hidebysig static class Exec.BinOp MakeStatic() cil managed {
      ldnull ldftn int32 Exec.Calls::Add(int32, int32) newobj instance void Exec.BinOp::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.BinOp MakeThrowing() cil managed {
      ldnull ldftn int32 Exec.Calls::Throws(int32, int32) newobj instance void Exec.BinOp::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.BinOp MakeClosed(int32 n) cil managed {
      .locals init (class Exec.Calls c)
      newobj instance void Exec.Calls::.ctor() stloc.0
      ldloc.0 ldarg.0 stfld int32 Exec.Calls::n
      ldloc.0 ldftn instance int32 Exec.Calls::Plus(int32, int32) newobj instance void Exec.BinOp::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.Mixed MakeMixed() cil managed {
      ldnull ldftn float64 Exec.Calls::Scale(float64, int64, int8) newobj instance void Exec.Mixed::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.Text MakeText() cil managed {
      ldnull ldftn int32 Exec.Calls::Length(string) newobj instance void Exec.Text::.ctor(object, native int) ret
    }

    .method public hidebysig static int32 Native(int32 x) cil managed {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = (01 00 00 00)
      ldarg.0 ldc.i4 100 add ret
    }
    .method public hidebysig static int32 NativeFlag(bool x) cil managed {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = (01 00 00 00)
      ldc.i4.0 ret
    }
    .method public hidebysig instance int32 NativeInstance(int32 x) cil managed {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = (01 00 00 00)
      ldarg.1 ret
    }
    // ldftn of UnmanagedCallersOnly methods: the wrapper's address, or a
    // throw when the method cannot be called from native code.
    .method public hidebysig static native int NativeAddress() cil managed {
      ldftn int32 Exec.Calls::Native(int32) ret
    }
    .method public hidebysig static native int NativeFlagAddress() cil managed {
      ldftn int32 Exec.Calls::NativeFlag(bool) ret
    }
    .method public hidebysig static class Exec.BinOp NativeAsDelegate() cil managed {
      ldnull ldftn int32 Exec.Calls::Native(int32) newobj instance void Exec.BinOp::.ctor(object, native int) ret
    }
  }

  // A SafeHandle from native code is made by the wrapper: a parameter of the
  // abstract SafeHandle class is refused, a result of Handle is not.
  .class public auto ansi beforefieldinit Handle
      extends [System.Private.CoreLib]System.Runtime.InteropServices.SafeHandle {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Runtime.InteropServices.SafeHandle::.ctor()
      ret
    }
  }
  .class public auto ansi sealed HandleUser extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(class [System.Private.CoreLib]System.Runtime.InteropServices.SafeHandle h) runtime managed { }
  }
  .class public auto ansi sealed HandleMaker extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance class Exec.Handle Invoke() runtime managed { }
  }
  .class public auto ansi abstract sealed beforefieldinit HandleCalls extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int32 UseHandle(class [System.Private.CoreLib]System.Runtime.InteropServices.SafeHandle h) cil managed { ldc.i4.0 ret }
    .method public hidebysig static class Exec.Handle MakeHandle() cil managed { ldnull ret }
  }
  // Calling conventions and character sets from the attributes: delegate
  // types with UnmanagedFunctionPointerAttribute (two of them with damaged
  // values, read as no attribute) and UnmanagedCallersOnly methods whose
  // CallConvs name conventions (only the first counts) or a class that is none.
  .class public auto ansi sealed StdcallUnicodeLastError extends [System.Private.CoreLib]System.MulticastDelegate {
    .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedFunctionPointerAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.InteropServices.CallingConvention) = ( 01 00 03 00 00 00 02 00 53 55 26 53 79 73 74 65 6D 2E 52 75 6E 74 69 6D 65 2E 49 6E 74 65 72 6F 70 53 65 72 76 69 63 65 73 2E 43 68 61 72 53 65 74 07 43 68 61 72 53 65 74 03 00 00 00 53 02 0C 53 65 74 4C 61 73 74 45 72 72 6F 72 01 )
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(int32 a, int32 b) runtime managed { }
  }
  .class public auto ansi sealed CdeclOnly extends [System.Private.CoreLib]System.MulticastDelegate {
    .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedFunctionPointerAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.InteropServices.CallingConvention) = ( 01 00 02 00 00 00 00 00 )
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(int32 a, int32 b) runtime managed { }
  }
  .class public auto ansi sealed TruncatedAttr extends [System.Private.CoreLib]System.MulticastDelegate {
    .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedFunctionPointerAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.InteropServices.CallingConvention) = ( 01 00 03 00 00 00 05 00 53 )
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(int32 a, int32 b) runtime managed { }
  }
  .class public auto ansi sealed OverrunAttr extends [System.Private.CoreLib]System.MulticastDelegate {
    .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedFunctionPointerAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.InteropServices.CallingConvention) = ( 01 00 03 00 00 00 01 00 53 55 7F 41 )
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(int32 a, int32 b) runtime managed { }
  }
  .class public auto ansi abstract sealed beforefieldinit ConvCalls extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int32 CdeclThenStdcall(int32 x) cil managed {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = ( 01 00 01 00 53 1D 50 09 43 61 6C 6C 43 6F 6E 76 73 02 00 00 00 2D 53 79 73 74 65 6D 2E 52 75 6E 74 69 6D 65 2E 43 6F 6D 70 69 6C 65 72 53 65 72 76 69 63 65 73 2E 43 61 6C 6C 43 6F 6E 76 43 64 65 63 6C 47 53 79 73 74 65 6D 2E 52 75 6E 74 69 6D 65 2E 43 6F 6D 70 69 6C 65 72 53 65 72 76 69 63 65 73 2E 43 61 6C 6C 43 6F 6E 76 53 74 64 63 61 6C 6C 2C 20 53 79 73 74 65 6D 2E 50 72 69 76 61 74 65 2E 43 6F 72 65 4C 69 62 )
      ldarg.0 ret
    }
    .method public hidebysig static int32 NoTransition(int32 x) cil managed {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = ( 01 00 01 00 53 1D 50 09 43 61 6C 6C 43 6F 6E 76 73 01 00 00 00 3C 53 79 73 74 65 6D 2E 52 75 6E 74 69 6D 65 2E 43 6F 6D 70 69 6C 65 72 53 65 72 76 69 63 65 73 2E 43 61 6C 6C 43 6F 6E 76 53 75 70 70 72 65 73 73 47 43 54 72 61 6E 73 69 74 69 6F 6E )
      ldarg.0 ret
    }
    .method public hidebysig static int32 NotAConvention(int32 x) cil managed {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = ( 01 00 01 00 53 1D 50 09 43 61 6C 6C 43 6F 6E 76 73 01 00 00 00 0D 53 79 73 74 65 6D 2E 53 74 72 69 6E 67 )
      ldarg.0 ret
    }
  }
}
