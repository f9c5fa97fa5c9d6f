// A type made with a TypeBuilder in a dynamic assembly: a constructor that
// sets a field, a static method with locals and a loop over labels, a static
// method calling it through its builder, and an instance method reading the
// field; created, then invoked through reflection. Before creation the
// builder's methods cannot be asked for or invoked (NotSupportedException);
// creating twice answers the same type; a created builder refuses new members
// (InvalidOperationException).
// expect-exit: 0
// expect-stdout: unbaked type refused ok
// expect-stdout: created once ok
// expect-stdout: created type named ok
// expect-stdout: closed after creation ok
// expect-stdout: static method ok
// expect-stdout: call through builder token ok
// expect-stdout: constructor and instance method ok
.assembly extern System.Private.CoreLib {}
.assembly TypeBuilderProgram {}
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
  .method public hidebysig static class [System.Private.CoreLib]System.Type Int() cil managed {
    ldtoken [System.Private.CoreLib]System.Int32
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Type[] Ints(int32 n) cil managed {
    .locals init (class [System.Private.CoreLib]System.Type[] a, int32 i)
    ldarg.0
    newarr [System.Private.CoreLib]System.Type
    stloc.0
    br.s COND
  LOOP:
    ldloc.0
    ldloc.1
    call class [System.Private.CoreLib]System.Type Program::Int()
    stelem.ref
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  COND:
    ldloc.1
    ldarg.0
    blt.s LOOP
    ldloc.0
    ret
  }
  .method public hidebysig static object[] One(int32 v) cil managed {
    ldc.i4.1
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4.0
    ldarg.0
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    ret
  }
  // Static: sum of 1..n with two locals and a backward and forward branch.
  .method public hidebysig static class [System.Private.CoreLib]System.Reflection.Emit.MethodBuilder DefineSumTo(class [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder tb) cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.Emit.MethodBuilder mb, class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator il,
                  class [System.Private.CoreLib]System.Reflection.Emit.LocalBuilder i, class [System.Private.CoreLib]System.Reflection.Emit.LocalBuilder total,
                  valuetype [System.Private.CoreLib]System.Reflection.Emit.Label loop, valuetype [System.Private.CoreLib]System.Reflection.Emit.Label cond)
    ldarg.0
    ldstr "SumTo"
    ldc.i4.s 0x16
    call class [System.Private.CoreLib]System.Type Program::Int()
    ldc.i4.1
    call class [System.Private.CoreLib]System.Type[] Program::Ints(int32)
    call instance class [System.Private.CoreLib]System.Reflection.Emit.MethodBuilder [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder::DefineMethod(string, valuetype [System.Private.CoreLib]System.Reflection.MethodAttributes, class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type[])
    stloc.0
    ldloc.0
    call instance class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator [System.Private.CoreLib]System.Reflection.Emit.MethodBuilder::GetILGenerator()
    stloc.1
    ldloc.1
    call class [System.Private.CoreLib]System.Type Program::Int()
    callvirt instance class [System.Private.CoreLib]System.Reflection.Emit.LocalBuilder [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::DeclareLocal(class [System.Private.CoreLib]System.Type)
    stloc.2
    ldloc.1
    call class [System.Private.CoreLib]System.Type Program::Int()
    callvirt instance class [System.Private.CoreLib]System.Reflection.Emit.LocalBuilder [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::DeclareLocal(class [System.Private.CoreLib]System.Type)
    stloc.3
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Reflection.Emit.Label [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::DefineLabel()
    stloc.s loop
    ldloc.1
    callvirt instance valuetype [System.Private.CoreLib]System.Reflection.Emit.Label [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::DefineLabel()
    stloc.s cond
    // br cond
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Br
    ldloc.s cond
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode, valuetype [System.Private.CoreLib]System.Reflection.Emit.Label)
    // loop: i = i + 1; total = total + i
    ldloc.1
    ldloc.s loop
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::MarkLabel(valuetype [System.Private.CoreLib]System.Reflection.Emit.Label)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldloc_S
    ldloc.2
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode, class [System.Private.CoreLib]System.Reflection.Emit.LocalBuilder)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldc_I4_1
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Add
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Stloc_S
    ldloc.2
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode, class [System.Private.CoreLib]System.Reflection.Emit.LocalBuilder)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldloc_S
    ldloc.3
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode, class [System.Private.CoreLib]System.Reflection.Emit.LocalBuilder)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldloc_S
    ldloc.2
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode, class [System.Private.CoreLib]System.Reflection.Emit.LocalBuilder)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Add
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Stloc_S
    ldloc.3
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode, class [System.Private.CoreLib]System.Reflection.Emit.LocalBuilder)
    // cond: if (i < n) goto loop
    ldloc.1
    ldloc.s cond
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::MarkLabel(valuetype [System.Private.CoreLib]System.Reflection.Emit.Label)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldloc_S
    ldloc.2
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode, class [System.Private.CoreLib]System.Reflection.Emit.LocalBuilder)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldarg_0
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Blt
    ldloc.s loop
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode, valuetype [System.Private.CoreLib]System.Reflection.Emit.Label)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldloc_S
    ldloc.3
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode, class [System.Private.CoreLib]System.Reflection.Emit.LocalBuilder)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ret
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.0
    ret
  }
  // Static: SumTo(n) + 1000, calling SumTo through its builder's token.
  .method public hidebysig static void DefineCaller(class [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder tb, class [System.Private.CoreLib]System.Reflection.Emit.MethodBuilder sumTo) cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator il)
    ldarg.0
    ldstr "SumToPlus1000"
    ldc.i4.s 0x16
    call class [System.Private.CoreLib]System.Type Program::Int()
    ldc.i4.1
    call class [System.Private.CoreLib]System.Type[] Program::Ints(int32)
    call instance class [System.Private.CoreLib]System.Reflection.Emit.MethodBuilder [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder::DefineMethod(string, valuetype [System.Private.CoreLib]System.Reflection.MethodAttributes, class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type[])
    call instance class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator [System.Private.CoreLib]System.Reflection.Emit.MethodBuilder::GetILGenerator()
    stloc.0
    ldloc.0
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldarg_0
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.0
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Call
    ldarg.1
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode, class [System.Private.CoreLib]System.Reflection.MethodInfo)
    ldloc.0
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldc_I4
    ldc.i4 1000
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode, int32)
    ldloc.0
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Add
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.0
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ret
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ret
  }
  // A constructor storing its argument in `offset`, and AddOffset(x) = offset + x.
  .method public hidebysig static void DefineInstanceMembers(class [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder tb) cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.Emit.FieldBuilder fb, class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator il)
    ldarg.0
    ldstr "offset"
    call class [System.Private.CoreLib]System.Type Program::Int()
    ldc.i4.1
    call instance class [System.Private.CoreLib]System.Reflection.Emit.FieldBuilder [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder::DefineField(string, class [System.Private.CoreLib]System.Type, valuetype [System.Private.CoreLib]System.Reflection.FieldAttributes)
    stloc.0
    ldarg.0
    ldc.i4.6
    ldc.i4.s 0x21
    ldc.i4.1
    call class [System.Private.CoreLib]System.Type[] Program::Ints(int32)
    call instance class [System.Private.CoreLib]System.Reflection.Emit.ConstructorBuilder [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder::DefineConstructor(valuetype [System.Private.CoreLib]System.Reflection.MethodAttributes, valuetype [System.Private.CoreLib]System.Reflection.CallingConventions, class [System.Private.CoreLib]System.Type[])
    call instance class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator [System.Private.CoreLib]System.Reflection.Emit.ConstructorBuilder::GetILGenerator()
    stloc.1
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldarg_0
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Call
    ldtoken [System.Private.CoreLib]System.Object
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldc.i4.s 0x14
    callvirt instance class [System.Private.CoreLib]System.Reflection.ConstructorInfo[] [System.Private.CoreLib]System.Type::GetConstructors(valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    ldc.i4.0
    ldelem.ref
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode, class [System.Private.CoreLib]System.Reflection.ConstructorInfo)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldarg_0
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldarg_1
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Stfld
    ldloc.0
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode, class [System.Private.CoreLib]System.Reflection.FieldInfo)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ret
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)

    ldarg.0
    ldstr "AddOffset"
    ldc.i4.s 0x06
    call class [System.Private.CoreLib]System.Type Program::Int()
    ldc.i4.1
    call class [System.Private.CoreLib]System.Type[] Program::Ints(int32)
    call instance class [System.Private.CoreLib]System.Reflection.Emit.MethodBuilder [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder::DefineMethod(string, valuetype [System.Private.CoreLib]System.Reflection.MethodAttributes, class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type[])
    call instance class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator [System.Private.CoreLib]System.Reflection.Emit.MethodBuilder::GetILGenerator()
    stloc.1
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldarg_0
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldfld
    ldloc.0
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode, class [System.Private.CoreLib]System.Reflection.FieldInfo)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldarg_1
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Add
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ret
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ret
  }
  // Whether asking a builder that is not created for a method, or invoking
  // a method builder, throws NotSupportedException.
  .method public hidebysig static bool Unbaked(class [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder tb, class [System.Private.CoreLib]System.Reflection.Emit.MethodBuilder sumTo) cil managed {
    .try {
      ldarg.0
      ldstr "SumTo"
      ldc.i4.s 0x18
      callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Type::GetMethod(string, valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
      pop
      leave.s BAD
    } catch [System.Private.CoreLib]System.NotSupportedException {
      pop
      leave.s LOOKUP_REFUSED
    }
  LOOKUP_REFUSED:
    .try {
      ldarg.1
      ldnull
      ldc.i4.4
      call object[] Program::One(int32)
      callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
      pop
      leave.s BAD
    } catch [System.Private.CoreLib]System.NotSupportedException {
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
  .method public hidebysig static bool Closed(class [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder tb) cil managed {
    .try {
      ldarg.0
      ldstr "Late"
      ldc.i4.s 0x16
      ldnull
      ldnull
      call instance class [System.Private.CoreLib]System.Reflection.Emit.MethodBuilder [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder::DefineMethod(string, valuetype [System.Private.CoreLib]System.Reflection.MethodAttributes, class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type[])
      pop
      leave.s BAD
    } catch [System.Private.CoreLib]System.InvalidOperationException {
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
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (class [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder tb, class [System.Private.CoreLib]System.Reflection.Emit.MethodBuilder sumTo,
                  class [System.Private.CoreLib]System.Type t, int32 failures, object obj)
    ldstr "Emitted"
    ldc.i4.1
    call class [System.Private.CoreLib]System.Reflection.Emit.AssemblyBuilder [System.Private.CoreLib]System.Reflection.Emit.AssemblyBuilder::DefineDynamicAssembly(string, valuetype [System.Private.CoreLib]System.Reflection.Emit.AssemblyBuilderAccess)
    ldstr "Emitted"
    call instance class [System.Private.CoreLib]System.Reflection.Emit.ModuleBuilder [System.Private.CoreLib]System.Reflection.Emit.AssemblyBuilder::DefineDynamicModule(string)
    ldstr "Emitted.Calculator"
    ldc.i4.1
    call instance class [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder [System.Private.CoreLib]System.Reflection.Emit.ModuleBuilder::DefineType(string, valuetype [System.Private.CoreLib]System.Reflection.TypeAttributes)
    stloc.0
    ldloc.0
    call class [System.Private.CoreLib]System.Reflection.Emit.MethodBuilder Program::DefineSumTo(class [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder)
    stloc.1
    ldloc.0
    ldloc.1
    call void Program::DefineCaller(class [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder, class [System.Private.CoreLib]System.Reflection.Emit.MethodBuilder)
    ldloc.0
    call void Program::DefineInstanceMembers(class [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder)

    ldstr "unbaked type refused"
    ldloc.0
    ldloc.1
    call bool Program::Unbaked(class [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder, class [System.Private.CoreLib]System.Reflection.Emit.MethodBuilder)
    call int32 Program::Check(string, bool)
    ldloc.3
    add
    stloc.3

    ldloc.0
    call instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder::CreateType()
    stloc.2
    ldstr "created once"
    ldloc.2
    brfalse.s NOT_ONCE
    ldloc.2
    isinst [System.Private.CoreLib]System.RuntimeType
    brfalse.s NOT_ONCE
    ldloc.0
    call instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder::CreateType()
    ldloc.2
    ceq
    br.s ONCE
  NOT_ONCE:
    ldc.i4.0
  ONCE:
    call int32 Program::Check(string, bool)
    ldloc.3
    add
    stloc.3

    ldstr "created type named"
    ldloc.2
    callvirt instance string [System.Private.CoreLib]System.Type::get_FullName()
    ldstr "Emitted.Calculator"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    call int32 Program::Check(string, bool)
    ldloc.3
    add
    stloc.3

    ldstr "closed after creation"
    ldloc.0
    call bool Program::Closed(class [System.Private.CoreLib]System.Reflection.Emit.TypeBuilder)
    call int32 Program::Check(string, bool)
    ldloc.3
    add
    stloc.3

    ldstr "static method"
    ldloc.2
    ldstr "SumTo"
    ldc.i4.s 0x18
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Type::GetMethod(string, valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    ldnull
    ldc.i4.4
    call object[] Program::One(int32)
    callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
    unbox.any [System.Private.CoreLib]System.Int32
    ldc.i4.s 10
    ceq
    call int32 Program::Check(string, bool)
    ldloc.3
    add
    stloc.3

    ldstr "call through builder token"
    ldloc.2
    ldstr "SumToPlus1000"
    ldc.i4.s 0x18
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Type::GetMethod(string, valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    ldnull
    ldc.i4.5
    call object[] Program::One(int32)
    callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
    unbox.any [System.Private.CoreLib]System.Int32
    ldc.i4 1015
    ceq
    call int32 Program::Check(string, bool)
    ldloc.3
    add
    stloc.3

    ldloc.2
    ldc.i4.s 0x14
    callvirt instance class [System.Private.CoreLib]System.Reflection.ConstructorInfo[] [System.Private.CoreLib]System.Type::GetConstructors(valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    ldc.i4.0
    ldelem.ref
    ldnull
    ldc.i4.s 100
    call object[] Program::One(int32)
    callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
    stloc.s obj
    ldstr "constructor and instance method"
    ldloc.s obj
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ldloc.2
    bne.un.s WRONG_TYPE
    ldloc.2
    ldstr "AddOffset"
    ldc.i4.s 0x14
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Type::GetMethod(string, valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    ldloc.s obj
    ldc.i4.5
    call object[] Program::One(int32)
    callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
    unbox.any [System.Private.CoreLib]System.Int32
    ldc.i4.s 105
    ceq
    br.s CHECKED
  WRONG_TYPE:
    ldc.i4.0
  CHECKED:
    call int32 Program::Check(string, bool)
    ldloc.3
    add
    stloc.3
    ldloc.3
    ret
  }
}
