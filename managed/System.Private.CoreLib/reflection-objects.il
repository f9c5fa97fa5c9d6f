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

  .class public abstract auto ansi serializable beforefieldinit Module extends System.Object { }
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
  }

  .class public abstract auto ansi serializable beforefieldinit ConstructorInfo extends System.Reflection.MethodBase { }
  // As RuntimeMethodInfo: the method, its name (filled on demand), the reflected type.
  .class private sequential ansi beforefieldinit RuntimeConstructorInfo extends System.Reflection.ConstructorInfo {
    .field assembly native int mhandle
    .field assembly string name
    .field assembly class System.RuntimeType reftype
  }

  // The reflected class, the field, its name, type and attributes.
  .class private sequential ansi beforefieldinit RuntimeFieldInfo extends System.Reflection.FieldInfo {
    .field assembly native int klass
    .field assembly native int fhandle
    .field assembly string name
    .field assembly class System.Type 'type'
    .field assembly int32 attrs
  }

  .class public abstract auto ansi serializable beforefieldinit PropertyInfo extends System.Reflection.MemberInfo { }
  // The reflected class and the property.
  .class private sequential ansi beforefieldinit RuntimePropertyInfo extends System.Reflection.PropertyInfo {
    .field assembly native int klass
    .field assembly native int prop
  }

  .class public abstract auto ansi serializable beforefieldinit EventInfo extends System.Reflection.MemberInfo { }
  // The reflected class and the event.
  .class private sequential ansi beforefieldinit RuntimeEventInfo extends System.Reflection.EventInfo {
    .field assembly native int klass
    .field assembly native int handle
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
  .class private sequential ansi sealed beforefieldinit VexaMethodInfo extends System.ValueType {
    .field private int32 attrs
    .method assembly hidebysig static class System.Reflection.ParameterInfo[] get_parameter_info(native int 'method', class System.Reflection.MemberInfo member) cil managed internalcall {}
  }
}
