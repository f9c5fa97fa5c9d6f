// The 128-bit vector types of System.Runtime.Intrinsics: Vector128<T> with its
// operators and the static class Vector128, whose bodies compute every lane in
// software, so that a call the JIT leaves as a call gives the right answer;
// and the 64-, 256- and 512-bit vector structs with their lane counts. (Named
// to sort after the older sources, so that their tokens stay as they were.)
.namespace System.Runtime.Intrinsics {

  // The lane arithmetic behind the software bodies of the vector types. A
  // vector is 16 bytes reached through a pointer; a kind is the element type
  // code of its lanes (4 sbyte ... 13 double; native integers count as 64-bit
  // integers). Integer lanes are read sign- or zero-extended into a long and
  // written back truncated; float lanes are read into a double and rounded
  // back on writing, which rounds the single-lane operations exactly once.
  .class private abstract auto ansi sealed beforefieldinit VectorLanes extends System.Object {
    .method assembly hidebysig static int32 Size(int32 kind) cil managed {
      ldarg.0
      ldc.i4.4
      sub
      switch (B1, B1, B2, B2, B4, B4, B8, B8, B4, B8)
      ldc.i4.0
      ret
    B1: ldc.i4.1
      ret
    B2: ldc.i4.2
      ret
    B4: ldc.i4.4
      ret
    B8: ldc.i4.8
      ret
    }
    .method assembly hidebysig static int32 Count(int32 kind) cil managed {
      ldc.i4.s 16
      ldarg.0
      call int32 System.Runtime.Intrinsics.VectorLanes::Size(int32)
      div
      ret
    }
    .method assembly hidebysig static bool IsFloat(int32 kind) cil managed {
      ldarg.0
      ldc.i4.s 11
      cgt
      ret
    }
    .method assembly hidebysig static bool IsUnsigned(int32 kind) cil managed {
      ldarg.0
      ldc.i4.s 12
      clt
      ldarg.0
      ldc.i4.1
      and
      and
      ret
    }
    // The integer kind of the same width: compare results and bit moves of
    // float lanes go through it.
    .method assembly hidebysig static int32 IntKind(int32 kind) cil managed {
      ldarg.0
      ldc.i4.s 12
      bne.un.s NOT_SINGLE
      ldc.i4.8
      ret
    NOT_SINGLE:
      ldarg.0
      ldc.i4.s 13
      bne.un.s SAME
      ldc.i4.s 10
      ret
    SAME:
      ldarg.0
      ret
    }
    .method assembly hidebysig static native int Lane(native int p, int32 kind, int32 i) cil managed {
      ldarg.0
      ldarg.2
      ldarg.1
      call int32 System.Runtime.Intrinsics.VectorLanes::Size(int32)
      mul
      conv.i
      add
      ret
    }
    .method assembly hidebysig static int64 GetInt(native int p, int32 kind, int32 i) cil managed {
      .locals init (native int a)
      ldarg.0
      ldarg.1
      ldarg.2
      call native int System.Runtime.Intrinsics.VectorLanes::Lane(native int, int32, int32)
      stloc.0
      ldarg.1
      ldc.i4.4
      sub
      switch (I1, U1, I2, U2, I4, U4, I8, I8, I4, I8)
      ldc.i4.0
      conv.i8
      ret
    I1: ldloc.0
      ldind.i1
      conv.i8
      ret
    U1: ldloc.0
      ldind.u1
      conv.u8
      ret
    I2: ldloc.0
      ldind.i2
      conv.i8
      ret
    U2: ldloc.0
      ldind.u2
      conv.u8
      ret
    I4: ldloc.0
      ldind.i4
      conv.i8
      ret
    U4: ldloc.0
      ldind.u4
      conv.u8
      ret
    I8: ldloc.0
      ldind.i8
      ret
    }
    .method assembly hidebysig static void SetInt(native int p, int32 kind, int32 i, int64 v) cil managed {
      .locals init (native int a)
      ldarg.0
      ldarg.1
      ldarg.2
      call native int System.Runtime.Intrinsics.VectorLanes::Lane(native int, int32, int32)
      stloc.0
      ldarg.1
      ldc.i4.4
      sub
      switch (B1, B1, B2, B2, B4, B4, B8, B8, B4, B8)
      ret
    B1: ldloc.0
      ldarg.3
      conv.i4
      stind.i1
      ret
    B2: ldloc.0
      ldarg.3
      conv.i4
      stind.i2
      ret
    B4: ldloc.0
      ldarg.3
      conv.i4
      stind.i4
      ret
    B8: ldloc.0
      ldarg.3
      stind.i8
      ret
    }
    .method assembly hidebysig static float64 GetFloat(native int p, int32 kind, int32 i) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      call native int System.Runtime.Intrinsics.VectorLanes::Lane(native int, int32, int32)
      ldarg.1
      ldc.i4.s 12
      bne.un.s DOUBLE
      ldind.r4
      conv.r8
      ret
    DOUBLE:
      ldind.r8
      ret
    }
    .method assembly hidebysig static void SetFloat(native int p, int32 kind, int32 i, float64 v) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      call native int System.Runtime.Intrinsics.VectorLanes::Lane(native int, int32, int32)
      ldarg.3
      ldarg.1
      ldc.i4.s 12
      bne.un.s DOUBLE
      conv.r4
      stind.r4
      ret
    DOUBLE:
      stind.r8
      ret
    }
    // A double rounded as a lane of the kind holds it.
    .method assembly hidebysig static float64 Round(int32 kind, float64 v) cil managed {
      ldarg.1
      ldarg.0
      ldc.i4.s 12
      bne.un.s DONE
      conv.r4
      conv.r8
    DONE:
      ret
    }

    // op: 0 add, 1 subtract, 2 multiply, 3 divide, 4 min, 5 max. Min and Max
    // give the right operand unless the left one is strictly smaller (larger),
    // so a NaN in either lane and equal zeros of either sign give the right one.
    .method assembly hidebysig static float64 FloatOp(float64 x, float64 y, int32 op) cil managed {
      ldarg.2
      switch (ADD, SUB, MUL, DIV, MIN, MAX)
      ldc.r8 0.0
      ret
    ADD: ldarg.0
      ldarg.1
      add
      ret
    SUB: ldarg.0
      ldarg.1
      sub
      ret
    MUL: ldarg.0
      ldarg.1
      mul
      ret
    DIV: ldarg.0
      ldarg.1
      div
      ret
    MIN: ldarg.0
      ldarg.1
      blt.s LEFT
      ldarg.1
      ret
    MAX: ldarg.0
      ldarg.1
      bgt.s LEFT
      ldarg.1
      ret
    LEFT:
      ldarg.0
      ret
    }
    // Min (op 4) and Max (op 5) of float lanes: the left lane when it is
    // strictly smaller (larger), else the right one, copied with its bits
    // unchanged, so a signaling NaN stays signaling as it does in a register.
    .method assembly hidebysig static void PickFloat(native int a, native int b, native int r, int32 kind, int32 i, int32 op) cil managed {
      .locals init (native int from)
      ldarg.1
      stloc.0
      ldarg.s op
      ldc.i4.4
      bne.un.s MAX
      ldarg.0
      ldarg.3
      ldarg.s i
      call float64 System.Runtime.Intrinsics.VectorLanes::GetFloat(native int, int32, int32)
      ldarg.1
      ldarg.3
      ldarg.s i
      call float64 System.Runtime.Intrinsics.VectorLanes::GetFloat(native int, int32, int32)
      blt.s LEFT
      br.s COPY
    MAX:
      ldarg.0
      ldarg.3
      ldarg.s i
      call float64 System.Runtime.Intrinsics.VectorLanes::GetFloat(native int, int32, int32)
      ldarg.1
      ldarg.3
      ldarg.s i
      call float64 System.Runtime.Intrinsics.VectorLanes::GetFloat(native int, int32, int32)
      bgt.s LEFT
      br.s COPY
    LEFT:
      ldarg.0
      stloc.0
    COPY:
      ldarg.2
      ldarg.3
      ldarg.s i
      call native int System.Runtime.Intrinsics.VectorLanes::Lane(native int, int32, int32)
      ldloc.0
      ldarg.3
      ldarg.s i
      call native int System.Runtime.Intrinsics.VectorLanes::Lane(native int, int32, int32)
      ldarg.3
      ldc.i4.s 12
      bne.un.s WIDE
      ldind.i4
      stind.i4
      ret
    WIDE:
      ldind.i8
      stind.i8
      ret
    }
    .method assembly hidebysig static int64 IntOp(int64 x, int64 y, int32 op, bool unsigned) cil managed {
      ldarg.2
      switch (ADD, SUB, MUL, DIV, MIN, MAX)
      ldc.i4.0
      conv.i8
      ret
    ADD: ldarg.0
      ldarg.1
      add
      ret
    SUB: ldarg.0
      ldarg.1
      sub
      ret
    MUL: ldarg.0
      ldarg.1
      mul
      ret
    DIV: ldarg.3
      brtrue.s DIV_UN
      ldarg.0
      ldarg.1
      div
      ret
    DIV_UN:
      ldarg.0
      ldarg.1
      div.un
      ret
    MIN: ldarg.3
      brtrue.s MIN_UN
      ldarg.0
      ldarg.1
      blt.s LEFT
      ldarg.1
      ret
    MIN_UN:
      ldarg.0
      ldarg.1
      blt.un.s LEFT
      ldarg.1
      ret
    MAX: ldarg.3
      brtrue.s MAX_UN
      ldarg.0
      ldarg.1
      bgt.s LEFT
      ldarg.1
      ret
    MAX_UN:
      ldarg.0
      ldarg.1
      bgt.un.s LEFT
      ldarg.1
      ret
    LEFT:
      ldarg.0
      ret
    }
    .method assembly hidebysig static void Binary(native int a, native int b, native int r, int32 kind, int32 op) cil managed {
      .locals init (int32 i, int32 n, bool unsigned)
      ldarg.3
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      stloc.1
      ldarg.3
      call bool System.Runtime.Intrinsics.VectorLanes::IsUnsigned(int32)
      stloc.2
    LOOP:
      ldloc.0
      ldloc.1
      bge.s DONE
      ldarg.3
      call bool System.Runtime.Intrinsics.VectorLanes::IsFloat(int32)
      brfalse.s INT
      ldarg.s op
      ldc.i4.4
      bge.s PICK
      ldarg.2
      ldarg.3
      ldloc.0
      ldarg.0
      ldarg.3
      ldloc.0
      call float64 System.Runtime.Intrinsics.VectorLanes::GetFloat(native int, int32, int32)
      ldarg.1
      ldarg.3
      ldloc.0
      call float64 System.Runtime.Intrinsics.VectorLanes::GetFloat(native int, int32, int32)
      ldarg.s op
      call float64 System.Runtime.Intrinsics.VectorLanes::FloatOp(float64, float64, int32)
      call void System.Runtime.Intrinsics.VectorLanes::SetFloat(native int, int32, int32, float64)
      br.s NEXT
    PICK:
      ldarg.0
      ldarg.1
      ldarg.2
      ldarg.3
      ldloc.0
      ldarg.s op
      call void System.Runtime.Intrinsics.VectorLanes::PickFloat(native int, native int, native int, int32, int32, int32)
      br.s NEXT
    INT:
      ldarg.2
      ldarg.3
      ldloc.0
      ldarg.0
      ldarg.3
      ldloc.0
      call int64 System.Runtime.Intrinsics.VectorLanes::GetInt(native int, int32, int32)
      ldarg.1
      ldarg.3
      ldloc.0
      call int64 System.Runtime.Intrinsics.VectorLanes::GetInt(native int, int32, int32)
      ldarg.s op
      ldloc.2
      call int64 System.Runtime.Intrinsics.VectorLanes::IntOp(int64, int64, int32, bool)
      call void System.Runtime.Intrinsics.VectorLanes::SetInt(native int, int32, int32, int64)
    NEXT:
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s LOOP
    DONE:
      ret
    }

    // rel: 0 equal, 2 less or equal, 3 greater or equal, 4 less, 5 greater.
    // Every relation but "not equal" is false when a float lane is NaN.
    .method assembly hidebysig static bool Test(native int a, native int b, int32 kind, int32 i, int32 rel) cil managed {
      .locals init (float64 f, float64 g, int64 x, int64 y)
      ldarg.2
      call bool System.Runtime.Intrinsics.VectorLanes::IsFloat(int32)
      brfalse INT
      ldarg.0
      ldarg.2
      ldarg.3
      call float64 System.Runtime.Intrinsics.VectorLanes::GetFloat(native int, int32, int32)
      stloc.0
      ldarg.1
      ldarg.2
      ldarg.3
      call float64 System.Runtime.Intrinsics.VectorLanes::GetFloat(native int, int32, int32)
      stloc.1
      ldarg.s rel
      switch (FEQ, FALSE, FLE, FGE, FLT, FGT)
    FALSE:
      ldc.i4.0
      ret
    FEQ: ldloc.0
      ldloc.1
      ceq
      ret
    FLE: ldloc.0
      ldloc.1
      cgt.un
      ldc.i4.0
      ceq
      ret
    FGE: ldloc.0
      ldloc.1
      clt.un
      ldc.i4.0
      ceq
      ret
    FLT: ldloc.0
      ldloc.1
      clt
      ret
    FGT: ldloc.0
      ldloc.1
      cgt
      ret
    INT:
      ldarg.0
      ldarg.2
      ldarg.3
      call int64 System.Runtime.Intrinsics.VectorLanes::GetInt(native int, int32, int32)
      stloc.2
      ldarg.1
      ldarg.2
      ldarg.3
      call int64 System.Runtime.Intrinsics.VectorLanes::GetInt(native int, int32, int32)
      stloc.3
      ldarg.2
      call bool System.Runtime.Intrinsics.VectorLanes::IsUnsigned(int32)
      brtrue.s UN
      ldarg.s rel
      switch (EQ, FALSE, LE, GE, LT, GT)
      br.s FALSE
    UN:
      ldarg.s rel
      switch (EQ, FALSE, LE_UN, GE_UN, LT_UN, GT_UN)
      br.s FALSE
    EQ: ldloc.2
      ldloc.3
      ceq
      ret
    LE: ldloc.2
      ldloc.3
      cgt
      ldc.i4.0
      ceq
      ret
    GE: ldloc.2
      ldloc.3
      clt
      ldc.i4.0
      ceq
      ret
    LT: ldloc.2
      ldloc.3
      clt
      ret
    GT: ldloc.2
      ldloc.3
      cgt
      ret
    LE_UN: ldloc.2
      ldloc.3
      cgt.un
      ldc.i4.0
      ceq
      ret
    GE_UN: ldloc.2
      ldloc.3
      clt.un
      ldc.i4.0
      ceq
      ret
    LT_UN: ldloc.2
      ldloc.3
      clt.un
      ret
    GT_UN: ldloc.2
      ldloc.3
      cgt.un
      ret
    }
    // Every lane of r all ones where the relation holds, else zero.
    .method assembly hidebysig static void Compare(native int a, native int b, native int r, int32 kind, int32 rel) cil managed {
      .locals init (int32 i, int32 n)
      ldarg.3
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      stloc.1
    LOOP:
      ldloc.0
      ldloc.1
      bge.s DONE
      ldarg.2
      ldarg.3
      call int32 System.Runtime.Intrinsics.VectorLanes::IntKind(int32)
      ldloc.0
      ldarg.0
      ldarg.1
      ldarg.3
      ldloc.0
      ldarg.s rel
      call bool System.Runtime.Intrinsics.VectorLanes::Test(native int, native int, int32, int32, int32)
      neg
      conv.i8
      call void System.Runtime.Intrinsics.VectorLanes::SetInt(native int, int32, int32, int64)
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s LOOP
    DONE:
      ret
    }
    // How many lanes the relation holds for.
    .method assembly hidebysig static int32 CountTrue(native int a, native int b, int32 kind, int32 rel) cil managed {
      .locals init (int32 i, int32 n, int32 hits)
      ldarg.2
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      stloc.1
    LOOP:
      ldloc.0
      ldloc.1
      bge.s DONE
      ldloc.2
      ldarg.0
      ldarg.1
      ldarg.2
      ldloc.0
      ldarg.3
      call bool System.Runtime.Intrinsics.VectorLanes::Test(native int, native int, int32, int32, int32)
      add
      stloc.2
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s LOOP
    DONE:
      ldloc.2
      ret
    }

    // op: 0 negate (the sign bit flipped for floats, a NaN's payload kept),
    // 1 absolute value (the sign bit cleared for floats; the most negative
    // integer stays itself), 2 square root, 3 floor, 4 ceiling.
    .method assembly hidebysig static void Unary(native int a, native int r, int32 kind, int32 op) cil managed {
      .locals init (int32 i, int32 n, float64 f, int64 x)
      ldarg.2
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      stloc.1
    LOOP:
      ldloc.0
      ldloc.1
      bge NEXT_DONE
      ldarg.2
      call bool System.Runtime.Intrinsics.VectorLanes::IsFloat(int32)
      brfalse INT
      ldarg.3
      ldc.i4.2
      blt FSIGN
      ldarg.0
      ldarg.2
      ldloc.0
      call float64 System.Runtime.Intrinsics.VectorLanes::GetFloat(native int, int32, int32)
      stloc.2
      ldarg.3
      ldc.i4.2
      sub
      switch (FSQRT, FFLOOR, FCEIL)
    FSQRT: ldloc.2
      call float64 System.Math::Sqrt(float64)
      br.s FSTORE
    FFLOOR: ldloc.2
      call float64 System.Math::Floor(float64)
      br.s FSTORE
    FCEIL: ldloc.2
      call float64 System.Math::Ceiling(float64)
    FSTORE:
      stloc.2
      ldarg.1
      ldarg.2
      ldloc.0
      ldloc.2
      call void System.Runtime.Intrinsics.VectorLanes::SetFloat(native int, int32, int32, float64)
      br NEXT
    // Negation and absolute value work on the lane's bits: the sign bit
    // flipped or cleared, the rest (a NaN's payload too) kept.
    FSIGN:
      ldarg.1
      ldarg.2
      call int32 System.Runtime.Intrinsics.VectorLanes::IntKind(int32)
      ldloc.0
      ldarg.0
      ldarg.2
      call int32 System.Runtime.Intrinsics.VectorLanes::IntKind(int32)
      ldloc.0
      call int64 System.Runtime.Intrinsics.VectorLanes::GetInt(native int, int32, int32)
      ldarg.2
      ldc.i4.s 12
      beq.s SINGLE_SIGN
      ldc.i8 0x8000000000000000
      br.s SIGN
    SINGLE_SIGN:
      ldc.i8 0x80000000
    SIGN:
      ldarg.3
      brfalse.s FLIP
      not
      and
      br.s SIGN_DONE
    FLIP:
      xor
    SIGN_DONE:
      call void System.Runtime.Intrinsics.VectorLanes::SetInt(native int, int32, int32, int64)
      br.s NEXT
    INT:
      ldarg.0
      ldarg.2
      ldloc.0
      call int64 System.Runtime.Intrinsics.VectorLanes::GetInt(native int, int32, int32)
      stloc.3
      ldarg.3
      brfalse.s INEG
      ldarg.2
      call bool System.Runtime.Intrinsics.VectorLanes::IsUnsigned(int32)
      brtrue.s ISTORE
      ldloc.3
      ldc.i4.0
      conv.i8
      bge.s ISTORE
    INEG:
      ldloc.3
      neg
      stloc.3
    ISTORE:
      ldarg.1
      ldarg.2
      ldloc.0
      ldloc.3
      call void System.Runtime.Intrinsics.VectorLanes::SetInt(native int, int32, int32, int64)
    NEXT:
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br LOOP
    NEXT_DONE:
      ret
    }

    // Lane 0 of r: the sum of a's lanes (b null) or of the products of a's
    // and b's lanes, added from lane 0 up and rounded to the lane type at
    // every step; integers wrap.
    .method assembly hidebysig static void Sum(native int a, native int b, native int r, int32 kind) cil managed {
      .locals init (int32 i, int32 n, float64 f, int64 x, float64 g, int64 y)
      ldarg.3
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      stloc.1
    LOOP:
      ldloc.0
      ldloc.1
      bge DONE
      ldarg.3
      call bool System.Runtime.Intrinsics.VectorLanes::IsFloat(int32)
      brfalse.s INT
      ldarg.0
      ldarg.3
      ldloc.0
      call float64 System.Runtime.Intrinsics.VectorLanes::GetFloat(native int, int32, int32)
      stloc.s g
      ldarg.1
      brfalse.s FADD
      ldarg.3
      ldloc.s g
      ldarg.1
      ldarg.3
      ldloc.0
      call float64 System.Runtime.Intrinsics.VectorLanes::GetFloat(native int, int32, int32)
      mul
      call float64 System.Runtime.Intrinsics.VectorLanes::Round(int32, float64)
      stloc.s g
    FADD:
      ldarg.3
      ldloc.2
      ldloc.s g
      add
      call float64 System.Runtime.Intrinsics.VectorLanes::Round(int32, float64)
      stloc.2
      br.s NEXT
    INT:
      ldarg.0
      ldarg.3
      ldloc.0
      call int64 System.Runtime.Intrinsics.VectorLanes::GetInt(native int, int32, int32)
      stloc.s y
      ldarg.1
      brfalse.s IADD
      ldloc.s y
      ldarg.1
      ldarg.3
      ldloc.0
      call int64 System.Runtime.Intrinsics.VectorLanes::GetInt(native int, int32, int32)
      mul
      stloc.s y
    IADD:
      ldloc.3
      ldloc.s y
      add
      stloc.3
    NEXT:
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br LOOP
    DONE:
      ldarg.3
      call bool System.Runtime.Intrinsics.VectorLanes::IsFloat(int32)
      brfalse.s STORE_INT
      ldarg.2
      ldarg.3
      ldc.i4.0
      ldloc.2
      call void System.Runtime.Intrinsics.VectorLanes::SetFloat(native int, int32, int32, float64)
      ret
    STORE_INT:
      ldarg.2
      ldarg.3
      ldc.i4.0
      ldloc.3
      call void System.Runtime.Intrinsics.VectorLanes::SetInt(native int, int32, int32, int64)
      ret
    }
    // Bit i: the most significant bit of lane i.
    .method assembly hidebysig static uint32 SignBits(native int a, int32 kind) cil managed {
      .locals init (int32 i, int32 n, uint32 bits, int32 k)
      ldarg.1
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      stloc.1
      ldarg.1
      call int32 System.Runtime.Intrinsics.VectorLanes::IntKind(int32)
      ldc.i4.1
      not
      and
      stloc.3
    LOOP:
      ldloc.0
      ldloc.1
      bge.s DONE
      ldarg.0
      ldloc.3
      ldloc.0
      call int64 System.Runtime.Intrinsics.VectorLanes::GetInt(native int, int32, int32)
      ldc.i4.0
      conv.i8
      bge.s NEXT
      ldloc.2
      ldc.i4.1
      ldloc.0
      shl
      or
      stloc.2
    NEXT:
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s LOOP
    DONE:
      ldloc.2
      ret
    }
    // Lane i of r: lane idx[i] of a, or zero when idx[i] (read unsigned) is
    // not a lane number.
    .method assembly hidebysig static void Shuffle(native int a, native int idx, native int r, int32 kind) cil managed {
      .locals init (int32 i, int32 n, int64 j, int32 k)
      ldarg.3
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      stloc.1
      ldarg.3
      call int32 System.Runtime.Intrinsics.VectorLanes::IntKind(int32)
      stloc.3
    LOOP:
      ldloc.0
      ldloc.1
      bge.s DONE
      ldarg.1
      ldloc.3
      ldloc.0
      call int64 System.Runtime.Intrinsics.VectorLanes::GetInt(native int, int32, int32)
      stloc.2
      ldarg.2
      ldloc.3
      ldloc.0
      ldloc.2
      ldloc.1
      conv.i8
      blt.un.s TAKE
      ldc.i4.0
      conv.i8
      br.s STORE
    TAKE:
      ldarg.0
      ldloc.3
      ldloc.2
      conv.i4
      call int64 System.Runtime.Intrinsics.VectorLanes::GetInt(native int, int32, int32)
    STORE:
      call void System.Runtime.Intrinsics.VectorLanes::SetInt(native int, int32, int32, int64)
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s LOOP
    DONE:
      ret
    }
    // Lane i of r (kind 'to', n lanes): lane first + i of a (kind 'from');
    // lanes n.. of r, when a second source b is given, come from b. Integers
    // are truncated or extended by their own signedness, floats rounded.
    .method assembly hidebysig static void Resize(native int a, native int b, native int r, int32 from, int32 'to', int32 first, int32 n) cil managed {
      .locals init (int32 i, native int src, int32 j)
    LOOP:
      ldloc.0
      ldarg.s n
      bge.s DONE
      ldarg.0
      stloc.1
      ldarg.s first
      ldloc.0
      add
      stloc.2
      ldarg.1
      brfalse.s GO
      ldloc.0
      ldarg.s n
      ldc.i4.2
      div
      blt.s GO
      ldarg.1
      stloc.1
      ldloc.2
      ldarg.s n
      ldc.i4.2
      div
      sub
      stloc.2
    GO:
      ldarg.3
      call bool System.Runtime.Intrinsics.VectorLanes::IsFloat(int32)
      brfalse.s INT
      ldarg.2
      ldarg.s 'to'
      ldloc.0
      ldloc.1
      ldarg.3
      ldloc.2
      call float64 System.Runtime.Intrinsics.VectorLanes::GetFloat(native int, int32, int32)
      call void System.Runtime.Intrinsics.VectorLanes::SetFloat(native int, int32, int32, float64)
      br.s NEXT
    INT:
      ldarg.2
      ldarg.s 'to'
      ldloc.0
      ldloc.1
      ldarg.3
      ldloc.2
      call int64 System.Runtime.Intrinsics.VectorLanes::GetInt(native int, int32, int32)
      call void System.Runtime.Intrinsics.VectorLanes::SetInt(native int, int32, int32, int64)
    NEXT:
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s LOOP
    DONE:
      ret
    }
    // Lane-wise conversion between integer and float lanes of one width.
    // Float to integer truncates toward zero; NaN and values out of range
    // give the most negative value for signed lanes (as the processor's
    // conversion does) and clamp into range (NaN 0) for unsigned lanes.
    .method assembly hidebysig static void Convert(native int a, native int r, int32 from, int32 'to') cil managed {
      .locals init (int32 i, int32 n, float64 f, int64 x)
      ldarg.2
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      stloc.1
    LOOP:
      ldloc.0
      ldloc.1
      bge DONE
      ldarg.2
      call bool System.Runtime.Intrinsics.VectorLanes::IsFloat(int32)
      brtrue.s TO_INT
      ldarg.0
      ldarg.2
      ldloc.0
      call int64 System.Runtime.Intrinsics.VectorLanes::GetInt(native int, int32, int32)
      stloc.3
      ldarg.1
      ldarg.3
      ldloc.0
      ldarg.2
      ldc.i4.s 11
      beq.s FROM_U8
      ldloc.3
      conv.r8
      br.s FROM_DONE
    FROM_U8:
      ldloc.3
      conv.r.un
      conv.r8
    FROM_DONE:
      call void System.Runtime.Intrinsics.VectorLanes::SetFloat(native int, int32, int32, float64)
      br NEXT
    TO_INT:
      ldarg.0
      ldarg.2
      ldloc.0
      call float64 System.Runtime.Intrinsics.VectorLanes::GetFloat(native int, int32, int32)
      stloc.2
      ldarg.3
      ldc.i4.8
      sub
      switch (I4, U4, I8, U8)
      br NEXT
    I4: ldloc.2
      ldc.r8 2147483648.0
      clt
      ldloc.2
      ldc.r8 -2147483648.0
      clt.un
      ldc.i4.0
      ceq
      and
      brfalse.s MIN4
      br.s TRUNC
    MIN4:
      ldc.i4 0x80000000
      conv.i8
      stloc.3
      br.s STORE
    I8: ldloc.2
      ldc.r8 9223372036854775808.0
      clt
      ldloc.2
      ldc.r8 -9223372036854775808.0
      clt.un
      ldc.i4.0
      ceq
      and
      brfalse.s MIN
    TRUNC:
      ldloc.2
      conv.i8
      stloc.3
      br.s STORE
    MIN:
      ldc.i8 0x8000000000000000
      stloc.3
      br.s STORE
    U4: ldloc.2
      ldc.r8 4294967296.0
      blt.un.s UNSIGNED
      ldc.i4.m1
      conv.i8
      stloc.3
      br.s STORE
    U8: ldloc.2
      ldc.r8 18446744073709551616.0
      blt.un.s UNSIGNED
      ldc.i4.m1
      conv.i8
      stloc.3
      br.s STORE
    UNSIGNED:
      ldloc.2
      ldc.r8 1.0
      bge.s UTRUNC
      ldc.i4.0
      conv.i8
      stloc.3
      br.s STORE
    UTRUNC:
      ldloc.2
      conv.u8
      stloc.3
    STORE:
      ldarg.1
      ldarg.3
      ldloc.0
      ldloc.3
      call void System.Runtime.Intrinsics.VectorLanes::SetInt(native int, int32, int32, int64)
    NEXT:
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br LOOP
    DONE:
      ret
    }
    // op: 0 left, 1 right arithmetic, 2 right logical; the count is taken
    // modulo the lane width. Float lanes cannot be shifted.
    .method assembly hidebysig static void Shift(native int a, native int r, int32 kind, int32 count, int32 op) cil managed {
      .locals init (int32 i, int32 n, int32 bits, int32 k)
      ldarg.2
      call bool System.Runtime.Intrinsics.VectorLanes::IsFloat(int32)
      brfalse.s INTEGER
      call void System.Runtime.Intrinsics.VectorLanes::ThrowUnsupportedType()
    INTEGER:
      ldarg.2
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      stloc.1
      ldarg.3
      ldarg.2
      call int32 System.Runtime.Intrinsics.VectorLanes::Size(int32)
      ldc.i4.8
      mul
      ldc.i4.1
      sub
      and
      stloc.2
      // Read signed for an arithmetic shift, unsigned for a logical one.
      ldarg.2
      stloc.3
      ldarg.s op
      ldc.i4.1
      bne.un.s NOT_ARITHMETIC
      ldarg.2
      ldc.i4.1
      not
      and
      stloc.3
    NOT_ARITHMETIC:
      ldarg.s op
      ldc.i4.2
      bne.un.s LOOP
      ldarg.2
      ldc.i4.1
      or
      stloc.3
    LOOP:
      ldloc.0
      ldloc.1
      bge.s DONE
      ldarg.1
      ldloc.3
      ldloc.0
      ldarg.0
      ldloc.3
      ldloc.0
      call int64 System.Runtime.Intrinsics.VectorLanes::GetInt(native int, int32, int32)
      ldloc.2
      ldarg.s op
      switch (LEFT, RIGHT, RIGHT_UN)
    LEFT:
      shl
      br.s STORE
    RIGHT:
      shr
      br.s STORE
    RIGHT_UN:
      shr.un
    STORE:
      call void System.Runtime.Intrinsics.VectorLanes::SetInt(native int, int32, int32, int64)
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s LOOP
    DONE:
      ret
    }
    // Every lane 1 (1.0 for float lanes).
    .method assembly hidebysig static void One(native int r, int32 kind) cil managed {
      .locals init (int32 i, int32 n)
      ldarg.1
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      stloc.1
    LOOP:
      ldloc.0
      ldloc.1
      bge.s DONE
      ldarg.1
      call bool System.Runtime.Intrinsics.VectorLanes::IsFloat(int32)
      brfalse.s INT
      ldarg.0
      ldarg.1
      ldloc.0
      ldc.r8 1.0
      call void System.Runtime.Intrinsics.VectorLanes::SetFloat(native int, int32, int32, float64)
      br.s NEXT
    INT:
      ldarg.0
      ldarg.1
      ldloc.0
      ldc.i4.1
      conv.i8
      call void System.Runtime.Intrinsics.VectorLanes::SetInt(native int, int32, int32, int64)
    NEXT:
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s LOOP
    DONE:
      ret
    }
    .method assembly hidebysig static void ThrowUnsupportedType() cil managed {
      ldstr "Specified type is not supported"
      newobj instance void System.NotSupportedException::.ctor(string)
      throw
    }
    .method assembly hidebysig static void ThrowIndex() cil managed {
      ldstr "index"
      newobj instance void System.ArgumentOutOfRangeException::.ctor(string)
      throw
    }
    // The lane kind of T, or NotSupportedException when T is no lane type.
    .method assembly hidebysig static int32 KindOf<T>() cil managed {
      ldsfld int32 class System.Runtime.Intrinsics.'VectorKind`1'<!!T>::Value
      dup
      brtrue.s OK
      call void System.Runtime.Intrinsics.VectorLanes::ThrowUnsupportedType()
    OK:
      ret
    }
  }
  // The lane kind of T, found once per type from a boxed default value:
  // the twelve primitive numeric types, 0 for any other type.
  .class private abstract auto ansi sealed beforefieldinit 'VectorKind`1'<T> extends System.Object {
    .field assembly static initonly int32 Value
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      .locals init (!T zero, object boxed)
      ldloca.s zero
      initobj !T
      ldloc.0
      box !T
      stloc.1
      ldloc.1
      isinst System.SByte
      brtrue K_SByte
      ldloc.1
      isinst System.Byte
      brtrue K_Byte
      ldloc.1
      isinst System.Int16
      brtrue K_Int16
      ldloc.1
      isinst System.UInt16
      brtrue K_UInt16
      ldloc.1
      isinst System.Int32
      brtrue K_Int32
      ldloc.1
      isinst System.UInt32
      brtrue K_UInt32
      ldloc.1
      isinst System.Int64
      brtrue K_Int64
      ldloc.1
      isinst System.UInt64
      brtrue K_UInt64
      ldloc.1
      isinst System.Single
      brtrue K_Single
      ldloc.1
      isinst System.Double
      brtrue K_Double
      ldloc.1
      isinst System.IntPtr
      brtrue K_IntPtr
      ldloc.1
      isinst System.UIntPtr
      brtrue K_UIntPtr
      ret
    K_SByte:
      ldc.i4.s 4
      stsfld int32 class System.Runtime.Intrinsics.'VectorKind`1'<!T>::Value
      ret
    K_Byte:
      ldc.i4.s 5
      stsfld int32 class System.Runtime.Intrinsics.'VectorKind`1'<!T>::Value
      ret
    K_Int16:
      ldc.i4.s 6
      stsfld int32 class System.Runtime.Intrinsics.'VectorKind`1'<!T>::Value
      ret
    K_UInt16:
      ldc.i4.s 7
      stsfld int32 class System.Runtime.Intrinsics.'VectorKind`1'<!T>::Value
      ret
    K_Int32:
      ldc.i4.s 8
      stsfld int32 class System.Runtime.Intrinsics.'VectorKind`1'<!T>::Value
      ret
    K_UInt32:
      ldc.i4.s 9
      stsfld int32 class System.Runtime.Intrinsics.'VectorKind`1'<!T>::Value
      ret
    K_Int64:
      ldc.i4.s 10
      stsfld int32 class System.Runtime.Intrinsics.'VectorKind`1'<!T>::Value
      ret
    K_UInt64:
      ldc.i4.s 11
      stsfld int32 class System.Runtime.Intrinsics.'VectorKind`1'<!T>::Value
      ret
    K_Single:
      ldc.i4.s 12
      stsfld int32 class System.Runtime.Intrinsics.'VectorKind`1'<!T>::Value
      ret
    K_Double:
      ldc.i4.s 13
      stsfld int32 class System.Runtime.Intrinsics.'VectorKind`1'<!T>::Value
      ret
    K_IntPtr:
      ldc.i4.s 10
      stsfld int32 class System.Runtime.Intrinsics.'VectorKind`1'<!T>::Value
      ret
    K_UIntPtr:
      ldc.i4.s 11
      stsfld int32 class System.Runtime.Intrinsics.'VectorKind`1'<!T>::Value
      ret
    }
  }
  // Sixteen bytes of lanes of T. Its members work for the twelve primitive
  // numeric types and throw NotSupportedException for any other T.
  .class public sequential ansi sealed beforefieldinit 'Vector128`1'<T> extends System.ValueType {
    .field assembly uint64 _lower
    .field assembly uint64 _upper
    .method public hidebysig specialname static int32 get_Count() cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      ret
    }
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldsfld int32 class System.Runtime.Intrinsics.'VectorKind`1'<!T>::Value
      ldc.i4.0
      cgt.un
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> get_Zero() cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      pop
      ldloc.0
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> get_AllBitsSet() cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      pop
      ldloca.s r
      ldc.i4.m1
      conv.i8
      stfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>::_lower
      ldloca.s r
      ldc.i4.m1
      conv.i8
      stfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>::_upper
      ldloc.0
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> get_One() cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      call void System.Runtime.Intrinsics.VectorLanes::One(native int, int32)
      ldloc.0
      ret
    }
    .method public hidebysig specialname instance !T get_Item(int32 index) cil managed {
      ldarg.0
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      ldarg.1
      call !!0 System.Runtime.Intrinsics.Vector128::GetElement<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> op_Addition(valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> right) cil managed {
      ldarg.0
      ldarg.1
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Add<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> op_Subtraction(valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> right) cil managed {
      ldarg.0
      ldarg.1
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Subtract<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> op_Multiply(valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> right) cil managed {
      ldarg.0
      ldarg.1
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Multiply<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> op_Division(valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> right) cil managed {
      ldarg.0
      ldarg.1
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Divide<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> op_BitwiseAnd(valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> right) cil managed {
      ldarg.0
      ldarg.1
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::BitwiseAnd<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> op_BitwiseOr(valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> right) cil managed {
      ldarg.0
      ldarg.1
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::BitwiseOr<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> op_ExclusiveOr(valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> right) cil managed {
      ldarg.0
      ldarg.1
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Xor<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> op_Multiply(valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> left, !T right) cil managed {
      ldarg.0
      ldarg.1
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<!T>(!!0)
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Multiply<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> op_Multiply(!T left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> right) cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<!T>(!!0)
      ldarg.1
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Multiply<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> op_Division(valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> left, !T right) cil managed {
      ldarg.0
      ldarg.1
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<!T>(!!0)
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Divide<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> op_OnesComplement(valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> 'vector') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::OnesComplement<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> op_UnaryNegation(valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> 'vector') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Negate<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> op_UnaryPlus(valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> 'vector') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      pop
      ldarg.0
      ret
    }
    // Lane by lane: a NaN lane makes two vectors unequal.
    .method public hidebysig specialname static bool op_Equality(valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> right) cil managed {
      ldarg.0
      ldarg.1
      call bool System.Runtime.Intrinsics.Vector128::EqualsAll<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig specialname static bool op_Inequality(valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> right) cil managed {
      ldarg.0
      ldarg.1
      call bool System.Runtime.Intrinsics.Vector128::EqualsAll<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ldc.i4.0
      ceq
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> op_LeftShift(valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> 'value', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      ldarga.s 'value'
      conv.u
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      ldarg.1
      ldc.i4.0
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    // Arithmetic for signed lanes, logical for unsigned ones.
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> op_RightShift(valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> 'value', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      ldarga.s 'value'
      conv.u
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      ldarg.1
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      call bool System.Runtime.Intrinsics.VectorLanes::IsUnsigned(int32)
      ldc.i4.1
      add
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> op_UnsignedRightShift(valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> 'value', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      ldarga.s 'value'
      conv.u
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      ldarg.1
      ldc.i4.2
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
  }
  .class public abstract auto ansi sealed beforefieldinit Vector128 extends System.Object {
    // The software bodies below are what runs: no operation is accelerated.
    .method public hidebysig specialname static bool get_IsHardwareAccelerated() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> Add<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.0
      call void System.Runtime.Intrinsics.VectorLanes::Binary(native int, native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> Subtract<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.1
      call void System.Runtime.Intrinsics.VectorLanes::Binary(native int, native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> Multiply<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.2
      call void System.Runtime.Intrinsics.VectorLanes::Binary(native int, native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> Divide<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.3
      call void System.Runtime.Intrinsics.VectorLanes::Binary(native int, native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> Min<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.4
      call void System.Runtime.Intrinsics.VectorLanes::Binary(native int, native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> Max<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.5
      call void System.Runtime.Intrinsics.VectorLanes::Binary(native int, native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> BitwiseAnd<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      ldloca.s r
      ldarga.s left
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_lower
      ldarga.s right
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_lower
      and
      stfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_lower
      ldloca.s r
      ldarga.s left
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_upper
      ldarga.s right
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_upper
      and
      stfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_upper
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> BitwiseOr<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      ldloca.s r
      ldarga.s left
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_lower
      ldarga.s right
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_lower
      or
      stfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_lower
      ldloca.s r
      ldarga.s left
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_upper
      ldarga.s right
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_upper
      or
      stfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_upper
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> Xor<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      ldloca.s r
      ldarga.s left
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_lower
      ldarga.s right
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_lower
      xor
      stfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_lower
      ldloca.s r
      ldarga.s left
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_upper
      ldarga.s right
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_upper
      xor
      stfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_upper
      ldloc.0
      ret
    }
    // left and not right.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> AndNot<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      ldloca.s r
      ldarga.s left
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_lower
      ldarga.s right
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_lower
      not
      and
      stfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_lower
      ldloca.s r
      ldarga.s left
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_upper
      ldarga.s right
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_upper
      not
      and
      stfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_upper
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> OnesComplement<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      ldloca.s r
      ldarga.s left
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_lower
      not
      stfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_lower
      ldloca.s r
      ldarga.s left
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_upper
      not
      stfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_upper
      ldloc.0
      ret
    }
    // Bits of left where the condition's bits are set, of right elsewhere.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> ConditionalSelect<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> condition, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      ldloca.s r
      ldarga.s condition
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_lower
      ldarga.s left
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_lower
      and
      ldarga.s condition
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_lower
      not
      ldarga.s right
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_lower
      and
      or
      stfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_lower
      ldloca.s r
      ldarga.s condition
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_upper
      ldarga.s left
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_upper
      and
      ldarga.s condition
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_upper
      not
      ldarga.s right
      ldfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_upper
      and
      or
      stfld uint64 valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>::_upper
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> Negate<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.0
      call void System.Runtime.Intrinsics.VectorLanes::Unary(native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> Abs<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.1
      call void System.Runtime.Intrinsics.VectorLanes::Unary(native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> Sqrt<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.2
      call void System.Runtime.Intrinsics.VectorLanes::Unary(native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Floor(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'vector') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 12
      ldc.i4.3
      call void System.Runtime.Intrinsics.VectorLanes::Unary(native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> Floor(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'vector') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 13
      ldc.i4.3
      call void System.Runtime.Intrinsics.VectorLanes::Unary(native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Ceiling(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'vector') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 12
      ldc.i4.4
      call void System.Runtime.Intrinsics.VectorLanes::Unary(native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> Ceiling(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'vector') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 13
      ldc.i4.4
      call void System.Runtime.Intrinsics.VectorLanes::Unary(native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> Equals<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.0
      call void System.Runtime.Intrinsics.VectorLanes::Compare(native int, native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static bool EqualsAll<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.0
      call int32 System.Runtime.Intrinsics.VectorLanes::CountTrue(native int, native int, int32, int32)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      ceq
      ret
    }
    .method public hidebysig static bool EqualsAny<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.0
      call int32 System.Runtime.Intrinsics.VectorLanes::CountTrue(native int, native int, int32, int32)
      ldc.i4.0
      cgt.un
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> LessThanOrEqual<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.2
      call void System.Runtime.Intrinsics.VectorLanes::Compare(native int, native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static bool LessThanOrEqualAll<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.2
      call int32 System.Runtime.Intrinsics.VectorLanes::CountTrue(native int, native int, int32, int32)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      ceq
      ret
    }
    .method public hidebysig static bool LessThanOrEqualAny<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.2
      call int32 System.Runtime.Intrinsics.VectorLanes::CountTrue(native int, native int, int32, int32)
      ldc.i4.0
      cgt.un
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> GreaterThanOrEqual<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.3
      call void System.Runtime.Intrinsics.VectorLanes::Compare(native int, native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static bool GreaterThanOrEqualAll<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.3
      call int32 System.Runtime.Intrinsics.VectorLanes::CountTrue(native int, native int, int32, int32)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      ceq
      ret
    }
    .method public hidebysig static bool GreaterThanOrEqualAny<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.3
      call int32 System.Runtime.Intrinsics.VectorLanes::CountTrue(native int, native int, int32, int32)
      ldc.i4.0
      cgt.un
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> LessThan<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.4
      call void System.Runtime.Intrinsics.VectorLanes::Compare(native int, native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static bool LessThanAll<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.4
      call int32 System.Runtime.Intrinsics.VectorLanes::CountTrue(native int, native int, int32, int32)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      ceq
      ret
    }
    .method public hidebysig static bool LessThanAny<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.4
      call int32 System.Runtime.Intrinsics.VectorLanes::CountTrue(native int, native int, int32, int32)
      ldc.i4.0
      cgt.un
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> GreaterThan<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.5
      call void System.Runtime.Intrinsics.VectorLanes::Compare(native int, native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static bool GreaterThanAll<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.5
      call int32 System.Runtime.Intrinsics.VectorLanes::CountTrue(native int, native int, int32, int32)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      ceq
      ret
    }
    .method public hidebysig static bool GreaterThanAny<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      ldc.i4.5
      call int32 System.Runtime.Intrinsics.VectorLanes::CountTrue(native int, native int, int32, int32)
      ldc.i4.0
      cgt.un
      ret
    }
    // The same 16 bytes read as lanes of U.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!U> As<T, U>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!U>()
      pop
      ldarga.s 'vector'
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!U>
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> AsByte<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!1> System.Runtime.Intrinsics.Vector128::As<!!T, uint8>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> AsDouble<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!1> System.Runtime.Intrinsics.Vector128::As<!!T, float64>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> AsInt16<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!1> System.Runtime.Intrinsics.Vector128::As<!!T, int16>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> AsInt32<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!1> System.Runtime.Intrinsics.Vector128::As<!!T, int32>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> AsInt64<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!1> System.Runtime.Intrinsics.Vector128::As<!!T, int64>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> AsSByte<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!1> System.Runtime.Intrinsics.Vector128::As<!!T, int8>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> AsSingle<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!1> System.Runtime.Intrinsics.Vector128::As<!!T, float32>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> AsUInt16<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!1> System.Runtime.Intrinsics.Vector128::As<!!T, uint16>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> AsUInt32<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!1> System.Runtime.Intrinsics.Vector128::As<!!T, uint32>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> AsUInt64<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!1> System.Runtime.Intrinsics.Vector128::As<!!T, uint64>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<native int> AsNInt<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!1> System.Runtime.Intrinsics.Vector128::As<!!T, native int>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<native uint> AsNUInt<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!1> System.Runtime.Intrinsics.Vector128::As<!!T, native uint>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig static !!T GetElement<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector', int32 index) cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      ldarg.1
      bgt.un.s IN_RANGE
      call void System.Runtime.Intrinsics.VectorLanes::ThrowIndex()
      IN_RANGE:
      ldarga.s 'vector'
      conv.u
      ldarg.1
      sizeof !!T
      mul
      conv.i
      add
      ldobj !!T
      ret
    }
    // A copy of the vector with one lane replaced.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> WithElement<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector', int32 index, !!T 'value') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      ldarg.1
      bgt.un.s IN_RANGE
      call void System.Runtime.Intrinsics.VectorLanes::ThrowIndex()
      IN_RANGE:
      ldarga.s 'vector'
      conv.u
      ldarg.1
      sizeof !!T
      mul
      conv.i
      add
      ldarg.2
      stobj !!T
      ldarg.0
      ret
    }
    .method public hidebysig static !!T ToScalar<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      ldarga.s 'vector'
      conv.u
      ldobj !!T
      ret
    }
    // Every lane the value.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> Create<T>(!!T 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r, int32 n, int32 i)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      stloc.1
      LOOP:
      ldloc.2
      ldloc.1
      bge.s DONE
      ldloca.s r
      conv.u
      ldloc.2
      sizeof !!T
      mul
      conv.i
      add
      ldarg.0
      stobj !!T
      ldloc.2
      ldc.i4.1
      add
      stloc.2
      br.s LOOP
      DONE:
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> Create(int8 'value') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<int8>(!!0)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> Create(int8 e0, int8 e1, int8 e2, int8 e3, int8 e4, int8 e5, int8 e6, int8 e7, int8 e8, int8 e9, int8 e10, int8 e11, int8 e12, int8 e13, int8 e14, int8 e15) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> r)
      ldloca.s r
      conv.u
      ldarg.s e0
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 1
      add
      ldarg.s e1
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 2
      add
      ldarg.s e2
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 3
      add
      ldarg.s e3
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 4
      add
      ldarg.s e4
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 5
      add
      ldarg.s e5
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 6
      add
      ldarg.s e6
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 7
      add
      ldarg.s e7
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 8
      add
      ldarg.s e8
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 9
      add
      ldarg.s e9
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 10
      add
      ldarg.s e10
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 11
      add
      ldarg.s e11
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 12
      add
      ldarg.s e12
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 13
      add
      ldarg.s e13
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 14
      add
      ldarg.s e14
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 15
      add
      ldarg.s e15
      stind.i1
      ldloc.0
      ret
    }
    // Lane 0 the value, the others zero.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> CreateScalar(int8 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i1
      ldloc.0
      ret
    }
    // Lane 0 the value; the others are zero here too.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> CreateScalarUnsafe(int8 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i1
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> Create(uint8 'value') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<uint8>(!!0)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> Create(uint8 e0, uint8 e1, uint8 e2, uint8 e3, uint8 e4, uint8 e5, uint8 e6, uint8 e7, uint8 e8, uint8 e9, uint8 e10, uint8 e11, uint8 e12, uint8 e13, uint8 e14, uint8 e15) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> r)
      ldloca.s r
      conv.u
      ldarg.s e0
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 1
      add
      ldarg.s e1
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 2
      add
      ldarg.s e2
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 3
      add
      ldarg.s e3
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 4
      add
      ldarg.s e4
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 5
      add
      ldarg.s e5
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 6
      add
      ldarg.s e6
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 7
      add
      ldarg.s e7
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 8
      add
      ldarg.s e8
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 9
      add
      ldarg.s e9
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 10
      add
      ldarg.s e10
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 11
      add
      ldarg.s e11
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 12
      add
      ldarg.s e12
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 13
      add
      ldarg.s e13
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 14
      add
      ldarg.s e14
      stind.i1
      ldloca.s r
      conv.u
      ldc.i4.s 15
      add
      ldarg.s e15
      stind.i1
      ldloc.0
      ret
    }
    // Lane 0 the value, the others zero.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> CreateScalar(uint8 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i1
      ldloc.0
      ret
    }
    // Lane 0 the value; the others are zero here too.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> CreateScalarUnsafe(uint8 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i1
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> Create(int16 'value') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<int16>(!!0)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> Create(int16 e0, int16 e1, int16 e2, int16 e3, int16 e4, int16 e5, int16 e6, int16 e7) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> r)
      ldloca.s r
      conv.u
      ldarg.s e0
      stind.i2
      ldloca.s r
      conv.u
      ldc.i4.s 2
      add
      ldarg.s e1
      stind.i2
      ldloca.s r
      conv.u
      ldc.i4.s 4
      add
      ldarg.s e2
      stind.i2
      ldloca.s r
      conv.u
      ldc.i4.s 6
      add
      ldarg.s e3
      stind.i2
      ldloca.s r
      conv.u
      ldc.i4.s 8
      add
      ldarg.s e4
      stind.i2
      ldloca.s r
      conv.u
      ldc.i4.s 10
      add
      ldarg.s e5
      stind.i2
      ldloca.s r
      conv.u
      ldc.i4.s 12
      add
      ldarg.s e6
      stind.i2
      ldloca.s r
      conv.u
      ldc.i4.s 14
      add
      ldarg.s e7
      stind.i2
      ldloc.0
      ret
    }
    // Lane 0 the value, the others zero.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> CreateScalar(int16 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i2
      ldloc.0
      ret
    }
    // Lane 0 the value; the others are zero here too.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> CreateScalarUnsafe(int16 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i2
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> Create(uint16 'value') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<uint16>(!!0)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> Create(uint16 e0, uint16 e1, uint16 e2, uint16 e3, uint16 e4, uint16 e5, uint16 e6, uint16 e7) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> r)
      ldloca.s r
      conv.u
      ldarg.s e0
      stind.i2
      ldloca.s r
      conv.u
      ldc.i4.s 2
      add
      ldarg.s e1
      stind.i2
      ldloca.s r
      conv.u
      ldc.i4.s 4
      add
      ldarg.s e2
      stind.i2
      ldloca.s r
      conv.u
      ldc.i4.s 6
      add
      ldarg.s e3
      stind.i2
      ldloca.s r
      conv.u
      ldc.i4.s 8
      add
      ldarg.s e4
      stind.i2
      ldloca.s r
      conv.u
      ldc.i4.s 10
      add
      ldarg.s e5
      stind.i2
      ldloca.s r
      conv.u
      ldc.i4.s 12
      add
      ldarg.s e6
      stind.i2
      ldloca.s r
      conv.u
      ldc.i4.s 14
      add
      ldarg.s e7
      stind.i2
      ldloc.0
      ret
    }
    // Lane 0 the value, the others zero.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> CreateScalar(uint16 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i2
      ldloc.0
      ret
    }
    // Lane 0 the value; the others are zero here too.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> CreateScalarUnsafe(uint16 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i2
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> Create(int32 'value') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<int32>(!!0)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> Create(int32 e0, int32 e1, int32 e2, int32 e3) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> r)
      ldloca.s r
      conv.u
      ldarg.s e0
      stind.i4
      ldloca.s r
      conv.u
      ldc.i4.s 4
      add
      ldarg.s e1
      stind.i4
      ldloca.s r
      conv.u
      ldc.i4.s 8
      add
      ldarg.s e2
      stind.i4
      ldloca.s r
      conv.u
      ldc.i4.s 12
      add
      ldarg.s e3
      stind.i4
      ldloc.0
      ret
    }
    // Lane 0 the value, the others zero.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> CreateScalar(int32 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i4
      ldloc.0
      ret
    }
    // Lane 0 the value; the others are zero here too.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> CreateScalarUnsafe(int32 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i4
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> Create(uint32 'value') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<uint32>(!!0)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> Create(uint32 e0, uint32 e1, uint32 e2, uint32 e3) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> r)
      ldloca.s r
      conv.u
      ldarg.s e0
      stind.i4
      ldloca.s r
      conv.u
      ldc.i4.s 4
      add
      ldarg.s e1
      stind.i4
      ldloca.s r
      conv.u
      ldc.i4.s 8
      add
      ldarg.s e2
      stind.i4
      ldloca.s r
      conv.u
      ldc.i4.s 12
      add
      ldarg.s e3
      stind.i4
      ldloc.0
      ret
    }
    // Lane 0 the value, the others zero.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> CreateScalar(uint32 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i4
      ldloc.0
      ret
    }
    // Lane 0 the value; the others are zero here too.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> CreateScalarUnsafe(uint32 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i4
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> Create(int64 'value') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<int64>(!!0)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> Create(int64 e0, int64 e1) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> r)
      ldloca.s r
      conv.u
      ldarg.s e0
      stind.i8
      ldloca.s r
      conv.u
      ldc.i4.s 8
      add
      ldarg.s e1
      stind.i8
      ldloc.0
      ret
    }
    // Lane 0 the value, the others zero.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> CreateScalar(int64 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i8
      ldloc.0
      ret
    }
    // Lane 0 the value; the others are zero here too.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> CreateScalarUnsafe(int64 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i8
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> Create(uint64 'value') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<uint64>(!!0)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> Create(uint64 e0, uint64 e1) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> r)
      ldloca.s r
      conv.u
      ldarg.s e0
      stind.i8
      ldloca.s r
      conv.u
      ldc.i4.s 8
      add
      ldarg.s e1
      stind.i8
      ldloc.0
      ret
    }
    // Lane 0 the value, the others zero.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> CreateScalar(uint64 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i8
      ldloc.0
      ret
    }
    // Lane 0 the value; the others are zero here too.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> CreateScalarUnsafe(uint64 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i8
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Create(float32 'value') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<float32>(!!0)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Create(float32 e0, float32 e1, float32 e2, float32 e3) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> r)
      ldloca.s r
      conv.u
      ldarg.s e0
      stind.r4
      ldloca.s r
      conv.u
      ldc.i4.s 4
      add
      ldarg.s e1
      stind.r4
      ldloca.s r
      conv.u
      ldc.i4.s 8
      add
      ldarg.s e2
      stind.r4
      ldloca.s r
      conv.u
      ldc.i4.s 12
      add
      ldarg.s e3
      stind.r4
      ldloc.0
      ret
    }
    // Lane 0 the value, the others zero.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CreateScalar(float32 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.r4
      ldloc.0
      ret
    }
    // Lane 0 the value; the others are zero here too.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CreateScalarUnsafe(float32 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.r4
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> Create(float64 'value') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<float64>(!!0)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> Create(float64 e0, float64 e1) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> r)
      ldloca.s r
      conv.u
      ldarg.s e0
      stind.r8
      ldloca.s r
      conv.u
      ldc.i4.s 8
      add
      ldarg.s e1
      stind.r8
      ldloc.0
      ret
    }
    // Lane 0 the value, the others zero.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CreateScalar(float64 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.r8
      ldloc.0
      ret
    }
    // Lane 0 the value; the others are zero here too.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CreateScalarUnsafe(float64 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.r8
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<native int> Create(native int 'value') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<native int>(!!0)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<native int> Create(native int e0, native int e1) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<native int> r)
      ldloca.s r
      conv.u
      ldarg.s e0
      stind.i
      ldloca.s r
      conv.u
      ldc.i4.s 8
      add
      ldarg.s e1
      stind.i
      ldloc.0
      ret
    }
    // Lane 0 the value, the others zero.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<native int> CreateScalar(native int 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<native int> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i
      ldloc.0
      ret
    }
    // Lane 0 the value; the others are zero here too.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<native int> CreateScalarUnsafe(native int 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<native int> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<native uint> Create(native uint 'value') cil managed {
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<native uint>(!!0)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<native uint> Create(native uint e0, native uint e1) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<native uint> r)
      ldloca.s r
      conv.u
      ldarg.s e0
      stind.i
      ldloca.s r
      conv.u
      ldc.i4.s 8
      add
      ldarg.s e1
      stind.i
      ldloc.0
      ret
    }
    // Lane 0 the value, the others zero.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<native uint> CreateScalar(native uint 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<native uint> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i
      ldloc.0
      ret
    }
    // Lane 0 the value; the others are zero here too.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<native uint> CreateScalarUnsafe(native uint 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<native uint> r)
      ldloca.s r
      conv.u
      ldarg.0
      stind.i
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> Create<T>(!!T[] values) cil managed {
      ldarg.0
      ldc.i4.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<!!T>(!!0[], int32)
      ret
    }
    // Lanes from values[index] on; ArgumentOutOfRangeException unless that many elements are there,
    // NullReferenceException for a null array.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> Create<T>(!!T[] values, int32 index) cil managed {
      .locals init (int32 n)
      ldarg.0
      brtrue.s HAVE
      newobj instance void System.NullReferenceException::.ctor()
      throw
      HAVE:
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      stloc.0
      ldarg.1
      ldc.i4.0
      blt.s BAD
      ldarg.0
      ldlen
      conv.i4
      ldarg.1
      sub
      ldloc.0
      blt.s BAD
      ldarg.0
      ldarg.1
      ldelema !!T
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ret
      BAD:
      call void System.Runtime.Intrinsics.VectorLanes::ThrowIndex()
      ldnull
      throw
    }
    .method public hidebysig static void CopyTo<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector', !!T[] destination) cil managed {
      ldarg.0
      ldarg.1
      ldc.i4.0
      call void System.Runtime.Intrinsics.Vector128::CopyTo<!!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!0[], int32)
      ret
    }
    // ArgumentOutOfRangeException for a start outside the array, ArgumentException when fewer elements than lanes follow it,
    // NullReferenceException for a null array.
    .method public hidebysig static void CopyTo<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector', !!T[] destination, int32 startIndex) cil managed {
      .locals init (int32 n)
      ldarg.1
      brtrue.s HAVE
      newobj instance void System.NullReferenceException::.ctor()
      throw
      HAVE:
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      call int32 System.Runtime.Intrinsics.VectorLanes::Count(int32)
      stloc.0
      ldarg.2
      ldarg.1
      ldlen
      conv.i4
      blt.un.s INSIDE
      call void System.Runtime.Intrinsics.VectorLanes::ThrowIndex()
      INSIDE:
      ldarg.1
      ldlen
      conv.i4
      ldarg.2
      sub
      ldloc.0
      blt.s SHORT
      ldarg.1
      ldarg.2
      ldelema !!T
      ldarg.0
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ret
      SHORT:
      ldstr "Destination is too short."
      newobj instance void System.ArgumentException::.ctor(string)
      throw
    }
    // 16 bytes from any address, aligned or not.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> Load<T>(!!T* source) cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      ldarg.0
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> LoadUnsafe<T>(!!T& source) cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      ldarg.0
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> LoadUnsafe<T>(!!T& source, native uint elementOffset) cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      ldarg.0
      ldarg.1
      sizeof !!T
      conv.u
      mul
      add
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ret
    }
    .method public hidebysig static void Store<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> source, !!T* destination) cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      ldarg.1
      ldarg.0
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ret
    }
    .method public hidebysig static void StoreUnsafe<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> source, !!T& destination) cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      ldarg.1
      ldarg.0
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ret
    }
    // The lanes added in order, rounded to T at every step.
    .method public hidebysig static !!T Sum<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s 'vector'
      conv.u
      ldc.i4.0
      conv.u
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      call void System.Runtime.Intrinsics.VectorLanes::Sum(native int, native int, native int, int32)
      ldloca.s r
      conv.u
      ldobj !!T
      ret
    }
    .method public hidebysig static !!T Dot<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> left, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      conv.u
      ldarga.s right
      conv.u
      ldloca.s r
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      call void System.Runtime.Intrinsics.VectorLanes::Sum(native int, native int, native int, int32)
      ldloca.s r
      conv.u
      ldobj !!T
      ret
    }
    .method public hidebysig static uint32 ExtractMostSignificantBits<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      ldarga.s 'vector'
      conv.u
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      call uint32 System.Runtime.Intrinsics.VectorLanes::SignBits(native int, int32)
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ConvertToInt32(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'vector') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 12
      ldc.i4.s 8
      call void System.Runtime.Intrinsics.VectorLanes::Convert(native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> ConvertToSingle(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'vector') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 8
      ldc.i4.s 12
      call void System.Runtime.Intrinsics.VectorLanes::Convert(native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> ConvertToSingle(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'vector') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 9
      ldc.i4.s 12
      call void System.Runtime.Intrinsics.VectorLanes::Convert(native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> ConvertToDouble(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'vector') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 10
      ldc.i4.s 13
      call void System.Runtime.Intrinsics.VectorLanes::Convert(native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> ConvertToDouble(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'vector') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 11
      ldc.i4.s 13
      call void System.Runtime.Intrinsics.VectorLanes::Convert(native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ConvertToInt64(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'vector') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 13
      ldc.i4.s 10
      call void System.Runtime.Intrinsics.VectorLanes::Convert(native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> ConvertToUInt32(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'vector') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 12
      ldc.i4.s 9
      call void System.Runtime.Intrinsics.VectorLanes::Convert(native int, native int, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> ConvertToUInt64(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'vector') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 13
      ldc.i4.s 11
      call void System.Runtime.Intrinsics.VectorLanes::Convert(native int, native int, int32, int32)
      ldloc.0
      ret
    }
    // The lanes of both, truncated to the narrower type, lower's first.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Narrow(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> lower, valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> upper) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> r)
      ldarga.s lower
      conv.u
      ldarga.s upper
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 13
      ldc.i4.s 12
      ldc.i4.0
      ldc.i4.s 4
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> Narrow(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> lower, valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> upper) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> r)
      ldarga.s lower
      conv.u
      ldarga.s upper
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 6
      ldc.i4.s 4
      ldc.i4.0
      ldc.i4.s 16
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> Narrow(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> lower, valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> upper) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> r)
      ldarga.s lower
      conv.u
      ldarga.s upper
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 7
      ldc.i4.s 5
      ldc.i4.0
      ldc.i4.s 16
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> Narrow(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> lower, valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> upper) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> r)
      ldarga.s lower
      conv.u
      ldarga.s upper
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 8
      ldc.i4.s 6
      ldc.i4.0
      ldc.i4.s 8
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> Narrow(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> lower, valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> upper) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> r)
      ldarga.s lower
      conv.u
      ldarga.s upper
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 9
      ldc.i4.s 7
      ldc.i4.0
      ldc.i4.s 8
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> Narrow(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> lower, valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> upper) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> r)
      ldarga.s lower
      conv.u
      ldarga.s upper
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 10
      ldc.i4.s 8
      ldc.i4.0
      ldc.i4.s 4
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> Narrow(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> lower, valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> upper) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> r)
      ldarga.s lower
      conv.u
      ldarga.s upper
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 11
      ldc.i4.s 9
      ldc.i4.0
      ldc.i4.s 4
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> WidenLower(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> source) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> r)
      ldarga.s source
      conv.u
      ldc.i4.0
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 12
      ldc.i4.s 13
      ldc.i4.s 0
      ldc.i4.s 2
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> WidenUpper(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> source) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> r)
      ldarga.s source
      conv.u
      ldc.i4.0
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 12
      ldc.i4.s 13
      ldc.i4.s 2
      ldc.i4.s 2
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> WidenLower(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> source) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> r)
      ldarga.s source
      conv.u
      ldc.i4.0
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 4
      ldc.i4.s 6
      ldc.i4.s 0
      ldc.i4.s 8
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> WidenUpper(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> source) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> r)
      ldarga.s source
      conv.u
      ldc.i4.0
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 4
      ldc.i4.s 6
      ldc.i4.s 8
      ldc.i4.s 8
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> WidenLower(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> source) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> r)
      ldarga.s source
      conv.u
      ldc.i4.0
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 5
      ldc.i4.s 7
      ldc.i4.s 0
      ldc.i4.s 8
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> WidenUpper(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> source) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> r)
      ldarga.s source
      conv.u
      ldc.i4.0
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 5
      ldc.i4.s 7
      ldc.i4.s 8
      ldc.i4.s 8
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> WidenLower(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> source) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> r)
      ldarga.s source
      conv.u
      ldc.i4.0
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 6
      ldc.i4.s 8
      ldc.i4.s 0
      ldc.i4.s 4
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> WidenUpper(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> source) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> r)
      ldarga.s source
      conv.u
      ldc.i4.0
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 6
      ldc.i4.s 8
      ldc.i4.s 4
      ldc.i4.s 4
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> WidenLower(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> source) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> r)
      ldarga.s source
      conv.u
      ldc.i4.0
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 7
      ldc.i4.s 9
      ldc.i4.s 0
      ldc.i4.s 4
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> WidenUpper(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> source) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> r)
      ldarga.s source
      conv.u
      ldc.i4.0
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 7
      ldc.i4.s 9
      ldc.i4.s 4
      ldc.i4.s 4
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> WidenLower(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> source) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> r)
      ldarga.s source
      conv.u
      ldc.i4.0
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 8
      ldc.i4.s 10
      ldc.i4.s 0
      ldc.i4.s 2
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> WidenUpper(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> source) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> r)
      ldarga.s source
      conv.u
      ldc.i4.0
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 8
      ldc.i4.s 10
      ldc.i4.s 2
      ldc.i4.s 2
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> WidenLower(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> source) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> r)
      ldarga.s source
      conv.u
      ldc.i4.0
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 9
      ldc.i4.s 11
      ldc.i4.s 0
      ldc.i4.s 2
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> WidenUpper(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> source) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> r)
      ldarga.s source
      conv.u
      ldc.i4.0
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 9
      ldc.i4.s 11
      ldc.i4.s 2
      ldc.i4.s 2
      call void System.Runtime.Intrinsics.VectorLanes::Resize(native int, native int, native int, int32, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> Shuffle(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'vector', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> indices) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> r)
      ldarga.s 'vector'
      conv.u
      ldarga.s indices
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 5
      call void System.Runtime.Intrinsics.VectorLanes::Shuffle(native int, native int, native int, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> Shuffle(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'vector', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> indices) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> r)
      ldarga.s 'vector'
      conv.u
      ldarga.s indices
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 4
      call void System.Runtime.Intrinsics.VectorLanes::Shuffle(native int, native int, native int, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> Shuffle(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'vector', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> indices) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> r)
      ldarga.s 'vector'
      conv.u
      ldarga.s indices
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 6
      call void System.Runtime.Intrinsics.VectorLanes::Shuffle(native int, native int, native int, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> Shuffle(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'vector', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> indices) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> r)
      ldarga.s 'vector'
      conv.u
      ldarga.s indices
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 7
      call void System.Runtime.Intrinsics.VectorLanes::Shuffle(native int, native int, native int, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> Shuffle(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'vector', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> indices) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> r)
      ldarga.s 'vector'
      conv.u
      ldarga.s indices
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 8
      call void System.Runtime.Intrinsics.VectorLanes::Shuffle(native int, native int, native int, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> Shuffle(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'vector', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> indices) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> r)
      ldarga.s 'vector'
      conv.u
      ldarga.s indices
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 9
      call void System.Runtime.Intrinsics.VectorLanes::Shuffle(native int, native int, native int, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Shuffle(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'vector', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> indices) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> r)
      ldarga.s 'vector'
      conv.u
      ldarga.s indices
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 12
      call void System.Runtime.Intrinsics.VectorLanes::Shuffle(native int, native int, native int, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> Shuffle(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'vector', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> indices) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> r)
      ldarga.s 'vector'
      conv.u
      ldarga.s indices
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 10
      call void System.Runtime.Intrinsics.VectorLanes::Shuffle(native int, native int, native int, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> Shuffle(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'vector', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> indices) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> r)
      ldarga.s 'vector'
      conv.u
      ldarga.s indices
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 11
      call void System.Runtime.Intrinsics.VectorLanes::Shuffle(native int, native int, native int, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> Shuffle(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'vector', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> indices) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> r)
      ldarga.s 'vector'
      conv.u
      ldarga.s indices
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 13
      call void System.Runtime.Intrinsics.VectorLanes::Shuffle(native int, native int, native int, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector64`1'<!!T> GetLower<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      ldarga.s 'vector'
      ldobj valuetype System.Runtime.Intrinsics.'Vector64`1'<!!T>
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector64`1'<!!T> GetUpper<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      ldarga.s 'vector'
      conv.u
      ldc.i4.8
      add
      ldobj valuetype System.Runtime.Intrinsics.'Vector64`1'<!!T>
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> WithLower<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector', valuetype System.Runtime.Intrinsics.'Vector64`1'<!!T> 'value') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      ldarga.s 'vector'
      ldarg.1
      stobj valuetype System.Runtime.Intrinsics.'Vector64`1'<!!T>
      ldarg.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> WithUpper<T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> 'vector', valuetype System.Runtime.Intrinsics.'Vector64`1'<!!T> 'value') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      ldarga.s 'vector'
      conv.u
      ldc.i4.8
      add
      ldarg.1
      stobj valuetype System.Runtime.Intrinsics.'Vector64`1'<!!T>
      ldarg.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> Create<T>(valuetype System.Runtime.Intrinsics.'Vector64`1'<!!T> lower, valuetype System.Runtime.Intrinsics.'Vector64`1'<!!T> upper) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      ldloca.s r
      ldarg.0
      stobj valuetype System.Runtime.Intrinsics.'Vector64`1'<!!T>
      ldloca.s r
      conv.u
      ldc.i4.8
      add
      ldarg.1
      stobj valuetype System.Runtime.Intrinsics.'Vector64`1'<!!T>
      ldloc.0
      ret
    }
    // The lower half the vector, the upper half zero.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> ToVector128<T>(valuetype System.Runtime.Intrinsics.'Vector64`1'<!!T> 'vector') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      ldloca.s r
      ldarg.0
      stobj valuetype System.Runtime.Intrinsics.'Vector64`1'<!!T>
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> ToVector128Unsafe<T>(valuetype System.Runtime.Intrinsics.'Vector64`1'<!!T> 'vector') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!!T>()
      pop
      ldloca.s r
      ldarg.0
      stobj valuetype System.Runtime.Intrinsics.'Vector64`1'<!!T>
      ldloc.0
      ret
    }
    // The count is taken modulo the lane width.
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> ShiftLeft(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 4
      ldarg.1
      ldc.i4.0
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 4
      ldarg.1
      ldc.i4.2
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> ShiftRightArithmetic(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 4
      ldarg.1
      ldc.i4.1
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> ShiftLeft(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 5
      ldarg.1
      ldc.i4.0
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 5
      ldarg.1
      ldc.i4.2
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> ShiftLeft(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 6
      ldarg.1
      ldc.i4.0
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 6
      ldarg.1
      ldc.i4.2
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> ShiftRightArithmetic(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 6
      ldarg.1
      ldc.i4.1
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> ShiftLeft(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 7
      ldarg.1
      ldc.i4.0
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 7
      ldarg.1
      ldc.i4.2
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ShiftLeft(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 8
      ldarg.1
      ldc.i4.0
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 8
      ldarg.1
      ldc.i4.2
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ShiftRightArithmetic(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 8
      ldarg.1
      ldc.i4.1
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> ShiftLeft(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 9
      ldarg.1
      ldc.i4.0
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 9
      ldarg.1
      ldc.i4.2
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ShiftLeft(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 10
      ldarg.1
      ldc.i4.0
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 10
      ldarg.1
      ldc.i4.2
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ShiftRightArithmetic(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 10
      ldarg.1
      ldc.i4.1
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> ShiftLeft(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 11
      ldarg.1
      ldc.i4.0
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 11
      ldarg.1
      ldc.i4.2
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<native int> ShiftLeft(valuetype System.Runtime.Intrinsics.'Vector128`1'<native int> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<native int> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 10
      ldarg.1
      ldc.i4.0
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<native int> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<native int> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<native int> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 10
      ldarg.1
      ldc.i4.2
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<native int> ShiftRightArithmetic(valuetype System.Runtime.Intrinsics.'Vector128`1'<native int> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<native int> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 10
      ldarg.1
      ldc.i4.1
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<native uint> ShiftLeft(valuetype System.Runtime.Intrinsics.'Vector128`1'<native uint> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<native uint> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 11
      ldarg.1
      ldc.i4.0
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<native uint> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<native uint> 'vector', int32 shiftCount) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<native uint> r)
      ldarga.s 'vector'
      conv.u
      ldloca.s r
      conv.u
      ldc.i4.s 11
      ldarg.1
      ldc.i4.2
      call void System.Runtime.Intrinsics.VectorLanes::Shift(native int, native int, int32, int32, int32)
      ldloc.0
      ret
    }
  }
  // 8 bytes of lanes of T, kept for layout and lane counts; no operation
  // of this width is provided.
  .class public sequential ansi sealed beforefieldinit 'Vector64`1'<T> extends System.ValueType {
    .field assembly uint64 _0
    .method public hidebysig specialname static int32 get_Count() cil managed {
      ldc.i4.s 8
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      call int32 System.Runtime.Intrinsics.VectorLanes::Size(int32)
      div
      ret
    }
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldsfld int32 class System.Runtime.Intrinsics.'VectorKind`1'<!T>::Value
      ldc.i4.0
      cgt.un
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector64`1'<!T> get_Zero() cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector64`1'<!T> r)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      pop
      ldloc.0
      ret
    }
  }
  .class public abstract auto ansi sealed beforefieldinit Vector64 extends System.Object {
    .method public hidebysig specialname static bool get_IsHardwareAccelerated() cil managed {
      ldc.i4.0
      ret
    }
  }
  // 32 bytes of lanes of T, kept for layout and lane counts; no operation
  // of this width is provided.
  .class public sequential ansi sealed beforefieldinit 'Vector256`1'<T> extends System.ValueType {
    .field assembly uint64 _0
    .field assembly uint64 _1
    .field assembly uint64 _2
    .field assembly uint64 _3
    .method public hidebysig specialname static int32 get_Count() cil managed {
      ldc.i4.s 32
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      call int32 System.Runtime.Intrinsics.VectorLanes::Size(int32)
      div
      ret
    }
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldsfld int32 class System.Runtime.Intrinsics.'VectorKind`1'<!T>::Value
      ldc.i4.0
      cgt.un
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector256`1'<!T> get_Zero() cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector256`1'<!T> r)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      pop
      ldloc.0
      ret
    }
  }
  .class public abstract auto ansi sealed beforefieldinit Vector256 extends System.Object {
    .method public hidebysig specialname static bool get_IsHardwareAccelerated() cil managed {
      ldc.i4.0
      ret
    }
  }
  // 64 bytes of lanes of T, kept for layout and lane counts; no operation
  // of this width is provided.
  .class public sequential ansi sealed beforefieldinit 'Vector512`1'<T> extends System.ValueType {
    .field assembly uint64 _0
    .field assembly uint64 _1
    .field assembly uint64 _2
    .field assembly uint64 _3
    .field assembly uint64 _4
    .field assembly uint64 _5
    .field assembly uint64 _6
    .field assembly uint64 _7
    .method public hidebysig specialname static int32 get_Count() cil managed {
      ldc.i4.s 64
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      call int32 System.Runtime.Intrinsics.VectorLanes::Size(int32)
      div
      ret
    }
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldsfld int32 class System.Runtime.Intrinsics.'VectorKind`1'<!T>::Value
      ldc.i4.0
      cgt.un
      ret
    }
    .method public hidebysig specialname static valuetype System.Runtime.Intrinsics.'Vector512`1'<!T> get_Zero() cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector512`1'<!T> r)
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      pop
      ldloc.0
      ret
    }
  }
  .class public abstract auto ansi sealed beforefieldinit Vector512 extends System.Object {
    .method public hidebysig specialname static bool get_IsHardwareAccelerated() cil managed {
      ldc.i4.0
      ret
    }
  }
}
