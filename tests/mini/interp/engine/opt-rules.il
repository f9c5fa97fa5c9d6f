// Methods the super-instructions of small returns, checked field loads,
// value copies and floating-point compare branches rewrite, and field
// accesses through the address of a local.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly InterpOptRules { .ver 1:0:0:0 }

.namespace R {
  .class public sequential ansi sealed beforefieldinit Pair extends [System.Private.CoreLib]System.ValueType {
    .field public int32 a
    .field public int32 b
    .method public hidebysig instance int32 Sum() cil managed {
      ldarg.0
      ldfld int32 R.Pair::a
      ldarg.0
      ldfld int32 R.Pair::b
      add
      ret
    }
  }
  .class public sequential ansi sealed beforefieldinit Cell extends [System.Private.CoreLib]System.ValueType {
    .field public int16 v
  }
  .class public auto ansi sealed beforefieldinit Box extends [System.Private.CoreLib]System.Object {
    .field public int32 x
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig instance int32 GetX() cil managed {
      ldarg.0
      ldfld int32 R.Box::x
      ret
    }
  }
  .class public abstract auto ansi sealed Rules extends [System.Private.CoreLib]System.Object {
    // Small returns of constants in range take them as immediates.
    .method public static int8 SByteConst() cil managed {
      ldc.i4.s -5
      ret
    }
    .method public static uint16 UShortConst() cil managed {
      ldc.i4 32767
      ret
    }
    // 40000 does not fit the sign-extended immediate.
    .method public static uint16 UShortTooBig() cil managed {
      ldc.i4 40000
      ret
    }
    // The inlined getter's load follows the call site's null check.
    .method public static int32 CheckedLoad(class R.Box b) cil managed {
      ldarg.0
      callvirt instance int32 R.Box::GetX()
      ret
    }
    // Load and store of a value: one copy.
    .method public static void CopyPair(valuetype R.Pair& dst, valuetype R.Pair& src) cil managed {
      ldarg.0
      ldarg.1
      ldobj R.Pair
      stobj R.Pair
      ret
    }
    // Zero tests of floating-point comparisons: NaN takes the branch
    // of the false comparison.
    .method public static int32 LessOrNot(float64 x, float64 y) cil managed {
      ldarg.0
      ldarg.1
      clt
      brfalse.s no
      ldc.i4.1
      ret
    no:
      ldc.i4.2
      ret
    }
    .method public static int32 GreaterUnordered(float32 x, float32 y) cil managed {
      ldarg.0
      ldarg.1
      cgt.un
      brtrue.s yes
      ldc.i4.1
      ret
    yes:
      ldc.i4.2
      ret
    }
    .method public static int32 EqualOrNot(float64 x, float64 y) cil managed {
      ldarg.0
      ldarg.1
      ceq
      brfalse.s no
      ldc.i4.1
      ret
    no:
      ldc.i4.2
      ret
    }
    // Fields of a local struct through its address: stores into and loads
    // from parts of the local.
    .method public static int32 LocalFields(int32 x) cil managed {
      .locals init (valuetype R.Pair p)
      ldloca.s p
      ldarg.0
      stfld int32 R.Pair::b
      ldloca.s p
      ldc.i4.3
      stfld int32 R.Pair::a
      ldloca.s p
      ldfld int32 R.Pair::b
      ldloca.s p
      ldfld int32 R.Pair::a
      sub
      ret
    }
    // A 16-bit field at offset 0 of a 2-byte struct, stored and read back
    // narrowed.
    .method public static int32 ShortField(int32 x) cil managed {
      .locals init (valuetype R.Cell c)
      ldloca.s c
      ldarg.0
      stfld int16 R.Cell::v
      ldloca.s c
      ldfld int16 R.Cell::v
      ret
    }
    // A method of a local struct called through its address: the address
    // of a local needs no null check.
    .method public static int32 CallOnLocal(int32 x) cil managed {
      .locals init (valuetype R.Pair p)
      ldloca.s p
      ldarg.0
      stfld int32 R.Pair::a
      ldloca.s p
      callvirt instance int32 R.Pair::Sum()
      ret
    }
  }
}
