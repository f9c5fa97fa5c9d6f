// Array.Length and Array.Rank, written in line by the JIT, against the same
// members called through a function pointer (their plain bodies): vectors
// of ints and strings, an empty vector, a 2×3 and a 2×0×4 array; a null
// array throws NullReferenceException both ways. MemoryMarshal's reference
// to the first element, in line and plain: the same address, element 0 of
// a filled array, the start of an empty one, NullReferenceException for null.
// expect-exit: 0
// expect-stdout: shapes ok
// expect-stdout: null ok
// expect-stdout: data reference ok
.assembly extern System.Private.CoreLib {}
.assembly ArrayMembers {}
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

  // 0 when Length and Rank are `length` and `rank` in line and plain.
  .method public hidebysig static int32 Shape(class [System.Private.CoreLib]System.Array a, int32 length, int32 rank) cil managed {
    ldarg.0
    callvirt instance int32 [System.Private.CoreLib]System.Array::get_Length()
    ldarg.1
    bne.un.s BAD
    ldarg.0
    ldftn instance int32 [System.Private.CoreLib]System.Array::get_Length()
    calli instance int32 ()
    ldarg.1
    bne.un.s BAD
    ldarg.0
    callvirt instance int32 [System.Private.CoreLib]System.Array::get_Rank()
    ldarg.2
    bne.un.s BAD
    ldarg.0
    ldftn instance int32 [System.Private.CoreLib]System.Array::get_Rank()
    calli instance int32 ()
    ldarg.2
    bne.un.s BAD
    ldc.i4.0
    ret
  BAD:
    ldc.i4.1
    ret
  }

  .method public hidebysig static int32 Shapes() cil managed {
    ldc.i4.5
    newarr [System.Private.CoreLib]System.Int32
    ldc.i4.5
    ldc.i4.1
    call int32 Program::Shape(class [System.Private.CoreLib]System.Array, int32, int32)
    ldc.i4.0
    newarr [System.Private.CoreLib]System.Int32
    ldc.i4.0
    ldc.i4.1
    call int32 Program::Shape(class [System.Private.CoreLib]System.Array, int32, int32)
    or
    ldc.i4.3
    newarr [System.Private.CoreLib]System.String
    ldc.i4.3
    ldc.i4.1
    call int32 Program::Shape(class [System.Private.CoreLib]System.Array, int32, int32)
    or
    ldc.i4.2
    ldc.i4.3
    newobj instance void int32[,]::.ctor(int32, int32)
    ldc.i4.6
    ldc.i4.2
    call int32 Program::Shape(class [System.Private.CoreLib]System.Array, int32, int32)
    or
    ldc.i4.2
    ldc.i4.0
    ldc.i4.4
    newobj instance void int64[,,]::.ctor(int32, int32, int32)
    ldc.i4.0
    ldc.i4.3
    call int32 Program::Shape(class [System.Private.CoreLib]System.Array, int32, int32)
    or
    ret
  }

  // 1 when `a.Length` (or, with `rank` set, `a.Rank`) through the given
  // route throws NullReferenceException, else 0.
  .method public hidebysig static int32 Throws(class [System.Private.CoreLib]System.Array a, bool rank, bool plain) cil managed {
    .try {
      ldarg.2
      brtrue.s PLAIN
      ldarg.1
      brtrue.s DIRECT_RANK
      ldarg.0
      callvirt instance int32 [System.Private.CoreLib]System.Array::get_Length()
      pop
      leave.s MISSED
    DIRECT_RANK:
      ldarg.0
      callvirt instance int32 [System.Private.CoreLib]System.Array::get_Rank()
      pop
      leave.s MISSED
    PLAIN:
      ldarg.1
      brtrue.s PLAIN_RANK
      ldarg.0
      ldftn instance int32 [System.Private.CoreLib]System.Array::get_Length()
      calli instance int32 ()
      pop
      leave.s MISSED
    PLAIN_RANK:
      ldarg.0
      ldftn instance int32 [System.Private.CoreLib]System.Array::get_Rank()
      calli instance int32 ()
      pop
      leave.s MISSED
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      leave.s CAUGHT
    }
  CAUGHT:
    ldc.i4.1
    ret
  MISSED:
    ldc.i4.0
    ret
  }

  .method public hidebysig static int32 NullArray() cil managed {
    ldnull
    ldc.i4.0
    ldc.i4.0
    call int32 Program::Throws(class [System.Private.CoreLib]System.Array, bool, bool)
    ldnull
    ldc.i4.1
    ldc.i4.0
    call int32 Program::Throws(class [System.Private.CoreLib]System.Array, bool, bool)
    and
    ldnull
    ldc.i4.0
    ldc.i4.1
    call int32 Program::Throws(class [System.Private.CoreLib]System.Array, bool, bool)
    and
    ldnull
    ldc.i4.1
    ldc.i4.1
    call int32 Program::Throws(class [System.Private.CoreLib]System.Array, bool, bool)
    and
    ldc.i4.1
    xor
    ret
  }

  // 0 when both references to the first element of `a` are one address,
  // and a store through it lands in a[0] (when there is an element).
  .method public hidebysig static int32 DataReference(int32[] a) cil managed {
    .locals init (int32& direct)
    ldarg.0
    call !!0& [System.Private.CoreLib]System.Runtime.InteropServices.MemoryMarshal::GetArrayDataReference<int32>(!!0[])
    stloc.0
    ldloc.0
    ldarg.0
    ldftn !!0& [System.Private.CoreLib]System.Runtime.InteropServices.MemoryMarshal::GetArrayDataReference<int32>(!!0[])
    calli int32& (int32[])
    bne.un.s BAD
    ldarg.0
    ldlen
    brfalse.s GOOD
    ldloc.0
    ldc.i4 1234
    stind.i4
    ldarg.0
    ldc.i4.0
    ldelem.i4
    ldc.i4 1234
    bne.un.s BAD
  GOOD:
    ldc.i4.0
    ret
  BAD:
    ldc.i4.1
    ret
  }
  // 1 when the reference to a null array's data throws NullReferenceException.
  .method public hidebysig static int32 NullData(bool plain) cil managed {
    .try {
      ldarg.0
      brtrue.s PLAIN
      ldnull
      call !!0& [System.Private.CoreLib]System.Runtime.InteropServices.MemoryMarshal::GetArrayDataReference<int32>(!!0[])
      pop
      leave.s MISSED
    PLAIN:
      ldnull
      ldftn !!0& [System.Private.CoreLib]System.Runtime.InteropServices.MemoryMarshal::GetArrayDataReference<int32>(!!0[])
      calli int32& (int32[])
      pop
      leave.s MISSED
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      leave.s CAUGHT
    }
  CAUGHT:
    ldc.i4.1
    ret
  MISSED:
    ldc.i4.0
    ret
  }
  .method public hidebysig static int32 Data() cil managed {
    ldc.i4.3
    newarr [System.Private.CoreLib]System.Int32
    call int32 Program::DataReference(int32[])
    ldc.i4.0
    newarr [System.Private.CoreLib]System.Int32
    call int32 Program::DataReference(int32[])
    or
    ldc.i4.0
    call int32 Program::NullData(bool)
    ldc.i4.1
    call int32 Program::NullData(bool)
    and
    ldc.i4.1
    xor
    or
    ret
  }

  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    ldstr "shapes"
    call int32 Program::Shapes()
    call int32 Program::Report(string, int32)
    ldstr "null"
    call int32 Program::NullArray()
    call int32 Program::Report(string, int32)
    or
    ldstr "data reference"
    call int32 Program::Data()
    call int32 Program::Report(string, int32)
    or
    ret
  }
}
