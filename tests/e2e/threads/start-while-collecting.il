// Two workers are started back to back, each allocating in a loop and
// collecting, so one thread starts (and its starter waits for it) while the
// other collects, and ended threads' handles are freed by the finaliser
// while the main thread joins. Every round both run to the end and are
// joined. A lock held across either wait once left the process hanging in
// a stop of the world.
// expect-exit: 0
// expect-stdout: all rounds joined
.assembly extern System.Private.CoreLib {}
.assembly StartWhileCollecting {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .field public static int32 finished

  // Allocates small arrays, collecting every 64th; counts itself finished.
  .method public hidebysig static void Work() cil managed {
    .locals init (int32 i, object keep)
    ldc.i4.0
    stloc.0
  LOOP:
    ldc.i4.8
    newarr [System.Private.CoreLib]System.Object
    stloc.1
    ldloc.0
    ldc.i4.s 63
    and
    brtrue.s NEXT
    call void [System.Private.CoreLib]System.GC::Collect()
  NEXT:
    ldloc.0
    ldc.i4.1
    add
    dup
    stloc.0
    ldc.i4 2000
    blt.s LOOP
    ldloc.1
    ldlen
    conv.i4
    ldc.i4.8
    bne.un.s DONE
    ldsflda int32 Program::finished
    call int32 [System.Private.CoreLib]System.Threading.Interlocked::Increment(int32&)
    pop
  DONE:
    ret
  }

  .method private hidebysig static class [System.Private.CoreLib]System.Threading.Thread StartWorker() cil managed noinlining {
    .locals init (class [System.Private.CoreLib]System.Threading.Thread t)
    ldnull
    ldftn void Program::Work()
    newobj instance void [System.Private.CoreLib]System.Threading.ThreadStart::.ctor(object, native int)
    newobj instance void [System.Private.CoreLib]System.Threading.Thread::.ctor(class [System.Private.CoreLib]System.Threading.ThreadStart)
    dup
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Start()
    ret
  }

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (int32 round, class [System.Private.CoreLib]System.Threading.Thread a,
                  class [System.Private.CoreLib]System.Threading.Thread b)
    ldc.i4.0
    stloc.0
  ROUND:
    call class [System.Private.CoreLib]System.Threading.Thread Program::StartWorker()
    stloc.1
    call class [System.Private.CoreLib]System.Threading.Thread Program::StartWorker()
    stloc.2
    ldloc.1
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Join()
    ldloc.2
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Join()
    ldloc.0
    ldc.i4.1
    add
    dup
    stloc.0
    ldc.i4.s 20
    blt.s ROUND
    ldsfld int32 Program::finished
    ldc.i4.s 40
    bne.un.s BAD
    ldstr "all rounds joined\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  BAD:
    ldc.i4.1
    ret
  }
}
