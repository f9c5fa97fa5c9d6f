// A method invoked through reflection throws: the TargetInvocationException
// Invoke throws carries the method's exception as its ordinary inner one, so
// InnerException answers it and ToString (the text the unhandled-exception
// report prints) shows it after " ---> ". The trace frames are left out here,
// as their text differs between compilers.
// expect-exit: 0
// expect-stdout: inner is the thrown exception
// expect-stdout: System.Reflection.TargetInvocationException: Exception has been thrown by the target of an invocation. ---> System.InvalidOperationException: boom
// expect-stdout:   --- End of inner exception stack trace ---
.assembly extern System.Private.CoreLib {}
.assembly InvokeExceptionText {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Boom() cil managed noinlining {
    ldstr "boom"
    newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor(string)
    throw
  }
  .method public hidebysig static void InvokeBoom() cil managed noinlining {
    ldtoken Program
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldstr "Boom"
    ldc.i4.s 0x18
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Type::GetMethod(string, valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    ldnull
    ldnull
    callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
    pop
    ret
  }
  // Writes the lines of the text except the trace frames ("  at ...").
  .method public hidebysig static void WriteWithoutFrames(string text) cil managed {
    .locals init (char[] chars, int32 i, int32 start, int32 len)
    ldarg.0
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    stloc.3
    ldloc.3
    newarr [System.Private.CoreLib]System.Char
    stloc.0
  COPY:
    ldloc.1
    ldloc.3
    bge.s LINES
    ldloc.0
    ldloc.1
    ldarg.0
    ldloc.1
    callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
    stelem.i2
    ldloc.1
    ldc.i4.1
    add
    stloc.1
    br.s COPY
  LINES:
    ldc.i4.0
    stloc.1
  NEXT:
    ldloc.1
    ldloc.3
    beq.s LINE_END
    ldloc.0
    ldloc.1
    ldelem.u2
    ldc.i4.s 10
    beq.s LINE_END
    ldloc.1
    ldc.i4.1
    add
    stloc.1
    br.s NEXT
  LINE_END:
    // Empty lines are left out, and so is a frame line ("  at ...").
    ldloc.1
    ldloc.2
    beq.s SKIP
    ldloc.1
    ldloc.2
    sub
    ldc.i4.5
    blt.s KEEP
    ldloc.0
    ldloc.2
    ldc.i4.2
    add
    ldelem.u2
    ldc.i4.s 97
    bne.un.s KEEP
    ldloc.0
    ldloc.2
    ldc.i4.3
    add
    ldelem.u2
    ldc.i4.s 116
    beq.s SKIP
  KEEP:
    ldloc.0
    ldloc.2
    ldloc.1
    ldloc.2
    sub
    newobj instance void [System.Private.CoreLib]System.String::.ctor(char[], int32, int32)
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
  SKIP:
    ldloc.1
    ldloc.3
    bge.s DONE
    ldloc.1
    ldc.i4.1
    add
    dup
    stloc.1
    stloc.2
    br NEXT
  DONE:
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (class [System.Private.CoreLib]System.Exception caught)
    .try {
      call void Program::InvokeBoom()
      leave.s AFTER
    } catch [System.Private.CoreLib]System.Reflection.TargetInvocationException {
      stloc.0
      leave.s AFTER
    }
  AFTER:
    ldloc.0
    callvirt instance class [System.Private.CoreLib]System.Exception [System.Private.CoreLib]System.Exception::get_InnerException()
    isinst [System.Private.CoreLib]System.InvalidOperationException
    brfalse.s WRONG
    ldstr "inner is the thrown exception\n"
    call void Vexa.TestHost::Write(string)
  WRONG:
    ldloc.0
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    call void Program::WriteWithoutFrames(string)
    ldc.i4.0
    ret
  }
}
