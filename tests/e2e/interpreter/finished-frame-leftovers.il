// Objects that a finished call left in its frame's places die at the next
// collections: later frames laid over those places have not written them
// yet when they collect, and the collector reads every word of the
// interpreter's stack. Leave keeps two finalisable objects in its locals and
// deep in its evaluation stack; Probe, entered at the same depth, collects
// before it writes anything of its own, then fills a frame as large.
// rows: interp interp-optimised interp-no-inline
// expect-exit: 100
.assembly extern System.Private.CoreLib {}
.assembly FinishedFrameLeftovers {}
.class public auto ansi beforefieldinit Tracked extends [System.Private.CoreLib]System.Object {
  .field public static int32 finalized
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method family hidebysig virtual instance void Finalize() cil managed {
    ldsflda int32 Tracked::finalized
    ldc.i4.1
    call int32 [System.Private.CoreLib]System.Threading.Interlocked::Add(int32&, int32)
    pop
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static int32 Leave() cil managed noinlining {
    .maxstack 10
    .locals init (class Tracked a, class Tracked b)
    newobj instance void Tracked::.ctor()
    stloc.0
    newobj instance void Tracked::.ctor()
    stloc.1
    ldloc.0
    ldloc.1
    ldloc.0
    ldloc.1
    ldloc.0
    ldloc.1
    ldloc.0
    ldloc.1
    pop
    pop
    pop
    pop
    pop
    pop
    pop
    pop
    ldc.i4.7
    ret
  }
  .method private hidebysig static void CollectAndWait() cil managed noinlining {
    call void [System.Private.CoreLib]System.GC::Collect()
    call void [System.Private.CoreLib]System.GC::WaitForPendingFinalizers()
    ret
  }
  // Collects first, then uses as many places as Leave did.
  .method private hidebysig static int32 Probe(int32 seed) cil managed noinlining {
    .maxstack 10
    .locals (class Tracked p, class Tracked q)
    call void Program::CollectAndWait()
    call void Program::CollectAndWait()
    ldnull
    stloc.0
    ldnull
    stloc.1
    ldarg.0
    ldarg.0
    ldarg.0
    ldarg.0
    ldarg.0
    ldarg.0
    ldarg.0
    ldarg.0
    add
    add
    add
    add
    add
    add
    add
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 seed)
    call int32 Program::Leave()
    stloc.0
    ldloc.0
    call int32 Program::Probe(int32)
    ldc.i4.s 56
    bne.un.s BAD
    ldsfld int32 Tracked::finalized
    ldc.i4.2
    bne.un.s BAD
    ldc.i4.s 100
    ret
  BAD:
    ldsfld int32 Tracked::finalized
    ret
  }
}
