// A method named for the IR graph dump while no graph viewer listens on the
// port: the compile says why nothing is dumped and the program runs on.
// rows: plain
// env: VEXA_JIT_DUMP_METHOD=Program:Twice
// env: VEXA_JIT_DUMP_PORT=1
// expect-exit: 42
// expect-stderr: cfg_dump: Connect Failed: Connection refused
// expect-stderr: cfg_dump: couldn't create socket: 127.0.0.1::1
.assembly extern System.Private.CoreLib {}
.assembly GraphDumpNoViewer {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Twice(int32 x) cil managed noinlining {
    ldarg.0
    ldc.i4.2
    mul
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    ldc.i4.s 21
    call int32 Program::Twice(int32)
    ret
  }
}
