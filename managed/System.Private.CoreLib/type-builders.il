// The emit classes whose instances the runtime reads and writes at fixed
// offsets (metadata/reflection/builder-objects.h mirrors them): every class is
// sequential, and the `reserved` fields keep the offsets of the fields the
// runtime uses. Type objects inherit the VexaType word at 16 from System.Type.
// The file comes last in file order, so that the classes of the other files
// keep their TypeDef tokens.
.namespace System.Reflection.Emit {
  // The constructor and the blob made for it.
  .class public sequential ansi beforefieldinit CustomAttributeBuilder extends System.Object {
    .field assembly class System.Reflection.ConstructorInfo ctor
    .field assembly uint8[] data
  }

  .class private sequential ansi beforefieldinit RuntimeAssemblyBuilder extends System.Reflection.Emit.AssemblyBuilder {
    .field assembly native int _impl
    .field private native int reserved0
    .field assembly native int dynamic_assembly
    .field private native int reserved1
    .field assembly string name
    .field assembly class System.Reflection.Emit.CustomAttributeBuilder[] cattrs
    .field assembly string version
    .field assembly string culture
    .field assembly uint8[] public_key_token
    .method assembly hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Reflection.Emit.AssemblyBuilder::.ctor()
      ret
    }
    // Makes the assembly record and its placeholder image.
    .method assembly hidebysig static void basic_init(class System.Reflection.Emit.RuntimeAssemblyBuilder ab) cil managed internalcall {}
  }

  .class private sequential ansi beforefieldinit RuntimeModuleBuilder extends System.Reflection.Emit.ModuleBuilder {
    .field assembly native int _impl
    .field private native int reserved0
    .field assembly string name
    .field private native int reserved1
    .field private native int reserved2
    .field private native int reserved3
    .field assembly native int dynamic_image
    .field private native int reserved4
    .field private native int reserved5
    .field private native int reserved6
    .field private native int reserved7
    .field assembly class System.Reflection.Emit.RuntimeAssemblyBuilder assemblyb
    .field private native int reserved8
    .field private native int reserved9
    .field assembly native int unparented_classes
    .field assembly int32[] table_indexes
    // Field builders get their row only when their type is created, so the
    // IL written before names each by a token of its own, counted here from
    // the top half of the Field rows.
    .field assembly int32 field_tokens
    .method assembly hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Reflection.Emit.ModuleBuilder::.ctor()
      ret
    }
    // Makes the module's dynamic image.
    .method assembly hidebysig static void basic_init(class System.Reflection.Emit.RuntimeModuleBuilder mb) cil managed internalcall {}
    // The token of a member, type or signature object in this module.
    .method assembly hidebysig static int32 getToken(class System.Reflection.Emit.RuntimeModuleBuilder mb, object obj, bool create_open_instance) cil managed internalcall {}
    // The user-string token of a string literal.
    .method assembly hidebysig static int32 getUSIndex(class System.Reflection.Emit.RuntimeModuleBuilder mb, string str) cil managed internalcall {}
    // Registers `obj` as what `token` names in this module.
    .method assembly hidebysig static void RegisterToken(class System.Reflection.Emit.RuntimeModuleBuilder mb, object obj, int32 token) cil managed internalcall {}
  }

  .class private sequential ansi beforefieldinit RuntimeTypeBuilder extends System.Reflection.Emit.TypeBuilder {
    .field private native int reserved0
    .field assembly string tname
    .field assembly string nspace
    .field assembly class System.Type parent
    .field assembly class System.Type nesting_type
    .field assembly class System.Type[] interfaces
    .field assembly int32 num_methods
    .field assembly class System.Reflection.Emit.RuntimeMethodBuilder[] methods
    .field assembly class System.Reflection.Emit.RuntimeConstructorBuilder[] ctors
    .field assembly class System.Reflection.Emit.RuntimePropertyBuilder[] properties
    .field assembly int32 num_fields
    .field assembly class System.Reflection.Emit.RuntimeFieldBuilder[] fields
    .field assembly object[] events
    .field assembly class System.Reflection.Emit.CustomAttributeBuilder[] cattrs
    .field assembly class System.Reflection.Emit.RuntimeTypeBuilder[] subtypes
    .field assembly int32 attrs
    .field assembly int32 table_idx
    .field assembly class System.Reflection.Emit.RuntimeModuleBuilder pmodule
    .field assembly int32 class_size
    .field assembly int32 packing_size
    .field private native int reserved1
    .field assembly class System.Reflection.Emit.RuntimeGenericTypeParameterBuilder[] generic_params
    .field private native int reserved2
    .field assembly int32 is_byreflike_set
    .field assembly int32 state
    // The type CreateType answered; the builder is then closed to changes.
    .field assembly class System.Type created
    .method assembly hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Reflection.Emit.TypeBuilder::.ctor()
      ret
    }
    // Completes the runtime class from this builder; its RuntimeType.
    .method assembly hidebysig instance class System.Type create_runtime_class() cil managed internalcall {}
  }

  .class private sequential ansi beforefieldinit RuntimeEnumBuilder extends System.Type {
    .field private native int reserved0
    .field assembly class System.Reflection.Emit.RuntimeTypeBuilder tb
  }

  // An array (kind 1), pointer (2) or by-ref (3) type over a type object.
  .class private sequential ansi beforefieldinit SymbolType extends System.Type {
    .field private native int reserved0
    .field assembly class System.Type m_baseType
    .field assembly int32 m_typeKind
    .field assembly int32 m_cRank
  }

  .class private sequential ansi beforefieldinit TypeBuilderInstantiation extends System.Type {
    .field private native int reserved0
    .field assembly class System.Type generic_type
    .field assembly class System.Type[] type_arguments
  }

  .class private sequential ansi beforefieldinit RuntimeGenericTypeParameterBuilder extends System.Type {
    .field private native int reserved0
    .field assembly class System.Reflection.Emit.RuntimeTypeBuilder tbuilder
    .field assembly class System.Reflection.Emit.RuntimeMethodBuilder mbuilder
    .field assembly string name
    .field assembly int32 index
    .field private native int reserved1
    .field private native int reserved2
    .field private native int reserved3
    .field assembly int32 attrs
  }

  .class private sequential ansi beforefieldinit RuntimeMethodBuilder extends System.Reflection.Emit.MethodBuilder {
    .field assembly native int mhandle
    .field assembly class System.Type rtype
    .field assembly class System.Type[] parameters
    .field assembly int32 attrs
    .field assembly int32 iattrs
    .field assembly string name
    .field assembly int32 table_idx
    .field assembly uint8[] code
    .field assembly object ilgen
    .field assembly class System.Type 'type'
    .field assembly object[] pinfo
    .field assembly class System.Reflection.Emit.CustomAttributeBuilder[] cattrs
    .field assembly class System.Reflection.MethodInfo[] override_methods
    .field assembly string dll
    .field assembly string dllentry
    .field assembly int32 charset
    .field assembly int32 extra_flags
    .field assembly int32 native_cc
    .field assembly int32 call_conv
    .field assembly bool init_locals
    .field assembly native int generic_container
    .field assembly class System.Reflection.Emit.RuntimeGenericTypeParameterBuilder[] generic_params
    .field assembly class System.Type[] return_modreq
    .field assembly class System.Type[] return_modopt
    .field assembly class System.Type[][] param_modreq
    .field assembly class System.Type[][] param_modopt
    .method assembly hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Reflection.Emit.MethodBuilder::.ctor()
      ret
    }
  }

  .class private sequential ansi beforefieldinit RuntimeConstructorBuilder extends System.Reflection.Emit.ConstructorBuilder {
    .field assembly native int mhandle
    .field assembly object ilgen
    .field assembly class System.Type[] parameters
    .field assembly int32 attrs
    .field assembly int32 iattrs
    .field assembly int32 table_idx
    .field assembly int32 call_conv
    .field assembly class System.Type 'type'
    .field assembly object[] pinfo
    .field assembly class System.Reflection.Emit.CustomAttributeBuilder[] cattrs
    .field assembly bool init_locals
    .field assembly class System.Type[][] paramModReq
    .field assembly class System.Type[][] paramModOpt
    .method assembly hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Reflection.Emit.ConstructorBuilder::.ctor()
      ret
    }
  }

  .class private sequential ansi beforefieldinit RuntimeFieldBuilder extends System.Reflection.Emit.FieldBuilder {
    .field assembly int32 attrs
    .field assembly class System.Type 'type'
    .field assembly string name
    .field assembly object def_value
    .field assembly int32 offset
    .field private native int reserved0
    .field assembly uint8[] rva_data
    .field assembly class System.Reflection.Emit.CustomAttributeBuilder[] cattrs
    .field private native int reserved1
    .field assembly native int handle
    .method assembly hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Reflection.Emit.FieldBuilder::.ctor()
      ret
    }
  }

  // Name, event type, custom attributes, the add, remove and raise methods,
  // the other methods and the attributes, where the runtime reads them.
  .class private sequential ansi beforefieldinit RuntimeEventBuilder extends System.Object {
    .field assembly string name
    .field assembly class System.Type 'type'
    .field private native int reserved0
    .field assembly class System.Reflection.Emit.CustomAttributeBuilder[] cattrs
    .field assembly class System.Reflection.Emit.RuntimeMethodBuilder add_method
    .field assembly class System.Reflection.Emit.RuntimeMethodBuilder remove_method
    .field assembly class System.Reflection.Emit.RuntimeMethodBuilder raise_method
    .field assembly class System.Reflection.Emit.RuntimeMethodBuilder[] other_methods
    .field assembly int32 attrs
  }

  .class private sequential ansi beforefieldinit RuntimePropertyBuilder extends System.Reflection.PropertyInfo {
    .field assembly int32 attrs
    .field assembly string name
    .field assembly class System.Type 'type'
    .field private native int reserved0
    .field assembly class System.Reflection.Emit.CustomAttributeBuilder[] cattrs
    .field assembly object def_value
    .field assembly class System.Reflection.Emit.RuntimeMethodBuilder set_method
    .field assembly class System.Reflection.Emit.RuntimeMethodBuilder get_method
  }

  // A method of an array type, which has no method record of its own.
  .class private sequential ansi beforefieldinit VexaArrayMethod extends System.Reflection.MethodInfo {
    .field private native int reserved0
    .field assembly class System.Type parent
    .field assembly class System.Type ret
    .field assembly class System.Type[] parameters
    .field assembly string name
    .field assembly int32 table_idx
    .field assembly int32 call_conv
  }

  .class public sequential ansi beforefieldinit SignatureHelper extends System.Object {
    .field assembly class System.Reflection.Emit.RuntimeModuleBuilder module
    .field assembly class System.Type[] arguments
    .field private native int reserved0
    .field assembly class System.Type returnType
    .field assembly int32 callConv
    .field assembly int32 unmanagedCallConv
  }
  // A method whose IL arrives at run time, owned by no type builder. Its
  // references hold, at even slots, the objects its tokens name.
  .class public sequential ansi beforefieldinit DynamicMethod extends System.Reflection.MethodInfo {
    .field assembly native int mhandle
    .field assembly class System.Type rtype
    .field assembly class System.Type[] parameters
    .field assembly object module
    .field assembly bool skip_visibility
    .field assembly bool restricted_skip_visibility
    .field assembly bool init_locals
    .field assembly object ilgen
    .field assembly int32 nrefs
    .field assembly object[] refs
    .field assembly native int referenced_by
    .field assembly class System.Type owner
    .method assembly hidebysig instance void create_dynamic_method(string name, int32 attributes, int32 callingConvention) cil managed internalcall {}
    .field assembly string name
    // The method object of the created method.
    .field assembly class System.Reflection.MethodInfo info
    // A public static method of the given signature, owned by no type.
    .method public hidebysig specialname rtspecialname instance void .ctor(string name, class System.Type returnType, class System.Type[] parameterTypes) cil managed {
      ldarg.0
      call instance void System.Reflection.MemberInfo::.ctor()
      ldarg.1
      brtrue.s NAMED
      ldstr "name"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    NAMED:
      ldarg.0
      ldarg.1
      stfld string System.Reflection.Emit.DynamicMethod::name
      ldarg.0
      ldarg.2
      stfld class System.Type System.Reflection.Emit.DynamicMethod::rtype
      ldarg.3
      brtrue.s PARAMS
      ldc.i4.0
      newarr System.Type
      starg.s parameterTypes
    PARAMS:
      ldarg.0
      ldarg.3
      stfld class System.Type[] System.Reflection.Emit.DynamicMethod::parameters
      ldarg.0
      ldc.i4.1
      stfld bool System.Reflection.Emit.DynamicMethod::init_locals
      ret
    }
    .method public hidebysig instance class System.Reflection.Emit.ILGenerator GetILGenerator() cil managed {
      ldarg.0
      ldfld object System.Reflection.Emit.DynamicMethod::ilgen
      brtrue.s DONE
      ldarg.0
      ldfld native int System.Reflection.Emit.DynamicMethod::mhandle
      brfalse.s OPEN
      ldstr "The dynamic method has been completed."
      newobj instance void System.InvalidOperationException::.ctor(string)
      throw
    OPEN:
      ldarg.0
      ldarg.0
      newobj instance void System.Reflection.Emit.RuntimeILGenerator::.ctor(object)
      stfld object System.Reflection.Emit.DynamicMethod::ilgen
    DONE:
      ldarg.0
      ldfld object System.Reflection.Emit.DynamicMethod::ilgen
      castclass System.Reflection.Emit.ILGenerator
      ret
    }
    // The token of a referenced object: the slot after it in the method's
    // data, where even slots of `refs` hold the objects.
    .method assembly hidebysig instance int32 AddRef(object obj) cil managed {
      .locals init (object[] grown)
      ldarg.0
      ldfld object[] System.Reflection.Emit.DynamicMethod::refs
      brfalse.s GROW
      ldarg.0
      ldfld int32 System.Reflection.Emit.DynamicMethod::nrefs
      ldc.i4.2
      add
      ldarg.0
      ldfld object[] System.Reflection.Emit.DynamicMethod::refs
      ldlen
      conv.i4
      ble.s PUT
    GROW:
      ldarg.0
      ldfld int32 System.Reflection.Emit.DynamicMethod::nrefs
      ldc.i4.2
      mul
      ldc.i4.4
      add
      newarr System.Object
      stloc.0
      ldarg.0
      ldfld object[] System.Reflection.Emit.DynamicMethod::refs
      ldloc.0
      ldarg.0
      ldfld int32 System.Reflection.Emit.DynamicMethod::nrefs
      call void System.Reflection.Emit.EmitArrays::CopyRefs(object[], object[], int32)
      ldarg.0
      ldloc.0
      stfld object[] System.Reflection.Emit.DynamicMethod::refs
    PUT:
      ldarg.0
      ldfld object[] System.Reflection.Emit.DynamicMethod::refs
      ldarg.0
      ldfld int32 System.Reflection.Emit.DynamicMethod::nrefs
      ldarg.1
      stelem.ref
      ldarg.0
      dup
      ldfld int32 System.Reflection.Emit.DynamicMethod::nrefs
      ldc.i4.2
      add
      stfld int32 System.Reflection.Emit.DynamicMethod::nrefs
      ldarg.0
      ldfld int32 System.Reflection.Emit.DynamicMethod::nrefs
      ldc.i4.1
      sub
      ret
    }
    // The runtime method, made from the IL written so far on first use.
    .method assembly hidebysig instance class System.Reflection.MethodInfo Complete() cil managed {
      ldarg.0
      ldfld class System.Reflection.MethodInfo System.Reflection.Emit.DynamicMethod::info
      brtrue.s DONE
      ldarg.0
      ldfld native int System.Reflection.Emit.DynamicMethod::mhandle
      brtrue.s MADE
      ldarg.0
      ldarg.0
      ldfld string System.Reflection.Emit.DynamicMethod::name
      ldc.i4.s 0x16
      ldc.i4.1
      call instance void System.Reflection.Emit.DynamicMethod::create_dynamic_method(string, int32, int32)
    MADE:
      ldarg.0
      ldarg.0
      ldfld native int System.Reflection.Emit.DynamicMethod::mhandle
      ldc.i4.0
      conv.i
      ldc.i4.0
      call class System.Reflection.MethodBase System.Reflection.RuntimeMethodInfo::GetMethodFromHandleInternalType_native(native int, native int, bool)
      castclass System.Reflection.MethodInfo
      stfld class System.Reflection.MethodInfo System.Reflection.Emit.DynamicMethod::info
    DONE:
      ldarg.0
      ldfld class System.Reflection.MethodInfo System.Reflection.Emit.DynamicMethod::info
      ret
    }
    .method public hidebysig virtual instance object Invoke(object obj, object[] parameters) cil managed {
      ldarg.0
      call instance class System.Reflection.MethodInfo System.Reflection.Emit.DynamicMethod::Complete()
      ldarg.1
      ldarg.2
      callvirt instance object System.Reflection.MethodBase::Invoke(object, object[])
      ret
    }
    .method public hidebysig newslot virtual instance class System.Delegate CreateDelegate(class System.Type delegateType) cil managed {
      ldarg.1
      isinst System.RuntimeType
      brtrue.s TYPED
      ldstr "The delegate type must be a type provided by the runtime."
      ldstr "delegateType"
      newobj instance void System.ArgumentException::.ctor(string, string)
      throw
    TYPED:
      ldarg.1
      castclass System.RuntimeType
      ldnull
      ldarg.0
      call instance class System.Reflection.MethodInfo System.Reflection.Emit.DynamicMethod::Complete()
      ldc.i4.1
      call class System.Delegate System.Delegate::CreateDelegate_internal(class System.RuntimeType, object, class System.Reflection.MethodInfo, bool)
      ret
    }
    .method public hidebysig specialname virtual instance string get_Name() cil managed {
      ldarg.0
      ldfld string System.Reflection.Emit.DynamicMethod::name
      ret
    }
    .method public hidebysig specialname virtual instance class System.Type get_ReturnType() cil managed {
      ldarg.0
      ldfld class System.Type System.Reflection.Emit.DynamicMethod::rtype
      ret
    }
  }

  .class private sequential ansi beforefieldinit RuntimeILGenerator extends System.Reflection.Emit.ILGenerator {
    .field assembly uint8[] code
    .field assembly int32 code_len
    .field assembly int32 max_stack
    .field private int32 cur_stack
    .field assembly class System.Reflection.Emit.RuntimeLocalBuilder[] locals
    .field assembly valuetype System.Reflection.Emit.ILExceptionInfo[] ex_handlers
    // Where tokens come from: the RuntimeModuleBuilder of the method's type or the DynamicMethod.
    .field assembly object token_source
    // Each label's offset (-1 until marked), and the branches waiting for
    // one: operand offset, label, operand size.
    .field assembly int32[] labels
    .field assembly int32 nlabels
    .field assembly int32[] fixups
    .field assembly int32 nfixups
    .method assembly hidebysig specialname rtspecialname instance void .ctor(object tokenSource) cil managed {
      ldarg.0
      call instance void System.Reflection.Emit.ILGenerator::.ctor()
      ldarg.0
      ldarg.1
      stfld object System.Reflection.Emit.RuntimeILGenerator::token_source
      ldarg.0
      ldc.i4.8
      stfld int32 System.Reflection.Emit.RuntimeILGenerator::max_stack
      ret
    }
  }

  .class private sequential ansi beforefieldinit RuntimeLocalBuilder extends System.Reflection.Emit.LocalBuilder {
    .field assembly class System.Type 'type'
    .field assembly int32 index
    .method assembly hidebysig specialname rtspecialname instance void .ctor(class System.Type 'type', int32 index) cil managed {
      ldarg.0
      call instance void System.Reflection.Emit.LocalBuilder::.ctor()
      ldarg.0
      ldarg.1
      stfld class System.Type System.Reflection.Emit.RuntimeLocalBuilder::'type'
      ldarg.0
      ldarg.2
      stfld int32 System.Reflection.Emit.RuntimeLocalBuilder::index
      ret
    }
  }

  // One try block and its handlers, in the order they were declared.
  .class private sequential ansi sealed beforefieldinit ILExceptionInfo extends System.ValueType {
    .field assembly valuetype System.Reflection.Emit.ILExceptionBlock[] handlers
    .field assembly int32 start
    .field assembly int32 len
    .field private int32 reserved0
  }

  .class private sequential ansi sealed beforefieldinit ILExceptionBlock extends System.ValueType {
    .field assembly class System.Type extype
    .field assembly int32 'type'
    .field assembly int32 start
    .field assembly int32 len
    .field assembly int32 filter_offset
  }
}
