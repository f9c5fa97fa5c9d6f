// Tail calls: a countdown a million calls deep that only finishes in constant
// stack, mutual recursion with arguments on the stack (copied over the
// caller's incoming ones), a virtual call through the vtable slot, a value
// type handed back through the caller's result buffer, `jmp` (to itself,
// to another method, with a result buffer), a `tail. calli` through a
// function pointer the method is given (its own code), and a `tail.` call
// that the rules refuse (a by-reference argument) made as an ordinary call.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly TailFixture { .ver 1:0:0:0 }

.namespace T {
  .class public sequential ansi sealed Big extends [System.Private.CoreLib]System.ValueType {
    .field public int64 a
    .field public float64 b
    .field public int64 c
  }
  .class public auto ansi Step extends [System.Private.CoreLib]System.Object {
    .method public specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    // n + (n - 1) + ... + 1 + acc, each step a virtual tail call.
    .method public hidebysig newslot virtual instance int64 Down(int64 n, int64 acc) cil managed {
      ldarg.1
      brtrue.s more
      ldarg.2
      ret
    more:
      ldarg.0
      ldarg.1
      ldc.i4.1
      conv.i8
      sub
      ldarg.2
      ldarg.1
      add
      tail.
      callvirt instance int64 T.Step::Down(int64, int64)
      ret
    }
  }
  .class public auto ansi abstract sealed Tails extends [System.Private.CoreLib]System.Object {
    .method public static int64 CountDown(int64 n, int64 acc) cil managed {
      ldarg.0
      brtrue.s more
      ldarg.1
      ret
    more:
      ldarg.0
      ldc.i4.1
      conv.i8
      sub
      ldarg.1
      ldarg.0
      add
      tail.
      call int64 T.Tails::CountDown(int64, int64)
      ret
    }
    // Eight integers (two on the stack) and a double, shuffled at every step.
    .method public static float64 Ping(int64 n, int64 a, int64 b, int64 c, int64 d, int64 e, int64 f, int64 g, float64 x) cil managed {
      .maxstack 16
      ldarg.0
      brtrue.s more
      ldarg.1
      ldarg.2
      ldc.i8 10
      mul
      add
      ldarg.3
      ldc.i8 100
      mul
      add
      ldarg.s d
      ldc.i8 1000
      mul
      add
      ldarg.s e
      ldc.i8 10000
      mul
      add
      ldarg.s f
      ldc.i8 100000
      mul
      add
      ldarg.s g
      ldc.i8 1000000
      mul
      add
      conv.r8
      ldarg.s x
      add
      ret
    more:
      ldarg.0
      ldc.i4.1
      conv.i8
      sub
      ldarg.s g
      ldarg.1
      ldarg.2
      ldarg.3
      ldarg.s d
      ldarg.s e
      ldarg.s f
      ldarg.s x
      ldc.r8 0.5
      add
      tail.
      call float64 T.Tails::Pong(int64, int64, int64, int64, int64, int64, int64, int64, float64)
      ret
    }
    .method public static float64 Pong(int64 n, int64 a, int64 b, int64 c, int64 d, int64 e, int64 f, int64 g, float64 x) cil managed {
      .maxstack 16
      ldarg.0
      ldarg.1
      ldarg.2
      ldarg.3
      ldarg.s d
      ldarg.s e
      ldarg.s f
      ldarg.s g
      ldarg.s x
      tail.
      call float64 T.Tails::Ping(int64, int64, int64, int64, int64, int64, int64, int64, float64)
      ret
    }
    .method public static int64 Virtual(int64 n) cil managed {
      newobj instance void T.Step::.ctor()
      ldarg.0
      ldc.i4.0
      conv.i8
      callvirt instance int64 T.Step::Down(int64, int64)
      ret
    }
    .method public static valuetype T.Big MakeBig(int64 n) cil managed {
      .locals init (valuetype T.Big v)
      ldloca.s v
      ldarg.0
      stfld int64 T.Big::a
      ldloca.s v
      ldarg.0
      conv.r8
      ldc.r8 0.25
      mul
      stfld float64 T.Big::b
      ldloca.s v
      ldarg.0
      ldc.i4.3
      conv.i8
      mul
      stfld int64 T.Big::c
      ldloc.0
      ret
    }
    .method public static valuetype T.Big ForwardBig(int64 n) cil managed {
      ldarg.0
      tail.
      call valuetype T.Big T.Tails::MakeBig(int64)
      ret
    }
    // a + 10 * b + 100 * c of ForwardBig's result.
    .method public static float64 BigSum(int64 n) cil managed {
      .locals init (valuetype T.Big v)
      ldarg.0
      call valuetype T.Big T.Tails::ForwardBig(int64)
      stloc.0
      ldloc.0
      ldfld int64 T.Big::a
      conv.r8
      ldloc.0
      ldfld float64 T.Big::b
      ldc.r8 10
      mul
      add
      ldloc.0
      ldfld int64 T.Big::c
      conv.r8
      ldc.r8 100
      mul
      add
      ret
    }
    .method public static int64 Twice(int64& p) cil managed {
      ldarg.0
      ldind.i8
      ldc.i4.2
      conv.i8
      mul
      ret
    }
    // jmp: an odd n takes one step and jumps to JumpDown itself with the
    // arguments it stored; an even n continues in CountDown.
    .method public static int64 JumpDown(int64 n, int64 acc) cil managed {
      ldarg.0
      ldc.i4.1
      conv.i8
      and
      brfalse.s even
      ldarg.0
      ldc.i4.1
      conv.i8
      sub
      ldarg.1
      ldarg.0
      add
      starg.s acc
      starg.s n
      jmp int64 T.Tails::JumpDown(int64, int64)
    even:
      jmp int64 T.Tails::CountDown(int64, int64)
    }
    .method public static valuetype T.Big JumpBig(int64 n) cil managed {
      jmp valuetype T.Big T.Tails::MakeBig(int64)
    }
    .method public static float64 JumpBigSum(int64 n) cil managed {
      .locals init (valuetype T.Big v)
      ldarg.0
      call valuetype T.Big T.Tails::JumpBig(int64)
      stloc.0
      ldloc.0
      ldfld int64 T.Big::a
      conv.r8
      ldloc.0
      ldfld float64 T.Big::b
      ldc.r8 10
      mul
      add
      ldloc.0
      ldfld int64 T.Big::c
      conv.r8
      ldc.r8 100
      mul
      add
      ret
    }
    // CountDown through the function pointer `self`, which is this method's code.
    .method public static int64 CalliDown(native int self, int64 n, int64 acc) cil managed {
      ldarg.1
      brtrue.s more
      ldarg.2
      ret
    more:
      ldarg.0
      ldarg.1
      ldc.i4.1
      conv.i8
      sub
      ldarg.2
      ldarg.1
      add
      ldarg.0
      tail.
      calli int64(native int, int64, int64)
      ret
    }
    // The by-reference argument refuses the tail call: an ordinary call.
    .method public static int64 Refused(int64 n) cil managed {
      ldarga.s n
      tail.
      call int64 T.Tails::Twice(int64&)
      ret
    }
  }
}
