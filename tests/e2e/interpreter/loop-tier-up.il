// Long loops in methods entered once: under the interpreter each moves to its
// optimised copy at its loop head while it runs, carrying over locals of
// every kind (a long, a double, a reference, a struct, an array), from a
// loop nested in another, a loop in a finally clause (which returns into the
// copy, with the catch after it found there), a loop inside a protected
// block that throws once the copy runs, a loop over a localloc block and a
// loop over the method's variable arguments. The row with tiering off runs the
// same loops optimised from the first call; each gives the same result.
// rows: plain gc-debug no-inline interp-optimised
// expect-exit: 100
.assembly extern System.Private.CoreLib {}
.assembly LoopTierUp {}
.class public sequential ansi sealed beforefieldinit Pair extends [System.Private.CoreLib]System.ValueType {
  .field public int32 A
  .field public int64 B
}
.class public auto ansi beforefieldinit Box extends [System.Private.CoreLib]System.Object {
  .field public int32 Value
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // Sum of i*i (long), halves (double), the struct's and array's running
  // values and the boxed counter, over n iterations; allocates on each.
  .method public hidebysig static int64 Mixed(int32 n) cil managed {
    .locals init (int64 acc, int32 i, float64 half, class Box keep, valuetype Pair pair, int32[] cells, object scratch)
    newobj instance void Box::.ctor()
    stloc.3
    ldc.i4.4
    newarr [System.Private.CoreLib]System.Int32
    stloc.s cells
  HEAD:
    ldloc.1
    ldarg.0
    bge DONE
    ldloc.0
    ldloc.1
    conv.i8
    ldloc.1
    conv.i8
    mul
    add
    stloc.0
    ldloc.2
    ldc.r8 0.5
    add
    stloc.2
    ldloc.3
    dup
    ldfld int32 Box::Value
    ldc.i4.1
    add
    stfld int32 Box::Value
    ldloca.s pair
    dup
    ldfld int32 Pair::A
    ldc.i4.2
    add
    stfld int32 Pair::A
    ldloca.s pair
    dup
    ldfld int64 Pair::B
    ldc.i4.3
    conv.i8
    add
    stfld int64 Pair::B
    ldloc.s cells
    ldloc.1
    ldc.i4.3
    and
    ldloc.s cells
    ldloc.1
    ldc.i4.3
    and
    ldelem.i4
    ldc.i4.1
    add
    stelem.i4
    newobj instance void Box::.ctor()
    stloc.s scratch
    ldloc.1
    ldc.i4.1
    add
    stloc.1
    br HEAD
  DONE:
    // acc + half + keep.Value + pair.A + pair.B + cells[0..3]
    ldloc.0
    ldloc.2
    conv.i8
    add
    ldloc.3
    ldfld int32 Box::Value
    conv.i8
    add
    ldloca.s pair
    ldfld int32 Pair::A
    conv.i8
    add
    ldloca.s pair
    ldfld int64 Pair::B
    add
    ldloc.s cells
    ldc.i4.0
    ldelem.i4
    ldloc.s cells
    ldc.i4.3
    ldelem.i4
    add
    conv.i8
    add
    ret
  }
  // Rows of an n×n table: sum of i*j through two loops.
  .method public hidebysig static int64 Nested(int32 n) cil managed {
    .locals init (int64 acc, int32 i, int32 j)
    br.s OUTER_TEST
  OUTER:
    ldc.i4.0
    stloc.2
    br.s INNER_TEST
  INNER:
    ldloc.0
    ldloc.1
    ldloc.2
    mul
    conv.i8
    add
    stloc.0
    ldloc.2
    ldc.i4.1
    add
    stloc.2
  INNER_TEST:
    ldloc.2
    ldarg.0
    blt.s INNER
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  OUTER_TEST:
    ldloc.1
    ldarg.0
    blt.s OUTER
    ldloc.0
    ret
  }
  // 1 + the sum of 0..n-1 from a finally, then 1000000 from the catch after.
  .method public hidebysig static int32 InFinally(int32 n) cil managed {
    .locals init (int32 acc, int32 i)
    .try {
      ldc.i4.1
      stloc.0
      leave.s AFTER
    } finally {
      br.s TEST
    BODY:
      ldloc.0
      ldloc.1
      add
      stloc.0
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    TEST:
      ldloc.1
      ldarg.0
      blt.s BODY
      endfinally
    }
  AFTER:
    .try {
      newobj instance void [System.Private.CoreLib]System.Exception::.ctor()
      throw
    } catch [System.Private.CoreLib]System.Exception {
      pop
      ldloc.0
      ldc.i4 1000000
      add
      stloc.0
      leave.s OUT
    }
  OUT:
    ldloc.0
    ret
  }
  // Counts up inside a protected block until i reaches n, where it throws;
  // the catch returns the count.
  .method public hidebysig static int32 ThrowsLate(int32 n) cil managed {
    .locals init (int32 i)
    .try {
    LOOP:
      ldloc.0
      ldarg.0
      bne.un.s GO
      newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor()
      throw
    GO:
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s LOOP
    } catch [System.Private.CoreLib]System.InvalidOperationException {
      pop
      leave.s OUT
    }
  OUT:
    ldloc.0
    ret
  }
  // A loop over a localloc block: pass i adds i to cell i & 15; the cells
  // then sum to the sum of 0..n-1. The block stays the frame's when the
  // frame moves.
  .method public hidebysig static int32 OverLocalloc(int32 n) cil managed {
    .locals init (int32* cells, int32 i, int32 acc)
    ldc.i4.s 64
    localloc
    stloc.0
  HEAD:
    ldloc.1
    ldarg.0
    bge.s SUMMED
    ldloc.0
    ldloc.1
    ldc.i4.s 15
    and
    ldc.i4.4
    mul
    add
    dup
    ldind.i4
    ldloc.1
    add
    stind.i4
    ldloc.1
    ldc.i4.1
    add
    stloc.1
    br.s HEAD
  SUMMED:
    ldc.i4.0
    stloc.1
  SUM:
    ldloc.1
    ldc.i4.s 16
    bge.s DONE
    ldloc.2
    ldloc.0
    ldloc.1
    ldc.i4.4
    mul
    add
    ldind.i4
    add
    stloc.2
    ldloc.1
    ldc.i4.1
    add
    stloc.1
    br.s SUM
  DONE:
    ldloc.2
    ret
  }
  // A loop reading its variable arguments n times: n × (count + sum).
  .method public hidebysig static vararg int32 OverVarargs(int32 n) cil managed {
    .locals init (int32 i, int32 acc, valuetype [System.Private.CoreLib]System.ArgIterator it)
  HEAD:
    ldloc.0
    ldarg.0
    bge.s DONE
    ldloca.s it
    arglist
    call instance void [System.Private.CoreLib]System.ArgIterator::.ctor(valuetype [System.Private.CoreLib]System.RuntimeArgumentHandle)
    ldloc.1
    ldloca.s it
    call instance int32 [System.Private.CoreLib]System.ArgIterator::GetRemainingCount()
    add
    ldloca.s it
    call instance typedref [System.Private.CoreLib]System.ArgIterator::GetNextArg()
    refanyval [System.Private.CoreLib]System.Int32
    ldind.i4
    add
    stloc.1
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s HEAD
  DONE:
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    // n = 20000: 2666466670000 + 10000 + 20000 + 40000 + 60000 + 10000
    ldc.i4 20000
    call int64 Program::Mixed(int32)
    ldc.i8 2666466810000
    beq.s M_OK
    ldc.i4.1
    ret
  M_OK:
    // n = 300: (299*300/2)^2
    ldc.i4 300
    call int64 Program::Nested(int32)
    ldc.i8 2011522500
    beq.s N_OK
    ldc.i4.2
    ret
  N_OK:
    // n = 5000: 1 + 12497500 + 1000000
    ldc.i4 5000
    call int32 Program::InFinally(int32)
    ldc.i4 13497501
    beq.s F_OK
    ldc.i4.3
    ret
  F_OK:
    ldc.i4 5000
    call int32 Program::ThrowsLate(int32)
    ldc.i4 5000
    beq.s T_OK
    ldc.i4.4
    ret
  T_OK:
    // n = 5000: 12497500
    ldc.i4 5000
    call int32 Program::OverLocalloc(int32)
    ldc.i4 12497500
    beq.s L_OK
    ldc.i4.5
    ret
  L_OK:
    // n = 5000: 5000 × (1 + 41)
    ldc.i4 5000
    ldc.i4.s 41
    call vararg int32 Program::OverVarargs(int32, ..., int32)
    ldc.i4 210000
    beq.s V_OK
    ldc.i4.6
    ret
  V_OK:
    ldc.i4.s 100
    ret
  }
}
