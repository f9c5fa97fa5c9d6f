// Classes the loader and the start-up look up by name: the load contexts,
// reflection's assembly classes, the assembly attributes the loader reads, the
// stack-frame record, the marshal class and the generic collection interfaces
// that vectors implement.
.namespace System.Runtime.Loader {
  .class public sequential ansi beforefieldinit AssemblyLoadContext extends System.Object {
    .field private native int _nativeAssemblyLoadContext
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
    // The Resolving event's handlers (null while nobody listens).
    .field private class System.'Func`3'<class System.Runtime.Loader.AssemblyLoadContext, class System.Reflection.AssemblyName, class System.Reflection.Assembly> _resolving
    .field private static class System.Runtime.Loader.AssemblyLoadContext s_default

    // Binds the new object to a native load context (the runtime's default
    // one when isDefault is set).
    .method private hidebysig specialname rtspecialname instance void .ctor(bool isDefault) cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ldarg.0
      ldarg.0
      ldc.i4.2
      call native int System.Runtime.InteropServices.GCHandle::InternalAlloc(object, valuetype System.Runtime.InteropServices.GCHandleType)
      ldc.i4.0
      conv.i
      ldarg.1
      ldc.i4.0
      call native int System.Runtime.Loader.AssemblyLoadContext::InternalInitializeNativeALC(native int, native int, bool, bool)
      stfld native int System.Runtime.Loader.AssemblyLoadContext::_nativeAssemblyLoadContext
      ret
    }
    .method private hidebysig static native int
            InternalInitializeNativeALC(native int thisHandlePtr, native int pName, bool representsTPALoadContext,
                                        bool isCollectible) cil managed internalcall {}
    .method private hidebysig static class System.Reflection.Assembly
            InternalLoadFile(native int nativeAssemblyLoadContext, string assemblyFile,
                             valuetype System.Threading.StackCrawlMark& stackMark) cil managed internalcall {}

    // The context of the application's own assemblies, made on first use.
    .method public hidebysig specialname static class System.Runtime.Loader.AssemblyLoadContext get_Default() cil managed {
      ldsfld class System.Runtime.Loader.AssemblyLoadContext System.Runtime.Loader.AssemblyLoadContext::s_default
      brtrue.s MADE
      ldc.i4.1
      newobj instance void System.Runtime.Loader.AssemblyLoadContext::.ctor(bool)
      stsfld class System.Runtime.Loader.AssemblyLoadContext System.Runtime.Loader.AssemblyLoadContext::s_default
    MADE:
      ldsfld class System.Runtime.Loader.AssemblyLoadContext System.Runtime.Loader.AssemblyLoadContext::s_default
      ret
    }
    .property class System.Runtime.Loader.AssemblyLoadContext Default() {
      .get class System.Runtime.Loader.AssemblyLoadContext System.Runtime.Loader.AssemblyLoadContext::get_Default()
    }

    // Loads the assembly file at an absolute path into this context.
    .method public hidebysig reqsecobj instance class System.Reflection.Assembly LoadFromAssemblyPath(string assemblyPath) cil managed noinlining {
      .locals init (valuetype System.Threading.StackCrawlMark mark)
      ldc.i4.1
      stloc.0
      ldarg.0
      ldfld native int System.Runtime.Loader.AssemblyLoadContext::_nativeAssemblyLoadContext
      ldarg.1
      ldloca.s mark
      call class System.Reflection.Assembly System.Runtime.Loader.AssemblyLoadContext::InternalLoadFile(native int, string, valuetype System.Threading.StackCrawlMark&)
      ret
    }

    .method public hidebysig specialname instance void add_Resolving(class System.'Func`3'<class System.Runtime.Loader.AssemblyLoadContext, class System.Reflection.AssemblyName, class System.Reflection.Assembly> 'value') cil managed {
      ldarg.0
      ldarg.0
      ldfld class System.'Func`3'<class System.Runtime.Loader.AssemblyLoadContext, class System.Reflection.AssemblyName, class System.Reflection.Assembly> System.Runtime.Loader.AssemblyLoadContext::_resolving
      ldarg.1
      call class System.Delegate System.Delegate::Combine(class System.Delegate, class System.Delegate)
      castclass class System.'Func`3'<class System.Runtime.Loader.AssemblyLoadContext, class System.Reflection.AssemblyName, class System.Reflection.Assembly>
      stfld class System.'Func`3'<class System.Runtime.Loader.AssemblyLoadContext, class System.Reflection.AssemblyName, class System.Reflection.Assembly> System.Runtime.Loader.AssemblyLoadContext::_resolving
      ret
    }
    .method public hidebysig specialname instance void remove_Resolving(class System.'Func`3'<class System.Runtime.Loader.AssemblyLoadContext, class System.Reflection.AssemblyName, class System.Reflection.Assembly> 'value') cil managed {
      ldarg.0
      ldarg.0
      ldfld class System.'Func`3'<class System.Runtime.Loader.AssemblyLoadContext, class System.Reflection.AssemblyName, class System.Reflection.Assembly> System.Runtime.Loader.AssemblyLoadContext::_resolving
      ldarg.1
      call class System.Delegate System.Delegate::Remove(class System.Delegate, class System.Delegate)
      castclass class System.'Func`3'<class System.Runtime.Loader.AssemblyLoadContext, class System.Reflection.AssemblyName, class System.Reflection.Assembly>
      stfld class System.'Func`3'<class System.Runtime.Loader.AssemblyLoadContext, class System.Reflection.AssemblyName, class System.Reflection.Assembly> System.Runtime.Loader.AssemblyLoadContext::_resolving
      ret
    }
    // Raised when an assembly is found nowhere else; a handler returns the
    // assembly or null.
    .event class System.'Func`3'<class System.Runtime.Loader.AssemblyLoadContext, class System.Reflection.AssemblyName, class System.Reflection.Assembly> Resolving {
      .addon instance void System.Runtime.Loader.AssemblyLoadContext::add_Resolving(class System.'Func`3'<class System.Runtime.Loader.AssemblyLoadContext, class System.Reflection.AssemblyName, class System.Reflection.Assembly>)
      .removeon instance void System.Runtime.Loader.AssemblyLoadContext::remove_Resolving(class System.'Func`3'<class System.Runtime.Loader.AssemblyLoadContext, class System.Reflection.AssemblyName, class System.Reflection.Assembly>)
    }

    // The simple name of a display name: the text before the first ','.
    .method private hidebysig static string SimpleName(string displayName) cil managed {
      .locals init (int32 n, char[] chars, int32 i)
    FIND:
      ldloc.0
      ldarg.0
      callvirt instance int32 System.String::get_Length()
      bge.s FOUND
      ldarg.0
      ldloc.0
      callvirt instance char System.String::get_Chars(int32)
      ldc.i4.s 44
      beq.s FOUND
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s FIND
    FOUND:
      ldloc.0
      newarr System.Char
      stloc.1
    COPY:
      ldloc.2
      ldloc.0
      bge.s COPIED
      ldloc.1
      ldloc.2
      ldarg.0
      ldloc.2
      callvirt instance char System.String::get_Chars(int32)
      stelem.i2
      ldloc.2
      ldc.i4.1
      add
      stloc.2
      br.s COPY
    COPIED:
      ldloc.1
      newobj instance void System.String::.ctor(char[])
      ret
    }
    .method private hidebysig static class System.Reflection.Assembly
            OnAssemblyResolve(class System.Reflection.Assembly requestingAssembly, string assemblyFullName) cil managed {
      ldnull
      ret
    }
    .method private hidebysig static class System.Reflection.Assembly
            OnTypeResolve(class System.Reflection.Assembly requestingAssembly, string typeName) cil managed {
      ldnull
      ret
    }
    .method private hidebysig static class System.Reflection.Assembly
            VexaResolveUsingLoad(native int gchAssemblyLoadContext, string assemblyName) cil managed {
      ldnull
      ret
    }
    .method private hidebysig static class System.Reflection.Assembly
            VexaResolveUsingResolveSatelliteAssembly(native int gchAssemblyLoadContext, string assemblyName) cil managed {
      ldnull
      ret
    }
    // The Resolving event of the context behind the handle (0: the default
    // context), with the wanted name; null when nobody listens.
    .method private hidebysig static class System.Reflection.Assembly
            VexaResolveUsingResolvingEvent(native int gchAssemblyLoadContext, string assemblyName) cil managed {
      // The handlers run in the order they were added; the first that
      // answers an assembly wins and the rest are not asked.
      .maxstack 4
      .locals init (class System.Runtime.Loader.AssemblyLoadContext context, class System.Delegate[] handlers,
                    class System.Reflection.AssemblyName name, int32 i, class System.Reflection.Assembly found)
      ldarg.0
      brtrue.s OTHER
      call class System.Runtime.Loader.AssemblyLoadContext System.Runtime.Loader.AssemblyLoadContext::get_Default()
      br.s KNOWN
    OTHER:
      ldarg.0
      call object System.Runtime.InteropServices.GCHandle::InternalGet(native int)
      isinst System.Runtime.Loader.AssemblyLoadContext
    KNOWN:
      stloc.0
      ldloc.0
      brfalse.s NONE
      ldloc.0
      ldfld class System.'Func`3'<class System.Runtime.Loader.AssemblyLoadContext, class System.Reflection.AssemblyName, class System.Reflection.Assembly> System.Runtime.Loader.AssemblyLoadContext::_resolving
      dup
      brfalse.s NO_HANDLERS
      callvirt instance class System.Delegate[] System.Delegate::GetInvocationList()
      stloc.1
      newobj instance void System.Reflection.AssemblyName::.ctor()
      stloc.2
      ldloc.2
      ldarg.1
      call string System.Runtime.Loader.AssemblyLoadContext::SimpleName(string)
      callvirt instance void System.Reflection.AssemblyName::set_Name(string)
    NEXT:
      ldloc.3
      ldloc.1
      ldlen
      conv.i4
      bge.s NONE
      ldloc.1
      ldloc.3
      ldelem.ref
      castclass class System.'Func`3'<class System.Runtime.Loader.AssemblyLoadContext, class System.Reflection.AssemblyName, class System.Reflection.Assembly>
      ldloc.0
      ldloc.2
      callvirt instance !2 class System.'Func`3'<class System.Runtime.Loader.AssemblyLoadContext, class System.Reflection.AssemblyName, class System.Reflection.Assembly>::Invoke(!0, !1)
      stloc.s found
      ldloc.s found
      brfalse.s AGAIN
      ldloc.s found
      ret
    AGAIN:
      ldloc.3
      ldc.i4.1
      add
      stloc.3
      br.s NEXT
    NO_HANDLERS:
      pop
    NONE:
      ldnull
      ret
    }
    // Unmanaged-library resolution: no handle found.
    .method private hidebysig static void
            VexaResolveUnmanagedDll(string unmanagedDllName, native int gchManagedAssemblyLoadContext,
                                    native int& dll) cil managed {
      ldarg.2
      ldc.i4.0
      conv.i
      stind.i
      ret
    }
    .method private hidebysig static void
            VexaResolveUnmanagedDllUsingEvent(string unmanagedDllName, class System.Reflection.Assembly assembly,
                                              native int gchManagedAssemblyLoadContext, native int& dll) cil managed {
      ldarg.3
      ldc.i4.0
      conv.i
      stind.i
      ret
    }
  }
}

