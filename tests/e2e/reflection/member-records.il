// Member records from managed code: the required and optional custom
// modifiers of a field's type, a virtual method's base definition, property
// accessors (a private setter of the base class hidden through the derived
// class), an event's accessor, the events binding flags select, and whether
// an attribute is applied.
// expect-exit: 0
// expect-stdout: field modifiers ok
// expect-stdout: base definition ok
// expect-stdout: property accessors ok
// expect-stdout: event accessor ok
// expect-stdout: event binding flags ok
// expect-stdout: attribute defined ok
.assembly extern System.Private.CoreLib {}
.assembly MemberRecords {}
.class public auto ansi beforefieldinit MarkAttribute extends [System.Private.CoreLib]System.Attribute {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ldarg.0 call instance void [System.Private.CoreLib]System.Attribute::.ctor() ret }
}
.class public auto ansi beforefieldinit Shape extends [System.Private.CoreLib]System.Object {
  .field public int32 modreq([System.Private.CoreLib]System.Runtime.CompilerServices.IsVolatile) Flag
  .field public int32 modopt([System.Private.CoreLib]System.Runtime.CompilerServices.IsConst) modopt([System.Private.CoreLib]System.Runtime.CompilerServices.IsVolatile) Both
  .field public int32 Plain
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ldarg.0 call instance void [System.Private.CoreLib]System.Object::.ctor() ret }
  .method public hidebysig newslot virtual instance int32 Area() cil managed {
    .custom instance void MarkAttribute::.ctor() = ( 01 00 00 00 )
    ldc.i4.0
    ret
  }
  .method public hidebysig specialname instance int32 get_Size() cil managed { ldc.i4.1 ret }
  .method private hidebysig specialname instance void set_Size(int32 v) cil managed { ret }
  .property instance int32 Size() {
    .get instance int32 Shape::get_Size()
    .set instance void Shape::set_Size(int32)
  }
  .method public hidebysig specialname instance void add_Moved(class [System.Private.CoreLib]System.EventHandler h) cil managed { ret }
  .method public hidebysig specialname instance void remove_Moved(class [System.Private.CoreLib]System.EventHandler h) cil managed { ret }
  .event [System.Private.CoreLib]System.EventHandler Moved {
    .addon instance void Shape::add_Moved(class [System.Private.CoreLib]System.EventHandler)
    .removeon instance void Shape::remove_Moved(class [System.Private.CoreLib]System.EventHandler)
  }
  .method public hidebysig specialname static void add_Created(class [System.Private.CoreLib]System.EventHandler h) cil managed { ret }
  .method public hidebysig specialname static void remove_Created(class [System.Private.CoreLib]System.EventHandler h) cil managed { ret }
  .event [System.Private.CoreLib]System.EventHandler Created {
    .addon void Shape::add_Created(class [System.Private.CoreLib]System.EventHandler)
    .removeon void Shape::remove_Created(class [System.Private.CoreLib]System.EventHandler)
  }
  .method private hidebysig specialname instance void add_Secret(class [System.Private.CoreLib]System.EventHandler h) cil managed { ret }
  .method private hidebysig specialname instance void remove_Secret(class [System.Private.CoreLib]System.EventHandler h) cil managed { ret }
  .event [System.Private.CoreLib]System.EventHandler Secret {
    .addon instance void Shape::add_Secret(class [System.Private.CoreLib]System.EventHandler)
    .removeon instance void Shape::remove_Secret(class [System.Private.CoreLib]System.EventHandler)
  }
}
.class public auto ansi beforefieldinit Square extends Shape {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ldarg.0 call instance void Shape::.ctor() ret }
  .method public hidebysig virtual instance int32 Area() cil managed { ldc.i4.4 ret }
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
  .method public hidebysig static class [System.Private.CoreLib]System.Type T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle h) cil managed {
    ldarg.0
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Reflection.FieldInfo Field(string name) cil managed {
    ldtoken Shape
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldarg.0
    ldc.i4.s 0x14
    callvirt instance class [System.Private.CoreLib]System.Reflection.FieldInfo [System.Private.CoreLib]System.Type::GetField(string, valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    ret
  }
  // Flag: one required (IsVolatile), no optional. Both: two optional in order. Plain: none.
  .method public hidebysig static bool ModifiersOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Type[] mods)
    ldstr "Flag"
    call class [System.Private.CoreLib]System.Reflection.FieldInfo Program::Field(string)
    callvirt instance class [System.Private.CoreLib]System.Type[] [System.Private.CoreLib]System.Reflection.FieldInfo::GetRequiredCustomModifiers()
    stloc.0
    ldloc.0
    ldlen
    conv.i4
    ldc.i4.1
    bne.un BAD
    ldloc.0
    ldc.i4.0
    ldelem.ref
    ldtoken [System.Private.CoreLib]System.Runtime.CompilerServices.IsVolatile
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    bne.un BAD
    ldstr "Flag"
    call class [System.Private.CoreLib]System.Reflection.FieldInfo Program::Field(string)
    callvirt instance class [System.Private.CoreLib]System.Type[] [System.Private.CoreLib]System.Reflection.FieldInfo::GetOptionalCustomModifiers()
    ldlen
    brtrue BAD
    ldstr "Both"
    call class [System.Private.CoreLib]System.Reflection.FieldInfo Program::Field(string)
    callvirt instance class [System.Private.CoreLib]System.Type[] [System.Private.CoreLib]System.Reflection.FieldInfo::GetOptionalCustomModifiers()
    stloc.0
    ldloc.0
    ldlen
    conv.i4
    ldc.i4.2
    bne.un BAD
    ldloc.0
    ldc.i4.0
    ldelem.ref
    ldtoken [System.Private.CoreLib]System.Runtime.CompilerServices.IsConst
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    bne.un BAD
    ldstr "Plain"
    call class [System.Private.CoreLib]System.Reflection.FieldInfo Program::Field(string)
    callvirt instance class [System.Private.CoreLib]System.Type[] [System.Private.CoreLib]System.Reflection.FieldInfo::GetRequiredCustomModifiers()
    ldlen
    ldc.i4.0
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  // Square.Area's base definition is Shape.Area, whose own is itself.
  .method public hidebysig static bool BaseDefinitionOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.MethodInfo area, class [System.Private.CoreLib]System.Reflection.MethodInfo base)
    ldtoken Square
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldstr "Area"
    ldc.i4.s 0x16
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Type::GetMethod(string, valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    stloc.0
    ldloc.0
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Reflection.RuntimeMethodInfo::GetBaseDefinition()
    stloc.1
    ldloc.1
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.MemberInfo::get_DeclaringType()
    ldtoken Shape
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    bne.un.s BAD
    ldloc.1
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Reflection.RuntimeMethodInfo::GetBaseDefinition()
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.MemberInfo::get_DeclaringType()
    ldtoken Shape
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  // Through Shape the private setter is there; through Square it is not.
  .method public hidebysig static bool PropertyOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.PropertyInfo p)
    ldtoken Shape
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldc.i4.s 0x14
    callvirt instance class [System.Private.CoreLib]System.Reflection.PropertyInfo[] [System.Private.CoreLib]System.Type::GetProperties(valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    ldc.i4.0
    ldelem.ref
    stloc.0
    ldloc.0
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Reflection.PropertyInfo::GetSetMethod()
    brfalse.s BAD
    ldloc.0
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Reflection.PropertyInfo::GetGetMethod()
    callvirt instance string [System.Private.CoreLib]System.Reflection.MemberInfo::get_Name()
    ldstr "get_Size"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    brfalse.s BAD
    ldtoken Square
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldc.i4.s 0x14
    callvirt instance class [System.Private.CoreLib]System.Reflection.PropertyInfo[] [System.Private.CoreLib]System.Type::GetProperties(valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    ldc.i4.0
    ldelem.ref
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Reflection.PropertyInfo::GetSetMethod()
    ldnull
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool EventOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.EventInfo[] events)
    ldtoken Square
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldc.i4.s 0x14
    callvirt instance class [System.Private.CoreLib]System.Reflection.EventInfo[] [System.Private.CoreLib]System.Type::GetEvents(valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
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
    ldstr "Moved"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    brfalse.s BAD
    ldloc.0
    ldc.i4.0
    ldelem.ref
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Reflection.EventInfo::GetAddMethod()
    callvirt instance string [System.Private.CoreLib]System.Reflection.MemberInfo::get_Name()
    ldstr "add_Moved"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ret
  BAD:
    ldc.i4.0
    ret
  }
  // GetEvents(flags) on `t` lists `count` events, the first named `first`.
  .method public hidebysig static bool Events(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle t, int32 flags, int32 count, string first, string label) cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.EventInfo[] events)
    ldarg.0
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldarg.1
    callvirt instance class [System.Private.CoreLib]System.Reflection.EventInfo[] [System.Private.CoreLib]System.Type::GetEvents(valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    stloc.0
    ldloc.0
    ldlen
    conv.i4
    ldarg.2
    bne.un.s BAD
    ldarg.3
    brfalse.s GOOD
    ldloc.0
    ldc.i4.0
    ldelem.ref
    callvirt instance string [System.Private.CoreLib]System.Reflection.MemberInfo::get_Name()
    ldarg.3
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    brfalse.s BAD
  GOOD:
    ldc.i4.1
    ret
  BAD:
    ldarg.s label
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
  // Shape declares the public instance Moved, the public static Created and
  // the private instance Secret; Square inherits Moved and Created.
  .method public hidebysig static bool EventFlagsOk() cil managed {
    ldtoken Shape
    ldc.i4.s 0x14
    ldc.i4.1
    ldstr "Moved"
    ldstr "[public instance]"
    call bool Program::Events(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle, int32, int32, string, string)
    ldtoken Shape
    ldc.i4.s 0x24
    ldc.i4.1
    ldstr "Secret"
    ldstr "[non-public instance]"
    call bool Program::Events(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle, int32, int32, string, string)
    and
    ldtoken Shape
    ldc.i4.s 0x18
    ldc.i4.1
    ldstr "Created"
    ldstr "[public static]"
    call bool Program::Events(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle, int32, int32, string, string)
    and
    ldtoken Shape
    ldc.i4.s 0x3c
    ldc.i4.3
    ldnull
    ldstr "[every kind]"
    call bool Program::Events(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle, int32, int32, string, string)
    and
    ldtoken Square
    ldc.i4.s 0x18
    ldc.i4.0
    ldnull
    ldstr "[inherited static without flattening]"
    call bool Program::Events(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle, int32, int32, string, string)
    and
    ldtoken Square
    ldc.i4.s 0x58
    ldc.i4.1
    ldstr "Created"
    ldstr "[inherited static flattened]"
    call bool Program::Events(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle, int32, int32, string, string)
    and
    ldtoken Square
    ldc.i4.s 0x24
    ldc.i4.0
    ldnull
    ldstr "[inherited private]"
    call bool Program::Events(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle, int32, int32, string, string)
    and
    ldtoken Square
    ldc.i4.s 0x16
    ldc.i4.0
    ldnull
    ldstr "[declared only]"
    call bool Program::Events(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle, int32, int32, string, string)
    and
    ret
  }
  .method public hidebysig static bool AttributeOk() cil managed {
    ldtoken method instance int32 Shape::Area()
    call class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Reflection.MethodBase::GetMethodFromHandle(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    ldtoken MarkAttribute
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldc.i4.0
    callvirt instance bool [System.Private.CoreLib]System.Reflection.MemberInfo::IsDefined(class [System.Private.CoreLib]System.Type, bool)
    brfalse.s BAD
    ldtoken method instance int32 Shape::get_Size()
    call class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Reflection.MethodBase::GetMethodFromHandle(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    ldtoken MarkAttribute
    call class [System.Private.CoreLib]System.Type Program::T(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldc.i4.0
    callvirt instance bool [System.Private.CoreLib]System.Reflection.MemberInfo::IsDefined(class [System.Private.CoreLib]System.Type, bool)
    ldc.i4.0
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    ldstr "field modifiers"
    call bool Program::ModifiersOk()
    call int32 Program::Check(string, bool)
    ldstr "base definition"
    call bool Program::BaseDefinitionOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "property accessors"
    call bool Program::PropertyOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "event accessor"
    call bool Program::EventOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "event binding flags"
    call bool Program::EventFlagsOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "attribute defined"
    call bool Program::AttributeOk()
    call int32 Program::Check(string, bool)
    add
    ret
  }
}
