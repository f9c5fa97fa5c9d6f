// Small methods compiled end to end by the JIT: a constant, a loop and a
// switch; field, static, indirect and literal round trips; and one whose IL
// is invalid.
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

    // Stores a value and reads it back: an instance field, a static field,
    // a reference field (with its write barrier), through a pointer.
    .method public static int32 FieldRoundTrip(class M.Holder h, int32 v) cil managed {
      .maxstack 2
      ldarg.0
      ldarg.1
      stfld int32 M.Holder::i
      ldarg.0
      ldfld int32 M.Holder::i
      ret
    }
    .method public static int32 StaticRoundTrip(int32 v) cil managed {
      .maxstack 1
      ldarg.0
      ldc.i4.1
      add
      stsfld int32 M.Holder::s
      ldsfld int32 M.Holder::s
      ret
    }
    .method public static object RefRoundTrip(class M.Holder h, object o) cil managed {
      .maxstack 2
      ldarg.0
      ldarg.1
      stfld object M.Holder::o
      ldarg.0
      ldfld object M.Holder::o
      ret
    }
    .method public static int64 IndirectRoundTrip(int64& p, int64 v) cil managed {
      .maxstack 2
      ldarg.0
      ldarg.1
      stind.i8
      ldarg.0
      ldind.i8
      ret
    }
    .method public static string Literal() cil managed {
      .maxstack 1
      ldstr "literal"
      ret
    }
  }

  .class public auto ansi beforefieldinit Holder extends [System.Private.CoreLib]System.Object {
    .field public int32 i
    .field public object o
    .field public static int32 s
  }
}
