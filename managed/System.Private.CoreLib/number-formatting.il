// Decimal text of integers, as the integer types' ToString gives it: ASCII
// digits, a leading '-' for a negative value, no separators.
.namespace System {
  .class private abstract auto ansi sealed beforefieldinit Number extends System.Object {
    // A signed value's text. The magnitude of a negative value is taken as
    // unsigned, so that the smallest value (its own negation) is exact.
    .method assembly hidebysig static string Int64ToDecimal(int64 'value') cil managed {
      ldarg.0
      ldc.i4.0
      conv.i8
      bge.s POSITIVE
      ldarg.0
      neg
      ldc.i4.1
      call string System.Number::UInt64ToDecimal(uint64, bool)
      ret
    POSITIVE:
      ldarg.0
      ldc.i4.0
      call string System.Number::UInt64ToDecimal(uint64, bool)
      ret
    }
    // The digits of `magnitude`, after a '-' when `negative`; written from
    // the end of a buffer long enough for 20 digits and the sign.
    .method assembly hidebysig static string UInt64ToDecimal(uint64 magnitude, bool negative) cil managed {
      .locals init (char[] text, int32 pos)
      ldc.i4.s 21
      newarr System.Char
      stloc.0
      ldc.i4.s 21
      stloc.1
    DIGIT:
      ldloc.1
      ldc.i4.1
      sub
      stloc.1
      ldloc.0
      ldloc.1
      ldarg.0
      ldc.i4.s 10
      conv.u8
      rem.un
      conv.i4
      ldc.i4.s 48
      add
      stelem.i2
      ldarg.0
      ldc.i4.s 10
      conv.u8
      div.un
      dup
      starg.s magnitude
      ldc.i4.0
      conv.u8
      bne.un.s DIGIT
      ldarg.1
      brfalse.s TEXT
      ldloc.1
      ldc.i4.1
      sub
      stloc.1
      ldloc.0
      ldloc.1
      ldc.i4.s 45
      stelem.i2
    TEXT:
      ldloc.0
      ldloc.1
      ldc.i4.s 21
      ldloc.1
      sub
      call string System.String::Ctor(char[], int32, int32)
      ret
    }
  }
}
