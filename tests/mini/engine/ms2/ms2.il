// Calls through trampolines: static methods compiled on their first call,
// an override chain, an interface implemented by a class and by a value
// type, and a class that implements nothing.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Ms2Fixture { .ver 1:0:0:0 }

.namespace M2 {
  .class public auto ansi abstract sealed Programs extends [System.Private.CoreLib]System.Object {
    .method public static int32 FortyTwo() cil managed {
      ldc.i4 42
      ret
    }
    .method public static int32 Seven() cil managed {
      ldc.i4.7
      ret
    }
    .method public static int32 Nine() cil managed {
      ldc.i4.s 9
      ret
    }
    .method public static int32 Twice(int32 x) cil managed {
      ldarg.0
      ldarg.0
      add
      ret
    }
    // The method hand-built callers are recorded under.
    .method public static void Caller() cil managed {
      ret
    }
    // JIT-compiled callers: recursion, a chain, every result kind, a virtual
    // call and the call of a runtime helper (the box's allocation).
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
      call int32 M2.Programs::Fib(int32)
      ldarg.0
      ldc.i4.2
      sub
      call int32 M2.Programs::Fib(int32)
      add
      ret
    }
    .method public static int32 ChainA() cil managed {
      call int32 M2.Programs::ChainB()
      ldc.i4.1
      add
      ret
    }
    .method public static int32 ChainB() cil managed noinlining {  // each link compiles lazily
      call int32 M2.Programs::ChainC()
      ldc.i4.s 10
      mul
      ret
    }
    .method public static int32 ChainC() cil managed noinlining {
      ldc.i4.4
      ret
    }
    .method public static float64 Mix(int64 a, float64 b, int32 c) cil managed {
      ldarg.0
      conv.r8
      ldarg.1
      add
      ldarg.2
      conv.r8
      sub
      ret
    }
    .method public static float32 Quarter(float32 x) cil managed {
      ldarg.0
      ldc.r4 0.25
      mul
      ret
    }
    .method public static int64 Wide(int64 x) cil managed {
      ldarg.0
      ldc.i8 0x100000000
      add
      ret
    }
    // 40 + 2.5 - 1 = 41.5; 10 * 0.25 = 2.5; (1 + 2^32) - 2^32 + 41.5 + 2.5 = 45.
    .method public static int32 Kinds() cil managed {
      ldc.i8 40
      ldc.r8 2.5
      ldc.i4.1
      call float64 M2.Programs::Mix(int64, float64, int32)
      ldc.r4 10
      call float32 M2.Programs::Quarter(float32)
      conv.r8
      add
      ldc.i8 1
      call int64 M2.Programs::Wide(int64)
      ldc.i8 0x100000000
      sub
      conv.r8
      add
      conv.i4
      ret
    }
    // Small callees the inliner takes: a branching one and one whose
    // small-integer result the caller widens.
    .method public static int32 IMax(int32 a, int32 b) cil managed {
      ldarg.0
      ldarg.1
      bge.s A
      ldarg.1
      ret
    A: ldarg.0
      ret
    }
    .method public static uint8 IByte(int32 x) cil managed {
      ldarg.0
      ret
    }
    .method public static int32 Inlined(int32 x) cil managed {
      ldarg.0
      ldc.i4.7
      call int32 M2.Programs::IMax(int32, int32)
      ldc.i4 300
      call uint8 M2.Programs::IByte(int32)
      add
      ret
    }
    // Eight integer and ten double arguments: two of each on the stack.
    .method public static float64 Spread(int32 a, int32 b, int32 c, int32 d, int32 e, int32 f, int32 g, int64 h,
                                         float64 x0, float64 x1, float64 x2, float64 x3, float64 x4, float64 x5,
                                         float64 x6, float64 x7, float64 x8, float32 x9) cil managed {
      ldarg.0
      ldarg.1
      ldc.i4.2
      mul
      add
      ldarg.2
      ldc.i4.3
      mul
      add
      ldarg.3
      add
      ldarg.s e
      add
      ldarg.s f
      add
      ldarg.s g
      ldc.i4 100
      mul
      add
      conv.i8
      ldarg.s h
      ldc.i8 1000
      mul
      add
      conv.r8
      ldarg.s x0
      add
      ldarg.s x7
      add
      ldarg.s x8
      ldc.r8 10
      mul
      add
      ldarg.s x9
      conv.r8
      ldc.r8 100
      mul
      add
      ret
    }
    // 1 + 4 + 9 + 4 + 5 + 6 + 700 + 8000 + 0.5 + 0.25 + 20 + 300 = 9049.75
    .method public static float64 CallsSpread() cil managed {
      .maxstack 18
      ldc.i4.1
      ldc.i4.2
      ldc.i4.3
      ldc.i4.4
      ldc.i4.5
      ldc.i4.6
      ldc.i4.7
      ldc.i8 8
      ldc.r8 0.5
      ldc.r8 -1
      ldc.r8 -1
      ldc.r8 -1
      ldc.r8 -1
      ldc.r8 -1
      ldc.r8 -1
      ldc.r8 0.25
      ldc.r8 2
      ldc.r4 3
      call float64 M2.Programs::Spread(int32, int32, int32, int32, int32, int32, int32, int64, float64, float64,
                                       float64, float64, float64, float64, float64, float64, float64, float32)
      ret
    }
    .method public static int32 VirtualGet(class M2.Base b) cil managed {
      ldarg.0
      callvirt instance int32 M2.Base::Get()
      ret
    }
    .method public static int32 BoxedValue(int32 n) cil managed {
      ldarg.0
      box [System.Private.CoreLib]System.Int32
      nop  // a box unboxed at once would need no allocation
      unbox.any [System.Private.CoreLib]System.Int32
      ret
    }
  }
  .class public auto ansi Base extends [System.Private.CoreLib]System.Object {
    .method public hidebysig newslot virtual instance int32 Get() cil managed {
      ldc.i4.1
      ret
    }
  }
  .class public auto ansi Derived extends M2.Base {
    .method public hidebysig virtual instance int32 Get() cil managed {
      ldc.i4.2
      ret
    }
  }
  .class public auto ansi Leaf extends M2.Derived {
    .method public hidebysig virtual instance int32 Get() cil managed {
      ldc.i4.3
      ret
    }
  }
  .class interface public abstract auto ansi IGet {
    .method public hidebysig newslot abstract virtual instance int32 Value() cil managed {}
  }
  .class public auto ansi Impl extends [System.Private.CoreLib]System.Object implements M2.IGet {
    .method public hidebysig newslot virtual final instance int32 Value() cil managed {
      ldc.i4.s 11
      ret
    }
  }
  // Value gives the low half of `this`, which must point past the box's header.
  .class public sequential ansi sealed Cell extends [System.Private.CoreLib]System.ValueType implements M2.IGet {
    .field public int32 x
    .method public hidebysig newslot virtual final instance int32 Value() cil managed {
      ldarg.0
      conv.i4
      ret
    }
  }
  .class public auto ansi Stranger extends [System.Private.CoreLib]System.Object {
  }
}
