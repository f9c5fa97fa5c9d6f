// Methods the optimisation passes rewrite, each showing one rewrite, and
// methods whose calls the transform replaces by intrinsic opcodes.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly InterpOpt { .ver 1:0:0:0 }

.namespace O {
  .class public abstract auto ansi sealed Passes extends [System.Private.CoreLib]System.Object {
    // Folds to one constant, returned as an immediate.
    .method public static int32 FoldArith() cil managed {
      ldc.i4 6
      ldc.i4.7
      mul
      ldc.i4.2
      add
      ret
    }
    // 64-bit folding and a narrowing conversion of the result.
    .method public static int32 FoldWide() cil managed {
      ldc.i8 0x100000000
      ldc.i8 0x23
      or
      conv.u1
      ret
    }
    // The minimum divided by -1 and a division by zero stay divisions.
    .method public static int32 MinByMinusOne() cil managed {
      ldc.i4 0x80000000
      ldc.i4.m1
      div
      ret
    }
    .method public static int32 ByZero() cil managed {
      ldc.i4.5
      ldc.i4.0
      rem
      ret
    }
    // Dividing by the constant 1 is a move.
    .method public static int32 DivByOne(int32 a) cil managed {
      ldarg.0
      ldc.i4.1
      div
      ret
    }
    // Copies through a local: the argument itself is added.
    .method public static int32 CopyProp(int32 a) cil managed {
      .locals init (int32 x)
      ldarg.0
      stloc.0
      ldloc.0
      ldloc.0
      add
      ret
    }
    // A branch on a constant: the not-taken block goes, the rest merges.
    .method public static int32 ConstBranch() cil managed {
      ldc.i4.1
      brtrue.s taken
      ldc.i4.2
      ret
    taken:
      ldc.i4.3
      ret
    }
    // A freshly boxed value is never null.
    .method public static int32 BoxedIsTrue(int32 a) cil managed {
      ldarg.0
      box [System.Private.CoreLib]System.Int32
      brtrue.s yes
      ldc.i4.0
      ret
    yes:
      ldarg.0
      ret
    }
    // Unsigned division by 8 is a shift by 3; by 1 it stays.
    .method public static int32 DivUnBy8(int32 a) cil managed {
      ldarg.0
      ldc.i4.8
      div.un
      ret
    }
    .method public static int32 DivUnBy1(int32 a) cil managed {
      ldarg.0
      ldc.i4.1
      div.un
      ret
    }
    // Shift and subtract by constants take immediates.
    .method public static int32 ShiftSub(int32 a) cil managed {
      ldarg.0
      ldc.i4.s 33
      shl
      ldc.i4.s 10
      sub
      ret
    }
    // A loop: the comparison and the branch on it become one compare
    // branch; the increment takes an immediate.
    .method public static int32 SumBelow(int32 n) cil managed {
      .locals init (int32 i, int32 s)
      br.s test
    body:
      ldloc.1
      ldloc.0
      add
      stloc.1
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    test:
      ldloc.0
      ldarg.0
      clt
      brtrue.s body
      ldloc.1
      ret
    }
    // A loop entered by a jump to its test: the entry gets its own copy of
    // the test, which folds, so the loop starts with its body.
    .method public static int32 CountTo10() cil managed {
      .locals init (int32 i, int32 s)
      ldc.i4.0
      stloc.0
      br.s test
    body:
      ldloc.1
      ldloc.0
      add
      stloc.1
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    test:
      ldloc.0
      ldc.i4.s 10
      blt.s body
      ldloc.1
      ret
    }
    // The comparison reads the local (set on two paths) before it changes:
    // the branch must test the old value.
    .method public static int32 CompareBeforeStore(int32 a) cil managed {
      .locals init (int32 x)
      ldarg.0
      stloc.0
      ldarg.0
      brtrue.s join
      ldc.i4.1
      stloc.0
    join:
      ldloc.0
      ldc.i4.5
      clt
      ldc.i4 100
      stloc.0
      brtrue.s small
      ldloc.0
      ret
    small:
      ldloc.0
      ldc.i4.1
      add
      ret
    }
    // A local whose address stays taken (a one-byte store through it) is
    // not propagated: the load sees the store.
    .method public static int32 AddressTaken(int32 a) cil managed {
      .locals init (int32 x)
      ldarg.0
      stloc.0
      ldloca.s x
      ldc.i4.7
      stind.i1
      ldloc.0
      ret
    }
    // Loads and stores through a local's address become moves; the address
    // is then unused, and the local's constants propagate in the next round.
    .method public static int32 LocalAddressPairs() cil managed {
      .locals init (int32 x, int32 y)
      ldc.i4.5
      stloc.0
      ldloca.s x
      ldind.i4
      stloc.1
      ldloca.s x
      ldc.i4.3
      stind.i4
      ldloc.0
      ldloc.1
      add
      ret
    }
    // Whole-struct and field accesses through a local's address become
    // clears and moves.
    .method public static int32 StructLocals(int32 a) cil managed {
      .locals init (valuetype O.Pair p, valuetype O.Pair q, int32 x)
      ldloca.s p
      initobj O.Pair
      ldloca.s p
      ldarg.0
      stfld int32 O.Pair::a
      ldloca.s q
      ldloc.0
      stobj O.Pair
      ldloca.s q
      ldobj O.Pair
      stloc.0
      ldloca.s x
      initobj [System.Private.CoreLib]System.Int32
      ldloca.s p
      ldfld int32 O.Pair::a
      ldloc.2
      add
      ret
    }
    // A store to a small local keeps the whole value; the load narrows it,
    // and must keep doing so with the passes.
    .method public static int32 SmallLocal() cil managed {
      .locals init (int8 x)
      ldc.i4 300
      stloc.0
      ldloc.0
      ret
    }
    // Overflow conversions of constants fold only in range.
    .method public static int32 ConvOvfU1Of200() cil managed {
      ldc.i4 200
      conv.ovf.u1
      ret
    }
    .method public static int32 ConvOvfU1Of300() cil managed {
      ldc.i4 300
      conv.ovf.u1
      ret
    }
    .method public static int32 ConvOvfI1OfMinus1() cil managed {
      ldc.i4.m1
      conv.ovf.i1.un
      ret
    }
    // A local stored twice without a read between: the first store goes.
    .method public static int64 DeadStore(int64 a) cil managed {
      .locals init (int64 x)
      ldc.i8 5
      stloc.0
      ldarg.0
      stloc.0
      ldloc.0
      ldc.i4.3
      conv.i8
      mul
      ret
    }
    // Loads and stores through base plus offset take the offset.
    .method public static int32 LoadOffset(native int p) cil managed {
      ldarg.0
      ldc.i4.4
      conv.i
      add
      ldind.i4
      ret
    }
    .method public static int32 LoadIndexed(native int p, int32 i) cil managed {
      ldarg.0
      ldarg.1
      conv.i
      ldc.i4.1
      conv.i
      add
      ldc.i4.4
      conv.i
      mul
      add
      ldind.i4
      ret
    }
    .method public static int32 StoreOffset(native int p, int32 v) cil managed {
      ldarg.0
      ldc.i4.8
      conv.i
      add
      ldarg.1
      stind.i4
      ldc.i4.0
      ret
    }
    // A shift by a count masked to the width.
    .method public static int32 ShiftMasked(int32 a, int32 n) cil managed {
      ldarg.0
      ldarg.1
      ldc.i4.s 31
      and
      shl
      ret
    }
    // Methods the passes leave alone: a call takes its arguments by their
    // places, a clause needs its blocks, a value crosses a join on the stack.
    .method public static int32 WithCall(int32 a) cil managed {
      ldarg.0
      call int32 O.Passes::DivByOne(int32)
      ldc.i4.1
      add
      ret
    }
    .method public static int32 WithClause(int32 a) cil managed {
      .locals init (int32 x)
      .try {
        ldarg.0
        ldc.i4.2
        mul
        stloc.0
        leave.s done
      } finally {
        endfinally
      }
    done:
      ldloc.0
      ret
    }
    .method public static int32 StackAcrossJoin(int32 a) cil managed {
      ldarg.0
      brtrue.s one
      ldc.i4.s 20
      br.s join
    one:
      ldc.i4.s 10
    join:
      ldc.i4.1
      add
      ret
    }
    // Helpers the calls below make (never inlined here: the tests transform
    // without inlining).
    .method public static int32 Twice(int32 a) cil managed {
      ldarg.0
      ldc.i4.2
      mul
      ret
    }
    // An int32 passed for an int64 parameter and a float32 for a float64
    // one are widened where they lie; the callee must see the whole
    // widened values, not their low halves over whatever the argument area
    // held.
    .method public static int64 AddWide(int64 x, float64 y) cil managed {
      ldarg.0
      ldarg.1
      conv.i8
      add
      ret
    }
    .method public static int64 WidenedArguments(int32 a) cil managed {
      ldarg.0
      ldc.i4.1
      add
      ldarg.0
      conv.r4
      call int64 O.Passes::AddWide(int64, float64)
      ret
    }
    .method public static int32 Add3(int32 a, int32 b, int32 c) cil managed {
      ldarg.0
      ldarg.1
      add
      ldarg.2
      add
      ret
    }
    .method public static int32 Sub(int32 a, int32 b) cil managed {
      ldarg.0
      ldarg.1
      sub
      ret
    }
    // s = Add3(s, Twice(i), i) for i below n: the inner call runs while the
    // outer call's first argument is already computed, and `i` is read again
    // after the calls (its arguments are copies).
    .method public static int32 CallInLoop(int32 n) cil managed {
      .locals init (int32 i, int32 s)
      br.s test
    loop:
      ldloc.1
      ldloc.0
      call int32 O.Passes::Twice(int32)
      ldloc.0
      call int32 O.Passes::Add3(int32, int32, int32)
      stloc.1
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    test:
      ldloc.0
      ldarg.0
      blt.s loop
      ldloc.1
      ret
    }
    // A value left below the branch reaches the join with another value from
    // each side; both go to a call.
    .method public static int32 JoinIntoCall(int32 a) cil managed {
      ldarg.0
      ldarg.0
      brtrue.s one
      ldc.i4.s 20
      br.s join
    one:
      ldc.i4.s 10
    join:
      call int32 O.Passes::Sub(int32, int32)
      ret
    }
    // x is 1 when the division throws: the handler must see that store,
    // though the division's own store follows it in the same block.
    .method public static int32 CatchSeesLocal(int32 a) cil managed {
      .locals init (int32 x)
      .try {
        ldc.i4.1
        stloc.0
        ldc.i4.s 10
        ldarg.0
        div
        stloc.0
        ldc.i4.7
        ldloc.0
        add
        stloc.0
        leave.s done
      } catch [System.Private.CoreLib]System.Object {
        pop
        ldloc.0
        ldc.i4.s 100
        add
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // The finally reads what the try computed through a call.
    .method public static int32 FinallyAfterCall(int32 a) cil managed {
      .locals init (int32 x, int32 r)
      .try {
        ldarg.0
        stloc.0
        ldarg.0
        call int32 O.Passes::Twice(int32)
        ldc.i4.3
        add
        stloc.0
        leave.s done
      } finally {
        ldloc.0
        ldc.i4.1
        add
        stloc.1
        endfinally
      }
    done:
      ldloc.1
      ret
    }
    // The filter calls a method on the local the try set before it threw.
    .method public static int32 FilterSeesLocal(int32 a) cil managed {
      .locals init (int32 x)
      .try {
        ldc.i4.1
        stloc.0
        ldc.i4.s 10
        ldarg.0
        div
        stloc.0
        leave.s done
      } filter {
        pop
        ldloc.0
        call int32 O.Passes::Twice(int32)
        ldc.i4.2
        ceq
        endfilter
      } {
        pop
        ldc.i4.s 55
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // Stores b through `out` in a finally, after a division by zero.
    .method public static void StoreInFinally(int32& out, int32 b) cil managed {
      .try {
        ldc.i4.1
        ldc.i4.0
        div
        pop
        leave.s done
      } finally {
        ldarg.0
        ldarg.1
        stind.i4
        endfinally
      }
    done:
      ret
    }
    // The filter makes a call of its own while the frame of the call that
    // threw is still below it; that frame's finally runs after the filter and
    // must find its arguments (they lie in this method's argument area).
    .method public static int32 FilterCallsWhileCalleeLive(int32 a) cil managed {
      .locals init (int32 x)
      .try {
        ldloca.s 0
        ldarg.0
        call void O.Passes::StoreInFinally(int32&, int32)
        leave.s done
      } filter {
        pop
        ldc.i4.7
        call int32 O.Passes::Twice(int32)
        ldc.i4.s 14
        ceq
        endfilter
      } {
        pop
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // Points made in a loop from a call's result: s gets x + y = 3i.
    .method public static int32 NewInLoop(int32 n) cil managed {
      .locals init (int32 i, int32 s, class O.Point p)
      br.s test
    loop:
      ldloc.0
      ldloc.0
      call int32 O.Passes::Twice(int32)
      newobj instance void O.Point::.ctor(int32, int32)
      stloc.2
      ldloc.1
      ldloc.2
      ldfld int32 O.Point::x
      add
      ldloc.2
      ldfld int32 O.Point::y
      add
      stloc.1
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    test:
      ldloc.0
      ldarg.0
      blt.s loop
      ldloc.1
      ret
    }
    // A value made by its constructor: a - b.
    .method public static int32 NewValue(int32 a) cil managed {
      .locals init (valuetype O.NewPair v)
      ldarg.0
      ldc.i4.5
      newobj instance void O.NewPair::.ctor(int32, int32)
      stloc.0
      ldloca.s 0
      ldfld int32 O.NewPair::a
      ldloca.s 0
      ldfld int32 O.NewPair::b
      sub
      ret
    }
    // Local allocation: the size is an operand like any other, the block
    // the result.
    .method public static int32 WithLocalloc(int32 a) cil managed {
      .locals init (native int p)
      ldc.i4.8
      localloc
      stloc.0
      ldloc.0
      ldarg.0
      stind.i4
      ldloc.0
      ldind.i4
      ret
    }
    // The squares below n in a block of n words, summed; returned as an
    // int16, so that the return converts before it releases the block. A
    // size of 0 gives no block and a sum of 0.
    .method public static int16 LocallocSquares(int32 n) cil managed {
      .locals init (int32* p, int32 i, int32 sum)
      ldarg.0
      ldc.i4.4
      mul
      localloc
      stloc.0
      br.s test
    fill:
      ldloc.0
      ldloc.1
      ldc.i4.4
      mul
      add
      ldloc.1
      ldloc.1
      mul
      stind.i4
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    test:
      ldloc.1
      ldarg.0
      blt.s fill
      ldc.i4.0
      stloc.1
      br.s test2
    sum:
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
    test2:
      ldloc.1
      ldarg.0
      blt.s sum
      ldloc.2
      ret
    }
    // A vararg method: its variable arguments are read from the list made
    // on entry (the call-site signature, then each argument in a stack
    // slot): 100 × the first + the second − a.
    .method public static vararg int32 VarargFirst(int32 a) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.RuntimeArgumentHandle h, native int block)
      arglist
      stloc.0
      ldloca.s h
      ldind.i
      stloc.1
      ldloc.1
      ldc.i4.8
      add
      ldind.i4
      ldc.i4.s 100
      mul
      ldloc.1
      ldc.i4.s 16
      add
      ldind.i4
      add
      ldarg.0
      sub
      ret
    }
    // A vararg call whose fixed argument is also read after the call:
    // 300a + 7.
    .method public static int32 CallsVararg(int32 a) cil managed {
      ldarg.0
      ldarg.0
      ldc.i4.3
      mul
      ldc.i4.7
      call vararg int32 O.Passes::VarargFirst(int32, ..., int32, int32)
      ldarg.0
      add
      ret
    }
    // Tail calls: to a method of more arguments, and to itself n times (far
    // deeper than the interpreter's stack holds frames).
    .method public static int32 TailToSub(int32 a) cil managed {
      ldarg.0
      ldarg.0
      ldc.i4.s 50
      add
      tail. call int32 O.Passes::Sub(int32, int32)
      ret
    }
    .method public static int32 TailSum(int32 n, int32 acc) cil managed {
      ldarg.0
      brtrue.s more
      ldarg.1
      ret
    more:
      ldarg.0
      ldc.i4.1
      sub
      ldarg.1
      ldarg.0
      add
      tail. call int32 O.Passes::TailSum(int32, int32)
      ret
    }
    // Virtual tail calls: the sum of n..1 counted down by the override for
    // the object's class (a Summer adds each step once, a DoubleSummer
    // twice), through the interface, by a boxed value type (which adds its
    // bias at the end), and on null.
    .method public static int32 TailVirtSum(int32 n, int32 acc) cil managed {
      newobj instance void O.Summer::.ctor()
      ldarg.0
      ldarg.1
      tail. callvirt instance int32 O.Summer::Sum(int32, int32)
      ret
    }
    .method public static int32 TailVirtOverride(int32 n, int32 acc) cil managed {
      newobj instance void O.DoubleSummer::.ctor()
      ldarg.0
      ldarg.1
      tail. callvirt instance int32 O.Summer::Sum(int32, int32)
      ret
    }
    .method public static int32 TailInterfaceSum(int32 n, int32 acc) cil managed {
      newobj instance void O.Summer::.ctor()
      ldarg.0
      ldarg.1
      tail. callvirt instance int32 O.ICountDown::Down(int32, int32)
      ret
    }
    .method public static int32 TailValueTypeSum(int32 n, int32 acc) cil managed {
      .locals init (valuetype O.Biased b)
      ldloca.s b
      ldc.i4 1000
      stfld int32 O.Biased::bias
      ldloc.0
      box O.Biased
      ldarg.0
      ldarg.1
      tail. callvirt instance int32 O.ICountDown::Down(int32, int32)
      ret
    }
    .method public static int32 TailVirtOnNull(int32 n, int32 acc) cil managed {
      ldnull
      ldarg.0
      ldarg.1
      tail. callvirt instance int32 O.Summer::Sum(int32, int32)
      ret
    }
    // jmp hands the frame's arguments over as they are: a method with one
    // keeps out of the passes.
    .method public static int32 JumpsToTwice(int32 a) cil managed {
      jmp int32 O.Passes::Twice(int32)
    }
    // The signature and locals the random bodies of the differential test
    // run under (the body is replaced).
    .method public static int32 Host(int32 a, int32 b) cil managed {
      .locals init (int32 x, int32 y)
      ldc.i4.0
      ret
    }
    // A branch to a block that only branches on goes to the final target;
    // the block after the hop is never reached.
    .method public static int32 BranchChain(int32 a) cil managed {
      ldarg.0
      brfalse.s hop
      ldc.i4.1
      ret
    hop:
      br.s final
      ldc.i4.3
      ret
    final:
      ldc.i4.2
      ret
    }
    // Frame places. (a * b) / b and (a | b) % a: the first product is dead
    // once the quotient is written, so the second pair's first value and the
    // final sum take its place.
    .method public static int32 ShortLivedShare(int32 a, int32 b) cil managed {
      ldarg.0
      ldarg.1
      mul
      ldarg.1
      div
      ldarg.0
      ldarg.1
      or
      ldarg.0
      rem
      add
      ret
    }
    // A delegate call: its arguments go to an area of their own, as a
    // direct call's do; a * 5 is read after it.
    .method public static int32 CallsDelegate(class O.IntFn f, int32 a) cil managed {
      ldarg.1
      ldc.i4.5
      mul
      ldarg.0
      ldarg.1
      callvirt instance int32 O.IntFn::Invoke(int32)
      add
      ret
    }
    // a * a is read after the call: the callee's frame and the call's
    // argument lie above it; the sum after the call may take its place.
    .method public static int32 LiveAcrossCall(int32 a) cil managed {
      ldarg.0
      ldarg.0
      mul
      ldarg.0
      call int32 O.Passes::Twice(int32)
      add
      ldarg.0
      xor
      ret
    }
    // An indirect call whose function pointer is computed after its
    // arguments: the pointer is a source of its own beside the argument
    // area; a * a lives across the call.
    .method public static int32 CallsThroughPointer(int32 a) cil managed {
      ldarg.0
      ldarg.0
      mul
      ldarg.0
      ldc.i4.3
      ldftn int32 O.Passes::Sub(int32, int32)
      calli int32(int32, int32)
      add
      ret
    }
    // The same call with the pointer loaded before its arguments.
    .method public static int32 PointerBeforeArguments(int32 a) cil managed {
      .locals init (native int f)
      ldftn int32 O.Passes::Sub(int32, int32)
      stloc.0
      ldc.i4.s 100
      ldarg.0
      ldloc.0
      calli int32(int32, int32)
      ret
    }
    // A two-dimensional array: created from its lengths, stored to and
    // loaded from through the array class's accessors, an element's
    // address taken; an index out of its dimension throws.
    .method public static int32 MultiDimArray(int32 a) cil managed {
      .locals init (int32[0...,0...] m)
      ldc.i4.2
      ldc.i4.3
      newobj instance void int32[0...,0...]::.ctor(int32, int32)
      stloc.0
      ldloc.0
      ldc.i4.1
      ldc.i4.2
      ldarg.0
      call instance void int32[0...,0...]::Set(int32, int32, int32)
      ldloc.0
      ldc.i4.0
      ldc.i4.1
      call instance int32& int32[0...,0...]::Address(int32, int32)
      ldc.i4.7
      stind.i4
      ldloc.0
      ldc.i4.1
      ldarg.0
      ldc.i4.1
      sub
      call instance int32 int32[0...,0...]::Get(int32, int32)
      ldloc.0
      ldc.i4.0
      ldc.i4.1
      call instance int32 int32[0...,0...]::Get(int32, int32)
      mul
      ret
    }
    // Both leaves (the try's and the catch's) end at a block that only
    // branches on: they go to its target at once.
    .method public static int32 LeaveToBranch(int32 a) cil managed {
      .locals init (int32 r)
      ldarg.0
      ldc.i4.s 9
      beq.s other
      .try {
        ldc.i4.s 60
        ldarg.0
        div
        stloc.0
        leave.s hop
      } catch [System.Private.CoreLib]System.DivideByZeroException {
        pop
        ldc.i4.m1
        stloc.0
        leave.s hop
      }
    hop:
      br.s done
    other:
      ldc.i4.s 99
      ret
    done:
      ldloc.0
      ret
    }
    // A finally that starts with a branch: the leave's call of the finally
    // goes to the branch's target.
    .method public static int32 FinallyStartsWithBranch(int32 a) cil managed {
      .locals init (int32 r)
      .try {
        ldarg.0
        stloc.0
        leave.s out
      } finally {
        br.s body
      back:
        endfinally
      body:
        ldloc.0
        ldc.i4.3
        mul
        stloc.0
        br.s back
      }
    out:
      ldloc.0
      ret
    }
    // The address of an element of a vector of references (checked against
    // the array's element class): a store through it, then a load.
    .method public static int32 ObjectElementAddress(int32 a) cil managed {
      .locals init (object[] v)
      ldc.i4.3
      newarr [System.Private.CoreLib]System.Object
      stloc.0
      ldloc.0
      ldarg.0
      ldelema [System.Private.CoreLib]System.Object
      ldloc.0
      stind.ref
      ldloc.0
      ldarg.0
      ldelem.ref
      ldloc.0
      ceq
      ret
    }
  }

  // Calls of library methods the transform replaces by one opcode each.
  .class public abstract auto ansi sealed Intrinsics extends [System.Private.CoreLib]System.Object {
    .method public static float64 Hypotenuse(float64 a, float64 b) cil managed {
      ldarg.0
      ldarg.0
      mul
      ldarg.1
      ldarg.1
      mul
      add
      call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
      ret
    }
    .method public static float64 PowFma(float64 a) cil managed {
      ldc.r8 2.
      ldarg.0
      call float64 [System.Private.CoreLib]System.Math::Pow(float64, float64)
      ldc.r8 3.
      ldc.r8 0.5
      call float64 [System.Private.CoreLib]System.Math::FusedMultiplyAdd(float64, float64, float64)
      ret
    }
    // Min and Max of doubles are intrinsics (NaN wins, -0 below +0); of
    // integers they stay calls.
    .method public static float64 MinMax(float64 a, float64 b) cil managed {
      ldarg.0
      ldarg.1
      call float64 System.Math::Min(float64, float64)
      ldarg.0
      ldarg.1
      call float64 System.Math::Max(float64, float64)
      ldc.r8 1000.
      mul
      add
      ret
    }
    .method public static int32 MinOfInts(int32 a, int32 b) cil managed {
      ldarg.0
      ldarg.1
      call int32 System.Math::Min(int32, int32)
      ret
    }
    .method public static float32 AbsScaleF(float32 a) cil managed {
      ldarg.0
      call float32 System.MathF::Abs(float32)
      ldc.i4.3
      call float32 System.MathF::ScaleB(float32, int32)
      ret
    }
    .method public static float32 FloorF(float32 a) cil managed {
      ldarg.0
      call float32 [System.Private.CoreLib]System.MathF::Floor(float32)
      ret
    }
    .method public static int32 Length(string s) cil managed {
      ldarg.0
      callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
      ret
    }
    .method public static int32 LengthOfHello() cil managed {
      ldstr "hello"
      callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
      ret
    }
    .method public static int32 Clz(int32 a) cil managed {
      ldarg.0
      call int32 System.Numerics.BitOperations::LeadingZeroCount(uint32)
      ret
    }
    .method public static int32 Clz64(int64 a) cil managed {
      ldarg.0
      call int32 System.Numerics.BitOperations::LeadingZeroCount(uint64)
      ret
    }
    .method public static int32 Ctz(int32 a) cil managed {
      ldarg.0
      call int32 System.Numerics.BitOperations::TrailingZeroCount(int32)
      ret
    }
    .method public static int32 PopCount(int64 a) cil managed {
      ldarg.0
      call int32 System.Numerics.BitOperations::PopCount(uint64)
      ret
    }
    .method public static int32 Log2(int32 a) cil managed {
      ldarg.0
      call int32 System.Numerics.BitOperations::Log2(uint32)
      ret
    }
    // A signed parameter: no intrinsic, the method's own body runs.
    .method public static int32 ClzSigned(int32 a) cil managed {
      ldarg.0
      call int32 System.Numerics.BitOperations::LeadingZeroCount(int32)
      ret
    }
    .method public static int32 SameLocal() cil managed {
      .locals init (int32 x, int32 y)
      ldloca.s x
      ldloca.s x
      call bool System.Runtime.CompilerServices.Unsafe::AreSame(int32&, int32&)
      ldloca.s x
      ldloca.s y
      call bool System.Runtime.CompilerServices.Unsafe::AreSame(int32&, int32&)
      ldc.i4.2
      mul
      add
      ret
    }
    .method public static int32 SizeOfs() cil managed {
      call int32 System.Runtime.CompilerServices.Unsafe::SizeOf<int64>()
      call int32 System.Runtime.CompilerServices.Unsafe::SizeOf<valuetype O.Pair>()
      ldc.i4.s 16
      mul
      add
      call int32 System.Runtime.CompilerServices.Unsafe::SizeOf<object>()
      ldc.i4 256
      mul
      add
      ret
    }
    // An object's type and a type token's type are the same RuntimeType;
    // the value-type test on a token's type (1 + 2 + 4 when all hold).
    .method public static int32 TypeObjects() cil managed {
      ldstr "x"
      callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
      ldtoken [System.Private.CoreLib]System.String
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      ceq
      ldtoken O.Pair
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      call instance bool [System.Private.CoreLib]System.Type::get_IsValueType()
      ldc.i4.2
      mul
      add
      ldtoken [System.Private.CoreLib]System.String
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      call instance bool [System.Private.CoreLib]System.Type::get_IsValueType()
      ldc.i4.s 8
      mul
      add
      ldc.i4.7
      box [System.Private.CoreLib]System.Int32
      call instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
      ldtoken [System.Private.CoreLib]System.Int32
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      ceq
      ldc.i4.4
      mul
      add
      ret
    }
    .method public static int32 TypeFacts() cil managed {
      call bool System.Runtime.CompilerServices.RuntimeHelpers::IsBitwiseEquatable<int32>()
      call bool System.Runtime.CompilerServices.RuntimeHelpers::IsBitwiseEquatable<float64>()
      ldc.i4.2
      mul
      add
      call bool System.Runtime.CompilerServices.RuntimeHelpers::IsBitwiseEquatable<bool>()
      ldc.i4.4
      mul
      add
      call bool System.Runtime.CompilerServices.RuntimeHelpers::IsReferenceOrContainsReferences<string>()
      ldc.i4.8
      mul
      add
      call bool System.Runtime.CompilerServices.RuntimeHelpers::IsReferenceOrContainsReferences<int32>()
      ldc.i4.s 16
      mul
      add
      call bool System.Runtime.CompilerServices.RuntimeHelpers::IsReferenceOrContainsReferences<valuetype O.Pair>()
      ldc.i4.s 32
      mul
      add
      call bool System.Runtime.CompilerServices.RuntimeHelpers::IsReferenceOrContainsReferences<valuetype O.WithRef>()
      ldc.i4.s 64
      mul
      add
      ret
    }
    .method public static int32 OffsetToStringData() cil managed {
      call int32 System.Runtime.CompilerServices.RuntimeHelpers::get_OffsetToStringData()
      ret
    }
    .method public static int32 RotateLeft8(int32 a) cil managed {
      ldarg.0
      ldc.i4.8
      call uint32 System.Numerics.BitOperations::RotateLeft(uint32, int32)
      ret
    }
    .method public static int64 RotateRight4(int64 a) cil managed {
      ldarg.0
      ldc.i4.s 68
      call uint64 System.Numerics.BitOperations::RotateRight(uint64, int32)
      ret
    }
    // A count that is no constant: the method itself runs.
    .method public static int32 RotateLeftBy(int32 a, int32 n) cil managed {
      ldarg.0
      ldarg.1
      call uint32 System.Numerics.BitOperations::RotateLeft(uint32, int32)
      ret
    }
    .method public static int32 ElementAddresses() cil managed {
      .locals init (int32[] a)
      ldc.i4.4
      newarr [System.Private.CoreLib]System.Int32
      stloc.0
      ldloc.0
      ldc.i4.0
      ldelema [System.Private.CoreLib]System.Int32
      ldloc.0
      ldc.i4.3
      ldelema [System.Private.CoreLib]System.Int32
      call native int System.Runtime.CompilerServices.Unsafe::ByteOffset<int32>(!!0&, !!0&)
      conv.i4
      ldloc.0
      ldc.i4.0
      ldelema [System.Private.CoreLib]System.Int32
      ldloc.0
      ldc.i4.3
      ldelema [System.Private.CoreLib]System.Int32
      call bool System.Runtime.CompilerServices.Unsafe::IsAddressLessThan<int32>(!!0&, !!0&)
      ldc.i4 100
      mul
      add
      ret
    }
    .method public static int32 ArrayData(bool none) cil managed {
      .locals init (int32[] a)
      ldc.i4.3
      newarr [System.Private.CoreLib]System.Int32
      stloc.0
      ldloc.0
      ldc.i4.0
      ldc.i4.s 42
      stelem.i4
      ldarg.0
      brfalse.s go
      ldnull
      stloc.0
    go:
      ldloc.0
      call !!0& System.Runtime.InteropServices.MemoryMarshal::GetArrayDataReference<int32>(!!0[])
      ldind.i4
      ret
    }
    // CompareExchange twice (the second finds the first's value), then an
    // exchange: 10 * first result + second result + 100 * final value.
    .method public static int32 Interlocked() cil managed {
      .locals init (int32 x, int64 y, int32 r)
      ldc.i4.5
      stloc.0
      ldloca.s x
      ldc.i4.7
      ldc.i4.5
      call int32 [System.Private.CoreLib]System.Threading.Interlocked::CompareExchange(int32&, int32, int32)
      ldc.i4.s 10
      mul
      stloc.2
      ldloca.s x
      ldc.i4.s 9
      ldc.i4.5
      call int32 [System.Private.CoreLib]System.Threading.Interlocked::CompareExchange(int32&, int32, int32)
      ldloc.2
      add
      stloc.2
      ldc.i4.3
      conv.i8
      stloc.1
      ldloca.s y
      ldc.i4.4
      conv.i8
      call int64 [System.Private.CoreLib]System.Threading.Interlocked::Exchange(int64&, int64)
      conv.i4
      ldloc.1
      conv.i4
      ldc.i4 1000
      mul
      add
      ldloc.2
      add
      ldloc.0
      ldc.i4 100
      mul
      add
      ret
    }
    .method public static int32 StringRoutines() cil managed {
      ldc.i4 0x007B0071
      call uint32 System.Text.Unicode.Utf16Utility::ConvertAllAsciiCharsInUInt32ToUppercase(uint32)
      ldc.i4 0x00420061
      ldc.i4 0x00620041
      call bool System.Text.Unicode.Utf16Utility::UInt32OrdinalIgnoreCaseAscii(uint32, uint32)
      add
      ldc.i8 0x0042006100420061
      ldc.i8 0x0062004100620041
      call bool System.Text.Unicode.Utf16Utility::UInt64OrdinalIgnoreCaseAscii(uint64, uint64)
      add
      ret
    }
    .method public static int64 Widen(native int source, native int destination, native int count) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      call native uint System.Text.ASCIIUtility::WidenAsciiToUtf16(uint8*, char*, native uint)
      ret
    }
    // Both addresses taken just before: the block step runs on the locals.
    .method public static int64 MarvinStep(int32 a, int32 b) cil managed {
      .locals init (uint32 p0, uint32 p1)
      ldarg.0
      stloc.0
      ldarg.1
      stloc.1
      ldloca.s p0
      ldloca.s p1
      call void System.Marvin::Block(uint32&, uint32&)
      ldloc.0
      conv.u8
      ldloc.1
      conv.u8
      ldc.i4.s 32
      shl
      or
      ret
    }
    .method public static int32 EnumEquals(int32 a, int32 b) cil managed {
      ldarg.0
      ldarg.1
      call bool System.Runtime.CompilerServices.JitHelpers::EnumEquals<valuetype O.Color>(!!0, !!0)
      ret
    }
    // A boxed value and a boxed constant flag of one enum: the flag test
    // runs in line (the library's own HasFlag is not built and throws).
    .method public static int32 HasFlag4(int32 v) cil managed {
      ldarg.0
      box O.Color
      ldc.i4.4
      box O.Color
      call instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
      ret
    }
    .method public static int32 HasFlag0(int32 v) cil managed {
      ldarg.0
      box O.Color
      ldc.i4.0
      box O.Color
      call instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
      ret
    }
    .method public static int32 HasFlagOfArgument(int32 v, int32 f) cil managed {
      ldarg.0
      box O.Color
      ldarg.1
      box O.Color
      call instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
      ret
    }
    // No hash before the first request; then the same one every time.
    .method public static int32 IdentityHash() cil managed {
      .locals init (object o, int32 h)
      newobj instance void [System.Private.CoreLib]System.Object::.ctor()
      stloc.0
      ldloc.0
      call int32 System.Runtime.CompilerServices.RuntimeHelpers::TryGetHashCode(object)
      ldc.i4.0
      ceq
      ldloc.0
      call int32 System.Runtime.CompilerServices.RuntimeHelpers::GetHashCode(object)
      stloc.1
      ldloc.1
      ldloc.0
      call int32 System.Runtime.CompilerServices.RuntimeHelpers::GetHashCode(object)
      ceq
      ldc.i4.2
      mul
      add
      ldloc.1
      ldloc.0
      call int32 System.Runtime.CompilerServices.RuntimeHelpers::TryGetHashCode(object)
      ceq
      ldc.i4.4
      mul
      add
      ldnull
      call int32 System.Runtime.CompilerServices.RuntimeHelpers::GetHashCode(object)
      ldc.i4.0
      ceq
      ldc.i4.8
      mul
      add
      ret
    }
    // The frame the vector-opcode tests run their own code in.
    .method public static void VectorSink(native int result) cil managed {
      ret
    }
    .method public static int32 Features() cil managed {
      call bool System.Runtime.Intrinsics.X86.Sse2::get_IsSupported()
      call bool System.Runtime.Intrinsics.Vector256::get_IsHardwareAccelerated()
      add
      ret
    }
  }
}

// Stand-ins with the names of library classes; their bodies give -1 (or
// true) where the interpreter computes the real answer itself.
.namespace System.Numerics {
  .class public abstract auto ansi sealed BitOperations extends [System.Private.CoreLib]System.Object {
    .method public static int32 LeadingZeroCount(uint32 v) cil managed { ldc.i4.m1 ret }
    .method public static int32 LeadingZeroCount(uint64 v) cil managed { ldc.i4.m1 ret }
    .method public static int32 LeadingZeroCount(int32 v) cil managed { ldc.i4.m1 ret }
    .method public static int32 TrailingZeroCount(int32 v) cil managed { ldc.i4.m1 ret }
    .method public static int32 PopCount(uint64 v) cil managed { ldc.i4.m1 ret }
    .method public static int32 Log2(uint32 v) cil managed { ldc.i4.m1 ret }
    .method public static uint32 RotateLeft(uint32 v, int32 n) cil managed { ldc.i4.m1 ret }
    .method public static uint64 RotateRight(uint64 v, int32 n) cil managed { ldc.i4.m1 conv.i8 ret }
  }
}
.namespace System.Runtime.CompilerServices {
  .class public abstract auto ansi sealed Unsafe extends [System.Private.CoreLib]System.Object {
    .method public static bool AreSame(int32& a, int32& b) cil managed { ldc.i4.m1 ret }
    .method public static int32 SizeOf<T>() cil managed { ldc.i4.m1 ret }
    .method public static native int ByteOffset<T>(!!T& origin, !!T& target) cil managed { ldc.i4.m1 conv.i ret }
    .method public static bool IsAddressLessThan<T>(!!T& left, !!T& right) cil managed { ldc.i4.m1 ret }
  }
  .class public abstract auto ansi sealed RuntimeHelpers extends [System.Private.CoreLib]System.Object {
    .method public static bool IsBitwiseEquatable<T>() cil managed { ldc.i4.m1 ret }
    .method public static bool IsReferenceOrContainsReferences<T>() cil managed { ldc.i4.m1 ret }
    .method public static int32 get_OffsetToStringData() cil managed { ldc.i4.m1 ret }
    .method public static int32 GetHashCode(object o) cil managed { ldc.i4.m1 ret }
    .method public static int32 TryGetHashCode(object o) cil managed { ldc.i4.m1 ret }
  }
}
.namespace System {
  // Functions the core library leaves out, under its class names.
  .class public abstract auto ansi sealed Math extends [System.Private.CoreLib]System.Object {
    .method public static float64 Min(float64 a, float64 b) cil managed { ldc.r8 -1. ret }
    .method public static float64 Max(float64 a, float64 b) cil managed { ldc.r8 -1. ret }
    .method public static int32 Min(int32 a, int32 b) cil managed { ldc.i4.m1 ret }
  }
  .class public abstract auto ansi sealed MathF extends [System.Private.CoreLib]System.Object {
    .method public static float32 Abs(float32 a) cil managed { ldc.r4 -1. ret }
    .method public static float32 ScaleB(float32 a, int32 n) cil managed { ldc.r4 -1. ret }
  }
}
.namespace System.Text.Unicode {
  .class public abstract auto ansi sealed Utf16Utility extends [System.Private.CoreLib]System.Object {
    .method public static uint32 ConvertAllAsciiCharsInUInt32ToUppercase(uint32 v) cil managed { ldc.i4.m1 ret }
    .method public static bool UInt32OrdinalIgnoreCaseAscii(uint32 a, uint32 b) cil managed { ldc.i4.m1 ret }
    .method public static bool UInt64OrdinalIgnoreCaseAscii(uint64 a, uint64 b) cil managed { ldc.i4.m1 ret }
  }
}
.namespace System.Text {
  .class public abstract auto ansi sealed ASCIIUtility extends [System.Private.CoreLib]System.Object {
    .method public static native uint WidenAsciiToUtf16(uint8* s, char* d, native uint n) cil managed { ldc.i4.m1 conv.u ret }
  }
}
.namespace System {
  .class public abstract auto ansi sealed Marvin extends [System.Private.CoreLib]System.Object {
    .method public static void Block(uint32& p0, uint32& p1) cil managed { ret }
  }
}
.namespace System.Runtime.CompilerServices {
  .class public abstract auto ansi sealed JitHelpers extends [System.Private.CoreLib]System.Object {
    .method public static bool EnumEquals<T>(!!T x, !!T y) cil managed { ldc.i4.m1 ret }
  }
}
.namespace System.Runtime.InteropServices {
  .class public abstract auto ansi sealed MemoryMarshal extends [System.Private.CoreLib]System.Object {
    .method public static !!T& GetArrayDataReference<T>(!!T[] 'array') cil managed { ldnull throw }
  }
}
.namespace O {
  .class public sequential ansi sealed Pair extends [System.Private.CoreLib]System.ValueType {
    .field public int32 a
    .field public int8 b
  }
  .class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int32 value__
  }
  .class public sequential ansi sealed WithRef extends [System.Private.CoreLib]System.ValueType {
    .field public int32 a
    .field public object b
  }
}
.namespace System.Runtime.Intrinsics.X86 {
  .class public abstract auto ansi sealed Sse2 extends [System.Private.CoreLib]System.Object {
    .method public static bool get_IsSupported() cil managed { ldc.i4.1 ret }
  }
}
.namespace System.Runtime.Intrinsics {
  .class public abstract auto ansi sealed Vector256 extends [System.Private.CoreLib]System.Object {
    .method public static bool get_IsHardwareAccelerated() cil managed { ldc.i4.1 ret }
  }
}

.namespace O {
  .class public auto ansi sealed IntFn extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed {}
    .method public hidebysig newslot virtual instance int32 Invoke(int32 x) runtime managed {}
  }
  // Calls that an optimised copy inlines (or, for the last ones, must not).
  // Objects and values the optimised object creation makes.
  .class public auto ansi sealed beforefieldinit Point extends [System.Private.CoreLib]System.Object {
    .field public int32 x
    .field public int32 y
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 x, int32 y) cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ldarg.0
      ldarg.1
      stfld int32 O.Point::x
      ldarg.0
      ldarg.2
      stfld int32 O.Point::y
      ret
    }
  }
  .class public sequential ansi sealed beforefieldinit NewPair extends [System.Private.CoreLib]System.ValueType {
    .field public int32 a
    .field public int32 b
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 a, int32 b) cil managed {
      ldarg.0
      ldarg.1
      stfld int32 O.NewPair::a
      ldarg.0
      ldarg.2
      stfld int32 O.NewPair::b
      ret
    }
  }
  .class interface public abstract auto ansi ICountDown {
    .method public hidebysig newslot abstract virtual instance int32 Down(int32 n, int32 acc) cil managed {}
  }
  .class public auto ansi beforefieldinit Summer extends [System.Private.CoreLib]System.Object implements O.ICountDown {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig newslot virtual instance int32 Sum(int32 n, int32 acc) cil managed {
      ldarg.1
      brtrue.s more
      ldarg.2
      ret
    more:
      ldarg.0
      ldarg.1
      ldc.i4.1
      sub
      ldarg.2
      ldarg.1
      add
      tail. callvirt instance int32 O.Summer::Sum(int32, int32)
      ret
    }
    .method public hidebysig newslot virtual final instance int32 Down(int32 n, int32 acc) cil managed {
      .override O.ICountDown::Down
      ldarg.1
      brtrue.s more
      ldarg.2
      ret
    more:
      ldarg.0
      ldarg.1
      ldc.i4.1
      sub
      ldarg.2
      ldarg.1
      add
      tail. callvirt instance int32 O.ICountDown::Down(int32, int32)
      ret
    }
  }
  .class public auto ansi beforefieldinit DoubleSummer extends O.Summer {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void O.Summer::.ctor()
      ret
    }
    .method public hidebysig virtual instance int32 Sum(int32 n, int32 acc) cil managed {
      ldarg.1
      brtrue.s more
      ldarg.2
      ret
    more:
      ldarg.0
      ldarg.1
      ldc.i4.1
      sub
      ldarg.2
      ldarg.1
      ldc.i4.2
      mul
      add
      tail. callvirt instance int32 O.Summer::Sum(int32, int32)
      ret
    }
  }
  .class public sequential ansi sealed beforefieldinit Biased extends [System.Private.CoreLib]System.ValueType implements O.ICountDown {
    .field public int32 bias
    // `this` is the boxed value's address: each step boxes a copy again.
    .method public hidebysig newslot virtual final instance int32 Down(int32 n, int32 acc) cil managed {
      .override O.ICountDown::Down
      ldarg.1
      brtrue.s more
      ldarg.2
      ldarg.0
      ldfld int32 O.Biased::bias
      add
      ret
    more:
      ldarg.0
      ldobj O.Biased
      box O.Biased
      ldarg.1
      ldc.i4.1
      sub
      ldarg.2
      ldarg.1
      add
      tail. callvirt instance int32 O.ICountDown::Down(int32, int32)
      ret
    }
  }
  .class public sequential ansi sealed beforefieldinit Duo extends [System.Private.CoreLib]System.ValueType {
    .field public int32 a
    // A value type's `this` is a managed pointer: the store reaches the caller's local.
    .method public hidebysig instance void Bump(int32 by) cil managed {
      ldarg.0
      ldarg.0
      ldfld int32 O.Duo::a
      ldarg.1
      add
      stfld int32 O.Duo::a
      ret
    }
  }
  .class public abstract auto ansi sealed beforefieldinit Inline extends [System.Private.CoreLib]System.Object {
    .field public static int32 counter
    .method public static int32 Add(int32 a, int32 b) cil managed {
      ldarg.0
      ldarg.1
      add
      ret
    }
    // The call's result joins a value the caller left on the stack.
    .method public static int32 CallsAdd(int32 x) cil managed {
      ldc.i4 100
      ldarg.0
      ldc.i4.1
      call int32 O.Inline::Add(int32, int32)
      mul
      ret
    }
    // A loop back to offset 0 in the callee, over its own locals.
    .method public static int32 Triangle(int32 n) cil managed {
      .locals init (int32 sum)
    top:
      ldarg.0
      brfalse.s done
      ldloc.0
      ldarg.0
      add
      stloc.0
      ldarg.0
      ldc.i4.1
      sub
      starg.s n
      br.s top
    done:
      ldloc.0
      ret
    }
    // The callee's starg leaves the caller's local alone.
    .method public static int32 CallsTriangle(int32 n) cil managed {
      .locals init (int32 keep)
      ldarg.0
      stloc.0
      ldloc.0
      call int32 O.Inline::Triangle(int32)
      ldloc.0
      sub
      ret
    }
    // The callee's local starts at zero on every entry.
    .method public static int32 Fresh(int32 a) cil managed {
      .locals init (int32 acc)
      ldloc.0
      ldarg.0
      add
      stloc.0
      ldloc.0
      ret
    }
    .method public static int32 FreshInLoop(int32 n) cil managed {
      .locals init (int32 i, int32 last)
    next:
      ldloc.0
      ldarg.0
      bge.s done
      ldloc.0
      call int32 O.Inline::Fresh(int32)
      stloc.1
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s next
    done:
      ldloc.1
      ret
    }
    // The return narrows to the declared type.
    .method public static int8 ToSByte(int32 a) cil managed {
      ldarg.0
      ret
    }
    .method public static int32 CallsToSByte(int32 a) cil managed {
      ldarg.0
      call int8 O.Inline::ToSByte(int32)
      ret
    }
    .method public static int64 Widen(int32 a) cil managed {
      ldarg.0
      ret
    }
    .method public static int64 CallsWiden(int32 a) cil managed {
      ldarg.0
      call int64 O.Inline::Widen(int32)
      ldc.i8 0x100000000
      add
      ret
    }
    .method public static int32 CallsBump(int32 a) cil managed {
      .locals init (valuetype O.Duo p)
      ldloca.s p
      ldarg.0
      call instance void O.Duo::Bump(int32)
      ldloca.s p
      ldc.i4.5
      call instance void O.Duo::Bump(int32)
      ldloc.0
      ldfld int32 O.Duo::a
      ret
    }
    // A void callee with a side effect, called twice.
    .method public static void Count() cil managed {
      ldsfld int32 O.Inline::counter
      ldc.i4.1
      add
      stsfld int32 O.Inline::counter
      ret
    }
    .method public static int32 CallsCount(int32 a) cil managed {
      ldc.i4.0
      stsfld int32 O.Inline::counter
      call void O.Inline::Count()
      call void O.Inline::Count()
      ldsfld int32 O.Inline::counter
      ldarg.0
      add
      ret
    }
    // A callee that throws, inside the caller's try.
    .method public static int32 Check(int32 a) cil managed {
      ldarg.0
      ldc.i4.0
      bge.s ok
      newobj instance void [System.Private.CoreLib]System.ArgumentException::.ctor()
      throw
    ok:
      ldarg.0
      ret
    }
    .method public static int32 CallsCheck(int32 a) cil managed {
      .locals init (int32 r)
      .try {
        ldarg.0
        call int32 O.Inline::Check(int32)
        stloc.0
        leave.s done
      } catch [System.Private.CoreLib]System.ArgumentException {
        pop
        ldc.i4.m1
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // Two ordinary calls: the callee stays a call.
    .method public static int32 TwoCalls(int32 a) cil managed {
      ldarg.0
      call int32 O.Inline::Opaque(int32)
      call int32 O.Inline::Opaque(int32)
      ret
    }
    .method public static int32 Opaque(int32 a) cil managed noinlining {
      ldarg.0
      ldc.i4.3
      add
      ret
    }
    .method public static int32 CallsTwoCalls(int32 a) cil managed {
      ldarg.0
      call int32 O.Inline::TwoCalls(int32)
      ret
    }
    .method public static int32 CallsOpaque(int32 a) cil managed {
      ldarg.0
      call int32 O.Inline::Opaque(int32)
      ret
    }
    // Over 30 IL bytes: too large unless asked for.
    .method public static int32 Large(int32 a) cil managed {
      ldarg.0
      ldc.i4 1
      add
      ldc.i4 2
      add
      ldc.i4 3
      add
      ldc.i4 4
      add
      ldc.i4 5
      add
      ret
    }
    .method public static int32 LargeAggressive(int32 a) cil managed aggressiveinlining {
      ldarg.0
      ldc.i4 1
      add
      ldc.i4 2
      add
      ldc.i4 3
      add
      ldc.i4 4
      add
      ldc.i4 5
      add
      ret
    }
    .method public static int32 CallsLarge(int32 a) cil managed {
      ldarg.0
      call int32 O.Inline::Large(int32)
      ret
    }
    .method public static int32 CallsLargeAggressive(int32 a) cil managed {
      ldarg.0
      call int32 O.Inline::LargeAggressive(int32)
      ret
    }
    // A body given up with no arguments to put back on the stack.
    .method public static int32 NoArgsTwoCalls() cil managed {
      ldc.i4.1
      call int32 O.Inline::Opaque(int32)
      call int32 O.Inline::Opaque(int32)
      ret
    }
    .method public static int32 CallsNoArgsTwoCalls(int32 a) cil managed {
      call int32 O.Inline::NoArgsTwoCalls()
      ldarg.0
      add
      ret
    }
    // Inlining within an inlined body, each above stack values of its caller.
    .method public static int32 Triple(int32 a) cil managed {
      ldarg.0
      ldc.i4.3
      mul
      ret
    }
    .method public static int32 TwiceTriple(int32 a) cil managed {
      ldc.i4.2
      ldarg.0
      call int32 O.Inline::Triple(int32)
      mul
      ret
    }
    .method public static int32 CallsNested(int32 a) cil managed {
      ldc.i4.7
      ldarg.0
      call int32 O.Inline::TwiceTriple(int32)
      add
      ret
    }
    // Recursion stays a call.
    .method public static int32 Down(int32 a) cil managed {
      ldarg.0
      brfalse.s zero
      ldarg.0
      ldc.i4.1
      sub
      call int32 O.Inline::Down(int32)
      ldc.i4.2
      add
      ret
    zero:
      ldc.i4.0
      ret
    }
  }
}