.namespace System.Reflection {
  .class public abstract auto ansi serializable beforefieldinit Assembly extends System.Object {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
    .method public hidebysig static class System.Reflection.Assembly GetExecutingAssembly() cil managed internalcall {}
    .method public hidebysig static class System.Reflection.Assembly GetCallingAssembly() cil managed internalcall {}
    .method private hidebysig static class System.Reflection.Assembly GetEntryAssemblyNative() cil managed internalcall {}
    .method public hidebysig static class System.Reflection.Assembly GetEntryAssembly() cil managed {
      call class System.Reflection.Assembly System.Reflection.Assembly::GetEntryAssemblyNative()
      ret
    }
    // A type by name in this assembly (or in `module` when given); null or,
    // with throwOnError, an exception when it is not there.
    .method assembly hidebysig static class System.Type InternalGetType(class System.Reflection.Assembly 'assembly', class System.Reflection.Module 'module', string name, bool throwOnError, bool ignoreCase) cil managed internalcall {}
    .method public hidebysig newslot virtual instance class System.Type GetType(string name) cil managed {
      ldarg.0
      ldarg.1
      ldc.i4.0
      ldc.i4.0
      callvirt instance class System.Type System.Reflection.Assembly::GetType(string, bool, bool)
      ret
    }
    .method public hidebysig newslot virtual instance class System.Type GetType(string name, bool throwOnError) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      ldc.i4.0
      callvirt instance class System.Type System.Reflection.Assembly::GetType(string, bool, bool)
      ret
    }
    .method public hidebysig newslot virtual instance class System.Type GetType(string name, bool throwOnError, bool ignoreCase) cil managed {
      ldarg.0
      ldnull
      ldarg.1
      ldarg.2
      ldarg.3
      call class System.Type System.Reflection.Assembly::InternalGetType(class System.Reflection.Assembly, class System.Reflection.Module, string, bool, bool)
      ret
    }
    // The types visible outside the assembly.
    .method public hidebysig newslot virtual instance class System.Type[] GetExportedTypes() cil managed {
      ldarg.0
      castclass System.Reflection.RuntimeAssembly
      call class System.Type[] System.Reflection.RuntimeAssembly::GetExportedTypes(class System.Reflection.RuntimeAssembly)
      ret
    }
    // The types other assemblies now define in this one's name.
    .method public hidebysig newslot virtual instance class System.Type[] GetForwardedTypes() cil managed {
      ldarg.0
      castclass System.Reflection.RuntimeAssembly
      call class System.Type[] System.Reflection.RuntimeAssembly::GetTopLevelForwardedTypes(class System.Reflection.RuntimeAssembly)
      ret
    }
    .method public hidebysig newslot virtual instance class System.Reflection.Module[] GetModules() cil managed {
      ldarg.0
      castclass System.Reflection.RuntimeAssembly
      call class System.Reflection.Module[] System.Reflection.RuntimeAssembly::GetModulesInternal(class System.Reflection.RuntimeAssembly)
      ret
    }
    // Every type the manifest module defines.
    .method public hidebysig newslot virtual instance class System.Type[] GetTypes() cil managed {
      ldarg.0
      callvirt instance class System.Reflection.Module System.Reflection.Assembly::get_ManifestModule()
      callvirt instance class System.Type[] System.Reflection.Module::GetTypes()
      ret
    }
    .method public hidebysig newslot specialname virtual instance class System.Reflection.Module get_ManifestModule() cil managed {
      ldarg.0
      castclass System.Reflection.RuntimeAssembly
      call class System.Reflection.Module System.Reflection.RuntimeAssembly::GetManifestModuleInternal(class System.Reflection.RuntimeAssembly)
      ret
    }
    // The entry point, or null for a library.
    .method public hidebysig newslot specialname virtual instance class System.Reflection.MethodInfo get_EntryPoint() cil managed {
      ldarg.0
      castclass System.Reflection.RuntimeAssembly
      call class System.Reflection.MethodInfo System.Reflection.RuntimeAssembly::GetEntryPoint(class System.Reflection.RuntimeAssembly)
      ret
    }
    .method public hidebysig newslot specialname virtual instance string get_Location() cil managed {
      ldarg.0
      ldc.i4.1
      call instance string System.Reflection.Assembly::Info(int32)
      ret
    }
    .method public hidebysig newslot specialname virtual instance string get_CodeBase() cil managed {
      ldarg.0
      ldc.i4.2
      call instance string System.Reflection.Assembly::Info(int32)
      ret
    }
    .method public hidebysig newslot specialname virtual instance string get_FullName() cil managed {
      ldarg.0
      ldc.i4.3
      call instance string System.Reflection.Assembly::Info(int32)
      ret
    }
    .method public hidebysig newslot specialname virtual instance string get_ImageRuntimeVersion() cil managed {
      ldarg.0
      ldc.i4.4
      call instance string System.Reflection.Assembly::Info(int32)
      ret
    }
    .method private hidebysig instance string Info(int32 kind) cil managed {
      ldarg.0
      castclass System.Reflection.RuntimeAssembly
      ldarg.1
      call string System.Reflection.RuntimeAssembly::GetInfo(class System.Reflection.RuntimeAssembly, int32)
      ret
    }
    // The assembly's own name: simple name, version, culture, token, flags.
    .method public hidebysig newslot virtual instance class System.Reflection.AssemblyName GetName() cil managed {
      ldarg.0
      castclass System.Reflection.RuntimeAssembly
      ldfld native int System.Reflection.RuntimeAssembly::_vexaAssembly
      call class System.Reflection.AssemblyName System.Reflection.AssemblyName::OfAssembly(native int)
      ret
    }
    // The names of the assemblies this one references, in the order it lists them.
    .method public hidebysig newslot virtual instance class System.Reflection.AssemblyName[] GetReferencedAssemblies() cil managed {
      ldarg.0
      castclass System.Reflection.RuntimeAssembly
      call class System.Reflection.AssemblyName[] System.Reflection.AssemblyName::OfReferences(class System.Reflection.RuntimeAssembly)
      ret
    }
    .method public hidebysig newslot virtual instance string[] GetManifestResourceNames() cil managed {
      ldarg.0
      castclass System.Reflection.RuntimeAssembly
      call string[] System.Reflection.RuntimeAssembly::GetManifestResourceNames(class System.Reflection.RuntimeAssembly)
      ret
    }
    // Where a resource lives (which assembly, which file, embedded or not);
    // null when the assembly has no resource of that name.
    .method public hidebysig newslot virtual instance class System.Reflection.ManifestResourceInfo GetManifestResourceInfo(string resourceName) cil managed {
      .locals init (class System.Reflection.ManifestResourceInfo info)
      ldarg.1
      brtrue.s NAMED
      ldstr "resourceName"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    NAMED:
      newobj instance void System.Reflection.ManifestResourceInfo::.ctor()
      stloc.0
      ldarg.0
      castclass System.Reflection.RuntimeAssembly
      ldarg.1
      ldloc.0
      call bool System.Reflection.RuntimeAssembly::GetManifestResourceInfoInternal(class System.Reflection.RuntimeAssembly, string, class System.Reflection.ManifestResourceInfo)
      brtrue.s FOUND
      ldnull
      ret
    FOUND:
      ldloc.0
      ret
    }
    // The bytes of an embedded resource, read in place; null when the
    // assembly has no resource of that name.
    .method public hidebysig newslot virtual instance class System.IO.Stream GetManifestResourceStream(string name) cil managed {
      .locals init (native int data, int32 size, class System.Reflection.Module 'module')
      ldarg.1
      brtrue.s NAMED
      ldstr "name"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    NAMED:
      ldarg.0
      castclass System.Reflection.RuntimeAssembly
      ldarg.1
      ldloca.s size
      ldloca.s 'module'
      call native int System.Reflection.RuntimeAssembly::GetManifestResourceInternal(class System.Reflection.RuntimeAssembly, string, int32&, class System.Reflection.Module&)
      dup
      stloc.0
      brtrue.s FOUND
      ldnull
      ret
    FOUND:
      ldloc.0
      ldloc.1
      conv.i8
      newobj instance void System.IO.UnmanagedMemoryStream::.ctor(uint8*, int64)
      ret
    }
  }
  // Filled by the runtime in this field order: the assembly holding the
  // resource (when another), the file holding it (when one), and its
  // location (1 embedded, 2 in another assembly, 4 in the manifest file).
  .class public auto ansi beforefieldinit ManifestResourceInfo extends System.Object {
    .field private class System.Reflection.Assembly _containingAssembly
    .field private string _containingFileName
    .field private int32 _resourceLocation
    .method assembly hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
    .method public hidebysig specialname newslot virtual instance class System.Reflection.Assembly get_ReferencedAssembly() cil managed {
      ldarg.0
      ldfld class System.Reflection.Assembly System.Reflection.ManifestResourceInfo::_containingAssembly
      ret
    }
    .method public hidebysig specialname newslot virtual instance string get_FileName() cil managed {
      ldarg.0
      ldfld string System.Reflection.ManifestResourceInfo::_containingFileName
      ret
    }
    .method public hidebysig specialname newslot virtual instance int32 get_ResourceLocation() cil managed {
      ldarg.0
      ldfld int32 System.Reflection.ManifestResourceInfo::_resourceLocation
      ret
    }
  }
  // The native VexaAssembly* first, then the loader allocator.
  .class private sequential ansi beforefieldinit RuntimeAssembly extends System.Reflection.Assembly {
    .field assembly native int _vexaAssembly
    .field private object m_keepalive
    // 1 location, 2 code base, 3 display name, 4 metadata version.
    .method assembly hidebysig static string GetInfo(class System.Reflection.RuntimeAssembly 'assembly', int32 kind) cil managed internalcall {}
    .method assembly hidebysig static class System.Type[] GetExportedTypes(class System.Reflection.RuntimeAssembly 'assembly') cil managed internalcall {}
    .method assembly hidebysig static bool GetManifestResourceInfoInternal(class System.Reflection.RuntimeAssembly 'assembly', string name, class System.Reflection.ManifestResourceInfo info) cil managed internalcall {}
    .method assembly hidebysig static class System.Type[] GetTopLevelForwardedTypes(class System.Reflection.RuntimeAssembly 'assembly') cil managed internalcall {}
    .method assembly hidebysig static class System.Reflection.Module[] GetModulesInternal(class System.Reflection.RuntimeAssembly 'assembly') cil managed internalcall {}
    .method assembly hidebysig static class System.Reflection.MethodInfo GetEntryPoint(class System.Reflection.RuntimeAssembly 'assembly') cil managed internalcall {}
    .method assembly hidebysig static class System.Reflection.Module GetManifestModuleInternal(class System.Reflection.RuntimeAssembly 'assembly') cil managed internalcall {}
    .method assembly hidebysig static string[] GetManifestResourceNames(class System.Reflection.RuntimeAssembly 'assembly') cil managed internalcall {}
    .method assembly hidebysig static native int GetManifestResourceInternal(class System.Reflection.RuntimeAssembly 'assembly', string name, [out] int32& size, [out] class System.Reflection.Module& 'module') cil managed internalcall {}
    // A native list of new native name records, one per referenced assembly.
    .method assembly hidebysig static native int InternalGetReferencedAssemblies(class System.Reflection.RuntimeAssembly 'assembly') cil managed internalcall {}
  }
}

