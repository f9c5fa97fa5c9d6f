// Doubles held in XMM registers through a loop without calls while another
// thread collects: every collection stops the loop at its safepoint poll,
// whose call would change every XMM register. The loop runs until the
// worker has collected 16 times, so the poll's slow path runs during it; each
// double must then still equal its step times the number of iterations.
// expect-exit: 0
// expect-stdout: doubles kept over polls 1
.assembly extern System.Private.CoreLib {}
.assembly XmmAcrossPolls {}
.class public auto ansi beforefieldinit Counter extends [System.Private.CoreLib]System.Object {
  .field public int32 collections
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .field public static class Counter counter

  // Collects 16 times, counting each in the shared counter.
  .method public hidebysig static void Work() cil managed {
    .locals init (int32 i, class Counter c)
    ldsfld class Counter Program::counter
    stloc.1
  LOOP:
    call void [System.Private.CoreLib]System.GC::Collect()
    ldloc.1
    ldloc.1
    volatile.
    ldfld int32 Counter::collections
    ldc.i4.1
    add
    volatile.
    stfld int32 Counter::collections
    ldloc.0
    ldc.i4.1
    add
    dup
    stloc.0
    ldc.i4.s 16
    blt.s LOOP
    ret
  }

  // Seven doubles advance by 1 to 7 per iteration until 16 collections are
  // counted; returns 1 when each equals its step times the iterations.
  .method public hidebysig static int32 Spin(class Counter c) cil managed noinlining {
    .locals init (float64 a, float64 b, float64 d, float64 e, float64 f, float64 g, float64 h, int32 n)
  LOOP:
    ldloc.0
    ldc.r8 1
    add
    stloc.0
    ldloc.1
    ldc.r8 2
    add
    stloc.1
    ldloc.2
    ldc.r8 3
    add
    stloc.2
    ldloc.3
    ldc.r8 4
    add
    stloc.3
    ldloc.s f
    ldc.r8 5
    add
    stloc.s f
    ldloc.s g
    ldc.r8 6
    add
    stloc.s g
    ldloc.s h
    ldc.r8 7
    add
    stloc.s h
    ldloc.s n
    ldc.i4.1
    add
    stloc.s n
    ldarg.0
    volatile.
    ldfld int32 Counter::collections
    ldc.i4.s 16
    blt.s LOOP
    ldloc.0
    ldloc.s n
    conv.r8
    ldc.r8 1
    mul
    bne.un BAD
    ldloc.1
    ldloc.s n
    conv.r8
    ldc.r8 2
    mul
    bne.un BAD
    ldloc.2
    ldloc.s n
    conv.r8
    ldc.r8 3
    mul
    bne.un BAD
    ldloc.3
    ldloc.s n
    conv.r8
    ldc.r8 4
    mul
    bne.un BAD
    ldloc.s f
    ldloc.s n
    conv.r8
    ldc.r8 5
    mul
    bne.un BAD
    ldloc.s g
    ldloc.s n
    conv.r8
    ldc.r8 6
    mul
    bne.un BAD
    ldloc.s h
    ldloc.s n
    conv.r8
    ldc.r8 7
    mul
    bne.un BAD
    ldc.i4.1
    ret
  BAD:
    ldc.i4.0
    ret
  }

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (class [System.Private.CoreLib]System.Threading.Thread t, int32 ok)
    newobj instance void Counter::.ctor()
    stsfld class Counter Program::counter
    ldnull
    ldftn void Program::Work()
    newobj instance void [System.Private.CoreLib]System.Threading.ThreadStart::.ctor(object, native int)
    newobj instance void [System.Private.CoreLib]System.Threading.Thread::.ctor(class [System.Private.CoreLib]System.Threading.ThreadStart)
    stloc.0
    ldloc.0
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Start()
    ldsfld class Counter Program::counter
    call int32 Program::Spin(class Counter)
    stloc.1
    ldloc.0
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Join()
    ldstr "doubles kept over polls "
    call void Vexa.TestHost::Write(string)
    ldloc.1
    ldc.i4.1
    bne.un.s BAD
    ldstr "1\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  BAD:
    ldstr "0\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
}
