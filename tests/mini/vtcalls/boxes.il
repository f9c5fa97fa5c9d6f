// Boxed enums: the box is kept whole through the optimiser and becomes the
// allocation and the store of the value in the value-type pass.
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
    .method public static object BoxConstant() cil managed {
      ldc.i4 -7
      box B.Color
      ret
    }
  }
}