.namespace System.Runtime.CompilerServices {
  .class public abstract auto ansi sealed beforefieldinit RuntimeHelpers extends System.Object {
    .method private hidebysig static int32 InternalGetHashCode(object o) cil managed internalcall {}
    .method private hidebysig static int32 InternalTryGetHashCode(object o) cil managed internalcall {}
    .method public hidebysig static object GetObjectValue(object obj) cil managed internalcall {}
    .method private hidebysig static void PrepareMethod(native int method, native int* instantiation, int32 count) cil managed internalcall {}
    .method private hidebysig static void RunModuleConstructor(native int module) cil managed internalcall {}
    // Checks that the method can be prepared (not abstract, no type arguments
    // missing); nothing is compiled ahead of its first call.
    .method public hidebysig static void PrepareMethod(valuetype System.RuntimeMethodHandle method) cil managed {
      .locals init (native int 'value')
      ldarga.s method
      ldfld native int System.RuntimeMethodHandle::_value
      dup
      stloc.0
      brtrue.s HAS_VALUE
      ldstr "The handle is invalid."
      ldstr "method"
      newobj instance void System.ArgumentException::.ctor(string, string)
      throw
    HAS_VALUE:
      ldloc.0
      ldc.i4.0
      conv.u
      ldc.i4.0
      call void System.Runtime.CompilerServices.RuntimeHelpers::PrepareMethod(native int, native int*, int32)
      ret
    }
    // The identity hash of any object, whatever its own GetHashCode does; 0 for null.
    .method public hidebysig static int32 GetHashCode(object o) cil managed {
      ldarg.0
      call int32 System.Runtime.CompilerServices.RuntimeHelpers::InternalGetHashCode(object)
      ret
    }
    // The identity hash when the object already has one, else 0.
    .method assembly hidebysig static int32 TryGetHashCode(object o) cil managed {
      ldarg.0
      call int32 System.Runtime.CompilerServices.RuntimeHelpers::InternalTryGetHashCode(object)
      ret
    }
    // Whether a T holds references the collector must see: a reference type,
    // or a value type with reference fields. The JIT answers it while compiling.
    .method public hidebysig static bool IsReferenceOrContainsReferences<T>() cil managed {
      ldtoken !!T
      call class System.Type System.Type::GetTypeFromHandle(valuetype System.RuntimeTypeHandle)
      dup
      call instance bool System.Type::get_IsValueType()
      brtrue.s VALUE
      pop
      ldc.i4.1
      ret
    VALUE:
      ldfld native int System.Type::_impl
      call bool System.RuntimeTypeHandle::HasReferences(native int)
      ret
    }
    // Whether two T values are equal exactly when their bytes are: the
    // integral primitives, bool, char and enums over them (not floating
    // point, whose zeros and NaNs break the rule).
    .method public hidebysig static bool IsBitwiseEquatable<T>() cil managed {
      .locals init (native int 'type', int32 element)
      ldtoken !!T
      call class System.Type System.Type::GetTypeFromHandle(valuetype System.RuntimeTypeHandle)
      ldfld native int System.Type::_impl
      stloc.0
      ldloc.0
      call int32 System.RuntimeTypeHandle::GetCorElementType(native int)
      stloc.1
      ldloc.1
      ldc.i4.s 0x11
      bne.un.s CHECK
      // A value type: an enum answers for its underlying type.
      ldloc.0
      call int32 System.Enum::InternalGetCorElementType(native int)
      stloc.1
    CHECK:
      ldloc.1
      ldc.i4.2
      blt.s NO
      ldloc.1
      ldc.i4.s 0x0b
      ble.s YES
      ldloc.1
      ldc.i4.s 0x18
      beq.s YES
      ldloc.1
      ldc.i4.s 0x19
      beq.s YES
    NO:
      ldc.i4.0
      ret
    YES:
      ldc.i4.1
      ret
    }
    // The first byte after an object's header: a string's length word, an
    // array's bounds word, a box's value.
    .method public hidebysig static uint8& GetRawData(object obj) cil managed {
      ldarg.0
      call !!0 System.Runtime.CompilerServices.Unsafe::As<class System.Runtime.CompilerServices.RawData>(object)
      ldflda uint8 System.Runtime.CompilerServices.RawData::Data
      ret
    }
    // Whether the object's size depends on a count it holds: arrays and strings.
    .method public hidebysig static bool ObjectHasComponentSize(object obj) cil managed {
      ldarg.0
      callvirt instance class System.Type System.Object::GetType()
      pop
      ldarg.0
      isinst System.Array
      brtrue.s YES
      ldarg.0
      isinst System.String
      brtrue.s YES
      ldc.i4.0
      ret
    YES:
      ldc.i4.1
      ret
    }
    // Whether the object holds references the collector must follow.
    .method public hidebysig static bool ObjectHasReferences(object obj) cil managed {
      ldarg.0
      call instance class System.Type System.Object::GetType()
      ldfld native int System.Type::_impl
      call bool System.RuntimeTypeHandle::HasReferences(native int)
      ret
    }
    // A read-only view of a field's initial data as elements of a primitive
    // T (ArgumentException for a field without data or another T). The JIT
    // writes the view in line when the handle is a field token.
    .method public hidebysig static valuetype System.'ReadOnlySpan`1'<!!T> CreateSpan<T>(valuetype System.RuntimeFieldHandle fldHandle) cil managed {
      .locals init (int32 count)
      ldarg.0
      ldtoken !!T
      ldloca.s count
      call native int System.Runtime.CompilerServices.RuntimeHelpers::GetSpanDataFrom(valuetype System.RuntimeFieldHandle, valuetype System.RuntimeTypeHandle, int32&)
      ldloc.0
      newobj instance void valuetype System.'ReadOnlySpan`1'<!!T>::.ctor(void*, int32)
      ret
    }
    .method private hidebysig static native int GetSpanDataFrom(valuetype System.RuntimeFieldHandle fldHandle, valuetype System.RuntimeTypeHandle targetTypeHandle, int32& count) cil managed internalcall {}
    // The JIT copies a primitive array's initial data in line
    // (newarr; dup; ldtoken field; call InitializeArray); the call itself is not built yet.
    .method public hidebysig static void InitializeArray(class System.Array 'array', valuetype System.RuntimeFieldHandle fldHandle) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
  }
  // The first field of any object, for GetRawData.
  .class private sequential ansi sealed beforefieldinit RawData extends System.Object {
    .field public uint8 Data
  }
  // Enum comparisons and a switch off inlining, for generic code. The JIT
  // writes the comparisons as integer compares of the underlying values.
  .class public abstract auto ansi sealed beforefieldinit JitHelpers extends System.Object {
    .method public hidebysig static bool EnumEquals<valuetype .ctor (System.Enum) T>(!!T x, !!T y) cil managed {
      ldarga.s x
      call int64 System.Runtime.CompilerServices.JitHelpers::Bits<!!T>(!!0&)
      ldarga.s y
      call int64 System.Runtime.CompilerServices.JitHelpers::Bits<!!T>(!!0&)
      ceq
      ret
    }
    // Below zero, zero or above zero as x is below, equal to or above y,
    // compared as the underlying integers (unsigned for the unsigned types):
    // x - y for types of 16 bits or fewer, else -1, 0 or 1.
    .method public hidebysig static int32 EnumCompareTo<valuetype .ctor (System.Enum) T>(!!T x, !!T y) cil managed {
      .locals init (int64 a, int64 b, int32 et)
      ldarga.s x
      call int64 System.Runtime.CompilerServices.JitHelpers::Bits<!!T>(!!0&)
      stloc.0
      ldarga.s y
      call int64 System.Runtime.CompilerServices.JitHelpers::Bits<!!T>(!!0&)
      stloc.1
      call int32 System.Runtime.CompilerServices.JitHelpers::ElementType<!!T>()
      stloc.2
      // Values of 16 bits or fewer: the difference has the order's sign.
      ldloc.2
      ldc.i4.8
      bge.s WIDE
      ldloc.0
      ldloc.1
      sub
      conv.i4
      ret
    WIDE:
      ldloc.2
      ldc.i4.s 0x0b
      beq.s UNSIGNED
      ldloc.2
      ldc.i4.s 0x19
      beq.s UNSIGNED
      ldloc.0
      ldloc.1
      cgt
      ldloc.0
      ldloc.1
      clt
      sub
      ret
    UNSIGNED:
      ldloc.0
      ldloc.1
      cgt.un
      ldloc.0
      ldloc.1
      clt.un
      sub
      ret
    }
    .method private hidebysig static int32 ElementType<T>() cil managed {
      ldtoken !!T
      call class System.Type System.Type::GetTypeFromHandle(valuetype System.RuntimeTypeHandle)
      ldfld native int System.Type::_impl
      call int32 System.Enum::InternalGetCorElementType(native int)
      ret
    }
    // An enum's value widened to 64 bits: sign-extended from a signed
    // underlying type, zero-extended from an unsigned one.
    .method private hidebysig static int64 Bits<T>(!!T& v) cil managed {
      call int32 System.Runtime.CompilerServices.JitHelpers::ElementType<!!T>()
      ldc.i4.2
      sub
      switch (U1, U2, I1, U1, I2, U2, I4, U4, I8, I8)
      ldarg.0
      call !!1& System.Runtime.CompilerServices.Unsafe::As<!!T, int64>(!!0&)
      ldind.i8
      ret
    U1:
      ldarg.0
      call !!1& System.Runtime.CompilerServices.Unsafe::As<!!T, uint8>(!!0&)
      ldind.u1
      conv.u8
      ret
    U2:
      ldarg.0
      call !!1& System.Runtime.CompilerServices.Unsafe::As<!!T, uint16>(!!0&)
      ldind.u2
      conv.u8
      ret
    I1:
      ldarg.0
      call !!1& System.Runtime.CompilerServices.Unsafe::As<!!T, int8>(!!0&)
      ldind.i1
      conv.i8
      ret
    I2:
      ldarg.0
      call !!1& System.Runtime.CompilerServices.Unsafe::As<!!T, int16>(!!0&)
      ldind.i2
      conv.i8
      ret
    I4:
      ldarg.0
      call !!1& System.Runtime.CompilerServices.Unsafe::As<!!T, int32>(!!0&)
      ldind.i4
      conv.i8
      ret
    U4:
      ldarg.0
      call !!1& System.Runtime.CompilerServices.Unsafe::As<!!T, uint32>(!!0&)
      ldind.u4
      conv.u8
      ret
    I8:
      ldarg.0
      call !!1& System.Runtime.CompilerServices.Unsafe::As<!!T, int64>(!!0&)
      ldind.i8
      ret
    }
    // Keeps callees of the calling method from being inlined into it.
    .method public hidebysig static void DisableInline() cil managed {
      ret
    }
  }
  .class public sealed auto ansi beforefieldinit ReferenceAssemblyAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
  .class public sealed auto ansi beforefieldinit InternalsVisibleToAttribute extends System.Attribute {
    .field private string _assemblyName
    .method public hidebysig specialname rtspecialname instance void .ctor(string assemblyName) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ldarg.0
      ldarg.1
      stfld string System.Runtime.CompilerServices.InternalsVisibleToAttribute::_assemblyName
      ret
    }
  }
  .class public sealed auto ansi beforefieldinit IgnoresAccessChecksToAttribute extends System.Attribute {
    .field private string _assemblyName
    .method public hidebysig specialname rtspecialname instance void .ctor(string assemblyName) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ldarg.0
      ldarg.1
      stfld string System.Runtime.CompilerServices.IgnoresAccessChecksToAttribute::_assemblyName
      ret
    }
  }
  // Marks a field as a fixed-size buffer of `length` elements of `elementType`.
  .class public sealed auto ansi beforefieldinit FixedBufferAttribute extends System.Attribute {
    .field private class System.Type _elementType
    .field private int32 _length
    .method public hidebysig specialname rtspecialname instance void .ctor(class System.Type elementType, int32 length) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ldarg.0
      ldarg.1
      stfld class System.Type System.Runtime.CompilerServices.FixedBufferAttribute::_elementType
      ldarg.0
      ldarg.2
      stfld int32 System.Runtime.CompilerServices.FixedBufferAttribute::_length
      ret
    }
  }
}

