// MarshalAs attributes that reflection makes from marshalling metadata: of
// fields (fixed strings and arrays, a wide string, none), of parameters (a
// native array sized by another parameter, a custom marshaler whose type is
// found by name) and of a return value; they are found by their own type or
// a base of it, and not by an unrelated attribute type.
// expect-exit: 0
// expect-stdout: field descriptions ok
// expect-stdout: parameter descriptions ok
// expect-stdout: return value description ok
// expect-stdout: attribute type filter ok
.assembly extern System.Private.CoreLib {}
.assembly MarshalAs {}
.class public auto ansi beforefieldinit Widget extends [System.Private.CoreLib]System.Object {
}
.class public sequential ansi sealed beforefieldinit Record extends [System.Private.CoreLib]System.ValueType {
  .field public marshal(fixed sysstring[10]) string Name
  .field public marshal(fixed array[4]) int32[] Nums
  .field public marshal(lpwstr) string Wide
  .field public int32 Plain
}
.class public abstract auto ansi sealed beforefieldinit Native extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static string marshal(lpstr) Echo(int32[] marshal(int32[2+1]) a, int32 n, object marshal(custom("Widget", "cookie")) c) cil managed {
    ldnull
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
  .method public hidebysig static class [System.Private.CoreLib]System.Type MarshalAsType() cil managed {
    ldtoken [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ret
  }
  // The one MarshalAs attribute of the list, or null for an empty list.
  .method public hidebysig static class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute Only(class [System.Private.CoreLib]System.Attribute[] list) cil managed {
    ldarg.0
    ldlen
    brfalse.s NONE
    ldarg.0
    ldc.i4.0
    ldelem.ref
    castclass [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute
    ret
  NONE:
    ldnull
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Reflection.FieldInfo Field(string name) cil managed {
    ldtoken Record
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldarg.0
    ldc.i4.s 0x14
    callvirt instance class [System.Private.CoreLib]System.Reflection.FieldInfo [System.Private.CoreLib]System.Type::GetField(string, valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute OfField(string name) cil managed {
    ldarg.0
    call class [System.Private.CoreLib]System.Reflection.FieldInfo Program::Field(string)
    call class [System.Private.CoreLib]System.Type Program::MarshalAsType()
    call class [System.Private.CoreLib]System.Attribute[] [System.Private.CoreLib]System.Attribute::GetCustomAttributes(class [System.Private.CoreLib]System.Reflection.MemberInfo, class [System.Private.CoreLib]System.Type)
    call class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute Program::Only(class [System.Private.CoreLib]System.Attribute[])
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Reflection.MethodInfo Echo() cil managed {
    ldtoken Native
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldstr "Echo"
    ldc.i4.s 0x18
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Type::GetMethod(string, valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute OfParameter(class [System.Private.CoreLib]System.Reflection.ParameterInfo p) cil managed {
    ldarg.0
    call class [System.Private.CoreLib]System.Type Program::MarshalAsType()
    call class [System.Private.CoreLib]System.Attribute[] [System.Private.CoreLib]System.Attribute::GetCustomAttributes(class [System.Private.CoreLib]System.Reflection.ParameterInfo, class [System.Private.CoreLib]System.Type)
    call class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute Program::Only(class [System.Private.CoreLib]System.Attribute[])
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute OfParameterAt(int32 i) cil managed {
    call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::Echo()
    callvirt instance class [System.Private.CoreLib]System.Reflection.ParameterInfo[] [System.Private.CoreLib]System.Reflection.MethodBase::GetParameters()
    ldarg.0
    ldelem.ref
    call class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute Program::OfParameter(class [System.Private.CoreLib]System.Reflection.ParameterInfo)
    ret
  }
  // Whether `a` has native type `value` and size constant `size`.
  .method public hidebysig static bool Is(class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute a, int32 'value', int32 size, string label) cil managed {
    ldarg.0
    brfalse.s BAD
    ldarg.0
    call instance valuetype [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedType [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute::get_Value()
    ldarg.1
    bne.un.s BAD
    ldarg.0
    ldfld int32 [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute::SizeConst
    ldarg.2
    bne.un.s BAD
    ldc.i4.1
    ret
  BAD:
    ldarg.3
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
  // Name: ByValTStr of 10; Nums: ByValArray of 4; Wide: LPWStr; Plain: none.
  .method public hidebysig static bool FieldsOk() cil managed {
    ldstr "Name"
    call class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute Program::OfField(string)
    ldc.i4.s 0x17
    ldc.i4.s 10
    ldstr "[fixed string]"
    call bool Program::Is(class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute, int32, int32, string)
    ldstr "Nums"
    call class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute Program::OfField(string)
    ldc.i4.s 0x1e
    ldc.i4.4
    ldstr "[fixed array]"
    call bool Program::Is(class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute, int32, int32, string)
    and
    ldstr "Wide"
    call class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute Program::OfField(string)
    ldc.i4.s 0x15
    ldc.i4.0
    ldstr "[wide string]"
    call bool Program::Is(class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute, int32, int32, string)
    and
    ldstr "Plain"
    call class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute Program::OfField(string)
    ldnull
    ceq
    and
    ret
  }
  // a: LPArray of I4, two elements plus the count in parameter 1; n: none;
  // c: the custom marshaler Widget with its cookie.
  .method public hidebysig static bool ParametersOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute a, class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute c)
    ldc.i4.0
    call class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute Program::OfParameterAt(int32)
    stloc.0
    ldloc.0
    ldc.i4.s 0x2a
    ldc.i4.2
    ldstr "[native array]"
    call bool Program::Is(class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute, int32, int32, string)
    brfalse BAD
    ldloc.0
    ldfld valuetype [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedType [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute::ArraySubType
    ldc.i4.7
    bne.un BAD
    ldloc.0
    ldfld int16 [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute::SizeParamIndex
    ldc.i4.1
    bne.un BAD
    ldc.i4.1
    call class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute Program::OfParameterAt(int32)
    brtrue BAD
    ldc.i4.2
    call class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute Program::OfParameterAt(int32)
    stloc.1
    ldloc.1
    ldc.i4.s 0x2c
    ldc.i4.0
    ldstr "[custom marshaler]"
    call bool Program::Is(class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute, int32, int32, string)
    brfalse.s BAD
    ldloc.1
    ldfld string [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute::MarshalType
    ldstr "Widget"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    brfalse.s BAD
    ldloc.1
    ldfld class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute::MarshalTypeRef
    ldtoken Widget
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    bne.un.s BAD
    ldloc.1
    ldfld string [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute::MarshalCookie
    ldstr "cookie"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool ReturnOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.ParameterInfo r)
    call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::Echo()
    callvirt instance class [System.Private.CoreLib]System.Reflection.ParameterInfo [System.Private.CoreLib]System.Reflection.MethodInfo::get_ReturnParameter()
    stloc.0
    ldloc.0
    callvirt instance int32 [System.Private.CoreLib]System.Reflection.ParameterInfo::get_Position()
    ldc.i4.m1
    bne.un.s BAD
    ldloc.0
    call class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute Program::OfParameter(class [System.Private.CoreLib]System.Reflection.ParameterInfo)
    ldc.i4.s 0x14
    ldc.i4.0
    ldstr "[return value]"
    call bool Program::Is(class [System.Private.CoreLib]System.Runtime.InteropServices.MarshalAsAttribute, int32, int32, string)
    ret
  BAD:
    ldc.i4.0
    ret
  }
  // Asked for Attribute the field's list holds the MarshalAs attribute; asked
  // for an unrelated attribute type it is empty.
  .method public hidebysig static bool FilterOk() cil managed {
    ldstr "Wide"
    call class [System.Private.CoreLib]System.Reflection.FieldInfo Program::Field(string)
    ldtoken [System.Private.CoreLib]System.Attribute
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call class [System.Private.CoreLib]System.Attribute[] [System.Private.CoreLib]System.Attribute::GetCustomAttributes(class [System.Private.CoreLib]System.Reflection.MemberInfo, class [System.Private.CoreLib]System.Type)
    ldlen
    ldc.i4.1
    bne.un.s BAD
    ldstr "Wide"
    call class [System.Private.CoreLib]System.Reflection.FieldInfo Program::Field(string)
    ldtoken [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call class [System.Private.CoreLib]System.Attribute[] [System.Private.CoreLib]System.Attribute::GetCustomAttributes(class [System.Private.CoreLib]System.Reflection.MemberInfo, class [System.Private.CoreLib]System.Type)
    ldlen
    ldc.i4.0
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    ldstr "field descriptions"
    call bool Program::FieldsOk()
    call int32 Program::Check(string, bool)
    ldstr "parameter descriptions"
    call bool Program::ParametersOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "return value description"
    call bool Program::ReturnOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "attribute type filter"
    call bool Program::FilterOk()
    call int32 Program::Check(string, bool)
    add
    ret
  }
}
