// Span<T> and ReadOnlySpan<T>: the indexer and Length, written in line by
// the JIT, against the same members called through a function pointer
// (their plain bodies): elements of 1, 4, 8 and 3 bytes and references read
// and written back; indexes -1, the length, int.MaxValue and int.MinValue
// throw IndexOutOfRangeException both ways; slices, the empty span of a
// null array, a span over stack memory, and the constructors' range checks.
// expect-exit: 0
// expect-stdout: elements ok
// expect-stdout: bounds ok
// expect-stdout: slices ok
// expect-stdout: constructors ok
.assembly extern System.Private.CoreLib {}
.assembly SpanIntrinsics {}
.class public sequential ansi sealed beforefieldinit Rgb extends [System.Private.CoreLib]System.ValueType {
  .pack 1
  .size 3
  .field public uint8 r
  .field public uint8 g
  .field public uint8 b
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

  // Sums span[i] over [0, Length) in line and through the plain indexer;
  // 0 when both sums equal `expected`.
  .method public hidebysig static int32 SumInt(valuetype [System.Private.CoreLib]System.'Span`1'<int32> s, int64 expected) cil managed {
    .locals init (int64 direct, int64 plain, int32 i, int32 n, int32 plain_n)
    ldarga.s s
    call instance int32 valuetype [System.Private.CoreLib]System.'Span`1'<int32>::get_Length()
    stloc.3
    ldarga.s s
    ldftn instance int32 valuetype [System.Private.CoreLib]System.'Span`1'<int32>::get_Length()
    calli instance int32 ()
    stloc.s plain_n
  LOOP:
    ldloc.2
    ldloc.3
    bge.s DONE
    ldloc.0
    ldarga.s s
    ldloc.2
    call instance !0& valuetype [System.Private.CoreLib]System.'Span`1'<int32>::get_Item(int32)
    ldind.i4
    conv.i8
    add
    stloc.0
    ldloc.1
    ldarga.s s
    ldloc.2
    ldftn instance !0& valuetype [System.Private.CoreLib]System.'Span`1'<int32>::get_Item(int32)
    calli instance int32& (int32)
    ldind.i4
    conv.i8
    add
    stloc.1
    ldloc.2
    ldc.i4.1
    add
    stloc.2
    br.s LOOP
  DONE:
    ldloc.3
    ldloc.s plain_n
    bne.un.s BAD
    ldloc.0
    ldarg.1
    bne.un.s BAD
    ldloc.1
    ldarg.1
    bne.un.s BAD
    ldc.i4.0
    ret
  BAD:
    ldc.i4.1
    ret
  }

  // 0 when span[i] throws IndexOutOfRangeException in line and through the
  // plain indexer.
  .method public hidebysig static int32 OutOfRange(valuetype [System.Private.CoreLib]System.'Span`1'<int32> s, int32 i) cil managed {
    .locals init (int32 bad)
    ldc.i4.2
    stloc.0
    .try {
      ldarga.s s
      ldarg.1
      call instance !0& valuetype [System.Private.CoreLib]System.'Span`1'<int32>::get_Item(int32)
      pop
      leave.s PLAIN
    } catch [System.Private.CoreLib]System.IndexOutOfRangeException {
      pop
      ldloc.0
      ldc.i4.1
      sub
      stloc.0
      leave.s PLAIN
    }
  PLAIN:
    .try {
      ldarga.s s
      ldarg.1
      ldftn instance !0& valuetype [System.Private.CoreLib]System.'Span`1'<int32>::get_Item(int32)
      calli instance int32& (int32)
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.IndexOutOfRangeException {
      pop
      ldloc.0
      ldc.i4.1
      sub
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }

  // Bytes, longs, 3-byte structs and strings: read in line, written back
  // through the returned reference, and seen in the array.
  .method public hidebysig static int32 Elements() cil managed {
    .locals init (uint8[] bytes, int64[] longs, valuetype Rgb[] rgbs, string[] strings, int32 bad,
                  valuetype [System.Private.CoreLib]System.'Span`1'<uint8> sb,
                  valuetype [System.Private.CoreLib]System.'Span`1'<int64> sl,
                  valuetype [System.Private.CoreLib]System.'Span`1'<valuetype Rgb> sr,
                  valuetype [System.Private.CoreLib]System.'ReadOnlySpan`1'<object> so,
                  int32[] ints)
    // ints = {1, 2, 3, 4, 5}: 15 both ways.
    ldc.i4.5
    newarr [System.Private.CoreLib]System.Int32
    stloc.s ints
    ldloc.s ints
    ldc.i4.0
    ldc.i4.1
    stelem.i4
    ldloc.s ints
    ldc.i4.1
    ldc.i4.2
    stelem.i4
    ldloc.s ints
    ldc.i4.2
    ldc.i4.3
    stelem.i4
    ldloc.s ints
    ldc.i4.3
    ldc.i4.4
    stelem.i4
    ldloc.s ints
    ldc.i4.4
    ldc.i4.5
    stelem.i4
    ldloc.s ints
    newobj instance void valuetype [System.Private.CoreLib]System.'Span`1'<int32>::.ctor(!0[])
    ldc.i4.s 15
    conv.i8
    call int32 Program::SumInt(valuetype [System.Private.CoreLib]System.'Span`1'<int32>, int64)
    stloc.s bad
    // bytes[3] = 200 read back as 200 (unsigned), then written as 7.
    ldc.i4.4
    newarr [System.Private.CoreLib]System.Byte
    stloc.0
    ldloc.0
    ldc.i4.3
    ldc.i4 200
    stelem.i1
    ldloca.s sb
    ldloc.0
    call instance void valuetype [System.Private.CoreLib]System.'Span`1'<uint8>::.ctor(!0[])
    ldloca.s sb
    ldc.i4.3
    call instance !0& valuetype [System.Private.CoreLib]System.'Span`1'<uint8>::get_Item(int32)
    ldind.u1
    ldc.i4 200
    beq.s BYTES_READ
    ldloc.s bad
    ldc.i4.1
    add
    stloc.s bad
  BYTES_READ:
    ldloca.s sb
    ldc.i4.2
    call instance !0& valuetype [System.Private.CoreLib]System.'Span`1'<uint8>::get_Item(int32)
    ldc.i4.7
    stind.i1
    ldloc.0
    ldc.i4.2
    ldelem.u1
    ldc.i4.7
    beq.s LONGS
    ldloc.s bad
    ldc.i4.1
    add
    stloc.s bad
  LONGS:
    // longs[1] = long.MinValue through the span, read back from the array.
    ldc.i4.3
    newarr [System.Private.CoreLib]System.Int64
    stloc.1
    ldloca.s sl
    ldloc.1
    call instance void valuetype [System.Private.CoreLib]System.'Span`1'<int64>::.ctor(!0[])
    ldloca.s sl
    ldc.i4.1
    call instance !0& valuetype [System.Private.CoreLib]System.'Span`1'<int64>::get_Item(int32)
    ldc.i8 0x8000000000000000
    stind.i8
    ldloc.1
    ldc.i4.1
    ldelem.i8
    ldc.i8 0x8000000000000000
    beq.s RGBS
    ldloc.s bad
    ldc.i4.1
    add
    stloc.s bad
  RGBS:
    // rgbs[2].g = 9 through the span: element size 3, not a power of two.
    ldc.i4.4
    newarr Rgb
    stloc.2
    ldloca.s sr
    ldloc.2
    call instance void valuetype [System.Private.CoreLib]System.'Span`1'<valuetype Rgb>::.ctor(!0[])
    ldloca.s sr
    ldc.i4.2
    call instance !0& valuetype [System.Private.CoreLib]System.'Span`1'<valuetype Rgb>::get_Item(int32)
    ldc.i4.s 9
    stfld uint8 Rgb::g
    ldloc.2
    ldc.i4.2
    ldelema Rgb
    ldfld uint8 Rgb::g
    ldc.i4.s 9
    bne.un.s RGB_BAD
    ldloc.2
    ldc.i4.1
    ldelema Rgb
    ldfld uint8 Rgb::g
    brfalse.s STRINGS
  RGB_BAD:
    ldloc.s bad
    ldc.i4.1
    add
    stloc.s bad
  STRINGS:
    // A read-only span of objects over a string array (covariant).
    ldc.i4.2
    newarr [System.Private.CoreLib]System.String
    stloc.3
    ldloc.3
    ldc.i4.1
    ldstr "two"
    stelem.ref
    ldloca.s so
    ldloc.3
    call instance void valuetype [System.Private.CoreLib]System.'ReadOnlySpan`1'<object>::.ctor(!0[])
    ldloca.s so
    ldc.i4.1
    call instance !0& valuetype [System.Private.CoreLib]System.'ReadOnlySpan`1'<object>::get_Item(int32)
    ldind.ref
    ldstr "two"
    beq.s DONE
    ldloc.s bad
    ldc.i4.1
    add
    stloc.s bad
  DONE:
    ldloc.s bad
    ret
  }

  .method public hidebysig static int32 Bounds() cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.'Span`1'<int32> s, int32 bad)
    ldc.i4.3
    newarr [System.Private.CoreLib]System.Int32
    newobj instance void valuetype [System.Private.CoreLib]System.'Span`1'<int32>::.ctor(!0[])
    stloc.0
    ldloc.0
    ldc.i4.m1
    call int32 Program::OutOfRange(valuetype [System.Private.CoreLib]System.'Span`1'<int32>, int32)
    ldloc.0
    ldc.i4.3
    call int32 Program::OutOfRange(valuetype [System.Private.CoreLib]System.'Span`1'<int32>, int32)
    or
    ldloc.0
    ldc.i4 0x7fffffff
    call int32 Program::OutOfRange(valuetype [System.Private.CoreLib]System.'Span`1'<int32>, int32)
    or
    ldloc.0
    ldc.i4 0x80000000
    call int32 Program::OutOfRange(valuetype [System.Private.CoreLib]System.'Span`1'<int32>, int32)
    or
    // The empty span of a null array has no element 0.
    ldnull
    newobj instance void valuetype [System.Private.CoreLib]System.'Span`1'<int32>::.ctor(!0[])
    ldc.i4.0
    call int32 Program::OutOfRange(valuetype [System.Private.CoreLib]System.'Span`1'<int32>, int32)
    or
    ret
  }

  // A slice [1, 4) of {0, 10, 20, 30, 40} sums to 60 and stops at its own
  // length; a span over 4 ints of stack memory sums what was stored there.
  .method public hidebysig static int32 Slices() cil managed {
    .locals init (int32[] a, int32 i, int32* p, int32 bad)
    ldc.i4.5
    newarr [System.Private.CoreLib]System.Int32
    stloc.0
  FILL:
    ldloc.0
    ldloc.1
    ldloc.1
    ldc.i4.s 10
    mul
    stelem.i4
    ldloc.1
    ldc.i4.1
    add
    dup
    stloc.1
    ldc.i4.5
    blt.s FILL
    ldloc.0
    ldc.i4.1
    ldc.i4.3
    newobj instance void valuetype [System.Private.CoreLib]System.'Span`1'<int32>::.ctor(!0[], int32, int32)
    ldc.i4.s 60
    conv.i8
    call int32 Program::SumInt(valuetype [System.Private.CoreLib]System.'Span`1'<int32>, int64)
    stloc.3
    ldloc.0
    ldc.i4.1
    ldc.i4.3
    newobj instance void valuetype [System.Private.CoreLib]System.'Span`1'<int32>::.ctor(!0[], int32, int32)
    ldc.i4.3
    call int32 Program::OutOfRange(valuetype [System.Private.CoreLib]System.'Span`1'<int32>, int32)
    ldloc.3
    or
    stloc.3
    // Stack memory: 4 ints, 1..4.
    ldc.i4.s 16
    conv.u
    localloc
    stloc.2
    ldc.i4.0
    stloc.1
  STACK:
    ldloc.2
    ldloc.1
    ldc.i4.4
    mul
    add
    ldloc.1
    ldc.i4.1
    add
    stind.i4
    ldloc.1
    ldc.i4.1
    add
    dup
    stloc.1
    ldc.i4.4
    blt.s STACK
    ldloc.2
    ldc.i4.4
    newobj instance void valuetype [System.Private.CoreLib]System.'Span`1'<int32>::.ctor(void*, int32)
    ldc.i4.s 10
    conv.i8
    call int32 Program::SumInt(valuetype [System.Private.CoreLib]System.'Span`1'<int32>, int64)
    ldloc.3
    or
    ret
  }

  // 0 when new Span<int>(a, start, length) throws ArgumentOutOfRangeException.
  .method public hidebysig static int32 BadSlice(int32[] a, int32 start, int32 length) cil managed {
    .try {
      ldarg.0
      ldarg.1
      ldarg.2
      newobj instance void valuetype [System.Private.CoreLib]System.'Span`1'<int32>::.ctor(!0[], int32, int32)
      pop
      leave.s MISSED
    } catch [System.Private.CoreLib]System.ArgumentOutOfRangeException {
      pop
      leave.s CAUGHT
    }
  CAUGHT:
    ldc.i4.0
    ret
  MISSED:
    ldc.i4.1
    ret
  }

  // 0 when new Span<object>(strings) throws ArrayTypeMismatchException.
  .method public hidebysig static int32 CovariantSpan() cil managed {
    .try {
      ldc.i4.1
      newarr [System.Private.CoreLib]System.String
      newobj instance void valuetype [System.Private.CoreLib]System.'Span`1'<object>::.ctor(!0[])
      pop
      leave.s MISSED
    } catch [System.Private.CoreLib]System.ArrayTypeMismatchException {
      pop
      leave.s CAUGHT
    }
  CAUGHT:
    ldc.i4.0
    ret
  MISSED:
    ldc.i4.1
    ret
  }

  .method public hidebysig static int32 Constructors() cil managed {
    .locals init (int32[] a)
    ldc.i4.4
    newarr [System.Private.CoreLib]System.Int32
    stloc.0
    ldloc.0
    ldc.i4.5
    ldc.i4.0
    call int32 Program::BadSlice(int32[], int32, int32)
    ldloc.0
    ldc.i4.2
    ldc.i4.3
    call int32 Program::BadSlice(int32[], int32, int32)
    or
    ldloc.0
    ldc.i4.m1
    ldc.i4.1
    call int32 Program::BadSlice(int32[], int32, int32)
    or
    ldloc.0
    ldc.i4.1
    ldc.i4.m1
    call int32 Program::BadSlice(int32[], int32, int32)
    or
    ldnull
    ldc.i4.0
    ldc.i4.1
    call int32 Program::BadSlice(int32[], int32, int32)
    or
    call int32 Program::CovariantSpan()
    or
    ret
  }

  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    ldstr "elements"
    call int32 Program::Elements()
    call int32 Program::Report(string, int32)
    ldstr "bounds"
    call int32 Program::Bounds()
    call int32 Program::Report(string, int32)
    or
    ldstr "slices"
    call int32 Program::Slices()
    call int32 Program::Report(string, int32)
    or
    ldstr "constructors"
    call int32 Program::Constructors()
    call int32 Program::Report(string, int32)
    or
    ret
  }
}
