// DynamicMethods: one adding two ints, called through Invoke and through a
// delegate; one calling it through a reference token and loading a string
// literal. A wrong argument count gives TargetParameterCountException, a
// body that underflows the stack InvalidProgramException when invoked, and a
// delegate type that is not a runtime type ArgumentException.
// expect-exit: 0
// expect-stdout: invoke ok
// expect-stdout: delegate ok
// expect-stdout: call through reference ok
// expect-stdout: string reference ok
// expect-stdout: wrong argument count refused ok
// expect-stdout: invalid body refused ok
// expect-stdout: bad delegate type refused ok
.assembly extern System.Private.CoreLib {}
.assembly DynamicMethodProgram {}
.class public auto ansi sealed Adder extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance int32 Invoke(int32 a, int32 b) runtime managed {}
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
  .method public hidebysig static object[] Args(int32 n, int32 first) cil managed {
    .locals init (object[] a, int32 i)
    ldarg.0
    newarr [System.Private.CoreLib]System.Object
    stloc.0
    br.s COND
  LOOP:
    ldloc.0
    ldloc.1
    ldarg.1
    ldloc.1
    add
    box [System.Private.CoreLib]System.Int32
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
  .method public hidebysig static void Op(class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator il, valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode op) cil managed {
    ldarg.0
    ldarg.1
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ret
  }
  // Add(a, b) = a + b
  .method public hidebysig static class [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod MakeAdd() cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod dm, class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator il)
    ldstr "Add"
    call class [System.Private.CoreLib]System.Type Program::Int()
    ldc.i4.2
    call class [System.Private.CoreLib]System.Type[] Program::Ints(int32)
    newobj instance void [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod::.ctor(string, class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type[])
    stloc.0
    ldloc.0
    call instance class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod::GetILGenerator()
    stloc.1
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldarg_0
    call void Program::Op(class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator, valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldarg_1
    call void Program::Op(class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator, valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Add
    call void Program::Op(class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator, valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ret
    call void Program::Op(class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator, valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.0
    ret
  }
  // AddThree(a, b, c) = Add(Add(a, b), c), calling `add` through a reference.
  .method public hidebysig static class [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod MakeAddThree(class [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod add) cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod dm, class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator il)
    ldstr "AddThree"
    call class [System.Private.CoreLib]System.Type Program::Int()
    ldc.i4.3
    call class [System.Private.CoreLib]System.Type[] Program::Ints(int32)
    newobj instance void [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod::.ctor(string, class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type[])
    stloc.0
    ldloc.0
    call instance class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod::GetILGenerator()
    stloc.1
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldarg_0
    call void Program::Op(class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator, valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldarg_1
    call void Program::Op(class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator, valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Call
    ldarg.0
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode, class [System.Private.CoreLib]System.Reflection.MethodInfo)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldarg_2
    call void Program::Op(class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator, valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Call
    ldarg.0
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode, class [System.Private.CoreLib]System.Reflection.MethodInfo)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ret
    call void Program::Op(class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator, valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.0
    ret
  }
  // Greeting() = "hello"
  .method public hidebysig static class [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod MakeGreeting() cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod dm, class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator il)
    ldstr "Greeting"
    ldtoken [System.Private.CoreLib]System.String
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldnull
    newobj instance void [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod::.ctor(string, class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type[])
    stloc.0
    ldloc.0
    call instance class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod::GetILGenerator()
    stloc.1
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ldstr
    ldstr "hello"
    callvirt instance void [System.Private.CoreLib]System.Reflection.Emit.ILGenerator::Emit(valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode, string)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ret
    call void Program::Op(class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator, valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.0
    ret
  }
  .method public hidebysig static bool WrongCount(class [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod add) cil managed {
    .try {
      ldarg.0
      ldnull
      ldc.i4.1
      ldc.i4.1
      call object[] Program::Args(int32, int32)
      callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
      pop
      leave.s BAD
    } catch [System.Private.CoreLib]System.Reflection.TargetParameterCountException {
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
  // Broken() pops two values from an empty stack: invoking it fails to
  // compile, reported as InvalidProgramException.
  .method public hidebysig static bool InvalidBody() cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod dm, class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator il, class [System.Private.CoreLib]System.Exception e)
    ldstr "Broken"
    call class [System.Private.CoreLib]System.Type Program::Int()
    ldnull
    newobj instance void [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod::.ctor(string, class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type[])
    stloc.0
    ldloc.0
    call instance class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod::GetILGenerator()
    stloc.1
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Add
    call void Program::Op(class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator, valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    ldloc.1
    ldsfld valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode [System.Private.CoreLib]System.Reflection.Emit.OpCodes::Ret
    call void Program::Op(class [System.Private.CoreLib]System.Reflection.Emit.ILGenerator, valuetype [System.Private.CoreLib]System.Reflection.Emit.OpCode)
    .try {
      ldloc.0
      ldnull
      ldnull
      callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
      pop
      leave.s BAD
    } catch [System.Private.CoreLib]System.Exception {
      stloc.2
      leave.s CAUGHT
    }
  CAUGHT:
    ldloc.2
    isinst [System.Private.CoreLib]System.Reflection.TargetInvocationException
    brtrue.s WRAPPED
    ldloc.2
    isinst [System.Private.CoreLib]System.InvalidProgramException
    ldnull
    cgt.un
    ret
  WRAPPED:
    ldc.i4.1
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool BadDelegateType(class [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod add) cil managed {
    .try {
      ldarg.0
      ldnull
      callvirt instance class [System.Private.CoreLib]System.Delegate [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod::CreateDelegate(class [System.Private.CoreLib]System.Type)
      pop
      leave.s BAD
    } catch [System.Private.CoreLib]System.ArgumentException {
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
    .locals init (class [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod add, int32 failures, class Adder d)
    call class [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod Program::MakeAdd()
    stloc.0
    ldstr "invoke"
    ldloc.0
    ldnull
    ldc.i4.2
    ldc.i4.s 20
    call object[] Program::Args(int32, int32)
    callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
    unbox.any [System.Private.CoreLib]System.Int32
    ldc.i4.s 41
    ceq
    call int32 Program::Check(string, bool)
    ldloc.1
    add
    stloc.1

    ldloc.0
    ldtoken Adder
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    callvirt instance class [System.Private.CoreLib]System.Delegate [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod::CreateDelegate(class [System.Private.CoreLib]System.Type)
    castclass Adder
    stloc.2
    ldstr "delegate"
    ldloc.2
    ldc.i4.s 30
    ldc.i4.s 12
    callvirt instance int32 Adder::Invoke(int32, int32)
    ldc.i4.s 42
    ceq
    call int32 Program::Check(string, bool)
    ldloc.1
    add
    stloc.1

    ldstr "call through reference"
    ldloc.0
    call class [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod Program::MakeAddThree(class [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod)
    ldnull
    ldc.i4.3
    ldc.i4.s 100
    call object[] Program::Args(int32, int32)
    callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
    unbox.any [System.Private.CoreLib]System.Int32
    ldc.i4 303
    ceq
    call int32 Program::Check(string, bool)
    ldloc.1
    add
    stloc.1

    ldstr "string reference"
    call class [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod Program::MakeGreeting()
    ldnull
    ldnull
    callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
    castclass [System.Private.CoreLib]System.String
    ldstr "hello"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    call int32 Program::Check(string, bool)
    ldloc.1
    add
    stloc.1

    ldstr "wrong argument count refused"
    ldloc.0
    call bool Program::WrongCount(class [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod)
    call int32 Program::Check(string, bool)
    ldloc.1
    add
    stloc.1

    ldstr "invalid body refused"
    call bool Program::InvalidBody()
    call int32 Program::Check(string, bool)
    ldloc.1
    add
    stloc.1

    ldstr "bad delegate type refused"
    ldloc.0
    call bool Program::BadDelegateType(class [System.Private.CoreLib]System.Reflection.Emit.DynamicMethod)
    call int32 Program::Check(string, bool)
    ldloc.1
    add
    stloc.1
    ldloc.1
    ret
  }
}
