// With the "native-debugger-break" debug option, the `break` instruction
// executes a breakpoint trap: without a native debugger attached the process
// dies by SIGTRAP before it can return.
// rows: plain interp
// env: VEXA_DEBUG=native-debugger-break
// expect-signal: SIGTRAP
.assembly extern System.Private.CoreLib {}
.assembly NativeDebuggerBreak {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    break
    ldc.i4.s 100
    ret
  }
}
