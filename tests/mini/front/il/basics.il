// Valid methods the front end translates: locals, constants, return,
// arithmetic and conversions, compares, branches, switch, merges of stack
// values at block starts, and exception regions.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly extern Missing { .ver 1:0:0:0 }
.assembly basics { .ver 1:0:0:0 }

.namespace Front {
  .class public sequential ansi sealed beforefieldinit Pair extends [System.Private.CoreLib]System.ValueType {
    .field public int32 a
    .field public int32 b
  }
  .class public auto ansi sealed beforefieldinit Basics extends [System.Private.CoreLib]System.Object {
    .method public static void Empty() cil managed { .maxstack 1 ret }
    // ldloca + initobj of the local's own type zero the local in place.
    .method public static int32 InitStruct() cil managed {
      .maxstack 1
      .locals init (valuetype Front.Pair p)
      ldloca.s 0
      initobj Front.Pair
      ldc.i4.0
      ret
    }
    // A field of a struct argument or local read right after its load: the
    // variable's address is loaded, not a copy of the value.
    .method public static int32 FieldOfArg(valuetype Front.Pair p) cil managed {
      .maxstack 1
      ldarg.0
      ldfld int32 Front.Pair::b
      ret
    }
    .method public static int32 FieldOfLocal(valuetype Front.Pair p) cil managed {
      .maxstack 1
      .locals init (valuetype Front.Pair q)
      ldarg.0
      stloc.0
      ldloc.0
      ldfld int32 Front.Pair::a
      ret
    }
    // The ldfld starts another block (both paths reach it with a Pair), so
    // each load is of the value.
    .method public static int32 FieldInNextBlock(valuetype Front.Pair p, bool c) cil managed {
      .maxstack 1
      ldarg.1
      brtrue.s other
      ldarg.0
      br.s read
    other:
      ldarg.0
    read:
      ldfld int32 Front.Pair::b
      ret
    }
    // A class that cannot be loaded fails the compile with its kind.
    .method public static void ConstrainedMissing(object o) cil managed {
      .maxstack 1
      ldarg.0
      constrained. [Missing]Gone.Type
      callvirt instance string [System.Private.CoreLib]System.Object::ToString()
      pop
      ret
    }
    // The fused ldloca + initobj of a type that cannot load, then a call.
    .method public static int32 InitMissingThenCall() cil managed {
      .maxstack 1
      .locals init (valuetype Front.Pair p)
      ldloca.s 0
      initobj [Missing]Gone.Type
      call int32 Front.Basics::Ret42()
      ret
    }
    .method public static !!T Identity<T>(!!T x) cil managed { .maxstack 1 ldarg.0 ret }
    .method public static int32 Ret42() cil managed { .maxstack 1 ldc.i4 42 ret }

    // Locals: a constant stored into a local is computed into the local's
    // register; a byte local narrows; conv.u1 before it is enough.
    .method public static int32 Locals() cil managed {
      .maxstack 2
      .locals init (int32 a, uint8 b, uint8 c)
      ldc.i4.5
      stloc.0
      ldc.i4 300
      stloc.1
      ldloc.0
      conv.u1
      stloc.2
      ldloc.0
      ret
    }
    .method public static int64 ConstI8() cil managed { .maxstack 1 ldc.i8 0x123456789 ret }
    .method public static float64 ConstR8() cil managed { .maxstack 1 ldc.r8 2.5 ret }
    .method public static float32 ConstR4() cil managed { .maxstack 1 ldc.r4 1.5 ret }
    .method public static object Null() cil managed { .maxstack 1 ldnull ret }
    .method public static int64 ConvU8() cil managed { .maxstack 1 ldc.i4.m1 conv.u8 ret }
    .method public static int64 ConvI8() cil managed { .maxstack 1 ldc.i4.m1 conv.i8 ret }

    .method public static int32 AddImm(int32 a) cil managed { .maxstack 2 ldarg.0 ldc.i4.1 add ret }
    .method public static int64 MulI8(int64 a) cil managed { .maxstack 2 ldarg.0 ldc.i8 5 mul ret }
    .method public static int32 MulImm(int32 a) cil managed { .maxstack 2 ldarg.0 ldc.i4.3 mul ret }
    .method public static float64 AddR4R8(float32 a, float64 b) cil managed { .maxstack 2 ldarg.0 ldarg.1 add ret }
    .method public static native int AddPtrI4(native int a, int32 b) cil managed { .maxstack 2 ldarg.0 ldarg.1 add ret }
    .method public static native int AddI4Ptr(int32 a, native int b) cil managed { .maxstack 2 ldarg.0 ldarg.1 add ret }
    .method public static int32 Dup(int32 a) cil managed { .maxstack 2 ldarg.0 dup add ret }
    .method public static int32 CeqR8(float64 a, float64 b) cil managed { .maxstack 2 ldarg.0 ldarg.1 ceq ret }
    .method public static int32 CltI4Ptr(int32 a, native int b) cil managed { .maxstack 2 ldarg.0 ldarg.1 clt ret }
    .method public static int32 ConvOvfI4UnR8(float64 a) cil managed { .maxstack 1 ldarg.0 conv.ovf.i4.un ret }
    .method public static native unsigned int ConvOvfUR4(float32 a) cil managed { .maxstack 1 ldarg.0 conv.ovf.u ret }
    .method public static int64 AddOvf(int64 a, int64 b) cil managed { .maxstack 2 ldarg.0 ldarg.1 add.ovf ret }
    .method public static float64 Ckfinite(float64 a) cil managed { .maxstack 1 ldarg.0 ckfinite ret }

    // The loop summing 1..n.
    .method public static int32 SumTo(int32 n) cil managed {
      .maxstack 2
      .locals init (int32 sum, int32 i)
      ldc.i4.1
      stloc.1
      br.s TEST
    LOOP:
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
      ble.s LOOP
      ldloc.0
      ret
    }

    .method public static int32 Switch(int32 x) cil managed {
      .maxstack 1
      ldarg.0
      switch (A, B, C)
      ldc.i4.m1
      ret
    A: ldc.i4.s 10
      ret
    B: ldc.i4.s 20
      ret
    C: ldc.i4.s 30
      ret
    }

    .method public static int32 BrtrueObject(object o) cil managed {
      .maxstack 1
      ldarg.0
      brtrue.s YES
      ldc.i4.0
      ret
    YES:
      ldc.i4.1
      ret
    }

    // A value crosses a block boundary: both paths store it into one variable.
    .method public static int32 MergeI4(int32 a) cil managed {
      .maxstack 1
      ldarg.0
      brtrue.s ONE
      ldc.i4.2
      br.s DONE
    ONE:
      ldc.i4.1
    DONE:
      ret
    }

    // An int32 and a native int meet: the merged value is a native int.
    .method public static native int MergeI4Ptr(int32 a, native int b) cil managed {
      .maxstack 1
      ldarg.0
      brtrue.s WIDE
      ldc.i4.2
      br.s DONE
    WIDE:
      ldarg.1
    DONE:
      ret
    }

    // Regions: clause 0 a finally (0x102 try, 0x112 handler), clause 1 a
    // catch, clause 2 a filter (0x381 filter, 0x321 handler).
    .method public static void Regions(int32 a) cil managed {
      .maxstack 2
      .try {
        ldarg.0
        brfalse.s T0
        ldnull
        throw
      T0:
        ldnull
        throw
      } finally {
        ldnull
        throw
      }
      .try {
        ldnull
        throw
      } catch [System.Private.CoreLib]System.Object {
        pop
        leave.s AFTER1
      }
    AFTER1:
      .try {
        ldnull
        throw
      } filter {
        pop
        ldc.i4.1
        endfilter
      } {
        pop
        leave.s AFTER2
      }
    AFTER2:
      ret
    }
  }
}
