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
