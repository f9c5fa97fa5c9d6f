// Reflection objects from managed code: the full names of types, one method
// object per method handle, metadata tokens, parameters with their default
// values, a tiny method's body, and MakeGenericMethod with a wrong argument
// count and a right one.
// expect-exit: 0
// expect-stdout: Program
// expect-stdout: Box`1[[System.Int32, System.Private.CoreLib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null]]
// expect-stdout: same method object ok
// expect-stdout: method token ok
// expect-stdout: parameters ok
// expect-stdout: method body ok
// expect-stdout: wrong argument count throws ok
// expect-stdout: generic method ok
.assembly extern System.Private.CoreLib {}
.assembly ReflectionObjectsProgram {}
.class public auto ansi beforefieldinit 'Box`1'<T> extends [System.Private.CoreLib]System.Object { }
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
  .method public hidebysig static void WriteLine(string text) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  // A plain parameter and one with a default.
  .method public hidebysig static int32 Sample(string text, int32 count) cil managed {
    .param [2] = int32(42)
    ldc.i4.3
    ret
  }
  .method public hidebysig static !!T Same<T>(!!T v) cil managed {
    ldarg.0
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Reflection.MethodBase SampleMethod() cil managed {
    ldtoken method int32 Program::Sample(string, int32)
    call class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Reflection.MethodBase::GetMethodFromHandle(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Reflection.MethodInfo SameMethod() cil managed {
    ldtoken method !!0 Program::Same<[1]>(!!0)
    call class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Reflection.MethodBase::GetMethodFromHandle(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    castclass [System.Private.CoreLib]System.Reflection.MethodInfo
    ret
  }
  // Sample's parameters: "text" at 0 without a default (DBNull), "count" at 1 defaulting to 42.
  .method public hidebysig static bool ParametersOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.ParameterInfo[] ps)
    call class [System.Private.CoreLib]System.Reflection.MethodBase Program::SampleMethod()
    callvirt instance class [System.Private.CoreLib]System.Reflection.ParameterInfo[] [System.Private.CoreLib]System.Reflection.MethodBase::GetParameters()
    stloc.0
    ldloc.0
    ldlen
    conv.i4
    ldc.i4.2
    bne.un.s BAD
    ldloc.0
    ldc.i4.0
    ldelem.ref
    callvirt instance object [System.Private.CoreLib]System.Reflection.ParameterInfo::get_DefaultValue()
    isinst [System.Private.CoreLib]System.DBNull
    brfalse.s BAD
    ldloc.0
    ldc.i4.1
    ldelem.ref
    callvirt instance int32 [System.Private.CoreLib]System.Reflection.ParameterInfo::get_Position()
    ldc.i4.1
    bne.un.s BAD
    ldloc.0
    ldc.i4.1
    ldelem.ref
    callvirt instance object [System.Private.CoreLib]System.Reflection.ParameterInfo::get_DefaultValue()
    unbox.any [System.Private.CoreLib]System.Int32
    ldc.i4.s 42
    bne.un.s BAD
    ldloc.0
    ldc.i4.1
    ldelem.ref
    callvirt instance class [System.Private.CoreLib]System.Reflection.MemberInfo [System.Private.CoreLib]System.Reflection.ParameterInfo::get_Member()
    call class [System.Private.CoreLib]System.Reflection.MethodBase Program::SampleMethod()
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  // Sample has a tiny header: no local signature, a stack of 8, IL "ldc.i4.3; ret".
  .method public hidebysig static bool BodyOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.MethodBody body)
    call class [System.Private.CoreLib]System.Reflection.MethodBase Program::SampleMethod()
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodBody [System.Private.CoreLib]System.Reflection.MethodBase::GetMethodBody()
    stloc.0
    ldloc.0
    callvirt instance int32 [System.Private.CoreLib]System.Reflection.MethodBody::get_LocalSignatureMetadataToken()
    brtrue.s BAD
    ldloc.0
    callvirt instance int32 [System.Private.CoreLib]System.Reflection.MethodBody::get_MaxStackSize()
    ldc.i4.8
    bne.un.s BAD
    ldloc.0
    callvirt instance uint8[] [System.Private.CoreLib]System.Reflection.MethodBody::GetILAsByteArray()
    ldlen
    conv.i4
    ldc.i4.2
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool WrongCountThrows() cil managed {
    .locals init (bool caught)
    .try {
      call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::SameMethod()
      ldc.i4.2
      newarr [System.Private.CoreLib]System.Type
      dup
      ldc.i4.0
      ldtoken [System.Private.CoreLib]System.Int32
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      stelem.ref
      dup
      ldc.i4.1
      ldtoken [System.Private.CoreLib]System.Int32
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      stelem.ref
      callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Reflection.MethodInfo::MakeGenericMethod(class [System.Private.CoreLib]System.Type[])
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      ldc.i4.1
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }
  // Same<int>'s object: not the definition's, with the definition's token.
  .method public hidebysig static bool GenericOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.MethodInfo made)
    call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::SameMethod()
    ldc.i4.1
    newarr [System.Private.CoreLib]System.Type
    dup
    ldc.i4.0
    ldtoken [System.Private.CoreLib]System.Int32
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    stelem.ref
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Reflection.MethodInfo::MakeGenericMethod(class [System.Private.CoreLib]System.Type[])
    stloc.0
    ldloc.0
    call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::SameMethod()
    beq.s BAD
    ldloc.0
    callvirt instance int32 [System.Private.CoreLib]System.Reflection.MemberInfo::get_MetadataToken()
    call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::SameMethod()
    callvirt instance int32 [System.Private.CoreLib]System.Reflection.MemberInfo::get_MetadataToken()
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 4
    .locals init (int32 bad)
    ldtoken Program
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    callvirt instance string [System.Private.CoreLib]System.Type::get_FullName()
    call void Program::WriteLine(string)
    ldtoken class 'Box`1'<int32>
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    callvirt instance string [System.Private.CoreLib]System.Type::get_FullName()
    call void Program::WriteLine(string)

    ldstr "same method object"
    call class [System.Private.CoreLib]System.Reflection.MethodBase Program::SampleMethod()
    call class [System.Private.CoreLib]System.Reflection.MethodBase Program::SampleMethod()
    ceq
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    // MethodDef tokens: table 6.
    ldstr "method token"
    call class [System.Private.CoreLib]System.Reflection.MethodBase Program::SampleMethod()
    callvirt instance int32 [System.Private.CoreLib]System.Reflection.MemberInfo::get_MetadataToken()
    ldc.i4.s 24
    shr.un
    ldc.i4.6
    ceq
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "parameters"
    call bool Program::ParametersOk()
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "method body"
    call bool Program::BodyOk()
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "wrong argument count throws"
    call bool Program::WrongCountThrows()
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "generic method"
    call bool Program::GenericOk()
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0
    ldloc.0
    ret
  }
}
