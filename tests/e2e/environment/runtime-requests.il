// Requests to the runtime from managed code: metadata updates, which this runtime
// does not support (IsSupported is false, ApplyUpdate raises
// NotSupportedException); PrepareMethod, which refuses an abstract method
// and a generic method without its type arguments; and Prelink, which binds a
// platform-invoke method now (a missing library raises DllNotFoundException,
// a missing export EntryPointNotFoundException, a managed method needs
// nothing).
// expect-exit: 0
// expect-stdout: metadata updates ok
// expect-stdout: prepare method ok
// expect-stdout: prelink ok
.assembly extern System.Private.CoreLib {}
.assembly RuntimeRequests {}
.class public abstract auto ansi beforefieldinit Shape extends [System.Private.CoreLib]System.Object {
  .method public hidebysig newslot abstract virtual instance int32 Sides() cil managed {}
}
.class public abstract auto ansi sealed beforefieldinit Native extends [System.Private.CoreLib]System.Object {
  .method public static pinvokeimpl("libc.so.6" as "getpid" cdecl) int32 GetPid() preservesig {}
  .method public static pinvokeimpl("libc.so.6" as "no_such_export_anywhere" cdecl) int32 Missing() preservesig {}
  .method public static pinvokeimpl("no-such-library-anywhere" as "f" cdecl) int32 NoLibrary() preservesig {}
}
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
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method public hidebysig static !!T Same<T>(!!T x) cil managed { ldarg.0 ret }

  .method private hidebysig static bool Plain() cil managed { ldc.i4.1 ret }

  .method private hidebysig static bool MetadataUpdates() cil managed {
    .locals init (bool raised)
    .try {
      call class [System.Private.CoreLib]System.Reflection.Assembly [System.Private.CoreLib]System.Reflection.Assembly::GetExecutingAssembly()
      ldc.i4.1
      newarr [System.Private.CoreLib]System.Byte
      ldc.i4.1
      newarr [System.Private.CoreLib]System.Byte
      ldnull
      call void [System.Private.CoreLib]System.Reflection.Metadata.MetadataUpdater::ApplyUpdate(class [System.Private.CoreLib]System.Reflection.Assembly, uint8[], uint8[], uint8[])
      leave.s done
    } catch [System.Private.CoreLib]System.NotSupportedException {
      pop
      ldc.i4.1
      stloc.0
      leave.s done
    }
  done:
    ldloc.0
    call bool [System.Private.CoreLib]System.Reflection.Metadata.MetadataUpdater::get_IsSupported()
    ldc.i4.0
    ceq
    and
    ret
  }

  // 0 when PrepareMethod accepted the method, 1 for ArgumentException.
  .method private hidebysig static int32 TryPrepare(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle h) cil managed {
    .locals init (int32 raised)
    .try {
      ldarg.0
      call void [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::PrepareMethod(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
      leave.s done
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      ldc.i4.1
      stloc.0
      leave.s done
    }
  done:
    ldloc.0
    ret
  }
  .method private hidebysig static bool PrepareMethods() cil managed {
    ldtoken method bool Program::Plain()
    call int32 Program::TryPrepare(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    ldc.i4.0
    ceq
    ldtoken method instance int32 Shape::Sides()
    call int32 Program::TryPrepare(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    ldc.i4.1
    ceq
    and
    ldtoken method !!0 Program::Same<[1]>(!!0)
    call int32 Program::TryPrepare(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    ldc.i4.1
    ceq
    and
    ret
  }

  // 0 when Prelink bound the method, 1 for DllNotFoundException, 2 for
  // EntryPointNotFoundException.
  .method private hidebysig static int32 TryPrelink(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle h) cil managed {
    .locals init (int32 raised)
    .try {
      ldarg.0
      call class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Reflection.MethodBase::GetMethodFromHandle(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
      castclass [System.Private.CoreLib]System.Reflection.MethodInfo
      call void [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::Prelink(class [System.Private.CoreLib]System.Reflection.MethodInfo)
      leave.s done
    } catch [System.Private.CoreLib]System.DllNotFoundException {
      pop
      ldc.i4.1
      stloc.0
      leave.s done
    } catch [System.Private.CoreLib]System.EntryPointNotFoundException {
      pop
      ldc.i4.2
      stloc.0
      leave.s done
    }
  done:
    ldloc.0
    ret
  }
  .method private hidebysig static bool Prelinks() cil managed {
    ldtoken method int32 Native::GetPid()
    call int32 Program::TryPrelink(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    ldc.i4.0
    ceq
    ldtoken method int32 Native::NoLibrary()
    call int32 Program::TryPrelink(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    ldc.i4.1
    ceq
    and
    ldtoken method int32 Native::Missing()
    call int32 Program::TryPrelink(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    ldc.i4.2
    ceq
    and
    ldtoken method bool Program::Plain()
    call int32 Program::TryPrelink(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    ldc.i4.0
    ceq
    and
    // The bound method still runs.
    call int32 Native::GetPid()
    ldc.i4.0
    cgt
    and
    ret
  }

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    call bool Program::MetadataUpdates()
    ldstr "metadata updates"
    call void Program::Check(bool, string)
    call bool Program::PrepareMethods()
    ldstr "prepare method"
    call void Program::Check(bool, string)
    call bool Program::Prelinks()
    ldstr "prelink"
    call void Program::Check(bool, string)
    ldc.i4.0
    ret
  }
}
