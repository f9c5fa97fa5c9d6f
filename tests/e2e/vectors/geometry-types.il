// System.Numerics.Vector2, Vector3, Vector4, Quaternion and Plane against
// values worked out by hand: lane arithmetic with scalars on either side,
// Min and Max with NaN and signed zeros (the first lane only when strictly
// smaller or larger), equality by value (the zeros equal, NaN never), the
// geometric operations (Cross, Normalize, the Hamilton product and its
// order in Concatenate, planes from three points), and values kept in
// arrays, boxes and fields of a class. Every float is compared by its bits.
// rows: plain gc-debug no-inline interp interp-optimised cpu-baseline
// expect-exit: 0
// expect-stdout: vectors ok
// expect-stdout: quaternions ok
// expect-stdout: planes ok
.assembly extern System.Private.CoreLib {}
.assembly GeometryTypes {}
.class public auto ansi beforefieldinit Holder extends [System.Private.CoreLib]System.Object {
  .field public valuetype [System.Private.CoreLib]System.Numerics.Vector4 Value
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Report(string name, int32 bad) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brtrue.s BAD
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  BAD:
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // 0 when the two floats have the same bits, else 1 with the case named.
  .method public hidebysig static int32 Same(string name, float32 got, float32 want) cil managed {
    ldarga.s got
    conv.u
    ldind.i4
    ldarga.s want
    conv.u
    ldind.i4
    beq.s OK
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr " differs\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  OK:
    ldc.i4.0
    ret
  }
  .method public hidebysig static int32 SameBool(string name, bool got, bool want) cil managed {
    ldarg.1
    ldarg.2
    beq.s OK
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr " differs\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  OK:
    ldc.i4.0
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .maxstack 16
    .locals init (int32 bad, int32 failed, float32 nan, valuetype [System.Private.CoreLib]System.Numerics.Vector2 tmp2,
                  valuetype [System.Private.CoreLib]System.Numerics.Vector3 tmp3, valuetype [System.Private.CoreLib]System.Numerics.Vector4 tmp4,
                  valuetype [System.Private.CoreLib]System.Numerics.Quaternion tmpQ, valuetype [System.Private.CoreLib]System.Numerics.Plane tmpP,
                  valuetype [System.Private.CoreLib]System.Numerics.Vector4[] arr)
    ldc.r4 0.0
    dup
    div
    stloc nan
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    ldc.r4 5.0
    ldc.r4 6.0
    ldc.r4 7.0
    ldc.r4 8.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Vector4 [System.Private.CoreLib]System.Numerics.Vector4::op_Addition(valuetype [System.Private.CoreLib]System.Numerics.Vector4, valuetype [System.Private.CoreLib]System.Numerics.Vector4)
    stloc tmp4
    ldstr "add4.X"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
    ldc.r4 6.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "add4.Y"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
    ldc.r4 8.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "add4.Z"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
    ldc.r4 10.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "add4.W"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
    ldc.r4 12.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    ldc.r4 5.0
    ldc.r4 7.0
    ldc.r4 9.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Vector3 [System.Private.CoreLib]System.Numerics.Vector3::Subtract(valuetype [System.Private.CoreLib]System.Numerics.Vector3, valuetype [System.Private.CoreLib]System.Numerics.Vector3)
    stloc tmp3
    ldstr "sub3.X"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::X
    ldc.r4 -4.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "sub3.Y"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Y
    ldc.r4 -5.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "sub3.Z"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Z
    ldc.r4 -6.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 3.0
    ldc.r4 -2.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    ldc.r4 4.0
    ldc.r4 5.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Vector2 [System.Private.CoreLib]System.Numerics.Vector2::op_Multiply(valuetype [System.Private.CoreLib]System.Numerics.Vector2, valuetype [System.Private.CoreLib]System.Numerics.Vector2)
    stloc tmp2
    ldstr "mul2.X"
    ldloca tmp2
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector2::X
    ldc.r4 12.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "mul2.Y"
    ldloca tmp2
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector2::Y
    ldc.r4 -10.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    ldc.r4 2.0
    call valuetype [System.Private.CoreLib]System.Numerics.Vector4 [System.Private.CoreLib]System.Numerics.Vector4::op_Multiply(valuetype [System.Private.CoreLib]System.Numerics.Vector4, float32)
    stloc tmp4
    ldstr "scale4.X"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
    ldc.r4 2.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "scale4.Y"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
    ldc.r4 4.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "scale4.Z"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
    ldc.r4 6.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "scale4.W"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
    ldc.r4 8.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 -1.0
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Vector3 [System.Private.CoreLib]System.Numerics.Vector3::Multiply(float32, valuetype [System.Private.CoreLib]System.Numerics.Vector3)
    stloc tmp3
    ldstr "scale-left3.X"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::X
    ldc.r4 -1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "scale-left3.Y"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Y
    ldc.r4 -2.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "scale-left3.Z"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Z
    ldc.r4 -3.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    ldc.r4 2.0
    call valuetype [System.Private.CoreLib]System.Numerics.Vector4 [System.Private.CoreLib]System.Numerics.Vector4::op_Division(valuetype [System.Private.CoreLib]System.Numerics.Vector4, float32)
    stloc tmp4
    ldstr "div4.X"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
    ldc.r4 0.5
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "div4.Y"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
    ldc.r4 1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "div4.Z"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
    ldc.r4 1.5
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "div4.W"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
    ldc.r4 2.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 1.0
    ldc.r4 -1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    ldc.r4 0.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Vector2 [System.Private.CoreLib]System.Numerics.Vector2::Divide(valuetype [System.Private.CoreLib]System.Numerics.Vector2, valuetype [System.Private.CoreLib]System.Numerics.Vector2)
    stloc tmp2
    ldstr "divv2.X"
    ldloca tmp2
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector2::X
    ldc.r4 1.0
    ldc.r4 0.0
    div
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "divv2.Y"
    ldloca tmp2
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector2::Y
    ldc.r4 -0.25
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 0.0
    ldc.r4 1.0
    ldc.r4 -2.0
    ldc.r4 3.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Vector4 [System.Private.CoreLib]System.Numerics.Vector4::op_UnaryNegation(valuetype [System.Private.CoreLib]System.Numerics.Vector4)
    stloc tmp4
    ldstr "negate4.X"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
    ldc.r4 -0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "negate4.Y"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
    ldc.r4 -1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "negate4.Z"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
    ldc.r4 2.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "negate4.W"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
    ldc.r4 -3.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 1.0
    ldloc nan
    ldc.r4 -0.0
    ldc.r4 5.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    ldloc nan
    ldc.r4 2.0
    ldc.r4 0.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Vector4 [System.Private.CoreLib]System.Numerics.Vector4::Min(valuetype [System.Private.CoreLib]System.Numerics.Vector4, valuetype [System.Private.CoreLib]System.Numerics.Vector4)
    stloc tmp4
    ldstr "min4.X"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
    ldloc nan
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "min4.Y"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
    ldc.r4 2.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "min4.Z"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "min4.W"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
    ldc.r4 4.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 1.0
    ldloc nan
    ldc.r4 0.0
    ldc.r4 5.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    ldloc nan
    ldc.r4 2.0
    ldc.r4 -0.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Vector4 [System.Private.CoreLib]System.Numerics.Vector4::Max(valuetype [System.Private.CoreLib]System.Numerics.Vector4, valuetype [System.Private.CoreLib]System.Numerics.Vector4)
    stloc tmp4
    ldstr "max4.X"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
    ldloc nan
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "max4.Y"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
    ldc.r4 2.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "max4.Z"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
    ldc.r4 -0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "max4.W"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
    ldc.r4 5.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 -0.0
    ldc.r4 -3.0
    ldc.r4 2.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Vector3 [System.Private.CoreLib]System.Numerics.Vector3::Abs(valuetype [System.Private.CoreLib]System.Numerics.Vector3)
    stloc tmp3
    ldstr "abs3.X"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::X
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "abs3.Y"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Y
    ldc.r4 3.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "abs3.Z"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Z
    ldc.r4 2.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 16.0
    ldc.r4 -0.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Vector2 [System.Private.CoreLib]System.Numerics.Vector2::SquareRoot(valuetype [System.Private.CoreLib]System.Numerics.Vector2)
    stloc tmp2
    ldstr "sqrt2.X"
    ldloca tmp2
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector2::X
    ldc.r4 4.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "sqrt2.Y"
    ldloca tmp2
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector2::Y
    ldc.r4 -0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 5.0
    ldc.r4 -5.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    ldc.r4 0.0
    ldc.r4 0.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    ldc.r4 1.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Vector2 [System.Private.CoreLib]System.Numerics.Vector2::Clamp(valuetype [System.Private.CoreLib]System.Numerics.Vector2, valuetype [System.Private.CoreLib]System.Numerics.Vector2, valuetype [System.Private.CoreLib]System.Numerics.Vector2)
    stloc tmp2
    ldstr "clamp2.X"
    ldloca tmp2
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector2::X
    ldc.r4 1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "clamp2.Y"
    ldloca tmp2
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector2::Y
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 0.0
    ldc.r4 0.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    ldc.r4 10.0
    ldc.r4 20.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    ldc.r4 0.25
    call valuetype [System.Private.CoreLib]System.Numerics.Vector2 [System.Private.CoreLib]System.Numerics.Vector2::Lerp(valuetype [System.Private.CoreLib]System.Numerics.Vector2, valuetype [System.Private.CoreLib]System.Numerics.Vector2, float32)
    stloc tmp2
    ldstr "lerp2.X"
    ldloca tmp2
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector2::X
    ldc.r4 2.5
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "lerp2.Y"
    ldloca tmp2
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector2::Y
    ldc.r4 5.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    ldc.r4 4.0
    ldc.r4 5.0
    ldc.r4 6.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Vector3 [System.Private.CoreLib]System.Numerics.Vector3::Cross(valuetype [System.Private.CoreLib]System.Numerics.Vector3, valuetype [System.Private.CoreLib]System.Numerics.Vector3)
    stloc tmp3
    ldstr "cross3.X"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::X
    ldc.r4 -3.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "cross3.Y"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Y
    ldc.r4 6.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "cross3.Z"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Z
    ldc.r4 -3.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 3.0
    ldc.r4 0.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Vector3 [System.Private.CoreLib]System.Numerics.Vector3::Normalize(valuetype [System.Private.CoreLib]System.Numerics.Vector3)
    stloc tmp3
    ldstr "normalize3.X"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::X
    ldc.r4 0.6
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "normalize3.Y"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Y
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "normalize3.Z"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Z
    ldc.r4 0.8
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    call valuetype [System.Private.CoreLib]System.Numerics.Vector4 [System.Private.CoreLib]System.Numerics.Vector4::get_UnitZ()
    stloc tmp4
    ldstr "unitz4.X"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "unitz4.Y"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "unitz4.Z"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
    ldc.r4 1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "unitz4.W"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    call valuetype [System.Private.CoreLib]System.Numerics.Vector3 [System.Private.CoreLib]System.Numerics.Vector3::get_One()
    stloc tmp3
    ldstr "one3.X"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::X
    ldc.r4 1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "one3.Y"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Y
    ldc.r4 1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "one3.Z"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Z
    ldc.r4 1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 1.0
    ldc.r4 2.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    ldc.r4 3.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(valuetype [System.Private.CoreLib]System.Numerics.Vector2, float32, float32)
    stloc tmp4
    ldstr "widen4.X"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
    ldc.r4 1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "widen4.Y"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
    ldc.r4 2.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "widen4.Z"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
    ldc.r4 3.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "widen4.W"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
    ldc.r4 4.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 1.0
    ldc.r4 2.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    ldc.r4 3.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(valuetype [System.Private.CoreLib]System.Numerics.Vector2, float32)
    stloc tmp3
    ldstr "widen3.X"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::X
    ldc.r4 1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "widen3.Y"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Y
    ldc.r4 2.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "widen3.Z"
    ldloca tmp3
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Z
    ldc.r4 3.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 7.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32)
    stloc tmp4
    ldstr "splat4.X"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
    ldc.r4 7.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "splat4.Y"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
    ldc.r4 7.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "splat4.Z"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
    ldc.r4 7.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "splat4.W"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
    ldc.r4 7.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "dot3"
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    ldc.r4 4.0
    ldc.r4 5.0
    ldc.r4 6.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    call float32 [System.Private.CoreLib]System.Numerics.Vector3::Dot(valuetype [System.Private.CoreLib]System.Numerics.Vector3, valuetype [System.Private.CoreLib]System.Numerics.Vector3)
    ldc.r4 32.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "length2"
    ldc.r4 3.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    stloc tmp2
    ldloca tmp2
    call instance float32 [System.Private.CoreLib]System.Numerics.Vector2::Length()
    ldc.r4 5.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "lengthsq4"
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 2.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    stloc tmp4
    ldloca tmp4
    call instance float32 [System.Private.CoreLib]System.Numerics.Vector4::LengthSquared()
    ldc.r4 25.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "distance2"
    ldc.r4 1.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    ldc.r4 4.0
    ldc.r4 5.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    call float32 [System.Private.CoreLib]System.Numerics.Vector2::Distance(valuetype [System.Private.CoreLib]System.Numerics.Vector2, valuetype [System.Private.CoreLib]System.Numerics.Vector2)
    ldc.r4 5.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "distancesq3"
    ldc.r4 1.0
    ldc.r4 1.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    ldc.r4 4.0
    ldc.r4 5.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    call float32 [System.Private.CoreLib]System.Numerics.Vector3::DistanceSquared(valuetype [System.Private.CoreLib]System.Numerics.Vector3, valuetype [System.Private.CoreLib]System.Numerics.Vector3)
    ldc.r4 25.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "eq-zeros"
    ldc.r4 -0.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    ldc.r4 0.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    call bool [System.Private.CoreLib]System.Numerics.Vector2::op_Equality(valuetype [System.Private.CoreLib]System.Numerics.Vector2, valuetype [System.Private.CoreLib]System.Numerics.Vector2)
    ldc.i4.1
    call int32 Program::SameBool(string, bool, bool)
    ldloc bad
    add
    stloc bad
    ldstr "eq-nan"
    ldc.r4 0.0
    ldloc nan
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    ldc.r4 0.0
    ldloc nan
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    call bool [System.Private.CoreLib]System.Numerics.Vector2::op_Equality(valuetype [System.Private.CoreLib]System.Numerics.Vector2, valuetype [System.Private.CoreLib]System.Numerics.Vector2)
    ldc.i4.0
    call int32 Program::SameBool(string, bool, bool)
    ldloc bad
    add
    stloc bad
    ldstr "ne-lane"
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    ldc.r4 5.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    call bool [System.Private.CoreLib]System.Numerics.Vector4::op_Inequality(valuetype [System.Private.CoreLib]System.Numerics.Vector4, valuetype [System.Private.CoreLib]System.Numerics.Vector4)
    ldc.i4.1
    call int32 Program::SameBool(string, bool, bool)
    ldloc bad
    add
    stloc bad
    ldstr "equals-boxed"
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    stloc tmp3
    ldloca tmp3
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    box [System.Private.CoreLib]System.Numerics.Vector3
    call instance bool [System.Private.CoreLib]System.Numerics.Vector3::Equals(object)
    ldc.i4.1
    call int32 Program::SameBool(string, bool, bool)
    ldloc bad
    add
    stloc bad
    ldstr "equals-other-type"
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    stloc tmp3
    ldloca tmp3
    ldc.i4.1
    box [System.Private.CoreLib]System.Int32
    call instance bool [System.Private.CoreLib]System.Numerics.Vector3::Equals(object)
    ldc.i4.0
    call int32 Program::SameBool(string, bool, bool)
    ldloc bad
    add
    stloc bad
    ldstr "hash-zeros"
    ldc.r4 -0.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    stloc tmp2
    ldloca tmp2
    call instance int32 [System.Private.CoreLib]System.Numerics.Vector2::GetHashCode()
    ldc.r4 0.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector2::.ctor(float32, float32)
    stloc tmp2
    ldloca tmp2
    call instance int32 [System.Private.CoreLib]System.Numerics.Vector2::GetHashCode()
    ceq
    ldc.i4.1
    call int32 Program::SameBool(string, bool, bool)
    ldloc bad
    add
    stloc bad
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    ldc.r4 4.0
    ldc.r4 3.0
    ldc.r4 2.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Vector4 [System.Private.CoreLib]System.Numerics.Vector4::op_Subtraction(valuetype [System.Private.CoreLib]System.Numerics.Vector4, valuetype [System.Private.CoreLib]System.Numerics.Vector4)
    stloc tmp4
    ldstr "sub4.X"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
    ldc.r4 -3.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "sub4.Y"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
    ldc.r4 -1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "sub4.Z"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
    ldc.r4 1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "sub4.W"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
    ldc.r4 3.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 1.0
    ldc.r4 -2.0
    ldc.r4 3.0
    ldloc nan
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    ldc.r4 4.0
    ldc.r4 3.0
    ldc.r4 -0.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Vector4 [System.Private.CoreLib]System.Numerics.Vector4::op_Multiply(valuetype [System.Private.CoreLib]System.Numerics.Vector4, valuetype [System.Private.CoreLib]System.Numerics.Vector4)
    stloc tmp4
    ldstr "mul4.X"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
    ldc.r4 4.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "mul4.Y"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
    ldc.r4 -6.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "mul4.Z"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
    ldc.r4 -0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "mul4.W"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
    ldloc nan
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 1.0
    ldc.r4 -2.0
    ldc.r4 3.0
    ldc.r4 0.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    ldc.r4 4.0
    ldc.r4 0.0
    ldc.r4 -0.0
    ldc.r4 0.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Vector4 [System.Private.CoreLib]System.Numerics.Vector4::op_Division(valuetype [System.Private.CoreLib]System.Numerics.Vector4, valuetype [System.Private.CoreLib]System.Numerics.Vector4)
    stloc tmp4
    ldstr "divv4.X"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
    ldc.r4 0.25
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "divv4.Y"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
    ldc.r4 -1.0
    ldc.r4 0.0
    div
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "divv4.Z"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
    ldc.r4 -3.0
    ldc.r4 0.0
    div
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "divv4.W"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
    ldloc nan
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    call valuetype [System.Private.CoreLib]System.Numerics.Vector4 [System.Private.CoreLib]System.Numerics.Vector4::get_One()
    stloc tmp4
    ldstr "one4.X"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
    ldc.r4 1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "one4.Y"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
    ldc.r4 1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "one4.Z"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
    ldc.r4 1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "one4.W"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
    ldc.r4 1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    call valuetype [System.Private.CoreLib]System.Numerics.Vector4 [System.Private.CoreLib]System.Numerics.Vector4::get_Zero()
    stloc tmp4
    ldstr "zero4.X"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "zero4.Y"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "zero4.Z"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "zero4.W"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "eq4-zeros"
    ldc.r4 -0.0
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    ldc.r4 0.0
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    call bool [System.Private.CoreLib]System.Numerics.Vector4::op_Equality(valuetype [System.Private.CoreLib]System.Numerics.Vector4, valuetype [System.Private.CoreLib]System.Numerics.Vector4)
    ldc.i4.1
    call int32 Program::SameBool(string, bool, bool)
    ldloc bad
    add
    stloc bad
    ldstr "eq4-nan"
    ldc.r4 0.0
    ldc.r4 1.0
    ldc.r4 2.0
    ldloc nan
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    ldc.r4 0.0
    ldc.r4 1.0
    ldc.r4 2.0
    ldloc nan
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    call bool [System.Private.CoreLib]System.Numerics.Vector4::op_Equality(valuetype [System.Private.CoreLib]System.Numerics.Vector4, valuetype [System.Private.CoreLib]System.Numerics.Vector4)
    ldc.i4.0
    call int32 Program::SameBool(string, bool, bool)
    ldloc bad
    add
    stloc bad
    ldstr "eq4-lane"
    ldc.r4 0.0
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    ldc.r4 0.0
    ldc.r4 1.0
    ldc.r4 5.0
    ldc.r4 3.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    call bool [System.Private.CoreLib]System.Numerics.Vector4::op_Equality(valuetype [System.Private.CoreLib]System.Numerics.Vector4, valuetype [System.Private.CoreLib]System.Numerics.Vector4)
    ldc.i4.0
    call int32 Program::SameBool(string, bool, bool)
    ldloc bad
    add
    stloc bad
    ldc.i4.3
    newarr [System.Private.CoreLib]System.Numerics.Vector4
    stloc arr
    ldloc arr
    ldc.i4.2
    ldc.r4 9.0
    ldc.r4 8.0
    ldc.r4 7.0
    ldc.r4 6.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    stelem valuetype [System.Private.CoreLib]System.Numerics.Vector4
    ldloc arr
    ldc.i4.2
    ldelem valuetype [System.Private.CoreLib]System.Numerics.Vector4
    ldloc arr
    ldc.i4.2
    ldelema [System.Private.CoreLib]System.Numerics.Vector4
    ldobj valuetype [System.Private.CoreLib]System.Numerics.Vector4
    call valuetype [System.Private.CoreLib]System.Numerics.Vector4 [System.Private.CoreLib]System.Numerics.Vector4::Add(valuetype [System.Private.CoreLib]System.Numerics.Vector4, valuetype [System.Private.CoreLib]System.Numerics.Vector4)
    box [System.Private.CoreLib]System.Numerics.Vector4
    unbox.any [System.Private.CoreLib]System.Numerics.Vector4
    stloc tmp4
    ldstr "array4.X"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
    ldc.r4 18.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "array4.Y"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
    ldc.r4 16.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "array4.Z"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
    ldc.r4 14.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "array4.W"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
    ldc.r4 12.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    newobj instance void Holder::.ctor()
    dup
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    stfld valuetype [System.Private.CoreLib]System.Numerics.Vector4 Holder::Value
    ldfld valuetype [System.Private.CoreLib]System.Numerics.Vector4 Holder::Value
    stloc tmp4
    ldstr "field4.X"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
    ldc.r4 1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "field4.Y"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
    ldc.r4 2.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "field4.Z"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
    ldc.r4 3.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "field4.W"
    ldloca tmp4
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
    ldc.r4 4.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "vectors"
    ldloc bad
    call int32 Program::Report(string, int32)
    ldloc failed
    add
    stloc failed
    ldc.i4.0
    stloc bad
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
    ldc.r4 5.0
    ldc.r4 6.0
    ldc.r4 7.0
    ldc.r4 8.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Quaternion [System.Private.CoreLib]System.Numerics.Quaternion::op_Multiply(valuetype [System.Private.CoreLib]System.Numerics.Quaternion, valuetype [System.Private.CoreLib]System.Numerics.Quaternion)
    stloc tmpQ
    ldstr "qmul.X"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::X
    ldc.r4 24.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qmul.Y"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::Y
    ldc.r4 48.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qmul.Z"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::Z
    ldc.r4 48.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qmul.W"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::W
    ldc.r4 -6.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
    ldc.r4 5.0
    ldc.r4 6.0
    ldc.r4 7.0
    ldc.r4 8.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Quaternion [System.Private.CoreLib]System.Numerics.Quaternion::Concatenate(valuetype [System.Private.CoreLib]System.Numerics.Quaternion, valuetype [System.Private.CoreLib]System.Numerics.Quaternion)
    stloc tmpQ
    ldstr "qconcat.X"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::X
    ldc.r4 32.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qconcat.Y"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::Y
    ldc.r4 32.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qconcat.Z"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::Z
    ldc.r4 56.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qconcat.W"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::W
    ldc.r4 -6.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
    ldc.r4 5.0
    ldc.r4 6.0
    ldc.r4 7.0
    ldc.r4 8.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Quaternion [System.Private.CoreLib]System.Numerics.Quaternion::op_Addition(valuetype [System.Private.CoreLib]System.Numerics.Quaternion, valuetype [System.Private.CoreLib]System.Numerics.Quaternion)
    stloc tmpQ
    ldstr "qadd.X"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::X
    ldc.r4 6.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qadd.Y"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::Y
    ldc.r4 8.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qadd.Z"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::Z
    ldc.r4 10.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qadd.W"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::W
    ldc.r4 12.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Quaternion [System.Private.CoreLib]System.Numerics.Quaternion::Conjugate(valuetype [System.Private.CoreLib]System.Numerics.Quaternion)
    stloc tmpQ
    ldstr "qconj.X"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::X
    ldc.r4 -1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qconj.Y"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::Y
    ldc.r4 -2.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qconj.Z"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::Z
    ldc.r4 -3.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qconj.W"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::W
    ldc.r4 4.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 0.0
    ldc.r4 0.0
    ldc.r4 0.0
    ldc.r4 2.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Quaternion [System.Private.CoreLib]System.Numerics.Quaternion::Inverse(valuetype [System.Private.CoreLib]System.Numerics.Quaternion)
    stloc tmpQ
    ldstr "qinverse.X"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::X
    ldc.r4 -0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qinverse.Y"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::Y
    ldc.r4 -0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qinverse.Z"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::Z
    ldc.r4 -0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qinverse.W"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::W
    ldc.r4 0.5
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 0.0
    ldc.r4 3.0
    ldc.r4 0.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Quaternion [System.Private.CoreLib]System.Numerics.Quaternion::Normalize(valuetype [System.Private.CoreLib]System.Numerics.Quaternion)
    stloc tmpQ
    ldstr "qnormalize.X"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::X
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qnormalize.Y"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::Y
    ldc.r4 0.6
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qnormalize.Z"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::Z
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qnormalize.W"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::W
    ldc.r4 0.8
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 0.0
    ldc.r4 0.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    ldc.r4 0.0
    call valuetype [System.Private.CoreLib]System.Numerics.Quaternion [System.Private.CoreLib]System.Numerics.Quaternion::CreateFromAxisAngle(valuetype [System.Private.CoreLib]System.Numerics.Vector3, float32)
    stloc tmpQ
    ldstr "qaxis.X"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::X
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qaxis.Y"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::Y
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qaxis.Z"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::Z
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qaxis.W"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::W
    ldc.r4 1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    call valuetype [System.Private.CoreLib]System.Numerics.Quaternion [System.Private.CoreLib]System.Numerics.Quaternion::get_Identity()
    stloc tmpQ
    ldstr "qidentity.X"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::X
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qidentity.Y"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::Y
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qidentity.Z"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::Z
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qidentity.W"
    ldloca tmpQ
    ldfld float32 [System.Private.CoreLib]System.Numerics.Quaternion::W
    ldc.r4 1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qlength"
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 2.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
    stloc tmpQ
    ldloca tmpQ
    call instance float32 [System.Private.CoreLib]System.Numerics.Quaternion::Length()
    ldc.r4 5.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qdot"
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
    ldc.r4 5.0
    ldc.r4 6.0
    ldc.r4 7.0
    ldc.r4 8.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
    call float32 [System.Private.CoreLib]System.Numerics.Quaternion::Dot(valuetype [System.Private.CoreLib]System.Numerics.Quaternion, valuetype [System.Private.CoreLib]System.Numerics.Quaternion)
    ldc.r4 70.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "qisidentity"
    call valuetype [System.Private.CoreLib]System.Numerics.Quaternion [System.Private.CoreLib]System.Numerics.Quaternion::get_Identity()
    stloc tmpQ
    ldloca tmpQ
    call instance bool [System.Private.CoreLib]System.Numerics.Quaternion::get_IsIdentity()
    ldc.i4.1
    call int32 Program::SameBool(string, bool, bool)
    ldloc bad
    add
    stloc bad
    ldstr "qne"
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
    call bool [System.Private.CoreLib]System.Numerics.Quaternion::op_Inequality(valuetype [System.Private.CoreLib]System.Numerics.Quaternion, valuetype [System.Private.CoreLib]System.Numerics.Quaternion)
    ldc.i4.0
    call int32 Program::SameBool(string, bool, bool)
    ldloc bad
    add
    stloc bad
    ldstr "quaternions"
    ldloc bad
    call int32 Program::Report(string, int32)
    ldloc failed
    add
    stloc failed
    ldc.i4.0
    stloc bad
    ldc.r4 0.0
    ldc.r4 0.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    ldc.r4 1.0
    ldc.r4 0.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    ldc.r4 0.0
    ldc.r4 1.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Plane [System.Private.CoreLib]System.Numerics.Plane::CreateFromVertices(valuetype [System.Private.CoreLib]System.Numerics.Vector3, valuetype [System.Private.CoreLib]System.Numerics.Vector3, valuetype [System.Private.CoreLib]System.Numerics.Vector3)
    stloc tmpP
    ldstr "vertices.X"
    ldloca tmpP
    ldflda valuetype [System.Private.CoreLib]System.Numerics.Vector3 [System.Private.CoreLib]System.Numerics.Plane::Normal
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::X
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "vertices.Y"
    ldloca tmpP
    ldflda valuetype [System.Private.CoreLib]System.Numerics.Vector3 [System.Private.CoreLib]System.Numerics.Plane::Normal
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Y
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "vertices.Z"
    ldloca tmpP
    ldflda valuetype [System.Private.CoreLib]System.Numerics.Vector3 [System.Private.CoreLib]System.Numerics.Plane::Normal
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Z
    ldc.r4 1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "vertices.D"
    ldloca tmpP
    ldfld float32 [System.Private.CoreLib]System.Numerics.Plane::D
    ldc.r4 -1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 0.0
    ldc.r4 0.0
    ldc.r4 2.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Plane::.ctor(float32, float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Plane [System.Private.CoreLib]System.Numerics.Plane::Normalize(valuetype [System.Private.CoreLib]System.Numerics.Plane)
    stloc tmpP
    ldstr "pnormalize.X"
    ldloca tmpP
    ldflda valuetype [System.Private.CoreLib]System.Numerics.Vector3 [System.Private.CoreLib]System.Numerics.Plane::Normal
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::X
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "pnormalize.Y"
    ldloca tmpP
    ldflda valuetype [System.Private.CoreLib]System.Numerics.Vector3 [System.Private.CoreLib]System.Numerics.Plane::Normal
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Y
    ldc.r4 0.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "pnormalize.Z"
    ldloca tmpP
    ldflda valuetype [System.Private.CoreLib]System.Numerics.Vector3 [System.Private.CoreLib]System.Numerics.Plane::Normal
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Z
    ldc.r4 1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "pnormalize.D"
    ldloca tmpP
    ldfld float32 [System.Private.CoreLib]System.Numerics.Plane::D
    ldc.r4 2.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldc.r4 1.0
    ldc.r4 2.0
    ldc.r4 3.0
    ldc.r4 4.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    newobj instance void [System.Private.CoreLib]System.Numerics.Plane::.ctor(valuetype [System.Private.CoreLib]System.Numerics.Vector4)
    stloc tmpP
    ldstr "pfrom4.X"
    ldloca tmpP
    ldflda valuetype [System.Private.CoreLib]System.Numerics.Vector3 [System.Private.CoreLib]System.Numerics.Plane::Normal
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::X
    ldc.r4 1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "pfrom4.Y"
    ldloca tmpP
    ldflda valuetype [System.Private.CoreLib]System.Numerics.Vector3 [System.Private.CoreLib]System.Numerics.Plane::Normal
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Y
    ldc.r4 2.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "pfrom4.Z"
    ldloca tmpP
    ldflda valuetype [System.Private.CoreLib]System.Numerics.Vector3 [System.Private.CoreLib]System.Numerics.Plane::Normal
    ldfld float32 [System.Private.CoreLib]System.Numerics.Vector3::Z
    ldc.r4 3.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "pfrom4.D"
    ldloca tmpP
    ldfld float32 [System.Private.CoreLib]System.Numerics.Plane::D
    ldc.r4 4.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "dotcoordinate"
    ldc.r4 0.0
    ldc.r4 0.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    ldc.r4 1.0
    ldc.r4 0.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    ldc.r4 0.0
    ldc.r4 1.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Plane [System.Private.CoreLib]System.Numerics.Plane::CreateFromVertices(valuetype [System.Private.CoreLib]System.Numerics.Vector3, valuetype [System.Private.CoreLib]System.Numerics.Vector3, valuetype [System.Private.CoreLib]System.Numerics.Vector3)
    ldc.r4 5.0
    ldc.r4 5.0
    ldc.r4 3.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    call float32 [System.Private.CoreLib]System.Numerics.Plane::DotCoordinate(valuetype [System.Private.CoreLib]System.Numerics.Plane, valuetype [System.Private.CoreLib]System.Numerics.Vector3)
    ldc.r4 2.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "dotnormal"
    ldc.r4 0.0
    ldc.r4 0.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    ldc.r4 1.0
    ldc.r4 0.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    ldc.r4 0.0
    ldc.r4 1.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Plane [System.Private.CoreLib]System.Numerics.Plane::CreateFromVertices(valuetype [System.Private.CoreLib]System.Numerics.Vector3, valuetype [System.Private.CoreLib]System.Numerics.Vector3, valuetype [System.Private.CoreLib]System.Numerics.Vector3)
    ldc.r4 5.0
    ldc.r4 5.0
    ldc.r4 3.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    call float32 [System.Private.CoreLib]System.Numerics.Plane::DotNormal(valuetype [System.Private.CoreLib]System.Numerics.Plane, valuetype [System.Private.CoreLib]System.Numerics.Vector3)
    ldc.r4 3.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "dot4"
    ldc.r4 0.0
    ldc.r4 0.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    ldc.r4 1.0
    ldc.r4 0.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    ldc.r4 0.0
    ldc.r4 1.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Plane [System.Private.CoreLib]System.Numerics.Plane::CreateFromVertices(valuetype [System.Private.CoreLib]System.Numerics.Vector3, valuetype [System.Private.CoreLib]System.Numerics.Vector3, valuetype [System.Private.CoreLib]System.Numerics.Vector3)
    ldc.r4 1.0
    ldc.r4 1.0
    ldc.r4 1.0
    ldc.r4 2.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    call float32 [System.Private.CoreLib]System.Numerics.Plane::Dot(valuetype [System.Private.CoreLib]System.Numerics.Plane, valuetype [System.Private.CoreLib]System.Numerics.Vector4)
    ldc.r4 -1.0
    call int32 Program::Same(string, float32, float32)
    ldloc bad
    add
    stloc bad
    ldstr "peq"
    ldc.r4 0.0
    ldc.r4 0.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    ldc.r4 1.0
    ldc.r4 0.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    ldc.r4 0.0
    ldc.r4 1.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    call valuetype [System.Private.CoreLib]System.Numerics.Plane [System.Private.CoreLib]System.Numerics.Plane::CreateFromVertices(valuetype [System.Private.CoreLib]System.Numerics.Vector3, valuetype [System.Private.CoreLib]System.Numerics.Vector3, valuetype [System.Private.CoreLib]System.Numerics.Vector3)
    ldc.r4 0.0
    ldc.r4 0.0
    ldc.r4 1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector3::.ctor(float32, float32, float32)
    ldc.r4 -1.0
    newobj instance void [System.Private.CoreLib]System.Numerics.Plane::.ctor(valuetype [System.Private.CoreLib]System.Numerics.Vector3, float32)
    call bool [System.Private.CoreLib]System.Numerics.Plane::op_Equality(valuetype [System.Private.CoreLib]System.Numerics.Plane, valuetype [System.Private.CoreLib]System.Numerics.Plane)
    ldc.i4.1
    call int32 Program::SameBool(string, bool, bool)
    ldloc bad
    add
    stloc bad
    ldstr "planes"
    ldloc bad
    call int32 Program::Report(string, int32)
    ldloc failed
    add
    stloc failed
    ldc.i4.0
    stloc bad
    ldloc failed
    ret
  }
}
