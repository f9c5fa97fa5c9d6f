// The reflection surface over the runtime's types and members: RuntimeType's
// type queries and member lists, the member classes with method invocation,
// field access and their records, and the support types the runtime's
// internal calls use.
.namespace System {
  .class public sequential ansi sealed beforefieldinit RuntimeType extends System.Type {
    .field private object keepAlive
    // The last method list made, by its binding flags (a type's methods do
    // not change once it exists); callers get copies.
    .field private class System.RuntimeMethodList methodList
    .method public hidebysig virtual instance string get_FullName() cil managed {
      .locals init (string res)
      ldarg.0
      ldloca.s res
      conv.u
      ldc.i4.1
      ldc.i4.0
      call void System.RuntimeType::getFullName(class System.RuntimeType, native int, bool, bool)
      ldloc.0
      ret
    }
    // The name into the string at `res`: the reflection name, the full name
    // or the assembly-qualified name; nothing for a type that has none.
    .method assembly hidebysig static void getFullName(class System.RuntimeType 'type', native int res, bool fullName, bool assemblyQualified) cil managed internalcall {}
    // Member lists and type queries over the runtime type at `_impl`; lists
    // come back as foundation pointer arrays, turned into member objects here.
    .method public hidebysig specialname virtual instance string get_Name() cil managed {
      .locals init (string res)
      ldarg.0
      ldfld native int System.Type::_impl
      ldloca.s res
      call void System.RuntimeType::GetName(native int, string&)
      ldloc.0
      ret
    }
    .method public hidebysig specialname virtual instance string get_Namespace() cil managed {
      .locals init (string res)
      ldarg.0
      ldfld native int System.Type::_impl
      ldloca.s res
      call void System.RuntimeType::GetNamespace(native int, string&)
      ldloc.0
      ret
    }
    .method public hidebysig specialname virtual instance class System.Type get_BaseType() cil managed {
      .locals init (class System.Type res)
      ldarg.0
      ldfld native int System.Type::_impl
      ldloca.s res
      call void System.RuntimeTypeHandle::GetBaseType(native int, class System.Type&)
      ldloc.0
      ret
    }
    .method public hidebysig specialname virtual instance class System.Type get_DeclaringType() cil managed {
      .locals init (class System.Type res)
      ldarg.0
      ldfld native int System.Type::_impl
      ldloca.s res
      call void System.RuntimeType::GetDeclaringType(native int, class System.Type&)
      ldloc.0
      ret
    }
    .method public hidebysig specialname virtual instance bool get_IsByRef() cil managed {
      ldarg.0
      ldfld native int System.Type::_impl
      call int32 System.RuntimeTypeHandle::GetCorElementType(native int)
      ldc.i4.s 16
      ceq
      ret
    }
    .method public hidebysig specialname virtual instance bool get_IsPointer() cil managed {
      ldarg.0
      ldfld native int System.Type::_impl
      call int32 System.RuntimeTypeHandle::GetCorElementType(native int)
      ldc.i4.s 15
      ceq
      ret
    }
    .method public hidebysig specialname virtual instance bool get_IsArray() cil managed {
      .locals init (int32 c)
      ldarg.0
      ldfld native int System.Type::_impl
      call int32 System.RuntimeTypeHandle::GetCorElementType(native int)
      stloc.0
      ldloc.0
      ldc.i4.s 20
      ceq
      ldloc.0
      ldc.i4.s 29
      ceq
      or
      ret
    }
    .method public hidebysig specialname virtual instance bool get_IsFunctionPointer() cil managed {
      ldarg.0
      ldfld native int System.Type::_impl
      call int32 System.RuntimeTypeHandle::GetCorElementType(native int)
      ldc.i4.s 27
      ceq
      ret
    }
    .method public hidebysig specialname virtual instance bool get_IsGenericParameter() cil managed {
      .locals init (int32 c)
      ldarg.0
      ldfld native int System.Type::_impl
      call int32 System.RuntimeTypeHandle::GetCorElementType(native int)
      stloc.0
      ldloc.0
      ldc.i4.s 19
      ceq
      ldloc.0
      ldc.i4.s 30
      ceq
      or
      ret
    }
    .method public hidebysig specialname virtual instance bool get_IsGenericType() cil managed {
      ldarg.0
      ldfld native int System.Type::_impl
      call bool System.RuntimeTypeHandle::HasInstantiation(native int)
      ret
    }
    .method public hidebysig specialname virtual instance bool get_IsGenericTypeDefinition() cil managed {
      ldarg.0
      ldfld native int System.Type::_impl
      call bool System.RuntimeTypeHandle::IsGenericTypeDefinition(native int)
      ret
    }
    .method public hidebysig specialname virtual instance bool get_IsUnmanagedFunctionPointer() cil managed {
      ldarg.0
      ldfld native int System.Type::_impl
      call bool System.RuntimeType::IsUnmanagedFunctionPointerInternal(native int)
      ret
    }
    .method public hidebysig specialname virtual instance int32 get_GenericParameterPosition() cil managed {
      ldarg.0
      callvirt instance bool System.Type::get_IsGenericParameter()
      brtrue.s OK
      ldstr "Method may only be called on a Type for which Type.IsGenericParameter is true."
      newobj instance void System.InvalidOperationException::.ctor(string)
      throw
    OK:
      ldarg.0
      ldfld native int System.Type::_impl
      call int32 System.RuntimeType::GetGenericParameterPosition(native int)
      ret
    }
    .method public hidebysig specialname virtual instance bool get_IsEnum() cil managed {
      ldarg.0
      ldtoken System.Enum
      call class System.Type System.Type::GetTypeFromHandle(valuetype System.RuntimeTypeHandle)
      callvirt instance bool System.Type::IsSubclassOf(class System.Type)
      ret
    }
    .method public hidebysig specialname virtual instance bool get_IsInterface() cil managed {
      ldarg.0
      ldfld native int System.Type::_impl
      call int32 System.RuntimeTypeHandle::GetAttributes(native int)
      ldc.i4.s 0x20
      and
      ldc.i4.0
      cgt.un
      ret
    }
    .method public hidebysig specialname virtual instance bool get_IsAbstract() cil managed {
      ldarg.0
      ldfld native int System.Type::_impl
      call int32 System.RuntimeTypeHandle::GetAttributes(native int)
      ldc.i4 0x80
      and
      ldc.i4.0
      cgt.un
      ret
    }
    .method public hidebysig specialname virtual instance int32 get_MetadataToken() cil managed {
      ldarg.0
      ldfld native int System.Type::_impl
      call int32 System.RuntimeTypeHandle::GetMetadataToken(native int)
      ret
    }
    .method public hidebysig virtual instance class System.Type GetElementType() cil managed {
      ldarg.0
      ldfld native int System.Type::_impl
      call class System.Type System.RuntimeTypeHandle::GetElementType(native int)
      ret
    }
    .method public hidebysig virtual instance int32 GetArrayRank() cil managed {
      ldarg.0
      ldfld native int System.Type::_impl
      call int32 System.RuntimeTypeHandle::GetArrayRank(native int)
      ret
    }
    .method public hidebysig virtual instance class System.Type[] GetGenericArguments() cil managed {
      .locals init (class System.Type[] res)
      ldarg.0
      ldfld native int System.Type::_impl
      ldloca.s res
      ldc.i4.0
      call void System.RuntimeType::GetGenericArgumentsInternal(native int, class System.Type[]&, bool)
      ldloc.0
      brtrue.s DONE
      ldc.i4.0
      newarr System.Type
      stloc.0
    DONE:
      ldloc.0
      ret
    }
    .method public hidebysig virtual instance class System.Type GetGenericTypeDefinition() cil managed {
      .locals init (class System.Type res)
      ldarg.0
      callvirt instance bool System.Type::get_IsGenericType()
      brtrue.s OK
      ldstr "This operation is only valid on generic types."
      newobj instance void System.InvalidOperationException::.ctor(string)
      throw
    OK:
      ldarg.0
      ldfld native int System.Type::_impl
      ldloca.s res
      call void System.RuntimeTypeHandle::GetGenericTypeDefinition_impl(native int, class System.Type&)
      ldloc.0
      brtrue.s DONE
      ldarg.0
      ret
    DONE:
      ldloc.0
      ret
    }
    .method public hidebysig virtual instance class System.Type MakeGenericType(class System.Type[] typeArguments) cil managed {
      .locals init (class System.Type res, int32 i)
      ldarg.1
      brtrue.s HAVE
      ldstr "typeArguments"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    HAVE:
      ldarg.0
      callvirt instance bool System.Type::get_IsGenericTypeDefinition()
      brtrue.s DEFINITION
      ldstr "This operation is only valid on generic type definitions."
      newobj instance void System.InvalidOperationException::.ctor(string)
      throw
    DEFINITION:
      ldarg.1
      ldlen
      conv.i4
      ldarg.0
      callvirt instance class System.Type[] System.Type::GetGenericArguments()
      ldlen
      conv.i4
      beq.s COUNT_OK
      ldstr "The number of generic arguments provided doesn't equal the arity of the generic type definition."
      ldstr "typeArguments"
      newobj instance void System.ArgumentException::.ctor(string, string)
      throw
    COUNT_OK:
      ldc.i4.0
      stloc.1
      br.s COND
    LOOP:
      ldarg.1
      ldloc.1
      ldelem.ref
      brtrue.s NEXT
      ldstr "typeArguments"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    NEXT:
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    COND:
      ldloc.1
      ldarg.1
      ldlen
      conv.i4
      blt.s LOOP
      ldarg.0
      ldarg.1
      ldloca.s res
      call void System.RuntimeType::MakeGenericType(class System.Type, class System.Type[], class System.Type&)
      ldloc.0
      ret
    }
    .method public hidebysig virtual instance class System.Type MakeByRefType() cil managed {
      .locals init (class System.Type res)
      ldarg.0
      ldfld native int System.Type::_impl
      ldloca.s res
      call void System.RuntimeType::make_byref_type(native int, class System.Type&)
      ldloc.0
      ret
    }
    .method public hidebysig virtual instance class System.Type MakePointerType() cil managed {
      .locals init (class System.Type res)
      ldarg.0
      ldfld native int System.Type::_impl
      ldloca.s res
      call void System.RuntimeType::make_pointer_type(native int, class System.Type&)
      ldloc.0
      ret
    }
    .method public hidebysig virtual instance class System.Type MakeArrayType() cil managed {
      .locals init (class System.Type res)
      ldarg.0
      ldfld native int System.Type::_impl
      ldc.i4.0
      ldloca.s res
      call void System.RuntimeType::make_array_type(native int, int32, class System.Type&)
      ldloc.0
      ret
    }
    .method public hidebysig virtual instance class System.Type MakeArrayType(int32 rank) cil managed {
      .locals init (class System.Type res)
      ldarg.1
      ldc.i4.1
      bge.s OK
      newobj instance void System.IndexOutOfRangeException::.ctor()
      throw
    OK:
      ldarg.0
      ldfld native int System.Type::_impl
      ldarg.1
      ldloca.s res
      call void System.RuntimeType::make_array_type(native int, int32, class System.Type&)
      ldloc.0
      ret
    }
    .method public hidebysig virtual instance bool IsSubclassOf(class System.Type c) cil managed {
      ldarg.1
      brtrue.s HAVE
      ldstr "c"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    HAVE:
      ldarg.1
      isinst System.RuntimeType
      brtrue.s RUNTIME
      ldc.i4.0
      ret
    RUNTIME:
      ldarg.0
      ldfld native int System.Type::_impl
      ldarg.1
      ldfld native int System.Type::_impl
      call bool System.RuntimeTypeHandle::is_subclass_of(native int, native int)
      ret
    }
    .method public hidebysig virtual instance bool IsAssignableFrom(class System.Type c) cil managed {
      ldarg.1
      isinst System.RuntimeType
      brtrue.s RUNTIME
      ldc.i4.0
      ret
    RUNTIME:
      ldarg.0
      ldfld native int System.Type::_impl
      ldarg.1
      ldfld native int System.Type::_impl
      call bool System.RuntimeTypeHandle::type_is_assignable_from(native int, native int)
      ret
    }
    .method public hidebysig virtual instance bool IsInstanceOfType(object o) cil managed {
      ldarg.0
      ldfld native int System.Type::_impl
      ldarg.1
      call bool System.RuntimeTypeHandle::IsInstanceOfType(native int, object)
      ret
    }
    .method public hidebysig virtual instance class System.Type[] GetInterfaces() cil managed {
      ldarg.0
      ldfld native int System.Type::_impl
      call class System.Type[] System.RuntimeType::GetInterfaces(native int)
      ret
    }
    .method public hidebysig virtual instance class System.Reflection.MethodInfo[] GetMethods(valuetype System.Reflection.BindingFlags bindingAttr) cil managed {
      .locals init (native int utf8, native int list, class System.Reflection.MethodInfo[] result, class System.RuntimeMethodList cached)
      ldarg.0
      ldfld class System.RuntimeMethodList System.RuntimeType::methodList
      stloc.3
      ldloc.3
      brfalse.s FILL
      ldloc.3
      ldfld int32 System.RuntimeMethodList::flags
      ldarg.1
      bne.un.s FILL
      ldloc.3
      ldfld class System.Reflection.MethodInfo[] System.RuntimeMethodList::methods
      call class System.Reflection.MethodInfo[] System.RuntimeMethodList::Copy(class System.Reflection.MethodInfo[])
      ret
    FILL:
      ldarg.0
      ldfld native int System.Type::_impl
      ldc.i4.0
      conv.i
      ldarg.1
      ldc.i4.0
      call native int System.RuntimeType::GetMethodsByName_native(native int, native int, int32, int32)
      stloc.1
      ldloc.1
      call int32 System.RuntimeType::ListLength(native int)
      newarr System.Reflection.MethodInfo
      stloc.2
      ldloc.1
      ldloc.2
      ldc.i4.s 1
      ldarg.0
      ldfld native int System.Type::_impl
      call void System.RuntimeType::FillMembers(native int, object[], int32, native int)
      ldarg.0
      ldarg.1
      ldloc.2
      newobj instance void System.RuntimeMethodList::.ctor(int32, class System.Reflection.MethodInfo[])
      stfld class System.RuntimeMethodList System.RuntimeType::methodList
      ldloc.2
      call class System.Reflection.MethodInfo[] System.RuntimeMethodList::Copy(class System.Reflection.MethodInfo[])
      ret
    }
    .method public hidebysig virtual instance class System.Reflection.MethodInfo GetMethod(string name, valuetype System.Reflection.BindingFlags bindingAttr) cil managed {
      .locals init (native int utf8, native int list, class System.Reflection.MethodInfo[] result)
      ldarg.1
      brtrue.s HAVE_NAME
      ldstr "name"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    HAVE_NAME:
      ldarg.1
      call native int Vexa.SafeStringMarshal::StringToUtf8_icall(string)
      stloc.0
      ldarg.0
      ldfld native int System.Type::_impl
      ldloc.0
      ldarg.2
      ldarg.2
      ldc.i4.1
      and
      ldc.i4.1
      add
      call native int System.RuntimeType::GetMethodsByName_native(native int, native int, int32, int32)
      stloc.1
      ldloc.0
      call void Vexa.SafeStringMarshal::GFree(native int)
      ldloc.1
      call int32 System.RuntimeType::ListLength(native int)
      newarr System.Reflection.MethodInfo
      stloc.2
      ldloc.1
      ldloc.2
      ldc.i4.s 1
      ldarg.0
      ldfld native int System.Type::_impl
      call void System.RuntimeType::FillMembers(native int, object[], int32, native int)
      ldloc.2
      ldlen
      brtrue.s FOUND
      ldnull
      ret
    FOUND:
      ldloc.2
      ldlen
      conv.i4
      ldc.i4.1
      beq.s ONE
      ldstr "Ambiguous match found."
      newobj instance void System.Reflection.AmbiguousMatchException::.ctor(string)
      throw
    ONE:
      ldloc.2
      ldc.i4.0
      ldelem.ref
      ret
    }
    .method public hidebysig virtual instance class System.Reflection.FieldInfo[] GetFields(valuetype System.Reflection.BindingFlags bindingAttr) cil managed {
      .locals init (native int utf8, native int list, class System.Reflection.FieldInfo[] result)
      ldarg.0
      ldfld native int System.Type::_impl
      ldc.i4.0
      conv.i
      ldarg.1
      ldc.i4.0
      call native int System.RuntimeType::GetFields_native(native int, native int, int32, int32)
      stloc.1
      ldloc.1
      call int32 System.RuntimeType::ListLength(native int)
      newarr System.Reflection.FieldInfo
      stloc.2
      ldloc.1
      ldloc.2
      ldc.i4.s 0
      ldarg.0
      ldfld native int System.Type::_impl
      call void System.RuntimeType::FillMembers(native int, object[], int32, native int)
      ldloc.2
      ret
    }
    .method public hidebysig virtual instance class System.Reflection.FieldInfo GetField(string name, valuetype System.Reflection.BindingFlags bindingAttr) cil managed {
      .locals init (native int utf8, native int list, class System.Reflection.FieldInfo[] result)
      ldarg.1
      brtrue.s HAVE_NAME
      ldstr "name"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    HAVE_NAME:
      ldarg.1
      call native int Vexa.SafeStringMarshal::StringToUtf8_icall(string)
      stloc.0
      ldarg.0
      ldfld native int System.Type::_impl
      ldloc.0
      ldarg.2
      ldarg.2
      ldc.i4.1
      and
      ldc.i4.1
      add
      call native int System.RuntimeType::GetFields_native(native int, native int, int32, int32)
      stloc.1
      ldloc.0
      call void Vexa.SafeStringMarshal::GFree(native int)
      ldloc.1
      call int32 System.RuntimeType::ListLength(native int)
      newarr System.Reflection.FieldInfo
      stloc.2
      ldloc.1
      ldloc.2
      ldc.i4.s 0
      ldarg.0
      ldfld native int System.Type::_impl
      call void System.RuntimeType::FillMembers(native int, object[], int32, native int)
      ldloc.2
      ldlen
      brtrue.s FOUND
      ldnull
      ret
    FOUND:
      ldloc.2
      ldc.i4.0
      ldelem.ref
      ret
    }
    .method public hidebysig virtual instance class System.Reflection.ConstructorInfo[] GetConstructors(valuetype System.Reflection.BindingFlags bindingAttr) cil managed {
      .locals init (native int utf8, native int list, class System.Reflection.ConstructorInfo[] result)
      ldarg.0
      ldfld native int System.Type::_impl
      ldarg.1
      call native int System.RuntimeType::GetConstructors_native(native int, int32)
      stloc.1
      ldloc.1
      call int32 System.RuntimeType::ListLength(native int)
      newarr System.Reflection.ConstructorInfo
      stloc.2
      ldloc.1
      ldloc.2
      ldc.i4.s 1
      ldarg.0
      ldfld native int System.Type::_impl
      call void System.RuntimeType::FillMembers(native int, object[], int32, native int)
      ldloc.2
      ret
    }
    .method public hidebysig virtual instance class System.Reflection.PropertyInfo[] GetProperties(valuetype System.Reflection.BindingFlags bindingAttr) cil managed {
      .locals init (native int utf8, native int list, class System.Reflection.PropertyInfo[] result)
      ldarg.0
      ldfld native int System.Type::_impl
      ldc.i4.0
      conv.i
      ldarg.1
      ldc.i4.0
      call native int System.RuntimeType::GetPropertiesByName_native(native int, native int, int32, int32)
      stloc.1
      ldloc.1
      call int32 System.RuntimeType::ListLength(native int)
      newarr System.Reflection.PropertyInfo
      stloc.2
      ldloc.1
      ldloc.2
      ldc.i4.s 2
      ldarg.0
      ldfld native int System.Type::_impl
      call void System.RuntimeType::FillMembers(native int, object[], int32, native int)
      ldloc.2
      ret
    }
    // The type's events and the non-private ones of its base classes, kept
    // when the flags select their accessors' visibility and kind; an
    // inherited static event only with FlattenHierarchy, none inherited with
    // DeclaredOnly.
    .method public hidebysig virtual instance class System.Reflection.EventInfo[] GetEvents(valuetype System.Reflection.BindingFlags bindingAttr) cil managed {
      .locals init (native int utf8, native int list, class System.Reflection.EventInfo[] result, int32 i, int32 kept)
      ldarg.0
      ldfld native int System.Type::_impl
      ldc.i4.0
      conv.i
      ldc.i4.0
      call native int System.RuntimeType::GetEvents_native(native int, native int, int32)
      stloc.1
      ldloc.1
      call int32 System.RuntimeType::ListLength(native int)
      newarr System.Reflection.EventInfo
      stloc.2
      ldloc.1
      ldloc.2
      ldc.i4.s 3
      ldarg.0
      ldfld native int System.Type::_impl
      call void System.RuntimeType::FillMembers(native int, object[], int32, native int)
      br.s COND
    LOOP:
      ldloc.2
      ldloc.3
      ldelem.ref
      ldarg.1
      ldarg.0
      call bool System.Reflection.RuntimeEventInfo::Selected(class System.Reflection.EventInfo, valuetype System.Reflection.BindingFlags, class System.Type)
      brfalse.s NEXT
      ldloc.2
      ldloc.s kept
      ldloc.2
      ldloc.3
      ldelem.ref
      stelem.ref
      ldloc.s kept
      ldc.i4.1
      add
      stloc.s kept
    NEXT:
      ldloc.3
      ldc.i4.1
      add
      stloc.3
    COND:
      ldloc.3
      ldloc.2
      ldlen
      conv.i4
      blt.s LOOP
      ldloc.2
      ldloc.s kept
      call class System.Reflection.EventInfo[] System.Reflection.RuntimeEventInfo::Prefix(class System.Reflection.EventInfo[], int32)
      ret
    }
    .method public hidebysig virtual instance class System.Type[] GetNestedTypes(valuetype System.Reflection.BindingFlags bindingAttr) cil managed {
      .locals init (native int utf8, native int list, class System.Type[] result)
      ldarg.0
      ldfld native int System.Type::_impl
      ldc.i4.0
      conv.i
      ldarg.1
      ldc.i4.0
      call native int System.RuntimeType::GetNestedTypes_native(native int, native int, int32, int32)
      stloc.1
      ldloc.1
      call int32 System.RuntimeType::ListLength(native int)
      newarr System.Type
      stloc.2
      ldloc.1
      ldloc.2
      ldc.i4.s 4
      ldarg.0
      ldfld native int System.Type::_impl
      call void System.RuntimeType::FillMembers(native int, object[], int32, native int)
      ldloc.2
      ret
    }
    .method private hidebysig static int32 ListLength(native int list) cil managed {
      ldarg.0
      ldc.i4.8
      add
      ldind.u4
      ret
    }
    .method private hidebysig static void FillMembers(native int list, object[] dest, int32 kind, native int reftype) cil managed {
      .locals init (int32 i, native int item)
      ldc.i4.0
      stloc.0
      br.s COND
    LOOP:
      ldarg.0
      ldind.i
      ldloc.0
      conv.i
      ldc.i4.8
      mul
      add
      ldind.i
      stloc.1
      ldarg.1
      ldloc.0
      ldarg.2
      switch (FIELD, METHOD, PROPERTY, EVENT, TYPE)
    FIELD:
      ldloc.1
      ldarg.3
      call class System.Reflection.FieldInfo System.Reflection.FieldInfo::internal_from_handle_type(native int, native int)
      br.s STORE
    METHOD:
      ldloc.1
      ldarg.3
      ldc.i4.0
      call class System.Reflection.MethodBase System.Reflection.RuntimeMethodInfo::GetMethodFromHandleInternalType_native(native int, native int, bool)
      br.s STORE
    PROPERTY:
      ldloc.1
      ldarg.3
      call class System.Reflection.PropertyInfo System.Reflection.RuntimePropertyInfo::internal_from_handle_type(native int, native int)
      br.s STORE
    EVENT:
      ldloc.1
      ldarg.3
      call class System.Reflection.EventInfo System.Reflection.RuntimeEventInfo::internal_from_handle_type(native int, native int)
      br.s STORE
    TYPE:
      ldloc.1
      call class System.Type System.Type::internal_from_handle(native int)
    STORE:
      stelem.ref
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    COND:
      ldloc.0
      ldarg.1
      ldlen
      conv.i4
      blt.s LOOP
      ldarg.0
      call void Vexa.RuntimeGPtrArrayHandle::GPtrArrayFree(native int)
      ret
    }
    .method assembly hidebysig static object CreateInstanceInternal(native int type) cil managed internalcall {}
    .method assembly hidebysig static int32 GetCallingConventionFromFunctionPointerInternal(native int type) cil managed internalcall {}
    .method assembly hidebysig static native int GetConstructors_native(native int type, int32 bindingAttr) cil managed internalcall {}
    .method assembly hidebysig static void GetDeclaringType(native int type, class System.Type& res) cil managed internalcall {}
    .method assembly hidebysig static native int GetEvents_native(native int type, native int name, int32 listKind) cil managed internalcall {}
    .method assembly hidebysig static native int GetFields_native(native int type, native int name, int32 bindingAttr, int32 listKind) cil managed internalcall {}
    .method assembly hidebysig static void GetGenericArgumentsInternal(native int type, class System.Type[]& res, bool runtimeArray) cil managed internalcall {}
    .method assembly hidebysig static int32 GetGenericParameterPosition(native int type) cil managed internalcall {}
    .method assembly hidebysig static class System.Type[] GetInterfaces(native int type) cil managed internalcall {}
    .method assembly hidebysig static native int GetMethodsByName_native(native int type, native int name, int32 bindingAttr, int32 listKind) cil managed internalcall {}
    .method assembly hidebysig static void GetName(native int type, string& res) cil managed internalcall {}
    .method assembly hidebysig static void GetNamespace(native int type, string& res) cil managed internalcall {}
    .method assembly hidebysig static native int GetNestedTypes_native(native int type, native int name, int32 bindingAttr, int32 listKind) cil managed internalcall {}
    .method assembly hidebysig static native int GetPropertiesByName_native(native int type, native int name, int32 bindingAttr, int32 listKind) cil managed internalcall {}
    .method assembly hidebysig static bool IsUnmanagedFunctionPointerInternal(native int type) cil managed internalcall {}
    .method assembly hidebysig static void MakeGenericType(class System.Type gt, class System.Type[] types, class System.Type& res) cil managed internalcall {}
    .method assembly hidebysig static void make_array_type(native int type, int32 rank, class System.Type& res) cil managed internalcall {}
    .method assembly hidebysig static void make_byref_type(native int type, class System.Type& res) cil managed internalcall {}
    .method assembly hidebysig static void make_pointer_type(native int type, class System.Type& res) cil managed internalcall {}
  }
}

