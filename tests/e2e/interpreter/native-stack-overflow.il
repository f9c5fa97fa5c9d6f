// Unbounded recursion through reflection under the interpreter: every level
// enters the interpreter again from native code (the invoke), so the native
// stack runs out before the interpreter's own. The run that would start with
// too little native stack left raises the stack-overflow exception instead
// of faulting on the guard page; it reaches Main wrapped by the invokes and
// is caught there.
// rows: interp
// expect-exit: 100
// expect-stdout: caught
.assembly extern System.Private.CoreLib {}
.assembly NativeStackOverflow {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .field static class [System.Private.CoreLib]System.Reflection.MethodBase m
  .method public hidebysig static void Step() cil managed noinlining {
    ldsfld class [System.Private.CoreLib]System.Reflection.MethodBase Program::m
    ldnull
    ldnull
    callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
    pop
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldtoken method void Program::Step()
    call class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Reflection.MethodBase::GetMethodFromHandle(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    stsfld class [System.Private.CoreLib]System.Reflection.MethodBase Program::m
    .try {
      call void Program::Step()
      leave.s DONE
    } catch [System.Private.CoreLib]System.Object {
      pop
      ldstr "caught\n"
      call void Vexa.TestHost::Write(string)
      leave.s DONE
    }
  DONE:
    ldc.i4.s 100
    ret
  }
}
