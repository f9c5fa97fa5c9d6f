// Span<T> and ReadOnlySpan<T>: a reference to a first element and a count,
// over an array or unmanaged memory. The JIT writes the indexer and the
// length in line (a bounds-checked address, a 32-bit load of `_length`); the
// bodies here are what runs where it does not, with the same results and
// the same exceptions. An empty span keeps a null reference: it is never
// read through.
.namespace System {
  .class public sequential ansi sealed beforefieldinit 'Span`1'<T> extends System.ValueType {
    .custom instance void System.Runtime.CompilerServices.IsByRefLikeAttribute::.ctor() = (01 00 00 00)
    .field assembly initonly !T& _reference
    .field assembly initonly int32 _length

    // The whole array; a null array gives the empty span. `ldelema` checks
    // that the array's element type is exactly T (ArrayTypeMismatchException).
    .method public hidebysig specialname rtspecialname instance void .ctor(!T[] 'array') cil managed {
      ldarg.1
      brfalse.s EMPTY
      ldarg.0
      ldarg.1
      ldlen
      conv.i4
      stfld int32 valuetype System.'Span`1'<!T>::_length
      ldarg.0
      ldfld int32 valuetype System.'Span`1'<!T>::_length
      brfalse.s EMPTY
      ldarg.0
      ldarg.1
      ldc.i4.0
      ldelema !T
      stfld !T& valuetype System.'Span`1'<!T>::_reference
    EMPTY:
      ret
    }
    // `length` elements of the array from `start`; ArgumentOutOfRangeException
    // when they do not all lie in the array (a null array holds none).
    .method public hidebysig specialname rtspecialname instance void .ctor(!T[] 'array', int32 start, int32 length) cil managed {
      .locals init (int32 count)
      ldarg.1
      brfalse.s NULL_ARRAY
      ldarg.1
      ldlen
      conv.i4
      stloc.0
    CHECK:
      ldarg.2
      ldloc.0
      bgt.un.s OUT_OF_RANGE
      ldarg.3
      ldloc.0
      ldarg.2
      sub
      bgt.un.s OUT_OF_RANGE
      ldarg.0
      ldarg.3
      stfld int32 valuetype System.'Span`1'<!T>::_length
      ldarg.3
      brfalse.s DONE
      ldarg.0
      ldarg.1
      ldarg.2
      ldelema !T
      stfld !T& valuetype System.'Span`1'<!T>::_reference
    DONE:
      ret
    NULL_ARRAY:
      ldc.i4.0
      stloc.0
      br.s CHECK
    OUT_OF_RANGE:
      newobj instance void System.ArgumentOutOfRangeException::.ctor()
      throw
    }
    // `length` elements of unmanaged memory at `pointer`.
    .method public hidebysig specialname rtspecialname instance void .ctor(void* pointer, int32 length) cil managed {
      ldarg.2
      ldc.i4.0
      blt.s OUT_OF_RANGE
      ldarg.0
      ldarg.1
      stfld !T& valuetype System.'Span`1'<!T>::_reference
      ldarg.0
      ldarg.2
      stfld int32 valuetype System.'Span`1'<!T>::_length
      ret
    OUT_OF_RANGE:
      newobj instance void System.ArgumentOutOfRangeException::.ctor()
      throw
    }
    // The element at `index`; IndexOutOfRangeException outside [0, Length).
    .method public hidebysig specialname instance !T& get_Item(int32 index) cil managed {
      ldarg.1
      ldarg.0
      ldfld int32 valuetype System.'Span`1'<!T>::_length
      bge.un.s OUT_OF_RANGE
      ldarg.0
      ldfld !T& valuetype System.'Span`1'<!T>::_reference
      ldarg.1
      conv.i
      sizeof !T
      conv.i
      mul
      add
      ret
    OUT_OF_RANGE:
      newobj instance void System.IndexOutOfRangeException::.ctor()
      throw
    }
    .method public hidebysig specialname instance int32 get_Length() cil managed {
      ldarg.0
      ldfld int32 valuetype System.'Span`1'<!T>::_length
      ret
    }
    .method public hidebysig specialname instance bool get_IsEmpty() cil managed {
      ldarg.0
      ldfld int32 valuetype System.'Span`1'<!T>::_length
      ldc.i4.0
      ceq
      ret
    }
  }

  // The read-only view: the same layout and checks; an array of a type
  // derived from T is accepted (nothing is stored through the span).
  .class public sequential ansi sealed beforefieldinit 'ReadOnlySpan`1'<T> extends System.ValueType {
    .custom instance void System.Runtime.CompilerServices.IsByRefLikeAttribute::.ctor() = (01 00 00 00)
    .field assembly initonly !T& _reference
    .field assembly initonly int32 _length

    .method public hidebysig specialname rtspecialname instance void .ctor(!T[] 'array') cil managed {
      ldarg.1
      brfalse.s EMPTY
      ldarg.0
      ldarg.1
      ldlen
      conv.i4
      stfld int32 valuetype System.'ReadOnlySpan`1'<!T>::_length
      ldarg.0
      ldfld int32 valuetype System.'ReadOnlySpan`1'<!T>::_length
      brfalse.s EMPTY
      ldarg.0
      ldarg.1
      ldc.i4.0
      readonly. ldelema !T
      stfld !T& valuetype System.'ReadOnlySpan`1'<!T>::_reference
    EMPTY:
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(!T[] 'array', int32 start, int32 length) cil managed {
      .locals init (int32 count)
      ldarg.1
      brfalse.s NULL_ARRAY
      ldarg.1
      ldlen
      conv.i4
      stloc.0
    CHECK:
      ldarg.2
      ldloc.0
      bgt.un.s OUT_OF_RANGE
      ldarg.3
      ldloc.0
      ldarg.2
      sub
      bgt.un.s OUT_OF_RANGE
      ldarg.0
      ldarg.3
      stfld int32 valuetype System.'ReadOnlySpan`1'<!T>::_length
      ldarg.3
      brfalse.s DONE
      ldarg.0
      ldarg.1
      ldarg.2
      readonly. ldelema !T
      stfld !T& valuetype System.'ReadOnlySpan`1'<!T>::_reference
    DONE:
      ret
    NULL_ARRAY:
      ldc.i4.0
      stloc.0
      br.s CHECK
    OUT_OF_RANGE:
      newobj instance void System.ArgumentOutOfRangeException::.ctor()
      throw
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(void* pointer, int32 length) cil managed {
      ldarg.2
      ldc.i4.0
      blt.s OUT_OF_RANGE
      ldarg.0
      ldarg.1
      stfld !T& valuetype System.'ReadOnlySpan`1'<!T>::_reference
      ldarg.0
      ldarg.2
      stfld int32 valuetype System.'ReadOnlySpan`1'<!T>::_length
      ret
    OUT_OF_RANGE:
      newobj instance void System.ArgumentOutOfRangeException::.ctor()
      throw
    }
    .method public hidebysig specialname instance !T& get_Item(int32 index) cil managed {
      ldarg.1
      ldarg.0
      ldfld int32 valuetype System.'ReadOnlySpan`1'<!T>::_length
      bge.un.s OUT_OF_RANGE
      ldarg.0
      ldfld !T& valuetype System.'ReadOnlySpan`1'<!T>::_reference
      ldarg.1
      conv.i
      sizeof !T
      conv.i
      mul
      add
      ret
    OUT_OF_RANGE:
      newobj instance void System.IndexOutOfRangeException::.ctor()
      throw
    }
    .method public hidebysig specialname instance int32 get_Length() cil managed {
      ldarg.0
      ldfld int32 valuetype System.'ReadOnlySpan`1'<!T>::_length
      ret
    }
    .method public hidebysig specialname instance bool get_IsEmpty() cil managed {
      ldarg.0
      ldfld int32 valuetype System.'ReadOnlySpan`1'<!T>::_length
      ldc.i4.0
      ceq
      ret
    }
  }
}
