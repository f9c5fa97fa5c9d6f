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

  .class private sequential ansi beforefieldinit RuntimeAssemblyBuilder extends System.Reflection.Assembly {
    .field assembly native int _impl
    .field private native int reserved0
    .field assembly native int dynamic_assembly
    .field private native int reserved1
    .field assembly string name
    .field assembly class System.Reflection.Emit.CustomAttributeBuilder[] cattrs
    .field assembly string version
    .field assembly string culture
    .field assembly uint8[] public_key_token
  }

  .class private sequential ansi beforefieldinit RuntimeModuleBuilder extends System.Reflection.Module {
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
  }

  .class private sequential ansi beforefieldinit RuntimeTypeBuilder extends System.Type {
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

  .class private sequential ansi beforefieldinit RuntimeMethodBuilder extends System.Reflection.MethodInfo {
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
  }

  .class private sequential ansi beforefieldinit RuntimeConstructorBuilder extends System.Reflection.ConstructorInfo {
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
  }

  .class private sequential ansi beforefieldinit RuntimeFieldBuilder extends System.Reflection.FieldInfo {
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
  }

  .class private sequential ansi beforefieldinit RuntimeILGenerator extends System.Object {
    .field assembly uint8[] code
    .field assembly int32 code_len
    .field assembly int32 max_stack
    .field private int32 cur_stack
    .field assembly class System.Reflection.Emit.RuntimeLocalBuilder[] locals
    .field assembly valuetype System.Reflection.Emit.ILExceptionInfo[] ex_handlers
  }

  .class private sequential ansi beforefieldinit RuntimeLocalBuilder extends System.Object {
    .field assembly class System.Type 'type'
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
