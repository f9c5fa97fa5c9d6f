// Vararg calls: the caller stores a cookie (the signature of the variable
// part) in its stack slot and the variable arguments after it; the callee's
// `arglist` handle is the cookie slot's address, read here by hand.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly VarFixture { .ver 1:0:0:0 }

.namespace A {
  .class public auto ansi abstract sealed Var extends [System.Private.CoreLib]System.Object {
    // a + the first variable argument + 10 * the second.
    .method public static vararg int64 SumAfter(int64 a) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.RuntimeArgumentHandle h, native int p)
      arglist
      stloc.0
      ldloca.s h
      ldind.i
      stloc.1
      ldarg.0
      ldloc.1
      ldc.i4.8
      add
      ldind.i8
      add
      ldloc.1
      ldc.i4 16
      add
      ldind.i8
      ldc.i8 10
      mul
      add
      ret
    }
    .method public static vararg native int Cookie(int64 a) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.RuntimeArgumentHandle h)
      arglist
      stloc.0
      ldloca.s h
      ldind.i
      ldind.i
      ret
    }
    .method public static int64 CallSumAfter() cil managed {
      ldc.i8 1
      ldc.i8 20
      ldc.i8 300
      call vararg int64 A.Var::SumAfter(int64, ..., int64, int64)
      ret
    }
    .method public static native int CookieOfTwo() cil managed {
      ldc.i8 1
      ldc.i8 2
      ldc.r8 3.5
      call vararg native int A.Var::Cookie(int64, ..., int64, float64)
      ret
    }
    .method public static native int CookieOfNone() cil managed {
      ldc.i8 1
      call vararg native int A.Var::Cookie(int64, ...)
      ret
    }
  }
}
