// Unsafe's block operations and copies (the JIT's block copies and fills,
// or memcpy for a count known only at run time) against byte-by-byte
// expectations, at odd offsets and for a count of zero; Unsafe.Copy of a
// struct; Unsafe.Unbox as the address inside the box, with the exceptions
// of a box of another type and of null.
// expect-exit: 0
// expect-stdout: blocks ok
// expect-stdout: copy ok
// expect-stdout: unbox ok
.assembly extern System.Private.CoreLib {}
.assembly UnsafeBlocks {}
.class public sequential ansi sealed beforefieldinit Triple extends [System.Private.CoreLib]System.ValueType {
  .field public int32 a
  .field public int64 b
  .field public int32 c
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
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
  // The bytes as one number: the sum of (i + 1) * a[i].
  .method public hidebysig static int32 Digest(uint8[] a) cil managed {
    .locals init (int32 i, int32 sum)
  NEXT:
    ldloc.0
    ldarg.0
    ldlen
    conv.i4
    bge.s DONE
    ldloc.1
    ldloc.0
    ldc.i4.1
    add
    ldarg.0
    ldloc.0
    ldelem.u1
    mul
    add
    stloc.1
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s NEXT
  DONE:
    ldloc.1
    ret
  }
  .method public hidebysig static uint8[] Source() cil managed {
    .locals init (uint8[] a, int32 i)
    ldc.i4.s 20
    newarr [System.Private.CoreLib]System.Byte
    stloc.0
  NEXT:
    ldloc.1
    ldc.i4.s 20
    bge.s DONE
    ldloc.0
    ldloc.1
    ldloc.1
    ldc.i4.3
    mul
    ldc.i4.1
    add
    stelem.i1
    ldloc.1
    ldc.i4.1
    add
    stloc.1
    br.s NEXT
  DONE:
    ldloc.0
    ret
  }
  .method public hidebysig static bool Blocks(uint32 zero) cil managed {
    .maxstack 4
    .locals init (uint8[] src, uint8[] dst, bool good)
    call uint8[] Program::Source()
    stloc.0
    ldc.i4.s 20
    newarr [System.Private.CoreLib]System.Byte
    stloc.1
    // all 20 bytes: the same digest
    ldloc.1
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.Byte
    ldloc.0
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i4.s 20
    call void [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::CopyBlock(uint8&, uint8&, uint32)
    ldloc.1
    call int32 Program::Digest(uint8[])
    ldloc.0
    call int32 Program::Digest(uint8[])
    ceq
    stloc.2
    // 7 bytes of 0xAB from index 1: bytes 0 and 8 stay
    ldloc.1
    ldc.i4.1
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i4 0xAB
    ldc.i4.7
    call void [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::InitBlock(uint8&, uint8, uint32)
    ldloc.1
    ldc.i4.0
    ldelem.u1
    ldc.i4.1
    ceq
    ldloc.1
    ldc.i4.7
    ldelem.u1
    ldc.i4 0xAB
    ceq
    and
    ldloc.1
    ldc.i4.8
    ldelem.u1
    ldc.i4.s 25
    ceq
    and
    ldloc.2
    and
    stloc.2
    // 9 unaligned bytes from src[0] to dst[3]: dst[3..11] = 1, 4, ..., 25; dst[12] stays 37
    ldloc.1
    ldc.i4.3
    ldelema [System.Private.CoreLib]System.Byte
    ldloc.0
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i4.s 9
    call void [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::CopyBlockUnaligned(uint8&, uint8&, uint32)
    ldloc.1
    ldc.i4.3
    ldelem.u1
    ldc.i4.1
    ceq
    ldloc.1
    ldc.i4.s 11
    ldelem.u1
    ldc.i4.s 25
    ceq
    and
    ldloc.1
    ldc.i4.s 12
    ldelem.u1
    ldc.i4.s 37
    ceq
    and
    ldloc.2
    and
    stloc.2
    // a count of zero (known only at run time) changes nothing
    ldloc.1
    call int32 Program::Digest(uint8[])
    ldloc.1
    ldc.i4.5
    ldelema [System.Private.CoreLib]System.Byte
    ldc.i4.0
    ldarg.0
    call void [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::InitBlockUnaligned(uint8&, uint8, uint32)
    ldloc.1
    ldc.i4.5
    ldelema [System.Private.CoreLib]System.Byte
    ldloc.0
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.Byte
    ldarg.0
    call void [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::CopyBlock(uint8&, uint8&, uint32)
    ldloc.1
    call int32 Program::Digest(uint8[])
    ceq
    ldloc.2
    and
    ret
  }
  .method public hidebysig static bool Copy() cil managed {
    .maxstack 3
    .locals init (valuetype Triple t, valuetype Triple u)
    ldloca.s t
    ldc.i4 -3
    stfld int32 Triple::a
    ldloca.s t
    ldc.i8 0x123456789A
    stfld int64 Triple::b
    ldloca.s t
    ldc.i4.7
    stfld int32 Triple::c
    ldloca.s u
    conv.u
    ldloca.s t
    call void [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::Copy<valuetype Triple>(void*, !!0&)
    ldloc.1
    ldfld int32 Triple::a
    ldc.i4 -3
    ceq
    ldloc.1
    ldfld int64 Triple::b
    ldc.i8 0x123456789A
    ceq
    and
    ldloc.1
    ldfld int32 Triple::c
    ldc.i4.7
    ceq
    and
    ret
  }
  .method public hidebysig static bool Unbox(object other) cil managed {
    .maxstack 3
    .locals init (object box, bool good, int32 caught)
    ldc.i4.s 42
    box [System.Private.CoreLib]System.Int32
    stloc.0
    ldloc.0
    call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::Unbox<int32>(object)
    dup
    ldind.i4
    ldc.i4.1
    add
    stind.i4
    ldloc.0
    unbox.any [System.Private.CoreLib]System.Int32
    ldc.i4.s 43
    ceq
    stloc.1
    .try {
      ldarg.0
      call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::Unbox<int32>(object)
      pop
      leave.s AFTER_CAST
    } catch [System.Private.CoreLib]System.InvalidCastException {
      pop
      ldloc.2
      ldc.i4.1
      add
      stloc.2
      leave.s AFTER_CAST
    }
  AFTER_CAST:
    .try {
      ldnull
      call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::Unbox<int32>(object)
      ldind.i4
      pop
      leave.s AFTER_NULL
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldloc.2
      ldc.i4.2
      add
      stloc.2
      leave.s AFTER_NULL
    }
  AFTER_NULL:
    ldloc.2
    ldc.i4.3
    ceq
    ldloc.1
    and
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .maxstack 3
    ldstr "blocks"
    ldc.i4.0
    call bool Program::Blocks(uint32)
    call int32 Program::Report(string, bool)
    ldstr "copy"
    call bool Program::Copy()
    call int32 Program::Report(string, bool)
    or
    ldstr "unbox"
    ldc.i8 42
    box [System.Private.CoreLib]System.Int64
    call bool Program::Unbox(object)
    call int32 Program::Report(string, bool)
    or
    ret
  }
}
