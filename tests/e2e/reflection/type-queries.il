// Type queries from managed code: arrays, pointers, by-reference types,
// function pointers and generic parameters; generic definitions, arguments
// and MakeGenericType with a satisfied and a violated constraint; subclass
// and assignability tests; interfaces, names and nested types.
// expect-exit: 0
// expect-stdout: array queries ok
// expect-stdout: pointer and by-reference queries ok
// expect-stdout: function pointer queries ok
// expect-stdout: generic parameter queries ok
// expect-stdout: make generic type ok
// expect-stdout: violated constraint refused ok
// expect-stdout: subclass and assignability ok
// expect-stdout: interfaces ok
// expect-stdout: names and nesting ok
.assembly extern System.Private.CoreLib {}
.assembly TypeQueries {}
.class interface public abstract auto ansi IShape { }
.class interface public abstract auto ansi ISolid implements IShape { }
.class public auto ansi beforefieldinit Cube extends [System.Private.CoreLib]System.Object implements ISolid {
  .field public static method int32 *(int32) Fn
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ldarg.0 call instance void [System.Private.CoreLib]System.Object::.ctor() ret }
  .class nested public auto ansi sealed beforefieldinit Face extends [System.Private.CoreLib]System.Object { }
  .class nested private auto ansi sealed beforefieldinit Edge extends [System.Private.CoreLib]System.Object { }
}
.class public auto ansi beforefieldinit Plain extends [System.Private.CoreLib]System.Object { }
.class public auto ansi beforefieldinit 'Pair`2'<K, V> extends [System.Private.CoreLib]System.Object { }
.class public auto ansi beforefieldinit 'Boxed`1'<valuetype .ctor ([System.Private.CoreLib]System.ValueType) T> extends [System.Private.CoreLib]System.Object { }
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
  .method public hidebysig static class [System.Private.CoreLib]System.Type Int32Type() cil managed {
    ldtoken [System.Private.CoreLib]System.Int32
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ret
  }
  // int[,] has rank 2 and element int; int[] rank 1; string has no element and
  // no rank; MakeArrayType makes both array types.
  .method public hidebysig static bool ArraysOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Type t, int32 caught)
    ldtoken int32[0...,0...]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    stloc.0
    ldloc.0
    callvirt instance bool [System.Private.CoreLib]System.Type::get_IsArray()
    brfalse BAD
    ldloc.0
    callvirt instance int32 [System.Private.CoreLib]System.Type::GetArrayRank()
    ldc.i4.2
    bne.un BAD
    ldloc.0
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetElementType()
    call class [System.Private.CoreLib]System.Type Program::Int32Type()
    bne.un BAD
    ldtoken int32[]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    callvirt instance int32 [System.Private.CoreLib]System.Type::GetArrayRank()
    ldc.i4.1
    bne.un BAD
    ldtoken [System.Private.CoreLib]System.String
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetElementType()
    brtrue BAD
    .try {
      ldtoken [System.Private.CoreLib]System.String
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      callvirt instance int32 [System.Private.CoreLib]System.Type::GetArrayRank()
      pop
      leave.s AFTER
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      ldc.i4.1
      stloc.1
      leave.s AFTER
    }
  AFTER:
    // MakeArrayType gives the vector and the rank-2 array that ldtoken names.
    call class [System.Private.CoreLib]System.Type Program::Int32Type()
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::MakeArrayType()
    ldtoken int32[]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    bne.un.s BAD
    call class [System.Private.CoreLib]System.Type Program::Int32Type()
    ldc.i4.2
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::MakeArrayType(int32)
    ldloc.0
    bne.un.s BAD
    ldloc.1
    ret
  BAD:
    ldc.i4.0
    ret
  }
  // int* and int& name int as their element; int& is a subclass of nothing but object.
  .method public hidebysig static bool PointersOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Type ptr, class [System.Private.CoreLib]System.Type ref)
    ldtoken int32*
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    stloc.0
    call class [System.Private.CoreLib]System.Type Program::Int32Type()
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::MakeByRefType()
    stloc.1
    ldloc.0
    callvirt instance bool [System.Private.CoreLib]System.Type::get_IsPointer()
    brfalse BAD
    ldloc.0
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetElementType()
    call class [System.Private.CoreLib]System.Type Program::Int32Type()
    bne.un BAD
    call class [System.Private.CoreLib]System.Type Program::Int32Type()
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::MakePointerType()
    ldloc.0
    bne.un BAD
    ldloc.1
    callvirt instance bool [System.Private.CoreLib]System.Type::get_IsByRef()
    brfalse BAD
    ldloc.1
    callvirt instance bool [System.Private.CoreLib]System.Type::get_IsPointer()
    brtrue BAD
    ldloc.1
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetElementType()
    call class [System.Private.CoreLib]System.Type Program::Int32Type()
    bne.un BAD
    ldloc.1
    callvirt instance string [System.Private.CoreLib]System.Reflection.MemberInfo::get_Name()
    ldstr "Int32&"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    brfalse BAD
    ldloc.1
    ldtoken [System.Private.CoreLib]System.Object
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    callvirt instance bool [System.Private.CoreLib]System.Type::IsSubclassOf(class [System.Private.CoreLib]System.Type)
    brfalse BAD
    ldloc.1
    call class [System.Private.CoreLib]System.Type Program::Int32Type()
    callvirt instance bool [System.Private.CoreLib]System.Type::IsAssignableFrom(class [System.Private.CoreLib]System.Type)
    ldc.i4.0
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool FunctionPointersOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Type t)
    ldtoken Cube
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldstr "Fn"
    ldc.i4.s 0x18
    callvirt instance class [System.Private.CoreLib]System.Reflection.FieldInfo [System.Private.CoreLib]System.Type::GetField(string, valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.FieldInfo::get_FieldType()
    stloc.0
    ldloc.0
    callvirt instance bool [System.Private.CoreLib]System.Type::get_IsFunctionPointer()
    brfalse.s BAD
    ldloc.0
    callvirt instance bool [System.Private.CoreLib]System.Type::get_IsUnmanagedFunctionPointer()
    brtrue.s BAD
    ldloc.0
    callvirt instance bool [System.Private.CoreLib]System.Type::get_IsPointer()
    brtrue.s BAD
    ldloc.0
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetElementType()
    ldnull
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  // Pair`2's second parameter: position 1, declared by the definition.
  .method public hidebysig static bool GenericParametersOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Type def, class [System.Private.CoreLib]System.Type v)
    ldtoken class 'Pair`2'
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    stloc.0
    ldloc.0
    callvirt instance bool [System.Private.CoreLib]System.Type::get_IsGenericTypeDefinition()
    brfalse.s BAD
    ldloc.0
    callvirt instance class [System.Private.CoreLib]System.Type[] [System.Private.CoreLib]System.Type::GetGenericArguments()
    ldc.i4.1
    ldelem.ref
    stloc.1
    ldloc.1
    callvirt instance bool [System.Private.CoreLib]System.Type::get_IsGenericParameter()
    brfalse.s BAD
    ldloc.1
    callvirt instance int32 [System.Private.CoreLib]System.Type::get_GenericParameterPosition()
    ldc.i4.1
    bne.un.s BAD
    ldloc.1
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.MemberInfo::get_DeclaringType()
    ldloc.0
    bne.un.s BAD
    ldloc.1
    callvirt instance string [System.Private.CoreLib]System.Reflection.MemberInfo::get_Name()
    ldstr "V"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Type[] One(class [System.Private.CoreLib]System.Type t) cil managed {
    ldc.i4.1
    newarr [System.Private.CoreLib]System.Type
    dup
    ldc.i4.0
    ldarg.0
    stelem.ref
    ret
  }
  // Pair<int, string> is the instance ldtoken names; its definition and arguments read back.
  .method public hidebysig static bool MakeGenericTypeOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Type[] args, class [System.Private.CoreLib]System.Type made)
    ldc.i4.2
    newarr [System.Private.CoreLib]System.Type
    stloc.0
    ldloc.0
    ldc.i4.0
    call class [System.Private.CoreLib]System.Type Program::Int32Type()
    stelem.ref
    ldloc.0
    ldc.i4.1
    ldtoken [System.Private.CoreLib]System.String
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    stelem.ref
    ldtoken class 'Pair`2'
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldloc.0
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::MakeGenericType(class [System.Private.CoreLib]System.Type[])
    stloc.1
    ldloc.1
    ldtoken class 'Pair`2'<int32, string>
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    bne.un.s BAD
    ldloc.1
    callvirt instance bool [System.Private.CoreLib]System.Type::get_IsGenericTypeDefinition()
    brtrue.s BAD
    ldloc.1
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetGenericTypeDefinition()
    ldtoken class 'Pair`2'
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    bne.un.s BAD
    ldloc.1
    callvirt instance class [System.Private.CoreLib]System.Type[] [System.Private.CoreLib]System.Type::GetGenericArguments()
    ldc.i4.0
    ldelem.ref
    call class [System.Private.CoreLib]System.Type Program::Int32Type()
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  // Boxed<string> breaks the value-type constraint; Boxed<int> keeps it; one argument for Pair`2 is refused.
  .method public hidebysig static bool ViolatedConstraintOk() cil managed {
    .locals init (int32 caught)
    .try {
      ldtoken class 'Boxed`1'
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      ldtoken [System.Private.CoreLib]System.String
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      call class [System.Private.CoreLib]System.Type[] Program::One(class [System.Private.CoreLib]System.Type)
      callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::MakeGenericType(class [System.Private.CoreLib]System.Type[])
      pop
      leave.s SECOND
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s SECOND
    }
  SECOND:
    .try {
      ldtoken class 'Pair`2'
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      call class [System.Private.CoreLib]System.Type Program::Int32Type()
      call class [System.Private.CoreLib]System.Type[] Program::One(class [System.Private.CoreLib]System.Type)
      callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::MakeGenericType(class [System.Private.CoreLib]System.Type[])
      pop
      leave.s THIRD
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s THIRD
    }
  THIRD:
    ldtoken class 'Boxed`1'
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call class [System.Private.CoreLib]System.Type Program::Int32Type()
    call class [System.Private.CoreLib]System.Type[] Program::One(class [System.Private.CoreLib]System.Type)
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::MakeGenericType(class [System.Private.CoreLib]System.Type[])
    brfalse.s BAD
    ldloc.0
    ldc.i4.2
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Type T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle h) cil managed {
    ldarg.0
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ret
  }
  .method public hidebysig static bool SubclassOk() cil managed {
    ldtoken Cube
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldtoken [System.Private.CoreLib]System.Object
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    callvirt instance bool [System.Private.CoreLib]System.Type::IsSubclassOf(class [System.Private.CoreLib]System.Type)
    brfalse.s BAD
    // Interfaces do not count as base classes, but are assignable.
    ldtoken Cube
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldtoken IShape
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    callvirt instance bool [System.Private.CoreLib]System.Type::IsSubclassOf(class [System.Private.CoreLib]System.Type)
    brtrue.s BAD
    ldtoken IShape
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldtoken Cube
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    callvirt instance bool [System.Private.CoreLib]System.Type::IsAssignableFrom(class [System.Private.CoreLib]System.Type)
    brfalse.s BAD
    ldtoken Cube
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldtoken Cube
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    callvirt instance bool [System.Private.CoreLib]System.Type::IsSubclassOf(class [System.Private.CoreLib]System.Type)
    brtrue.s BAD
    ldtoken Cube
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    newobj instance void Cube::.ctor()
    callvirt instance bool [System.Private.CoreLib]System.Type::IsInstanceOfType(object)
    brfalse.s BAD
    call class [System.Private.CoreLib]System.Type Program::Int32Type()
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::get_BaseType()
    ldtoken [System.Private.CoreLib]System.ValueType
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  // Cube implements ISolid and, through it, IShape; Plain implements nothing,
  // and two calls give the same empty array.
  .method public hidebysig static bool InterfacesOk() cil managed {
    ldtoken Cube
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    callvirt instance class [System.Private.CoreLib]System.Type[] [System.Private.CoreLib]System.Type::GetInterfaces()
    ldlen
    conv.i4
    ldc.i4.2
    bne.un.s BAD
    ldtoken Plain
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    callvirt instance class [System.Private.CoreLib]System.Type[] [System.Private.CoreLib]System.Type::GetInterfaces()
    ldtoken Plain
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    callvirt instance class [System.Private.CoreLib]System.Type[] [System.Private.CoreLib]System.Type::GetInterfaces()
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  // Public nested types list Face only; with NonPublic, Edge too. Face's
  // declaring type is Cube; System.Int32's namespace is "System".
  .method public hidebysig static bool NamesOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Type[] nested)
    ldtoken Cube
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldc.i4.s 0x10
    callvirt instance class [System.Private.CoreLib]System.Type[] [System.Private.CoreLib]System.Type::GetNestedTypes(valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    stloc.0
    ldloc.0
    ldlen
    conv.i4
    ldc.i4.1
    bne.un.s BAD
    ldloc.0
    ldc.i4.0
    ldelem.ref
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.MemberInfo::get_DeclaringType()
    ldtoken Cube
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    bne.un.s BAD
    ldtoken Cube
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldc.i4.s 0x30
    callvirt instance class [System.Private.CoreLib]System.Type[] [System.Private.CoreLib]System.Type::GetNestedTypes(valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    ldlen
    conv.i4
    ldc.i4.2
    bne.un.s BAD
    call class [System.Private.CoreLib]System.Type Program::Int32Type()
    callvirt instance string [System.Private.CoreLib]System.Type::get_Namespace()
    ldstr "System"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    ldstr "array queries"
    call bool Program::ArraysOk()
    call int32 Program::Check(string, bool)
    ldstr "pointer and by-reference queries"
    call bool Program::PointersOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "function pointer queries"
    call bool Program::FunctionPointersOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "generic parameter queries"
    call bool Program::GenericParametersOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "make generic type"
    call bool Program::MakeGenericTypeOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "violated constraint refused"
    call bool Program::ViolatedConstraintOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "subclass and assignability"
    call bool Program::SubclassOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "interfaces"
    call bool Program::InterfacesOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "names and nesting"
    call bool Program::NamesOk()
    call int32 Program::Check(string, bool)
    add
    ret
  }
}
