// Boxed enums: the box is kept whole through the optimiser and becomes the
// allocation and the store of the value in the value-type pass. A field
// handle's load, kept apart for the array initialiser, becomes a plain copy
// there too.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly BoxFixture { .ver 1:0:0:0 }

.namespace B {
  .class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int16 value__
  }
  .class public auto ansi abstract sealed Boxes extends [System.Private.CoreLib]System.Object {
    .method public static object BoxValue(int32 v) cil managed {
      ldarg.0
      box B.Color
      ret
    }
    .field public static int32 counter
    .method public static valuetype [System.Private.CoreLib]System.RuntimeFieldHandle CounterHandle() cil managed {
      ldtoken field int32 B.Boxes::counter
      ret
    }
    .method public static object BoxConstant() cil managed {
      ldc.i4 -7
      box B.Color
      ret
    }
  }
}
