// Methods the execution loop runs: each either computes a known value or
// raises a known exception.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly InterpExec { .ver 1:0:0:0 }

.namespace E {
  .class public abstract auto ansi Bodiless extends [System.Private.CoreLib]System.Object {
    .method public hidebysig newslot abstract virtual instance int32 Area() cil managed {}
  }
  .class public abstract auto ansi sealed Run extends [System.Private.CoreLib]System.Object {
    .method public static int32 Fib(int32 n) cil managed {
      ldarg.0
      ldc.i4.2
      bge.s recurse
      ldarg.0
      ret
    recurse:
      ldarg.0
      ldc.i4.1
      sub
      call int32 E.Run::Fib(int32)
      ldarg.0
      ldc.i4.2
      sub
      call int32 E.Run::Fib(int32)
      add
      ret
    }
    // Transformed only by the publication test.
    .method public static int32 Square(int32 n) cil managed {
      ldarg.0
      ldarg.0
      mul
      ret
    }
    .method public static int32 SumTo(int32 n) cil managed {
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
      ble.s body
      ldloc.1
      ret
    }
    // Argument order across a call, with a value kept below the arguments.
    .method public static int32 Sub(int32 a, int32 b) cil managed {
      ldarg.0
      ldarg.1
      sub
      ret
    }
    .method public static int32 KeepsBelow() cil managed {
      ldc.i4 1000
      ldc.i4.s 10
      ldc.i4.3
      call int32 E.Run::Sub(int32, int32)
      add
      ret
    }
    // A void call in the middle of an expression leaves the stack alone.
    .method public static void Nothing(int32 x) cil managed {
      ret
    }
    .method public static int32 VoidCall() cil managed {
      ldc.i4.7
      ldc.i4.5
      call void E.Run::Nothing(int32)
      ret
    }
    // An int32 passed for an int64 parameter is widened; the result comes back as 64 bits.
    .method public static int64 Twice(int64 x) cil managed {
      ldarg.0
      ldarg.0
      add
      ret
    }
    .method public static int64 WidenedArgument() cil managed {
      ldc.i4.m1
      call int64 E.Run::Twice(int64)
      ret
    }
    // Depth beyond one block of child frame records.
    .method public static int32 Depth(int32 n) cil managed {
      ldarg.0
      brtrue.s deeper
      ldc.i4.0
      ret
    deeper:
      ldarg.0
      ldc.i4.1
      sub
      call int32 E.Run::Depth(int32)
      ldc.i4.1
      add
      ret
    }
    .method public static int32 Forever(int32 n) cil managed {
      ldarg.0
      call int32 E.Run::Forever(int32)
      ret
    }
    .method public static int64 Gcd64(int64 a, int64 b) cil managed {
      ldarg.1
      brtrue.s step
      ldarg.0
      ret
    step:
      ldarg.1
      ldarg.0
      ldarg.1
      rem
      call int64 E.Run::Gcd64(int64, int64)
      ret
    }
    .method public static float64 Average(float64 a, float64 b) cil managed {
      ldarg.0
      ldarg.1
      add
      ldc.r8 2.0
      div
      ret
    }
    .method public static uint8 NarrowReturn() cil managed {
      ldc.i4 0x1FF
      ret
    }
    .method public static int32 ShlBy33() cil managed {
      ldc.i4.5
      ldc.i4.s 33
      shl
      ret
    }
    .method public static int64 ShrUnBy64() cil managed {
      ldc.i8 -16
      ldc.i4.s 64
      shr.un
      ret
    }
    .method public static int32 ConvI4OfNaN() cil managed {
      ldc.r8 0.0
      ldc.r8 0.0
      div
      conv.i4
      ret
    }
    .method public static int32 ConvU1Of257_9() cil managed {
      ldc.r8 257.9
      conv.u1
      ret
    }
    .method public static int32 ConvOvfU1Of255_9() cil managed {
      ldc.r8 255.9
      conv.ovf.u1
      ret
    }
    .method public static int32 ConvOvfU1OfMinus0_9() cil managed {
      ldc.r8 -0.9
      conv.ovf.u1
      ret
    }
    .method public static int32 SwitchNegative(int32 k) cil managed {
      ldarg.0
      switch (zero, one)
      ldc.i4.s 99
      ret
    zero:
      ldc.i4.s 10
      ret
    one:
      ldc.i4.s 11
      ret
    }
    // 1 when bge.un branches on NaN, plus 2 when bge does.
    .method public static int32 NaNBranches() cil managed {
      .locals init (float64 nan, int32 r)
      ldc.r8 0.0
      ldc.r8 0.0
      div
      stloc.0
      ldloc.0
      ldc.r8 1.0
      bge.un.s unordered
      br.s second
    unordered:
      ldc.i4.1
      stloc.1
    second:
      ldloc.0
      ldc.r8 1.0
      bge.s ordered
      ldloc.1
      ret
    ordered:
      ldloc.1
      ldc.i4.2
      add
      ret
    }
    .method public static int32 CltUnOfNegative() cil managed {
      ldc.i4.m1
      ldc.i4.1
      clt.un
      ret
    }
    .method public static int32 DivByZero(int32 d) cil managed {
      ldc.i4.s 10
      ldarg.0
      div
      ret
    }
    .method public static int32 RemMinByMinusOne() cil managed {
      ldc.i4 0x80000000
      ldc.i4.m1
      rem
      ret
    }
    .method public static int32 AddOvf() cil managed {
      ldc.i4 0x7FFFFFFF
      ldc.i4.1
      add.ovf
      ret
    }
    .method public static int32 ConvOvfU1Of256() cil managed {
      ldc.r8 256.0
      conv.ovf.u1
      ret
    }
    .method public static float64 CkfiniteInf() cil managed {
      ldc.r8 1.0
      ldc.r8 0.0
      div
      ckfinite
      ret
    }
    // The callee's fault is raised in the callee's frame.
    .method public static int32 CallsDivByZero() cil managed {
      ldc.i4.0
      call int32 E.Run::DivByZero(int32)
      ret
    }
    // A direct call of an abstract method is not translated.
    .method public static int32 Text() cil managed {
      .locals init (int32 v)
      ldnull
      call instance int32 E.Bodiless::Area()
      ret
    }
    .method public static int32 CallsText() cil managed {
      call int32 E.Run::Text()
      pop
      ldc.i4.1
      ret
    }
  }
}
