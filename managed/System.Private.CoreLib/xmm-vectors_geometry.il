// System.Numerics.Vector2, Vector3, Vector4, Quaternion and Plane: single-precision
// geometry types with software bodies (named to sort after the older sources,
// so that their tokens stay as they were).
.namespace System.Numerics {
  // 2 single-precision lanes, with software bodies lane by lane.
  .class public sequential ansi sealed beforefieldinit Vector2 extends System.ValueType {
    .field public float32 X
    .field public float32 Y
    .method public hidebysig specialname rtspecialname instance void .ctor(float32 x, float32 y) cil managed {
      ldarg.0
      ldarg.1
      stfld float32 System.Numerics.Vector2::X
      ldarg.0
      ldarg.2
      stfld float32 System.Numerics.Vector2::Y
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(float32 'value') cil managed {
      ldarg.0
      ldarg.1
      stfld float32 System.Numerics.Vector2::X
      ldarg.0
      ldarg.1
      stfld float32 System.Numerics.Vector2::Y
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector2 get_Zero() cil managed {
      ldc.r4 0.0
      ldc.r4 0.0
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector2 get_One() cil managed {
      ldc.r4 1.0
      ldc.r4 1.0
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector2 get_UnitX() cil managed {
      ldc.r4 1.0
      ldc.r4 0.0
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector2 get_UnitY() cil managed {
      ldc.r4 0.0
      ldc.r4 1.0
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector2 op_Addition(valuetype System.Numerics.Vector2 left, valuetype System.Numerics.Vector2 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::X
      add
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::Y
      add
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector2 Add(valuetype System.Numerics.Vector2 left, valuetype System.Numerics.Vector2 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::X
      add
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::Y
      add
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector2 op_Subtraction(valuetype System.Numerics.Vector2 left, valuetype System.Numerics.Vector2 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::X
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::Y
      sub
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector2 Subtract(valuetype System.Numerics.Vector2 left, valuetype System.Numerics.Vector2 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::X
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::Y
      sub
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector2 op_Multiply(valuetype System.Numerics.Vector2 left, valuetype System.Numerics.Vector2 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::X
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::Y
      mul
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector2 Multiply(valuetype System.Numerics.Vector2 left, valuetype System.Numerics.Vector2 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::X
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::Y
      mul
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector2 op_Division(valuetype System.Numerics.Vector2 left, valuetype System.Numerics.Vector2 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::X
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::Y
      div
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector2 Divide(valuetype System.Numerics.Vector2 left, valuetype System.Numerics.Vector2 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::X
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::Y
      div
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector2 op_Multiply(valuetype System.Numerics.Vector2 left, float32 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::X
      ldarg.1
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::Y
      ldarg.1
      mul
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector2 op_Multiply(float32 left, valuetype System.Numerics.Vector2 right) cil managed {
      ldarg.0
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::X
      mul
      ldarg.0
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::Y
      mul
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector2 Multiply(valuetype System.Numerics.Vector2 left, float32 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::X
      ldarg.1
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::Y
      ldarg.1
      mul
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector2 Multiply(float32 left, valuetype System.Numerics.Vector2 right) cil managed {
      ldarg.0
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::X
      mul
      ldarg.0
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::Y
      mul
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector2 op_Division(valuetype System.Numerics.Vector2 left, float32 divisor) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::X
      ldarg.1
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::Y
      ldarg.1
      div
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector2 Divide(valuetype System.Numerics.Vector2 left, float32 divisor) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::X
      ldarg.1
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::Y
      ldarg.1
      div
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector2 op_UnaryNegation(valuetype System.Numerics.Vector2 'value') cil managed {
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector2::X
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector2::Y
      neg
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector2 Negate(valuetype System.Numerics.Vector2 'value') cil managed {
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector2::X
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector2::Y
      neg
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector2 Min(valuetype System.Numerics.Vector2 value1, valuetype System.Numerics.Vector2 value2) cil managed {
      ldarga.s value1
      ldfld float32 System.Numerics.Vector2::X
      ldarga.s value2
      ldfld float32 System.Numerics.Vector2::X
      blt.s FIRST_0
      ldarga.s value2
      ldfld float32 System.Numerics.Vector2::X
      br.s NEXT_0
    FIRST_0:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector2::X
    NEXT_0:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector2::Y
      ldarga.s value2
      ldfld float32 System.Numerics.Vector2::Y
      blt.s FIRST_1
      ldarga.s value2
      ldfld float32 System.Numerics.Vector2::Y
      br.s NEXT_1
    FIRST_1:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector2::Y
    NEXT_1:
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector2 Max(valuetype System.Numerics.Vector2 value1, valuetype System.Numerics.Vector2 value2) cil managed {
      ldarga.s value1
      ldfld float32 System.Numerics.Vector2::X
      ldarga.s value2
      ldfld float32 System.Numerics.Vector2::X
      bgt.s FIRST_0
      ldarga.s value2
      ldfld float32 System.Numerics.Vector2::X
      br.s NEXT_0
    FIRST_0:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector2::X
    NEXT_0:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector2::Y
      ldarga.s value2
      ldfld float32 System.Numerics.Vector2::Y
      bgt.s FIRST_1
      ldarga.s value2
      ldfld float32 System.Numerics.Vector2::Y
      br.s NEXT_1
    FIRST_1:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector2::Y
    NEXT_1:
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector2 Abs(valuetype System.Numerics.Vector2 'value') cil managed {
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector2::X
      call float32 System.Numerics.Vector2::AbsLane(float32)
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector2::Y
      call float32 System.Numerics.Vector2::AbsLane(float32)
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector2 SquareRoot(valuetype System.Numerics.Vector2 'value') cil managed {
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector2::X
      call float32 System.MathF::Sqrt(float32)
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector2::Y
      call float32 System.MathF::Sqrt(float32)
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector2 Clamp(valuetype System.Numerics.Vector2 value1, valuetype System.Numerics.Vector2 min, valuetype System.Numerics.Vector2 max) cil managed {
      ldarg.0
      ldarg.1
      call valuetype System.Numerics.Vector2 System.Numerics.Vector2::Max(valuetype System.Numerics.Vector2, valuetype System.Numerics.Vector2)
      ldarg.2
      call valuetype System.Numerics.Vector2 System.Numerics.Vector2::Min(valuetype System.Numerics.Vector2, valuetype System.Numerics.Vector2)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector2 Lerp(valuetype System.Numerics.Vector2 value1, valuetype System.Numerics.Vector2 value2, float32 amount) cil managed {
      ldarga.s value1
      ldfld float32 System.Numerics.Vector2::X
      ldarga.s value2
      ldfld float32 System.Numerics.Vector2::X
      ldarga.s value1
      ldfld float32 System.Numerics.Vector2::X
      sub
      ldarg.2
      mul
      add
      ldarga.s value1
      ldfld float32 System.Numerics.Vector2::Y
      ldarga.s value2
      ldfld float32 System.Numerics.Vector2::Y
      ldarga.s value1
      ldfld float32 System.Numerics.Vector2::Y
      sub
      ldarg.2
      mul
      add
      newobj instance void System.Numerics.Vector2::.ctor(float32, float32)
      ret
    }
    .method public hidebysig static float32 Dot(valuetype System.Numerics.Vector2 value1, valuetype System.Numerics.Vector2 value2) cil managed {
      ldarga.s value1
      ldfld float32 System.Numerics.Vector2::X
      ldarga.s value2
      ldfld float32 System.Numerics.Vector2::X
      mul
      ldarga.s value1
      ldfld float32 System.Numerics.Vector2::Y
      ldarga.s value2
      ldfld float32 System.Numerics.Vector2::Y
      mul
      add
      ret
    }
    .method public hidebysig instance float32 LengthSquared() cil managed {
      ldarg.0
      ldobj valuetype System.Numerics.Vector2
      dup
      call float32 System.Numerics.Vector2::Dot(valuetype System.Numerics.Vector2, valuetype System.Numerics.Vector2)
      ret
    }
    .method public hidebysig instance float32 Length() cil managed {
      ldarg.0
      call instance float32 System.Numerics.Vector2::LengthSquared()
      call float32 System.MathF::Sqrt(float32)
      ret
    }
    .method public hidebysig static float32 DistanceSquared(valuetype System.Numerics.Vector2 value1, valuetype System.Numerics.Vector2 value2) cil managed {
      ldarg.0
      ldarg.1
      call valuetype System.Numerics.Vector2 System.Numerics.Vector2::op_Subtraction(valuetype System.Numerics.Vector2, valuetype System.Numerics.Vector2)
      dup
      call float32 System.Numerics.Vector2::Dot(valuetype System.Numerics.Vector2, valuetype System.Numerics.Vector2)
      ret
    }
    .method public hidebysig static float32 Distance(valuetype System.Numerics.Vector2 value1, valuetype System.Numerics.Vector2 value2) cil managed {
      ldarg.0
      ldarg.1
      call float32 System.Numerics.Vector2::DistanceSquared(valuetype System.Numerics.Vector2, valuetype System.Numerics.Vector2)
      call float32 System.MathF::Sqrt(float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector2 Normalize(valuetype System.Numerics.Vector2 'value') cil managed {
      ldarg.0
      ldarga.s 'value'
      call instance float32 System.Numerics.Vector2::Length()
      call valuetype System.Numerics.Vector2 System.Numerics.Vector2::op_Division(valuetype System.Numerics.Vector2, float32)
      ret
    }
    .method public hidebysig specialname static bool op_Equality(valuetype System.Numerics.Vector2 left, valuetype System.Numerics.Vector2 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::X
      bne.un.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::Y
      bne.un.s DIFFERENT
      ldc.i4.1
      ret
    DIFFERENT:
      ldc.i4.0
      ret
    }
    .method public hidebysig specialname static bool op_Inequality(valuetype System.Numerics.Vector2 left, valuetype System.Numerics.Vector2 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::X
      bne.un.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Vector2::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector2::Y
      bne.un.s DIFFERENT
      ldc.i4.0
      ret
    DIFFERENT:
      ldc.i4.1
      ret
    }
    .method public hidebysig instance bool Equals(valuetype System.Numerics.Vector2 other) cil managed {
      ldarg.0
      ldobj valuetype System.Numerics.Vector2
      ldarg.1
      call bool System.Numerics.Vector2::op_Equality(valuetype System.Numerics.Vector2, valuetype System.Numerics.Vector2)
      ret
    }
    .method public hidebysig virtual instance bool Equals(object obj) cil managed {
      ldarg.1
      isinst System.Numerics.Vector2
      brtrue.s SAME_TYPE
      ldc.i4.0
      ret
    SAME_TYPE:
      ldarg.0
      ldarg.1
      unbox.any System.Numerics.Vector2
      call instance bool System.Numerics.Vector2::Equals(valuetype System.Numerics.Vector2)
      ret
    }
    .method public hidebysig virtual instance int32 GetHashCode() cil managed {
      .locals init (float32 bits, int32 hash)
      ldarg.0
      ldfld float32 System.Numerics.Vector2::X
      ldc.r4 0.0
      add
      stloc.0
      ldloca.s bits
      ldind.i4
      stloc.1
      ldarg.0
      ldfld float32 System.Numerics.Vector2::Y
      ldc.r4 0.0
      add
      stloc.0
      ldloca.s bits
      ldind.i4
      ldloc.1
      ldc.i4.s 31
      mul
      add
      stloc.1
      ldloc.1
      ret
    }
    .method assembly hidebysig static float32 AbsLane(float32 x) cil managed {
      ldarga.s x
      dup
      ldind.i4
      ldc.i4 0x7FFFFFFF
      and
      stind.i4
      ldarg.0
      ret
    }
  }
  // 3 single-precision lanes, with software bodies lane by lane.
  .class public sequential ansi sealed beforefieldinit Vector3 extends System.ValueType {
    .field public float32 X
    .field public float32 Y
    .field public float32 Z
    .method public hidebysig specialname rtspecialname instance void .ctor(float32 x, float32 y, float32 z) cil managed {
      ldarg.0
      ldarg.1
      stfld float32 System.Numerics.Vector3::X
      ldarg.0
      ldarg.2
      stfld float32 System.Numerics.Vector3::Y
      ldarg.0
      ldarg.3
      stfld float32 System.Numerics.Vector3::Z
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(float32 'value') cil managed {
      ldarg.0
      ldarg.1
      stfld float32 System.Numerics.Vector3::X
      ldarg.0
      ldarg.1
      stfld float32 System.Numerics.Vector3::Y
      ldarg.0
      ldarg.1
      stfld float32 System.Numerics.Vector3::Z
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(valuetype System.Numerics.Vector2 'value', float32 z) cil managed {
      ldarg.0
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector2::X
      stfld float32 System.Numerics.Vector3::X
      ldarg.0
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector2::Y
      stfld float32 System.Numerics.Vector3::Y
      ldarg.0
      ldarg.2
      stfld float32 System.Numerics.Vector3::Z
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector3 get_Zero() cil managed {
      ldc.r4 0.0
      ldc.r4 0.0
      ldc.r4 0.0
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector3 get_One() cil managed {
      ldc.r4 1.0
      ldc.r4 1.0
      ldc.r4 1.0
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector3 get_UnitX() cil managed {
      ldc.r4 1.0
      ldc.r4 0.0
      ldc.r4 0.0
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector3 get_UnitY() cil managed {
      ldc.r4 0.0
      ldc.r4 1.0
      ldc.r4 0.0
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector3 get_UnitZ() cil managed {
      ldc.r4 0.0
      ldc.r4 0.0
      ldc.r4 1.0
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector3 op_Addition(valuetype System.Numerics.Vector3 left, valuetype System.Numerics.Vector3 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::X
      add
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Y
      add
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Z
      add
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector3 Add(valuetype System.Numerics.Vector3 left, valuetype System.Numerics.Vector3 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::X
      add
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Y
      add
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Z
      add
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector3 op_Subtraction(valuetype System.Numerics.Vector3 left, valuetype System.Numerics.Vector3 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::X
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Y
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Z
      sub
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector3 Subtract(valuetype System.Numerics.Vector3 left, valuetype System.Numerics.Vector3 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::X
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Y
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Z
      sub
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector3 op_Multiply(valuetype System.Numerics.Vector3 left, valuetype System.Numerics.Vector3 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::X
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Y
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Z
      mul
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector3 Multiply(valuetype System.Numerics.Vector3 left, valuetype System.Numerics.Vector3 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::X
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Y
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Z
      mul
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector3 op_Division(valuetype System.Numerics.Vector3 left, valuetype System.Numerics.Vector3 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::X
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Y
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Z
      div
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector3 Divide(valuetype System.Numerics.Vector3 left, valuetype System.Numerics.Vector3 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::X
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Y
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Z
      div
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector3 op_Multiply(valuetype System.Numerics.Vector3 left, float32 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::X
      ldarg.1
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Y
      ldarg.1
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Z
      ldarg.1
      mul
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector3 op_Multiply(float32 left, valuetype System.Numerics.Vector3 right) cil managed {
      ldarg.0
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::X
      mul
      ldarg.0
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Y
      mul
      ldarg.0
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Z
      mul
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector3 Multiply(valuetype System.Numerics.Vector3 left, float32 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::X
      ldarg.1
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Y
      ldarg.1
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Z
      ldarg.1
      mul
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector3 Multiply(float32 left, valuetype System.Numerics.Vector3 right) cil managed {
      ldarg.0
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::X
      mul
      ldarg.0
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Y
      mul
      ldarg.0
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Z
      mul
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector3 op_Division(valuetype System.Numerics.Vector3 left, float32 divisor) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::X
      ldarg.1
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Y
      ldarg.1
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Z
      ldarg.1
      div
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector3 Divide(valuetype System.Numerics.Vector3 left, float32 divisor) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::X
      ldarg.1
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Y
      ldarg.1
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Z
      ldarg.1
      div
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector3 op_UnaryNegation(valuetype System.Numerics.Vector3 'value') cil managed {
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector3::X
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector3::Y
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector3::Z
      neg
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector3 Negate(valuetype System.Numerics.Vector3 'value') cil managed {
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector3::X
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector3::Y
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector3::Z
      neg
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector3 Min(valuetype System.Numerics.Vector3 value1, valuetype System.Numerics.Vector3 value2) cil managed {
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::X
      ldarga.s value2
      ldfld float32 System.Numerics.Vector3::X
      blt.s FIRST_0
      ldarga.s value2
      ldfld float32 System.Numerics.Vector3::X
      br.s NEXT_0
    FIRST_0:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::X
    NEXT_0:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::Y
      ldarga.s value2
      ldfld float32 System.Numerics.Vector3::Y
      blt.s FIRST_1
      ldarga.s value2
      ldfld float32 System.Numerics.Vector3::Y
      br.s NEXT_1
    FIRST_1:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::Y
    NEXT_1:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::Z
      ldarga.s value2
      ldfld float32 System.Numerics.Vector3::Z
      blt.s FIRST_2
      ldarga.s value2
      ldfld float32 System.Numerics.Vector3::Z
      br.s NEXT_2
    FIRST_2:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::Z
    NEXT_2:
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector3 Max(valuetype System.Numerics.Vector3 value1, valuetype System.Numerics.Vector3 value2) cil managed {
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::X
      ldarga.s value2
      ldfld float32 System.Numerics.Vector3::X
      bgt.s FIRST_0
      ldarga.s value2
      ldfld float32 System.Numerics.Vector3::X
      br.s NEXT_0
    FIRST_0:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::X
    NEXT_0:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::Y
      ldarga.s value2
      ldfld float32 System.Numerics.Vector3::Y
      bgt.s FIRST_1
      ldarga.s value2
      ldfld float32 System.Numerics.Vector3::Y
      br.s NEXT_1
    FIRST_1:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::Y
    NEXT_1:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::Z
      ldarga.s value2
      ldfld float32 System.Numerics.Vector3::Z
      bgt.s FIRST_2
      ldarga.s value2
      ldfld float32 System.Numerics.Vector3::Z
      br.s NEXT_2
    FIRST_2:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::Z
    NEXT_2:
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector3 Abs(valuetype System.Numerics.Vector3 'value') cil managed {
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector3::X
      call float32 System.Numerics.Vector2::AbsLane(float32)
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector3::Y
      call float32 System.Numerics.Vector2::AbsLane(float32)
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector3::Z
      call float32 System.Numerics.Vector2::AbsLane(float32)
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector3 SquareRoot(valuetype System.Numerics.Vector3 'value') cil managed {
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector3::X
      call float32 System.MathF::Sqrt(float32)
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector3::Y
      call float32 System.MathF::Sqrt(float32)
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector3::Z
      call float32 System.MathF::Sqrt(float32)
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector3 Clamp(valuetype System.Numerics.Vector3 value1, valuetype System.Numerics.Vector3 min, valuetype System.Numerics.Vector3 max) cil managed {
      ldarg.0
      ldarg.1
      call valuetype System.Numerics.Vector3 System.Numerics.Vector3::Max(valuetype System.Numerics.Vector3, valuetype System.Numerics.Vector3)
      ldarg.2
      call valuetype System.Numerics.Vector3 System.Numerics.Vector3::Min(valuetype System.Numerics.Vector3, valuetype System.Numerics.Vector3)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector3 Lerp(valuetype System.Numerics.Vector3 value1, valuetype System.Numerics.Vector3 value2, float32 amount) cil managed {
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::X
      ldarga.s value2
      ldfld float32 System.Numerics.Vector3::X
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::X
      sub
      ldarg.2
      mul
      add
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::Y
      ldarga.s value2
      ldfld float32 System.Numerics.Vector3::Y
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::Y
      sub
      ldarg.2
      mul
      add
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::Z
      ldarga.s value2
      ldfld float32 System.Numerics.Vector3::Z
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::Z
      sub
      ldarg.2
      mul
      add
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig static float32 Dot(valuetype System.Numerics.Vector3 value1, valuetype System.Numerics.Vector3 value2) cil managed {
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::X
      ldarga.s value2
      ldfld float32 System.Numerics.Vector3::X
      mul
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::Y
      ldarga.s value2
      ldfld float32 System.Numerics.Vector3::Y
      mul
      add
      ldarga.s value1
      ldfld float32 System.Numerics.Vector3::Z
      ldarga.s value2
      ldfld float32 System.Numerics.Vector3::Z
      mul
      add
      ret
    }
    .method public hidebysig instance float32 LengthSquared() cil managed {
      ldarg.0
      ldobj valuetype System.Numerics.Vector3
      dup
      call float32 System.Numerics.Vector3::Dot(valuetype System.Numerics.Vector3, valuetype System.Numerics.Vector3)
      ret
    }
    .method public hidebysig instance float32 Length() cil managed {
      ldarg.0
      call instance float32 System.Numerics.Vector3::LengthSquared()
      call float32 System.MathF::Sqrt(float32)
      ret
    }
    .method public hidebysig static float32 DistanceSquared(valuetype System.Numerics.Vector3 value1, valuetype System.Numerics.Vector3 value2) cil managed {
      ldarg.0
      ldarg.1
      call valuetype System.Numerics.Vector3 System.Numerics.Vector3::op_Subtraction(valuetype System.Numerics.Vector3, valuetype System.Numerics.Vector3)
      dup
      call float32 System.Numerics.Vector3::Dot(valuetype System.Numerics.Vector3, valuetype System.Numerics.Vector3)
      ret
    }
    .method public hidebysig static float32 Distance(valuetype System.Numerics.Vector3 value1, valuetype System.Numerics.Vector3 value2) cil managed {
      ldarg.0
      ldarg.1
      call float32 System.Numerics.Vector3::DistanceSquared(valuetype System.Numerics.Vector3, valuetype System.Numerics.Vector3)
      call float32 System.MathF::Sqrt(float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector3 Normalize(valuetype System.Numerics.Vector3 'value') cil managed {
      ldarg.0
      ldarga.s 'value'
      call instance float32 System.Numerics.Vector3::Length()
      call valuetype System.Numerics.Vector3 System.Numerics.Vector3::op_Division(valuetype System.Numerics.Vector3, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector3 Cross(valuetype System.Numerics.Vector3 vector1, valuetype System.Numerics.Vector3 vector2) cil managed {
      ldarga.s vector1
      ldfld float32 System.Numerics.Vector3::Y
      ldarga.s vector2
      ldfld float32 System.Numerics.Vector3::Z
      mul
      ldarga.s vector1
      ldfld float32 System.Numerics.Vector3::Z
      ldarga.s vector2
      ldfld float32 System.Numerics.Vector3::Y
      mul
      sub
      ldarga.s vector1
      ldfld float32 System.Numerics.Vector3::Z
      ldarga.s vector2
      ldfld float32 System.Numerics.Vector3::X
      mul
      ldarga.s vector1
      ldfld float32 System.Numerics.Vector3::X
      ldarga.s vector2
      ldfld float32 System.Numerics.Vector3::Z
      mul
      sub
      ldarga.s vector1
      ldfld float32 System.Numerics.Vector3::X
      ldarga.s vector2
      ldfld float32 System.Numerics.Vector3::Y
      mul
      ldarga.s vector1
      ldfld float32 System.Numerics.Vector3::Y
      ldarga.s vector2
      ldfld float32 System.Numerics.Vector3::X
      mul
      sub
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static bool op_Equality(valuetype System.Numerics.Vector3 left, valuetype System.Numerics.Vector3 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::X
      bne.un.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Y
      bne.un.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Z
      bne.un.s DIFFERENT
      ldc.i4.1
      ret
    DIFFERENT:
      ldc.i4.0
      ret
    }
    .method public hidebysig specialname static bool op_Inequality(valuetype System.Numerics.Vector3 left, valuetype System.Numerics.Vector3 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::X
      bne.un.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Y
      bne.un.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Vector3::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector3::Z
      bne.un.s DIFFERENT
      ldc.i4.0
      ret
    DIFFERENT:
      ldc.i4.1
      ret
    }
    .method public hidebysig instance bool Equals(valuetype System.Numerics.Vector3 other) cil managed {
      ldarg.0
      ldobj valuetype System.Numerics.Vector3
      ldarg.1
      call bool System.Numerics.Vector3::op_Equality(valuetype System.Numerics.Vector3, valuetype System.Numerics.Vector3)
      ret
    }
    .method public hidebysig virtual instance bool Equals(object obj) cil managed {
      ldarg.1
      isinst System.Numerics.Vector3
      brtrue.s SAME_TYPE
      ldc.i4.0
      ret
    SAME_TYPE:
      ldarg.0
      ldarg.1
      unbox.any System.Numerics.Vector3
      call instance bool System.Numerics.Vector3::Equals(valuetype System.Numerics.Vector3)
      ret
    }
    .method public hidebysig virtual instance int32 GetHashCode() cil managed {
      .locals init (float32 bits, int32 hash)
      ldarg.0
      ldfld float32 System.Numerics.Vector3::X
      ldc.r4 0.0
      add
      stloc.0
      ldloca.s bits
      ldind.i4
      stloc.1
      ldarg.0
      ldfld float32 System.Numerics.Vector3::Y
      ldc.r4 0.0
      add
      stloc.0
      ldloca.s bits
      ldind.i4
      ldloc.1
      ldc.i4.s 31
      mul
      add
      stloc.1
      ldarg.0
      ldfld float32 System.Numerics.Vector3::Z
      ldc.r4 0.0
      add
      stloc.0
      ldloca.s bits
      ldind.i4
      ldloc.1
      ldc.i4.s 31
      mul
      add
      stloc.1
      ldloc.1
      ret
    }
  }
  // 4 single-precision lanes, with software bodies lane by lane.
  .class public sequential ansi sealed beforefieldinit Vector4 extends System.ValueType {
    .field public float32 X
    .field public float32 Y
    .field public float32 Z
    .field public float32 W
    .method public hidebysig specialname rtspecialname instance void .ctor(float32 x, float32 y, float32 z, float32 w) cil managed {
      ldarg.0
      ldarg.1
      stfld float32 System.Numerics.Vector4::X
      ldarg.0
      ldarg.2
      stfld float32 System.Numerics.Vector4::Y
      ldarg.0
      ldarg.3
      stfld float32 System.Numerics.Vector4::Z
      ldarg.0
      ldarg.s w
      stfld float32 System.Numerics.Vector4::W
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(float32 'value') cil managed {
      ldarg.0
      ldarg.1
      stfld float32 System.Numerics.Vector4::X
      ldarg.0
      ldarg.1
      stfld float32 System.Numerics.Vector4::Y
      ldarg.0
      ldarg.1
      stfld float32 System.Numerics.Vector4::Z
      ldarg.0
      ldarg.1
      stfld float32 System.Numerics.Vector4::W
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(valuetype System.Numerics.Vector3 'value', float32 w) cil managed {
      ldarg.0
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector3::X
      stfld float32 System.Numerics.Vector4::X
      ldarg.0
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector3::Y
      stfld float32 System.Numerics.Vector4::Y
      ldarg.0
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector3::Z
      stfld float32 System.Numerics.Vector4::Z
      ldarg.0
      ldarg.2
      stfld float32 System.Numerics.Vector4::W
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(valuetype System.Numerics.Vector2 'value', float32 z, float32 w) cil managed {
      ldarg.0
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector2::X
      stfld float32 System.Numerics.Vector4::X
      ldarg.0
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector2::Y
      stfld float32 System.Numerics.Vector4::Y
      ldarg.0
      ldarg.2
      stfld float32 System.Numerics.Vector4::Z
      ldarg.0
      ldarg.3
      stfld float32 System.Numerics.Vector4::W
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector4 get_Zero() cil managed {
      ldc.r4 0.0
      ldc.r4 0.0
      ldc.r4 0.0
      ldc.r4 0.0
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector4 get_One() cil managed {
      ldc.r4 1.0
      ldc.r4 1.0
      ldc.r4 1.0
      ldc.r4 1.0
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector4 get_UnitX() cil managed {
      ldc.r4 1.0
      ldc.r4 0.0
      ldc.r4 0.0
      ldc.r4 0.0
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector4 get_UnitY() cil managed {
      ldc.r4 0.0
      ldc.r4 1.0
      ldc.r4 0.0
      ldc.r4 0.0
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector4 get_UnitZ() cil managed {
      ldc.r4 0.0
      ldc.r4 0.0
      ldc.r4 1.0
      ldc.r4 0.0
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector4 get_UnitW() cil managed {
      ldc.r4 0.0
      ldc.r4 0.0
      ldc.r4 0.0
      ldc.r4 1.0
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector4 op_Addition(valuetype System.Numerics.Vector4 left, valuetype System.Numerics.Vector4 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::X
      add
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Y
      add
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Z
      add
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::W
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::W
      add
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector4 Add(valuetype System.Numerics.Vector4 left, valuetype System.Numerics.Vector4 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::X
      add
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Y
      add
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Z
      add
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::W
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::W
      add
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector4 op_Subtraction(valuetype System.Numerics.Vector4 left, valuetype System.Numerics.Vector4 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::X
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Y
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Z
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::W
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::W
      sub
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector4 Subtract(valuetype System.Numerics.Vector4 left, valuetype System.Numerics.Vector4 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::X
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Y
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Z
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::W
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::W
      sub
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector4 op_Multiply(valuetype System.Numerics.Vector4 left, valuetype System.Numerics.Vector4 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::X
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Y
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Z
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::W
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::W
      mul
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector4 Multiply(valuetype System.Numerics.Vector4 left, valuetype System.Numerics.Vector4 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::X
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Y
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Z
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::W
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::W
      mul
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector4 op_Division(valuetype System.Numerics.Vector4 left, valuetype System.Numerics.Vector4 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::X
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Y
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Z
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::W
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::W
      div
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector4 Divide(valuetype System.Numerics.Vector4 left, valuetype System.Numerics.Vector4 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::X
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Y
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Z
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::W
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::W
      div
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector4 op_Multiply(valuetype System.Numerics.Vector4 left, float32 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::X
      ldarg.1
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Y
      ldarg.1
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Z
      ldarg.1
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::W
      ldarg.1
      mul
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector4 op_Multiply(float32 left, valuetype System.Numerics.Vector4 right) cil managed {
      ldarg.0
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::X
      mul
      ldarg.0
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Y
      mul
      ldarg.0
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Z
      mul
      ldarg.0
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::W
      mul
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector4 Multiply(valuetype System.Numerics.Vector4 left, float32 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::X
      ldarg.1
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Y
      ldarg.1
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Z
      ldarg.1
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::W
      ldarg.1
      mul
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector4 Multiply(float32 left, valuetype System.Numerics.Vector4 right) cil managed {
      ldarg.0
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::X
      mul
      ldarg.0
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Y
      mul
      ldarg.0
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Z
      mul
      ldarg.0
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::W
      mul
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector4 op_Division(valuetype System.Numerics.Vector4 left, float32 divisor) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::X
      ldarg.1
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Y
      ldarg.1
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Z
      ldarg.1
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::W
      ldarg.1
      div
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector4 Divide(valuetype System.Numerics.Vector4 left, float32 divisor) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::X
      ldarg.1
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Y
      ldarg.1
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Z
      ldarg.1
      div
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::W
      ldarg.1
      div
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Vector4 op_UnaryNegation(valuetype System.Numerics.Vector4 'value') cil managed {
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::X
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::Y
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::Z
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::W
      neg
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector4 Negate(valuetype System.Numerics.Vector4 'value') cil managed {
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::X
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::Y
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::Z
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::W
      neg
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector4 Min(valuetype System.Numerics.Vector4 value1, valuetype System.Numerics.Vector4 value2) cil managed {
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::X
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::X
      blt.s FIRST_0
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::X
      br.s NEXT_0
    FIRST_0:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::X
    NEXT_0:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::Y
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::Y
      blt.s FIRST_1
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::Y
      br.s NEXT_1
    FIRST_1:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::Y
    NEXT_1:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::Z
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::Z
      blt.s FIRST_2
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::Z
      br.s NEXT_2
    FIRST_2:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::Z
    NEXT_2:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::W
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::W
      blt.s FIRST_3
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::W
      br.s NEXT_3
    FIRST_3:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::W
    NEXT_3:
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector4 Max(valuetype System.Numerics.Vector4 value1, valuetype System.Numerics.Vector4 value2) cil managed {
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::X
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::X
      bgt.s FIRST_0
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::X
      br.s NEXT_0
    FIRST_0:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::X
    NEXT_0:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::Y
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::Y
      bgt.s FIRST_1
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::Y
      br.s NEXT_1
    FIRST_1:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::Y
    NEXT_1:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::Z
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::Z
      bgt.s FIRST_2
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::Z
      br.s NEXT_2
    FIRST_2:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::Z
    NEXT_2:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::W
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::W
      bgt.s FIRST_3
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::W
      br.s NEXT_3
    FIRST_3:
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::W
    NEXT_3:
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector4 Abs(valuetype System.Numerics.Vector4 'value') cil managed {
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::X
      call float32 System.Numerics.Vector2::AbsLane(float32)
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::Y
      call float32 System.Numerics.Vector2::AbsLane(float32)
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::Z
      call float32 System.Numerics.Vector2::AbsLane(float32)
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::W
      call float32 System.Numerics.Vector2::AbsLane(float32)
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector4 SquareRoot(valuetype System.Numerics.Vector4 'value') cil managed {
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::X
      call float32 System.MathF::Sqrt(float32)
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::Y
      call float32 System.MathF::Sqrt(float32)
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::Z
      call float32 System.MathF::Sqrt(float32)
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::W
      call float32 System.MathF::Sqrt(float32)
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector4 Clamp(valuetype System.Numerics.Vector4 value1, valuetype System.Numerics.Vector4 min, valuetype System.Numerics.Vector4 max) cil managed {
      ldarg.0
      ldarg.1
      call valuetype System.Numerics.Vector4 System.Numerics.Vector4::Max(valuetype System.Numerics.Vector4, valuetype System.Numerics.Vector4)
      ldarg.2
      call valuetype System.Numerics.Vector4 System.Numerics.Vector4::Min(valuetype System.Numerics.Vector4, valuetype System.Numerics.Vector4)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector4 Lerp(valuetype System.Numerics.Vector4 value1, valuetype System.Numerics.Vector4 value2, float32 amount) cil managed {
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::X
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::X
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::X
      sub
      ldarg.2
      mul
      add
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::Y
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::Y
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::Y
      sub
      ldarg.2
      mul
      add
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::Z
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::Z
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::Z
      sub
      ldarg.2
      mul
      add
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::W
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::W
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::W
      sub
      ldarg.2
      mul
      add
      newobj instance void System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static float32 Dot(valuetype System.Numerics.Vector4 value1, valuetype System.Numerics.Vector4 value2) cil managed {
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::X
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::X
      mul
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::Y
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::Y
      mul
      add
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::Z
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::Z
      mul
      add
      ldarga.s value1
      ldfld float32 System.Numerics.Vector4::W
      ldarga.s value2
      ldfld float32 System.Numerics.Vector4::W
      mul
      add
      ret
    }
    .method public hidebysig instance float32 LengthSquared() cil managed {
      ldarg.0
      ldobj valuetype System.Numerics.Vector4
      dup
      call float32 System.Numerics.Vector4::Dot(valuetype System.Numerics.Vector4, valuetype System.Numerics.Vector4)
      ret
    }
    .method public hidebysig instance float32 Length() cil managed {
      ldarg.0
      call instance float32 System.Numerics.Vector4::LengthSquared()
      call float32 System.MathF::Sqrt(float32)
      ret
    }
    .method public hidebysig static float32 DistanceSquared(valuetype System.Numerics.Vector4 value1, valuetype System.Numerics.Vector4 value2) cil managed {
      ldarg.0
      ldarg.1
      call valuetype System.Numerics.Vector4 System.Numerics.Vector4::op_Subtraction(valuetype System.Numerics.Vector4, valuetype System.Numerics.Vector4)
      dup
      call float32 System.Numerics.Vector4::Dot(valuetype System.Numerics.Vector4, valuetype System.Numerics.Vector4)
      ret
    }
    .method public hidebysig static float32 Distance(valuetype System.Numerics.Vector4 value1, valuetype System.Numerics.Vector4 value2) cil managed {
      ldarg.0
      ldarg.1
      call float32 System.Numerics.Vector4::DistanceSquared(valuetype System.Numerics.Vector4, valuetype System.Numerics.Vector4)
      call float32 System.MathF::Sqrt(float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Vector4 Normalize(valuetype System.Numerics.Vector4 'value') cil managed {
      ldarg.0
      ldarga.s 'value'
      call instance float32 System.Numerics.Vector4::Length()
      call valuetype System.Numerics.Vector4 System.Numerics.Vector4::op_Division(valuetype System.Numerics.Vector4, float32)
      ret
    }
    .method public hidebysig specialname static bool op_Equality(valuetype System.Numerics.Vector4 left, valuetype System.Numerics.Vector4 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::X
      bne.un.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Y
      bne.un.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Z
      bne.un.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::W
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::W
      bne.un.s DIFFERENT
      ldc.i4.1
      ret
    DIFFERENT:
      ldc.i4.0
      ret
    }
    .method public hidebysig specialname static bool op_Inequality(valuetype System.Numerics.Vector4 left, valuetype System.Numerics.Vector4 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::X
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::X
      bne.un.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Y
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Y
      bne.un.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::Z
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::Z
      bne.un.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Vector4::W
      ldarga.s right
      ldfld float32 System.Numerics.Vector4::W
      bne.un.s DIFFERENT
      ldc.i4.0
      ret
    DIFFERENT:
      ldc.i4.1
      ret
    }
    .method public hidebysig instance bool Equals(valuetype System.Numerics.Vector4 other) cil managed {
      ldarg.0
      ldobj valuetype System.Numerics.Vector4
      ldarg.1
      call bool System.Numerics.Vector4::op_Equality(valuetype System.Numerics.Vector4, valuetype System.Numerics.Vector4)
      ret
    }
    .method public hidebysig virtual instance bool Equals(object obj) cil managed {
      ldarg.1
      isinst System.Numerics.Vector4
      brtrue.s SAME_TYPE
      ldc.i4.0
      ret
    SAME_TYPE:
      ldarg.0
      ldarg.1
      unbox.any System.Numerics.Vector4
      call instance bool System.Numerics.Vector4::Equals(valuetype System.Numerics.Vector4)
      ret
    }
    .method public hidebysig virtual instance int32 GetHashCode() cil managed {
      .locals init (float32 bits, int32 hash)
      ldarg.0
      ldfld float32 System.Numerics.Vector4::X
      ldc.r4 0.0
      add
      stloc.0
      ldloca.s bits
      ldind.i4
      stloc.1
      ldarg.0
      ldfld float32 System.Numerics.Vector4::Y
      ldc.r4 0.0
      add
      stloc.0
      ldloca.s bits
      ldind.i4
      ldloc.1
      ldc.i4.s 31
      mul
      add
      stloc.1
      ldarg.0
      ldfld float32 System.Numerics.Vector4::Z
      ldc.r4 0.0
      add
      stloc.0
      ldloca.s bits
      ldind.i4
      ldloc.1
      ldc.i4.s 31
      mul
      add
      stloc.1
      ldarg.0
      ldfld float32 System.Numerics.Vector4::W
      ldc.r4 0.0
      add
      stloc.0
      ldloca.s bits
      ldind.i4
      ldloc.1
      ldc.i4.s 31
      mul
      add
      stloc.1
      ldloc.1
      ret
    }
  }
  // A rotation as four single-precision parts (X, Y, Z the vector part, W the
  // scalar part), with software bodies.
  .class public sequential ansi sealed beforefieldinit Quaternion extends System.ValueType {
    .field public float32 X
    .field public float32 Y
    .field public float32 Z
    .field public float32 W
    .method public hidebysig specialname rtspecialname instance void .ctor(float32 x, float32 y, float32 z, float32 w) cil managed {
      ldarg.0
      ldarg.1
      stfld float32 System.Numerics.Quaternion::X
      ldarg.0
      ldarg.2
      stfld float32 System.Numerics.Quaternion::Y
      ldarg.0
      ldarg.3
      stfld float32 System.Numerics.Quaternion::Z
      ldarg.0
      ldarg.s w
      stfld float32 System.Numerics.Quaternion::W
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(valuetype System.Numerics.Vector3 vectorPart, float32 scalarPart) cil managed {
      ldarg.0
      ldarga.s vectorPart
      ldfld float32 System.Numerics.Vector3::X
      stfld float32 System.Numerics.Quaternion::X
      ldarg.0
      ldarga.s vectorPart
      ldfld float32 System.Numerics.Vector3::Y
      stfld float32 System.Numerics.Quaternion::Y
      ldarg.0
      ldarga.s vectorPart
      ldfld float32 System.Numerics.Vector3::Z
      stfld float32 System.Numerics.Quaternion::Z
      ldarg.0
      ldarg.2
      stfld float32 System.Numerics.Quaternion::W
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Quaternion get_Identity() cil managed {
      ldc.r4 0.0
      ldc.r4 0.0
      ldc.r4 0.0
      ldc.r4 1.0
      newobj instance void System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Quaternion get_Zero() cil managed {
      ldc.r4 0.0
      ldc.r4 0.0
      ldc.r4 0.0
      ldc.r4 0.0
      newobj instance void System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname instance bool get_IsIdentity() cil managed {
      ldarg.0
      ldobj valuetype System.Numerics.Quaternion
      call valuetype System.Numerics.Quaternion System.Numerics.Quaternion::get_Identity()
      call bool System.Numerics.Quaternion::op_Equality(valuetype System.Numerics.Quaternion, valuetype System.Numerics.Quaternion)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Quaternion op_Addition(valuetype System.Numerics.Quaternion left, valuetype System.Numerics.Quaternion right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::X
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::X
      add
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Y
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Y
      add
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Z
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Z
      add
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::W
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::W
      add
      newobj instance void System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Quaternion Add(valuetype System.Numerics.Quaternion left, valuetype System.Numerics.Quaternion right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::X
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::X
      add
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Y
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Y
      add
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Z
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Z
      add
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::W
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::W
      add
      newobj instance void System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Quaternion op_Subtraction(valuetype System.Numerics.Quaternion left, valuetype System.Numerics.Quaternion right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::X
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::X
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Y
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Y
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Z
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Z
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::W
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::W
      sub
      newobj instance void System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Quaternion Subtract(valuetype System.Numerics.Quaternion left, valuetype System.Numerics.Quaternion right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::X
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::X
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Y
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Y
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Z
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Z
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::W
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::W
      sub
      newobj instance void System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Quaternion op_Multiply(valuetype System.Numerics.Quaternion left, float32 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::X
      ldarg.1
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Y
      ldarg.1
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Z
      ldarg.1
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::W
      ldarg.1
      mul
      newobj instance void System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Quaternion Multiply(valuetype System.Numerics.Quaternion left, float32 right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::X
      ldarg.1
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Y
      ldarg.1
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Z
      ldarg.1
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::W
      ldarg.1
      mul
      newobj instance void System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Quaternion op_Division(valuetype System.Numerics.Quaternion left, valuetype System.Numerics.Quaternion right) cil managed {
      ldarg.0
      ldarg.1
      call valuetype System.Numerics.Quaternion System.Numerics.Quaternion::Inverse(valuetype System.Numerics.Quaternion)
      call valuetype System.Numerics.Quaternion System.Numerics.Quaternion::op_Multiply(valuetype System.Numerics.Quaternion, valuetype System.Numerics.Quaternion)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Quaternion Divide(valuetype System.Numerics.Quaternion left, valuetype System.Numerics.Quaternion right) cil managed {
      ldarg.0
      ldarg.1
      call valuetype System.Numerics.Quaternion System.Numerics.Quaternion::Inverse(valuetype System.Numerics.Quaternion)
      call valuetype System.Numerics.Quaternion System.Numerics.Quaternion::op_Multiply(valuetype System.Numerics.Quaternion, valuetype System.Numerics.Quaternion)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Quaternion op_UnaryNegation(valuetype System.Numerics.Quaternion 'value') cil managed {
      ldarga.s 'value'
      ldfld float32 System.Numerics.Quaternion::X
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Quaternion::Y
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Quaternion::Z
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Quaternion::W
      neg
      newobj instance void System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Quaternion Negate(valuetype System.Numerics.Quaternion 'value') cil managed {
      ldarga.s 'value'
      ldfld float32 System.Numerics.Quaternion::X
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Quaternion::Y
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Quaternion::Z
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Quaternion::W
      neg
      newobj instance void System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.Quaternion op_Multiply(valuetype System.Numerics.Quaternion left, valuetype System.Numerics.Quaternion right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::X
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::W
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::W
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::X
      mul
      add
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Y
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Z
      mul
      add
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Z
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Y
      mul
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Y
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::W
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::W
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Y
      mul
      add
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Z
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::X
      mul
      add
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::X
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Z
      mul
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Z
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::W
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::W
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Z
      mul
      add
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::X
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Y
      mul
      add
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Y
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::X
      mul
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::W
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::W
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::X
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::X
      mul
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Y
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Y
      mul
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Z
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Z
      mul
      sub
      newobj instance void System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Quaternion Multiply(valuetype System.Numerics.Quaternion left, valuetype System.Numerics.Quaternion right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::X
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::W
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::W
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::X
      mul
      add
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Y
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Z
      mul
      add
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Z
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Y
      mul
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Y
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::W
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::W
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Y
      mul
      add
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Z
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::X
      mul
      add
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::X
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Z
      mul
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Z
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::W
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::W
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Z
      mul
      add
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::X
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Y
      mul
      add
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Y
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::X
      mul
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::W
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::W
      mul
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::X
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::X
      mul
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Y
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Y
      mul
      sub
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Z
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Z
      mul
      sub
      newobj instance void System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Quaternion Concatenate(valuetype System.Numerics.Quaternion value1, valuetype System.Numerics.Quaternion value2) cil managed {
      ldarg.1
      ldarg.0
      call valuetype System.Numerics.Quaternion System.Numerics.Quaternion::op_Multiply(valuetype System.Numerics.Quaternion, valuetype System.Numerics.Quaternion)
      ret
    }
    .method public hidebysig static float32 Dot(valuetype System.Numerics.Quaternion quaternion1, valuetype System.Numerics.Quaternion quaternion2) cil managed {
      ldarga.s quaternion1
      ldfld float32 System.Numerics.Quaternion::X
      ldarga.s quaternion2
      ldfld float32 System.Numerics.Quaternion::X
      mul
      ldarga.s quaternion1
      ldfld float32 System.Numerics.Quaternion::Y
      ldarga.s quaternion2
      ldfld float32 System.Numerics.Quaternion::Y
      mul
      add
      ldarga.s quaternion1
      ldfld float32 System.Numerics.Quaternion::Z
      ldarga.s quaternion2
      ldfld float32 System.Numerics.Quaternion::Z
      mul
      add
      ldarga.s quaternion1
      ldfld float32 System.Numerics.Quaternion::W
      ldarga.s quaternion2
      ldfld float32 System.Numerics.Quaternion::W
      mul
      add
      ret
    }
    .method public hidebysig instance float32 LengthSquared() cil managed {
      ldarg.0
      ldobj valuetype System.Numerics.Quaternion
      dup
      call float32 System.Numerics.Quaternion::Dot(valuetype System.Numerics.Quaternion, valuetype System.Numerics.Quaternion)
      ret
    }
    .method public hidebysig instance float32 Length() cil managed {
      ldarg.0
      call instance float32 System.Numerics.Quaternion::LengthSquared()
      call float32 System.MathF::Sqrt(float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Quaternion Normalize(valuetype System.Numerics.Quaternion 'value') cil managed {
      .locals init (float32 scale)
      ldc.r4 1.0
      ldarga.s 'value'
      call instance float32 System.Numerics.Quaternion::Length()
      div
      stloc.0
      ldarg.0
      ldloc.0
      call valuetype System.Numerics.Quaternion System.Numerics.Quaternion::op_Multiply(valuetype System.Numerics.Quaternion, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Quaternion Conjugate(valuetype System.Numerics.Quaternion 'value') cil managed {
      ldarga.s 'value'
      ldfld float32 System.Numerics.Quaternion::X
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Quaternion::Y
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Quaternion::Z
      neg
      ldarga.s 'value'
      ldfld float32 System.Numerics.Quaternion::W
      newobj instance void System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Quaternion Inverse(valuetype System.Numerics.Quaternion 'value') cil managed {
      ldarg.0
      call valuetype System.Numerics.Quaternion System.Numerics.Quaternion::Conjugate(valuetype System.Numerics.Quaternion)
      ldc.r4 1.0
      ldarga.s 'value'
      call instance float32 System.Numerics.Quaternion::LengthSquared()
      div
      call valuetype System.Numerics.Quaternion System.Numerics.Quaternion::op_Multiply(valuetype System.Numerics.Quaternion, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Quaternion CreateFromAxisAngle(valuetype System.Numerics.Vector3 axis, float32 angle) cil managed {
      .locals init (float32 half, float32 s)
      ldarg.1
      ldc.r4 0.5
      mul
      stloc.0
      ldloc.0
      call float32 System.MathF::Sin(float32)
      stloc.1
      ldarga.s axis
      ldfld float32 System.Numerics.Vector3::X
      ldloc.1
      mul
      ldarga.s axis
      ldfld float32 System.Numerics.Vector3::Y
      ldloc.1
      mul
      ldarga.s axis
      ldfld float32 System.Numerics.Vector3::Z
      ldloc.1
      mul
      ldloc.0
      call float32 System.MathF::Cos(float32)
      newobj instance void System.Numerics.Quaternion::.ctor(float32, float32, float32, float32)
      ret
    }
    .method public hidebysig specialname static bool op_Equality(valuetype System.Numerics.Quaternion left, valuetype System.Numerics.Quaternion right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::X
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::X
      bne.un.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Y
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Y
      bne.un.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Z
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Z
      bne.un.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::W
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::W
      bne.un.s DIFFERENT
      ldc.i4.1
      ret
    DIFFERENT:
      ldc.i4.0
      ret
    }
    .method public hidebysig specialname static bool op_Inequality(valuetype System.Numerics.Quaternion left, valuetype System.Numerics.Quaternion right) cil managed {
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::X
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::X
      bne.un.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Y
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Y
      bne.un.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::Z
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::Z
      bne.un.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Quaternion::W
      ldarga.s right
      ldfld float32 System.Numerics.Quaternion::W
      bne.un.s DIFFERENT
      ldc.i4.0
      ret
    DIFFERENT:
      ldc.i4.1
      ret
    }
    .method public hidebysig instance bool Equals(valuetype System.Numerics.Quaternion other) cil managed {
      ldarg.0
      ldobj valuetype System.Numerics.Quaternion
      ldarg.1
      call bool System.Numerics.Quaternion::op_Equality(valuetype System.Numerics.Quaternion, valuetype System.Numerics.Quaternion)
      ret
    }
    .method public hidebysig virtual instance bool Equals(object obj) cil managed {
      ldarg.1
      isinst System.Numerics.Quaternion
      brtrue.s SAME_TYPE
      ldc.i4.0
      ret
      SAME_TYPE:
      ldarg.0
      ldarg.1
      unbox.any System.Numerics.Quaternion
      call instance bool System.Numerics.Quaternion::Equals(valuetype System.Numerics.Quaternion)
      ret
    }
  }
  // The plane of the points p with Dot(Normal, p) + D = 0, with software bodies.
  .class public sequential ansi sealed beforefieldinit Plane extends System.ValueType {
    .field public valuetype System.Numerics.Vector3 Normal
    .field public float32 D
    .method public hidebysig specialname rtspecialname instance void .ctor(valuetype System.Numerics.Vector3 normal, float32 d) cil managed {
      ldarg.0
      ldarg.1
      stfld valuetype System.Numerics.Vector3 System.Numerics.Plane::Normal
      ldarg.0
      ldarg.2
      stfld float32 System.Numerics.Plane::D
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(float32 x, float32 y, float32 z, float32 d) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      ldarg.3
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      stfld valuetype System.Numerics.Vector3 System.Numerics.Plane::Normal
      ldarg.0
      ldarg.s d
      stfld float32 System.Numerics.Plane::D
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(valuetype System.Numerics.Vector4 'value') cil managed {
      ldarg.0
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::X
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::Y
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::Z
      newobj instance void System.Numerics.Vector3::.ctor(float32, float32, float32)
      stfld valuetype System.Numerics.Vector3 System.Numerics.Plane::Normal
      ldarg.0
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::W
      stfld float32 System.Numerics.Plane::D
      ret
    }
    .method public hidebysig static float32 DotNormal(valuetype System.Numerics.Plane plane, valuetype System.Numerics.Vector3 'value') cil managed {
      ldarga.s plane
      ldfld valuetype System.Numerics.Vector3 System.Numerics.Plane::Normal
      ldarg.1
      call float32 System.Numerics.Vector3::Dot(valuetype System.Numerics.Vector3, valuetype System.Numerics.Vector3)
      ret
    }
    .method public hidebysig static float32 DotCoordinate(valuetype System.Numerics.Plane plane, valuetype System.Numerics.Vector3 'value') cil managed {
      ldarg.0
      ldarg.1
      call float32 System.Numerics.Plane::DotNormal(valuetype System.Numerics.Plane, valuetype System.Numerics.Vector3)
      ldarga.s plane
      ldfld float32 System.Numerics.Plane::D
      add
      ret
    }
    .method public hidebysig static float32 Dot(valuetype System.Numerics.Plane plane, valuetype System.Numerics.Vector4 'value') cil managed {
      ldarga.s plane
      ldflda valuetype System.Numerics.Vector3 System.Numerics.Plane::Normal
      ldfld float32 System.Numerics.Vector3::X
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::X
      mul
      ldarga.s plane
      ldflda valuetype System.Numerics.Vector3 System.Numerics.Plane::Normal
      ldfld float32 System.Numerics.Vector3::Y
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::Y
      mul
      add
      ldarga.s plane
      ldflda valuetype System.Numerics.Vector3 System.Numerics.Plane::Normal
      ldfld float32 System.Numerics.Vector3::Z
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::Z
      mul
      add
      ldarga.s plane
      ldfld float32 System.Numerics.Plane::D
      ldarga.s 'value'
      ldfld float32 System.Numerics.Vector4::W
      mul
      add
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Plane Normalize(valuetype System.Numerics.Plane 'value') cil managed {
      .locals init (float32 length)
      ldarga.s 'value'
      ldflda valuetype System.Numerics.Vector3 System.Numerics.Plane::Normal
      call instance float32 System.Numerics.Vector3::Length()
      stloc.0
      ldarga.s 'value'
      ldfld valuetype System.Numerics.Vector3 System.Numerics.Plane::Normal
      ldloc.0
      call valuetype System.Numerics.Vector3 System.Numerics.Vector3::op_Division(valuetype System.Numerics.Vector3, float32)
      ldarga.s 'value'
      ldfld float32 System.Numerics.Plane::D
      ldloc.0
      div
      newobj instance void System.Numerics.Plane::.ctor(valuetype System.Numerics.Vector3, float32)
      ret
    }
    .method public hidebysig static valuetype System.Numerics.Plane CreateFromVertices(valuetype System.Numerics.Vector3 point1, valuetype System.Numerics.Vector3 point2, valuetype System.Numerics.Vector3 point3) cil managed {
      .locals init (valuetype System.Numerics.Vector3 normal)
      ldarg.1
      ldarg.0
      call valuetype System.Numerics.Vector3 System.Numerics.Vector3::op_Subtraction(valuetype System.Numerics.Vector3, valuetype System.Numerics.Vector3)
      ldarg.2
      ldarg.0
      call valuetype System.Numerics.Vector3 System.Numerics.Vector3::op_Subtraction(valuetype System.Numerics.Vector3, valuetype System.Numerics.Vector3)
      call valuetype System.Numerics.Vector3 System.Numerics.Vector3::Cross(valuetype System.Numerics.Vector3, valuetype System.Numerics.Vector3)
      call valuetype System.Numerics.Vector3 System.Numerics.Vector3::Normalize(valuetype System.Numerics.Vector3)
      stloc.0
      ldloc.0
      ldloc.0
      ldarg.0
      call float32 System.Numerics.Vector3::Dot(valuetype System.Numerics.Vector3, valuetype System.Numerics.Vector3)
      neg
      newobj instance void System.Numerics.Plane::.ctor(valuetype System.Numerics.Vector3, float32)
      ret
    }
    .method public hidebysig specialname static bool op_Equality(valuetype System.Numerics.Plane left, valuetype System.Numerics.Plane right) cil managed {
      ldarga.s left
      ldfld valuetype System.Numerics.Vector3 System.Numerics.Plane::Normal
      ldarga.s right
      ldfld valuetype System.Numerics.Vector3 System.Numerics.Plane::Normal
      call bool System.Numerics.Vector3::op_Equality(valuetype System.Numerics.Vector3, valuetype System.Numerics.Vector3)
      brfalse.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Plane::D
      ldarga.s right
      ldfld float32 System.Numerics.Plane::D
      bne.un.s DIFFERENT
      ldc.i4.1
      ret
    DIFFERENT:
      ldc.i4.0
      ret
    }
    .method public hidebysig specialname static bool op_Inequality(valuetype System.Numerics.Plane left, valuetype System.Numerics.Plane right) cil managed {
      ldarga.s left
      ldfld valuetype System.Numerics.Vector3 System.Numerics.Plane::Normal
      ldarga.s right
      ldfld valuetype System.Numerics.Vector3 System.Numerics.Plane::Normal
      call bool System.Numerics.Vector3::op_Equality(valuetype System.Numerics.Vector3, valuetype System.Numerics.Vector3)
      brfalse.s DIFFERENT
      ldarga.s left
      ldfld float32 System.Numerics.Plane::D
      ldarga.s right
      ldfld float32 System.Numerics.Plane::D
      bne.un.s DIFFERENT
      ldc.i4.0
      ret
    DIFFERENT:
      ldc.i4.1
      ret
    }
    .method public hidebysig instance bool Equals(valuetype System.Numerics.Plane other) cil managed {
      ldarg.0
      ldobj valuetype System.Numerics.Plane
      ldarg.1
      call bool System.Numerics.Plane::op_Equality(valuetype System.Numerics.Plane, valuetype System.Numerics.Plane)
      ret
    }
    .method public hidebysig virtual instance bool Equals(object obj) cil managed {
      ldarg.1
      isinst System.Numerics.Plane
      brtrue.s SAME_TYPE
      ldc.i4.0
      ret
      SAME_TYPE:
      ldarg.0
      ldarg.1
      unbox.any System.Numerics.Plane
      call instance bool System.Numerics.Plane::Equals(valuetype System.Numerics.Plane)
      ret
    }
  }
}
