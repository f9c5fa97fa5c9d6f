// Unsafe inside generic code over T, run for references and value types of
// 1, 3, 4, 8 and 24 bytes: SizeOf against `sizeof`, Add (int32 and native
// int counts, forwards and back), the byte-offset members, the address
// comparisons, AsRef and the null reference, each against the element
// addresses `ldelema` gives. Compiled per instantiation, shared over
// references, with value types shared, and as one body whose T's size is
// known only at run time; the answers must not change.
// rows: plain gc-debug no-inline partial-sharing gsharedvt interp
// expect-exit: 0
// expect-stdout: shared unsafe ok
.assembly extern System.Private.CoreLib {}
.assembly UnsafeShared {}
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
  // 0 when every Unsafe answer over a (at least three elements) matches the
  // element addresses; else the bit of the first that does not.
  .method public hidebysig static int32 Check<T>(!!T[] a) cil managed {
    .maxstack 4
    .locals init (native int size)
    sizeof !!T
    conv.i
    stloc.0
    // SizeOf is `sizeof`.
    call int32 [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::SizeOf<!!T>()
    conv.i
    ldloc.0
    beq.s ADD
    ldc.i4.1
    ret
  ADD:
    // Add(&a[0], 2) is &a[2]; Add(&a[2], -2) is &a[0]; the native-int count too.
    ldarg.0
    ldc.i4.0
    ldelema !!T
    ldc.i4.2
    call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::Add<!!T>(!!0&, int32)
    ldarg.0
    ldc.i4.2
    ldelema !!T
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::AreSame<!!T>(!!0&, !!0&)
    ldarg.0
    ldc.i4.2
    ldelema !!T
    ldc.i4.m1
    ldc.i4.m1
    add
    call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::Add<!!T>(!!0&, int32)
    ldarg.0
    ldc.i4.0
    ldelema !!T
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::AreSame<!!T>(!!0&, !!0&)
    and
    ldarg.0
    ldc.i4.0
    ldelema !!T
    ldc.i4.1
    conv.i
    call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::Add<!!T>(!!0&, native int)
    ldarg.0
    ldc.i4.1
    ldelema !!T
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::AreSame<!!T>(!!0&, !!0&)
    and
    brtrue.s BYTES
    ldc.i4.2
    ret
  BYTES:
    // ByteOffset(&a[0], &a[2]) is two sizes; adding one size to &a[0] or
    // taking it from &a[2] gives &a[1].
    ldarg.0
    ldc.i4.0
    ldelema !!T
    ldarg.0
    ldc.i4.2
    ldelema !!T
    call native int [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::ByteOffset<!!T>(!!0&, !!0&)
    ldloc.0
    ldloc.0
    add
    ceq
    ldarg.0
    ldc.i4.0
    ldelema !!T
    ldloc.0
    call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::AddByteOffset<!!T>(!!0&, native int)
    ldarg.0
    ldc.i4.1
    ldelema !!T
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::AreSame<!!T>(!!0&, !!0&)
    and
    ldarg.0
    ldc.i4.2
    ldelema !!T
    ldloc.0
    call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::SubtractByteOffset<!!T>(!!0&, native int)
    ldarg.0
    ldc.i4.1
    ldelema !!T
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::AreSame<!!T>(!!0&, !!0&)
    and
    brtrue.s ORDER
    ldc.i4.4
    ret
  ORDER:
    // &a[0] is below &a[1], not above it, and the same as itself through AsRef.
    ldarg.0
    ldc.i4.0
    ldelema !!T
    ldarg.0
    ldc.i4.1
    ldelema !!T
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::IsAddressLessThan<!!T>(!!0&, !!0&)
    ldarg.0
    ldc.i4.0
    ldelema !!T
    ldarg.0
    ldc.i4.1
    ldelema !!T
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::IsAddressGreaterThan<!!T>(!!0&, !!0&)
    ldc.i4.0
    ceq
    and
    ldarg.0
    ldc.i4.0
    ldelema !!T
    call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::AsRef<!!T>(!!0&)
    ldarg.0
    ldc.i4.0
    ldelema !!T
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::AreSame<!!T>(!!0&, !!0&)
    and
    brtrue.s NULLS
    ldc.i4.8
    ret
  NULLS:
    // The null reference is null; an element's address is not.
    call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::NullRef<!!T>()
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::IsNullRef<!!T>(!!0&)
    ldarg.0
    ldc.i4.0
    ldelema !!T
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::IsNullRef<!!T>(!!0&)
    ldc.i4.0
    ceq
    and
    brtrue.s DONE
    ldc.i4.s 16
    ret
  DONE:
    ldc.i4.0
    ret
  }

  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .maxstack 3
    ldc.i4.3
    newarr [System.Private.CoreLib]System.Byte
    call int32 Program::Check<uint8>(!!0[])
    ldc.i4.3
    newarr [System.Private.CoreLib]System.Int32
    call int32 Program::Check<int32>(!!0[])
    or
    ldc.i4.3
    newarr [System.Private.CoreLib]System.Int64
    call int32 Program::Check<int64>(!!0[])
    or
    ldc.i4.3
    newarr Rgb
    call int32 Program::Check<valuetype Rgb>(!!0[])
    or
    ldc.i4.4
    newarr Wide
    call int32 Program::Check<valuetype Wide>(!!0[])
    or
    ldc.i4.3
    newarr [System.Private.CoreLib]System.String
    call int32 Program::Check<string>(!!0[])
    or
    ldstr "shared unsafe"
    call void Vexa.TestHost::Write(string)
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
}
