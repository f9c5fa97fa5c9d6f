// System.DateTime as far as platform invoke needs it: a count of 100 ns
// ticks since 0001-01-01, and its conversions to and from an OLE
// automation date (days since 1899-12-30 as a double, the time of day its
// fraction; before that day the fraction still counts forward).
.namespace System {
  .class public sequential ansi sealed serializable beforefieldinit DateTime extends System.ValueType {
    .field private int64 ticks

    .method public hidebysig specialname rtspecialname instance void .ctor(int64 ticks) cil managed {
      ldarg.1
      ldc.i4.0
      conv.i8
      blt.s bad
      ldarg.1
      ldc.i8 3155378975999999999
      bgt.s bad
      ldarg.0
      ldarg.1
      stfld int64 System.DateTime::ticks
      ret
    bad:
      ldstr "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks."
      newobj instance void System.ArgumentOutOfRangeException::.ctor(string)
      throw
    }

    .method public hidebysig specialname instance int64 get_Ticks() cil managed {
      ldarg.0
      ldfld int64 System.DateTime::ticks
      ret
    }

    // Whole milliseconds count; a time of day alone (under one day of
    // ticks) is taken as on 1899-12-30; 0 ticks give 0.0.
    .method public hidebysig instance float64 ToOADate() cil managed {
      .locals init (int64 value, int64 millis, int64 frac)
      ldarg.0
      ldfld int64 System.DateTime::ticks
      dup
      stloc.0
      brtrue.s nonzero
      ldc.r8 0.0
      ret
    nonzero:
      ldloc.0
      ldc.i8 864000000000
      bge.s dated
      ldloc.0
      ldc.i8 599264352000000000
      add
      stloc.0
    dated:
      ldloc.0
      ldc.i8 31241376000000000
      bge.s legal
      ldstr "Not a legal OleAut date."
      newobj instance void System.OverflowException::.ctor(string)
      throw
    legal:
      ldloc.0
      ldc.i8 599264352000000000
      sub
      ldc.i8 10000
      div
      stloc.1
      ldloc.1
      ldc.i4.0
      conv.i8
      bge.s done
      // Before 1899-12-30 the integral part counts back, the fraction forward.
      ldloc.1
      ldc.i8 86400000
      rem
      stloc.2
      ldloc.2
      brfalse.s done
      ldloc.1
      ldc.i8 86400000
      ldloc.2
      add
      ldc.i8 2
      mul
      sub
      stloc.1
    done:
      ldloc.1
      conv.r8
      ldc.r8 86400000.0
      div
      ret
    }

    .method public hidebysig static valuetype System.DateTime FromOADate(float64 d) cil managed {
      .locals init (float64 millis)
      ldarg.0
      ldc.r8 2958466.0
      bge.un bad
      ldarg.0
      ldc.r8 -657435.0
      ble.un bad
      // Rounded to the millisecond.
      ldarg.0
      ldc.r8 86400000.0
      mul
      ldarg.0
      ldc.r8 0.0
      bge.s up
      ldc.r8 -0.5
      br.s rounded
    up:
      ldc.r8 0.5
    rounded:
      add
      stloc.0
      ldloc.0
      ldc.r8 0.0
      bge.s counted
      ldloc.0
      ldloc.0
      ldc.r8 86400000.0
      rem
      ldc.r8 2.0
      mul
      sub
      stloc.0
    counted:
      ldloc.0
      ldc.r8 59926435200000.0
      add
      stloc.0
      ldloc.0
      ldc.r8 0.0
      blt.s bad
      ldloc.0
      ldc.r8 315537897600000.0
      bge.s bad
      ldloc.0
      conv.i8
      ldc.i8 10000
      mul
      newobj instance void System.DateTime::.ctor(int64)
      ret
    bad:
      ldstr "Not a legal OleAut date."
      newobj instance void System.ArgumentException::.ctor(string)
      throw
    }
  }
}
