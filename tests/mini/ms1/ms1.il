// Three small methods compiled end to end by the JIT: a constant, a loop
// and a switch; and one whose IL is invalid.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Ms1Fixture { .ver 1:0:0:0 }

.namespace M {
  .class public auto ansi abstract sealed Programs extends [System.Private.CoreLib]System.Object {
    .method public static int32 FortyTwo() cil managed {
      .maxstack 1
      ldc.i4 42
      ret
    }

    // 1 + 2 + ... + n; 0 for n < 1.
    .method public static int32 SumTo(int32 n) cil managed {
      .maxstack 2
      .locals init (int32 sum, int32 i)
      ldc.i4.0
      stloc.0
      ldc.i4.1
      stloc.1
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
      ble.s BODY
      ldloc.0
      ret
    }

    // Invalid: a value is left on the stack at ret.
    .method public static void Leftover() cil managed {
      .maxstack 1
      ldc.i4.1
      ret
    }

    // 0 -> 10, 1 -> 20, 2 -> 30, 3 -> 20 (a shared target), anything else -> -1.
    .method public static int32 Pick(int32 k) cil managed {
      .maxstack 1
      ldarg.0
      switch (TEN, TWENTY, THIRTY, TWENTY)
      ldc.i4.m1
      ret
    TEN:
      ldc.i4.s 10
      ret
    TWENTY:
      ldc.i4.s 20
      ret
    THIRTY:
      ldc.i4.s 30
      ret
    }
  }
}
