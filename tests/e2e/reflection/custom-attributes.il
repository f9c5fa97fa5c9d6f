// Attributes of a class and a method from managed code: constructed and
// filtered by class, and described by CustomAttributeData whose constructor
// and named arguments are decoded on first use (an object parameter holding
// a boxed int32 is typed Int32).
// expect-exit: 0
// expect-stdout: filtered attributes ok
// expect-stdout: all attributes ok
// expect-stdout: hi
// expect-stdout: attribute data ok
// expect-stdout: constructor arguments ok
// expect-stdout: named argument ok
// expect-stdout: object argument typed by its value ok
.assembly extern System.Private.CoreLib {}
.assembly CustomAttributesProgram {}

.class public auto ansi beforefieldinit Tag extends [System.Private.CoreLib]System.Attribute {
  .field public int32 Number
  .field public string Note
  .field public object Any
  .method public hidebysig specialname rtspecialname instance void .ctor(int32 n) cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Attribute::.ctor()
    ldarg.0
    ldarg.1
    stfld int32 Tag::Number
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor(object any) cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Attribute::.ctor()
    ldarg.0
    ldarg.1
    stfld object Tag::Any
    ret
  }
}

.class public auto ansi beforefieldinit Other extends [System.Private.CoreLib]System.Attribute {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Attribute::.ctor()
    ret
  }
}

