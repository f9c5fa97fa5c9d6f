// A calli through a null function pointer raises NullReferenceException at
// the call site, in the calling frame: caught beside the call (with the
// pointer a constant, a static field's default and an argument), past a
// finally of the calling frame by a handler one frame up, with arguments
// passed on the stack, from a tail call (the caller's caller catches it),
// again in a loop whose count lives on afterwards, and on a thread of its
// own. A call through a real pointer still works afterwards. The exception
// says what every null reference says.
// expect-exit: 0
// expect-stdout: constant: caught
// expect-stdout: Object reference not set to an instance of an object
// expect-stdout: static field: caught
// expect-stdout: argument: caught
// expect-stdout: Object reference not set to an instance of an object
// expect-stdout: finally ran
// expect-stdout: one frame up: caught
// expect-stdout: stack arguments: caught
// expect-stdout: tail call: caught
// expect-stdout: loop: 3
// expect-stdout: thread: caught
// expect-stdout: real pointer: 42
.assembly extern System.Private.CoreLib {}
.assembly NullCalli {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .field public static native int NoMethod

  .method public hidebysig static void Say(string text) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method public hidebysig static int32 FortyTwo(int32 a, int32 b) cil managed noinlining {
    ldarg.0
    ldarg.1
    add
    ret
  }
  .method public hidebysig static void Constant() cil managed noinlining {
    .try {
      ldc.i4.0
      conv.i
      calli void()
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      ldstr "constant: caught"
      call void Program::Say(string)
      callvirt instance string [System.Private.CoreLib]System.Exception::get_Message()
      call void Program::Say(string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void StaticField() cil managed noinlining {
    .try {
      ldc.i4.1
      ldc.i4.2
      ldsfld native int Program::NoMethod
      calli int32(int32, int32)
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldstr "static field: caught"
      call void Program::Say(string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void Argument(native int target) cil managed noinlining {
    .try {
      ldstr "never"
      ldarg.0
      calli void(string)
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      ldstr "argument: caught"
      call void Program::Say(string)
      callvirt instance string [System.Private.CoreLib]System.Exception::get_Message()
      call void Program::Say(string)
      leave.s DONE
    }
  DONE:
    ret
  }
  // No handler here: the finally runs, then the caller's catch.
  .method public hidebysig static int32 WithFinally(native int target) cil managed noinlining {
    .locals init (int32 result)
    .try {
      ldc.i4.5
      ldc.i4.6
      ldarg.0
      calli int32(int32, int32)
      stloc.0
      leave.s DONE
    } finally {
      ldstr "finally ran"
      call void Program::Say(string)
      endfinally
    }
  DONE:
    ldloc.0
    ret
  }
  // Eight arguments: the last two go on the stack, above the return address.
  .method public hidebysig static int64 StackArguments(native int target) cil managed noinlining {
    .maxstack 9
    ldc.i8 1
    ldc.i8 2
    ldc.i8 3
    ldc.i8 4
    ldc.i8 5
    ldc.i8 6
    ldc.i8 7
    ldc.i8 8
    ldarg.0
    calli int64(int64, int64, int64, int64, int64, int64, int64, int64)
    ret
  }
  // The frame is gone before the jump: the exception is the caller's.
  .method public hidebysig static int32 TailCall(native int target) cil managed noinlining {
    ldc.i4.3
    ldc.i4.4
    ldarg.0
    tail.
    calli int32(int32, int32)
    ret
  }
  .method public hidebysig static int32 Loop(native int target) cil managed noinlining {
    .locals init (int32 i, int32 caught)
    ldc.i4.0
    stloc.0
  NEXT:
    .try {
      ldloc.0
      ldloc.0
      ldarg.0
      calli int32(int32, int32)
      pop
      leave.s STEP
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldloc.1
      ldc.i4.1
      add
      stloc.1
      leave.s STEP
    }
  STEP:
    ldloc.0
    ldc.i4.1
    add
    dup
    stloc.0
    ldc.i4.3
    blt.s NEXT
    ldloc.1
    ret
  }
  .method public hidebysig static void ThreadWork() cil managed {
    .try {
      ldsfld native int Program::NoMethod
      calli void()
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldstr "thread: caught"
      call void Program::Say(string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void OnThread() cil managed noinlining {
    .locals init (class [System.Private.CoreLib]System.Threading.Thread t)
    ldnull
    ldftn void Program::ThreadWork()
    newobj instance void [System.Private.CoreLib]System.Threading.ThreadStart::.ctor(object, native int)
    newobj instance void [System.Private.CoreLib]System.Threading.Thread::.ctor(class [System.Private.CoreLib]System.Threading.ThreadStart)
    stloc.0
    ldloc.0
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Start()
    ldloc.0
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Join()
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (native int none)
    call void Program::Constant()
    call void Program::StaticField()
    ldc.i4.0
    conv.i
    stloc.0
    ldloc.0
    call void Program::Argument(native int)
    .try {
      ldloc.0
      call int32 Program::WithFinally(native int)
      pop
      leave.s AFTER_FINALLY
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldstr "one frame up: caught"
      call void Program::Say(string)
      leave.s AFTER_FINALLY
    }
  AFTER_FINALLY:
    .try {
      ldloc.0
      call int64 Program::StackArguments(native int)
      pop
      leave.s AFTER_STACK
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldstr "stack arguments: caught"
      call void Program::Say(string)
      leave.s AFTER_STACK
    }
  AFTER_STACK:
    .try {
      ldloc.0
      call int32 Program::TailCall(native int)
      pop
      leave.s AFTER_TAIL
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldstr "tail call: caught"
      call void Program::Say(string)
      leave.s AFTER_TAIL
    }
  AFTER_TAIL:
    ldloc.0
    call int32 Program::Loop(native int)
    ldc.i4.3
    bne.un.s BAD
    ldstr "loop: 3"
    call void Program::Say(string)
    call void Program::OnThread()
    ldc.i4.s 40
    ldc.i4.2
    ldftn int32 Program::FortyTwo(int32, int32)
    calli int32(int32, int32)
    ldc.i4.s 42
    bne.un.s BAD
    ldstr "real pointer: 42"
    call void Program::Say(string)
    ldc.i4.0
    ret
  BAD:
    ldc.i4.1
    ret
  }
}
