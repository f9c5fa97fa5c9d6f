// The `break` instruction, in straight code and in a loop, and
// Debugger.Break hand a user
// breakpoint to the debugger component, which without a debugger (and
// without the native-debugger-break option) returns: the program goes on.
// expect-exit: 100
.assembly extern System.Private.CoreLib {}
.assembly BreakInstruction {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 i)
    break
    call void [System.Private.CoreLib]System.Diagnostics.Debugger::Break()
  LOOP:
    break
    ldloc.0
    ldc.i4.s 10
    add
    stloc.0
    ldloc.0
    ldc.i4.s 100
    blt.s LOOP
    ldloc.0
    ret
  }
}