.namespace System.Diagnostics {
  // One frame of a stack: its method, IL and native offsets, and with file
  // information its source file, line and column (when the method has debug
  // information).
  .class public auto ansi beforefieldinit StackFrame extends System.Object {
    .field private class System.Reflection.MethodBase _method
    .field private int32 _ilOffset
    .field private int32 _nativeOffset
    .field private string _fileName
    .field private int32 _line
    .field private int32 _column
    .method private hidebysig static bool GetFrameInfo(int32 skip, bool needFileInfo,
            [out] class System.Reflection.MethodBase& method, [out] string& file, [out] int32& ilOffset,
            [out] int32& nativeOffset, [out] int32& line, [out] int32& column) cil managed internalcall {}
    // The frame `skipFrames` out from the caller; the walk counts this
    // constructor and the internal call's transition first (the other
    // constructors add one for themselves).
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 skipFrames, bool needFileInfo) cil managed noinlining {
      .locals init (class System.Reflection.MethodBase method, string file, int32 il, int32 native, int32 line, int32 column)
      ldarg.0
      call instance void System.Object::.ctor()
      ldarg.1
      ldc.i4.2
      add
      ldarg.2
      ldloca method
      ldloca file
      ldloca il
      ldloca native
      ldloca line
      ldloca column
      call bool System.Diagnostics.StackFrame::GetFrameInfo(int32, bool, class System.Reflection.MethodBase&, string&, int32&, int32&, int32&, int32&)
      pop
      ldarg.0
      ldloc method
      stfld class System.Reflection.MethodBase System.Diagnostics.StackFrame::_method
      ldarg.0
      ldloc file
      stfld string System.Diagnostics.StackFrame::_fileName
      ldarg.0
      ldloc il
      stfld int32 System.Diagnostics.StackFrame::_ilOffset
      ldarg.0
      ldloc native
      stfld int32 System.Diagnostics.StackFrame::_nativeOffset
      ldarg.0
      ldloc line
      stfld int32 System.Diagnostics.StackFrame::_line
      ldarg.0
      ldloc column
      stfld int32 System.Diagnostics.StackFrame::_column
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 skipFrames) cil managed noinlining {
      ldarg.0
      ldarg.1
      ldc.i4.1
      add
      ldc.i4.0
      call instance void System.Diagnostics.StackFrame::.ctor(int32, bool)
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed noinlining {
      ldarg.0
      ldc.i4.1
      ldc.i4.0
      call instance void System.Diagnostics.StackFrame::.ctor(int32, bool)
      ret
    }
    // A frame of an exception's trace.
    .method assembly hidebysig specialname rtspecialname instance void .ctor(class System.Diagnostics.VexaStackFrame frame) cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ldarg.0
      ldarg.1
      ldfld class System.Reflection.MethodBase System.Diagnostics.VexaStackFrame::methodBase
      stfld class System.Reflection.MethodBase System.Diagnostics.StackFrame::_method
      ldarg.0
      ldarg.1
      ldfld int32 System.Diagnostics.VexaStackFrame::il_offset
      stfld int32 System.Diagnostics.StackFrame::_ilOffset
      ldarg.0
      ldarg.1
      ldfld int32 System.Diagnostics.VexaStackFrame::native_offset
      stfld int32 System.Diagnostics.StackFrame::_nativeOffset
      ldarg.0
      ldarg.1
      ldfld string System.Diagnostics.VexaStackFrame::fileName
      stfld string System.Diagnostics.StackFrame::_fileName
      ldarg.0
      ldarg.1
      ldfld int32 System.Diagnostics.VexaStackFrame::lineNumber
      stfld int32 System.Diagnostics.StackFrame::_line
      ldarg.0
      ldarg.1
      ldfld int32 System.Diagnostics.VexaStackFrame::columnNumber
      stfld int32 System.Diagnostics.StackFrame::_column
      ret
    }
    .method public hidebysig newslot virtual instance class System.Reflection.MethodBase GetMethod() cil managed {
      ldarg.0
      ldfld class System.Reflection.MethodBase System.Diagnostics.StackFrame::_method
      ret
    }
    .method public hidebysig newslot virtual instance int32 GetILOffset() cil managed {
      ldarg.0
      ldfld int32 System.Diagnostics.StackFrame::_ilOffset
      ret
    }
    .method public hidebysig newslot virtual instance int32 GetNativeOffset() cil managed {
      ldarg.0
      ldfld int32 System.Diagnostics.StackFrame::_nativeOffset
      ret
    }
    .method public hidebysig newslot virtual instance string GetFileName() cil managed {
      ldarg.0
      ldfld string System.Diagnostics.StackFrame::_fileName
      ret
    }
    .method public hidebysig newslot virtual instance int32 GetFileLineNumber() cil managed {
      ldarg.0
      ldfld int32 System.Diagnostics.StackFrame::_line
      ret
    }
    .method public hidebysig newslot virtual instance int32 GetFileColumnNumber() cil managed {
      ldarg.0
      ldfld int32 System.Diagnostics.StackFrame::_column
      ret
    }
  }

  // The frames an exception's trace recorded, innermost first.
  .class public auto ansi beforefieldinit StackTrace extends System.Object {
    .field private class System.Diagnostics.VexaStackFrame[] _frames
    .method private hidebysig static void GetTrace(class System.Exception& e, class System.Diagnostics.VexaStackFrame[]& frames,
                                                   int32 skipFrames, bool needFileInfo) cil managed internalcall {}
    .method public hidebysig specialname rtspecialname instance void .ctor(class System.Exception e, bool fNeedFileInfo) cil managed {
      .locals init (class System.Diagnostics.VexaStackFrame[] frames)
      ldarg.0
      call instance void System.Object::.ctor()
      ldarga.s e
      ldloca frames
      ldc.i4.0
      ldarg.2
      call void System.Diagnostics.StackTrace::GetTrace(class System.Exception&, class System.Diagnostics.VexaStackFrame[]&, int32, bool)
      ldarg.0
      ldloc frames
      stfld class System.Diagnostics.VexaStackFrame[] System.Diagnostics.StackTrace::_frames
      ret
    }
    .method public hidebysig specialname instance int32 get_FrameCount() cil managed {
      ldarg.0
      ldfld class System.Diagnostics.VexaStackFrame[] System.Diagnostics.StackTrace::_frames
      ldlen
      conv.i4
      ret
    }
    .method public hidebysig newslot virtual instance class System.Diagnostics.StackFrame GetFrame(int32 index) cil managed {
      ldarg.0
      ldfld class System.Diagnostics.VexaStackFrame[] System.Diagnostics.StackTrace::_frames
      ldarg.1
      ldelem.ref
      newobj instance void System.Diagnostics.StackFrame::.ctor(class System.Diagnostics.VexaStackFrame)
      ret
    }
    .property instance int32 FrameCount() { .get instance int32 System.Diagnostics.StackTrace::get_FrameCount() }
  }

  .class public sealed auto ansi beforefieldinit DebuggableAttribute extends System.Attribute {
    .class nested public auto ansi sealed DebuggingModes extends System.Enum {
      .field public specialname rtspecialname int32 value__
      .field public static literal valuetype System.Diagnostics.DebuggableAttribute/DebuggingModes None = int32(0)
      .field public static literal valuetype System.Diagnostics.DebuggableAttribute/DebuggingModes Default = int32(1)
      .field public static literal valuetype System.Diagnostics.DebuggableAttribute/DebuggingModes DisableOptimizations = int32(256)
      .field public static literal valuetype System.Diagnostics.DebuggableAttribute/DebuggingModes IgnoreSymbolStoreSequencePoints = int32(2)
      .field public static literal valuetype System.Diagnostics.DebuggableAttribute/DebuggingModes EnableEditAndContinue = int32(4)
    }
    .field private valuetype System.Diagnostics.DebuggableAttribute/DebuggingModes _modes
    .method public hidebysig specialname rtspecialname instance void .ctor(bool isJITTrackingEnabled, bool isJITOptimizerDisabled) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname
            instance void .ctor(valuetype System.Diagnostics.DebuggableAttribute/DebuggingModes modes) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ldarg.0
      ldarg.1
      stfld valuetype System.Diagnostics.DebuggableAttribute/DebuggingModes System.Diagnostics.DebuggableAttribute::_modes
      ret
    }
  }

  // Frame records handed out by the stack walker, fields in this order.
  .class public sequential ansi beforefieldinit VexaStackFrame extends System.Object {
    .field assembly int32 il_offset
    .field assembly int32 native_offset
    .field assembly native int methodAddress
    .field assembly int32 methodIndex
    .field assembly class System.Reflection.MethodBase methodBase
    .field assembly string fileName
    .field assembly int32 lineNumber
    .field assembly int32 columnNumber
    .field assembly string internalMethodName
  }
}

