// System.Numerics.Vector<T>, as wide as Vector128<T> here, and the static
// class Vector: software bodies over the lane arithmetic of the 128-bit
// vectors. (Named to sort after the older sources, so that their tokens stay
// as they were.)
.namespace System.Numerics {
  // Lanes of T filling 16 bytes, with the operators of Vector128<T>; every
  // operation runs in software through the same lane arithmetic.
  .class public sequential ansi sealed beforefieldinit 'Vector`1'<T> extends System.ValueType {
    .field assembly uint64 _lower
    .field assembly uint64 _upper
    // 16 bytes of lanes: a lane count of 16 divided by the size of T.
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
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<!T> get_Zero() cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>::get_Zero()
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!T>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<!T> get_AllBitsSet() cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>::get_AllBitsSet()
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!T>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<!T> get_One() cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>::get_One()
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!T>
      ret
    }
    // Every lane the value.
    .method public hidebysig specialname rtspecialname instance void .ctor(!T 'value') cil managed {
      ldarg.0
      ldarg.1
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<!T>(!!0)
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(!T[] values) cil managed {
      ldarg.0
      ldarg.1
      ldc.i4.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<!T>(!!0[], int32)
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      ret
    }
    // Lanes from values[index] on; ArgumentOutOfRangeException unless that many elements are there.
    .method public hidebysig specialname rtspecialname instance void .ctor(!T[] values, int32 index) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<!T>(!!0[], int32)
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      ret
    }
    .method public hidebysig instance void CopyTo(!T[] destination) cil managed {
      ldarg.0
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      ldarg.1
      ldc.i4.0
      call void System.Runtime.Intrinsics.Vector128::CopyTo<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!0[], int32)
      ret
    }
    .method public hidebysig instance void CopyTo(!T[] destination, int32 startIndex) cil managed {
      ldarg.0
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      ldarg.1
      ldarg.2
      call void System.Runtime.Intrinsics.Vector128::CopyTo<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, !!0[], int32)
      ret
    }
    .method public hidebysig specialname instance !T get_Item(int32 index) cil managed {
      ldarg.0
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      ldarg.1
      call !!0 System.Runtime.Intrinsics.Vector128::GetElement<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<!T> op_Addition(valuetype System.Numerics.'Vector`1'<!T> left, valuetype System.Numerics.'Vector`1'<!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Add<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!T>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<!T> op_Subtraction(valuetype System.Numerics.'Vector`1'<!T> left, valuetype System.Numerics.'Vector`1'<!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Subtract<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!T>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<!T> op_Multiply(valuetype System.Numerics.'Vector`1'<!T> left, valuetype System.Numerics.'Vector`1'<!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Multiply<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!T>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<!T> op_Division(valuetype System.Numerics.'Vector`1'<!T> left, valuetype System.Numerics.'Vector`1'<!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Divide<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!T>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<!T> op_BitwiseAnd(valuetype System.Numerics.'Vector`1'<!T> left, valuetype System.Numerics.'Vector`1'<!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::BitwiseAnd<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!T>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<!T> op_BitwiseOr(valuetype System.Numerics.'Vector`1'<!T> left, valuetype System.Numerics.'Vector`1'<!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::BitwiseOr<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!T>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<!T> op_ExclusiveOr(valuetype System.Numerics.'Vector`1'<!T> left, valuetype System.Numerics.'Vector`1'<!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Xor<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!T>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<!T> op_Multiply(valuetype System.Numerics.'Vector`1'<!T> left, !T right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      ldarg.1
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<!T>(!!0)
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Multiply<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!T>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<!T> op_Multiply(!T left, valuetype System.Numerics.'Vector`1'<!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      ldarg.0
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Create<!T>(!!0)
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Multiply<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!T>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<!T> op_OnesComplement(valuetype System.Numerics.'Vector`1'<!T> 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      ldarga.s 'value'
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::OnesComplement<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!T>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<!T> op_UnaryNegation(valuetype System.Numerics.'Vector`1'<!T> 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!T> r)
      ldarga.s 'value'
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Negate<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!T>
      ret
    }
    // Lane by lane: a NaN lane makes two vectors unequal.
    .method public hidebysig specialname static bool op_Equality(valuetype System.Numerics.'Vector`1'<!T> left, valuetype System.Numerics.'Vector`1'<!T> right) cil managed {
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      call bool System.Runtime.Intrinsics.Vector128::EqualsAll<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ret
    }
    .method public hidebysig specialname static bool op_Inequality(valuetype System.Numerics.'Vector`1'<!T> left, valuetype System.Numerics.'Vector`1'<!T> right) cil managed {
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!T>
      call bool System.Runtime.Intrinsics.Vector128::EqualsAll<!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      ldc.i4.0
      ceq
      ret
    }
    // The same 16 bytes read as lanes of another type.
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<int8> op_Explicit(valuetype System.Numerics.'Vector`1'<!T> 'value') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      pop
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<int8>()
      pop
      ldarga.s 'value'
      ldobj valuetype System.Numerics.'Vector`1'<int8>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<uint8> op_Explicit(valuetype System.Numerics.'Vector`1'<!T> 'value') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      pop
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<uint8>()
      pop
      ldarga.s 'value'
      ldobj valuetype System.Numerics.'Vector`1'<uint8>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<int16> op_Explicit(valuetype System.Numerics.'Vector`1'<!T> 'value') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      pop
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<int16>()
      pop
      ldarga.s 'value'
      ldobj valuetype System.Numerics.'Vector`1'<int16>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<uint16> op_Explicit(valuetype System.Numerics.'Vector`1'<!T> 'value') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      pop
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<uint16>()
      pop
      ldarga.s 'value'
      ldobj valuetype System.Numerics.'Vector`1'<uint16>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<int32> op_Explicit(valuetype System.Numerics.'Vector`1'<!T> 'value') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      pop
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<int32>()
      pop
      ldarga.s 'value'
      ldobj valuetype System.Numerics.'Vector`1'<int32>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<uint32> op_Explicit(valuetype System.Numerics.'Vector`1'<!T> 'value') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      pop
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<uint32>()
      pop
      ldarga.s 'value'
      ldobj valuetype System.Numerics.'Vector`1'<uint32>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<int64> op_Explicit(valuetype System.Numerics.'Vector`1'<!T> 'value') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      pop
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<int64>()
      pop
      ldarga.s 'value'
      ldobj valuetype System.Numerics.'Vector`1'<int64>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<uint64> op_Explicit(valuetype System.Numerics.'Vector`1'<!T> 'value') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      pop
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<uint64>()
      pop
      ldarga.s 'value'
      ldobj valuetype System.Numerics.'Vector`1'<uint64>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<float32> op_Explicit(valuetype System.Numerics.'Vector`1'<!T> 'value') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      pop
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<float32>()
      pop
      ldarga.s 'value'
      ldobj valuetype System.Numerics.'Vector`1'<float32>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<float64> op_Explicit(valuetype System.Numerics.'Vector`1'<!T> 'value') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      pop
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<float64>()
      pop
      ldarga.s 'value'
      ldobj valuetype System.Numerics.'Vector`1'<float64>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<native int> op_Explicit(valuetype System.Numerics.'Vector`1'<!T> 'value') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      pop
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<native int>()
      pop
      ldarga.s 'value'
      ldobj valuetype System.Numerics.'Vector`1'<native int>
      ret
    }
    .method public hidebysig specialname static valuetype System.Numerics.'Vector`1'<native uint> op_Explicit(valuetype System.Numerics.'Vector`1'<!T> 'value') cil managed {
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<!T>()
      pop
      call int32 System.Runtime.Intrinsics.VectorLanes::KindOf<native uint>()
      pop
      ldarga.s 'value'
      ldobj valuetype System.Numerics.'Vector`1'<native uint>
      ret
    }
  }
  .class public abstract auto ansi sealed beforefieldinit Vector extends System.Object {
    .method public hidebysig specialname static bool get_IsHardwareAccelerated() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<!!T> GreaterThan<T>(valuetype System.Numerics.'Vector`1'<!!T> left, valuetype System.Numerics.'Vector`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::GreaterThan<!!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!!T>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<!!T> GreaterThanOrEqual<T>(valuetype System.Numerics.'Vector`1'<!!T> left, valuetype System.Numerics.'Vector`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::GreaterThanOrEqual<!!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!!T>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<!!T> LessThan<T>(valuetype System.Numerics.'Vector`1'<!!T> left, valuetype System.Numerics.'Vector`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::LessThan<!!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!!T>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<!!T> LessThanOrEqual<T>(valuetype System.Numerics.'Vector`1'<!!T> left, valuetype System.Numerics.'Vector`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::LessThanOrEqual<!!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!!T>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<!!T> Equals<T>(valuetype System.Numerics.'Vector`1'<!!T> left, valuetype System.Numerics.'Vector`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Equals<!!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!!T>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<!!T> Max<T>(valuetype System.Numerics.'Vector`1'<!!T> left, valuetype System.Numerics.'Vector`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Max<!!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!!T>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<!!T> Min<T>(valuetype System.Numerics.'Vector`1'<!!T> left, valuetype System.Numerics.'Vector`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Min<!!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!!T>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<!!T> Add<T>(valuetype System.Numerics.'Vector`1'<!!T> left, valuetype System.Numerics.'Vector`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Add<!!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!!T>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<!!T> Subtract<T>(valuetype System.Numerics.'Vector`1'<!!T> left, valuetype System.Numerics.'Vector`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Subtract<!!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!!T>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<!!T> Multiply<T>(valuetype System.Numerics.'Vector`1'<!!T> left, valuetype System.Numerics.'Vector`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Multiply<!!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!!T>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<!!T> Divide<T>(valuetype System.Numerics.'Vector`1'<!!T> left, valuetype System.Numerics.'Vector`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Divide<!!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!!T>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<!!T> BitwiseAnd<T>(valuetype System.Numerics.'Vector`1'<!!T> left, valuetype System.Numerics.'Vector`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::BitwiseAnd<!!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!!T>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<!!T> BitwiseOr<T>(valuetype System.Numerics.'Vector`1'<!!T> left, valuetype System.Numerics.'Vector`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::BitwiseOr<!!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!!T>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<!!T> Xor<T>(valuetype System.Numerics.'Vector`1'<!!T> left, valuetype System.Numerics.'Vector`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::Xor<!!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!!T>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<!!T> AndNot<T>(valuetype System.Numerics.'Vector`1'<!!T> left, valuetype System.Numerics.'Vector`1'<!!T> right) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T> r)
      ldarga.s left
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      ldarga.s right
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<!!T>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0> System.Runtime.Intrinsics.Vector128::AndNot<!!T>(valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<!!T>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<int32> ConvertToInt32(valuetype System.Numerics.'Vector`1'<float32> 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> r)
      ldarga.s 'value'
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<float32>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> System.Runtime.Intrinsics.Vector128::ConvertToInt32(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<int32>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<float32> ConvertToSingle(valuetype System.Numerics.'Vector`1'<int32> 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> r)
      ldarga.s 'value'
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int32>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> System.Runtime.Intrinsics.Vector128::ConvertToSingle(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<float32>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<float32> ConvertToSingle(valuetype System.Numerics.'Vector`1'<uint32> 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> r)
      ldarga.s 'value'
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> System.Runtime.Intrinsics.Vector128::ConvertToSingle(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<float32>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<float64> ConvertToDouble(valuetype System.Numerics.'Vector`1'<int64> 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> r)
      ldarga.s 'value'
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int64>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> System.Runtime.Intrinsics.Vector128::ConvertToDouble(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<float64>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<float64> ConvertToDouble(valuetype System.Numerics.'Vector`1'<uint64> 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> r)
      ldarga.s 'value'
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> System.Runtime.Intrinsics.Vector128::ConvertToDouble(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<float64>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<int64> ConvertToInt64(valuetype System.Numerics.'Vector`1'<float64> 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> r)
      ldarga.s 'value'
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<float64>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> System.Runtime.Intrinsics.Vector128::ConvertToInt64(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<int64>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<uint32> ConvertToUInt32(valuetype System.Numerics.'Vector`1'<float32> 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> r)
      ldarga.s 'value'
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<float32>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> System.Runtime.Intrinsics.Vector128::ConvertToUInt32(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<uint32>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<uint64> ConvertToUInt64(valuetype System.Numerics.'Vector`1'<float64> 'value') cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> r)
      ldarga.s 'value'
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<float64>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> System.Runtime.Intrinsics.Vector128::ConvertToUInt64(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<uint64>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<float32> Narrow(valuetype System.Numerics.'Vector`1'<float64> low, valuetype System.Numerics.'Vector`1'<float64> high) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> r)
      ldarga.s low
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<float64>
      ldarga.s high
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<float64>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> System.Runtime.Intrinsics.Vector128::Narrow(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64>, valuetype System.Runtime.Intrinsics.'Vector128`1'<float64>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<float32>
      ret
    }
    .method public hidebysig static void Widen(valuetype System.Numerics.'Vector`1'<float32> source, [out] valuetype System.Numerics.'Vector`1'<float64>& low, [out] valuetype System.Numerics.'Vector`1'<float64>& high) cil managed {
      ldarg.1
      ldarga.s source
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<float32>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> System.Runtime.Intrinsics.Vector128::WidenLower(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32>)
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<float64>
      ldarg.2
      ldarga.s source
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<float32>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32>)
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<float64>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<int8> Narrow(valuetype System.Numerics.'Vector`1'<int16> low, valuetype System.Numerics.'Vector`1'<int16> high) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> r)
      ldarga.s low
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int16>
      ldarga.s high
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int16>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> System.Runtime.Intrinsics.Vector128::Narrow(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16>, valuetype System.Runtime.Intrinsics.'Vector128`1'<int16>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<int8>
      ret
    }
    .method public hidebysig static void Widen(valuetype System.Numerics.'Vector`1'<int8> source, [out] valuetype System.Numerics.'Vector`1'<int16>& low, [out] valuetype System.Numerics.'Vector`1'<int16>& high) cil managed {
      ldarg.1
      ldarga.s source
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int8>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> System.Runtime.Intrinsics.Vector128::WidenLower(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8>)
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int16>
      ldarg.2
      ldarga.s source
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int8>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8>)
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int16>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<uint8> Narrow(valuetype System.Numerics.'Vector`1'<uint16> low, valuetype System.Numerics.'Vector`1'<uint16> high) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> r)
      ldarga.s low
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16>
      ldarga.s high
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> System.Runtime.Intrinsics.Vector128::Narrow(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16>, valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<uint8>
      ret
    }
    .method public hidebysig static void Widen(valuetype System.Numerics.'Vector`1'<uint8> source, [out] valuetype System.Numerics.'Vector`1'<uint16>& low, [out] valuetype System.Numerics.'Vector`1'<uint16>& high) cil managed {
      ldarg.1
      ldarga.s source
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> System.Runtime.Intrinsics.Vector128::WidenLower(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8>)
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16>
      ldarg.2
      ldarga.s source
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8>)
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<int16> Narrow(valuetype System.Numerics.'Vector`1'<int32> low, valuetype System.Numerics.'Vector`1'<int32> high) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> r)
      ldarga.s low
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int32>
      ldarga.s high
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int32>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> System.Runtime.Intrinsics.Vector128::Narrow(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype System.Runtime.Intrinsics.'Vector128`1'<int32>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<int16>
      ret
    }
    .method public hidebysig static void Widen(valuetype System.Numerics.'Vector`1'<int16> source, [out] valuetype System.Numerics.'Vector`1'<int32>& low, [out] valuetype System.Numerics.'Vector`1'<int32>& high) cil managed {
      ldarg.1
      ldarga.s source
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int16>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> System.Runtime.Intrinsics.Vector128::WidenLower(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16>)
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int32>
      ldarg.2
      ldarga.s source
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int16>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16>)
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int32>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<uint16> Narrow(valuetype System.Numerics.'Vector`1'<uint32> low, valuetype System.Numerics.'Vector`1'<uint32> high) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> r)
      ldarga.s low
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32>
      ldarga.s high
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> System.Runtime.Intrinsics.Vector128::Narrow(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32>, valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<uint16>
      ret
    }
    .method public hidebysig static void Widen(valuetype System.Numerics.'Vector`1'<uint16> source, [out] valuetype System.Numerics.'Vector`1'<uint32>& low, [out] valuetype System.Numerics.'Vector`1'<uint32>& high) cil managed {
      ldarg.1
      ldarga.s source
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> System.Runtime.Intrinsics.Vector128::WidenLower(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16>)
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32>
      ldarg.2
      ldarga.s source
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16>)
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<int32> Narrow(valuetype System.Numerics.'Vector`1'<int64> low, valuetype System.Numerics.'Vector`1'<int64> high) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> r)
      ldarga.s low
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int64>
      ldarga.s high
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int64>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> System.Runtime.Intrinsics.Vector128::Narrow(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64>, valuetype System.Runtime.Intrinsics.'Vector128`1'<int64>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<int32>
      ret
    }
    .method public hidebysig static void Widen(valuetype System.Numerics.'Vector`1'<int32> source, [out] valuetype System.Numerics.'Vector`1'<int64>& low, [out] valuetype System.Numerics.'Vector`1'<int64>& high) cil managed {
      ldarg.1
      ldarga.s source
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int32>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> System.Runtime.Intrinsics.Vector128::WidenLower(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32>)
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int64>
      ldarg.2
      ldarga.s source
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int32>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32>)
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<int64>
      ret
    }
    .method public hidebysig static valuetype System.Numerics.'Vector`1'<uint32> Narrow(valuetype System.Numerics.'Vector`1'<uint64> low, valuetype System.Numerics.'Vector`1'<uint64> high) cil managed {
      .locals init (valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> r)
      ldarga.s low
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64>
      ldarga.s high
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> System.Runtime.Intrinsics.Vector128::Narrow(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64>, valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64>)
      stloc.0
      ldloca.s r
      ldobj valuetype System.Numerics.'Vector`1'<uint32>
      ret
    }
    .method public hidebysig static void Widen(valuetype System.Numerics.'Vector`1'<uint32> source, [out] valuetype System.Numerics.'Vector`1'<uint64>& low, [out] valuetype System.Numerics.'Vector`1'<uint64>& high) cil managed {
      ldarg.1
      ldarga.s source
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> System.Runtime.Intrinsics.Vector128::WidenLower(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32>)
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64>
      ldarg.2
      ldarga.s source
      ldobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32>
      call valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32>)
      stobj valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64>
      ret
    }
  }
}
