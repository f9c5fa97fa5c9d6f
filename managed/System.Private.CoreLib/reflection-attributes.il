// The attributes of reflection objects as managed code sees them: the
// internal calls that construct them or describe them, and the
// CustomAttributeData records the runtime makes, whose arguments are decoded
// from the blob on first use.
.namespace System.Reflection {
  .class private abstract sealed auto ansi beforefieldinit CustomAttribute extends System.Object {
    // The attributes of a reflection object whose class is the given one or
    // assignable to it (all of them for null), constructed.
    .method assembly hidebysig static class System.Attribute[] GetCustomAttributesInternal(object obj, class System.Type attributeType) cil managed internalcall {}
    // Whether the reflection object has an attribute of the class the type handle names.
    .method assembly hidebysig static bool IsDefinedInternal(object obj, native int attributeType) cil managed internalcall {}
    // A RuntimeCustomAttributeData for each attribute of a reflection object.
    .method assembly hidebysig static class System.Reflection.CustomAttributeData[] GetCustomAttributesDataInternal(object obj) cil managed internalcall {}
    // The MarshalAs attribute a field's or parameter's marshalling metadata
    // stands for (it has no custom-attribute row), or null.
    .method assembly hidebysig static class System.Attribute MarshalAsOf(object element) cil managed {
      ldarg.0
      isinst System.Reflection.RuntimeFieldInfo
      brfalse.s NOT_FIELD
      ldarg.0
      castclass System.Reflection.FieldInfo
      call instance class System.Runtime.InteropServices.MarshalAsAttribute System.Reflection.FieldInfo::get_marshal_info()
      ret
    NOT_FIELD:
      ldarg.0
      isinst System.Reflection.RuntimeParameterInfo
      brfalse.s NONE
      ldarg.0
      castclass System.Reflection.RuntimeParameterInfo
      ldfld object System.Reflection.RuntimeParameterInfo::marshalAs
      castclass System.Attribute
      ret
    NONE:
      ldnull
      ret
    }
    // `real` with `pseudo` appended when there is one and `attributeType`
    // (null: any) selects it.
    .method assembly hidebysig static class System.Attribute[] WithPseudo(class System.Attribute[] real, class System.Attribute pseudo, class System.Type attributeType) cil managed {
      .locals init (class System.Attribute[] all, int32 i)
      ldarg.1
      brfalse.s REAL
      ldarg.2
      brfalse.s ADD
      ldarg.2
      ldarg.1
      call instance class System.Type System.Object::GetType()
      callvirt instance bool System.Type::IsAssignableFrom(class System.Type)
      brfalse.s REAL
    ADD:
      ldarg.0
      ldlen
      conv.i4
      ldc.i4.1
      add
      newarr System.Attribute
      stloc.0
      br.s COND
    LOOP:
      ldloc.0
      ldloc.1
      ldarg.0
      ldloc.1
      ldelem.ref
      stelem.ref
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    COND:
      ldloc.1
      ldarg.0
      ldlen
      conv.i4
      blt.s LOOP
      ldloc.0
      ldloc.1
      ldarg.1
      stelem.ref
      ldloc.0
      ret
    REAL:
      ldarg.0
      ret
    }
  }

  .class public abstract auto ansi serializable beforefieldinit CustomAttributeData extends System.Object {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
    .method public hidebysig static class System.Reflection.CustomAttributeData[] GetCustomAttributes(class System.Reflection.MemberInfo target) cil managed {
      ldarg.0
      brtrue.s HAS_TARGET
      ldstr "target"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    HAS_TARGET:
      ldarg.0
      call class System.Reflection.CustomAttributeData[] System.Reflection.CustomAttribute::GetCustomAttributesDataInternal(object)
      ret
    }
    .method public hidebysig newslot specialname virtual instance class System.Reflection.ConstructorInfo get_Constructor() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance valuetype System.Reflection.CustomAttributeTypedArgument[] get_ConstructorArguments() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance valuetype System.Reflection.CustomAttributeNamedArgument[] get_NamedArguments() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
  }

  // What the runtime hands over: the attribute's constructor, the assembly
  // whose image holds the blob, and the blob's address and length. The
  // arguments are decoded once, when first asked for.
  .class private sealed auto ansi beforefieldinit RuntimeCustomAttributeData extends System.Reflection.CustomAttributeData {
    .field private class System.Reflection.ConstructorInfo ctorInfo
    .field private class System.Reflection.Assembly assembly
    .field private native int data
    .field private uint32 dataLength
    .field private valuetype System.Reflection.CustomAttributeTypedArgument[] ctorArgs
    .field private valuetype System.Reflection.CustomAttributeNamedArgument[] namedArgs
    .method assembly hidebysig specialname rtspecialname instance void .ctor(class System.Reflection.ConstructorInfo ctor, class System.Reflection.Assembly assembly, native int data, uint32 data_length) cil managed {
      ldarg.0
      call instance void System.Reflection.CustomAttributeData::.ctor()
      ldarg.0
      ldarg.1
      stfld class System.Reflection.ConstructorInfo System.Reflection.RuntimeCustomAttributeData::ctorInfo
      ldarg.0
      ldarg.2
      stfld class System.Reflection.Assembly System.Reflection.RuntimeCustomAttributeData::assembly
      ldarg.0
      ldarg.3
      stfld native int System.Reflection.RuntimeCustomAttributeData::data
      ldarg.0
      ldarg.s data_length
      stfld uint32 System.Reflection.RuntimeCustomAttributeData::dataLength
      ret
    }
    .method public hidebysig specialname virtual instance class System.Reflection.ConstructorInfo get_Constructor() cil managed {
      ldarg.0
      ldfld class System.Reflection.ConstructorInfo System.Reflection.RuntimeCustomAttributeData::ctorInfo
      ret
    }
    .method public hidebysig specialname virtual instance valuetype System.Reflection.CustomAttributeTypedArgument[] get_ConstructorArguments() cil managed {
      ldarg.0
      call instance void System.Reflection.RuntimeCustomAttributeData::ResolveArguments()
      ldarg.0
      ldfld valuetype System.Reflection.CustomAttributeTypedArgument[] System.Reflection.RuntimeCustomAttributeData::ctorArgs
      ret
    }
    .method public hidebysig specialname virtual instance valuetype System.Reflection.CustomAttributeNamedArgument[] get_NamedArguments() cil managed {
      ldarg.0
      call instance void System.Reflection.RuntimeCustomAttributeData::ResolveArguments()
      ldarg.0
      ldfld valuetype System.Reflection.CustomAttributeNamedArgument[] System.Reflection.RuntimeCustomAttributeData::namedArgs
      ret
    }
    // The boxed arguments the runtime decodes, unboxed into typed arrays
    // (empty ones for an empty blob).
    .method private hidebysig instance void ResolveArguments() cil managed {
      .locals init (object[] typed, object[] named, int32 i, valuetype System.Reflection.CustomAttributeTypedArgument[] ctorArgs, valuetype System.Reflection.CustomAttributeNamedArgument[] namedArgs)
      ldarg.0
      ldfld valuetype System.Reflection.CustomAttributeTypedArgument[] System.Reflection.RuntimeCustomAttributeData::ctorArgs
      brfalse.s RESOLVE
      ret
    RESOLVE:
      ldarg.0
      ldfld class System.Reflection.ConstructorInfo System.Reflection.RuntimeCustomAttributeData::ctorInfo
      ldarg.0
      ldfld class System.Reflection.Assembly System.Reflection.RuntimeCustomAttributeData::assembly
      ldarg.0
      ldfld native int System.Reflection.RuntimeCustomAttributeData::data
      ldarg.0
      ldfld uint32 System.Reflection.RuntimeCustomAttributeData::dataLength
      ldloca.s typed
      ldloca.s named
      call void System.Reflection.RuntimeCustomAttributeData::ResolveArgumentsInternal(class System.Reflection.ConstructorInfo, class System.Reflection.Assembly, native int, uint32, object[]&, object[]&)
      ldloc.0
      brtrue.s HAS_TYPED
      ldc.i4.0
      newarr System.Object
      stloc.0
    HAS_TYPED:
      ldloc.1
      brtrue.s HAS_NAMED
      ldc.i4.0
      newarr System.Object
      stloc.1
    HAS_NAMED:
      ldloc.0
      ldlen
      conv.i4
      newarr System.Reflection.CustomAttributeTypedArgument
      stloc.3
      ldc.i4.0
      stloc.2
      br.s TYPED_TEST
    TYPED_NEXT:
      ldloc.3
      ldloc.2
      ldelema System.Reflection.CustomAttributeTypedArgument
      ldloc.0
      ldloc.2
      ldelem.ref
      unbox.any System.Reflection.CustomAttributeTypedArgument
      stobj System.Reflection.CustomAttributeTypedArgument
      ldloc.2
      ldc.i4.1
      add
      stloc.2
    TYPED_TEST:
      ldloc.2
      ldloc.0
      ldlen
      conv.i4
      blt.s TYPED_NEXT
      ldloc.1
      ldlen
      conv.i4
      newarr System.Reflection.CustomAttributeNamedArgument
      stloc.s namedArgs
      ldc.i4.0
      stloc.2
      br.s NAMED_TEST
    NAMED_NEXT:
      ldloc.s namedArgs
      ldloc.2
      ldelema System.Reflection.CustomAttributeNamedArgument
      ldloc.1
      ldloc.2
      ldelem.ref
      unbox.any System.Reflection.CustomAttributeNamedArgument
      stobj System.Reflection.CustomAttributeNamedArgument
      ldloc.2
      ldc.i4.1
      add
      stloc.2
    NAMED_TEST:
      ldloc.2
      ldloc.1
      ldlen
      conv.i4
      blt.s NAMED_NEXT
      ldarg.0
      ldloc.s namedArgs
      stfld valuetype System.Reflection.CustomAttributeNamedArgument[] System.Reflection.RuntimeCustomAttributeData::namedArgs
      ldarg.0
      ldloc.3
      stfld valuetype System.Reflection.CustomAttributeTypedArgument[] System.Reflection.RuntimeCustomAttributeData::ctorArgs
      ret
    }
    .method assembly hidebysig static void ResolveArgumentsInternal(class System.Reflection.ConstructorInfo ctor, class System.Reflection.Assembly assembly, native int data, uint32 data_length, [out] object[]& ctorArgs, [out] object[]& namedArgs) cil managed internalcall {}
  }

  // One constructor argument: its type and value.
  .class public sequential ansi serializable sealed beforefieldinit CustomAttributeTypedArgument extends System.ValueType {
    .field private class System.Type argumentType
    .field private object 'value'
    .method public hidebysig specialname rtspecialname instance void .ctor(class System.Type argumentType, object 'value') cil managed {
      ldarg.0
      ldarg.1
      stfld class System.Type System.Reflection.CustomAttributeTypedArgument::argumentType
      ldarg.0
      ldarg.2
      stfld object System.Reflection.CustomAttributeTypedArgument::'value'
      ret
    }
    .method public hidebysig specialname instance class System.Type get_ArgumentType() cil managed {
      ldarg.0
      ldfld class System.Type System.Reflection.CustomAttributeTypedArgument::argumentType
      ret
    }
    .method public hidebysig specialname instance object get_Value() cil managed {
      ldarg.0
      ldfld object System.Reflection.CustomAttributeTypedArgument::'value'
      ret
    }
  }

  // One named argument: the field or property it sets and the value.
  .class public sequential ansi serializable sealed beforefieldinit CustomAttributeNamedArgument extends System.ValueType {
    .field private class System.Reflection.MemberInfo memberInfo
    .field private object 'value'
    .method public hidebysig specialname rtspecialname instance void .ctor(class System.Reflection.MemberInfo memberInfo, object 'value') cil managed {
      ldarg.0
      ldarg.1
      stfld class System.Reflection.MemberInfo System.Reflection.CustomAttributeNamedArgument::memberInfo
      ldarg.0
      ldarg.2
      stfld object System.Reflection.CustomAttributeNamedArgument::'value'
      ret
    }
    .method public hidebysig specialname instance class System.Reflection.MemberInfo get_MemberInfo() cil managed {
      ldarg.0
      ldfld class System.Reflection.MemberInfo System.Reflection.CustomAttributeNamedArgument::memberInfo
      ret
    }
    .method public hidebysig specialname instance object get_Value() cil managed {
      ldarg.0
      ldfld object System.Reflection.CustomAttributeNamedArgument::'value'
      ret
    }
  }
}
