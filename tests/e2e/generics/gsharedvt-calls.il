// Generic methods over value types of every size compiled as gsharedvt code
// (one body for all of them, values passed by address) when the gsharedvt
// optimisation is on, and for each instantiation on its own otherwise: the
// results must be the same. Each check calls, from ordinary code, methods that
// return their argument, copy it through locals, pick one of two by a flag,
// zero a local with initobj (default(T)), return the seventh of seven
// arguments (past the argument registers) and pass values on to other generic
// methods (calls out of gsharedvt code), over int8 ... float64, a struct of
// eight bytes, one of forty bytes and one holding a reference; and instance
// methods of a generic class over int64 and the forty-byte struct (a plain,
// a virtual and a generic one).
// rows: plain gc-debug no-inline gsharedvt
// expect-stdout: int8 ok
// expect-stdout: uint8 ok
// expect-stdout: int16 ok
// expect-stdout: int32 ok
// expect-stdout: int64 ok
// expect-stdout: float32 ok
// expect-stdout: float64 ok
// expect-stdout: Small ok
// expect-stdout: Large ok
// expect-stdout: WithRef ok
// expect-stdout: instance methods ok
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly GsharedvtCalls {}

.class public sequential ansi sealed beforefieldinit Small extends [System.Private.CoreLib]System.ValueType {
  .field public int32 x
  .field public int16 y
}
.class public sequential ansi sealed beforefieldinit Large extends [System.Private.CoreLib]System.ValueType {
  .field public int64 a
  .field public int64 b
  .field public int64 c
  .field public int64 d
  .field public int64 e
}
.class public sequential ansi sealed beforefieldinit WithRef extends [System.Private.CoreLib]System.ValueType {
  .field public object o
  .field public int32 n
}

.class public abstract sealed beforefieldinit H extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static !!U Back<U>(!!U x) cil managed noinlining {
    .locals init (!!U copy)
    ldarg.0
    stloc.0
    ldloc.0
    ret
  }
}

