// Vector128.Shuffle with constant indices (a Create of constants in the
// call), which the JIT writes as pshufd or pshufb, against the core
// library's body called through a delegate (never expanded), for every lane
// type: reversed, broadcast and identity orders, and indices past the last
// lane (just past it, all ones, a low byte that is a lane number, the sign
// bit, a zero low half) that give zero lanes, over two vectors of distinct
// bytes and NaN patterns. The cpu-baseline row runs it without SSSE3.
// rows: plain gc-debug no-inline interp cpu-baseline
// expect-exit: 0
// expect-stdout: constant shuffles ok
.assembly extern System.Private.CoreLib {}
.assembly ConstantShuffles {}
.class public auto ansi sealed 'Shuf`2'<T, I> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!T>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!I>) runtime managed {}
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // The vector whose low and high eight bytes are the two integers.
  .method public hidebysig static valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> Bits<T>(int64 lo, int64 hi) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> v)
    ldloca.s v
    conv.u
    ldarg.0
    stind.i8
    ldloca.s v
    conv.u
    ldc.i4.8
    add
    ldarg.1
    stind.i8
    ldloc.0
    ret
  }
  // 0 when the two vectors hold the same 16 bytes, else 1 with the case named.
  .method public hidebysig static int32 Same<T>(string name, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> got, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!T> want) cil managed {
    ldarga.s got
    conv.u
    ldind.i8
    ldarga.s want
    conv.u
    ldind.i8
    bne.un.s BAD
    ldarga.s got
    conv.u
    ldc.i4.8
    add
    ldind.i8
    ldarga.s want
    conv.u
    ldc.i4.8
    add
    ldind.i8
    bne.un.s BAD
    ldc.i4.0
    ret
  BAD:
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr " differs\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // Every case over the vector of the two integers' bytes; the count of
  // cases that differ.
  .method public hidebysig static int32 Cases(int64 lo, int64 hi) cil managed {
    .maxstack 40
    .locals init (int32 bad, int64 lo_, int64 hi_, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> v_int8, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> v_uint8, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> v_int16, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> v_uint16, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> v_int32, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> v_uint32, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> v_float32, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> v_int64, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> v_uint64, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> v_float64)
    ldarg.0
    stloc.1
    ldarg.1
    stloc.2
    ldstr "Shuffle int8 reversed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int8>(int64, int64)
    dup
    stloc.s v_int8
    ldc.i4 15
    ldc.i4 14
    ldc.i4 13
    ldc.i4 12
    ldc.i4 11
    ldc.i4 10
    ldc.i4 9
    ldc.i4 8
    ldc.i4 7
    ldc.i4 6
    ldc.i4 5
    ldc.i4 4
    ldc.i4 3
    ldc.i4 2
    ldc.i4 1
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>)
    newobj instance void class 'Shuf`2'<int8, int8>::.ctor(object, native int)
    ldloc.s v_int8
    ldc.i4 15
    ldc.i4 14
    ldc.i4 13
    ldc.i4 12
    ldc.i4 11
    ldc.i4 10
    ldc.i4 9
    ldc.i4 8
    ldc.i4 7
    ldc.i4 6
    ldc.i4 5
    ldc.i4 4
    ldc.i4 3
    ldc.i4 2
    ldc.i4 1
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int8, int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int8 lane 1 everywhere"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int8>(int64, int64)
    dup
    stloc.s v_int8
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>)
    newobj instance void class 'Shuf`2'<int8, int8>::.ctor(object, native int)
    ldloc.s v_int8
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int8, int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int8 identity"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int8>(int64, int64)
    dup
    stloc.s v_int8
    ldc.i4 0
    ldc.i4 1
    ldc.i4 2
    ldc.i4 3
    ldc.i4 4
    ldc.i4 5
    ldc.i4 6
    ldc.i4 7
    ldc.i4 8
    ldc.i4 9
    ldc.i4 10
    ldc.i4 11
    ldc.i4 12
    ldc.i4 13
    ldc.i4 14
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>)
    newobj instance void class 'Shuf`2'<int8, int8>::.ctor(object, native int)
    ldloc.s v_int8
    ldc.i4 0
    ldc.i4 1
    ldc.i4 2
    ldc.i4 3
    ldc.i4 4
    ldc.i4 5
    ldc.i4 6
    ldc.i4 7
    ldc.i4 8
    ldc.i4 9
    ldc.i4 10
    ldc.i4 11
    ldc.i4 12
    ldc.i4 13
    ldc.i4 14
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int8, int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int8 out of range mixed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int8>(int64, int64)
    dup
    stloc.s v_int8
    ldc.i4 0
    ldc.i4 16
    ldc.i4 1
    ldc.i4 255
    ldc.i4 2
    ldc.i4 17
    ldc.i4 3
    ldc.i4 128
    ldc.i4 4
    ldc.i4 19
    ldc.i4 5
    ldc.i4 16
    ldc.i4 6
    ldc.i4 255
    ldc.i4 7
    ldc.i4 17
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>)
    newobj instance void class 'Shuf`2'<int8, int8>::.ctor(object, native int)
    ldloc.s v_int8
    ldc.i4 0
    ldc.i4 16
    ldc.i4 1
    ldc.i4 255
    ldc.i4 2
    ldc.i4 17
    ldc.i4 3
    ldc.i4 128
    ldc.i4 4
    ldc.i4 19
    ldc.i4 5
    ldc.i4 16
    ldc.i4 6
    ldc.i4 255
    ldc.i4 7
    ldc.i4 17
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int8, int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int8 all out of range"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int8>(int64, int64)
    dup
    stloc.s v_int8
    ldc.i4 16
    ldc.i4 255
    ldc.i4 17
    ldc.i4 128
    ldc.i4 19
    ldc.i4 16
    ldc.i4 255
    ldc.i4 17
    ldc.i4 128
    ldc.i4 19
    ldc.i4 16
    ldc.i4 255
    ldc.i4 17
    ldc.i4 128
    ldc.i4 19
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>)
    newobj instance void class 'Shuf`2'<int8, int8>::.ctor(object, native int)
    ldloc.s v_int8
    ldc.i4 16
    ldc.i4 255
    ldc.i4 17
    ldc.i4 128
    ldc.i4 19
    ldc.i4 16
    ldc.i4 255
    ldc.i4 17
    ldc.i4 128
    ldc.i4 19
    ldc.i4 16
    ldc.i4 255
    ldc.i4 17
    ldc.i4 128
    ldc.i4 19
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8, int8)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int8, int8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint8 reversed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint8>(int64, int64)
    dup
    stloc.s v_uint8
    ldc.i4 15
    ldc.i4 14
    ldc.i4 13
    ldc.i4 12
    ldc.i4 11
    ldc.i4 10
    ldc.i4 9
    ldc.i4 8
    ldc.i4 7
    ldc.i4 6
    ldc.i4 5
    ldc.i4 4
    ldc.i4 3
    ldc.i4 2
    ldc.i4 1
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
    newobj instance void class 'Shuf`2'<uint8, uint8>::.ctor(object, native int)
    ldloc.s v_uint8
    ldc.i4 15
    ldc.i4 14
    ldc.i4 13
    ldc.i4 12
    ldc.i4 11
    ldc.i4 10
    ldc.i4 9
    ldc.i4 8
    ldc.i4 7
    ldc.i4 6
    ldc.i4 5
    ldc.i4 4
    ldc.i4 3
    ldc.i4 2
    ldc.i4 1
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint8, uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint8 lane 1 everywhere"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint8>(int64, int64)
    dup
    stloc.s v_uint8
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
    newobj instance void class 'Shuf`2'<uint8, uint8>::.ctor(object, native int)
    ldloc.s v_uint8
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint8, uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint8 identity"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint8>(int64, int64)
    dup
    stloc.s v_uint8
    ldc.i4 0
    ldc.i4 1
    ldc.i4 2
    ldc.i4 3
    ldc.i4 4
    ldc.i4 5
    ldc.i4 6
    ldc.i4 7
    ldc.i4 8
    ldc.i4 9
    ldc.i4 10
    ldc.i4 11
    ldc.i4 12
    ldc.i4 13
    ldc.i4 14
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
    newobj instance void class 'Shuf`2'<uint8, uint8>::.ctor(object, native int)
    ldloc.s v_uint8
    ldc.i4 0
    ldc.i4 1
    ldc.i4 2
    ldc.i4 3
    ldc.i4 4
    ldc.i4 5
    ldc.i4 6
    ldc.i4 7
    ldc.i4 8
    ldc.i4 9
    ldc.i4 10
    ldc.i4 11
    ldc.i4 12
    ldc.i4 13
    ldc.i4 14
    ldc.i4 15
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint8, uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint8 out of range mixed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint8>(int64, int64)
    dup
    stloc.s v_uint8
    ldc.i4 0
    ldc.i4 16
    ldc.i4 1
    ldc.i4 255
    ldc.i4 2
    ldc.i4 17
    ldc.i4 3
    ldc.i4 128
    ldc.i4 4
    ldc.i4 19
    ldc.i4 5
    ldc.i4 16
    ldc.i4 6
    ldc.i4 255
    ldc.i4 7
    ldc.i4 17
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
    newobj instance void class 'Shuf`2'<uint8, uint8>::.ctor(object, native int)
    ldloc.s v_uint8
    ldc.i4 0
    ldc.i4 16
    ldc.i4 1
    ldc.i4 255
    ldc.i4 2
    ldc.i4 17
    ldc.i4 3
    ldc.i4 128
    ldc.i4 4
    ldc.i4 19
    ldc.i4 5
    ldc.i4 16
    ldc.i4 6
    ldc.i4 255
    ldc.i4 7
    ldc.i4 17
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint8, uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint8 all out of range"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint8>(int64, int64)
    dup
    stloc.s v_uint8
    ldc.i4 16
    ldc.i4 255
    ldc.i4 17
    ldc.i4 128
    ldc.i4 19
    ldc.i4 16
    ldc.i4 255
    ldc.i4 17
    ldc.i4 128
    ldc.i4 19
    ldc.i4 16
    ldc.i4 255
    ldc.i4 17
    ldc.i4 128
    ldc.i4 19
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
    newobj instance void class 'Shuf`2'<uint8, uint8>::.ctor(object, native int)
    ldloc.s v_uint8
    ldc.i4 16
    ldc.i4 255
    ldc.i4 17
    ldc.i4 128
    ldc.i4 19
    ldc.i4 16
    ldc.i4 255
    ldc.i4 17
    ldc.i4 128
    ldc.i4 19
    ldc.i4 16
    ldc.i4 255
    ldc.i4 17
    ldc.i4 128
    ldc.i4 19
    ldc.i4 16
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8, uint8)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint8, uint8>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint8>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int16 reversed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int16>(int64, int64)
    dup
    stloc.s v_int16
    ldc.i4 7
    ldc.i4 6
    ldc.i4 5
    ldc.i4 4
    ldc.i4 3
    ldc.i4 2
    ldc.i4 1
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int16, int16, int16, int16, int16, int16, int16, int16)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    newobj instance void class 'Shuf`2'<int16, int16>::.ctor(object, native int)
    ldloc.s v_int16
    ldc.i4 7
    ldc.i4 6
    ldc.i4 5
    ldc.i4 4
    ldc.i4 3
    ldc.i4 2
    ldc.i4 1
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int16, int16, int16, int16, int16, int16, int16, int16)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int16, int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int16 lane 1 everywhere"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int16>(int64, int64)
    dup
    stloc.s v_int16
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int16, int16, int16, int16, int16, int16, int16, int16)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    newobj instance void class 'Shuf`2'<int16, int16>::.ctor(object, native int)
    ldloc.s v_int16
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int16, int16, int16, int16, int16, int16, int16, int16)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int16, int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int16 identity"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int16>(int64, int64)
    dup
    stloc.s v_int16
    ldc.i4 0
    ldc.i4 1
    ldc.i4 2
    ldc.i4 3
    ldc.i4 4
    ldc.i4 5
    ldc.i4 6
    ldc.i4 7
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int16, int16, int16, int16, int16, int16, int16, int16)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    newobj instance void class 'Shuf`2'<int16, int16>::.ctor(object, native int)
    ldloc.s v_int16
    ldc.i4 0
    ldc.i4 1
    ldc.i4 2
    ldc.i4 3
    ldc.i4 4
    ldc.i4 5
    ldc.i4 6
    ldc.i4 7
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int16, int16, int16, int16, int16, int16, int16, int16)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int16, int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int16 out of range mixed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int16>(int64, int64)
    dup
    stloc.s v_int16
    ldc.i4 0
    ldc.i4 8
    ldc.i4 1
    ldc.i4 65535
    ldc.i4 2
    ldc.i4 257
    ldc.i4 3
    ldc.i4 32768
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int16, int16, int16, int16, int16, int16, int16, int16)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    newobj instance void class 'Shuf`2'<int16, int16>::.ctor(object, native int)
    ldloc.s v_int16
    ldc.i4 0
    ldc.i4 8
    ldc.i4 1
    ldc.i4 65535
    ldc.i4 2
    ldc.i4 257
    ldc.i4 3
    ldc.i4 32768
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int16, int16, int16, int16, int16, int16, int16, int16)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int16, int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int16 all out of range"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int16>(int64, int64)
    dup
    stloc.s v_int16
    ldc.i4 8
    ldc.i4 65535
    ldc.i4 257
    ldc.i4 32768
    ldc.i4 11
    ldc.i4 8
    ldc.i4 65535
    ldc.i4 257
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int16, int16, int16, int16, int16, int16, int16, int16)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
    newobj instance void class 'Shuf`2'<int16, int16>::.ctor(object, native int)
    ldloc.s v_int16
    ldc.i4 8
    ldc.i4 65535
    ldc.i4 257
    ldc.i4 32768
    ldc.i4 11
    ldc.i4 8
    ldc.i4 65535
    ldc.i4 257
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int16, int16, int16, int16, int16, int16, int16, int16)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int16, int16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint16 reversed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint16>(int64, int64)
    dup
    stloc.s v_uint16
    ldc.i4 7
    ldc.i4 6
    ldc.i4 5
    ldc.i4 4
    ldc.i4 3
    ldc.i4 2
    ldc.i4 1
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint16, uint16, uint16, uint16, uint16, uint16, uint16, uint16)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
    newobj instance void class 'Shuf`2'<uint16, uint16>::.ctor(object, native int)
    ldloc.s v_uint16
    ldc.i4 7
    ldc.i4 6
    ldc.i4 5
    ldc.i4 4
    ldc.i4 3
    ldc.i4 2
    ldc.i4 1
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint16, uint16, uint16, uint16, uint16, uint16, uint16, uint16)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint16, uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint16 lane 1 everywhere"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint16>(int64, int64)
    dup
    stloc.s v_uint16
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint16, uint16, uint16, uint16, uint16, uint16, uint16, uint16)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
    newobj instance void class 'Shuf`2'<uint16, uint16>::.ctor(object, native int)
    ldloc.s v_uint16
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint16, uint16, uint16, uint16, uint16, uint16, uint16, uint16)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint16, uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint16 identity"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint16>(int64, int64)
    dup
    stloc.s v_uint16
    ldc.i4 0
    ldc.i4 1
    ldc.i4 2
    ldc.i4 3
    ldc.i4 4
    ldc.i4 5
    ldc.i4 6
    ldc.i4 7
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint16, uint16, uint16, uint16, uint16, uint16, uint16, uint16)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
    newobj instance void class 'Shuf`2'<uint16, uint16>::.ctor(object, native int)
    ldloc.s v_uint16
    ldc.i4 0
    ldc.i4 1
    ldc.i4 2
    ldc.i4 3
    ldc.i4 4
    ldc.i4 5
    ldc.i4 6
    ldc.i4 7
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint16, uint16, uint16, uint16, uint16, uint16, uint16, uint16)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint16, uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint16 out of range mixed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint16>(int64, int64)
    dup
    stloc.s v_uint16
    ldc.i4 0
    ldc.i4 8
    ldc.i4 1
    ldc.i4 65535
    ldc.i4 2
    ldc.i4 257
    ldc.i4 3
    ldc.i4 32768
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint16, uint16, uint16, uint16, uint16, uint16, uint16, uint16)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
    newobj instance void class 'Shuf`2'<uint16, uint16>::.ctor(object, native int)
    ldloc.s v_uint16
    ldc.i4 0
    ldc.i4 8
    ldc.i4 1
    ldc.i4 65535
    ldc.i4 2
    ldc.i4 257
    ldc.i4 3
    ldc.i4 32768
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint16, uint16, uint16, uint16, uint16, uint16, uint16, uint16)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint16, uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint16 all out of range"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint16>(int64, int64)
    dup
    stloc.s v_uint16
    ldc.i4 8
    ldc.i4 65535
    ldc.i4 257
    ldc.i4 32768
    ldc.i4 11
    ldc.i4 8
    ldc.i4 65535
    ldc.i4 257
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint16, uint16, uint16, uint16, uint16, uint16, uint16, uint16)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
    newobj instance void class 'Shuf`2'<uint16, uint16>::.ctor(object, native int)
    ldloc.s v_uint16
    ldc.i4 8
    ldc.i4 65535
    ldc.i4 257
    ldc.i4 32768
    ldc.i4 11
    ldc.i4 8
    ldc.i4 65535
    ldc.i4 257
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint16, uint16, uint16, uint16, uint16, uint16, uint16, uint16)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint16, uint16>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint16>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int32 reversed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int32>(int64, int64)
    dup
    stloc.s v_int32
    ldc.i4 3
    ldc.i4 2
    ldc.i4 1
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    newobj instance void class 'Shuf`2'<int32, int32>::.ctor(object, native int)
    ldloc.s v_int32
    ldc.i4 3
    ldc.i4 2
    ldc.i4 1
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int32, int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int32 lane 1 everywhere"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int32>(int64, int64)
    dup
    stloc.s v_int32
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    newobj instance void class 'Shuf`2'<int32, int32>::.ctor(object, native int)
    ldloc.s v_int32
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int32, int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int32 identity"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int32>(int64, int64)
    dup
    stloc.s v_int32
    ldc.i4 0
    ldc.i4 1
    ldc.i4 2
    ldc.i4 3
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    newobj instance void class 'Shuf`2'<int32, int32>::.ctor(object, native int)
    ldloc.s v_int32
    ldc.i4 0
    ldc.i4 1
    ldc.i4 2
    ldc.i4 3
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int32, int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int32 out of range mixed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int32>(int64, int64)
    dup
    stloc.s v_int32
    ldc.i4 0
    ldc.i4 4
    ldc.i4 1
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    newobj instance void class 'Shuf`2'<int32, int32>::.ctor(object, native int)
    ldloc.s v_int32
    ldc.i4 0
    ldc.i4 4
    ldc.i4 1
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int32, int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int32 all out of range"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int32>(int64, int64)
    dup
    stloc.s v_int32
    ldc.i4 4
    ldc.i4 -1
    ldc.i4 257
    ldc.i4 -2147483648
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    newobj instance void class 'Shuf`2'<int32, int32>::.ctor(object, native int)
    ldloc.s v_int32
    ldc.i4 4
    ldc.i4 -1
    ldc.i4 257
    ldc.i4 -2147483648
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int32, int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint32 reversed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint32>(int64, int64)
    dup
    stloc.s v_uint32
    ldc.i4 3
    ldc.i4 2
    ldc.i4 1
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint32, uint32, uint32, uint32)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    newobj instance void class 'Shuf`2'<uint32, uint32>::.ctor(object, native int)
    ldloc.s v_uint32
    ldc.i4 3
    ldc.i4 2
    ldc.i4 1
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint32, uint32, uint32, uint32)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint32, uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint32 lane 1 everywhere"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint32>(int64, int64)
    dup
    stloc.s v_uint32
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint32, uint32, uint32, uint32)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    newobj instance void class 'Shuf`2'<uint32, uint32>::.ctor(object, native int)
    ldloc.s v_uint32
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint32, uint32, uint32, uint32)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint32, uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint32 identity"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint32>(int64, int64)
    dup
    stloc.s v_uint32
    ldc.i4 0
    ldc.i4 1
    ldc.i4 2
    ldc.i4 3
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint32, uint32, uint32, uint32)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    newobj instance void class 'Shuf`2'<uint32, uint32>::.ctor(object, native int)
    ldloc.s v_uint32
    ldc.i4 0
    ldc.i4 1
    ldc.i4 2
    ldc.i4 3
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint32, uint32, uint32, uint32)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint32, uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint32 out of range mixed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint32>(int64, int64)
    dup
    stloc.s v_uint32
    ldc.i4 0
    ldc.i4 4
    ldc.i4 1
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint32, uint32, uint32, uint32)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    newobj instance void class 'Shuf`2'<uint32, uint32>::.ctor(object, native int)
    ldloc.s v_uint32
    ldc.i4 0
    ldc.i4 4
    ldc.i4 1
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint32, uint32, uint32, uint32)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint32, uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint32 all out of range"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint32>(int64, int64)
    dup
    stloc.s v_uint32
    ldc.i4 4
    ldc.i4 -1
    ldc.i4 257
    ldc.i4 -2147483648
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint32, uint32, uint32, uint32)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
    newobj instance void class 'Shuf`2'<uint32, uint32>::.ctor(object, native int)
    ldloc.s v_uint32
    ldc.i4 4
    ldc.i4 -1
    ldc.i4 257
    ldc.i4 -2147483648
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint32, uint32, uint32, uint32)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint32, uint32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle float32 reversed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float32>(int64, int64)
    dup
    stloc.s v_float32
    ldc.i4 3
    ldc.i4 2
    ldc.i4 1
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    newobj instance void class 'Shuf`2'<float32, int32>::.ctor(object, native int)
    ldloc.s v_float32
    ldc.i4 3
    ldc.i4 2
    ldc.i4 1
    ldc.i4 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<float32, int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle float32 lane 1 everywhere"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float32>(int64, int64)
    dup
    stloc.s v_float32
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    newobj instance void class 'Shuf`2'<float32, int32>::.ctor(object, native int)
    ldloc.s v_float32
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    ldc.i4 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<float32, int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle float32 identity"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float32>(int64, int64)
    dup
    stloc.s v_float32
    ldc.i4 0
    ldc.i4 1
    ldc.i4 2
    ldc.i4 3
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    newobj instance void class 'Shuf`2'<float32, int32>::.ctor(object, native int)
    ldloc.s v_float32
    ldc.i4 0
    ldc.i4 1
    ldc.i4 2
    ldc.i4 3
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<float32, int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle float32 out of range mixed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float32>(int64, int64)
    dup
    stloc.s v_float32
    ldc.i4 0
    ldc.i4 4
    ldc.i4 1
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    newobj instance void class 'Shuf`2'<float32, int32>::.ctor(object, native int)
    ldloc.s v_float32
    ldc.i4 0
    ldc.i4 4
    ldc.i4 1
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<float32, int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle float32 all out of range"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float32>(int64, int64)
    dup
    stloc.s v_float32
    ldc.i4 4
    ldc.i4 -1
    ldc.i4 257
    ldc.i4 -2147483648
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    newobj instance void class 'Shuf`2'<float32, int32>::.ctor(object, native int)
    ldloc.s v_float32
    ldc.i4 4
    ldc.i4 -1
    ldc.i4 257
    ldc.i4 -2147483648
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<float32, int32>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<float32>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int64 reversed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int64>(int64, int64)
    dup
    stloc.s v_int64
    ldc.i8 1
    ldc.i8 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    newobj instance void class 'Shuf`2'<int64, int64>::.ctor(object, native int)
    ldloc.s v_int64
    ldc.i8 1
    ldc.i8 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int64, int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int64 lane 1 everywhere"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int64>(int64, int64)
    dup
    stloc.s v_int64
    ldc.i8 1
    ldc.i8 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    newobj instance void class 'Shuf`2'<int64, int64>::.ctor(object, native int)
    ldloc.s v_int64
    ldc.i8 1
    ldc.i8 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int64, int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int64 identity"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int64>(int64, int64)
    dup
    stloc.s v_int64
    ldc.i8 0
    ldc.i8 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    newobj instance void class 'Shuf`2'<int64, int64>::.ctor(object, native int)
    ldloc.s v_int64
    ldc.i8 0
    ldc.i8 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int64, int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int64 out of range mixed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int64>(int64, int64)
    dup
    stloc.s v_int64
    ldc.i8 0
    ldc.i8 2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    newobj instance void class 'Shuf`2'<int64, int64>::.ctor(object, native int)
    ldloc.s v_int64
    ldc.i8 0
    ldc.i8 2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int64, int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle int64 all out of range"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<int64>(int64, int64)
    dup
    stloc.s v_int64
    ldc.i8 2
    ldc.i8 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    newobj instance void class 'Shuf`2'<int64, int64>::.ctor(object, native int)
    ldloc.s v_int64
    ldc.i8 2
    ldc.i8 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<int64, int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<int64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint64 reversed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint64>(int64, int64)
    dup
    stloc.s v_uint64
    ldc.i8 1
    ldc.i8 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint64, uint64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>)
    newobj instance void class 'Shuf`2'<uint64, uint64>::.ctor(object, native int)
    ldloc.s v_uint64
    ldc.i8 1
    ldc.i8 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint64, uint64)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint64, uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint64 lane 1 everywhere"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint64>(int64, int64)
    dup
    stloc.s v_uint64
    ldc.i8 1
    ldc.i8 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint64, uint64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>)
    newobj instance void class 'Shuf`2'<uint64, uint64>::.ctor(object, native int)
    ldloc.s v_uint64
    ldc.i8 1
    ldc.i8 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint64, uint64)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint64, uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint64 identity"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint64>(int64, int64)
    dup
    stloc.s v_uint64
    ldc.i8 0
    ldc.i8 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint64, uint64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>)
    newobj instance void class 'Shuf`2'<uint64, uint64>::.ctor(object, native int)
    ldloc.s v_uint64
    ldc.i8 0
    ldc.i8 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint64, uint64)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint64, uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint64 out of range mixed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint64>(int64, int64)
    dup
    stloc.s v_uint64
    ldc.i8 0
    ldc.i8 2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint64, uint64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>)
    newobj instance void class 'Shuf`2'<uint64, uint64>::.ctor(object, native int)
    ldloc.s v_uint64
    ldc.i8 0
    ldc.i8 2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint64, uint64)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint64, uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle uint64 all out of range"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<uint64>(int64, int64)
    dup
    stloc.s v_uint64
    ldc.i8 2
    ldc.i8 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint64, uint64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64>)
    newobj instance void class 'Shuf`2'<uint64, uint64>::.ctor(object, native int)
    ldloc.s v_uint64
    ldc.i8 2
    ldc.i8 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(uint64, uint64)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<uint64, uint64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<uint64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle float64 reversed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float64>(int64, int64)
    dup
    stloc.s v_float64
    ldc.i8 1
    ldc.i8 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    newobj instance void class 'Shuf`2'<float64, int64>::.ctor(object, native int)
    ldloc.s v_float64
    ldc.i8 1
    ldc.i8 0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<float64, int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle float64 lane 1 everywhere"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float64>(int64, int64)
    dup
    stloc.s v_float64
    ldc.i8 1
    ldc.i8 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    newobj instance void class 'Shuf`2'<float64, int64>::.ctor(object, native int)
    ldloc.s v_float64
    ldc.i8 1
    ldc.i8 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<float64, int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle float64 identity"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float64>(int64, int64)
    dup
    stloc.s v_float64
    ldc.i8 0
    ldc.i8 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    newobj instance void class 'Shuf`2'<float64, int64>::.ctor(object, native int)
    ldloc.s v_float64
    ldc.i8 0
    ldc.i8 1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<float64, int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle float64 out of range mixed"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float64>(int64, int64)
    dup
    stloc.s v_float64
    ldc.i8 0
    ldc.i8 2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    newobj instance void class 'Shuf`2'<float64, int64>::.ctor(object, native int)
    ldloc.s v_float64
    ldc.i8 0
    ldc.i8 2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<float64, int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldstr "Shuffle float64 all out of range"
    ldloc.1
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> Program::Bits<float64>(int64, int64)
    dup
    stloc.s v_float64
    ldc.i8 2
    ldc.i8 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Shuffle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
    newobj instance void class 'Shuf`2'<float64, int64>::.ctor(object, native int)
    ldloc.s v_float64
    ldc.i8 2
    ldc.i8 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> class 'Shuf`2'<float64, int64>::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!1>)
    call int32 Program::Same<float64>(string, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    ldloc.0
    add
    stloc.0
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    ldc.i8 0x8796A5B4C3D2E1F0
    ldc.i8 0x7FC000017F800001
    call int32 Program::Cases(int64, int64)
    ldc.i8 0xFFF4000000000001
    ldc.i8 0x0011223344556677
    call int32 Program::Cases(int64, int64)
    add
    brtrue.s FAIL
    ldstr "constant shuffles ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  FAIL:
    ldc.i4.1
    ret
  }
}
