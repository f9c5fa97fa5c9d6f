// Calls with the tail. prefix: a method that counts down a million times by
// calling itself, two methods of different frame sizes and argument counts
// that call each other, and a tail call from a method with locals to one
// with more arguments; each result is the last callee's. None of them may
// grow the stack with the count.
// expect-exit: 100
// expect-stdout: self 1000000
// expect-stdout: mutual ok
.assembly extern System.Private.CoreLib {}
.assembly TailCalls {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int64 Count(int32 n, int64 acc) cil managed noinlining {
    ldarg.0
    brtrue.s MORE
    ldarg.1
    ret
  MORE:
    ldarg.0
    ldc.i4.1
    sub
    ldarg.1
    ldc.i8 1
    add
    tail.
    call int64 Program::Count(int32, int64)
    ret
  }
  // Even and odd steps alternate between a small frame and a larger one.
  .method public hidebysig static int64 Even(int32 n, int64 acc) cil managed noinlining {
    ldarg.0
    brtrue.s MORE
    ldarg.1
    ret
  MORE:
    ldarg.0
    ldc.i4.1
    sub
    ldarg.1
    ldc.i8 2
    add
    ldc.i4.3
    ldc.i4.4
    tail.
    call int64 Program::Odd(int32, int64, int32, int32)
    ret
  }
  .method public hidebysig static int64 Odd(int32 n, int64 acc, int32 x, int32 y) cil managed noinlining {
    .locals init (int64 a, int64 b, int64 c, int64 d)
    ldarg.2
    ldarg.3
    add
    conv.i8
    stloc.0
    ldloc.0
    ldc.i8 7
    bne.un.s BAD
    ldarg.0
    ldc.i4.1
    sub
    ldarg.1
    ldc.i8 1
    add
    tail.
    call int64 Program::Even(int32, int64)
    ret
  BAD:
    ldc.i8 -1
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldc.i4 1000000
    ldc.i8 0
    call int64 Program::Count(int32, int64)
    ldc.i8 1000000
    bne.un.s BAD
    ldstr "self 1000000\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4 300000
    ldc.i8 0
    call int64 Program::Even(int32, int64)
    ldc.i8 450000
    bne.un.s BAD
    ldstr "mutual ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.s 100
    ret
  BAD:
    ldc.i4.1
    ret
  }
}