.namespace System.Runtime.InteropServices {
  .class public abstract auto ansi sealed beforefieldinit Marshal extends System.Object {
    // The calling thread's last platform-invoke error.
    .method public hidebysig static int32 GetLastPInvokeError() cil managed internalcall {}
    .method public hidebysig static void SetLastPInvokeError(int32 error) cil managed internalcall {}
    .method private hidebysig static void PrelinkInternal(class System.Reflection.MethodInfo m) cil managed internalcall {}
    // Binds a platform-invoke method to its native export now: a missing
    // library or export raises here instead of at the first call.
    .method public hidebysig static void Prelink(class System.Reflection.MethodInfo m) cil managed {
      ldarg.0
      brtrue.s HAS_METHOD
      ldstr "m"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    HAS_METHOD:
      ldarg.0
      isinst System.Reflection.RuntimeMethodInfo
      brtrue.s RUNTIME_METHOD
      ldstr "MethodInfo must be a runtime MethodInfo object."
      ldstr "m"
      newobj instance void System.ArgumentException::.ctor(string, string)
      throw
    RUNTIME_METHOD:
      ldarg.0
      call void System.Runtime.InteropServices.Marshal::PrelinkInternal(class System.Reflection.MethodInfo)
      ret
    }
    // Structures with layout between managed objects and native memory.
    .method public hidebysig static int32 SizeOf(class System.Type t) cil managed {
      ldarg.0
      castclass System.RuntimeType
      ldc.i4.1
      call int32 System.Runtime.InteropServices.Marshal::SizeOfHelper(class System.RuntimeType, bool)
      ret
    }
    .method assembly hidebysig static int32 SizeOfHelper(class System.RuntimeType t, bool throwIfNotMarshalable) cil managed internalcall {}
    .method public hidebysig static void StructureToPtr(object structure, native int ptr, bool fDeleteOld) cil managed internalcall {}
    .method public hidebysig static void PtrToStructure(native int ptr, object structure) cil managed {
      ldarg.0
      ldarg.1
      ldc.i4.0
      call void System.Runtime.InteropServices.Marshal::PtrToStructureInternal(native int, object, bool)
      ret
    }
    .method private hidebysig static void PtrToStructureInternal(native int ptr, object structure, bool allowValueClasses) cil managed internalcall {}
    // A T read from unmanaged memory as the marshaller lays it out; a
    // blittable value type is read as its bytes.
    .method public hidebysig static !!T PtrToStructure<T>(native int ptr) cil managed {
      .locals init (object boxed)
      call !!0 System.Activator::CreateInstance<!!T>()
      box !!T
      stloc.0
      ldarg.0
      ldloc.0
      ldc.i4.1
      call void System.Runtime.InteropServices.Marshal::PtrToStructureInternal(native int, object, bool)
      ldloc.0
      unbox.any !!T
      ret
    }
    .method public hidebysig static void DestroyStructure(native int ptr, class System.Type structuretype) cil managed internalcall {}
    .method public hidebysig static native int OffsetOf(class System.Type t, string fieldName) cil managed {
      ldarg.0
      ldarg.1
      call int32 System.Runtime.InteropServices.Marshal::OffsetOf(class System.Type, string)
      conv.i
      ret
    }
    // The internal call: the native offset as int32 (the public method differs by its result type only).
    .method private hidebysig static int32 OffsetOf(class System.Type t, string fieldName) cil managed internalcall {}
    // Delegates as native function pointers and back.
    .method public hidebysig static native int GetFunctionPointerForDelegate(class System.Delegate d) cil managed {
      ldarg.0
      brtrue.s HAVE_DELEGATE
      ldstr "d"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    HAVE_DELEGATE:
      ldarg.0
      call native int System.Runtime.InteropServices.Marshal::GetFunctionPointerForDelegateInternal(class System.Delegate)
      ret
    }
    .method private hidebysig static native int GetFunctionPointerForDelegateInternal(class System.Delegate d) cil managed internalcall {}
    .method public hidebysig static class System.Delegate GetDelegateForFunctionPointer(native int ptr, class System.Type t) cil managed {
      ldarg.0
      brtrue.s HAVE_POINTER
      ldstr "ptr"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    HAVE_POINTER:
      ldarg.1
      brtrue.s HAVE_TYPE
      ldstr "t"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    HAVE_TYPE:
      ldarg.0
      ldarg.1
      castclass System.RuntimeType
      call class System.Delegate System.Runtime.InteropServices.Marshal::GetDelegateForFunctionPointerInternal(native int, class System.RuntimeType)
      ret
    }
    .method private hidebysig static class System.Delegate GetDelegateForFunctionPointerInternal(native int ptr, class System.RuntimeType t) cil managed internalcall {}
    // The custom marshaler of a type and cookie: the one its static
    // GetInstance(string) gave first for that pair.
    .method assembly hidebysig static class System.Runtime.InteropServices.ICustomMarshaler
            GetCustomMarshalerInstance(class System.Type 'type', string cookie) cil managed internalcall {}
  }

  // What a custom marshaler does for a platform call: the four conversions
  // the marshalling wrappers call.
  .class interface public abstract auto ansi ICustomMarshaler {
    .method public hidebysig newslot abstract virtual instance object MarshalNativeToManaged(native int pNativeData) cil managed {}
    .method public hidebysig newslot abstract virtual instance native int MarshalManagedToNative(object ManagedObj) cil managed {}
    .method public hidebysig newslot abstract virtual instance void CleanUpNativeData(native int pNativeData) cil managed {}
    .method public hidebysig newslot abstract virtual instance void CleanUpManagedData(object ManagedObj) cil managed {}
  }

  // Where platform invoke looks for a library; the runtime reads the attribute's flags.
  .class public auto ansi sealed DllImportSearchPath extends System.Enum {
    .field public specialname rtspecialname int32 value__
    .field public static literal valuetype System.Runtime.InteropServices.DllImportSearchPath LegacyBehavior = int32(0x0)
    .field public static literal valuetype System.Runtime.InteropServices.DllImportSearchPath AssemblyDirectory = int32(0x2)
    .field public static literal valuetype System.Runtime.InteropServices.DllImportSearchPath UseDllDirectoryForDependencies = int32(0x100)
    .field public static literal valuetype System.Runtime.InteropServices.DllImportSearchPath ApplicationDirectory = int32(0x200)
    .field public static literal valuetype System.Runtime.InteropServices.DllImportSearchPath UserDirectories = int32(0x400)
    .field public static literal valuetype System.Runtime.InteropServices.DllImportSearchPath System32 = int32(0x800)
    .field public static literal valuetype System.Runtime.InteropServices.DllImportSearchPath SafeDirectories = int32(0x1000)
  }
  .class public sealed auto ansi beforefieldinit DefaultDllImportSearchPathsAttribute extends System.Attribute {
    .field private initonly valuetype System.Runtime.InteropServices.DllImportSearchPath _paths
    .method public hidebysig specialname rtspecialname
            instance void .ctor(valuetype System.Runtime.InteropServices.DllImportSearchPath paths) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ldarg.0
      ldarg.1
      stfld valuetype System.Runtime.InteropServices.DllImportSearchPath System.Runtime.InteropServices.DefaultDllImportSearchPathsAttribute::_paths
      ret
    }
  }

  .class public abstract auto ansi sealed beforefieldinit NativeLibrary extends System.Object {
    .method private hidebysig static native int LoadFromPath(string libraryName, bool throwOnError) cil managed internalcall {}
    .method private hidebysig static native int LoadByName(string libraryName, class System.Reflection.Assembly callingAssembly,
            bool hasDllImportSearchPathFlag, uint32 dllImportSearchPathFlag, bool throwOnError) cil managed internalcall {}
    .method private hidebysig static native int GetSymbol(native int handle, string symbolName, bool throwOnError) cil managed internalcall {}
    .method private hidebysig static void FreeLib(native int handle) cil managed internalcall {}
    .method private hidebysig static void CheckNotNull(object 'value', string name) cil managed {
      ldarg.0
      brtrue.s ok
      ldarg.1
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    ok:
      ret
    }
    // A library by path (or by a name the platform's loader searches for).
    .method public hidebysig static native int Load(string libraryPath) cil managed {
      ldarg.0
      ldstr "libraryPath"
      call void System.Runtime.InteropServices.NativeLibrary::CheckNotNull(object, string)
      ldarg.0
      ldc.i4.1
      call native int System.Runtime.InteropServices.NativeLibrary::LoadFromPath(string, bool)
      ret
    }
    .method public hidebysig static bool TryLoad(string libraryPath, [out] native int& handle) cil managed {
      ldarg.0
      ldstr "libraryPath"
      call void System.Runtime.InteropServices.NativeLibrary::CheckNotNull(object, string)
      ldarg.1
      ldarg.0
      ldc.i4.0
      call native int System.Runtime.InteropServices.NativeLibrary::LoadFromPath(string, bool)
      stind.i
      ldarg.1
      ldind.i
      ldc.i4.0
      conv.i
      cgt.un
      ret
    }
    // A library by name, probed as a platform invoke of `assembly` would be.
    .method public hidebysig static native int Load(string libraryName, class System.Reflection.Assembly assembly,
            valuetype System.'Nullable`1'<valuetype System.Runtime.InteropServices.DllImportSearchPath> searchPath) cil managed {
      ldarg.0
      ldstr "libraryName"
      call void System.Runtime.InteropServices.NativeLibrary::CheckNotNull(object, string)
      ldarg.1
      ldstr "assembly"
      call void System.Runtime.InteropServices.NativeLibrary::CheckNotNull(object, string)
      ldarg.0
      ldarg.1
      ldarga.s searchPath
      call instance bool valuetype System.'Nullable`1'<valuetype System.Runtime.InteropServices.DllImportSearchPath>::get_HasValue()
      ldarga.s searchPath
      call instance !0 valuetype System.'Nullable`1'<valuetype System.Runtime.InteropServices.DllImportSearchPath>::GetValueOrDefault()
      ldc.i4.1
      call native int System.Runtime.InteropServices.NativeLibrary::LoadByName(string, class System.Reflection.Assembly, bool, uint32, bool)
      ret
    }
    .method public hidebysig static native int GetExport(native int handle, string name) cil managed {
      ldarg.1
      ldstr "name"
      call void System.Runtime.InteropServices.NativeLibrary::CheckNotNull(object, string)
      ldarg.0
      ldarg.1
      ldc.i4.1
      call native int System.Runtime.InteropServices.NativeLibrary::GetSymbol(native int, string, bool)
      ret
    }
    .method public hidebysig static bool TryGetExport(native int handle, string name, [out] native int& address) cil managed {
      ldarg.1
      ldstr "name"
      call void System.Runtime.InteropServices.NativeLibrary::CheckNotNull(object, string)
      ldarg.2
      ldarg.0
      ldarg.1
      ldc.i4.0
      call native int System.Runtime.InteropServices.NativeLibrary::GetSymbol(native int, string, bool)
      stind.i
      ldarg.2
      ldind.i
      ldc.i4.0
      conv.i
      cgt.un
      ret
    }
    // Freeing the null handle does nothing.
    .method public hidebysig static void Free(native int handle) cil managed {
      ldarg.0
      brfalse.s done
      ldarg.0
      call void System.Runtime.InteropServices.NativeLibrary::FreeLib(native int)
    done:
      ret
    }
    // The load-library callback stub: no callback registered, no handle.
    .method private hidebysig static void
            VexaLoadLibraryCallbackStub(string libraryName, class System.Reflection.Assembly assembly,
                                        bool hasDllImportSearchPathFlags, uint32 dllImportSearchPathFlags,
                                        native int& dll) cil managed {
      ldarg.s dll
      ldc.i4.0
      conv.i
      stind.i
      ret
    }
  }
}

