// The reflection classes whose instances the runtime builds: the fields it
// fills come first, in the order it writes them, so each class is sequential.
// DBNull.Value and Missing.Value are the defaults a parameter object gets
// when its parameter has no constant.
.namespace System {
  .class public sealed auto ansi serializable beforefieldinit DBNull extends System.Object {
    .field public static initonly class System.DBNull Value
    .method private hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      newobj instance void System.DBNull::.ctor()
      stsfld class System.DBNull System.DBNull::Value
      ret
    }
  }
}

.namespace System.Reflection {
  .class public sealed auto ansi serializable beforefieldinit Missing extends System.Object {
    .field public static initonly class System.Reflection.Missing Value
    .method private hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      newobj instance void System.Reflection.Missing::.ctor()
      stsfld class System.Reflection.Missing System.Reflection.Missing::Value
      ret
    }
  }

  .class public abstract auto ansi serializable beforefieldinit Module extends System.Object {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
    // Every type the module defines.
    .method public hidebysig newslot virtual instance class System.Type[] GetTypes() cil managed {
      ldarg.0
      castclass System.Reflection.RuntimeModule
      ldfld native int System.Reflection.RuntimeModule::_impl
      call class System.Type[] System.Reflection.RuntimeModule::InternalGetTypes(native int)
      ret
    }
    .method private hidebysig instance native int Image() cil managed {
      ldarg.0
      castclass System.Reflection.RuntimeModule
      ldfld native int System.Reflection.RuntimeModule::_impl
      ret
    }
    // What a token that resolves to nothing raises: out of range, or a token
    // of another kind of member.
    .method private hidebysig static class System.Exception ResolveFailure(int32 error) cil managed {
      ldarg.0
      brtrue.s KIND
      ldstr "metadataToken"
      newobj instance void System.ArgumentOutOfRangeException::.ctor(string)
      ret
    KIND:
      ldstr "The token does not name a member of the expected kind."
      ldstr "metadataToken"
      newobj instance void System.ArgumentException::.ctor(string, string)
      ret
    }
    .method public hidebysig newslot virtual instance class System.Type ResolveType(int32 metadataToken) cil managed {
      .locals init (int32 error, native int found)
      ldarg.0
      call instance native int System.Reflection.Module::Image()
      ldarg.1
      ldnull
      ldnull
      ldloca.s error
      call native int System.Reflection.RuntimeModule::ResolveTypeToken(native int, int32, native int[], native int[], int32&)
      dup
      stloc.1
      brtrue.s FOUND
      ldloc.0
      call class System.Exception System.Reflection.Module::ResolveFailure(int32)
      throw
    FOUND:
      ldloc.1
      call class System.Type System.Type::internal_from_handle(native int)
      ret
    }
    .method public hidebysig newslot virtual instance class System.Reflection.MethodBase ResolveMethod(int32 metadataToken) cil managed {
      .locals init (int32 error, native int found)
      ldarg.0
      call instance native int System.Reflection.Module::Image()
      ldarg.1
      ldnull
      ldnull
      ldloca.s error
      call native int System.Reflection.RuntimeModule::ResolveMethodToken(native int, int32, native int[], native int[], int32&)
      dup
      stloc.1
      brtrue.s FOUND
      ldloc.0
      call class System.Exception System.Reflection.Module::ResolveFailure(int32)
      throw
    FOUND:
      ldloc.1
      ldc.i4.0
      conv.i
      ldc.i4.0
      call class System.Reflection.MethodBase System.Reflection.RuntimeMethodInfo::GetMethodFromHandleInternalType_native(native int, native int, bool)
      ret
    }
    .method public hidebysig newslot virtual instance class System.Reflection.FieldInfo ResolveField(int32 metadataToken) cil managed {
      .locals init (int32 error, native int found)
      ldarg.0
      call instance native int System.Reflection.Module::Image()
      ldarg.1
      ldnull
      ldnull
      ldloca.s error
      call native int System.Reflection.RuntimeModule::ResolveFieldToken(native int, int32, native int[], native int[], int32&)
      dup
      stloc.1
      brtrue.s FOUND
      ldloc.0
      call class System.Exception System.Reflection.Module::ResolveFailure(int32)
      throw
    FOUND:
      ldloc.1
      ldc.i4.0
      conv.i
      call class System.Reflection.FieldInfo System.Reflection.FieldInfo::internal_from_handle_type(native int, native int)
      ret
    }
    .method public hidebysig newslot virtual instance class System.Reflection.MemberInfo ResolveMember(int32 metadataToken) cil managed {
      .locals init (int32 error)
      ldarg.0
      call instance native int System.Reflection.Module::Image()
      ldarg.1
      ldnull
      ldnull
      ldloca.s error
      call class System.Reflection.MemberInfo System.Reflection.RuntimeModule::ResolveMemberToken(native int, int32, native int[], native int[], int32&)
      dup
      brtrue.s FOUND
      pop
      ldloc.0
      call class System.Exception System.Reflection.Module::ResolveFailure(int32)
      throw
    FOUND:
      ret
    }
    .method public hidebysig newslot virtual instance string ResolveString(int32 metadataToken) cil managed {
      .locals init (int32 error)
      ldarg.0
      call instance native int System.Reflection.Module::Image()
      ldarg.1
      ldloca.s error
      call string System.Reflection.RuntimeModule::ResolveStringToken(native int, int32, int32&)
      dup
      brtrue.s FOUND
      pop
      ldloc.0
      call class System.Exception System.Reflection.Module::ResolveFailure(int32)
      throw
    FOUND:
      ret
    }
    .method public hidebysig newslot virtual instance uint8[] ResolveSignature(int32 metadataToken) cil managed {
      .locals init (int32 error)
      ldarg.0
      call instance native int System.Reflection.Module::Image()
      ldarg.1
      ldloca.s error
      call uint8[] System.Reflection.RuntimeModule::ResolveSignature(native int, int32, int32&)
      dup
      brtrue.s FOUND
      pop
      ldloc.0
      call class System.Exception System.Reflection.Module::ResolveFailure(int32)
      throw
    FOUND:
      ret
    }
    // The type that holds the module's global members.
    .method assembly hidebysig instance class System.Type GetGlobalType() cil managed {
      ldarg.0
      call instance native int System.Reflection.Module::Image()
      call class System.Type System.Reflection.RuntimeModule::GetGlobalType(native int)
      ret
    }
    .method public hidebysig newslot specialname virtual instance int32 get_MDStreamVersion() cil managed {
      ldarg.0
      call instance native int System.Reflection.Module::Image()
      call int32 System.Reflection.RuntimeModule::GetMDStreamVersion(native int)
      ret
    }
  }
  // The image, its assembly object, file name, base name, module name,
  // is-resource and token.
  .class private sequential ansi beforefieldinit RuntimeModule extends System.Reflection.Module {
    .field assembly native int _impl
    .field assembly class System.Reflection.Assembly assembly
    .field assembly string fqname
    .field assembly string name
    .field assembly string scopename
    .field assembly bool is_resource
    .field assembly int32 token
    .method assembly hidebysig static class System.Type[] InternalGetTypes(native int 'module') cil managed internalcall {}
    .method assembly hidebysig static void GetGuidInternal(native int 'module', uint8[] guid) cil managed internalcall {}
    .method assembly hidebysig static class System.Type GetGlobalType(native int 'module') cil managed internalcall {}
    .method assembly hidebysig static int32 GetMDStreamVersion(native int 'module') cil managed internalcall {}
    .method assembly hidebysig static void GetPEKind(native int 'module', [out] int32& peKind, [out] int32& machine) cil managed internalcall {}
    .method assembly hidebysig static native int ResolveTypeToken(native int 'module', int32 token, native int[] typeArgs, native int[] methodArgs, [out] int32& error) cil managed internalcall {}
    .method assembly hidebysig static native int ResolveMethodToken(native int 'module', int32 token, native int[] typeArgs, native int[] methodArgs, [out] int32& error) cil managed internalcall {}
    .method assembly hidebysig static native int ResolveFieldToken(native int 'module', int32 token, native int[] typeArgs, native int[] methodArgs, [out] int32& error) cil managed internalcall {}
    .method assembly hidebysig static class System.Reflection.MemberInfo ResolveMemberToken(native int 'module', int32 token, native int[] typeArgs, native int[] methodArgs, [out] int32& error) cil managed internalcall {}
    .method assembly hidebysig static string ResolveStringToken(native int 'module', int32 token, [out] int32& error) cil managed internalcall {}
    .method assembly hidebysig static uint8[] ResolveSignature(native int 'module', int32 token, [out] int32& error) cil managed internalcall {}
  }

  .class public abstract auto ansi serializable beforefieldinit ConstructorInfo extends System.Reflection.MethodBase {
    // A new object made by the constructor.
    .method public hidebysig instance object Invoke(object[] parameters) cil managed {
      ldarg.0
      ldnull
      ldarg.1
      callvirt instance object System.Reflection.MethodBase::Invoke(object, object[])
      ret
    }
  }
  // As RuntimeMethodInfo: the method, its name (filled on demand), the reflected type.
  .class private sequential ansi beforefieldinit RuntimeConstructorInfo extends System.Reflection.ConstructorInfo {
    .field assembly native int mhandle
    .field assembly string name
    .field assembly class System.RuntimeType reftype
    .method public hidebysig specialname virtual instance string get_Name() cil managed {
      ldarg.0
      call string System.Reflection.RuntimeMethodInfo::get_name(class System.Reflection.MethodBase)
      ret
    }
    .method public hidebysig virtual instance class System.Reflection.ParameterInfo[] GetParameters() cil managed {
      ldarg.0
      ldfld native int System.Reflection.RuntimeConstructorInfo::mhandle
      ldarg.0
      call class System.Reflection.ParameterInfo[] System.Reflection.VexaMethodInfo::get_parameter_info(native int, class System.Reflection.MemberInfo)
      ret
    }
    .method public hidebysig virtual instance object Invoke(object obj, object[] parameters) cil managed {
      .locals init (class System.Reflection.ParameterInfo[] ps, native int* args, class System.Exception exc, object result, object[] passed)
      ldarg.0
      callvirt instance class System.Reflection.ParameterInfo[] System.Reflection.MethodBase::GetParameters()
      stloc.0
      ldloc.0
      ldarg.2
      call int32 System.Reflection.MethodInvoker::CheckCount(class System.Reflection.ParameterInfo[], object[])
      conv.u
      ldc.i4.8
      mul
      localloc
      stloc.1
      ldloc.0
      ldarg.2
      ldloc.1
      call object[] System.Reflection.MethodInvoker::PrepareArguments(class System.Reflection.ParameterInfo[], object[], native int*)
      stloc.s passed
      .try {
        ldarg.0
        ldarg.1
        ldloc.1
        ldloca.s exc
        call instance object System.Reflection.RuntimeConstructorInfo::InternalInvoke(object, native int*, class System.Exception&)
        stloc.3
        leave.s AFTER
      } catch System.Exception {
        newobj instance void System.Reflection.TargetInvocationException::.ctor(class System.Exception)
        throw
      }
    AFTER:
      ldloc.0
      ldarg.2
      ldloc.s passed
      call void System.Reflection.MethodInvoker::WriteBack(class System.Reflection.ParameterInfo[], object[], object[])
      ldloc.2
      brfalse.s DONE
      ldloc.2
      throw
    DONE:
      ldloc.3
      ret
    }
    .method assembly hidebysig instance object InternalInvoke(object obj, native int* args, [out] class System.Exception& exc) cil managed internalcall {}
  }

  // The reflected class, the field, its name, type and attributes.
  .class private sequential ansi beforefieldinit RuntimeFieldInfo extends System.Reflection.FieldInfo {
    .field assembly native int klass
    .field assembly native int fhandle
    .field assembly string name
    .field assembly class System.Type 'type'
    .field assembly int32 attrs
    .method public hidebysig specialname virtual instance string get_Name() cil managed {
      ldarg.0
      ldfld string System.Reflection.RuntimeFieldInfo::name
      ret
    }
    .method public hidebysig specialname virtual instance int32 get_Attributes() cil managed {
      ldarg.0
      ldfld int32 System.Reflection.RuntimeFieldInfo::attrs
      ret
    }
    .method public hidebysig specialname virtual instance class System.Type get_FieldType() cil managed {
      ldarg.0
      call instance class System.Type System.Reflection.RuntimeFieldInfo::ResolveType()
      ret
    }
    .method public hidebysig specialname virtual instance class System.Type get_DeclaringType() cil managed {
      ldarg.0
      ldc.i4.1
      call instance class System.Type System.Reflection.RuntimeFieldInfo::GetParentType(bool)
      ret
    }
    .method public hidebysig virtual instance object GetValue(object obj) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.Reflection.RuntimeFieldInfo::CheckTarget(object)
      ldarg.0
      ldarg.1
      call instance object System.Reflection.RuntimeFieldInfo::GetValueInternal(object)
      ret
    }
    .method public hidebysig virtual instance void SetValue(object obj, object 'value') cil managed {
      ldarg.0
      call instance bool System.Reflection.FieldInfo::get_IsLiteral()
      brfalse.s NOT_LITERAL
      ldstr "Cannot set a constant field."
      newobj instance void System.FieldAccessException::.ctor(string)
      throw
    NOT_LITERAL:
      ldarg.0
      call instance bool System.Reflection.FieldInfo::get_IsStatic()
      brfalse.s NOT_STATIC_INITONLY
      ldarg.0
      call instance bool System.Reflection.FieldInfo::get_IsInitOnly()
      brfalse.s NOT_STATIC_INITONLY
      ldstr "Cannot set an initonly static field."
      newobj instance void System.FieldAccessException::.ctor(string)
      throw
    NOT_STATIC_INITONLY:
      ldarg.0
      ldarg.1
      call instance void System.Reflection.RuntimeFieldInfo::CheckTarget(object)
      ldarg.2
      brfalse.s STORE
      ldarg.0
      callvirt instance class System.Type System.Reflection.FieldInfo::get_FieldType()
      ldarg.2
      callvirt instance bool System.Type::IsInstanceOfType(object)
      brtrue.s STORE
      ldstr "Object of the value's type cannot be converted to the field's type."
      ldstr "value"
      newobj instance void System.ArgumentException::.ctor(string, string)
      throw
    STORE:
      ldarg.0
      ldarg.1
      ldarg.2
      call void System.RuntimeFieldHandle::SetValueInternal(class System.Reflection.FieldInfo, object, object)
      ret
    }
    .method public hidebysig virtual instance object GetRawConstantValue() cil managed {
      ldarg.0
      call object System.Reflection.RuntimeFieldInfo::GetRawConstantValue(class System.Reflection.RuntimeFieldInfo)
      ret
    }
    .method private hidebysig instance void CheckTarget(object obj) cil managed {
      ldarg.0
      call instance bool System.Reflection.FieldInfo::get_IsStatic()
      brfalse.s INSTANCE
      ret
    INSTANCE:
      ldarg.1
      brtrue.s HAVE
      ldstr "Non-static field requires a target."
      newobj instance void System.Reflection.TargetException::.ctor(string)
      throw
    HAVE:
      ldarg.0
      ldc.i4.1
      call instance class System.Type System.Reflection.RuntimeFieldInfo::GetParentType(bool)
      ldarg.1
      callvirt instance bool System.Type::IsInstanceOfType(object)
      brtrue.s OK
      ldstr "Field is not defined on the target object's type."
      ldstr "obj"
      newobj instance void System.ArgumentException::.ctor(string, string)
      throw
    OK:
      ret
    }
    .method assembly hidebysig instance object GetValueInternal(object obj) cil managed internalcall {}
    .method public hidebysig virtual instance class System.Type[] GetRequiredCustomModifiers() cil managed {
      ldarg.0
      ldc.i4.0
      ldc.i4.m1
      call instance class System.Type[] System.Reflection.RuntimeFieldInfo::GetTypeModifiers(bool, int32)
      call class System.Type[] System.Reflection.RuntimeFieldInfo::OrEmpty(class System.Type[])
      ret
    }
    .method public hidebysig virtual instance class System.Type[] GetOptionalCustomModifiers() cil managed {
      ldarg.0
      ldc.i4.1
      ldc.i4.m1
      call instance class System.Type[] System.Reflection.RuntimeFieldInfo::GetTypeModifiers(bool, int32)
      call class System.Type[] System.Reflection.RuntimeFieldInfo::OrEmpty(class System.Type[])
      ret
    }
    .method private hidebysig static class System.Type[] OrEmpty(class System.Type[] types) cil managed {
      ldarg.0
      brtrue.s HAVE
      ldc.i4.0
      newarr System.Type
      ret
    HAVE:
      ldarg.0
      ret
    }
    // The byte offset of the field in an instance, counted after the object header.
    .method assembly hidebysig instance int32 GetFieldOffset() cil managed internalcall {}
    .method assembly hidebysig instance class System.Type[] GetTypeModifiers(bool optional, int32 genericArgumentPosition) cil managed internalcall {}
    .method assembly hidebysig instance class System.Type ResolveType() cil managed internalcall {}
    .method assembly hidebysig instance class System.Type GetParentType(bool declaring) cil managed internalcall {}
    .method assembly hidebysig static object GetRawConstantValue(class System.Reflection.RuntimeFieldInfo field) cil managed internalcall {}
  }

  .class public abstract auto ansi serializable beforefieldinit PropertyInfo extends System.Reflection.MemberInfo {
    .method public hidebysig newslot virtual instance class System.Reflection.MethodInfo GetGetMethod() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Reflection.MethodInfo GetSetMethod() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
  }
  // The reflected class and the property.
  .class private sequential ansi beforefieldinit RuntimePropertyInfo extends System.Reflection.PropertyInfo {
    .field assembly native int klass
    .field assembly native int prop
    .method public hidebysig specialname virtual instance string get_Name() cil managed {
      .locals init (valuetype System.Reflection.VexaPropertyInfo info)
      ldarg.0
      ldloca.s info
      ldc.i4.s 32
      call void System.Reflection.RuntimePropertyInfo::get_property_info(class System.Reflection.RuntimePropertyInfo, valuetype System.Reflection.VexaPropertyInfo&, int32)
      ldloca.s info
      ldfld string System.Reflection.VexaPropertyInfo::name
      ret
    }
    .method public hidebysig specialname virtual instance class System.Type get_DeclaringType() cil managed {
      .locals init (valuetype System.Reflection.VexaPropertyInfo info)
      ldarg.0
      ldloca.s info
      ldc.i4.s 16
      call void System.Reflection.RuntimePropertyInfo::get_property_info(class System.Reflection.RuntimePropertyInfo, valuetype System.Reflection.VexaPropertyInfo&, int32)
      ldloca.s info
      ldfld class System.Type System.Reflection.VexaPropertyInfo::declaring_type
      ret
    }
    .method public hidebysig specialname virtual instance class System.Reflection.MethodInfo GetGetMethod() cil managed {
      .locals init (valuetype System.Reflection.VexaPropertyInfo info)
      ldarg.0
      ldloca.s info
      ldc.i4.s 2
      call void System.Reflection.RuntimePropertyInfo::get_property_info(class System.Reflection.RuntimePropertyInfo, valuetype System.Reflection.VexaPropertyInfo&, int32)
      ldloca.s info
      ldfld class System.Reflection.MethodInfo System.Reflection.VexaPropertyInfo::get_method
      ret
    }
    .method public hidebysig specialname virtual instance class System.Reflection.MethodInfo GetSetMethod() cil managed {
      .locals init (valuetype System.Reflection.VexaPropertyInfo info)
      ldarg.0
      ldloca.s info
      ldc.i4.s 4
      call void System.Reflection.RuntimePropertyInfo::get_property_info(class System.Reflection.RuntimePropertyInfo, valuetype System.Reflection.VexaPropertyInfo&, int32)
      ldloca.s info
      ldfld class System.Reflection.MethodInfo System.Reflection.VexaPropertyInfo::set_method
      ret
    }
    .method assembly hidebysig static void get_property_info(class System.Reflection.RuntimePropertyInfo prop, valuetype System.Reflection.VexaPropertyInfo& info, int32 req_info) cil managed internalcall {}
    .method assembly hidebysig static class System.Reflection.PropertyInfo internal_from_handle_type(native int handle, native int 'type') cil managed internalcall {}
  }

  .class public abstract auto ansi serializable beforefieldinit EventInfo extends System.Reflection.MemberInfo {
    .method public hidebysig newslot virtual instance class System.Reflection.MethodInfo GetAddMethod() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
  }
  // The reflected class and the event.
  .class private sequential ansi beforefieldinit RuntimeEventInfo extends System.Reflection.EventInfo {
    .field assembly native int klass
    .field assembly native int handle
    .method public hidebysig specialname virtual instance string get_Name() cil managed {
      .locals init (valuetype System.Reflection.VexaEventInfo info)
      ldarg.0
      ldloca.s info
      call void System.Reflection.RuntimeEventInfo::get_event_info(class System.Reflection.RuntimeEventInfo, valuetype System.Reflection.VexaEventInfo&)
      ldloca.s info
      ldfld string System.Reflection.VexaEventInfo::name
      ret
    }
    .method public hidebysig specialname virtual instance class System.Type get_DeclaringType() cil managed {
      .locals init (valuetype System.Reflection.VexaEventInfo info)
      ldarg.0
      ldloca.s info
      call void System.Reflection.RuntimeEventInfo::get_event_info(class System.Reflection.RuntimeEventInfo, valuetype System.Reflection.VexaEventInfo&)
      ldloca.s info
      ldfld class System.Type System.Reflection.VexaEventInfo::declaring_type
      ret
    }
    .method public hidebysig virtual instance class System.Reflection.MethodInfo GetAddMethod() cil managed {
      .locals init (valuetype System.Reflection.VexaEventInfo info)
      ldarg.0
      ldloca.s info
      call void System.Reflection.RuntimeEventInfo::get_event_info(class System.Reflection.RuntimeEventInfo, valuetype System.Reflection.VexaEventInfo&)
      ldloca.s info
      ldfld class System.Reflection.MethodInfo System.Reflection.VexaEventInfo::add_method
      ret
    }
    // Whether the binding flags select the event as a member of `reflected`:
    // its first accessor (add, else remove, else raise) gives its visibility
    // and whether it is static.
    .method assembly hidebysig static bool Selected(class System.Reflection.EventInfo ev, valuetype System.Reflection.BindingFlags flags, class System.Type reflected) cil managed {
      .locals init (valuetype System.Reflection.VexaEventInfo info, class System.Reflection.MethodInfo accessor, int32 attrs)
      ldarg.0
      castclass System.Reflection.RuntimeEventInfo
      ldloca.s info
      call void System.Reflection.RuntimeEventInfo::get_event_info(class System.Reflection.RuntimeEventInfo, valuetype System.Reflection.VexaEventInfo&)
      ldloca.s info
      ldfld class System.Reflection.MethodInfo System.Reflection.VexaEventInfo::add_method
      stloc.1
      ldloc.1
      brtrue.s HAVE
      ldloca.s info
      ldfld class System.Reflection.MethodInfo System.Reflection.VexaEventInfo::remove_method
      stloc.1
      ldloc.1
      brtrue.s HAVE
      ldloca.s info
      ldfld class System.Reflection.MethodInfo System.Reflection.VexaEventInfo::raise_method
      stloc.1
      ldloc.1
      brfalse.s NO
    HAVE:
      ldloc.1
      castclass System.Reflection.RuntimeMethodInfo
      ldfld native int System.Reflection.RuntimeMethodInfo::mhandle
      call int32 System.Reflection.VexaMethodInfo::get_method_attributes(native int)
      stloc.2
      // Public (0x10) or NonPublic (0x20) by the accessor's access.
      ldarg.1
      ldloc.2
      ldc.i4.7
      and
      ldc.i4.6
      beq.s PUBLIC
      ldc.i4.s 0x20
      br.s VISIBILITY
    PUBLIC:
      ldc.i4.s 0x10
    VISIBILITY:
      and
      brfalse.s NO
      // Static (8) or Instance (4).
      ldarg.1
      ldloc.2
      ldc.i4.s 0x10
      and
      brtrue.s STATIC
      ldc.i4.4
      br.s KIND
    STATIC:
      ldc.i4.8
    KIND:
      and
      brfalse.s NO
      ldloca.s info
      ldfld class System.Type System.Reflection.VexaEventInfo::declaring_type
      ldarg.2
      beq.s YES
      // Inherited: never with DeclaredOnly (2); a static one with FlattenHierarchy (0x40) only.
      ldarg.1
      ldc.i4.2
      and
      brtrue.s NO
      ldloc.2
      ldc.i4.s 0x10
      and
      brfalse.s YES
      ldarg.1
      ldc.i4.s 0x40
      and
      brfalse.s NO
    YES:
      ldc.i4.1
      ret
    NO:
      ldc.i4.0
      ret
    }
    // The first `count` events of `all` (the array itself when that is all of them).
    .method assembly hidebysig static class System.Reflection.EventInfo[] Prefix(class System.Reflection.EventInfo[] all, int32 count) cil managed {
      .locals init (class System.Reflection.EventInfo[] part, int32 i)
      ldarg.1
      ldarg.0
      ldlen
      conv.i4
      bne.un.s COPY
      ldarg.0
      ret
    COPY:
      ldarg.1
      newarr System.Reflection.EventInfo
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
      ldarg.1
      blt.s LOOP
      ldloc.0
      ret
    }
    .method assembly hidebysig static void get_event_info(class System.Reflection.RuntimeEventInfo ev, valuetype System.Reflection.VexaEventInfo& info) cil managed internalcall {}
    .method assembly hidebysig static class System.Reflection.EventInfo internal_from_handle_type(native int handle, native int 'type') cil managed internalcall {}
  }

  .class public auto ansi serializable beforefieldinit ParameterInfo extends System.Object {
    .field family class System.Type ClassImpl
    .field family object DefaultValueImpl
    .field family class System.Reflection.MemberInfo MemberImpl
    .field family string NameImpl
    .field family int32 PositionImpl
    .field family int32 AttrsImpl
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
    .method public hidebysig specialname instance string get_Name() cil managed {
      ldarg.0
      ldfld string System.Reflection.ParameterInfo::NameImpl
      ret
    }
    .method public hidebysig specialname instance int32 get_Position() cil managed {
      ldarg.0
      ldfld int32 System.Reflection.ParameterInfo::PositionImpl
      ret
    }
    .method public hidebysig specialname instance object get_DefaultValue() cil managed {
      ldarg.0
      ldfld object System.Reflection.ParameterInfo::DefaultValueImpl
      ret
    }
    .method public hidebysig specialname instance class System.Type get_ParameterType() cil managed {
      ldarg.0
      ldfld class System.Type System.Reflection.ParameterInfo::ClassImpl
      ret
    }
    .method public hidebysig specialname instance class System.Reflection.MemberInfo get_Member() cil managed {
      ldarg.0
      ldfld class System.Reflection.MemberInfo System.Reflection.ParameterInfo::MemberImpl
      ret
    }
  }
  .class private auto ansi serializable beforefieldinit RuntimeParameterInfo extends System.Reflection.ParameterInfo {
    .field assembly object marshalAs
    // Name, type, position, attributes, default value, member, marshal-as.
    .method assembly hidebysig specialname rtspecialname instance void .ctor(string name, class System.Type 'type', int32 position, int32 attrs,
                                                                             object defaultValue, class System.Reflection.MemberInfo member,
                                                                             object marshalAs) cil managed {
      ldarg.0
      call instance void System.Reflection.ParameterInfo::.ctor()
      ldarg.0
      ldarg.1
      stfld string System.Reflection.ParameterInfo::NameImpl
      ldarg.0
      ldarg.2
      stfld class System.Type System.Reflection.ParameterInfo::ClassImpl
      ldarg.0
      ldarg.3
      stfld int32 System.Reflection.ParameterInfo::PositionImpl
      ldarg.0
      ldarg.s attrs
      stfld int32 System.Reflection.ParameterInfo::AttrsImpl
      ldarg.0
      ldarg.s defaultValue
      stfld object System.Reflection.ParameterInfo::DefaultValueImpl
      ldarg.0
      ldarg.s member
      stfld class System.Reflection.MemberInfo System.Reflection.ParameterInfo::MemberImpl
      ldarg.0
      ldarg.s marshalAs
      stfld object System.Reflection.RuntimeParameterInfo::marshalAs
      ret
    }
  }

  .class public auto ansi beforefieldinit LocalVariableInfo extends System.Object {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
  }
  // The local's type, its pinned bit and its index.
  .class private sequential ansi beforefieldinit RuntimeLocalVariableInfo extends System.Reflection.LocalVariableInfo {
    .field assembly class System.RuntimeType 'type'
    .field assembly bool is_pinned
    .field assembly uint16 position
  }

  .class public auto ansi beforefieldinit ExceptionHandlingClause extends System.Object {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
  }
  // The catch type, filter offset, kind and the try and handler ranges.
  .class private sequential ansi beforefieldinit RuntimeExceptionHandlingClause extends System.Reflection.ExceptionHandlingClause {
    .field assembly class System.RuntimeType catch_type
    .field assembly int32 filter_offset
    .field assembly int32 flags
    .field assembly int32 try_offset
    .field assembly int32 try_length
    .field assembly int32 handler_offset
    .field assembly int32 handler_length
  }

  .class public auto ansi beforefieldinit MethodBody extends System.Object {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
    .method public hidebysig newslot specialname virtual instance int32 get_MaxStackSize() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig newslot specialname virtual instance int32 get_LocalSignatureMetadataToken() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig newslot specialname virtual instance bool get_InitLocals() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig newslot virtual instance uint8[] GetILAsByteArray() cil managed {
      ldnull
      ret
    }
  }
  .class private sequential ansi beforefieldinit RuntimeMethodBody extends System.Reflection.MethodBody {
    .field assembly class System.Reflection.ExceptionHandlingClause[] clauses
    .field assembly class System.Reflection.LocalVariableInfo[] locals
    .field assembly uint8[] il
    .field assembly bool init_locals
    .field assembly int32 sig_token
    .field assembly int32 max_stack
    .method public hidebysig specialname virtual instance int32 get_MaxStackSize() cil managed {
      ldarg.0
      ldfld int32 System.Reflection.RuntimeMethodBody::max_stack
      ret
    }
    .method public hidebysig specialname virtual instance int32 get_LocalSignatureMetadataToken() cil managed {
      ldarg.0
      ldfld int32 System.Reflection.RuntimeMethodBody::sig_token
      ret
    }
    .method public hidebysig specialname virtual instance bool get_InitLocals() cil managed {
      ldarg.0
      ldfld bool System.Reflection.RuntimeMethodBody::init_locals
      ret
    }
    .method public hidebysig virtual instance uint8[] GetILAsByteArray() cil managed {
      ldarg.0
      ldfld uint8[] System.Reflection.RuntimeMethodBody::il
      ret
    }
    // Clauses, locals, IL, init-locals, local signature token, max stack.
    .method assembly hidebysig specialname rtspecialname instance void .ctor(class System.Reflection.ExceptionHandlingClause[] clauses,
                                                                             class System.Reflection.LocalVariableInfo[] locals, uint8[] il,
                                                                             bool init_locals, int32 sig_token, int32 max_stack) cil managed {
      ldarg.0
      call instance void System.Reflection.MethodBody::.ctor()
      ldarg.0
      ldarg.1
      stfld class System.Reflection.ExceptionHandlingClause[] System.Reflection.RuntimeMethodBody::clauses
      ldarg.0
      ldarg.2
      stfld class System.Reflection.LocalVariableInfo[] System.Reflection.RuntimeMethodBody::locals
      ldarg.0
      ldarg.3
      stfld uint8[] System.Reflection.RuntimeMethodBody::il
      ldarg.0
      ldarg.s init_locals
      stfld bool System.Reflection.RuntimeMethodBody::init_locals
      ldarg.0
      ldarg.s sig_token
      stfld int32 System.Reflection.RuntimeMethodBody::sig_token
      ldarg.0
      ldarg.s max_stack
      stfld int32 System.Reflection.RuntimeMethodBody::max_stack
      ret
    }
  }

  // The runtime's method records as the core library reaches them: here the
  // parameter objects of a method seen through a member object.
  // The record get_method_info fills: declaring type, return type,
  // attributes, implementation attributes and calling convention.
  .class private sequential ansi sealed beforefieldinit VexaMethodInfo extends System.ValueType {
    .field assembly class System.RuntimeType parent
    .field assembly class System.RuntimeType ret
    .field assembly int32 attrs
    .field assembly int32 iattrs
    .field assembly int32 callconv
    .method assembly hidebysig static void get_method_info(native int 'method', [out] valuetype System.Reflection.VexaMethodInfo& info) cil managed internalcall {}
    .method assembly hidebysig static int32 get_method_attributes(native int 'method') cil managed internalcall {}
    .method assembly hidebysig static class System.Runtime.InteropServices.MarshalAsAttribute get_retval_marshal(native int 'method') cil managed internalcall {}
    .method assembly hidebysig static class System.Reflection.ParameterInfo[] get_parameter_info(native int 'method', class System.Reflection.MemberInfo member) cil managed internalcall {}
  }
}