// Instance methods of a generic class, one of them virtual and one generic
// itself: gsharedvt code with `this` first.
.class public auto ansi beforefieldinit Box`1<T> extends [System.Private.CoreLib]System.Object {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig instance !T Echo(!T x) cil managed noinlining {
    ldarg.1
    ret
  }
  .method public hidebysig newslot virtual instance !T VEcho(!T x) cil managed noinlining {
    ldarg.1
    ret
  }
  .method public hidebysig instance !!M Both<M>(!T x, !!M y) cil managed noinlining {
    ldarg.2
    ret
  }
}

// The generic methods, each compiled once as gsharedvt code when the
// optimisation is on.
.class public abstract sealed beforefieldinit G extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static !!T Id<T>(!!T x) cil managed noinlining {
    ldarg.0
    ret
  }
  .method public hidebysig static !!T Copy<T>(!!T x) cil managed noinlining {
    .locals init (!!T a, !!T b)
    ldarg.0
    stloc.0
    ldloc.0
    stloc.1
    ldloc.1
    ret
  }
  .method public hidebysig static !!T Pick<T>(int32 second, !!T a, !!T b) cil managed noinlining {
    ldarg.0
    brtrue.s SECOND
    ldarg.1
    ret
  SECOND:
    ldarg.2
    starg.s a
    ldarg.1
    ret
  }
  .method public hidebysig static !!T Zero<T>(!!T x) cil managed noinlining {
    .locals (!!T v)
    ldarg.0
    stloc.0
    ldloca.s v
    initobj !!T
    ldloc.0
    ret
  }
  .method public hidebysig static !!T Seventh<T>(!!T a, !!T b, !!T c, !!T d, !!T e, !!T f, !!T g) cil managed noinlining {
    ldarg.s g
    ret
  }
  // Calls out of gsharedvt code: to another generic method with the values
  // of T (gsharedvt code too), and to a generic method of another class that
  // callers outside reach directly.
  .method public hidebysig static !!T Relay<T>(int32 second, !!T a, !!T b) cil managed noinlining {
    ldarg.0
    ldarg.1
    ldarg.2
    call !!0 G::Pick<!!T>(int32, !!0, !!0)
    call !!0 H::Back<!!T>(!!0)
    ret
  }
}

.class public abstract sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method static valuetype Small make_Small(int32 k) cil managed {
    .locals init (valuetype Small v)
    ldloca.s v
    ldarg.0
    stfld int32 Small::x
    ldloca.s v
    ldarg.0
    ldc.i4.7
    mul
    conv.i2
    stfld int16 Small::y
    ldloc.0
    ret
  }
  .method static bool eq_Small(valuetype Small a, valuetype Small b) cil managed {
    ldarga.s a
    ldfld int32 Small::x
    ldarga.s b
    ldfld int32 Small::x
    bne.un.s NO
    ldarga.s a
    ldfld int16 Small::y
    ldarga.s b
    ldfld int16 Small::y
    ceq
    ret
  NO:
    ldc.i4.0
    ret
  }
  .method static valuetype Large make_Large(int32 k) cil managed {
    .locals init (valuetype Large v)
    ldloca.s v
    ldarg.0
    conv.i8
    ldc.i8 1000003
    mul
    stfld int64 Large::a
    ldloca.s v
    ldarg.0
    conv.i8
    ldc.i8 2000006
    mul
    stfld int64 Large::b
    ldloca.s v
    ldarg.0
    conv.i8
    ldc.i8 3000009
    mul
    stfld int64 Large::c
    ldloca.s v
    ldarg.0
    conv.i8
    ldc.i8 4000012
    mul
    stfld int64 Large::d
    ldloca.s v
    ldarg.0
    conv.i8
    ldc.i8 5000015
    mul
    stfld int64 Large::e
    ldloc.0
    ret
  }
  .method static bool eq_Large(valuetype Large a, valuetype Large b) cil managed {
    ldarga.s a
    ldfld int64 Large::a
    ldarga.s b
    ldfld int64 Large::a
    bne.un NO
    ldarga.s a
    ldfld int64 Large::b
    ldarga.s b
    ldfld int64 Large::b
    bne.un NO
    ldarga.s a
    ldfld int64 Large::c
    ldarga.s b
    ldfld int64 Large::c
    bne.un NO
    ldarga.s a
    ldfld int64 Large::d
    ldarga.s b
    ldfld int64 Large::d
    bne.un NO
    ldarga.s a
    ldfld int64 Large::e
    ldarga.s b
    ldfld int64 Large::e
    bne.un NO
    ldc.i4.1
    ret
  NO:
    ldc.i4.0
    ret
  }
  // k = 0 gives the default value (a null reference).
  .method static valuetype WithRef make_WithRef(int32 k) cil managed {
    .locals init (valuetype WithRef v)
    ldarg.0
    brfalse.s DONE
    ldloca.s v
    ldarg.0
    box [System.Private.CoreLib]System.Int32
    stfld object WithRef::o
    ldloca.s v
    ldarg.0
    ldc.i4.3
    mul
    stfld int32 WithRef::n
  DONE:
    ldloc.0
    ret
  }
  .method static bool eq_WithRef(valuetype WithRef a, valuetype WithRef b) cil managed {
    ldarga.s a
    ldfld int32 WithRef::n
    ldarga.s b
    ldfld int32 WithRef::n
    bne.un.s NO
    ldarga.s a
    ldfld object WithRef::o
    brfalse.s A_NULL
    ldarga.s b
    ldfld object WithRef::o
    brfalse.s NO
    ldarga.s a
    ldfld object WithRef::o
    unbox.any [System.Private.CoreLib]System.Int32
    ldarga.s b
    ldfld object WithRef::o
    unbox.any [System.Private.CoreLib]System.Int32
    ceq
    ret
  A_NULL:
    ldarga.s b
    ldfld object WithRef::o
    ldnull
    ceq
    ret
  NO:
    ldc.i4.0
    ret
  }
  .method static int8 make_int8(int32 k) cil managed {
    ldarg.0
    brtrue.s MAKE
    ldc.i4.0
    ret
  MAKE:
    ldarg.0
    ldc.i4.s -40
    mul
    conv.i1
    ret
  }
  .method static bool eq_int8(int8 a, int8 b) cil managed {
    ldarg.0
    ldarg.1
    ceq
    ret
  }
  // Each shape over int8: true when every result is the expected value.
  .method static bool check_int8() cil managed {
    .maxstack 10
    ldc.i4.3
    call int8 Program::make_int8(int32)
    call !!0 G::Id<int8>(!!0)
    ldc.i4.3
    call int8 Program::make_int8(int32)
    call bool Program::eq_int8(int8, int8)
    brfalse FAIL
    ldc.i4.4
    call int8 Program::make_int8(int32)
    call !!0 G::Copy<int8>(!!0)
    ldc.i4.4
    call int8 Program::make_int8(int32)
    call bool Program::eq_int8(int8, int8)
    brfalse FAIL
    ldc.i4.0
    ldc.i4.5
    call int8 Program::make_int8(int32)
    ldc.i4.6
    call int8 Program::make_int8(int32)
    call !!0 G::Pick<int8>(int32, !!0, !!0)
    ldc.i4.5
    call int8 Program::make_int8(int32)
    call bool Program::eq_int8(int8, int8)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.5
    call int8 Program::make_int8(int32)
    ldc.i4.6
    call int8 Program::make_int8(int32)
    call !!0 G::Pick<int8>(int32, !!0, !!0)
    ldc.i4.6
    call int8 Program::make_int8(int32)
    call bool Program::eq_int8(int8, int8)
    brfalse FAIL
    ldc.i4.2
    call int8 Program::make_int8(int32)
    call !!0 G::Zero<int8>(!!0)
    ldc.i4.0
    call int8 Program::make_int8(int32)
    call bool Program::eq_int8(int8, int8)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.2
    call int8 Program::make_int8(int32)
    ldc.i4.3
    call int8 Program::make_int8(int32)
    call !!0 G::Relay<int8>(int32, !!0, !!0)
    ldc.i4.3
    call int8 Program::make_int8(int32)
    call bool Program::eq_int8(int8, int8)
    brfalse FAIL
    ldc.i4.1
    call int8 Program::make_int8(int32)
    ldc.i4.2
    call int8 Program::make_int8(int32)
    ldc.i4.3
    call int8 Program::make_int8(int32)
    ldc.i4.4
    call int8 Program::make_int8(int32)
    ldc.i4.5
    call int8 Program::make_int8(int32)
    ldc.i4.6
    call int8 Program::make_int8(int32)
    ldc.i4.7
    call int8 Program::make_int8(int32)
    call !!0 G::Seventh<int8>(!!0, !!0, !!0, !!0, !!0, !!0, !!0)
    ldc.i4.7
    call int8 Program::make_int8(int32)
    call bool Program::eq_int8(int8, int8)
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  .method static uint8 make_uint8(int32 k) cil managed {
    ldarg.0
    brtrue.s MAKE
    ldc.i4.0
    ret
  MAKE:
    ldarg.0
    ldc.i4 250
    add
    conv.u1
    ret
  }
  .method static bool eq_uint8(uint8 a, uint8 b) cil managed {
    ldarg.0
    ldarg.1
    ceq
    ret
  }
  // Each shape over uint8: true when every result is the expected value.
  .method static bool check_uint8() cil managed {
    .maxstack 10
    ldc.i4.3
    call uint8 Program::make_uint8(int32)
    call !!0 G::Id<uint8>(!!0)
    ldc.i4.3
    call uint8 Program::make_uint8(int32)
    call bool Program::eq_uint8(uint8, uint8)
    brfalse FAIL
    ldc.i4.4
    call uint8 Program::make_uint8(int32)
    call !!0 G::Copy<uint8>(!!0)
    ldc.i4.4
    call uint8 Program::make_uint8(int32)
    call bool Program::eq_uint8(uint8, uint8)
    brfalse FAIL
    ldc.i4.0
    ldc.i4.5
    call uint8 Program::make_uint8(int32)
    ldc.i4.6
    call uint8 Program::make_uint8(int32)
    call !!0 G::Pick<uint8>(int32, !!0, !!0)
    ldc.i4.5
    call uint8 Program::make_uint8(int32)
    call bool Program::eq_uint8(uint8, uint8)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.5
    call uint8 Program::make_uint8(int32)
    ldc.i4.6
    call uint8 Program::make_uint8(int32)
    call !!0 G::Pick<uint8>(int32, !!0, !!0)
    ldc.i4.6
    call uint8 Program::make_uint8(int32)
    call bool Program::eq_uint8(uint8, uint8)
    brfalse FAIL
    ldc.i4.2
    call uint8 Program::make_uint8(int32)
    call !!0 G::Zero<uint8>(!!0)
    ldc.i4.0
    call uint8 Program::make_uint8(int32)
    call bool Program::eq_uint8(uint8, uint8)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.2
    call uint8 Program::make_uint8(int32)
    ldc.i4.3
    call uint8 Program::make_uint8(int32)
    call !!0 G::Relay<uint8>(int32, !!0, !!0)
    ldc.i4.3
    call uint8 Program::make_uint8(int32)
    call bool Program::eq_uint8(uint8, uint8)
    brfalse FAIL
    ldc.i4.1
    call uint8 Program::make_uint8(int32)
    ldc.i4.2
    call uint8 Program::make_uint8(int32)
    ldc.i4.3
    call uint8 Program::make_uint8(int32)
    ldc.i4.4
    call uint8 Program::make_uint8(int32)
    ldc.i4.5
    call uint8 Program::make_uint8(int32)
    ldc.i4.6
    call uint8 Program::make_uint8(int32)
    ldc.i4.7
    call uint8 Program::make_uint8(int32)
    call !!0 G::Seventh<uint8>(!!0, !!0, !!0, !!0, !!0, !!0, !!0)
    ldc.i4.7
    call uint8 Program::make_uint8(int32)
    call bool Program::eq_uint8(uint8, uint8)
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  .method static int16 make_int16(int32 k) cil managed {
    ldarg.0
    brtrue.s MAKE
    ldc.i4.0
    ret
  MAKE:
    ldarg.0
    ldc.i4 -30000
    add
    conv.i2
    ret
  }
  .method static bool eq_int16(int16 a, int16 b) cil managed {
    ldarg.0
    ldarg.1
    ceq
    ret
  }
  // Each shape over int16: true when every result is the expected value.
  .method static bool check_int16() cil managed {
    .maxstack 10
    ldc.i4.3
    call int16 Program::make_int16(int32)
    call !!0 G::Id<int16>(!!0)
    ldc.i4.3
    call int16 Program::make_int16(int32)
    call bool Program::eq_int16(int16, int16)
    brfalse FAIL
    ldc.i4.4
    call int16 Program::make_int16(int32)
    call !!0 G::Copy<int16>(!!0)
    ldc.i4.4
    call int16 Program::make_int16(int32)
    call bool Program::eq_int16(int16, int16)
    brfalse FAIL
    ldc.i4.0
    ldc.i4.5
    call int16 Program::make_int16(int32)
    ldc.i4.6
    call int16 Program::make_int16(int32)
    call !!0 G::Pick<int16>(int32, !!0, !!0)
    ldc.i4.5
    call int16 Program::make_int16(int32)
    call bool Program::eq_int16(int16, int16)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.5
    call int16 Program::make_int16(int32)
    ldc.i4.6
    call int16 Program::make_int16(int32)
    call !!0 G::Pick<int16>(int32, !!0, !!0)
    ldc.i4.6
    call int16 Program::make_int16(int32)
    call bool Program::eq_int16(int16, int16)
    brfalse FAIL
    ldc.i4.2
    call int16 Program::make_int16(int32)
    call !!0 G::Zero<int16>(!!0)
    ldc.i4.0
    call int16 Program::make_int16(int32)
    call bool Program::eq_int16(int16, int16)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.2
    call int16 Program::make_int16(int32)
    ldc.i4.3
    call int16 Program::make_int16(int32)
    call !!0 G::Relay<int16>(int32, !!0, !!0)
    ldc.i4.3
    call int16 Program::make_int16(int32)
    call bool Program::eq_int16(int16, int16)
    brfalse FAIL
    ldc.i4.1
    call int16 Program::make_int16(int32)
    ldc.i4.2
    call int16 Program::make_int16(int32)
    ldc.i4.3
    call int16 Program::make_int16(int32)
    ldc.i4.4
    call int16 Program::make_int16(int32)
    ldc.i4.5
    call int16 Program::make_int16(int32)
    ldc.i4.6
    call int16 Program::make_int16(int32)
    ldc.i4.7
    call int16 Program::make_int16(int32)
    call !!0 G::Seventh<int16>(!!0, !!0, !!0, !!0, !!0, !!0, !!0)
    ldc.i4.7
    call int16 Program::make_int16(int32)
    call bool Program::eq_int16(int16, int16)
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  .method static int32 make_int32(int32 k) cil managed {
    ldarg.0
    brtrue.s MAKE
    ldc.i4.0
    ret
  MAKE:
    ldarg.0
    ldc.i4 100000
    mul
    ret
  }
  .method static bool eq_int32(int32 a, int32 b) cil managed {
    ldarg.0
    ldarg.1
    ceq
    ret
  }
  // Each shape over int32: true when every result is the expected value.
  .method static bool check_int32() cil managed {
    .maxstack 10
    ldc.i4.3
    call int32 Program::make_int32(int32)
    call !!0 G::Id<int32>(!!0)
    ldc.i4.3
    call int32 Program::make_int32(int32)
    call bool Program::eq_int32(int32, int32)
    brfalse FAIL
    ldc.i4.4
    call int32 Program::make_int32(int32)
    call !!0 G::Copy<int32>(!!0)
    ldc.i4.4
    call int32 Program::make_int32(int32)
    call bool Program::eq_int32(int32, int32)
    brfalse FAIL
    ldc.i4.0
    ldc.i4.5
    call int32 Program::make_int32(int32)
    ldc.i4.6
    call int32 Program::make_int32(int32)
    call !!0 G::Pick<int32>(int32, !!0, !!0)
    ldc.i4.5
    call int32 Program::make_int32(int32)
    call bool Program::eq_int32(int32, int32)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.5
    call int32 Program::make_int32(int32)
    ldc.i4.6
    call int32 Program::make_int32(int32)
    call !!0 G::Pick<int32>(int32, !!0, !!0)
    ldc.i4.6
    call int32 Program::make_int32(int32)
    call bool Program::eq_int32(int32, int32)
    brfalse FAIL
    ldc.i4.2
    call int32 Program::make_int32(int32)
    call !!0 G::Zero<int32>(!!0)
    ldc.i4.0
    call int32 Program::make_int32(int32)
    call bool Program::eq_int32(int32, int32)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.2
    call int32 Program::make_int32(int32)
    ldc.i4.3
    call int32 Program::make_int32(int32)
    call !!0 G::Relay<int32>(int32, !!0, !!0)
    ldc.i4.3
    call int32 Program::make_int32(int32)
    call bool Program::eq_int32(int32, int32)
    brfalse FAIL
    ldc.i4.1
    call int32 Program::make_int32(int32)
    ldc.i4.2
    call int32 Program::make_int32(int32)
    ldc.i4.3
    call int32 Program::make_int32(int32)
    ldc.i4.4
    call int32 Program::make_int32(int32)
    ldc.i4.5
    call int32 Program::make_int32(int32)
    ldc.i4.6
    call int32 Program::make_int32(int32)
    ldc.i4.7
    call int32 Program::make_int32(int32)
    call !!0 G::Seventh<int32>(!!0, !!0, !!0, !!0, !!0, !!0, !!0)
    ldc.i4.7
    call int32 Program::make_int32(int32)
    call bool Program::eq_int32(int32, int32)
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  .method static int64 make_int64(int32 k) cil managed {
    ldarg.0
    brtrue.s MAKE
    ldc.i4.0
    conv.i8
    ret
  MAKE:
    ldarg.0
    conv.i8
    ldc.i8 10000000000
    mul
    ret
  }
  .method static bool eq_int64(int64 a, int64 b) cil managed {
    ldarg.0
    ldarg.1
    ceq
    ret
  }
  // Each shape over int64: true when every result is the expected value.
  .method static bool check_int64() cil managed {
    .maxstack 10
    ldc.i4.3
    call int64 Program::make_int64(int32)
    call !!0 G::Id<int64>(!!0)
    ldc.i4.3
    call int64 Program::make_int64(int32)
    call bool Program::eq_int64(int64, int64)
    brfalse FAIL
    ldc.i4.4
    call int64 Program::make_int64(int32)
    call !!0 G::Copy<int64>(!!0)
    ldc.i4.4
    call int64 Program::make_int64(int32)
    call bool Program::eq_int64(int64, int64)
    brfalse FAIL
    ldc.i4.0
    ldc.i4.5
    call int64 Program::make_int64(int32)
    ldc.i4.6
    call int64 Program::make_int64(int32)
    call !!0 G::Pick<int64>(int32, !!0, !!0)
    ldc.i4.5
    call int64 Program::make_int64(int32)
    call bool Program::eq_int64(int64, int64)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.5
    call int64 Program::make_int64(int32)
    ldc.i4.6
    call int64 Program::make_int64(int32)
    call !!0 G::Pick<int64>(int32, !!0, !!0)
    ldc.i4.6
    call int64 Program::make_int64(int32)
    call bool Program::eq_int64(int64, int64)
    brfalse FAIL
    ldc.i4.2
    call int64 Program::make_int64(int32)
    call !!0 G::Zero<int64>(!!0)
    ldc.i4.0
    call int64 Program::make_int64(int32)
    call bool Program::eq_int64(int64, int64)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.2
    call int64 Program::make_int64(int32)
    ldc.i4.3
    call int64 Program::make_int64(int32)
    call !!0 G::Relay<int64>(int32, !!0, !!0)
    ldc.i4.3
    call int64 Program::make_int64(int32)
    call bool Program::eq_int64(int64, int64)
    brfalse FAIL
    ldc.i4.1
    call int64 Program::make_int64(int32)
    ldc.i4.2
    call int64 Program::make_int64(int32)
    ldc.i4.3
    call int64 Program::make_int64(int32)
    ldc.i4.4
    call int64 Program::make_int64(int32)
    ldc.i4.5
    call int64 Program::make_int64(int32)
    ldc.i4.6
    call int64 Program::make_int64(int32)
    ldc.i4.7
    call int64 Program::make_int64(int32)
    call !!0 G::Seventh<int64>(!!0, !!0, !!0, !!0, !!0, !!0, !!0)
    ldc.i4.7
    call int64 Program::make_int64(int32)
    call bool Program::eq_int64(int64, int64)
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  .method static float32 make_float32(int32 k) cil managed {
    ldarg.0
    brtrue.s MAKE
    ldc.i4.0
    conv.r4
    ret
  MAKE:
    ldarg.0
    conv.r4
    ldc.r4 0.5
    add
    ret
  }
  .method static bool eq_float32(float32 a, float32 b) cil managed {
    ldarg.0
    ldarg.1
    ceq
    ret
  }
  // Each shape over float32: true when every result is the expected value.
  .method static bool check_float32() cil managed {
    .maxstack 10
    ldc.i4.3
    call float32 Program::make_float32(int32)
    call !!0 G::Id<float32>(!!0)
    ldc.i4.3
    call float32 Program::make_float32(int32)
    call bool Program::eq_float32(float32, float32)
    brfalse FAIL
    ldc.i4.4
    call float32 Program::make_float32(int32)
    call !!0 G::Copy<float32>(!!0)
    ldc.i4.4
    call float32 Program::make_float32(int32)
    call bool Program::eq_float32(float32, float32)
    brfalse FAIL
    ldc.i4.0
    ldc.i4.5
    call float32 Program::make_float32(int32)
    ldc.i4.6
    call float32 Program::make_float32(int32)
    call !!0 G::Pick<float32>(int32, !!0, !!0)
    ldc.i4.5
    call float32 Program::make_float32(int32)
    call bool Program::eq_float32(float32, float32)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.5
    call float32 Program::make_float32(int32)
    ldc.i4.6
    call float32 Program::make_float32(int32)
    call !!0 G::Pick<float32>(int32, !!0, !!0)
    ldc.i4.6
    call float32 Program::make_float32(int32)
    call bool Program::eq_float32(float32, float32)
    brfalse FAIL
    ldc.i4.2
    call float32 Program::make_float32(int32)
    call !!0 G::Zero<float32>(!!0)
    ldc.i4.0
    call float32 Program::make_float32(int32)
    call bool Program::eq_float32(float32, float32)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.2
    call float32 Program::make_float32(int32)
    ldc.i4.3
    call float32 Program::make_float32(int32)
    call !!0 G::Relay<float32>(int32, !!0, !!0)
    ldc.i4.3
    call float32 Program::make_float32(int32)
    call bool Program::eq_float32(float32, float32)
    brfalse FAIL
    ldc.i4.1
    call float32 Program::make_float32(int32)
    ldc.i4.2
    call float32 Program::make_float32(int32)
    ldc.i4.3
    call float32 Program::make_float32(int32)
    ldc.i4.4
    call float32 Program::make_float32(int32)
    ldc.i4.5
    call float32 Program::make_float32(int32)
    ldc.i4.6
    call float32 Program::make_float32(int32)
    ldc.i4.7
    call float32 Program::make_float32(int32)
    call !!0 G::Seventh<float32>(!!0, !!0, !!0, !!0, !!0, !!0, !!0)
    ldc.i4.7
    call float32 Program::make_float32(int32)
    call bool Program::eq_float32(float32, float32)
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  .method static float64 make_float64(int32 k) cil managed {
    ldarg.0
    brtrue.s MAKE
    ldc.i4.0
    conv.r8
    ret
  MAKE:
    ldarg.0
    conv.r8
    ldc.r8 0.25
    mul
    ret
  }
  .method static bool eq_float64(float64 a, float64 b) cil managed {
    ldarg.0
    ldarg.1
    ceq
    ret
  }
  // Each shape over float64: true when every result is the expected value.
  .method static bool check_float64() cil managed {
    .maxstack 10
    ldc.i4.3
    call float64 Program::make_float64(int32)
    call !!0 G::Id<float64>(!!0)
    ldc.i4.3
    call float64 Program::make_float64(int32)
    call bool Program::eq_float64(float64, float64)
    brfalse FAIL
    ldc.i4.4
    call float64 Program::make_float64(int32)
    call !!0 G::Copy<float64>(!!0)
    ldc.i4.4
    call float64 Program::make_float64(int32)
    call bool Program::eq_float64(float64, float64)
    brfalse FAIL
    ldc.i4.0
    ldc.i4.5
    call float64 Program::make_float64(int32)
    ldc.i4.6
    call float64 Program::make_float64(int32)
    call !!0 G::Pick<float64>(int32, !!0, !!0)
    ldc.i4.5
    call float64 Program::make_float64(int32)
    call bool Program::eq_float64(float64, float64)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.5
    call float64 Program::make_float64(int32)
    ldc.i4.6
    call float64 Program::make_float64(int32)
    call !!0 G::Pick<float64>(int32, !!0, !!0)
    ldc.i4.6
    call float64 Program::make_float64(int32)
    call bool Program::eq_float64(float64, float64)
    brfalse FAIL
    ldc.i4.2
    call float64 Program::make_float64(int32)
    call !!0 G::Zero<float64>(!!0)
    ldc.i4.0
    call float64 Program::make_float64(int32)
    call bool Program::eq_float64(float64, float64)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.2
    call float64 Program::make_float64(int32)
    ldc.i4.3
    call float64 Program::make_float64(int32)
    call !!0 G::Relay<float64>(int32, !!0, !!0)
    ldc.i4.3
    call float64 Program::make_float64(int32)
    call bool Program::eq_float64(float64, float64)
    brfalse FAIL
    ldc.i4.1
    call float64 Program::make_float64(int32)
    ldc.i4.2
    call float64 Program::make_float64(int32)
    ldc.i4.3
    call float64 Program::make_float64(int32)
    ldc.i4.4
    call float64 Program::make_float64(int32)
    ldc.i4.5
    call float64 Program::make_float64(int32)
    ldc.i4.6
    call float64 Program::make_float64(int32)
    ldc.i4.7
    call float64 Program::make_float64(int32)
    call !!0 G::Seventh<float64>(!!0, !!0, !!0, !!0, !!0, !!0, !!0)
    ldc.i4.7
    call float64 Program::make_float64(int32)
    call bool Program::eq_float64(float64, float64)
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  // Each shape over valuetype Small: true when every result is the expected value.
  .method static bool check_Small() cil managed {
    .maxstack 10
    ldc.i4.3
    call valuetype Small Program::make_Small(int32)
    call !!0 G::Id<valuetype Small>(!!0)
    ldc.i4.3
    call valuetype Small Program::make_Small(int32)
    call bool Program::eq_Small(valuetype Small, valuetype Small)
    brfalse FAIL
    ldc.i4.4
    call valuetype Small Program::make_Small(int32)
    call !!0 G::Copy<valuetype Small>(!!0)
    ldc.i4.4
    call valuetype Small Program::make_Small(int32)
    call bool Program::eq_Small(valuetype Small, valuetype Small)
    brfalse FAIL
    ldc.i4.0
    ldc.i4.5
    call valuetype Small Program::make_Small(int32)
    ldc.i4.6
    call valuetype Small Program::make_Small(int32)
    call !!0 G::Pick<valuetype Small>(int32, !!0, !!0)
    ldc.i4.5
    call valuetype Small Program::make_Small(int32)
    call bool Program::eq_Small(valuetype Small, valuetype Small)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.5
    call valuetype Small Program::make_Small(int32)
    ldc.i4.6
    call valuetype Small Program::make_Small(int32)
    call !!0 G::Pick<valuetype Small>(int32, !!0, !!0)
    ldc.i4.6
    call valuetype Small Program::make_Small(int32)
    call bool Program::eq_Small(valuetype Small, valuetype Small)
    brfalse FAIL
    ldc.i4.2
    call valuetype Small Program::make_Small(int32)
    call !!0 G::Zero<valuetype Small>(!!0)
    ldc.i4.0
    call valuetype Small Program::make_Small(int32)
    call bool Program::eq_Small(valuetype Small, valuetype Small)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.2
    call valuetype Small Program::make_Small(int32)
    ldc.i4.3
    call valuetype Small Program::make_Small(int32)
    call !!0 G::Relay<valuetype Small>(int32, !!0, !!0)
    ldc.i4.3
    call valuetype Small Program::make_Small(int32)
    call bool Program::eq_Small(valuetype Small, valuetype Small)
    brfalse FAIL
    ldc.i4.1
    call valuetype Small Program::make_Small(int32)
    ldc.i4.2
    call valuetype Small Program::make_Small(int32)
    ldc.i4.3
    call valuetype Small Program::make_Small(int32)
    ldc.i4.4
    call valuetype Small Program::make_Small(int32)
    ldc.i4.5
    call valuetype Small Program::make_Small(int32)
    ldc.i4.6
    call valuetype Small Program::make_Small(int32)
    ldc.i4.7
    call valuetype Small Program::make_Small(int32)
    call !!0 G::Seventh<valuetype Small>(!!0, !!0, !!0, !!0, !!0, !!0, !!0)
    ldc.i4.7
    call valuetype Small Program::make_Small(int32)
    call bool Program::eq_Small(valuetype Small, valuetype Small)
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  // Each shape over valuetype Large: true when every result is the expected value.
  .method static bool check_Large() cil managed {
    .maxstack 10
    ldc.i4.3
    call valuetype Large Program::make_Large(int32)
    call !!0 G::Id<valuetype Large>(!!0)
    ldc.i4.3
    call valuetype Large Program::make_Large(int32)
    call bool Program::eq_Large(valuetype Large, valuetype Large)
    brfalse FAIL
    ldc.i4.4
    call valuetype Large Program::make_Large(int32)
    call !!0 G::Copy<valuetype Large>(!!0)
    ldc.i4.4
    call valuetype Large Program::make_Large(int32)
    call bool Program::eq_Large(valuetype Large, valuetype Large)
    brfalse FAIL
    ldc.i4.0
    ldc.i4.5
    call valuetype Large Program::make_Large(int32)
    ldc.i4.6
    call valuetype Large Program::make_Large(int32)
    call !!0 G::Pick<valuetype Large>(int32, !!0, !!0)
    ldc.i4.5
    call valuetype Large Program::make_Large(int32)
    call bool Program::eq_Large(valuetype Large, valuetype Large)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.5
    call valuetype Large Program::make_Large(int32)
    ldc.i4.6
    call valuetype Large Program::make_Large(int32)
    call !!0 G::Pick<valuetype Large>(int32, !!0, !!0)
    ldc.i4.6
    call valuetype Large Program::make_Large(int32)
    call bool Program::eq_Large(valuetype Large, valuetype Large)
    brfalse FAIL
    ldc.i4.2
    call valuetype Large Program::make_Large(int32)
    call !!0 G::Zero<valuetype Large>(!!0)
    ldc.i4.0
    call valuetype Large Program::make_Large(int32)
    call bool Program::eq_Large(valuetype Large, valuetype Large)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.2
    call valuetype Large Program::make_Large(int32)
    ldc.i4.3
    call valuetype Large Program::make_Large(int32)
    call !!0 G::Relay<valuetype Large>(int32, !!0, !!0)
    ldc.i4.3
    call valuetype Large Program::make_Large(int32)
    call bool Program::eq_Large(valuetype Large, valuetype Large)
    brfalse FAIL
    ldc.i4.1
    call valuetype Large Program::make_Large(int32)
    ldc.i4.2
    call valuetype Large Program::make_Large(int32)
    ldc.i4.3
    call valuetype Large Program::make_Large(int32)
    ldc.i4.4
    call valuetype Large Program::make_Large(int32)
    ldc.i4.5
    call valuetype Large Program::make_Large(int32)
    ldc.i4.6
    call valuetype Large Program::make_Large(int32)
    ldc.i4.7
    call valuetype Large Program::make_Large(int32)
    call !!0 G::Seventh<valuetype Large>(!!0, !!0, !!0, !!0, !!0, !!0, !!0)
    ldc.i4.7
    call valuetype Large Program::make_Large(int32)
    call bool Program::eq_Large(valuetype Large, valuetype Large)
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  // Each shape over valuetype WithRef: true when every result is the expected value.
  .method static bool check_WithRef() cil managed {
    .maxstack 10
    ldc.i4.3
    call valuetype WithRef Program::make_WithRef(int32)
    call !!0 G::Id<valuetype WithRef>(!!0)
    ldc.i4.3
    call valuetype WithRef Program::make_WithRef(int32)
    call bool Program::eq_WithRef(valuetype WithRef, valuetype WithRef)
    brfalse FAIL
    ldc.i4.4
    call valuetype WithRef Program::make_WithRef(int32)
    call !!0 G::Copy<valuetype WithRef>(!!0)
    ldc.i4.4
    call valuetype WithRef Program::make_WithRef(int32)
    call bool Program::eq_WithRef(valuetype WithRef, valuetype WithRef)
    brfalse FAIL
    ldc.i4.0
    ldc.i4.5
    call valuetype WithRef Program::make_WithRef(int32)
    ldc.i4.6
    call valuetype WithRef Program::make_WithRef(int32)
    call !!0 G::Pick<valuetype WithRef>(int32, !!0, !!0)
    ldc.i4.5
    call valuetype WithRef Program::make_WithRef(int32)
    call bool Program::eq_WithRef(valuetype WithRef, valuetype WithRef)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.5
    call valuetype WithRef Program::make_WithRef(int32)
    ldc.i4.6
    call valuetype WithRef Program::make_WithRef(int32)
    call !!0 G::Pick<valuetype WithRef>(int32, !!0, !!0)
    ldc.i4.6
    call valuetype WithRef Program::make_WithRef(int32)
    call bool Program::eq_WithRef(valuetype WithRef, valuetype WithRef)
    brfalse FAIL
    ldc.i4.2
    call valuetype WithRef Program::make_WithRef(int32)
    call !!0 G::Zero<valuetype WithRef>(!!0)
    ldc.i4.0
    call valuetype WithRef Program::make_WithRef(int32)
    call bool Program::eq_WithRef(valuetype WithRef, valuetype WithRef)
    brfalse FAIL
    ldc.i4.1
    ldc.i4.2
    call valuetype WithRef Program::make_WithRef(int32)
    ldc.i4.3
    call valuetype WithRef Program::make_WithRef(int32)
    call !!0 G::Relay<valuetype WithRef>(int32, !!0, !!0)
    ldc.i4.3
    call valuetype WithRef Program::make_WithRef(int32)
    call bool Program::eq_WithRef(valuetype WithRef, valuetype WithRef)
    brfalse FAIL
    ldc.i4.1
    call valuetype WithRef Program::make_WithRef(int32)
    ldc.i4.2
    call valuetype WithRef Program::make_WithRef(int32)
    ldc.i4.3
    call valuetype WithRef Program::make_WithRef(int32)
    ldc.i4.4
    call valuetype WithRef Program::make_WithRef(int32)
    ldc.i4.5
    call valuetype WithRef Program::make_WithRef(int32)
    ldc.i4.6
    call valuetype WithRef Program::make_WithRef(int32)
    ldc.i4.7
    call valuetype WithRef Program::make_WithRef(int32)
    call !!0 G::Seventh<valuetype WithRef>(!!0, !!0, !!0, !!0, !!0, !!0, !!0)
    ldc.i4.7
    call valuetype WithRef Program::make_WithRef(int32)
    call bool Program::eq_WithRef(valuetype WithRef, valuetype WithRef)
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 4
    .locals init (int32 failures)
    call bool Program::check_int8()
    brtrue.s OK_int8
    ldstr "int8 FAILED\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s NEXT_int8
  OK_int8:
    ldstr "int8 ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT_int8:
    call bool Program::check_uint8()
    brtrue.s OK_uint8
    ldstr "uint8 FAILED\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s NEXT_uint8
  OK_uint8:
    ldstr "uint8 ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT_uint8:
    call bool Program::check_int16()
    brtrue.s OK_int16
    ldstr "int16 FAILED\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s NEXT_int16
  OK_int16:
    ldstr "int16 ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT_int16:
    call bool Program::check_int32()
    brtrue.s OK_int32
    ldstr "int32 FAILED\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s NEXT_int32
  OK_int32:
    ldstr "int32 ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT_int32:
    call bool Program::check_int64()
    brtrue.s OK_int64
    ldstr "int64 FAILED\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s NEXT_int64
  OK_int64:
    ldstr "int64 ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT_int64:
    call bool Program::check_float32()
    brtrue.s OK_float32
    ldstr "float32 FAILED\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s NEXT_float32
  OK_float32:
    ldstr "float32 ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT_float32:
    call bool Program::check_float64()
    brtrue.s OK_float64
    ldstr "float64 FAILED\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s NEXT_float64
  OK_float64:
    ldstr "float64 ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT_float64:
    call bool Program::check_Small()
    brtrue.s OK_Small
    ldstr "Small FAILED\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s NEXT_Small
  OK_Small:
    ldstr "Small ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT_Small:
    call bool Program::check_Large()
    brtrue.s OK_Large
    ldstr "Large FAILED\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s NEXT_Large
  OK_Large:
    ldstr "Large ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT_Large:
    call bool Program::check_WithRef()
    brtrue.s OK_WithRef
    ldstr "WithRef FAILED\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s NEXT_WithRef
  OK_WithRef:
    ldstr "WithRef ok\n"
    call void Vexa.TestHost::Write(string)
  NEXT_WithRef:
    call bool Program::check_instances()
    brtrue.s OK_INSTANCES
    ldstr "instance methods FAILED\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s DONE
  OK_INSTANCES:
    ldstr "instance methods ok\n"
    call void Vexa.TestHost::Write(string)
  DONE:
    ldloc.0
    ret
  }
  // Box<int64> and Box<Large>: a plain, a virtual and a generic instance method.
  .method static bool check_instances() cil managed {
    .locals init (class Box`1<int64> b, class Box`1<valuetype Large> l)
    newobj instance void class Box`1<int64>::.ctor()
    stloc.0
    newobj instance void class Box`1<valuetype Large>::.ctor()
    stloc.1
    ldloc.0
    ldc.i8 5
    call instance !0 class Box`1<int64>::Echo(!0)
    ldc.i8 5
    bne.un FAIL
    ldloc.0
    ldc.i8 6
    callvirt instance !0 class Box`1<int64>::VEcho(!0)
    ldc.i8 6
    bne.un FAIL
    ldloc.0
    ldc.i8 6
    ldc.r8 7.5
    call instance !!0 class Box`1<int64>::Both<float64>(!0, !!0)
    ldc.r8 7.5
    bne.un FAIL
    ldloc.1
    ldc.i4.4
    call valuetype Large Program::make_Large(int32)
    callvirt instance !0 class Box`1<valuetype Large>::VEcho(!0)
    ldc.i4.4
    call valuetype Large Program::make_Large(int32)
    call bool Program::eq_Large(valuetype Large, valuetype Large)
    brfalse FAIL
    ldloc.1
    ldc.i4.2
    call valuetype Large Program::make_Large(int32)
    ldc.i4.3
    call valuetype Small Program::make_Small(int32)
    call instance !!0 class Box`1<valuetype Large>::Both<valuetype Small>(!0, !!0)
    ldc.i4.3
    call valuetype Small Program::make_Small(int32)
    call bool Program::eq_Small(valuetype Small, valuetype Small)
    ret
  FAIL:
    ldc.i4.0
    ret
  }
}
