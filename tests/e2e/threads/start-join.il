// Threads started by managed code run their delegate on a thread of their
// own and are joined; each thread object has its own managed id. The
// ended threads' native threads are reclaimed by the next start and by the
// finaliser thread's pass, which also runs their exit notifications.
// expect-exit: 0
// expect-stdout: worker ran
// expect-stdout: worker ran
// expect-stdout: worker ran
// expect-stdout: joined 3, ids distinct
.assembly extern System.Private.CoreLib {}
.assembly StartJoin {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .field public static int32 ran
  .field public static int32 worker_id

  .method public hidebysig static void Work() cil managed {
    ldsflda int32 Program::ran
    call int32 [System.Private.CoreLib]System.Threading.Interlocked::Increment(int32&)
    pop
    call class [System.Private.CoreLib]System.Threading.Thread [System.Private.CoreLib]System.Threading.Thread::get_CurrentThread()
    callvirt instance int32 [System.Private.CoreLib]System.Threading.Thread::get_ManagedThreadId()
    stsfld int32 Program::worker_id
    ldstr "worker ran\n"
    call void Vexa.TestHost::Write(string)
    ret
  }

  // Starts one worker, joins it; answers 1 when the worker ran as the
  // thread object's own thread, on a thread other than the caller's.
  .method private hidebysig static int32 StartAndJoin() cil managed noinlining {
    .locals init (class [System.Private.CoreLib]System.Threading.Thread t)
    ldnull
    ldftn void Program::Work()
    newobj instance void [System.Private.CoreLib]System.Threading.ThreadStart::.ctor(object, native int)
    newobj instance void [System.Private.CoreLib]System.Threading.Thread::.ctor(class [System.Private.CoreLib]System.Threading.ThreadStart)
    stloc.0
    ldloc.0
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Start()
    ldloc.0
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Join()
    ldloc.0
    callvirt instance int32 [System.Private.CoreLib]System.Threading.Thread::get_ManagedThreadId()
    ldsfld int32 Program::worker_id
    bne.un.s wrong
    ldsfld int32 Program::worker_id
    call class [System.Private.CoreLib]System.Threading.Thread [System.Private.CoreLib]System.Threading.Thread::get_CurrentThread()
    callvirt instance int32 [System.Private.CoreLib]System.Threading.Thread::get_ManagedThreadId()
    beq.s wrong
    ldc.i4.1
    ret
  wrong:
    ldc.i4.0
    ret
  }

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (int32 ok)
    call int32 Program::StartAndJoin()
    call int32 Program::StartAndJoin()
    add
    call int32 Program::StartAndJoin()
    add
    stloc.0
    call void [System.Private.CoreLib]System.GC::Collect()
    call void [System.Private.CoreLib]System.GC::WaitForPendingFinalizers()
    ldloc.0
    ldc.i4.3
    bne.un.s bad
    ldsfld int32 Program::ran
    ldc.i4.3
    bne.un.s bad
    ldstr "joined 3, ids distinct\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  bad:
    ldc.i4.1
    ret
  }
}