.namespace System {
  // Instances made from a type argument: `new T()` in generic code.
  .class public abstract auto ansi sealed beforefieldinit Activator extends System.Object {
    // A T made by its public parameterless constructor; a value type without
    // one is its zero value. The JIT writes the zero value in line.
    .method public hidebysig static !!T CreateInstance<T>() cil managed {
      .locals init (!!T zero, class System.Reflection.ConstructorInfo[] ctors, int32 i)
      ldtoken !!T
      call class System.Type System.Type::GetTypeFromHandle(valuetype System.RuntimeTypeHandle)
      ldc.i4.s 20
      callvirt instance class System.Reflection.ConstructorInfo[] System.Type::GetConstructors(valuetype System.Reflection.BindingFlags)
      stloc.1
    NEXT:
      ldloc.2
      ldloc.1
      ldlen
      conv.i4
      bge.s NONE
      ldloc.1
      ldloc.2
      ldelem.ref
      callvirt instance class System.Reflection.ParameterInfo[] System.Reflection.MethodBase::GetParameters()
      ldlen
      brfalse.s FOUND
      ldloc.2
      ldc.i4.1
      add
      stloc.2
      br.s NEXT
    FOUND:
      ldloc.1
      ldloc.2
      ldelem.ref
      ldnull
      call instance object System.Reflection.ConstructorInfo::Invoke(object[])
      unbox.any !!T
      ret
    NONE:
      ldtoken !!T
      call class System.Type System.Type::GetTypeFromHandle(valuetype System.RuntimeTypeHandle)
      callvirt instance bool System.Type::get_IsValueType()
      brfalse.s MISSING
      ldloc.0
      ret
    MISSING:
      ldstr "No parameterless constructor defined for this type."
      newobj instance void System.MissingMethodException::.ctor(string)
      throw
    }
  }
}
