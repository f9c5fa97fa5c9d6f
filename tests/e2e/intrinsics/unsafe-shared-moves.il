// Unsafe.Copy (both directions) and Unsafe.Unbox inside generic code over
// value types of 1, 3, 4 and 24 bytes, compiled per instantiation, with
// value types shared, and as one body whose T's size is known only at run
// time: each copy moves exactly sizeof(T) bytes, Unbox gives the address of
// the box's value, and a box of another type is an InvalidCastException.
// rows: plain gc-debug no-inline partial-sharing gsharedvt interp
// expect-exit: 0
// expect-stdout: shared moves ok
.assembly extern System.Private.CoreLib {}
.assembly UnsafeSharedMoves {}
.class public sequential ansi sealed beforefieldinit Rgb extends [System.Private.CoreLib]System.ValueType {
  .pack 1
  .size 3
  .field public uint8 r
  .field public uint8 g
  .field public uint8 b
}
.class public sequential ansi sealed beforefieldinit Wide extends [System.Private.CoreLib]System.ValueType {
  .field public int64 a
  .field public float64 b
  .field public int32 c
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // Whether the first n bytes at p and q are equal.
  .method private hidebysig static bool SameBytes(uint8* p, uint8* q, int32 n) cil managed {
    .locals init (int32 i)
    br.s TEST
  LOOP:
    ldarg.0 ldloc.0 add ldind.u1
    ldarg.1 ldloc.0 add ldind.u1
    bne.un.s NO
    ldloc.0 ldc.i4.1 add stloc.0
  TEST:
    ldloc.0 ldarg.2 blt.s LOOP
    ldc.i4.1 ret
  NO:
    ldc.i4.0 ret
  }

  // a has four elements: a[0] is filled with the byte 0x5A, a[1] with 0xC3,
  // a[2] and a[3] are zero. 0 when every move matches, else the bit of the
  // first that does not.
  .method public hidebysig static int32 Check<valuetype .ctor ([System.Private.CoreLib]System.ValueType) T>(!!T[] a) cil managed {
    .maxstack 4
    .locals init (!!T& pinned pin, uint8* base, int32 size, object box, !!T& inbox)
    ldarg.0 ldc.i4.0 ldelema !!T stloc.0
    ldloc.0 conv.u stloc.1
    sizeof !!T stloc.2
    ldloc.1 ldc.i4.s 0x5A ldloc.2 initblk
    ldloc.1 ldloc.2 add ldc.i4 0xC3 ldloc.2 initblk
    // Copy(void* a[2], ref a[1]): a[2] is a[1], a[3] untouched.
    ldloc.1 ldloc.2 ldc.i4.2 mul add
    ldarg.0 ldc.i4.1 ldelema !!T
    call void [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::Copy<!!T>(void*, !!0&)
    ldloc.1 ldloc.2 ldc.i4.2 mul add
    ldloc.1 ldloc.2 add
    ldloc.2 call bool Program::SameBytes(uint8*, uint8*, int32)
    brtrue.s COPY_IN
    ldc.i4.1 ret
  COPY_IN:
    // Copy(ref a[3], void* a[0]).
    ldarg.0 ldc.i4.3 ldelema !!T
    ldloc.1
    call void [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::Copy<!!T>(!!0&, void*)
    ldloc.1 ldloc.2 ldc.i4.3 mul add
    ldloc.1
    ldloc.2 call bool Program::SameBytes(uint8*, uint8*, int32)
    brtrue.s UNTOUCHED
    ldc.i4.2 ret
  UNTOUCHED:
    // a[2] still holds a[1]'s bytes after the second copy.
    ldloc.1 ldloc.2 ldc.i4.2 mul add
    ldloc.1 ldloc.2 add
    ldloc.2 call bool Program::SameBytes(uint8*, uint8*, int32)
    brtrue.s UNBOX
    ldc.i4.4 ret
  UNBOX:
    // Unbox of a box of a[1]: its value; a write through it stays in the box.
    ldarg.0 ldc.i4.1 ldelem !!T box !!T stloc.3
    ldloc.3
    call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::Unbox<!!T>(object)
    stloc.s inbox
    ldarg.0 ldc.i4.2 ldelema !!T
    ldloc.s inbox ldobj !!T
    stobj !!T
    ldloc.1 ldloc.2 ldc.i4.2 mul add
    ldloc.1 ldloc.2 add
    ldloc.2 call bool Program::SameBytes(uint8*, uint8*, int32)
    brtrue.s WRITE
    ldc.i4.8 ret
  WRITE:
    ldloc.s inbox ldarg.0 ldc.i4.0 ldelem !!T stobj !!T
    ldarg.0 ldc.i4.1 ldelema !!T
    ldloc.3 unbox.any !!T
    stobj !!T
    ldloc.1 ldloc.2 add
    ldloc.1
    ldloc.2 call bool Program::SameBytes(uint8*, uint8*, int32)
    brtrue.s WRONG_TYPE
    ldc.i4.s 16 ret
  WRONG_TYPE:
    .try {
      ldstr "not a box"
      call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::Unbox<!!T>(object)
      pop
      leave.s NOT_THROWN
    } catch [System.Private.CoreLib]System.InvalidCastException {
      pop
      leave.s DONE
    }
  NOT_THROWN:
    ldc.i4.s 32 ret
  DONE:
    ldc.i4.0 ret
  }

  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .maxstack 3
    ldc.i4.4 newarr [System.Private.CoreLib]System.Byte
    call int32 Program::Check<uint8>(!!0[])
    ldc.i4.4 newarr [System.Private.CoreLib]System.Int32
    call int32 Program::Check<int32>(!!0[])
    or
    ldc.i4.4 newarr Rgb
    call int32 Program::Check<valuetype Rgb>(!!0[])
    or
    ldc.i4.4 newarr Wide
    call int32 Program::Check<valuetype Wide>(!!0[])
    or
    dup brtrue.s FAIL
    ldstr "shared moves ok\n"
    call void Vexa.TestHost::Write(string)
  FAIL:
    ret
  }
}
