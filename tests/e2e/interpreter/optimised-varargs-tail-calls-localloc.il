// Vararg calls, tail calls and local allocation in methods run optimised
// from their first call. A vararg callee walks arguments of three widths
// (int32, int64, float64) passed from a caller that keeps a fixed argument
// and a stack value across the call; a method counts down a million times
// by tail calls to itself (the stack would overflow if each took a frame)
// and hands over to a method of more arguments; blocks are allocated in a
// loop (each zeroed, each kept apart), one lives across a call, a size of
// 0 gives null, and a method returning int8 converts before it releases
// its block. Each check that fails returns its own exit code.
// rows: plain interp interp-optimised interp-no-inline
// expect-stdout: varargs ok
// expect-stdout: tail calls ok
// expect-stdout: localloc ok
// expect-exit: 100
.assembly extern System.Private.CoreLib {}
.assembly OptimisedVarargsTailCallsLocalloc {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // scale × (the int32 + the int64 + the float64, truncated).
  .method public hidebysig static vararg int64 Mixed(int32 scale) cil managed noinlining {
    .locals init (valuetype [System.Private.CoreLib]System.ArgIterator it, int64 sum)
    ldloca.s it
    arglist
    call instance void [System.Private.CoreLib]System.ArgIterator::.ctor(valuetype [System.Private.CoreLib]System.RuntimeArgumentHandle)
    ldloca.s it
    call instance typedref [System.Private.CoreLib]System.ArgIterator::GetNextArg()
    refanyval [System.Private.CoreLib]System.Int32
    ldind.i4
    conv.i8
    ldloca.s it
    call instance typedref [System.Private.CoreLib]System.ArgIterator::GetNextArg()
    refanyval [System.Private.CoreLib]System.Int64
    ldind.i8
    add
    ldloca.s it
    call instance typedref [System.Private.CoreLib]System.ArgIterator::GetNextArg()
    refanyval [System.Private.CoreLib]System.Double
    ldind.r8
    conv.i8
    add
    stloc.1
    ldloc.1
    ldarg.0
    conv.i8
    mul
    ret
  }
  // 1000 + 3 × (a + 2^33 + 7.5) + a: the value below the call and the
  // fixed argument are read again after it.
  .method public hidebysig static int64 CallsMixed(int32 a) cil managed noinlining {
    ldc.i8 1000
    ldc.i4.3
    ldarg.0
    ldc.i8 0x200000000
    ldc.r8 7.5
    call vararg int64 Program::Mixed(int32, ..., int32, int64, float64)
    add
    ldarg.0
    conv.i8
    add
    ret
  }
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
    tail. call int64 Program::Count(int32, int64)
    ret
  }
  .method public hidebysig static int64 Weigh(int64 a, int32 b, int32 c) cil managed noinlining {
    ldarg.0
    ldarg.1
    ldc.i4.s 10
    mul
    conv.i8
    add
    ldarg.2
    ldc.i4.s 100
    mul
    conv.i8
    add
    ret
  }
  // Counts n down by tail calls, then hands its total to Weigh.
  .method public hidebysig static int64 CountThenWeigh(int32 n) cil managed noinlining {
    ldarg.0
    ldc.i8 0
    call int64 Program::Count(int32, int64)
    ldc.i4.2
    ldc.i4.3
    tail. call int64 Program::Weigh(int64, int32, int32)
    ret
  }
  .method public hidebysig static int32 Identity(int32 x) cil managed noinlining {
    ldarg.0
    ret
  }
  // 100 blocks of 16 words: each must start zeroed, and each is filled with
  // its own number; the sum over the first word of every block read back
  // from a table of the blocks' addresses, in a block of its own.
  .method public hidebysig static int32 Blocks() cil managed noinlining {
    .locals init (native int* table, int32* block, int32 i, int32 j, int32 sum)
    ldc.i4 800
    localloc
    stloc.0
  NEXT:
    ldc.i4.s 64
    localloc
    stloc.1
    ldc.i4.0
    stloc.3
  CHECK:
    ldloc.1
    ldloc.3
    ldc.i4.4
    mul
    add
    ldind.i4
    brtrue FAIL
    ldloc.1
    ldloc.3
    ldc.i4.4
    mul
    add
    ldloc.2
    stind.i4
    ldloc.3
    ldc.i4.1
    add
    dup
    stloc.3
    ldc.i4.s 16
    blt.s CHECK
    ldloc.0
    ldloc.2
    ldc.i4.8
    mul
    add
    ldloc.1
    stind.i
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4.s 100
    blt.s NEXT
    ldc.i4.0
    stloc.2
  SUM:
    ldloc.s sum
    ldloc.0
    ldloc.2
    ldc.i4.8
    mul
    add
    ldind.i
    ldc.i4.s 60
    add
    ldind.i4
    call int32 Program::Identity(int32)
    add
    stloc.s sum
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4.s 100
    blt.s SUM
    ldloc.s sum
    ret
  FAIL:
    ldc.i4.m1
    ret
  }
  .method public hidebysig static bool IsNull(int32 size) cil managed noinlining {
    ldarg.0
    localloc
    ldc.i4.0
    conv.u
    ceq
    ret
  }
  // The block's byte is stored as 0x1ff and read back as int8 (−1).
  .method public hidebysig static int8 Narrow(int32 x) cil managed noinlining {
    .locals init (int32* p)
    ldc.i4.4
    localloc
    stloc.0
    ldloc.0
    ldarg.0
    stind.i4
    ldloc.0
    ldind.i4
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    ldc.i4.2
    call int64 Program::CallsMixed(int32)
    ldc.i8 25769804805
    beq.s VARARGS_OK
    ldc.i4.1
    ret
  VARARGS_OK:
    ldstr "varargs ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4 1000000
    call int64 Program::CountThenWeigh(int32)
    ldc.i8 1000320
    beq.s TAILS_OK
    ldc.i4.2
    ret
  TAILS_OK:
    ldstr "tail calls ok\n"
    call void Vexa.TestHost::Write(string)
    call int32 Program::Blocks()
    ldc.i4 4950
    beq.s BLOCKS_OK
    ldc.i4.3
    ret
  BLOCKS_OK:
    ldc.i4.0
    call bool Program::IsNull(int32)
    brtrue.s NULL_OK
    ldc.i4.4
    ret
  NULL_OK:
    ldc.i4 0x1ff
    call int8 Program::Narrow(int32)
    ldc.i4.m1
    beq.s NARROW_OK
    ldc.i4.5
    ret
  NARROW_OK:
    ldstr "localloc ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.s 100
    ret
  }
}
