// Runtime invoke over a table of signatures, the same program through the
// compiled runtime-invoke wrappers and through dynamic calls (the plan of
// each signature laid into a register image): integers of every width and
// sign, floats past the SSE registers, structures of each eightbyte class
// by value in registers, in memory and on the stack, structure results,
// by-reference write-back, instance and value-type receivers, a thrown
// exception and a void result. Each target folds its arguments into a
// weighted sum, so an argument in the wrong place changes the answer.
// rows: plain dyn-invoke
// expect-exit: 0
// expect-stdout: integers ok
// expect-stdout: floats ok
// expect-stdout: float32 result ok
// expect-stdout: int32 result ok
// expect-stdout: int8 result ok
// expect-stdout: uint16 result ok
// expect-stdout: bool result ok
// expect-stdout: object result ok
// expect-stdout: mixed registers and stack ok
// expect-stdout: one integer eightbyte ok
// expect-stdout: two integer eightbytes ok
// expect-stdout: two SSE eightbytes ok
// expect-stdout: one SSE eightbyte ok
// expect-stdout: integer then SSE eightbyte ok
// expect-stdout: SSE then integer eightbyte ok
// expect-stdout: structure in memory ok
// expect-stdout: structure holding a reference ok
// expect-stdout: structures on the stack ok
// expect-stdout: IntPair result ok
// expect-stdout: TwoLongs result ok
// expect-stdout: TwoDoubles result ok
// expect-stdout: FloatPair result ok
// expect-stdout: LongDouble result ok
// expect-stdout: DoubleLong result ok
// expect-stdout: Triple result ok
// expect-stdout: by-reference write-back ok
// expect-stdout: instance receiver ok
// expect-stdout: value-type receiver ok
// expect-stdout: thrown exception wrapped ok
// expect-stdout: void result ok
// expect-stdout: string arguments ok
// expect-stdout: type initialiser ok
.assembly extern System.Private.CoreLib {}
.assembly InvokeSignatures {}
.class public sequential ansi sealed beforefieldinit IntPair extends [System.Private.CoreLib]System.ValueType {
  .field public int32 A
  .field public int32 B
  .method public hidebysig static valuetype IntPair Make(int32 a, int32 b) cil managed {
    .locals init (valuetype IntPair v)
    ldloca.s v
    ldarg.s 0
    stfld int32 IntPair::A
    ldloca.s v
    ldarg.s 1
    stfld int32 IntPair::B
    ldloc.0
    ret
  }
  .method public hidebysig static float64 Digest(valuetype IntPair v) cil managed {
    ldc.r8 0.0
    ldarga.s v
    ldfld int32 IntPair::A
    conv.r8
    ldc.r8 2.0
    mul
    add
    ldarga.s v
    ldfld int32 IntPair::B
    conv.r8
    ldc.r8 3.0
    mul
    add
    ret
  }
  .method public hidebysig instance int64 Scaled(int32 k) cil managed {
    ldarg.0
    ldfld int32 IntPair::A
    ldc.i4.s 10
    mul
    ldarg.0
    ldfld int32 IntPair::B
    add
    ldarg.1
    mul
    conv.i8
    ret
  }
}
.class public sequential ansi sealed beforefieldinit TwoLongs extends [System.Private.CoreLib]System.ValueType {
  .field public int64 A
  .field public int64 B
  .method public hidebysig static valuetype TwoLongs Make(int64 a, int64 b) cil managed {
    .locals init (valuetype TwoLongs v)
    ldloca.s v
    ldarg.s 0
    stfld int64 TwoLongs::A
    ldloca.s v
    ldarg.s 1
    stfld int64 TwoLongs::B
    ldloc.0
    ret
  }
  .method public hidebysig static float64 Digest(valuetype TwoLongs v) cil managed {
    ldc.r8 0.0
    ldarga.s v
    ldfld int64 TwoLongs::A
    conv.r8
    ldc.r8 2.0
    mul
    add
    ldarga.s v
    ldfld int64 TwoLongs::B
    conv.r8
    ldc.r8 3.0
    mul
    add
    ret
  }
}
.class public sequential ansi sealed beforefieldinit TwoDoubles extends [System.Private.CoreLib]System.ValueType {
  .field public float64 A
  .field public float64 B
  .method public hidebysig static valuetype TwoDoubles Make(float64 a, float64 b) cil managed {
    .locals init (valuetype TwoDoubles v)
    ldloca.s v
    ldarg.s 0
    stfld float64 TwoDoubles::A
    ldloca.s v
    ldarg.s 1
    stfld float64 TwoDoubles::B
    ldloc.0
    ret
  }
  .method public hidebysig static float64 Digest(valuetype TwoDoubles v) cil managed {
    ldc.r8 0.0
    ldarga.s v
    ldfld float64 TwoDoubles::A
    conv.r8
    ldc.r8 2.0
    mul
    add
    ldarga.s v
    ldfld float64 TwoDoubles::B
    conv.r8
    ldc.r8 3.0
    mul
    add
    ret
  }
}
.class public sequential ansi sealed beforefieldinit FloatPair extends [System.Private.CoreLib]System.ValueType {
  .field public float32 A
  .field public float32 B
  .method public hidebysig static valuetype FloatPair Make(float32 a, float32 b) cil managed {
    .locals init (valuetype FloatPair v)
    ldloca.s v
    ldarg.s 0
    stfld float32 FloatPair::A
    ldloca.s v
    ldarg.s 1
    stfld float32 FloatPair::B
    ldloc.0
    ret
  }
  .method public hidebysig static float64 Digest(valuetype FloatPair v) cil managed {
    ldc.r8 0.0
    ldarga.s v
    ldfld float32 FloatPair::A
    conv.r8
    ldc.r8 2.0
    mul
    add
    ldarga.s v
    ldfld float32 FloatPair::B
    conv.r8
    ldc.r8 3.0
    mul
    add
    ret
  }
}
.class public sequential ansi sealed beforefieldinit LongDouble extends [System.Private.CoreLib]System.ValueType {
  .field public int64 A
  .field public float64 B
  .method public hidebysig static valuetype LongDouble Make(int64 a, float64 b) cil managed {
    .locals init (valuetype LongDouble v)
    ldloca.s v
    ldarg.s 0
    stfld int64 LongDouble::A
    ldloca.s v
    ldarg.s 1
    stfld float64 LongDouble::B
    ldloc.0
    ret
  }
  .method public hidebysig static float64 Digest(valuetype LongDouble v) cil managed {
    ldc.r8 0.0
    ldarga.s v
    ldfld int64 LongDouble::A
    conv.r8
    ldc.r8 2.0
    mul
    add
    ldarga.s v
    ldfld float64 LongDouble::B
    conv.r8
    ldc.r8 3.0
    mul
    add
    ret
  }
}
.class public sequential ansi sealed beforefieldinit DoubleLong extends [System.Private.CoreLib]System.ValueType {
  .field public float64 A
  .field public int64 B
  .method public hidebysig static valuetype DoubleLong Make(float64 a, int64 b) cil managed {
    .locals init (valuetype DoubleLong v)
    ldloca.s v
    ldarg.s 0
    stfld float64 DoubleLong::A
    ldloca.s v
    ldarg.s 1
    stfld int64 DoubleLong::B
    ldloc.0
    ret
  }
  .method public hidebysig static float64 Digest(valuetype DoubleLong v) cil managed {
    ldc.r8 0.0
    ldarga.s v
    ldfld float64 DoubleLong::A
    conv.r8
    ldc.r8 2.0
    mul
    add
    ldarga.s v
    ldfld int64 DoubleLong::B
    conv.r8
    ldc.r8 3.0
    mul
    add
    ret
  }
}
.class public sequential ansi sealed beforefieldinit Triple extends [System.Private.CoreLib]System.ValueType {
  .field public int64 A
  .field public int64 B
  .field public int64 C
  .method public hidebysig static valuetype Triple Make(int64 a, int64 b, int64 c) cil managed {
    .locals init (valuetype Triple v)
    ldloca.s v
    ldarg.s 0
    stfld int64 Triple::A
    ldloca.s v
    ldarg.s 1
    stfld int64 Triple::B
    ldloca.s v
    ldarg.s 2
    stfld int64 Triple::C
    ldloc.0
    ret
  }
  .method public hidebysig static float64 Digest(valuetype Triple v) cil managed {
    ldc.r8 0.0
    ldarga.s v
    ldfld int64 Triple::A
    conv.r8
    ldc.r8 2.0
    mul
    add
    ldarga.s v
    ldfld int64 Triple::B
    conv.r8
    ldc.r8 3.0
    mul
    add
    ldarga.s v
    ldfld int64 Triple::C
    conv.r8
    ldc.r8 5.0
    mul
    add
    ret
  }
}
.class public sequential ansi sealed beforefieldinit Named extends [System.Private.CoreLib]System.ValueType {
  .field public string S
  .field public int32 B
  .method public hidebysig static valuetype Named Make(string s, int32 b) cil managed {
    .locals init (valuetype Named v)
    ldloca.s v
    ldarg.s 0
    stfld string Named::S
    ldloca.s v
    ldarg.s 1
    stfld int32 Named::B
    ldloc.0
    ret
  }
  .method public hidebysig static float64 Digest(valuetype Named v) cil managed {
    ldc.r8 0.0
    ldarga.s v
    ldfld string Named::S
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    conv.r8
    ldc.r8 2.0
    mul
    add
    ldarga.s v
    ldfld int32 Named::B
    conv.r8
    ldc.r8 3.0
    mul
    add
    ret
  }
}
.class public auto ansi beforefieldinit Target extends [System.Private.CoreLib]System.Object {
  .field public int32 N
  .method public hidebysig static int64 Ints(int8 p0, uint8 p1, int16 p2, uint16 p3, int32 p4, uint32 p5, int64 p6, bool p7, char p8) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    conv.r8
    ldc.r8 1.0
    mul
    add
    ldarg.s 1
    conv.r.un
    conv.r8
    ldc.r8 2.0
    mul
    add
    ldarg.s 2
    conv.r8
    ldc.r8 3.0
    mul
    add
    ldarg.s 3
    conv.r.un
    conv.r8
    ldc.r8 4.0
    mul
    add
    ldarg.s 4
    conv.r8
    ldc.r8 5.0
    mul
    add
    ldarg.s 5
    conv.r.un
    conv.r8
    ldc.r8 6.0
    mul
    add
    ldarg.s 6
    conv.r8
    ldc.r8 7.0
    mul
    add
    ldarg.s 7
    conv.r.un
    conv.r8
    ldc.r8 8.0
    mul
    add
    ldarg.s 8
    conv.r.un
    conv.r8
    ldc.r8 9.0
    mul
    add
    conv.i8
    ret
  }
  .method public hidebysig static float64 Floats(float32 p0, float64 p1, float32 p2, float64 p3, float32 p4, float64 p5, float32 p6, float64 p7, float32 p8, float64 p9) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    conv.r8
    ldc.r8 1.0
    mul
    add
    ldarg.s 1
    conv.r8
    ldc.r8 2.0
    mul
    add
    ldarg.s 2
    conv.r8
    ldc.r8 3.0
    mul
    add
    ldarg.s 3
    conv.r8
    ldc.r8 4.0
    mul
    add
    ldarg.s 4
    conv.r8
    ldc.r8 5.0
    mul
    add
    ldarg.s 5
    conv.r8
    ldc.r8 6.0
    mul
    add
    ldarg.s 6
    conv.r8
    ldc.r8 7.0
    mul
    add
    ldarg.s 7
    conv.r8
    ldc.r8 8.0
    mul
    add
    ldarg.s 8
    conv.r8
    ldc.r8 9.0
    mul
    add
    ldarg.s 9
    conv.r8
    ldc.r8 10.0
    mul
    add
    ret
  }
  .method public hidebysig static float32 Single(float32 p0, float64 p1) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    conv.r8
    ldc.r8 1.0
    mul
    add
    ldarg.s 1
    conv.r8
    ldc.r8 2.0
    mul
    add
    conv.r4
    ret
  }
  .method public hidebysig static int32 Int(int64 p0, int32 p1) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    conv.r8
    ldc.r8 1.0
    mul
    add
    ldarg.s 1
    conv.r8
    ldc.r8 2.0
    mul
    add
    conv.i8
    conv.i4
    ret
  }
  .method public hidebysig static int8 SmallSigned(int32 p0, int32 p1) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    conv.r8
    ldc.r8 1.0
    mul
    add
    ldarg.s 1
    conv.r8
    ldc.r8 2.0
    mul
    add
    conv.i8
    conv.i1
    ret
  }
  .method public hidebysig static uint16 SmallUnsigned(int32 p0) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    conv.r8
    ldc.r8 1.0
    mul
    add
    conv.i8
    conv.u2
    ret
  }
  .method public hidebysig static bool Truth(int32 p0) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    conv.r8
    ldc.r8 1.0
    mul
    add
    ldc.r8 0.0
    cgt.un
    ret
  }
  .method public hidebysig static object Boxed(float64 p0, int32 p1) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    conv.r8
    ldc.r8 1.0
    mul
    add
    ldarg.s 1
    conv.r8
    ldc.r8 2.0
    mul
    add
    box [System.Private.CoreLib]System.Double
    ret
  }
  .method public hidebysig static float64 Mixed(int32 p0, float64 p1, int64 p2, float32 p3, int32 p4, float64 p5, int32 p6, int32 p7, int32 p8, float64 p9, int32 p10, int32 p11) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    conv.r8
    ldc.r8 1.0
    mul
    add
    ldarg.s 1
    conv.r8
    ldc.r8 2.0
    mul
    add
    ldarg.s 2
    conv.r8
    ldc.r8 3.0
    mul
    add
    ldarg.s 3
    conv.r8
    ldc.r8 4.0
    mul
    add
    ldarg.s 4
    conv.r8
    ldc.r8 5.0
    mul
    add
    ldarg.s 5
    conv.r8
    ldc.r8 6.0
    mul
    add
    ldarg.s 6
    conv.r8
    ldc.r8 7.0
    mul
    add
    ldarg.s 7
    conv.r8
    ldc.r8 8.0
    mul
    add
    ldarg.s 8
    conv.r8
    ldc.r8 9.0
    mul
    add
    ldarg.s 9
    conv.r8
    ldc.r8 10.0
    mul
    add
    ldarg.s 10
    conv.r8
    ldc.r8 11.0
    mul
    add
    ldarg.s 11
    conv.r8
    ldc.r8 12.0
    mul
    add
    ret
  }
  .method public hidebysig static int64 TakePair(valuetype IntPair p0, int32 p1) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    call float64 IntPair::Digest(valuetype IntPair)
    ldc.r8 1.0
    mul
    add
    ldarg.s 1
    conv.r8
    ldc.r8 2.0
    mul
    add
    conv.i8
    ret
  }
  .method public hidebysig static float64 TakeLongs(int32 p0, valuetype TwoLongs p1) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    conv.r8
    ldc.r8 1.0
    mul
    add
    ldarg.s 1
    call float64 TwoLongs::Digest(valuetype TwoLongs)
    ldc.r8 2.0
    mul
    add
    ret
  }
  .method public hidebysig static float64 TakeDoubles(valuetype TwoDoubles p0, float64 p1) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    call float64 TwoDoubles::Digest(valuetype TwoDoubles)
    ldc.r8 1.0
    mul
    add
    ldarg.s 1
    conv.r8
    ldc.r8 2.0
    mul
    add
    ret
  }
  .method public hidebysig static float64 TakeFloats(valuetype FloatPair p0) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    call float64 FloatPair::Digest(valuetype FloatPair)
    ldc.r8 1.0
    mul
    add
    ret
  }
  .method public hidebysig static float64 TakeLongDouble(valuetype LongDouble p0) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    call float64 LongDouble::Digest(valuetype LongDouble)
    ldc.r8 1.0
    mul
    add
    ret
  }
  .method public hidebysig static float64 TakeDoubleLong(valuetype DoubleLong p0) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    call float64 DoubleLong::Digest(valuetype DoubleLong)
    ldc.r8 1.0
    mul
    add
    ret
  }
  .method public hidebysig static int64 TakeTriple(valuetype Triple p0, int32 p1) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    call float64 Triple::Digest(valuetype Triple)
    ldc.r8 1.0
    mul
    add
    ldarg.s 1
    conv.r8
    ldc.r8 2.0
    mul
    add
    conv.i8
    ret
  }
  .method public hidebysig static int32 TakeNamed(valuetype Named p0) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    call float64 Named::Digest(valuetype Named)
    ldc.r8 1.0
    mul
    add
    conv.i8
    conv.i4
    ret
  }
  .method public hidebysig static float64 Crowded(int64 p0, int64 p1, int64 p2, int64 p3, int64 p4, int64 p5, valuetype IntPair p6, valuetype TwoLongs p7, valuetype TwoDoubles p8, float64 p9, float64 p10, float64 p11, float64 p12, float64 p13, float64 p14, float64 p15, valuetype LongDouble p16, float64 p17) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    conv.r8
    ldc.r8 1.0
    mul
    add
    ldarg.s 1
    conv.r8
    ldc.r8 2.0
    mul
    add
    ldarg.s 2
    conv.r8
    ldc.r8 3.0
    mul
    add
    ldarg.s 3
    conv.r8
    ldc.r8 4.0
    mul
    add
    ldarg.s 4
    conv.r8
    ldc.r8 5.0
    mul
    add
    ldarg.s 5
    conv.r8
    ldc.r8 6.0
    mul
    add
    ldarg.s 6
    call float64 IntPair::Digest(valuetype IntPair)
    ldc.r8 7.0
    mul
    add
    ldarg.s 7
    call float64 TwoLongs::Digest(valuetype TwoLongs)
    ldc.r8 8.0
    mul
    add
    ldarg.s 8
    call float64 TwoDoubles::Digest(valuetype TwoDoubles)
    ldc.r8 9.0
    mul
    add
    ldarg.s 9
    conv.r8
    ldc.r8 10.0
    mul
    add
    ldarg.s 10
    conv.r8
    ldc.r8 11.0
    mul
    add
    ldarg.s 11
    conv.r8
    ldc.r8 12.0
    mul
    add
    ldarg.s 12
    conv.r8
    ldc.r8 13.0
    mul
    add
    ldarg.s 13
    conv.r8
    ldc.r8 14.0
    mul
    add
    ldarg.s 14
    conv.r8
    ldc.r8 15.0
    mul
    add
    ldarg.s 15
    conv.r8
    ldc.r8 16.0
    mul
    add
    ldarg.s 16
    call float64 LongDouble::Digest(valuetype LongDouble)
    ldc.r8 17.0
    mul
    add
    ldarg.s 17
    conv.r8
    ldc.r8 18.0
    mul
    add
    ret
  }
  .method public hidebysig static valuetype IntPair MakeIntPair(int32 p0, float64 p1) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    conv.r8
    ldc.r8 1.0
    mul
    add
    ldarg.s 1
    conv.r8
    ldc.r8 2.0
    mul
    add
    conv.i4
    ldc.i4.7
    call valuetype IntPair IntPair::Make(int32, int32)
    ret
  }
  .method public hidebysig static valuetype TwoLongs MakeTwoLongs(int32 p0, float64 p1) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    conv.r8
    ldc.r8 1.0
    mul
    add
    ldarg.s 1
    conv.r8
    ldc.r8 2.0
    mul
    add
    conv.i8
    ldc.i8 -1
    call valuetype TwoLongs TwoLongs::Make(int64, int64)
    ret
  }
  .method public hidebysig static valuetype TwoDoubles MakeTwoDoubles(int32 p0, float64 p1) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    conv.r8
    ldc.r8 1.0
    mul
    add
    ldarg.s 1
    conv.r8
    ldc.r8 2.0
    mul
    add
    ldc.r8 0.5
    call valuetype TwoDoubles TwoDoubles::Make(float64, float64)
    ret
  }
  .method public hidebysig static valuetype FloatPair MakeFloatPair(int32 p0, float64 p1) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    conv.r8
    ldc.r8 1.0
    mul
    add
    ldarg.s 1
    conv.r8
    ldc.r8 2.0
    mul
    add
    conv.r4
    ldc.r4 1.5
    call valuetype FloatPair FloatPair::Make(float32, float32)
    ret
  }
  .method public hidebysig static valuetype LongDouble MakeLongDouble(int32 p0, float64 p1) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    conv.r8
    ldc.r8 1.0
    mul
    add
    ldarg.s 1
    conv.r8
    ldc.r8 2.0
    mul
    add
    conv.i8
    ldc.r8 0.25
    call valuetype LongDouble LongDouble::Make(int64, float64)
    ret
  }
  .method public hidebysig static valuetype DoubleLong MakeDoubleLong(int32 p0, float64 p1) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    conv.r8
    ldc.r8 1.0
    mul
    add
    ldarg.s 1
    conv.r8
    ldc.r8 2.0
    mul
    add
    ldc.i8 3
    call valuetype DoubleLong DoubleLong::Make(float64, int64)
    ret
  }
  .method public hidebysig static valuetype Triple MakeTriple(int32 p0, float64 p1) cil managed {
    ldc.r8 0.0
    ldarg.s 0
    conv.r8
    ldc.r8 1.0
    mul
    add
    ldarg.s 1
    conv.r8
    ldc.r8 2.0
    mul
    add
    conv.i8
    ldc.i8 1
    ldc.i8 2
    call valuetype Triple Triple::Make(int64, int64, int64)
    ret
  }
  .method public hidebysig instance float64 Add(int32 p0, float64 p1, valuetype IntPair p2) cil managed {
    ldc.r8 0.0
    ldarg.s 1
    conv.r8
    ldc.r8 1.0
    mul
    add
    ldarg.s 2
    conv.r8
    ldc.r8 2.0
    mul
    add
    ldarg.s 3
    call float64 IntPair::Digest(valuetype IntPair)
    ldc.r8 3.0
    mul
    add
    ldarg.0
    ldfld int32 Target::N
    conv.r8
    add
    ret
  }
  .method public hidebysig static void Bump(int32& a, float64& b, valuetype TwoLongs& p, string& s) cil managed {
    ldarg.0
    ldarg.0
    ldind.i4
    ldc.i4.1
    add
    stind.i4
    ldarg.1
    ldarg.1
    ldind.r8
    ldc.r8 2.0
    mul
    stind.r8
    ldarg.2
    ldarg.2
    ldfld int64 TwoLongs::A
    ldc.i8 7
    add
    stfld int64 TwoLongs::A
    ldarg.3
    ldstr "changed"
    stind.ref
    ret
  }
  .method public hidebysig static int32 Fail(int32 x) cil managed {
    newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor()
    throw
  }
  .method public hidebysig static void Nothing(int32 x) cil managed { ret }
  .method public hidebysig static string Pick(string a, object b, int32 which) cil managed {
    ldarg.2
    brtrue.s SECOND
    ldarg.0
    ret
  SECOND:
    ldarg.1
    castclass [System.Private.CoreLib]System.String
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ldarg.0 call instance void [System.Private.CoreLib]System.Object::.ctor() ret }
}
.class public abstract auto ansi sealed Seeded extends [System.Private.CoreLib]System.Object {
  .field public static int32 Seed
  .method private hidebysig specialname rtspecialname static void .cctor() cil managed { ldc.i4.s 41 stsfld int32 Seeded::Seed ret }
  .method public hidebysig static int32 Get(int32 x) cil managed { ldsfld int32 Seeded::Seed ldarg.0 add ret }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Check(string name, bool got) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brtrue.s OK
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
  .method public hidebysig static class [System.Private.CoreLib]System.Reflection.MethodInfo Method(class [System.Private.CoreLib]System.Type type, string name) cil managed {
    ldarg.0
    ldarg.1
    ldc.i4.s 0x1C
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Type::GetMethod(string, valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    ret
  }
  .method public hidebysig static object Call(string name, object target, object[] args) cil managed {
    ldtoken Target
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldarg.0
    call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::Method(class [System.Private.CoreLib]System.Type, string)
    ldarg.1
    ldarg.2
    callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
    ret
  }
  .method public hidebysig static bool ByRefOk() cil managed {
    .locals init (object[] args)
    ldc.i4 4
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i4 41
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    dup
    ldc.i4 1
    ldc.r8 1.25
    box [System.Private.CoreLib]System.Double
    stelem.ref
    dup
    ldc.i4 2
    ldc.i8 5
    ldc.i8 6
    call valuetype TwoLongs TwoLongs::Make(int64, int64)
    box TwoLongs
    stelem.ref
    dup
    ldc.i4 3
    ldstr "before"
    stelem.ref
    stloc.0
    ldstr "Bump"
    ldnull
    ldloc.0
    call object Program::Call(string, object, object[])
    pop
    ldloc.0
    ldc.i4.0
    ldelem.ref
    unbox.any [System.Private.CoreLib]System.Int32
    ldc.i4.s 42
    bne.un.s BAD
    ldloc.0
    ldc.i4.1
    ldelem.ref
    unbox.any [System.Private.CoreLib]System.Double
    ldc.r8 2.5
    bne.un.s BAD
    ldloc.0
    ldc.i4.2
    ldelem.ref
    unbox.any TwoLongs
    call float64 TwoLongs::Digest(valuetype TwoLongs)
    ldc.r8 42.0
    bne.un.s BAD
    ldloc.0
    ldc.i4.3
    ldelem.ref
    castclass [System.Private.CoreLib]System.String
    ldstr "changed"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool InstanceOk() cil managed {
    .locals init (class Target t)
    newobj instance void Target::.ctor()
    stloc.0
    ldloc.0
    ldc.i4.5
    stfld int32 Target::N
    ldstr "Add"
    ldloc.0
    ldc.i4 3
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i4 4
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    dup
    ldc.i4 1
    ldc.r8 0.5
    box [System.Private.CoreLib]System.Double
    stelem.ref
    dup
    ldc.i4 2
    ldc.i4 1
    ldc.i4 2
    call valuetype IntPair IntPair::Make(int32, int32)
    box IntPair
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any [System.Private.CoreLib]System.Double
    ldc.r8 34.0
    ceq
    ret
  }
  .method public hidebysig static bool ValueReceiverOk() cil managed {
    ldtoken IntPair
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldstr "Scaled"
    call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::Method(class [System.Private.CoreLib]System.Type, string)
    ldc.i4 3
    ldc.i4 4
    call valuetype IntPair IntPair::Make(int32, int32)
    box IntPair
    ldc.i4 1
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i4 3
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
    unbox.any [System.Private.CoreLib]System.Int64
    ldc.i8 102
    ceq
    ret
  }
  .method public hidebysig static bool ThrownOk() cil managed {
    .try {
      ldstr "Fail"
      ldnull
      ldc.i4 1
      newarr [System.Private.CoreLib]System.Object
      dup
      ldc.i4 0
      ldc.i4 1
      box [System.Private.CoreLib]System.Int32
      stelem.ref
      call object Program::Call(string, object, object[])
      pop
      leave.s BAD
    } catch [System.Private.CoreLib]System.Reflection.TargetInvocationException {
      callvirt instance class [System.Private.CoreLib]System.Exception [System.Private.CoreLib]System.Reflection.TargetInvocationException::get_InnerException()
      isinst [System.Private.CoreLib]System.InvalidOperationException
      brfalse.s WRONG
      leave.s GOOD
    WRONG:
      leave.s BAD
    }
  GOOD:
    ldc.i4.1
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool VoidOk() cil managed {
    ldstr "Nothing"
    ldnull
    ldc.i4 1
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i4 1
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    call object Program::Call(string, object, object[])
    ldnull
    ceq
    ret
  }
  .method public hidebysig static bool StringsOk() cil managed {
    ldstr "Pick"
    ldnull
    ldc.i4 3
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldstr "first"
    stelem.ref
    dup
    ldc.i4 1
    ldstr "second"
    stelem.ref
    dup
    ldc.i4 2
    ldc.i4 1
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    call object Program::Call(string, object, object[])
    castclass [System.Private.CoreLib]System.String
    ldstr "second"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ret
  }
  .method public hidebysig static bool TypeInitOk() cil managed {
    ldtoken Seeded
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldstr "Get"
    call class [System.Private.CoreLib]System.Reflection.MethodInfo Program::Method(class [System.Private.CoreLib]System.Type, string)
    ldnull
    ldc.i4 1
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i4 1
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
    unbox.any [System.Private.CoreLib]System.Int32
    ldc.i4.s 42
    ceq
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .maxstack 16
    ldc.i4.0
    ldstr "integers"
    ldstr "Ints"
    ldnull
    ldc.i4 9
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i4 -3
    box [System.Private.CoreLib]System.SByte
    stelem.ref
    dup
    ldc.i4 1
    ldc.i4 200
    box [System.Private.CoreLib]System.Byte
    stelem.ref
    dup
    ldc.i4 2
    ldc.i4 -300
    box [System.Private.CoreLib]System.Int16
    stelem.ref
    dup
    ldc.i4 3
    ldc.i4 60000
    box [System.Private.CoreLib]System.UInt16
    stelem.ref
    dup
    ldc.i4 4
    ldc.i4 -70000
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    dup
    ldc.i4 5
    ldc.i4 -294967296
    box [System.Private.CoreLib]System.UInt32
    stelem.ref
    dup
    ldc.i4 6
    ldc.i8 -5000000000
    box [System.Private.CoreLib]System.Int64
    stelem.ref
    dup
    ldc.i4 7
    ldc.i4 1
    box [System.Private.CoreLib]System.Boolean
    stelem.ref
    dup
    ldc.i4 8
    ldc.i4 90
    box [System.Private.CoreLib]System.Char
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any [System.Private.CoreLib]System.Int64
    conv.r8
    ldc.r8 -11000109685.0
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "floats"
    ldstr "Floats"
    ldnull
    ldc.i4 10
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.r4 0.5
    box [System.Private.CoreLib]System.Single
    stelem.ref
    dup
    ldc.i4 1
    ldc.r8 1.25
    box [System.Private.CoreLib]System.Double
    stelem.ref
    dup
    ldc.i4 2
    ldc.r4 -2.5
    box [System.Private.CoreLib]System.Single
    stelem.ref
    dup
    ldc.i4 3
    ldc.r8 3.75
    box [System.Private.CoreLib]System.Double
    stelem.ref
    dup
    ldc.i4 4
    ldc.r4 4.5
    box [System.Private.CoreLib]System.Single
    stelem.ref
    dup
    ldc.i4 5
    ldc.r8 -5.125
    box [System.Private.CoreLib]System.Double
    stelem.ref
    dup
    ldc.i4 6
    ldc.r4 6.25
    box [System.Private.CoreLib]System.Single
    stelem.ref
    dup
    ldc.i4 7
    ldc.r8 7.5
    box [System.Private.CoreLib]System.Double
    stelem.ref
    dup
    ldc.i4 8
    ldc.r4 -8.75
    box [System.Private.CoreLib]System.Single
    stelem.ref
    dup
    ldc.i4 9
    ldc.r8 9.0
    box [System.Private.CoreLib]System.Double
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any [System.Private.CoreLib]System.Double
    ldc.r8 117.25
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "float32 result"
    ldstr "Single"
    ldnull
    ldc.i4 2
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.r4 1.5
    box [System.Private.CoreLib]System.Single
    stelem.ref
    dup
    ldc.i4 1
    ldc.r8 2.25
    box [System.Private.CoreLib]System.Double
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any [System.Private.CoreLib]System.Single
    conv.r8
    ldc.r8 6.0
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "int32 result"
    ldstr "Int"
    ldnull
    ldc.i4 2
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i8 3000000000
    box [System.Private.CoreLib]System.Int64
    stelem.ref
    dup
    ldc.i4 1
    ldc.i4 -1
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any [System.Private.CoreLib]System.Int32
    conv.r8
    ldc.r8 -1294967298.0
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "int8 result"
    ldstr "SmallSigned"
    ldnull
    ldc.i4 2
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i4 100
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    dup
    ldc.i4 1
    ldc.i4 50
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any [System.Private.CoreLib]System.SByte
    conv.r8
    ldc.r8 -56.0
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "uint16 result"
    ldstr "SmallUnsigned"
    ldnull
    ldc.i4 1
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i4 70000
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any [System.Private.CoreLib]System.UInt16
    conv.r.un
    conv.r8
    ldc.r8 4464.0
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "bool result"
    ldstr "Truth"
    ldnull
    ldc.i4 1
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i4 0
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any [System.Private.CoreLib]System.Boolean
    conv.r8
    ldc.r8 0.0
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "object result"
    ldstr "Boxed"
    ldnull
    ldc.i4 2
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.r8 0.75
    box [System.Private.CoreLib]System.Double
    stelem.ref
    dup
    ldc.i4 1
    ldc.i4 2
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any [System.Private.CoreLib]System.Double
    ldc.r8 4.75
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "mixed registers and stack"
    ldstr "Mixed"
    ldnull
    ldc.i4 12
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i4 1
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    dup
    ldc.i4 1
    ldc.r8 0.5
    box [System.Private.CoreLib]System.Double
    stelem.ref
    dup
    ldc.i4 2
    ldc.i8 -2
    box [System.Private.CoreLib]System.Int64
    stelem.ref
    dup
    ldc.i4 3
    ldc.r4 0.25
    box [System.Private.CoreLib]System.Single
    stelem.ref
    dup
    ldc.i4 4
    ldc.i4 3
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    dup
    ldc.i4 5
    ldc.r8 1.5
    box [System.Private.CoreLib]System.Double
    stelem.ref
    dup
    ldc.i4 6
    ldc.i4 4
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    dup
    ldc.i4 7
    ldc.i4 5
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    dup
    ldc.i4 8
    ldc.i4 -6
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    dup
    ldc.i4 9
    ldc.r8 2.75
    box [System.Private.CoreLib]System.Double
    stelem.ref
    dup
    ldc.i4 10
    ldc.i4 7
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    dup
    ldc.i4 11
    ldc.i4 8
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any [System.Private.CoreLib]System.Double
    ldc.r8 235.5
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "one integer eightbyte"
    ldstr "TakePair"
    ldnull
    ldc.i4 2
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i4 3
    ldc.i4 4
    call valuetype IntPair IntPair::Make(int32, int32)
    box IntPair
    stelem.ref
    dup
    ldc.i4 1
    ldc.i4 5
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any [System.Private.CoreLib]System.Int64
    conv.r8
    ldc.r8 28.0
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "two integer eightbytes"
    ldstr "TakeLongs"
    ldnull
    ldc.i4 2
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i4 9
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    dup
    ldc.i4 1
    ldc.i8 100000000000
    ldc.i8 -7
    call valuetype TwoLongs TwoLongs::Make(int64, int64)
    box TwoLongs
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any [System.Private.CoreLib]System.Double
    ldc.r8 399999999967.0
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "two SSE eightbytes"
    ldstr "TakeDoubles"
    ldnull
    ldc.i4 2
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.r8 1.5
    ldc.r8 -2.25
    call valuetype TwoDoubles TwoDoubles::Make(float64, float64)
    box TwoDoubles
    stelem.ref
    dup
    ldc.i4 1
    ldc.r8 0.125
    box [System.Private.CoreLib]System.Double
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any [System.Private.CoreLib]System.Double
    ldc.r8 -3.5
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "one SSE eightbyte"
    ldstr "TakeFloats"
    ldnull
    ldc.i4 1
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.r4 0.5
    ldc.r4 1.25
    call valuetype FloatPair FloatPair::Make(float32, float32)
    box FloatPair
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any [System.Private.CoreLib]System.Double
    ldc.r8 4.75
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "integer then SSE eightbyte"
    ldstr "TakeLongDouble"
    ldnull
    ldc.i4 1
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i8 11
    ldc.r8 0.75
    call valuetype LongDouble LongDouble::Make(int64, float64)
    box LongDouble
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any [System.Private.CoreLib]System.Double
    ldc.r8 24.25
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "SSE then integer eightbyte"
    ldstr "TakeDoubleLong"
    ldnull
    ldc.i4 1
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.r8 -0.5
    ldc.i8 12
    call valuetype DoubleLong DoubleLong::Make(float64, int64)
    box DoubleLong
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any [System.Private.CoreLib]System.Double
    ldc.r8 35.0
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "structure in memory"
    ldstr "TakeTriple"
    ldnull
    ldc.i4 2
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i8 1
    ldc.i8 2
    ldc.i8 3
    call valuetype Triple Triple::Make(int64, int64, int64)
    box Triple
    stelem.ref
    dup
    ldc.i4 1
    ldc.i4 4
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any [System.Private.CoreLib]System.Int64
    conv.r8
    ldc.r8 31.0
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "structure holding a reference"
    ldstr "TakeNamed"
    ldnull
    ldc.i4 1
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldstr "abc"
    ldc.i4 6
    call valuetype Named Named::Make(string, int32)
    box Named
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any [System.Private.CoreLib]System.Int32
    conv.r8
    ldc.r8 24.0
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "structures on the stack"
    ldstr "Crowded"
    ldnull
    ldc.i4 18
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i8 1
    box [System.Private.CoreLib]System.Int64
    stelem.ref
    dup
    ldc.i4 1
    ldc.i8 2
    box [System.Private.CoreLib]System.Int64
    stelem.ref
    dup
    ldc.i4 2
    ldc.i8 3
    box [System.Private.CoreLib]System.Int64
    stelem.ref
    dup
    ldc.i4 3
    ldc.i8 4
    box [System.Private.CoreLib]System.Int64
    stelem.ref
    dup
    ldc.i4 4
    ldc.i8 5
    box [System.Private.CoreLib]System.Int64
    stelem.ref
    dup
    ldc.i4 5
    ldc.i8 6
    box [System.Private.CoreLib]System.Int64
    stelem.ref
    dup
    ldc.i4 6
    ldc.i4 7
    ldc.i4 8
    call valuetype IntPair IntPair::Make(int32, int32)
    box IntPair
    stelem.ref
    dup
    ldc.i4 7
    ldc.i8 9
    ldc.i8 10
    call valuetype TwoLongs TwoLongs::Make(int64, int64)
    box TwoLongs
    stelem.ref
    dup
    ldc.i4 8
    ldc.r8 0.5
    ldc.r8 0.25
    call valuetype TwoDoubles TwoDoubles::Make(float64, float64)
    box TwoDoubles
    stelem.ref
    dup
    ldc.i4 9
    ldc.r8 1.0
    box [System.Private.CoreLib]System.Double
    stelem.ref
    dup
    ldc.i4 10
    ldc.r8 2.0
    box [System.Private.CoreLib]System.Double
    stelem.ref
    dup
    ldc.i4 11
    ldc.r8 3.0
    box [System.Private.CoreLib]System.Double
    stelem.ref
    dup
    ldc.i4 12
    ldc.r8 4.0
    box [System.Private.CoreLib]System.Double
    stelem.ref
    dup
    ldc.i4 13
    ldc.r8 5.0
    box [System.Private.CoreLib]System.Double
    stelem.ref
    dup
    ldc.i4 14
    ldc.r8 6.0
    box [System.Private.CoreLib]System.Double
    stelem.ref
    dup
    ldc.i4 15
    ldc.r8 7.0
    box [System.Private.CoreLib]System.Double
    stelem.ref
    dup
    ldc.i4 16
    ldc.i8 8
    ldc.r8 0.5
    call valuetype LongDouble LongDouble::Make(int64, float64)
    box LongDouble
    stelem.ref
    dup
    ldc.i4 17
    ldc.r8 9.0
    box [System.Private.CoreLib]System.Double
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any [System.Private.CoreLib]System.Double
    ldc.r8 1608.25
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "IntPair result"
    ldstr "MakeIntPair"
    ldnull
    ldc.i4 2
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i4 6
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    dup
    ldc.i4 1
    ldc.r8 0.5
    box [System.Private.CoreLib]System.Double
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any IntPair
    call float64 IntPair::Digest(valuetype IntPair)
    ldc.r8 35.0
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "TwoLongs result"
    ldstr "MakeTwoLongs"
    ldnull
    ldc.i4 2
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i4 6
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    dup
    ldc.i4 1
    ldc.r8 0.5
    box [System.Private.CoreLib]System.Double
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any TwoLongs
    call float64 TwoLongs::Digest(valuetype TwoLongs)
    ldc.r8 11.0
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "TwoDoubles result"
    ldstr "MakeTwoDoubles"
    ldnull
    ldc.i4 2
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i4 6
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    dup
    ldc.i4 1
    ldc.r8 0.5
    box [System.Private.CoreLib]System.Double
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any TwoDoubles
    call float64 TwoDoubles::Digest(valuetype TwoDoubles)
    ldc.r8 15.5
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "FloatPair result"
    ldstr "MakeFloatPair"
    ldnull
    ldc.i4 2
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i4 6
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    dup
    ldc.i4 1
    ldc.r8 0.5
    box [System.Private.CoreLib]System.Double
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any FloatPair
    call float64 FloatPair::Digest(valuetype FloatPair)
    ldc.r8 18.5
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "LongDouble result"
    ldstr "MakeLongDouble"
    ldnull
    ldc.i4 2
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i4 6
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    dup
    ldc.i4 1
    ldc.r8 0.5
    box [System.Private.CoreLib]System.Double
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any LongDouble
    call float64 LongDouble::Digest(valuetype LongDouble)
    ldc.r8 14.75
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "DoubleLong result"
    ldstr "MakeDoubleLong"
    ldnull
    ldc.i4 2
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i4 6
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    dup
    ldc.i4 1
    ldc.r8 0.5
    box [System.Private.CoreLib]System.Double
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any DoubleLong
    call float64 DoubleLong::Digest(valuetype DoubleLong)
    ldc.r8 23.0
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "Triple result"
    ldstr "MakeTriple"
    ldnull
    ldc.i4 2
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4 0
    ldc.i4 6
    box [System.Private.CoreLib]System.Int32
    stelem.ref
    dup
    ldc.i4 1
    ldc.r8 0.5
    box [System.Private.CoreLib]System.Double
    stelem.ref
    call object Program::Call(string, object, object[])
    unbox.any Triple
    call float64 Triple::Digest(valuetype Triple)
    ldc.r8 27.0
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "by-reference write-back"
    call bool Program::ByRefOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "instance receiver"
    call bool Program::InstanceOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "value-type receiver"
    call bool Program::ValueReceiverOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "thrown exception wrapped"
    call bool Program::ThrownOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "void result"
    call bool Program::VoidOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "string arguments"
    call bool Program::StringsOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "type initialiser"
    call bool Program::TypeInitOk()
    call int32 Program::Check(string, bool)
    add
    ret
  }
}
