// Recursive calls compiled lazily: fib(20).
// expect-exit: 6765
.assembly extern System.Private.CoreLib {}
.assembly Fib {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Fib(int32 n) cil managed {
    ldarg.0
    ldc.i4.2
    bge.s RECURSE
    ldarg.0
    ret
  RECURSE:
    ldarg.0
    ldc.i4.1
    sub
    call int32 Program::Fib(int32)
    ldarg.0
    ldc.i4.2
    sub
    call int32 Program::Fib(int32)
    add
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldc.i4.s 20
    call int32 Program::Fib(int32)
    ret
  }
}