// Tag(7) { Note = "hi" } and Other().
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .custom instance void Tag::.ctor(int32) = (01 00 07 00 00 00 01 00 53 0E 04 4E 6F 74 65 02 68 69)
  .custom instance void Other::.ctor() = (01 00 00 00)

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

  // Tag((object)5).
  .method public hidebysig static void Marked() cil managed {
    .custom instance void Tag::.ctor(object) = (01 00 08 05 00 00 00 00 00)
    ret
  }

  .method public hidebysig static class [System.Private.CoreLib]System.Type ProgramType() cil managed {
    ldtoken Program
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Type TagType() cil managed {
    ldtoken Tag
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ret
  }

  // Only Tag, constructed with its number and named field.
  .method public hidebysig static bool FilteredOk() cil managed {
    .locals init (class [System.Private.CoreLib]System.Attribute[] attrs, class Tag tag)
    call class [System.Private.CoreLib]System.Type Program::ProgramType()
    call class [System.Private.CoreLib]System.Type Program::TagType()
    call class [System.Private.CoreLib]System.Attribute[] [System.Private.CoreLib]System.Attribute::GetCustomAttributes(class [System.Private.CoreLib]System.Reflection.MemberInfo, class [System.Private.CoreLib]System.Type)
    stloc.0
    ldloc.0
    ldlen
    conv.i4
    ldc.i4.1
    bne.un.s BAD
    ldloc.0
    ldc.i4.0
    ldelem.ref
    isinst Tag
    stloc.1
    ldloc.1
    brfalse.s BAD
    ldloc.1
    ldfld string Tag::Note
    brfalse.s BAD
    ldloc.1
    ldfld int32 Tag::Number
    ldc.i4.7
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }

  // The Tag attribute's data of Program: its constructor takes one parameter.
  .method public hidebysig static class [System.Private.CoreLib]System.Reflection.CustomAttributeData TagData(class [System.Private.CoreLib]System.Reflection.MemberInfo owner) cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.CustomAttributeData[] all, int32 i)
    ldarg.0
    call class [System.Private.CoreLib]System.Reflection.CustomAttributeData[] [System.Private.CoreLib]System.Reflection.CustomAttributeData::GetCustomAttributes(class [System.Private.CoreLib]System.Reflection.MemberInfo)
    stloc.0
    ldc.i4.0
    stloc.1
    br.s TEST
  NEXT:
    ldloc.0
    ldloc.1
    ldelem.ref
    callvirt instance valuetype [System.Private.CoreLib]System.Reflection.CustomAttributeTypedArgument[] [System.Private.CoreLib]System.Reflection.CustomAttributeData::get_ConstructorArguments()
    ldlen
    brfalse.s SKIP
    ldloc.0
    ldloc.1
    ldelem.ref
    ret
  SKIP:
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  TEST:
    ldloc.1
    ldloc.0
    ldlen
    conv.i4
    blt.s NEXT
    ldnull
    ret
  }

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 4
    .locals init (int32 bad, class [System.Private.CoreLib]System.Reflection.CustomAttributeData data,
                  valuetype [System.Private.CoreLib]System.Reflection.CustomAttributeTypedArgument typed,
                  valuetype [System.Private.CoreLib]System.Reflection.CustomAttributeNamedArgument named,
                  class Tag tag)
    ldstr "filtered attributes"
    call bool Program::FilteredOk()
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "all attributes"
    call class [System.Private.CoreLib]System.Type Program::ProgramType()
    ldnull
    call class [System.Private.CoreLib]System.Attribute[] [System.Private.CoreLib]System.Attribute::GetCustomAttributes(class [System.Private.CoreLib]System.Reflection.MemberInfo, class [System.Private.CoreLib]System.Type)
    ldlen
    conv.i4
    ldc.i4.2
    ceq
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    call class [System.Private.CoreLib]System.Type Program::ProgramType()
    call class [System.Private.CoreLib]System.Type Program::TagType()
    call class [System.Private.CoreLib]System.Attribute[] [System.Private.CoreLib]System.Attribute::GetCustomAttributes(class [System.Private.CoreLib]System.Reflection.MemberInfo, class [System.Private.CoreLib]System.Type)
    ldc.i4.0
    ldelem.ref
    castclass Tag
    ldfld string Tag::Note
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)

    ldstr "attribute data"
    call class [System.Private.CoreLib]System.Type Program::ProgramType()
    call class [System.Private.CoreLib]System.Reflection.CustomAttributeData[] [System.Private.CoreLib]System.Reflection.CustomAttributeData::GetCustomAttributes(class [System.Private.CoreLib]System.Reflection.MemberInfo)
    ldlen
    conv.i4
    ldc.i4.2
    ceq
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    call class [System.Private.CoreLib]System.Type Program::ProgramType()
    call class [System.Private.CoreLib]System.Reflection.CustomAttributeData Program::TagData(class [System.Private.CoreLib]System.Reflection.MemberInfo)
    stloc.1
    ldstr "constructor arguments"
    ldloc.1
    brfalse.s NO_DATA
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Reflection.CustomAttributeTypedArgument[] [System.Private.CoreLib]System.Reflection.CustomAttributeData::get_ConstructorArguments()
    ldc.i4.0
    ldelem [System.Private.CoreLib]System.Reflection.CustomAttributeTypedArgument
    stloc.2
    ldloca.s typed
    call instance object [System.Private.CoreLib]System.Reflection.CustomAttributeTypedArgument::get_Value()
    unbox.any [System.Private.CoreLib]System.Int32
    ldc.i4.7
    bne.un.s NO_DATA
    ldloca.s typed
    call instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.CustomAttributeTypedArgument::get_ArgumentType()
    ldtoken [System.Private.CoreLib]System.Int32
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    br.s ARGS_DONE
  NO_DATA:
    ldc.i4.0
  ARGS_DONE:
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "named argument"
    ldloc.1
    brfalse.s NO_NAMED
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Reflection.CustomAttributeNamedArgument[] [System.Private.CoreLib]System.Reflection.CustomAttributeData::get_NamedArguments()
    dup
    ldlen
    conv.i4
    ldc.i4.1
    bne.un.s NO_NAMED_POP
    ldc.i4.0
    ldelem [System.Private.CoreLib]System.Reflection.CustomAttributeNamedArgument
    stloc.3
    ldloca.s named
    call instance class [System.Private.CoreLib]System.Reflection.MemberInfo [System.Private.CoreLib]System.Reflection.CustomAttributeNamedArgument::get_MemberInfo()
    isinst [System.Private.CoreLib]System.Reflection.FieldInfo
    brfalse.s NO_NAMED
    ldloca.s named
    call instance object [System.Private.CoreLib]System.Reflection.CustomAttributeNamedArgument::get_Value()
    isinst [System.Private.CoreLib]System.String
    ldnull
    cgt.un
    br.s NAMED_DONE
  NO_NAMED_POP:
    pop
  NO_NAMED:
    ldc.i4.0
  NAMED_DONE:
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "object argument typed by its value"
    ldtoken method void Program::Marked()
    call class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Reflection.MethodBase::GetMethodFromHandle(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    call class [System.Private.CoreLib]System.Reflection.CustomAttributeData Program::TagData(class [System.Private.CoreLib]System.Reflection.MemberInfo)
    callvirt instance valuetype [System.Private.CoreLib]System.Reflection.CustomAttributeTypedArgument[] [System.Private.CoreLib]System.Reflection.CustomAttributeData::get_ConstructorArguments()
    ldc.i4.0
    ldelem [System.Private.CoreLib]System.Reflection.CustomAttributeTypedArgument
    stloc.2
    ldloca.s typed
    call instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.CustomAttributeTypedArgument::get_ArgumentType()
    ldtoken [System.Private.CoreLib]System.Int32
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldloc.0
    ret
  }
}