.namespace System.Reflection {
  .class public abstract auto ansi serializable beforefieldinit MemberInfo extends System.Object {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
    // Whether an attribute of `attributeType` (or derived from it) is applied to this member.
    .method public hidebysig instance bool IsDefined(class System.Type attributeType, bool 'inherit') cil managed {
      ldarg.1
      isinst System.RuntimeType
      brtrue.s RUNTIME
      ldstr "Type must be a type provided by the runtime."
      ldstr "attributeType"
      newobj instance void System.ArgumentException::.ctor(string, string)
      throw
    RUNTIME:
      ldarg.0
      ldarg.1
      ldfld native int System.Type::_impl
      call bool System.Reflection.CustomAttribute::IsDefinedInternal(object, native int)
      ret
    }
    .method public hidebysig newslot specialname virtual instance string get_Name() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance class System.Type get_DeclaringType() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance int32 get_MetadataToken() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
  }
  .class public abstract auto ansi serializable beforefieldinit MethodBase extends System.Reflection.MemberInfo {
    // The method of the calling frame, as declared (never an instantiation).
    // A caller that may be inlined reports the method it was inlined into.
    .method public hidebysig static class System.Reflection.MethodBase GetCurrentMethod() cil managed internalcall noinlining {}
    .method public hidebysig static class System.Reflection.MethodBase GetMethodFromHandle(valuetype System.RuntimeMethodHandle handle) cil managed {
      ldarga.s handle
      ldfld native int System.RuntimeMethodHandle::_value
      ldc.i4.0
      conv.i
      ldc.i4.0
      call class System.Reflection.MethodBase System.Reflection.RuntimeMethodInfo::GetMethodFromHandleInternalType_native(native int, native int, bool)
      ret
    }
    .method public hidebysig newslot virtual instance class System.Reflection.ParameterInfo[] GetParameters() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Reflection.MethodBody GetMethodBody() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance object Invoke(object obj, object[] parameters) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance bool get_IsGenericMethod() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig newslot specialname virtual instance bool get_IsGenericMethodDefinition() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig newslot virtual instance class System.Type[] GetGenericArguments() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
  }
  .class public abstract auto ansi serializable beforefieldinit MethodInfo extends System.Reflection.MethodBase {
    .method public hidebysig newslot specialname virtual instance class System.Type get_ReturnType() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Reflection.MethodInfo GetGenericMethodDefinition() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance class System.Reflection.ParameterInfo get_ReturnParameter() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .property instance class System.Reflection.ParameterInfo ReturnParameter() {
      .get instance class System.Reflection.ParameterInfo System.Reflection.MethodInfo::get_ReturnParameter()
    }
    .method public hidebysig newslot virtual instance class System.Reflection.MethodInfo MakeGenericMethod(class System.Type[] typeArguments) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
  }
  // The runtime's method objects: the VexaMethod at 16, as every reflection
  // object's record; then the name (filled on demand) and the reflected type.
  .class public sealed sequential ansi beforefieldinit RuntimeMethodInfo extends System.Reflection.MethodInfo {
    .field assembly native int mhandle
    .field assembly string name
    .field assembly class System.RuntimeType reftype
    .method public hidebysig specialname virtual instance int32 get_MetadataToken() cil managed {
      ldarg.0
      call int32 System.Reflection.RuntimeMethodInfo::get_metadata_token(class System.Reflection.RuntimeMethodInfo)
      ret
    }
    .method public hidebysig virtual instance class System.Reflection.ParameterInfo[] GetParameters() cil managed {
      ldarg.0
      ldfld native int System.Reflection.RuntimeMethodInfo::mhandle
      ldarg.0
      call class System.Reflection.ParameterInfo[] System.Reflection.VexaMethodInfo::get_parameter_info(native int, class System.Reflection.MemberInfo)
      ret
    }
    .method public hidebysig virtual instance class System.Reflection.MethodBody GetMethodBody() cil managed {
      ldarg.0
      ldfld native int System.Reflection.RuntimeMethodInfo::mhandle
      call class System.Reflection.MethodBody System.Reflection.RuntimeMethodInfo::GetMethodBodyInternal(native int)
      ret
    }
    .method public hidebysig virtual instance class System.Reflection.MethodInfo MakeGenericMethod(class System.Type[] typeArguments) cil managed {
      ldarg.0
      ldarg.1
      call instance class System.Reflection.MethodInfo System.Reflection.RuntimeMethodInfo::MakeGenericMethod_impl(class System.Type[])
      ret
    }
    .method public hidebysig specialname virtual instance string get_Name() cil managed {
      ldarg.0
      ldfld string System.Reflection.RuntimeMethodInfo::name
      dup
      brtrue.s DONE
      pop
      ldarg.0
      call string System.Reflection.RuntimeMethodInfo::get_name(class System.Reflection.MethodBase)
    DONE:
      ret
    }
    .method public hidebysig specialname virtual instance class System.Type get_DeclaringType() cil managed {
      .locals init (valuetype System.Reflection.VexaMethodInfo info)
      ldarg.0
      ldfld native int System.Reflection.RuntimeMethodInfo::mhandle
      ldloca.s info
      call void System.Reflection.VexaMethodInfo::get_method_info(native int, valuetype System.Reflection.VexaMethodInfo&)
      ldloca.s info
      ldfld class System.RuntimeType System.Reflection.VexaMethodInfo::parent
      ret
    }
    .method public hidebysig specialname virtual instance class System.Type get_ReturnType() cil managed {
      .locals init (valuetype System.Reflection.VexaMethodInfo info)
      ldarg.0
      ldfld native int System.Reflection.RuntimeMethodInfo::mhandle
      ldloca.s info
      call void System.Reflection.VexaMethodInfo::get_method_info(native int, valuetype System.Reflection.VexaMethodInfo&)
      ldloca.s info
      ldfld class System.RuntimeType System.Reflection.VexaMethodInfo::ret
      ret
    }
    .method public hidebysig specialname virtual instance bool get_IsGenericMethod() cil managed {
      ldarg.0
      call bool System.Reflection.RuntimeMethodInfo::get_IsGenericMethod(class System.Reflection.RuntimeMethodInfo)
      ret
    }
    .method public hidebysig specialname virtual instance bool get_IsGenericMethodDefinition() cil managed {
      ldarg.0
      call bool System.Reflection.RuntimeMethodInfo::get_IsGenericMethodDefinition(class System.Reflection.RuntimeMethodInfo)
      ret
    }
    .method public hidebysig virtual instance class System.Type[] GetGenericArguments() cil managed {
      ldarg.0
      call class System.Type[] System.Reflection.RuntimeMethodInfo::GetGenericArguments(class System.Reflection.RuntimeMethodInfo)
      ret
    }
    .method public hidebysig virtual instance class System.Reflection.MethodInfo GetGenericMethodDefinition() cil managed {
      ldarg.0
      call class System.Reflection.MethodInfo System.Reflection.RuntimeMethodInfo::GetGenericMethodDefinition_impl(class System.Reflection.RuntimeMethodInfo)
      dup
      brtrue.s DONE
      newobj instance void System.InvalidOperationException::.ctor()
      throw
    DONE:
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
        call instance object System.Reflection.RuntimeMethodInfo::InternalInvoke(object, native int*, class System.Exception&)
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
    // The return value as a parameter at position -1: its type, and the
    // marshalling description and attributes of the method's parameter row 0.
    .method public hidebysig specialname virtual instance class System.Reflection.ParameterInfo get_ReturnParameter() cil managed {
      ldnull
      ldarg.0
      callvirt instance class System.Type System.Reflection.MethodInfo::get_ReturnType()
      ldc.i4.m1
      ldc.i4.0
      ldnull
      ldarg.0
      ldarg.0
      ldfld native int System.Reflection.RuntimeMethodInfo::mhandle
      call class System.Runtime.InteropServices.MarshalAsAttribute System.Reflection.VexaMethodInfo::get_retval_marshal(native int)
      newobj instance void System.Reflection.RuntimeParameterInfo::.ctor(string, class System.Type, int32, int32, object, class System.Reflection.MemberInfo, object)
      ret
    }
    // The first declaration of this virtual method in the class hierarchy.
    .method public hidebysig newslot virtual instance class System.Reflection.MethodInfo GetBaseDefinition() cil managed {
      ldarg.0
      ldc.i4.1
      call class System.Reflection.MethodInfo System.Reflection.RuntimeMethodInfo::get_base_method(class System.Reflection.RuntimeMethodInfo, bool)
      ret
    }
    .method assembly hidebysig static class System.Reflection.MethodInfo get_base_method(class System.Reflection.RuntimeMethodInfo method, bool definition) cil managed internalcall {}
    // The platform-invoke flags, entry point and library of the method's ImplMap row.
    .method assembly hidebysig static void GetPInvoke(class System.Reflection.RuntimeMethodInfo method, [out] int32& flags, [out] string& entryPoint, [out] string& dllName) cil managed internalcall {}
    .method assembly hidebysig static string get_name(class System.Reflection.MethodBase method) cil managed internalcall {}
    .method assembly hidebysig static bool get_IsGenericMethod(class System.Reflection.RuntimeMethodInfo method) cil managed internalcall {}
    .method assembly hidebysig static bool get_IsGenericMethodDefinition(class System.Reflection.RuntimeMethodInfo method) cil managed internalcall {}
    .method assembly hidebysig static class System.Type[] GetGenericArguments(class System.Reflection.RuntimeMethodInfo method) cil managed internalcall {}
    .method assembly hidebysig static class System.Reflection.MethodInfo GetGenericMethodDefinition_impl(class System.Reflection.RuntimeMethodInfo method) cil managed internalcall {}
    .method assembly hidebysig instance object InternalInvoke(object obj, native int* args, [out] class System.Exception& exc) cil managed internalcall {}
    .method assembly hidebysig static int32 get_metadata_token(class System.Reflection.RuntimeMethodInfo method) cil managed internalcall {}
    .method assembly hidebysig static class System.Reflection.MethodBody GetMethodBodyInternal(native int handle) cil managed internalcall {}
    .method assembly hidebysig instance class System.Reflection.MethodInfo MakeGenericMethod_impl(class System.Type[] types) cil managed internalcall {}
    .method assembly hidebysig static class System.Reflection.MethodBase GetMethodFromHandleInternalType_native(native int handle, native int 'type', bool genericCheck) cil managed internalcall {}
  }
  .class public abstract auto ansi serializable beforefieldinit FieldInfo extends System.Reflection.MemberInfo {
    .method public hidebysig newslot virtual instance object GetValue(object obj) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance void SetValue(object obj, object 'value') cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance class System.Type get_FieldType() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance object GetRawConstantValue() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance int32 get_Attributes() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig specialname instance bool get_IsStatic() cil managed {
      ldarg.0
      callvirt instance int32 System.Reflection.FieldInfo::get_Attributes()
      ldc.i4.s 0x10
      and
      ldc.i4.0
      cgt.un
      ret
    }
    .method public hidebysig specialname instance bool get_IsInitOnly() cil managed {
      ldarg.0
      callvirt instance int32 System.Reflection.FieldInfo::get_Attributes()
      ldc.i4.s 0x20
      and
      ldc.i4.0
      cgt.un
      ret
    }
    .method public hidebysig specialname instance bool get_IsLiteral() cil managed {
      ldarg.0
      callvirt instance int32 System.Reflection.FieldInfo::get_Attributes()
      ldc.i4.s 0x40
      and
      ldc.i4.0
      cgt.un
      ret
    }
    .method public hidebysig newslot virtual instance class System.Type[] GetRequiredCustomModifiers() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Type[] GetOptionalCustomModifiers() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static class System.Reflection.FieldInfo GetFieldFromHandle(valuetype System.RuntimeFieldHandle handle) cil managed {
      ldarga.s handle
      ldfld native int System.RuntimeFieldHandle::_value
      dup
      brtrue.s HAVE
      ldstr "The handle is invalid."
      newobj instance void System.ArgumentException::.ctor(string)
      throw
    HAVE:
      ldc.i4.0
      conv.i
      call class System.Reflection.FieldInfo System.Reflection.FieldInfo::internal_from_handle_type(native int, native int)
      ret
    }
    // The field object of a field handle seen through `type` (null when the
    // field is not declared in `type` or one of its parents); a null type
    // means the declaring type.
    .method assembly hidebysig static class System.Reflection.FieldInfo internal_from_handle_type(native int field, native int 'type') cil managed internalcall {}
    // The MarshalAs attribute of the field's marshalling metadata, or null.
    .method assembly hidebysig instance class System.Runtime.InteropServices.MarshalAsAttribute get_marshal_info() cil managed internalcall {}
  }

  .class public auto ansi sealed BindingFlags extends System.Enum {
    .field public specialname rtspecialname int32 value__
    .field public static literal valuetype System.Reflection.BindingFlags Default = int32(0x00)
    .field public static literal valuetype System.Reflection.BindingFlags IgnoreCase = int32(0x01)
    .field public static literal valuetype System.Reflection.BindingFlags DeclaredOnly = int32(0x02)
    .field public static literal valuetype System.Reflection.BindingFlags Instance = int32(0x04)
    .field public static literal valuetype System.Reflection.BindingFlags Static = int32(0x08)
    .field public static literal valuetype System.Reflection.BindingFlags Public = int32(0x10)
    .field public static literal valuetype System.Reflection.BindingFlags NonPublic = int32(0x20)
    .field public static literal valuetype System.Reflection.BindingFlags FlattenHierarchy = int32(0x40)
  }

  // What Invoke throws when the invoked method throws: the method's exception
  // as the ordinary inner one, so that ToString and the unhandled-exception
  // report show it.
  .class public sealed auto ansi serializable beforefieldinit TargetInvocationException extends System.ApplicationException {
    .method public hidebysig specialname rtspecialname instance void .ctor(class System.Exception inner) cil managed {
      ldarg.0
      ldstr "Exception has been thrown by the target of an invocation."
      ldarg.1
      call instance void System.ApplicationException::.ctor(string, class System.Exception)
      ret
    }
  }
  .class public sealed auto ansi serializable beforefieldinit TargetParameterCountException extends System.ApplicationException {
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.ApplicationException::.ctor(string)
      ret
    }
  }

  // The argument block of an invoke through reflection: one pointer per
  // parameter, to the argument's slot in the caller's array for a reference,
  // to the boxed value's payload for a value type (so that a by-reference
  // argument is written back into its box). The block lives on the caller's
  // stack, whose conservative scan keeps the array and the boxes in place.
  .class private abstract auto ansi sealed beforefieldinit MethodInvoker extends System.Object {
    // The argument count, or TargetParameterCountException when the array does not match.
    .method assembly hidebysig static int32 CheckCount(class System.Reflection.ParameterInfo[] ps, object[] args) cil managed {
      .locals init (int32 given)
      ldarg.1
      brfalse.s NONE
      ldarg.1
      ldlen
      conv.i4
      stloc.0
    NONE:
      ldloc.0
      ldarg.0
      ldlen
      conv.i4
      beq.s OK
      ldstr "Parameter count mismatch."
      newobj instance void System.Reflection.TargetParameterCountException::.ctor(string)
      throw
    OK:
      ldloc.0
      ret
    }
    // The objects the call reads its arguments from, one per parameter: the
    // caller's argument, the parameter type's zero value for a null value-type
    // argument, or the argument widened to the parameter's primitive type.
    // `block` gets the address of each (a value type's payload, else the
    // reference). The caller's array is left as it is; WriteBack copies the
    // by-reference results into it after the call.
    .method assembly hidebysig static object[] PrepareArguments(class System.Reflection.ParameterInfo[] ps, object[] args, native int* block) cil managed {
      .locals init (int32 i, class System.Type t, object a, object[] passed)
      ldarg.0
      ldlen
      conv.i4
      newarr System.Object
      stloc.3
      br COND
    LOOP:
      ldarg.0
      ldloc.0
      ldelem.ref
      callvirt instance class System.Type System.Reflection.ParameterInfo::get_ParameterType()
      stloc.1
      ldloc.1
      callvirt instance bool System.Type::get_IsByRef()
      brfalse.s BYVAL
      ldloc.1
      callvirt instance class System.Type System.Type::GetElementType()
      stloc.1
    BYVAL:
      ldloc.1
      callvirt instance bool System.Type::get_IsPointer()
      brfalse.s NOT_POINTER
      newobj instance void System.NotSupportedException::.ctor()
      throw
    NOT_POINTER:
      ldarg.1
      ldloc.0
      ldelem.ref
      stloc.2
      ldloc.2
      brtrue.s CHECK
      ldloc.1
      call instance bool System.Type::get_IsValueType()
      brfalse.s STORE
      ldloc.1
      ldfld native int System.Type::_impl
      call object System.RuntimeType::CreateInstanceInternal(native int)
      stloc.2
      br.s STORE
    CHECK:
      ldloc.1
      ldloc.2
      callvirt instance bool System.Type::IsInstanceOfType(object)
      brtrue.s STORE
      ldloc.1
      ldloc.2
      call object System.Reflection.MethodInvoker::Widen(class System.Type, object)
      stloc.2
    STORE:
      ldloc.3
      ldloc.0
      ldloc.2
      stelem.ref
      ldarg.2
      ldloc.0
      conv.i
      ldc.i4.8
      mul
      add
      ldloc.3
      ldloc.0
      ldelema System.Object
      ldloc.1
      call instance bool System.Type::get_IsValueType()
      brfalse.s REFERENCE
      // The payload follows the two-word object header.
      ldind.i
      ldc.i4.8
      ldc.i4.2
      mul
      add
      br.s PUT
    REFERENCE:
      conv.u
    PUT:
      stind.i
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    COND:
      ldloc.0
      ldarg.0
      ldlen
      conv.i4
      blt LOOP
      ldloc.3
      ret
    }
    // `a` as a box of the value type `t` when its primitive value widens to
    // `t` (byte to int, int to long, int or float to double, an enum to its
    // underlying type ...): the element store of a one-element array of `t`
    // converts exactly those and refuses narrowing, sign changes and reals to
    // integers. Anything else is ArgumentException.
    .method assembly hidebysig static object Widen(class System.Type t, object a) cil managed {
      .locals init (class System.Array one, int32 length)
      ldarg.0
      call instance bool System.Type::get_IsValueType()
      brfalse.s REFUSE
      ldc.i4.1
      stloc.1
      ldloca.s one
      ldarg.0
      ldfld native int System.Type::_impl
      ldc.i4.1
      ldloca.s length
      conv.u
      ldc.i4.0
      conv.u
      call void System.Array::InternalCreate(class System.Array&, native int, int32, int32*, int32*)
      .try {
        ldloc.0
        ldarg.1
        ldc.i4.0
        call instance void System.Array::SetValueImpl(object, int32)
        leave.s STORED
      } catch System.Exception {
        pop
        leave.s REFUSE
      }
    STORED:
      ldloc.0
      ldc.i4.0
      call instance object System.Array::GetValueImpl(int32)
      ret
    REFUSE:
      ldstr "Object of the argument's type cannot be converted to the parameter's type."
      newobj instance void System.ArgumentException::.ctor(string)
      throw
    }
    // Puts what a by-reference parameter holds after the call into the
    // caller's array.
    .method assembly hidebysig static void WriteBack(class System.Reflection.ParameterInfo[] ps, object[] args, object[] passed) cil managed {
      .locals init (int32 i)
      br.s COND
    LOOP:
      ldarg.0
      ldloc.0
      ldelem.ref
      callvirt instance class System.Type System.Reflection.ParameterInfo::get_ParameterType()
      callvirt instance bool System.Type::get_IsByRef()
      brfalse.s NEXT
      ldarg.1
      ldloc.0
      ldarg.2
      ldloc.0
      ldelem.ref
      stelem.ref
    NEXT:
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    COND:
      ldloc.0
      ldarg.0
      ldlen
      conv.i4
      blt.s LOOP
      ret
    }
  }

  // The property and event records the runtime fills.
  .class private sequential ansi sealed beforefieldinit VexaPropertyInfo extends System.ValueType {
    .field assembly class System.Type parent
    .field assembly class System.Type declaring_type
    .field assembly string name
    .field assembly class System.Reflection.MethodInfo get_method
    .field assembly class System.Reflection.MethodInfo set_method
    .field assembly int32 attrs
  }
  .class private sequential ansi sealed beforefieldinit VexaEventInfo extends System.ValueType {
    .field assembly class System.Type declaring_type
    .field assembly class System.Type reflected_type
    .field assembly string name
    .field assembly class System.Reflection.MethodInfo add_method
    .field assembly class System.Reflection.MethodInfo remove_method
    .field assembly class System.Reflection.MethodInfo raise_method
    .field assembly int32 attrs
    .field assembly class System.Reflection.MethodInfo[] other_methods
  }
}

