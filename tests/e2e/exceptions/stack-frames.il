// Stack frames seen from managed code, with debug information on: the
// frame one out from a method is its caller's (`new StackFrame(1)`), a
// frame of the running method carries this file and the line of the call
// that made it, and an exception's trace, read with file information, names
// the throwing method with the line of its throw, then its caller.
// Interpreted frames give the same lines (their code has no native offsets
// the debug information maps).
// rows: plain gc-debug no-inline interp interp-optimised
// options: --debug
// expect-exit: 0
// expect-stdout: caller frame ok
// expect-stdout: own frame line ok
// expect-stdout: trace frames ok
// expect-stdout: trace lines ok
.assembly extern System.Private.CoreLib {}
.assembly StackFrames {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static void Check(bool ok, string what) cil managed {
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ldarg.0
    brfalse.s bad
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  bad:
    ldstr " FAILED\n"
    call void Vexa.TestHost::Write(string)
    ret
  }

  .method public hidebysig static class [System.Private.CoreLib]System.Reflection.MethodBase Inner() cil managed noinlining {
    ldc.i4.1
    newobj instance void [System.Private.CoreLib]System.Diagnostics.StackFrame::.ctor(int32)
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Diagnostics.StackFrame::GetMethod()
    ret
  }

  .method public hidebysig static class [System.Private.CoreLib]System.Reflection.MethodBase Outer() cil managed noinlining {
    call class [System.Private.CoreLib]System.Reflection.MethodBase Program::Inner()
    ret
  }

  .method public hidebysig static void Fail() cil managed noinlining {
    .line 44,44:5,8 'stack-frames.il'
    nop
    .line 46,46:5,10 'stack-frames.il'
    ldstr "bad state"
    newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor(string)
    throw
  }

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (class [System.Private.CoreLib]System.Diagnostics.StackTrace trace,
                  class [System.Private.CoreLib]System.Diagnostics.StackFrame frame)
    .line 56,56:5,8 'stack-frames.il'
    call class [System.Private.CoreLib]System.Reflection.MethodBase Program::Outer()
    ldtoken method class [System.Private.CoreLib]System.Reflection.MethodBase Program::Outer()
    call class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Reflection.MethodBase::GetMethodFromHandle(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    ceq
    ldstr "caller frame"
    call void Program::Check(bool, string)
    .line 63,63:5,10 'stack-frames.il'
    ldc.i4.0
    ldc.i4.1
    newobj instance void [System.Private.CoreLib]System.Diagnostics.StackFrame::.ctor(int32, bool)
    stloc frame
    .line 68,68:5,10 'stack-frames.il'
    ldloc frame
    callvirt instance int32 [System.Private.CoreLib]System.Diagnostics.StackFrame::GetFileLineNumber()
    ldc.i4.s 63
    ceq
    ldloc frame
    callvirt instance string [System.Private.CoreLib]System.Diagnostics.StackFrame::GetFileName()
    brtrue.s has_file
    pop
    ldc.i4.0
  has_file:
    ldstr "own frame line"
    call void Program::Check(bool, string)
    .try {
      .line 80,80:5,10 'stack-frames.il'
      call void Program::Fail()
      leave.s done
    } catch [System.Private.CoreLib]System.InvalidOperationException {
      ldc.i4.1
      newobj instance void [System.Private.CoreLib]System.Diagnostics.StackTrace::.ctor(class [System.Private.CoreLib]System.Exception, bool)
      stloc trace
      leave.s done
    }
  done:
    .line 90,90:5,10 'stack-frames.il'
    ldloc trace
    callvirt instance int32 [System.Private.CoreLib]System.Diagnostics.StackTrace::get_FrameCount()
    ldc.i4.2
    ceq
    ldloc trace
    ldc.i4.0
    callvirt instance class [System.Private.CoreLib]System.Diagnostics.StackFrame [System.Private.CoreLib]System.Diagnostics.StackTrace::GetFrame(int32)
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Diagnostics.StackFrame::GetMethod()
    ldtoken method void Program::Fail()
    call class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Reflection.MethodBase::GetMethodFromHandle(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    ceq
    and
    ldstr "trace frames"
    call void Program::Check(bool, string)
    ldloc trace
    ldc.i4.0
    callvirt instance class [System.Private.CoreLib]System.Diagnostics.StackFrame [System.Private.CoreLib]System.Diagnostics.StackTrace::GetFrame(int32)
    callvirt instance int32 [System.Private.CoreLib]System.Diagnostics.StackFrame::GetFileLineNumber()
    ldc.i4.s 46
    ceq
    ldloc trace
    ldc.i4.1
    callvirt instance class [System.Private.CoreLib]System.Diagnostics.StackFrame [System.Private.CoreLib]System.Diagnostics.StackTrace::GetFrame(int32)
    callvirt instance int32 [System.Private.CoreLib]System.Diagnostics.StackFrame::GetFileLineNumber()
    ldc.i4.s 80
    ceq
    and
    ldstr "trace lines"
    call void Program::Check(bool, string)
    ldc.i4.0
    ret
  }
}
