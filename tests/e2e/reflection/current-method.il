// The caller's own method through MethodBase.GetCurrentMethod (static,
// instance, and code of generic types and methods, which reports the method
// as declared), and a method handle's code address called through calli
// (an UnmanagedCallersOnly method's as native code calls it).
// expect-exit: 0
// expect-stdout: static caller ok
// expect-stdout: instance caller ok
// expect-stdout: generic type's method ok
// expect-stdout: generic method ok
// expect-stdout: function pointer called ok
// expect-stdout: unmanaged callers only pointer called ok
// expect-stdout: null method handle refused ok
.assembly extern System.Private.CoreLib {}
.assembly CurrentMethod {}
.class public auto ansi beforefieldinit Worker extends [System.Private.CoreLib]System.Object {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ldarg.0 call instance void [System.Private.CoreLib]System.Object::.ctor() ret }
  .method public hidebysig static class [System.Private.CoreLib]System.Reflection.MethodBase Where() cil managed noinlining {
    call class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Reflection.MethodBase::GetCurrentMethod()
    ret
  }
  .method public hidebysig instance class [System.Private.CoreLib]System.Reflection.MethodBase WhereInstance() cil managed noinlining {
    call class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Reflection.MethodBase::GetCurrentMethod()
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Reflection.MethodBase Pick<T>() cil managed noinlining {
    call class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Reflection.MethodBase::GetCurrentMethod()
    ret
  }
  .method public hidebysig static int32 Triple(int32 v) cil managed { ldarg.0 ldc.i4.3 mul ret }
  .method public hidebysig static int32 Double(int32 v) cil managed {
    .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = (01 00 00 00)
    ldarg.0 ldc.i4.2 mul ret
  }
}
.class public auto ansi beforefieldinit Holder`1<T> extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static class [System.Private.CoreLib]System.Reflection.MethodBase Where() cil managed noinlining {
    call class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Reflection.MethodBase::GetCurrentMethod()
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Check(string name, bool got) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brtrue.s OK
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  OK:
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool Named(class [System.Private.CoreLib]System.Reflection.MethodBase m, string name) cil managed {
    ldarg.0
    brfalse.s NO
    ldarg.0
    callvirt instance string [System.Private.CoreLib]System.Reflection.MemberInfo::get_Name()
    ldarg.1
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ret
  NO:
    ldc.i4.0
    ret
  }
  // The same object as the method's own record, found through its token.
  .method public hidebysig static bool StaticOk() cil managed {
    call class [System.Private.CoreLib]System.Reflection.MethodBase Worker::Where()
    ldtoken method class [System.Private.CoreLib]System.Reflection.MethodBase Worker::Where()
    call class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Reflection.MethodBase::GetMethodFromHandle(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    ceq
    ret
  }
  .method public hidebysig static bool InstanceOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.MethodBase m)
    newobj instance void Worker::.ctor()
    call instance class [System.Private.CoreLib]System.Reflection.MethodBase Worker::WhereInstance()
    stloc.0
    ldloc.0
    ldstr "WhereInstance"
    call bool Program::Named(class [System.Private.CoreLib]System.Reflection.MethodBase, string)
    brfalse.s NO
    ldloc.0
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.MemberInfo::get_DeclaringType()
    ldtoken Worker
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    ret
  NO:
    ldc.i4.0
    ret
  }
  // Holder<int> (own code) and Holder<string> (shared code) both answer the
  // method of the definition Holder<T>.
  .method public hidebysig static bool GenericTypeOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.MethodBase a, class [System.Private.CoreLib]System.Reflection.MethodBase b)
    call class [System.Private.CoreLib]System.Reflection.MethodBase class Holder`1<int32>::Where()
    stloc.0
    call class [System.Private.CoreLib]System.Reflection.MethodBase class Holder`1<string>::Where()
    stloc.1
    ldloc.0
    ldstr "Where"
    call bool Program::Named(class [System.Private.CoreLib]System.Reflection.MethodBase, string)
    brfalse.s NO
    ldloc.0
    ldloc.1
    bne.un.s NO
    ldloc.0
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.MemberInfo::get_DeclaringType()
    ldtoken class Holder`1
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    ret
  NO:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool GenericMethodOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.MethodBase a, class [System.Private.CoreLib]System.Reflection.MethodBase b)
    call class [System.Private.CoreLib]System.Reflection.MethodBase Worker::Pick<int64>()
    stloc.0
    call class [System.Private.CoreLib]System.Reflection.MethodBase Worker::Pick<object>()
    stloc.1
    ldloc.0
    ldloc.1
    bne.un.s NO
    ldloc.0
    callvirt instance bool [System.Private.CoreLib]System.Reflection.MethodBase::get_IsGenericMethodDefinition()
    ret
  NO:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool FunctionPointerOk() cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.RuntimeMethodHandle h)
    ldtoken method int32 Worker::Triple(int32)
    stloc.0
    ldc.i4.7
    ldloca.s h
    call instance native int [System.Private.CoreLib]System.RuntimeMethodHandle::GetFunctionPointer()
    calli int32(int32)
    ldc.i4.s 21
    ceq
    ret
  }
  .method public hidebysig static bool UnmanagedPointerOk() cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.RuntimeMethodHandle h)
    ldtoken method int32 Worker::Double(int32)
    stloc.0
    ldc.i4.s 21
    ldloca.s h
    call instance native int [System.Private.CoreLib]System.RuntimeMethodHandle::GetFunctionPointer()
    calli unmanaged cdecl int32(int32)
    ldc.i4.s 42
    ceq
    ret
  }
  .method public hidebysig static bool NullHandleOk() cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.RuntimeMethodHandle h)
    .try {
      ldloca.s h
      call instance native int [System.Private.CoreLib]System.RuntimeMethodHandle::GetFunctionPointer()
      pop
      leave.s BAD
    } catch [System.Private.CoreLib]System.ArgumentNullException {
      pop
      leave.s GOOD
    }
  GOOD:
    ldc.i4.1
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 failures)
    ldstr "static caller"
    call bool Program::StaticOk()
    call int32 Program::Check(string, bool)
    ldstr "instance caller"
    call bool Program::InstanceOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "generic type's method"
    call bool Program::GenericTypeOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "generic method"
    call bool Program::GenericMethodOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "function pointer called"
    call bool Program::FunctionPointerOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "unmanaged callers only pointer called"
    call bool Program::UnmanagedPointerOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "null method handle refused"
    call bool Program::NullHandleOk()
    call int32 Program::Check(string, bool)
    add
    ret
  }
}