.namespace System {
  // A method list of a type and the binding flags it was made for; never
  // changed once made, so a reader sees both or neither.
  .class private sealed auto ansi beforefieldinit RuntimeMethodList extends System.Object {
    .field assembly initonly int32 flags
    .field assembly initonly class System.Reflection.MethodInfo[] methods
    .method assembly hidebysig specialname rtspecialname instance void .ctor(int32 flags, class System.Reflection.MethodInfo[] methods) cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ldarg.0
      ldarg.1
      stfld int32 System.RuntimeMethodList::flags
      ldarg.0
      ldarg.2
      stfld class System.Reflection.MethodInfo[] System.RuntimeMethodList::methods
      ret
    }
    .method assembly hidebysig static class System.Reflection.MethodInfo[] Copy(class System.Reflection.MethodInfo[] methods) cil managed {
      .locals init (class System.Reflection.MethodInfo[] copy, int32 i)
      ldarg.0
      ldlen
      conv.i4
      newarr System.Reflection.MethodInfo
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
      ldloc.0
      ldlen
      conv.i4
      blt.s LOOP
      ldloc.0
      ret
    }
  }
}

// The foundation services the core library's support types reach.
.namespace Vexa {
  .class private abstract auto ansi sealed beforefieldinit RuntimeGPtrArrayHandle extends System.Object {
    .method assembly hidebysig static void GPtrArrayFree(native int 'array') cil managed internalcall {}
  }
  .class private abstract auto ansi sealed beforefieldinit SafeStringMarshal extends System.Object {
    .method assembly hidebysig static native int StringToUtf8_icall(string str) cil managed internalcall {}
    .method assembly hidebysig static void GFree(native int ptr) cil managed internalcall {}
  }
  .class private abstract auto ansi sealed beforefieldinit RuntimeClassHandle extends System.Object {
    .method assembly hidebysig static native int GetTypeFromClass(native int klass) cil managed internalcall {}
  }
}
