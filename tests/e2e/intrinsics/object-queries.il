// RuntimeHelpers' questions about an object (whether its size has a count,
// whether it holds references: the vtable's flags in compiled code) on a
// table of objects, null among them; GetRawData as the address after the
// header; Array's GetGenericValueImpl and SetGenericValueImpl at flat
// positions of vectors and of a two-dimensional array, a reference stored
// surviving a collection; CreateSpan over a field's initial data as ints
// and as shorts, and of a field without data (ArgumentException).
// expect-exit: 0
// expect-stdout: component size ok
// expect-stdout: references ok
// expect-stdout: raw data ok
// expect-stdout: generic values ok
// expect-stdout: create span ok
.assembly extern System.Private.CoreLib {}
.assembly ObjectQueries {}
.class public auto ansi beforefieldinit Holder extends [System.Private.CoreLib]System.Object {
  .field public object held
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public explicit ansi sealed beforefieldinit Data12 extends [System.Private.CoreLib]System.ValueType {
  .pack 1
  .size 12
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .field assembly static valuetype Data12 Three at D_THREE
  .field assembly static valuetype Data12 NoData
  .method public hidebysig static bool CreateSpan() cil managed {
    .maxstack 3
    .locals init (valuetype [System.Private.CoreLib]System.'ReadOnlySpan`1'<int32> ints, valuetype [System.Private.CoreLib]System.'ReadOnlySpan`1'<int16> shorts, bool good)
    ldtoken field valuetype Data12 Program::Three
    call valuetype [System.Private.CoreLib]System.'ReadOnlySpan`1'<!!0> [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::CreateSpan<int32>(valuetype [System.Private.CoreLib]System.RuntimeFieldHandle)
    stloc.0
    ldtoken field valuetype Data12 Program::Three
    call valuetype [System.Private.CoreLib]System.'ReadOnlySpan`1'<!!0> [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::CreateSpan<int16>(valuetype [System.Private.CoreLib]System.RuntimeFieldHandle)
    stloc.1
    ldloca.s ints
    call instance int32 valuetype [System.Private.CoreLib]System.'ReadOnlySpan`1'<int32>::get_Length()
    ldc.i4.3
    ceq
    ldloca.s ints
    ldc.i4.2
    call instance !0& valuetype [System.Private.CoreLib]System.'ReadOnlySpan`1'<int32>::get_Item(int32)
    ldind.i4
    ldc.i4 -3
    ceq
    and
    ldloca.s shorts
    call instance int32 valuetype [System.Private.CoreLib]System.'ReadOnlySpan`1'<int16>::get_Length()
    ldc.i4.6
    ceq
    and
    ldloca.s shorts
    ldc.i4.5
    call instance !0& valuetype [System.Private.CoreLib]System.'ReadOnlySpan`1'<int16>::get_Item(int32)
    ldind.i2
    ldc.i4.m1
    ceq
    and
    stloc.2
    .try {
      ldtoken field valuetype Data12 Program::NoData
      call valuetype [System.Private.CoreLib]System.'ReadOnlySpan`1'<!!0> [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::CreateSpan<int32>(valuetype [System.Private.CoreLib]System.RuntimeFieldHandle)
      pop
      ldc.i4.0
      stloc.2
      leave.s DONE
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      leave.s DONE
    }
  DONE:
    ldloc.2
    ret
  }
  .method public hidebysig static int32 Report(string name, bool good) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brfalse.s BAD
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
  // Both answers for one object as two bits: component size 1, references 2.
  .method public hidebysig static int32 Flags(object o) cil managed {
    ldarg.0
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::ObjectHasComponentSize(object)
    ldarg.0
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::ObjectHasReferences(object)
    ldc.i4.1
    shl
    or
    ret
  }
  .method public hidebysig static bool ComponentSize() cil managed {
    .maxstack 3
    .locals init (bool good)
    ldc.i4.3
    newarr [System.Private.CoreLib]System.Int32
    call int32 Program::Flags(object)
    ldc.i4.1
    ceq
    ldstr "abc"
    call int32 Program::Flags(object)
    ldc.i4.1
    ceq
    and
    newobj instance void [System.Private.CoreLib]System.Object::.ctor()
    call int32 Program::Flags(object)
    ldc.i4.0
    ceq
    and
    ldc.i4.5
    box [System.Private.CoreLib]System.Int32
    call int32 Program::Flags(object)
    ldc.i4.0
    ceq
    and
    stloc.0
    .try {
      ldnull
      call bool [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::ObjectHasComponentSize(object)
      pop
      ldc.i4.0
      stloc.0
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }
  .method public hidebysig static bool References() cil managed {
    ldc.i4.2
    newarr [System.Private.CoreLib]System.String
    call int32 Program::Flags(object)
    ldc.i4.3
    ceq
    newobj instance void Holder::.ctor()
    call int32 Program::Flags(object)
    ldc.i4.2
    ceq
    and
    ldc.i4.2
    newarr [System.Private.CoreLib]System.Double
    call int32 Program::Flags(object)
    ldc.i4.1
    ceq
    and
    ret
  }
  .method public hidebysig static bool RawData() cil managed {
    ldc.i4 0x11223344
    box [System.Private.CoreLib]System.Int32
    call uint8& [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::GetRawData(object)
    ldind.i4
    ldc.i4 0x11223344
    ceq
    // a string's first word is its length
    ldstr "four"
    call uint8& [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::GetRawData(object)
    ldind.i4
    ldc.i4.4
    ceq
    and
    ret
  }
  .method public hidebysig static bool GenericValues() cil managed {
    .maxstack 4
    .locals init (int32[] ints, string[] strings, int32[0...,0...] grid, int32 v, string s, bool good)
    ldc.i4.4
    newarr [System.Private.CoreLib]System.Int32
    stloc.0
    ldc.i4.s -9
    stloc.3
    ldloc.0
    ldc.i4.2
    ldloca.s v
    callvirt instance void [System.Private.CoreLib]System.Array::SetGenericValueImpl<int32>(int32, !!0&)
    ldc.i4.0
    stloc.3
    ldloc.0
    ldc.i4.2
    ldloca.s v
    callvirt instance void [System.Private.CoreLib]System.Array::GetGenericValueImpl<int32>(int32, !!0&)
    ldloc.3
    ldc.i4.s -9
    ceq
    ldloc.0
    ldc.i4.2
    ldelem.i4
    ldc.i4.s -9
    ceq
    and
    stloc.s good
    // a reference stored, then a collection: still there
    ldc.i4.3
    newarr [System.Private.CoreLib]System.String
    stloc.1
    ldc.i4.s 40
    newarr [System.Private.CoreLib]System.Char
    newobj instance void [System.Private.CoreLib]System.String::.ctor(char[])
    stloc.s s
    ldloc.1
    ldc.i4.1
    ldloca.s s
    callvirt instance void [System.Private.CoreLib]System.Array::SetGenericValueImpl<string>(int32, !!0&)
    ldnull
    stloc.s s
    call void [System.Private.CoreLib]System.GC::Collect()
    ldloc.1
    ldc.i4.1
    ldloca.s s
    callvirt instance void [System.Private.CoreLib]System.Array::GetGenericValueImpl<string>(int32, !!0&)
    ldloc.s s
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    ldc.i4.s 40
    ceq
    ldloc.s good
    and
    stloc.s good
    // flat position 4 of a 2 x 3 array is [1, 1]
    ldc.i4.2
    ldc.i4.3
    newobj instance void int32[0...,0...]::.ctor(int32, int32)
    stloc.2
    ldc.i4.s 77
    stloc.3
    ldloc.2
    ldc.i4.4
    ldloca.s v
    callvirt instance void [System.Private.CoreLib]System.Array::SetGenericValueImpl<int32>(int32, !!0&)
    ldloc.2
    ldc.i4.1
    ldc.i4.1
    call instance int32 int32[0...,0...]::Get(int32, int32)
    ldc.i4.s 77
    ceq
    ldloc.s good
    and
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .maxstack 3
    ldstr "component size"
    call bool Program::ComponentSize()
    call int32 Program::Report(string, bool)
    ldstr "references"
    call bool Program::References()
    call int32 Program::Report(string, bool)
    or
    ldstr "raw data"
    call bool Program::RawData()
    call int32 Program::Report(string, bool)
    or
    ldstr "generic values"
    call bool Program::GenericValues()
    call int32 Program::Report(string, bool)
    or
    ldstr "create span"
    call bool Program::CreateSpan()
    call int32 Program::Report(string, bool)
    or
    ret
  }
}
.data D_THREE = bytearray (01 00 00 00 02 00 00 00 FD FF FF FF)
