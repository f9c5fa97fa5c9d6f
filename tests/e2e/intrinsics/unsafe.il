// Unsafe, written in line by the JIT, against what the same operations give
// in plain IL: element arithmetic over an int array and over a struct of
// three ints, byte offsets, sizes, address comparisons, the null reference
// and reinterpreting casts.
// expect-exit: 0
// expect-stdout: arithmetic ok
// expect-stdout: null references ok
// expect-stdout: casts ok
.assembly extern System.Private.CoreLib {}
.assembly UnsafeIntrinsics {}
.class public sequential ansi sealed beforefieldinit Triple extends [System.Private.CoreLib]System.ValueType {
  .field public int32 a
  .field public int32 b
  .field public int32 c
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
  // 1 when a != b.
  .method public hidebysig static int32 Differ(native int a, native int b) cil managed { ldarg.0 ldarg.1 ceq ldc.i4.0 ceq ret }

  .method public hidebysig static int32 Arithmetic() cil managed {
    .maxstack 4
    .locals init (int32[] ints, valuetype Triple[] triples, int32 bad)
    ldc.i4.8
    newarr [System.Private.CoreLib]System.Int32
    stloc.0
    ldc.i4.4
    newarr Triple
    stloc.1
    // Add(ref ints[1], 5) is ref ints[6]; Add(ref ints[6], -4) is ref ints[2]
    ldloc.0
    ldc.i4.1
    ldelema [System.Private.CoreLib]System.Int32
    ldc.i4.5
    call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::Add<int32>(!!0&, int32)
    ldc.i4.4
    neg
    call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::Add<int32>(!!0&, int32)
    ldloc.0
    ldc.i4.2
    ldelema [System.Private.CoreLib]System.Int32
    call int32 Program::Differ(native int, native int)
    stloc.2
    // Add(ref triples[0], 3) is ref triples[3]
    ldloc.1
    ldc.i4.0
    ldelema Triple
    ldc.i4.3
    call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::Add<valuetype Triple>(!!0&, int32)
    ldloc.1
    ldc.i4.3
    ldelema Triple
    call int32 Program::Differ(native int, native int)
    ldloc.2
    or
    stloc.2
    // ByteOffset(ref ints[1], ref ints[7]) is 24; of the reverse, -24
    ldloc.0
    ldc.i4.1
    ldelema [System.Private.CoreLib]System.Int32
    ldloc.0
    ldc.i4.7
    ldelema [System.Private.CoreLib]System.Int32
    call native int [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::ByteOffset<int32>(!!0&, !!0&)
    ldc.i4.s 24
    conv.i
    call int32 Program::Differ(native int, native int)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldc.i4.7
    ldelema [System.Private.CoreLib]System.Int32
    ldloc.0
    ldc.i4.1
    ldelema [System.Private.CoreLib]System.Int32
    call native int [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::ByteOffset<int32>(!!0&, !!0&)
    ldc.i4.s -24
    conv.i
    call int32 Program::Differ(native int, native int)
    ldloc.2
    or
    stloc.2
    // AddByteOffset(ref ints[0], 8) is ref ints[2]; SubtractByteOffset back
    ldloc.0
    ldc.i4.0
    ldelema [System.Private.CoreLib]System.Int32
    ldc.i4.8
    conv.i
    call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::AddByteOffset<int32>(!!0&, native int)
    ldc.i4.4
    conv.i
    call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::SubtractByteOffset<int32>(!!0&, native int)
    ldloc.0
    ldc.i4.1
    ldelema [System.Private.CoreLib]System.Int32
    call int32 Program::Differ(native int, native int)
    ldloc.2
    or
    stloc.2
    call int32 [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::SizeOf<valuetype Triple>()
    ldc.i4.s 12
    conv.i
    call int32 Program::Differ(native int, native int)
    ldloc.2
    or
    stloc.2
    call int32 [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::SizeOf<object>()
    ldc.i4.8
    conv.i
    call int32 Program::Differ(native int, native int)
    ldloc.2
    or
    stloc.2
    // address order and sameness
    ldloc.0
    ldc.i4.1
    ldelema [System.Private.CoreLib]System.Int32
    ldloc.0
    ldc.i4.2
    ldelema [System.Private.CoreLib]System.Int32
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::IsAddressLessThan<int32>(!!0&, !!0&)
    ldc.i4.0
    ceq
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldc.i4.1
    ldelema [System.Private.CoreLib]System.Int32
    ldloc.0
    ldc.i4.2
    ldelema [System.Private.CoreLib]System.Int32
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::IsAddressGreaterThan<int32>(!!0&, !!0&)
    ldloc.2
    or
    stloc.2
    ldloc.0
    ldc.i4.3
    ldelema [System.Private.CoreLib]System.Int32
    ldloc.0
    ldc.i4.3
    ldelema [System.Private.CoreLib]System.Int32
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::AreSame<int32>(!!0&, !!0&)
    ldc.i4.0
    ceq
    ldloc.2
    or
    ret
  }
  .method public hidebysig static int32 NullReferences() cil managed {
    .maxstack 3
    .locals init (int64 cell)
    call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::NullRef<int64>()
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::IsNullRef<int64>(!!0&)
    ldc.i4.0
    ceq
    ldloca.s cell
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::IsNullRef<int64>(!!0&)
    or
    ret
  }
  .method public hidebysig static int32 Casts() cil managed {
    .maxstack 3
    .locals init (int64 cell, object o)
    ldstr "text"
    stloc.1
    ldloc.1
    call !!0 [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::As<string>(object)
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    ldc.i4.4
    ceq
    ldc.i4.0
    ceq
    // the low half of a long through a reinterpreting reference
    ldc.i8 0x1122334455667788
    stloc.0
    ldloca.s cell
    call !!1& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::As<int64, int32>(!!0&)
    ldind.i4
    ldc.i4 0x55667788
    ceq
    ldc.i4.0
    ceq
    or
    ldloca.s cell
    call void* [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::AsPointer<int64>(!!0&)
    call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::AsRef<int64>(void*)
    ldloca.s cell
    call int32 Program::Differ(native int, native int)
    or
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .maxstack 3
    ldstr "arithmetic"
    call int32 Program::Arithmetic()
    call int32 Program::Report(string, int32)
    ldstr "null references"
    call int32 Program::NullReferences()
    call int32 Program::Report(string, int32)
    add
    ldstr "casts"
    call int32 Program::Casts()
    call int32 Program::Report(string, int32)
    add
    ret
  }
}
