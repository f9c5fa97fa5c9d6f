// Integer and conversion semantics against values worked out from ECMA-335
// in C++: wrap-around, truncating division, shifts, narrowing conversions
// and float-to-int truncation. Main returns 0 when every row holds, else the
// number of the first row that does not.
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly IntTable {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 3
    // 1: int.MaxValue + 1 wraps to int.MinValue
    ldc.i4 0x7fffffff
    ldc.i4.1
    add
    ldc.i4 0x80000000
    beq.s ROW2
    ldc.i4.1
    ret
  ROW2:
    // 2: 65536 * 65536 wraps to 0
    ldc.i4 65536
    dup
    mul
    brfalse.s ROW3
    ldc.i4.2
    ret
  ROW3:
    // 3: -7 / 2 truncates to -3
    ldc.i4.s -7
    ldc.i4.2
    div
    ldc.i4.s -3
    beq.s ROW4
    ldc.i4.3
    ret
  ROW4:
    // 4: -7 % 2 is -1
    ldc.i4.s -7
    ldc.i4.2
    rem
    ldc.i4.m1
    beq.s ROW5
    ldc.i4.4
    ret
  ROW5:
    // 5: -8 >> 1 keeps the sign: -4
    ldc.i4.s -8
    ldc.i4.1
    shr
    ldc.i4.s -4
    beq.s ROW6
    ldc.i4.5
    ret
  ROW6:
    // 6: -8 >>> 28 is 15
    ldc.i4.s -8
    ldc.i4.s 28
    shr.un
    ldc.i4.s 15
    beq.s ROW7
    ldc.i4.6
    ret
  ROW7:
    // 7: (sbyte)200 is -56
    ldc.i4 200
    conv.i1
    ldc.i4.s -56
    beq.s ROW8
    ldc.i4.7
    ret
  ROW8:
    // 8: (ushort)-1 is 65535
    ldc.i4.m1
    conv.u2
    ldc.i4 65535
    beq.s ROW9
    ldc.i4.8
    ret
  ROW9:
    // 9: (int)-2.9 truncates to -2
    ldc.r8 -2.9
    conv.i4
    ldc.i4.s -2
    beq.s ROW10
    ldc.i4.s 9
    ret
  ROW10:
    // 10: 4294967295u as unsigned, widened, is 4294967295L
    ldc.i4.m1
    conv.u8
    ldc.i8 4294967295
    beq.s ROW11
    ldc.i4.s 10
    ret
  ROW11:
    // 11: 7.0 / 2.0 is 3.5
    ldc.r8 7.0
    ldc.r8 2.0
    div
    ldc.r8 3.5
    beq.s DONE
    ldc.i4.s 11
    ret
  DONE:
    ldc.i4.0
    ret
  }
}
