// Members through reflection: lists with binding flags and names, invoking
// static, instance, virtual and generic methods and constructors (a
// by-reference argument written back, a throwing target wrapped, a wrong
// argument array refused), reading and writing fields (an init-only static
// and a literal refused), and an enum's names, values and boxing. Method
// lists asked for again answer the same members in a new array, for
// whichever binding flags were asked for before.
// expect-exit: 0
// expect-stdout: method lists ok
// expect-stdout: method lists after the first ok
// expect-stdout: field lists ok
// expect-stdout: constructor and property lists ok
// expect-stdout: static invoke ok
// expect-stdout: virtual invoke ok
// expect-stdout: by-reference write-back ok
// expect-stdout: throwing target wrapped ok
// expect-stdout: wrong arguments refused ok
// expect-stdout: missing target refused ok
// expect-stdout: constructor invoke ok
// expect-stdout: generic method invoke ok
// expect-stdout: instance field ok
// expect-stdout: static field ok
// expect-stdout: value-type field ok
// expect-stdout: refused field writes ok
// expect-stdout: enum names ok
// expect-stdout: enum values ok
.assembly extern System.Private.CoreLib {}
.assembly MembersAndInvoke {}
.class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int16 value__
  .field public static literal valuetype Color Blue = int16(2)
  .field public static literal valuetype Color Red = int16(-1)
  .field public static literal valuetype Color Green = int16(1)
}
.class public sequential ansi sealed beforefieldinit Point extends [System.Private.CoreLib]System.ValueType {
  .field public int32 X
  .field public int32 Y
}
.class public auto ansi beforefieldinit Base extends [System.Private.CoreLib]System.Object {
  .field private int32 secret
  .field public static int32 Shared
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ldarg.0 call instance void [System.Private.CoreLib]System.Object::.ctor() ret }
  .method public hidebysig newslot virtual instance int32 Speak() cil managed { ldc.i4.1 ret }
  .method public hidebysig instance int32 BaseOnly() cil managed { ldc.i4.7 ret }
  .method private hidebysig instance void Hidden() cil managed { ret }
}
.class public auto ansi beforefieldinit Derived extends Base {
  .field public int32 Count
  .field public string Label
  .field public valuetype Point Where
  .field public static initonly int32 Fixed
  .field public static literal int32 Answer = int32(42)
  .field public static int32 Total
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ldarg.0 call instance void Base::.ctor() ret }
  .method public hidebysig specialname rtspecialname instance void .ctor(int32 count, string label) cil managed {
    ldarg.0
    call instance void Base::.ctor()
    ldarg.0
    ldarg.1
    stfld int32 Derived::Count
    ldarg.0
    ldarg.2
    stfld string Derived::Label
    ret
  }
  .method public hidebysig virtual instance int32 Speak() cil managed { ldc.i4.2 ret }
  .method public hidebysig static int32 Add(int32 a, int32 b) cil managed { ldarg.0 ldarg.1 add ret }
  .method public hidebysig static void Twice(int32& v, string& s) cil managed {
    ldarg.0
    ldarg.0
    ldind.i4
    ldc.i4.2
    mul
    stind.i4
    ldarg.1
    ldstr "changed"
    stind.ref
    ret
  }
  .method public hidebysig static void Fail() cil managed {
    ldstr "boom"
    newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor(string)
    throw
  }
  .method public hidebysig static !!T Same<T>(!!T v) cil managed { ldarg.0 ret }
  .method public hidebysig specialname instance int32 get_Size() cil managed { ldc.i4.3 ret }
  .property instance int32 Size() { .get instance int32 Derived::get_Size() }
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
  .method public hidebysig static class [System.Private.CoreLib]System.Type DerivedType() cil managed {
    ldtoken Derived
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Reflection.MethodInfo Method(string name, int32 flags) cil managed {
    call class [System.Private.CoreLib]System.Type Program::DerivedType()
    ldarg.0
    ldarg.1
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Type::GetMethod(string, valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Reflection.FieldInfo Field(string name) cil managed {
    call class [System.Private.CoreLib]System.Type Program::DerivedType()
    ldarg.0
    ldc.i4.s 0x3c
    callvirt instance class [System.Private.CoreLib]System.Reflection.FieldInfo [System.Private.CoreLib]System.Type::GetField(string, valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    ret
  }
  // Public instance methods (BaseOnly inherited), then DeclaredOnly (not),
  // then public instance again: the same members as the first time, in an
  // array of its own (a caller that clears an element changes no later list).
  .method public hidebysig static bool MethodListsAgainOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.MethodInfo[] first, class [System.Private.CoreLib]System.Reflection.MethodInfo[] declared, class [System.Private.CoreLib]System.Reflection.MethodInfo[] again)
    call class [System.Private.CoreLib]System.Type Program::DerivedType()
    ldc.i4.s 0x14
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo[] [System.Private.CoreLib]System.Type::GetMethods(valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    stloc.0
    call class [System.Private.CoreLib]System.Type Program::DerivedType()
    ldc.i4.s 0x16
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo[] [System.Private.CoreLib]System.Type::GetMethods(valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    stloc.1
    ldloc.1
    ldlen
    conv.i4
    ldloc.0
    ldlen
    conv.i4
    bge.s BAD
    ldloc.0
    ldc.i4.0
    ldelem.ref
    ldloc.0
    ldc.i4.0
    ldnull
    stelem.ref
    call class [System.Private.CoreLib]System.Type Program::DerivedType()
    ldc.i4.s 0x14
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo[] [System.Private.CoreLib]System.Type::GetMethods(valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    stloc.2
    ldloc.2
    ldc.i4.0
    ldelem.ref
    bne.un.s BAD
    ldloc.2
    ldlen
    conv.i4
    ldloc.0
    ldlen
    conv.i4
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  // Public instance methods: Speak once (the override), BaseOnly inherited,
  // get_Size; not the private Hidden of Base. DeclaredOnly drops BaseOnly.
  // GetMethod with IgnoreCase finds "speak".
  .method public hidebysig static bool MethodListsOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.MethodInfo[] all, int32 i, int32 speaks)
    call class [System.Private.CoreLib]System.Type Program::DerivedType()
    ldc.i4.s 0x34
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo[] [System.Private.CoreLib]System.Type::GetMethods(valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    stloc.0
    br.s COND
  LOOP:
    ldloc.0
    ldloc.1
    ldelem.ref
    callvirt instance string [System.Private.CoreLib]System.Reflection.MemberInfo::get_Name()
    ldstr "Speak"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    brfalse.s NEXT
    ldloc.2
    ldc.i4.1
    add
    stloc.2
  NEXT:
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
    ldloc.2
    ldc.i4.1
    bne.un BAD
    ldstr "BaseOnly"
    ldc.i4.s 0x14
    call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::Method(string, int32)
    brfalse BAD
    ldstr "BaseOnly"
    ldc.i4.s 0x16
    call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::Method(string, int32)
    brtrue BAD
    ldstr "Hidden"
    ldc.i4.s 0x34
    call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::Method(string, int32)
    brtrue BAD
    ldstr "speak"
    ldc.i4.s 0x15
    call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::Method(string, int32)
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.MemberInfo::get_DeclaringType()
    call class [System.Private.CoreLib]System.Type Program::DerivedType()
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  // Base's private field is never listed; Base's static only with FlattenHierarchy.
  .method public hidebysig static bool FieldListsOk() cil managed {
    call class [System.Private.CoreLib]System.Type Program::DerivedType()
    ldstr "secret"
    ldc.i4.s 0x34
    callvirt instance class [System.Private.CoreLib]System.Reflection.FieldInfo [System.Private.CoreLib]System.Type::GetField(string, valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    brtrue.s BAD
    call class [System.Private.CoreLib]System.Type Program::DerivedType()
    ldstr "Shared"
    ldc.i4.s 0x18
    callvirt instance class [System.Private.CoreLib]System.Reflection.FieldInfo [System.Private.CoreLib]System.Type::GetField(string, valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    brtrue.s BAD
    call class [System.Private.CoreLib]System.Type Program::DerivedType()
    ldstr "Shared"
    ldc.i4.s 0x58
    callvirt instance class [System.Private.CoreLib]System.Reflection.FieldInfo [System.Private.CoreLib]System.Type::GetField(string, valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    brfalse.s BAD
    call class [System.Private.CoreLib]System.Type Program::DerivedType()
    ldc.i4.s 0x14
    callvirt instance class [System.Private.CoreLib]System.Reflection.FieldInfo[] [System.Private.CoreLib]System.Type::GetFields(valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    ldlen
    conv.i4
    ldc.i4.3
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool CtorAndPropertyListsOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.PropertyInfo[] props)
    call class [System.Private.CoreLib]System.Type Program::DerivedType()
    ldc.i4.s 0x14
    callvirt instance class [System.Private.CoreLib]System.Reflection.ConstructorInfo[] [System.Private.CoreLib]System.Type::GetConstructors(valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    ldlen
    conv.i4
    ldc.i4.2
    bne.un.s BAD
    call class [System.Private.CoreLib]System.Type Program::DerivedType()
    ldc.i4.s 0x14
    callvirt instance class [System.Private.CoreLib]System.Reflection.PropertyInfo[] [System.Private.CoreLib]System.Type::GetProperties(valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    stloc.0
    ldloc.0
    ldlen
    conv.i4
    ldc.i4.1
    bne.un.s BAD
    ldloc.0
    ldc.i4.0
    ldelem.ref
    callvirt instance string [System.Private.CoreLib]System.Reflection.MemberInfo::get_Name()
    ldstr "Size"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static object[] Args2(object a, object b) cil managed {
    ldc.i4.2
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4.0
    ldarg.0
    stelem.ref
    dup
    ldc.i4.1
    ldarg.1
    stelem.ref
    ret
  }
  .method public hidebysig static bool StaticInvokeOk() cil managed {
    ldstr "Add"
    ldc.i4.s 0x18
    call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::Method(string, int32)
    ldnull
    ldc.i4.s 40
    box [System.Private.CoreLib]System.Int32
    ldc.i4.2
    box [System.Private.CoreLib]System.Int32
    call object[] Program::Args2(object, object)
    callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
    unbox.any [System.Private.CoreLib]System.Int32
    ldc.i4.s 42
    ceq
    ret
  }
  // Base's Speak invoked on a Derived runs the override.
  .method public hidebysig static bool VirtualInvokeOk() cil managed {
    ldtoken method instance int32 Base::Speak()
    call class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Reflection.MethodBase::GetMethodFromHandle(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    newobj instance void Derived::.ctor()
    ldnull
    callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
    unbox.any [System.Private.CoreLib]System.Int32
    ldc.i4.2
    ceq
    ret
  }
  .method public hidebysig static bool ByRefOk() cil managed {
    .locals init (object[] args)
    ldc.i4.s 21
    box [System.Private.CoreLib]System.Int32
    ldstr "original"
    call object[] Program::Args2(object, object)
    stloc.0
    ldstr "Twice"
    ldc.i4.s 0x18
    call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::Method(string, int32)
    ldnull
    ldloc.0
    callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
    pop
    ldloc.0
    ldc.i4.0
    ldelem.ref
    unbox.any [System.Private.CoreLib]System.Int32
    ldc.i4.s 42
    bne.un.s BAD
    ldloc.0
    ldc.i4.1
    ldelem.ref
    castclass [System.Private.CoreLib]System.String
    ldstr "changed"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool ThrowWrappedOk() cil managed {
    .try {
      ldstr "Fail"
      ldc.i4.s 0x18
      call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::Method(string, int32)
      ldnull
      ldnull
      callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
      pop
      leave.s BAD
    } catch [System.Private.CoreLib]System.Reflection.TargetInvocationException {
      callvirt instance class [System.Private.CoreLib]System.Exception [System.Private.CoreLib]System.Reflection.TargetInvocationException::get_InnerException()
      isinst [System.Private.CoreLib]System.InvalidOperationException
      brfalse.s WRONG
      leave.s GOOD
    WRONG:
      leave.s BAD
    }
  GOOD:
    ldc.i4.1
    ret
  BAD:
    ldc.i4.0
    ret
  }
  // One argument for two parameters, then a string for an int.
  .method public hidebysig static bool WrongArgumentsOk() cil managed {
    .locals init (int32 caught)
    .try {
      ldstr "Add"
      ldc.i4.s 0x18
      call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::Method(string, int32)
      ldnull
      ldc.i4.1
      newarr [System.Private.CoreLib]System.Object
      callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
      pop
      leave.s NEXT
    } catch [System.Private.CoreLib]System.Reflection.TargetParameterCountException {
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s NEXT
    }
  NEXT:
    .try {
      ldstr "Add"
      ldc.i4.s 0x18
      call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::Method(string, int32)
      ldnull
      ldstr "x"
      ldc.i4.2
      box [System.Private.CoreLib]System.Int32
      call object[] Program::Args2(object, object)
      callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ldc.i4.2
    ceq
    ret
  }
  .method public hidebysig static bool MissingTargetOk() cil managed {
    .try {
      ldstr "Speak"
      ldc.i4.s 0x14
      call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::Method(string, int32)
      ldnull
      ldnull
      callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
      pop
      leave.s BAD
    } catch [System.Private.CoreLib]System.Reflection.TargetException {
      pop
      leave.s GOOD
    }
  GOOD:
    ldc.i4.1
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool CtorInvokeOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.ConstructorInfo[] ctors, int32 i, object made)
    call class [System.Private.CoreLib]System.Type Program::DerivedType()
    ldc.i4.s 0x14
    callvirt instance class [System.Private.CoreLib]System.Reflection.ConstructorInfo[] [System.Private.CoreLib]System.Type::GetConstructors(valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    stloc.0
  LOOP:
    ldloc.0
    ldloc.1
    ldelem.ref
    callvirt instance class [System.Private.CoreLib]System.Reflection.ParameterInfo[] [System.Private.CoreLib]System.Reflection.MethodBase::GetParameters()
    ldlen
    brtrue.s FOUND
    ldloc.1
    ldc.i4.1
    add
    stloc.1
    br.s LOOP
  FOUND:
    ldloc.0
    ldloc.1
    ldelem.ref
    ldc.i4.5
    box [System.Private.CoreLib]System.Int32
    ldstr "five"
    call object[] Program::Args2(object, object)
    callvirt instance object [System.Private.CoreLib]System.Reflection.ConstructorInfo::Invoke(object[])
    stloc.2
    ldloc.2
    castclass Derived
    ldfld int32 Derived::Count
    ldc.i4.5
    ceq
    ret
  }
  .method public hidebysig static bool GenericInvokeOk() cil managed {
    ldstr "Same"
    ldc.i4.s 0x18
    call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::Method(string, int32)
    ldc.i4.1
    newarr [System.Private.CoreLib]System.Type
    dup
    ldc.i4.0
    ldtoken [System.Private.CoreLib]System.String
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    stelem.ref
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Reflection.MethodInfo::MakeGenericMethod(class [System.Private.CoreLib]System.Type[])
    ldnull
    ldc.i4.1
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4.0
    ldstr "same"
    stelem.ref
    callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
    castclass [System.Private.CoreLib]System.String
    ldstr "same"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ret
  }
  .method public hidebysig static bool InstanceFieldOk() cil managed {
    .locals init (class Derived d)
    newobj instance void Derived::.ctor()
    stloc.0
    ldstr "Label"
    call class [System.Private.CoreLib]System.Reflection.FieldInfo Program::Field(string)
    ldloc.0
    ldstr "set"
    callvirt instance void [System.Private.CoreLib]System.Reflection.FieldInfo::SetValue(object, object)
    ldstr "Count"
    call class [System.Private.CoreLib]System.Reflection.FieldInfo Program::Field(string)
    ldloc.0
    ldc.i4.s 9
    box [System.Private.CoreLib]System.Int32
    callvirt instance void [System.Private.CoreLib]System.Reflection.FieldInfo::SetValue(object, object)
    ldloc.0
    ldfld int32 Derived::Count
    ldc.i4.s 9
    bne.un.s BAD
    ldstr "Label"
    call class [System.Private.CoreLib]System.Reflection.FieldInfo Program::Field(string)
    ldloc.0
    callvirt instance object [System.Private.CoreLib]System.Reflection.FieldInfo::GetValue(object)
    castclass [System.Private.CoreLib]System.String
    ldstr "set"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool StaticFieldOk() cil managed {
    ldstr "Total"
    call class [System.Private.CoreLib]System.Reflection.FieldInfo Program::Field(string)
    ldnull
    ldc.i4.s 77
    box [System.Private.CoreLib]System.Int32
    callvirt instance void [System.Private.CoreLib]System.Reflection.FieldInfo::SetValue(object, object)
    ldsfld int32 Derived::Total
    ldc.i4.s 77
    bne.un.s BAD
    ldstr "Answer"
    call class [System.Private.CoreLib]System.Reflection.FieldInfo Program::Field(string)
    callvirt instance object [System.Private.CoreLib]System.Reflection.FieldInfo::GetRawConstantValue()
    unbox.any [System.Private.CoreLib]System.Int32
    ldc.i4.s 42
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  // A Point read from a field is a fresh box; writing a box back stores its value.
  .method public hidebysig static bool ValueTypeFieldOk() cil managed {
    .locals init (class Derived d, object boxed)
    newobj instance void Derived::.ctor()
    stloc.0
    ldloc.0
    ldflda valuetype Point Derived::Where
    ldc.i4.3
    stfld int32 Point::Y
    ldstr "Where"
    call class [System.Private.CoreLib]System.Reflection.FieldInfo Program::Field(string)
    ldloc.0
    callvirt instance object [System.Private.CoreLib]System.Reflection.FieldInfo::GetValue(object)
    stloc.1
    ldloc.1
    unbox valuetype Point
    ldc.i4.s 11
    stfld int32 Point::X
    ldloc.0
    ldfld valuetype Point Derived::Where
    ldfld int32 Point::X
    brtrue.s BAD
    ldstr "Where"
    call class [System.Private.CoreLib]System.Reflection.FieldInfo Program::Field(string)
    ldloc.0
    ldloc.1
    callvirt instance void [System.Private.CoreLib]System.Reflection.FieldInfo::SetValue(object, object)
    ldloc.0
    ldfld valuetype Point Derived::Where
    ldfld int32 Point::X
    ldc.i4.s 11
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  // The literal, the init-only static and a string into the int field are refused.
  .method public hidebysig static bool RefusedWritesOk() cil managed {
    .locals init (int32 caught)
    .try {
      ldstr "Answer"
      call class [System.Private.CoreLib]System.Reflection.FieldInfo Program::Field(string)
      ldnull
      ldc.i4.1
      box [System.Private.CoreLib]System.Int32
      callvirt instance void [System.Private.CoreLib]System.Reflection.FieldInfo::SetValue(object, object)
      leave.s SECOND
    } catch [System.Private.CoreLib]System.FieldAccessException {
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s SECOND
    }
  SECOND:
    .try {
      ldstr "Fixed"
      call class [System.Private.CoreLib]System.Reflection.FieldInfo Program::Field(string)
      ldnull
      ldc.i4.1
      box [System.Private.CoreLib]System.Int32
      callvirt instance void [System.Private.CoreLib]System.Reflection.FieldInfo::SetValue(object, object)
      leave.s THIRD
    } catch [System.Private.CoreLib]System.FieldAccessException {
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s THIRD
    }
  THIRD:
    .try {
      ldstr "Count"
      call class [System.Private.CoreLib]System.Reflection.FieldInfo Program::Field(string)
      newobj instance void Derived::.ctor()
      ldstr "no"
      callvirt instance void [System.Private.CoreLib]System.Reflection.FieldInfo::SetValue(object, object)
      leave.s DONE
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ldc.i4.3
    ceq
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Type ColorType() cil managed {
    ldtoken Color
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ret
  }
  // Sorted as unsigned values: Green (1), Blue (2), Red (-1 is all ones).
  .method public hidebysig static bool EnumNamesOk() cil managed {
    .locals init (string[] names)
    call class [System.Private.CoreLib]System.Type Program::ColorType()
    call string[] [System.Private.CoreLib]System.Enum::GetNames(class [System.Private.CoreLib]System.Type)
    stloc.0
    ldloc.0
    ldlen
    conv.i4
    ldc.i4.3
    bne.un.s BAD
    ldloc.0
    ldc.i4.0
    ldelem.ref
    ldstr "Green"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    brfalse.s BAD
    ldloc.0
    ldc.i4.2
    ldelem.ref
    ldstr "Red"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool EnumValuesOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Array values)
    call class [System.Private.CoreLib]System.Type Program::ColorType()
    call class [System.Private.CoreLib]System.Array [System.Private.CoreLib]System.Enum::GetValues(class [System.Private.CoreLib]System.Type)
    castclass object[]
    ldc.i4.2
    ldelem.ref
    unbox.any Color
    ldc.i4.m1
    bne.un.s BAD
    call class [System.Private.CoreLib]System.Type Program::ColorType()
    ldc.i4 0x10002
    conv.i8
    call object [System.Private.CoreLib]System.Enum::ToObject(class [System.Private.CoreLib]System.Type, int64)
    unbox.any Color
    ldc.i4.2
    bne.un.s BAD
    call class [System.Private.CoreLib]System.Type Program::ColorType()
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Enum::GetUnderlyingType(class [System.Private.CoreLib]System.Type)
    ldtoken [System.Private.CoreLib]System.Int16
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 failures)
    ldstr "method lists"
    call bool Program::MethodListsOk()
    call int32 Program::Check(string, bool)
    ldstr "method lists after the first"
    call bool Program::MethodListsAgainOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "field lists"
    call bool Program::FieldListsOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "constructor and property lists"
    call bool Program::CtorAndPropertyListsOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "static invoke"
    call bool Program::StaticInvokeOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "virtual invoke"
    call bool Program::VirtualInvokeOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "by-reference write-back"
    call bool Program::ByRefOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "throwing target wrapped"
    call bool Program::ThrowWrappedOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "wrong arguments refused"
    call bool Program::WrongArgumentsOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "missing target refused"
    call bool Program::MissingTargetOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "constructor invoke"
    call bool Program::CtorInvokeOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "generic method invoke"
    call bool Program::GenericInvokeOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "instance field"
    call bool Program::InstanceFieldOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "static field"
    call bool Program::StaticFieldOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "value-type field"
    call bool Program::ValueTypeFieldOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "refused field writes"
    call bool Program::RefusedWritesOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "enum names"
    call bool Program::EnumNamesOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "enum values"
    call bool Program::EnumValuesOk()
    call int32 Program::Check(string, bool)
    add
    ret
  }
}
