// Methods that keep calls, exception clauses and stack values across blocks,
// run optimised from their first call: calls nested in another call's
// arguments inside a loop, a value left below a branch that reaches a call
// after the join, a catch and a filter that read a local stored just before
// the throw, a finally that reads what a call computed, and a filter that
// makes a call while the frame that threw still waits to run its finally.
// Each check that fails returns its own exit code.
// rows: plain interp interp-optimised interp-no-inline
// expect-stdout: optimised frames ok
// expect-exit: 100
.assembly extern System.Private.CoreLib {}
.assembly OptimisedFrames {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Twice(int32 a) cil managed noinlining {
    ldarg.0
    ldc.i4.2
    mul
    ret
  }
  .method public hidebysig static int32 Add3(int32 a, int32 b, int32 c) cil managed noinlining {
    ldarg.0
    ldarg.1
    add
    ldarg.2
    add
    ret
  }
  .method public hidebysig static object Boxed(int32 a) cil managed noinlining {
    ldarg.0
    box [System.Private.CoreLib]System.Int32
    ret
  }
  .method public hidebysig static object Second(object a, object b) cil managed noinlining {
    ldarg.1
    ret
  }
  .method public hidebysig static int32 Sub(int32 a, int32 b) cil managed noinlining {
    ldarg.0
    ldarg.1
    sub
    ret
  }
  .method public hidebysig static int32 CallInLoop(int32 n) cil managed {
    .locals init (int32 i, int32 s)
    br.s test
  loop:
    ldloc.1
    ldloc.0
    call int32 Program::Twice(int32)
    ldloc.0
    call int32 Program::Add3(int32, int32, int32)
    stloc.1
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  test:
    ldloc.0
    ldarg.0
    blt.s loop
    ldloc.1
    ret
  }
  // Objects made by a callee in a loop and passed on: references in
  // argument areas across allocations.
  .method public hidebysig static int32 ObjectsInLoop(int32 n) cil managed {
    .locals init (int32 i, object o, int32 sum)
    br.s test
  loop:
    ldloc.1
    ldloc.0
    call object Program::Boxed(int32)
    call object Program::Second(object, object)
    stloc.1
    ldloc.2
    ldloc.1
    unbox.any [System.Private.CoreLib]System.Int32
    add
    stloc.2
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  test:
    ldloc.0
    ldarg.0
    blt.s loop
    ldloc.2
    ret
  }
  .method public hidebysig static int32 JoinIntoCall(int32 a) cil managed {
    ldarg.0
    ldarg.0
    brtrue.s one
    ldc.i4.s 20
    br.s join
  one:
    ldc.i4.s 10
  join:
    call int32 Program::Sub(int32, int32)
    ret
  }
  .method public hidebysig static int32 CatchSeesLocal(int32 a) cil managed {
    .locals init (int32 x)
    .try {
      ldc.i4.1
      stloc.0
      ldc.i4.s 10
      ldarg.0
      div
      stloc.0
      ldc.i4.7
      ldloc.0
      add
      stloc.0
      leave.s done
    } catch [System.Private.CoreLib]System.DivideByZeroException {
      pop
      ldloc.0
      ldc.i4.s 100
      add
      stloc.0
      leave.s done
    }
  done:
    ldloc.0
    ret
  }
  .method public hidebysig static int32 FinallyAfterCall(int32 a) cil managed {
    .locals init (int32 x, int32 r)
    .try {
      ldarg.0
      stloc.0
      ldarg.0
      call int32 Program::Twice(int32)
      ldc.i4.3
      add
      stloc.0
      leave.s done
    } finally {
      ldloc.0
      ldc.i4.1
      add
      stloc.1
      endfinally
    }
  done:
    ldloc.1
    ret
  }
  .method public hidebysig static void StoreInFinally(int32& out, int32 b) cil managed noinlining {
    .try {
      ldc.i4.1
      ldc.i4.0
      div
      pop
      leave.s done
    } finally {
      ldarg.0
      ldarg.1
      stind.i4
      endfinally
    }
  done:
    ret
  }
  .method public hidebysig static int32 FilterCallsWhileCalleeLive(int32 a) cil managed {
    .locals init (int32 x)
    .try {
      ldc.i4.1
      stloc.0
      ldloca.s 0
      ldarg.0
      call void Program::StoreInFinally(int32&, int32)
      leave.s done
    } filter {
      pop
      ldloc.0
      ldc.i4.1
      ceq
      ldc.i4.7
      call int32 Program::Twice(int32)
      ldc.i4.s 14
      ceq
      and
      endfilter
    } {
      pop
      leave.s done
    }
  done:
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldc.i4.s 10
    call int32 Program::CallInLoop(int32)
    ldc.i4 135
    beq.s c2
    ldc.i4.1
    ret
  c2:
    ldc.i4 300
    call int32 Program::ObjectsInLoop(int32)
    ldc.i4 44850
    beq.s c3
    ldc.i4.2
    ret
  c3:
    ldc.i4.0
    call int32 Program::JoinIntoCall(int32)
    ldc.i4.s -20
    bne.un.s f4
    ldc.i4.3
    call int32 Program::JoinIntoCall(int32)
    ldc.i4.s -7
    beq.s c5
  f4:
    ldc.i4.4
    ret
  c5:
    ldc.i4.0
    call int32 Program::CatchSeesLocal(int32)
    ldc.i4.s 101
    bne.un.s f6
    ldc.i4.2
    call int32 Program::CatchSeesLocal(int32)
    ldc.i4.s 12
    beq.s c7
  f6:
    ldc.i4.6
    ret
  c7:
    ldc.i4.4
    call int32 Program::FinallyAfterCall(int32)
    ldc.i4.s 12
    beq.s c8
    ldc.i4.7
    ret
  c8:
    ldc.i4.s -6
    call int32 Program::FilterCallsWhileCalleeLive(int32)
    ldc.i4.s -6
    beq.s ok
    ldc.i4.8
    ret
  ok:
    ldstr "optimised frames ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.s 100
    ret
  }
}
