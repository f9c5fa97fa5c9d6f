// Array accesses, casts and unboxing compiled end to end; the tests call
// them on objects laid out by hand.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Ms1Objects { .ver 1:0:0:0 }

.namespace M {
  .class interface public abstract auto ansi IShape { }
  .class public auto ansi beforefieldinit D2 extends [System.Private.CoreLib]System.Object implements M.IShape { }
  .class public auto ansi beforefieldinit D3 extends M.D2 { }
  .class public auto ansi beforefieldinit D4 extends M.D3 { }
  .class public auto ansi beforefieldinit D5 extends M.D4 { }
  .class public auto ansi beforefieldinit D6 extends M.D5 { }
  .class public auto ansi beforefieldinit D7 extends M.D6 { }
  .class public auto ansi sealed beforefieldinit Leaf extends M.D2 { }
  .class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int32 value__
  }
  .class public auto ansi abstract sealed Objects extends [System.Private.CoreLib]System.Object {
    .method public static int32 GetI4(int32[] a, int32 i) cil managed { .maxstack 2 ldarg.0 ldarg.1 ldelem.i4 ret }
    .method public static int32 GetI4Native(int32[] a, native int i) cil managed {
      .maxstack 2 ldarg.0 ldarg.1 ldelem.i4 ret
    }
    .method public static int32 GetI4Const3(int32[] a) cil managed { .maxstack 2 ldarg.0 ldc.i4.3 ldelem.i4 ret }
    .method public static int64 GetI8(int64[] a, int32 i) cil managed { .maxstack 2 ldarg.0 ldarg.1 ldelem.i8 ret }
    .method public static int32 GetU1(uint8[] a, int32 i) cil managed { .maxstack 2 ldarg.0 ldarg.1 ldelem.u1 ret }
    .method public static int32 GetI2(int16[] a, int32 i) cil managed { .maxstack 2 ldarg.0 ldarg.1 ldelem.i2 ret }
    .method public static float64 GetR8(float64[] a, int32 i) cil managed {
      .maxstack 2 ldarg.0 ldarg.1 ldelem.r8 ret
    }
    .method public static void SetI4(int32[] a, int32 i, int32 v) cil managed {
      .maxstack 3 ldarg.0 ldarg.1 ldarg.2 stelem.i4 ret
    }
    .method public static void SetI1(int8[] a, int32 i, int32 v) cil managed {
      .maxstack 3 ldarg.0 ldarg.1 ldarg.2 stelem.i1 ret
    }
    .method public static void SetNull(object[] a, int32 i) cil managed {
      .maxstack 3 ldarg.0 ldarg.1 ldnull stelem.ref ret
    }
    .method public static int32 Len(int32[] a) cil managed { .maxstack 1 ldarg.0 ldlen conv.i4 ret }
    // Sums a byte array: the loop of the sieve benchmark's inner pass.
    .method public static int32 SumBytes(uint8[] a) cil managed {
      .maxstack 3
      .locals init (int32 sum, int32 i)
      br.s TEST
    LOOP:
      ldloc.0 ldarg.0 ldloc.1 ldelem.u1 add stloc.0
      ldloc.1 ldc.i4.1 add stloc.1
    TEST:
      ldloc.1 ldarg.0 ldlen conv.i4 blt.s LOOP
      ldloc.0
      ret
    }
    .method public static native int Elema(object[] a, int32 i) cil managed {
      .maxstack 2 ldarg.0 ldarg.1 ldelema [System.Private.CoreLib]System.Object conv.u ret
    }

    .method public static object CastD6(object o) cil managed { .maxstack 1 ldarg.0 castclass M.D6 ret }
    .method public static object CastD7(object o) cil managed { .maxstack 1 ldarg.0 castclass M.D7 ret }
    .method public static object CastLeaf(object o) cil managed { .maxstack 1 ldarg.0 castclass M.Leaf ret }
    .method public static object CastShape(object o) cil managed { .maxstack 1 ldarg.0 castclass M.IShape ret }
    .method public static object CastObjects(object o) cil managed { .maxstack 1 ldarg.0 castclass object[] ret }
    .method public static object IsD6(object o) cil managed { .maxstack 1 ldarg.0 isinst M.D6 ret }
    .method public static object IsD7(object o) cil managed { .maxstack 1 ldarg.0 isinst M.D7 ret }
    .method public static object IsLeaf(object o) cil managed { .maxstack 1 ldarg.0 isinst M.Leaf ret }
    .method public static object IsShape(object o) cil managed { .maxstack 1 ldarg.0 isinst M.IShape ret }
    .method public static object IsObjects(object o) cil managed { .maxstack 1 ldarg.0 isinst object[] ret }
    .method public static object IsNullableInt(object o) cil managed {
      .maxstack 1 ldarg.0 isinst valuetype [System.Private.CoreLib]System.'Nullable`1'<int32> ret
    }

    .method public static int32 UnboxI4(object o) cil managed {
      .maxstack 1 ldarg.0 unbox.any [System.Private.CoreLib]System.Int32 ret
    }
    .method public static int64 UnboxI8(object o) cil managed {
      .maxstack 1 ldarg.0 unbox.any [System.Private.CoreLib]System.Int64 ret
    }
    .method public static int32 UnboxU1(object o) cil managed {
      .maxstack 1 ldarg.0 unbox.any [System.Private.CoreLib]System.Byte ret
    }
    .method public static int32 UnboxI1(object o) cil managed {
      .maxstack 1 ldarg.0 unbox.any [System.Private.CoreLib]System.SByte ret
    }
    .method public static int32 UnboxI2(object o) cil managed {
      .maxstack 1 ldarg.0 unbox.any [System.Private.CoreLib]System.Int16 ret
    }
    .method public static int32 UnboxU2(object o) cil managed {
      .maxstack 1 ldarg.0 unbox.any [System.Private.CoreLib]System.UInt16 ret
    }
    .method public static int32 UnboxChar(object o) cil managed {
      .maxstack 1 ldarg.0 unbox.any [System.Private.CoreLib]System.Char ret
    }
    .method public static int32 UnboxBool(object o) cil managed {
      .maxstack 1 ldarg.0 unbox.any [System.Private.CoreLib]System.Boolean ret
    }
    .method public static float64 UnboxR8(object o) cil managed {
      .maxstack 1 ldarg.0 unbox.any [System.Private.CoreLib]System.Double ret
    }
    .method public static float32 UnboxR4(object o) cil managed {
      .maxstack 1 ldarg.0 unbox.any [System.Private.CoreLib]System.Single ret
    }
    .method public static native int UnboxI(object o) cil managed {
      .maxstack 1 ldarg.0 unbox.any [System.Private.CoreLib]System.IntPtr ret
    }
    .method public static int32 UnboxColor(object o) cil managed {
      .maxstack 1 ldarg.0 unbox.any M.Color ret
    }
    .method public static native int UnboxAddress(object o) cil managed {
      .maxstack 1 ldarg.0 unbox [System.Private.CoreLib]System.Int32 conv.u ret
    }
  }
}
