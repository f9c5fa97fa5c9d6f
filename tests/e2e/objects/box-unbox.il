// Boxing and unboxing in compiled code: every primitive boxes to an object
// of its own class and unboxes to the same bits; an enum unboxes as itself
// and as its underlying type; a Nullable boxes to null when empty and to the
// boxed value otherwise, and unboxes from both; unboxing to another type
// throws InvalidCastException, unboxing null NullReferenceException.
// expect-exit: 0
// expect-stdout: primitives ok
// expect-stdout: enums ok
// expect-stdout: nullable ok
// expect-stdout: failures ok
.assembly extern System.Private.CoreLib {}
.assembly BoxUnbox {}
.class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int32 value__
}
.class public auto ansi sealed Wide extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int64 value__
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // 1 when v boxes to a SByte (not a Byte) and unboxes to itself.
  .method public hidebysig static int32 RoundI1(int8 v) cil managed {
    .maxstack 3
    .locals init (object o)
    ldarg.0
    box [System.Private.CoreLib]System.SByte
    stloc.0
    ldloc.0
    unbox.any [System.Private.CoreLib]System.SByte
    ldarg.0
    ceq
    ldloc.0
    isinst [System.Private.CoreLib]System.SByte
    ldnull
    cgt.un
    and
    ldloc.0
    isinst [System.Private.CoreLib]System.Byte
    ldnull
    ceq
    and
    ret
  }
  // 1 when v boxes to a Byte (not a SByte) and unboxes to itself.
  .method public hidebysig static int32 RoundU1(uint8 v) cil managed {
    .maxstack 3
    .locals init (object o)
    ldarg.0
    box [System.Private.CoreLib]System.Byte
    stloc.0
    ldloc.0
    unbox.any [System.Private.CoreLib]System.Byte
    ldarg.0
    ceq
    ldloc.0
    isinst [System.Private.CoreLib]System.Byte
    ldnull
    cgt.un
    and
    ldloc.0
    isinst [System.Private.CoreLib]System.SByte
    ldnull
    ceq
    and
    ret
  }
  // 1 when v boxes to a Int16 (not a UInt16) and unboxes to itself.
  .method public hidebysig static int32 RoundI2(int16 v) cil managed {
    .maxstack 3
    .locals init (object o)
    ldarg.0
    box [System.Private.CoreLib]System.Int16
    stloc.0
    ldloc.0
    unbox.any [System.Private.CoreLib]System.Int16
    ldarg.0
    ceq
    ldloc.0
    isinst [System.Private.CoreLib]System.Int16
    ldnull
    cgt.un
    and
    ldloc.0
    isinst [System.Private.CoreLib]System.UInt16
    ldnull
    ceq
    and
    ret
  }
  // 1 when v boxes to a UInt16 (not a Int16) and unboxes to itself.
  .method public hidebysig static int32 RoundU2(uint16 v) cil managed {
    .maxstack 3
    .locals init (object o)
    ldarg.0
    box [System.Private.CoreLib]System.UInt16
    stloc.0
    ldloc.0
    unbox.any [System.Private.CoreLib]System.UInt16
    ldarg.0
    ceq
    ldloc.0
    isinst [System.Private.CoreLib]System.UInt16
    ldnull
    cgt.un
    and
    ldloc.0
    isinst [System.Private.CoreLib]System.Int16
    ldnull
    ceq
    and
    ret
  }
  // 1 when v boxes to a Int32 (not a UInt32) and unboxes to itself.
  .method public hidebysig static int32 RoundI4(int32 v) cil managed {
    .maxstack 3
    .locals init (object o)
    ldarg.0
    box [System.Private.CoreLib]System.Int32
    stloc.0
    ldloc.0
    unbox.any [System.Private.CoreLib]System.Int32
    ldarg.0
    ceq
    ldloc.0
    isinst [System.Private.CoreLib]System.Int32
    ldnull
    cgt.un
    and
    ldloc.0
    isinst [System.Private.CoreLib]System.UInt32
    ldnull
    ceq
    and
    ret
  }
  // 1 when v boxes to a UInt32 (not a Int32) and unboxes to itself.
  .method public hidebysig static int32 RoundU4(uint32 v) cil managed {
    .maxstack 3
    .locals init (object o)
    ldarg.0
    box [System.Private.CoreLib]System.UInt32
    stloc.0
    ldloc.0
    unbox.any [System.Private.CoreLib]System.UInt32
    ldarg.0
    ceq
    ldloc.0
    isinst [System.Private.CoreLib]System.UInt32
    ldnull
    cgt.un
    and
    ldloc.0
    isinst [System.Private.CoreLib]System.Int32
    ldnull
    ceq
    and
    ret
  }
  // 1 when v boxes to a Int64 (not a UInt64) and unboxes to itself.
  .method public hidebysig static int32 RoundI8(int64 v) cil managed {
    .maxstack 3
    .locals init (object o)
    ldarg.0
    box [System.Private.CoreLib]System.Int64
    stloc.0
    ldloc.0
    unbox.any [System.Private.CoreLib]System.Int64
    ldarg.0
    ceq
    ldloc.0
    isinst [System.Private.CoreLib]System.Int64
    ldnull
    cgt.un
    and
    ldloc.0
    isinst [System.Private.CoreLib]System.UInt64
    ldnull
    ceq
    and
    ret
  }
  // 1 when v boxes to a UInt64 (not a Int64) and unboxes to itself.
  .method public hidebysig static int32 RoundU8(uint64 v) cil managed {
    .maxstack 3
    .locals init (object o)
    ldarg.0
    box [System.Private.CoreLib]System.UInt64
    stloc.0
    ldloc.0
    unbox.any [System.Private.CoreLib]System.UInt64
    ldarg.0
    ceq
    ldloc.0
    isinst [System.Private.CoreLib]System.UInt64
    ldnull
    cgt.un
    and
    ldloc.0
    isinst [System.Private.CoreLib]System.Int64
    ldnull
    ceq
    and
    ret
  }
  // 1 when v boxes to a Single (not a Double) and unboxes to itself.
  .method public hidebysig static int32 RoundR4(float32 v) cil managed {
    .maxstack 3
    .locals init (object o)
    ldarg.0
    box [System.Private.CoreLib]System.Single
    stloc.0
    ldloc.0
    unbox.any [System.Private.CoreLib]System.Single
    ldarg.0
    ceq
    ldloc.0
    isinst [System.Private.CoreLib]System.Single
    ldnull
    cgt.un
    and
    ldloc.0
    isinst [System.Private.CoreLib]System.Double
    ldnull
    ceq
    and
    ret
  }
  // 1 when v boxes to a Double (not a Single) and unboxes to itself.
  .method public hidebysig static int32 RoundR8(float64 v) cil managed {
    .maxstack 3
    .locals init (object o)
    ldarg.0
    box [System.Private.CoreLib]System.Double
    stloc.0
    ldloc.0
    unbox.any [System.Private.CoreLib]System.Double
    ldarg.0
    ceq
    ldloc.0
    isinst [System.Private.CoreLib]System.Double
    ldnull
    cgt.un
    and
    ldloc.0
    isinst [System.Private.CoreLib]System.Single
    ldnull
    ceq
    and
    ret
  }
  // 1 when v boxes to a Char (not a UInt16) and unboxes to itself.
  .method public hidebysig static int32 RoundChar(char v) cil managed {
    .maxstack 3
    .locals init (object o)
    ldarg.0
    box [System.Private.CoreLib]System.Char
    stloc.0
    ldloc.0
    unbox.any [System.Private.CoreLib]System.Char
    ldarg.0
    ceq
    ldloc.0
    isinst [System.Private.CoreLib]System.Char
    ldnull
    cgt.un
    and
    ldloc.0
    isinst [System.Private.CoreLib]System.UInt16
    ldnull
    ceq
    and
    ret
  }
  // 1 when v boxes to a Boolean (not a Byte) and unboxes to itself.
  .method public hidebysig static int32 RoundBool(bool v) cil managed {
    .maxstack 3
    .locals init (object o)
    ldarg.0
    box [System.Private.CoreLib]System.Boolean
    stloc.0
    ldloc.0
    unbox.any [System.Private.CoreLib]System.Boolean
    ldarg.0
    ceq
    ldloc.0
    isinst [System.Private.CoreLib]System.Boolean
    ldnull
    cgt.un
    and
    ldloc.0
    isinst [System.Private.CoreLib]System.Byte
    ldnull
    ceq
    and
    ret
  }
  // 1 when v boxes to a IntPtr (not a Int64) and unboxes to itself.
  .method public hidebysig static int32 RoundI(native int v) cil managed {
    .maxstack 3
    .locals init (object o)
    ldarg.0
    box [System.Private.CoreLib]System.IntPtr
    stloc.0
    ldloc.0
    unbox.any [System.Private.CoreLib]System.IntPtr
    ldarg.0
    ceq
    ldloc.0
    isinst [System.Private.CoreLib]System.IntPtr
    ldnull
    cgt.un
    and
    ldloc.0
    isinst [System.Private.CoreLib]System.Int64
    ldnull
    ceq
    and
    ret
  }
  // 1 when v boxes to a UIntPtr (not a IntPtr) and unboxes to itself.
  .method public hidebysig static int32 RoundU(native uint v) cil managed {
    .maxstack 3
    .locals init (object o)
    ldarg.0
    box [System.Private.CoreLib]System.UIntPtr
    stloc.0
    ldloc.0
    unbox.any [System.Private.CoreLib]System.UIntPtr
    ldarg.0
    ceq
    ldloc.0
    isinst [System.Private.CoreLib]System.UIntPtr
    ldnull
    cgt.un
    and
    ldloc.0
    isinst [System.Private.CoreLib]System.IntPtr
    ldnull
    ceq
    and
    ret
  }
  // Writes "<name> ok" when the bits are 1, else "<name> bad"; answers 1 when bad.
  .method public hidebysig static int32 Check(string name, int32 bits) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    ldc.i4.1
    beq.s OK
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  OK:
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
  .method public hidebysig static int32 Primitives() cil managed {
    .maxstack 3
    ldc.i4.s -100
    call int32 Program::RoundI1(int8)
    ldc.i4 200
    call int32 Program::RoundU1(uint8)
    and
    ldc.i4 -30000
    call int32 Program::RoundI2(int16)
    and
    ldc.i4 60000
    call int32 Program::RoundU2(uint16)
    and
    ldc.i4 -123456
    call int32 Program::RoundI4(int32)
    and
    ldc.i4 -1
    call int32 Program::RoundU4(uint32)
    and
    ldc.i8 -9223372036854775805
    call int32 Program::RoundI8(int64)
    and
    ldc.i8 -1
    call int32 Program::RoundU8(uint64)
    and
    ldc.r4 -1.5
    call int32 Program::RoundR4(float32)
    and
    ldc.r8 1e300
    call int32 Program::RoundR8(float64)
    and
    ldc.i4 0x263A
    call int32 Program::RoundChar(char)
    and
    ldc.i4.1
    call int32 Program::RoundBool(bool)
    and
    ldc.i8 0x10000000000 conv.i
    call int32 Program::RoundI(native int)
    and
    ldc.i4.m1 conv.u
    call int32 Program::RoundU(native uint)
    and
    ret
  }
  // A Color boxes to a Color, unboxes as a Color and as an int32; an int32
  // unboxes as a Color; a wide enum keeps its 64 bits.
  .method public hidebysig static int32 Enums() cil managed {
    .maxstack 3
    .locals init (object o)
    ldc.i4.3
    box Color
    stloc.0
    ldloc.0
    unbox.any Color
    ldc.i4.3
    ceq
    ldloc.0
    unbox.any [System.Private.CoreLib]System.Int32
    ldc.i4.3
    ceq
    and
    ldloc.0
    isinst Color
    ldnull
    cgt.un
    and
    ldloc.0
    isinst [System.Private.CoreLib]System.Int32
    ldnull
    ceq
    and
    ldc.i4.7
    box [System.Private.CoreLib]System.Int32
    unbox.any Color
    ldc.i4.7
    ceq
    and
    ldc.i8 0x123456789
    box Wide
    unbox.any Wide
    ldc.i8 0x123456789
    ceq
    and
    ret
  }
  // The Nullable<int32> of a boxed value boxes back to an Int32 of that
  // value; an empty one (the null object unboxed, or a zeroed local) boxes to
  // null; isinst of the Nullable type accepts a boxed Int32.
  .method public hidebysig static int32 Nullables() cil managed {
    .maxstack 3
    .locals init (valuetype [System.Private.CoreLib]System.'Nullable`1'<int32> n, valuetype [System.Private.CoreLib]System.'Nullable`1'<int32> empty, object o)
    ldc.i4 -77
    box [System.Private.CoreLib]System.Int32
    unbox.any valuetype [System.Private.CoreLib]System.'Nullable`1'<int32>
    stloc.0
    ldloc.0
    box valuetype [System.Private.CoreLib]System.'Nullable`1'<int32>
    stloc.2
    ldloc.2
    isinst [System.Private.CoreLib]System.Int32
    ldnull
    cgt.un
    ldloc.2
    unbox.any [System.Private.CoreLib]System.Int32
    ldc.i4 -77
    ceq
    and
    ldnull
    unbox.any valuetype [System.Private.CoreLib]System.'Nullable`1'<int32>
    box valuetype [System.Private.CoreLib]System.'Nullable`1'<int32>
    ldnull
    ceq
    and
    ldloc.1
    box valuetype [System.Private.CoreLib]System.'Nullable`1'<int32>
    ldnull
    ceq
    and
    ldc.i4.5
    box [System.Private.CoreLib]System.Int32
    isinst valuetype [System.Private.CoreLib]System.'Nullable`1'<int32>
    ldnull
    cgt.un
    and
    ret
  }
  // 1 when unboxing o as an int32 throws InvalidCastException.
  .method public hidebysig static int32 ThrowsCast(object o) cil managed {
    .maxstack 2
    .locals init (int32 r)
    .try {
      ldarg.0
      unbox.any [System.Private.CoreLib]System.Int32
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.InvalidCastException {
      pop
      ldc.i4.1
      stloc.0
      leave.s DONE
    } catch [System.Private.CoreLib]System.Exception {
      pop
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }
  // 1 when unboxing o as an int32 throws NullReferenceException.
  .method public hidebysig static int32 ThrowsNull(object o) cil managed {
    .maxstack 2
    .locals init (int32 r)
    .try {
      ldarg.0
      unbox.any [System.Private.CoreLib]System.Int32
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldc.i4.1
      stloc.0
      leave.s DONE
    } catch [System.Private.CoreLib]System.Exception {
      pop
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Failures() cil managed {
    .maxstack 3
    ldc.i8 5
    box [System.Private.CoreLib]System.Int64
    call int32 Program::ThrowsCast(object)
    ldc.i4.5
    box [System.Private.CoreLib]System.UInt32
    call int32 Program::ThrowsCast(object)
    and
    ldnull
    call int32 Program::ThrowsNull(object)
    and
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 3
    ldstr "primitives"
    call int32 Program::Primitives()
    call int32 Program::Check(string, int32)
    ldstr "enums"
    call int32 Program::Enums()
    call int32 Program::Check(string, int32)
    add
    ldstr "nullable"
    call int32 Program::Nullables()
    call int32 Program::Check(string, int32)
    add
    ldstr "failures"
    call int32 Program::Failures()
    call int32 Program::Check(string, int32)
    add
    ret
  }
}
