// Pointer arithmetic, reinterpreting casts and unaligned accesses on managed
// references, without the checks of verifiable code. The JIT writes calls of
// these methods in line; the bodies here are what runs where it does not
// (the interpreter, or the optimisation turned off), with the same results.
.namespace System.Runtime.CompilerServices {
  .class public abstract auto ansi sealed beforefieldinit Unsafe extends System.Object {
    .method public hidebysig static !!T As<class T>(object o) cil managed {
      ldarg.0
      ret
    }
    .method public hidebysig static !!TTo& As<TFrom, TTo>(!!TFrom& source) cil managed {
      ldarg.0
      ret
    }
    .method public hidebysig static !!T& AsRef<T>(void* source) cil managed {
      ldarg.0
      ret
    }
    .method public hidebysig static !!T& AsRef<T>(!!T& source) cil managed {
      ldarg.0
      ret
    }
    .method public hidebysig static void* AsPointer<T>(!!T& 'value') cil managed {
      ldarg.0
      conv.u
      ret
    }
    .method public hidebysig static bool AreSame<T>(!!T& left, !!T& right) cil managed {
      ldarg.0
      ldarg.1
      ceq
      ret
    }
    .method public hidebysig static bool IsAddressLessThan<T>(!!T& left, !!T& right) cil managed {
      ldarg.0
      ldarg.1
      clt.un
      ret
    }
    .method public hidebysig static bool IsAddressGreaterThan<T>(!!T& left, !!T& right) cil managed {
      ldarg.0
      ldarg.1
      cgt.un
      ret
    }
    .method public hidebysig static !!T& Add<T>(!!T& source, int32 elementOffset) cil managed {
      ldarg.0
      ldarg.1
      conv.i
      sizeof !!T
      conv.i
      mul
      add
      ret
    }
    .method public hidebysig static !!T& Add<T>(!!T& source, native int elementOffset) cil managed {
      ldarg.0
      ldarg.1
      sizeof !!T
      conv.i
      mul
      add
      ret
    }
    .method public hidebysig static !!T& AddByteOffset<T>(!!T& source, native int byteOffset) cil managed {
      ldarg.0
      ldarg.1
      add
      ret
    }
    .method public hidebysig static !!T& SubtractByteOffset<T>(!!T& source, native int byteOffset) cil managed {
      ldarg.0
      ldarg.1
      sub
      ret
    }
    .method public hidebysig static native int ByteOffset<T>(!!T& origin, !!T& target) cil managed {
      ldarg.1
      ldarg.0
      sub
      ret
    }
    .method public hidebysig static int32 SizeOf<T>() cil managed {
      sizeof !!T
      ret
    }
    .method public hidebysig static bool IsNullRef<T>(!!T& source) cil managed {
      ldarg.0
      ldc.i4.0
      conv.u
      ceq
      ret
    }
    .method public hidebysig static !!T& NullRef<T>() cil managed {
      ldc.i4.0
      conv.u
      ret
    }
    .method public hidebysig static !!T ReadUnaligned<T>(void* source) cil managed {
      ldarg.0
      unaligned. 1
      ldobj !!T
      ret
    }
    .method public hidebysig static void WriteUnaligned<T>(void* destination, !!T 'value') cil managed {
      ldarg.0
      ldarg.1
      unaligned. 1
      stobj !!T
      ret
    }
    .method public hidebysig static void SkipInit<T>([out] !!T& 'value') cil managed {
      ret
    }
    // A T copied between a managed reference and a pointer.
    .method public hidebysig static void Copy<T>(void* destination, !!T& source) cil managed {
      ldarg.0
      ldarg.1
      ldobj !!T
      stobj !!T
      ret
    }
    .method public hidebysig static void Copy<T>(!!T& destination, void* source) cil managed {
      ldarg.0
      ldarg.1
      ldobj !!T
      stobj !!T
      ret
    }
    .method public hidebysig static void CopyBlock(void* destination, void* source, uint32 byteCount) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      cpblk
      ret
    }
    .method public hidebysig static void CopyBlock(uint8& destination, uint8& source, uint32 byteCount) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      cpblk
      ret
    }
    .method public hidebysig static void CopyBlockUnaligned(void* destination, void* source, uint32 byteCount) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      unaligned. 1
      cpblk
      ret
    }
    .method public hidebysig static void CopyBlockUnaligned(uint8& destination, uint8& source, uint32 byteCount) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      unaligned. 1
      cpblk
      ret
    }
    .method public hidebysig static void InitBlock(void* startAddress, uint8 'value', uint32 byteCount) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      initblk
      ret
    }
    .method public hidebysig static void InitBlock(uint8& startAddress, uint8 'value', uint32 byteCount) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      initblk
      ret
    }
    .method public hidebysig static void InitBlockUnaligned(void* startAddress, uint8 'value', uint32 byteCount) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      unaligned. 1
      initblk
      ret
    }
    .method public hidebysig static void InitBlockUnaligned(uint8& startAddress, uint8 'value', uint32 byteCount) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      unaligned. 1
      initblk
      ret
    }
    // The address of the value inside a box of T (InvalidCastException for
    // a box of another type, NullReferenceException for null).
    .method public hidebysig static !!T& Unbox<valuetype .ctor (System.ValueType) T>(object box) cil managed {
      ldarg.0
      unbox !!T
      ret
    }
  }
}

// Views of memory for code that works below the type system's checks.
.namespace System.Runtime.InteropServices {
  .class public abstract auto ansi sealed beforefieldinit MemoryMarshal extends System.Object {
    // A reference to where a vector's elements start, also for an empty
    // vector (which must not be read through); NullReferenceException for
    // null. The JIT writes it as the array plus the elements' offset.
    .method public hidebysig static !!T& GetArrayDataReference<T>(!!T[] 'array') cil managed {
      ldarg.0
      call !!0 System.Runtime.CompilerServices.Unsafe::As<class System.Runtime.InteropServices.RawArrayData>(object)
      ldflda uint8 System.Runtime.InteropServices.RawArrayData::Data
      call !!1& System.Runtime.CompilerServices.Unsafe::As<uint8, !!T>(!!0&)
      ret
    }
  }
  // The layout of an array's first words after the object header: the
  // bounds pointer, the length word, then the first element.
  .class private sequential ansi sealed beforefieldinit RawArrayData extends System.Object {
    .field public native int Bounds
    .field public native int Length
    .field public uint8 Data
  }
}
