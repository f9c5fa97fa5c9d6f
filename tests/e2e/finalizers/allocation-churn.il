// Finalisable garbage made in a loop while collections run: the finaliser
// thread runs finalisers (counting them) while the main thread goes on
// allocating; after a last collection and wait, nearly all have run (a
// few may still look reachable from the stack, which is scanned
// conservatively).
// expect-exit: 0
// expect-stdout: enough finalized
.assembly extern System.Private.CoreLib {}
.assembly AllocationChurn {}
.class public auto ansi beforefieldinit Counted extends [System.Private.CoreLib]System.Object {
  .field public static int32 finalized
  .field public int32 payload
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method family hidebysig virtual instance void Finalize() cil managed {
    ldsflda int32 Counted::finalized
    call int32 [System.Private.CoreLib]System.Threading.Interlocked::Increment(int32&)
    pop
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static void Churn(int32 count) cil managed noinlining {
    .locals init (int32 i)
  loop:
    ldloc.0
    ldarg.0
    bge.s done
    newobj instance void Counted::.ctor()
    pop
    ldloc.0
    ldc.i4.s 100
    rem
    brtrue.s next
    call void [System.Private.CoreLib]System.GC::Collect()
  next:
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s loop
  done:
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldc.i4 3000
    call void Program::Churn(int32)
    call void [System.Private.CoreLib]System.GC::Collect()
    call void [System.Private.CoreLib]System.GC::WaitForPendingFinalizers()
    call void [System.Private.CoreLib]System.GC::Collect()
    call void [System.Private.CoreLib]System.GC::WaitForPendingFinalizers()
    ldsfld int32 Counted::finalized
    ldc.i4 2990
    blt.s few
    ldstr "enough finalized\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  few:
    ldsfld int32 Counted::finalized
    ret
  }
}
