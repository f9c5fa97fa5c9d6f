// Monitor.Enter, written by the JIT as a call that never blocks followed by
// the blocking one when it failed: four threads add to a shared count under
// one lock (two through Enter(object), two through Enter(object, ref bool))
// and no update is lost; a null object throws ArgumentNullException and a
// lockTaken already true throws ArgumentException, in line and through a
// function pointer (the plain member); lockTaken comes back true.
// expect-exit: 0
// expect-stdout: exclusion ok
// expect-stdout: arguments ok
.assembly extern System.Private.CoreLib {}
.assembly MonitorIntrinsics {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .field public static object gate
  .field public static int32 count

  .method public hidebysig static int32 Report(string name, int32 bad) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brtrue.s BAD
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  BAD:
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }

  // count += 1 in two steps with a pause between them, so that an update
  // made without the lock would be lost.
  .method public hidebysig static void Bump() cil managed {
    .locals init (int32 seen, int32 i)
    ldsfld int32 Program::count
    stloc.0
  SPIN:
    ldloc.1
    ldc.i4.1
    add
    dup
    stloc.1
    ldc.i4.s 20
    blt.s SPIN
    ldloc.0
    ldc.i4.1
    add
    stsfld int32 Program::count
    ret
  }
  .method public hidebysig static void WorkPlain() cil managed {
    .locals init (int32 i)
  LOOP:
    ldsfld object Program::gate
    call void [System.Private.CoreLib]System.Threading.Monitor::Enter(object)
    call void Program::Bump()
    ldsfld object Program::gate
    call void [System.Private.CoreLib]System.Threading.Monitor::Exit(object)
    ldloc.0
    ldc.i4.1
    add
    dup
    stloc.0
    ldc.i4 2000
    blt.s LOOP
    ret
  }
  .method public hidebysig static void WorkFlag() cil managed {
    .locals init (int32 i, bool taken)
  LOOP:
    ldc.i4.0
    stloc.1
    ldsfld object Program::gate
    ldloca.s taken
    call void [System.Private.CoreLib]System.Threading.Monitor::Enter(object, bool&)
    call void Program::Bump()
    ldloc.1
    brfalse.s NOT_TAKEN
    ldsfld object Program::gate
    call void [System.Private.CoreLib]System.Threading.Monitor::Exit(object)
  NOT_TAKEN:
    ldloc.0
    ldc.i4.1
    add
    dup
    stloc.0
    ldc.i4 2000
    blt.s LOOP
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Threading.Thread Start(bool flag) cil managed {
    ldnull
    ldarg.0
    brtrue.s FLAG
    ldftn void Program::WorkPlain()
    br.s MAKE
  FLAG:
    ldftn void Program::WorkFlag()
  MAKE:
    newobj instance void [System.Private.CoreLib]System.Threading.ThreadStart::.ctor(object, native int)
    newobj instance void [System.Private.CoreLib]System.Threading.Thread::.ctor(class [System.Private.CoreLib]System.Threading.ThreadStart)
    dup
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Start()
    ret
  }
  .method public hidebysig static int32 Exclusion() cil managed {
    .locals init (class [System.Private.CoreLib]System.Threading.Thread a, class [System.Private.CoreLib]System.Threading.Thread b,
                  class [System.Private.CoreLib]System.Threading.Thread c)
    newobj instance void [System.Private.CoreLib]System.Object::.ctor()
    stsfld object Program::gate
    ldc.i4.0
    call class [System.Private.CoreLib]System.Threading.Thread Program::Start(bool)
    stloc.0
    ldc.i4.1
    call class [System.Private.CoreLib]System.Threading.Thread Program::Start(bool)
    stloc.1
    ldc.i4.1
    call class [System.Private.CoreLib]System.Threading.Thread Program::Start(bool)
    stloc.2
    call void Program::WorkPlain()
    ldloc.0
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Join()
    ldloc.1
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Join()
    ldloc.2
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Join()
    ldsfld int32 Program::count
    ldc.i4 8000
    ceq
    ldc.i4.1
    xor
    ret
  }

  // 1 when Enter(o) throws ArgumentNullException, else 0. (Its plain form
  // is an internal call, run by the interpreter's row.)
  .method public hidebysig static int32 EnterThrows(object o) cil managed {
    .try {
      ldarg.0
      call void [System.Private.CoreLib]System.Threading.Monitor::Enter(object)
      leave.s MISSED
    } catch [System.Private.CoreLib]System.ArgumentNullException {
      pop
      leave.s CAUGHT
    }
  CAUGHT:
    ldc.i4.1
    ret
  MISSED:
    ldc.i4.0
    ret
  }
  // 1 when Enter(o, ref taken) with taken already true throws
  // ArgumentException, else 0.
  .method public hidebysig static int32 FlagThrows(object o, bool plain) cil managed {
    .locals init (bool taken)
    ldc.i4.1
    stloc.0
    .try {
      ldarg.1
      brtrue.s PLAIN
      ldarg.0
      ldloca.s taken
      call void [System.Private.CoreLib]System.Threading.Monitor::Enter(object, bool&)
      leave.s MISSED
    PLAIN:
      ldarg.0
      ldloca.s taken
      ldftn void [System.Private.CoreLib]System.Threading.Monitor::Enter(object, bool&)
      calli void (object, bool&)
      leave.s MISSED
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      leave.s CAUGHT
    }
  CAUGHT:
    ldc.i4.1
    ret
  MISSED:
    ldc.i4.0
    ret
  }
  // 1 when Enter(o, ref taken) sets taken, else 0; the lock is released.
  .method public hidebysig static int32 FlagSet(object o) cil managed {
    .locals init (bool taken)
    ldarg.0
    ldloca.s taken
    call void [System.Private.CoreLib]System.Threading.Monitor::Enter(object, bool&)
    ldarg.0
    call void [System.Private.CoreLib]System.Threading.Monitor::Exit(object)
    ldloc.0
    ret
  }

  .method public hidebysig static int32 Arguments() cil managed {
    .locals init (object o)
    newobj instance void [System.Private.CoreLib]System.Object::.ctor()
    stloc.0
    ldnull
    call int32 Program::EnterThrows(object)
    ldloc.0
    ldc.i4.0
    call int32 Program::FlagThrows(object, bool)
    and
    ldloc.0
    ldc.i4.1
    call int32 Program::FlagThrows(object, bool)
    and
    ldloc.0
    call int32 Program::FlagSet(object)
    and
    ldc.i4.1
    xor
    ret
  }

  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    ldstr "exclusion"
    call int32 Program::Exclusion()
    call int32 Program::Report(string, int32)
    ldstr "arguments"
    call int32 Program::Arguments()
    call int32 Program::Report(string, int32)
    or
    ret
  }
}
