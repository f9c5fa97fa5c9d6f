// Methods whose first instruction is a branch target: the locals are zeroed
// once, on entry, and a branch back to offset 0 is an ordinary branch (a
// loop that starts there, and one whose body starts with a protected
// block).
// expect-exit: 100
.assembly extern System.Private.CoreLib {}
.assembly LoopsAtOffset0 {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // 10: the loop head at offset 0 sees i grow.
  .method public hidebysig static int32 Count() cil managed {
    .locals init (int32 i)
  TOP:
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    ldloc.0
    ldc.i4.s 10
    blt.s TOP
    ldloc.0
    ret
  }
  // 5 passes, each through a finally handler.
  .method public hidebysig static int32 Finallies() cil managed {
    .locals init (int32 i, int32 runs)
  TOP:
    .try {
      leave.s NEXT
    } finally {
      ldloc.1
      ldc.i4.1
      add
      stloc.1
      endfinally
    }
  NEXT:
    ldloc.0
    ldc.i4.1
    add
    dup
    stloc.0
    ldc.i4.5
    blt.s TOP
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    // 10 * 10 - 5 * 1 + 5
    call int32 Program::Count()
    ldc.i4.s 10
    mul
    call int32 Program::Finallies()
    sub
    ldc.i4.5
    add
    ret
  }
}
