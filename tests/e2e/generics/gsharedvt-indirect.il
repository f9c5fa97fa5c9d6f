// ldind, stind and calli inside generic code over T (one gsharedvt body for
// all value types when the gsharedvt optimisation is on): a counter and an
// object reached by address are read and written, and a function pointer is
// called, beside a value of T that lives in the frame; the value comes back
// whole, whatever its size.
// rows: plain gc-debug no-inline gsharedvt
// expect-stdout: int8 ok
// expect-stdout: int64 ok
// expect-stdout: float64 ok
// expect-stdout: Large ok
// expect-stdout: WithRef ok
// expect-stdout: string ok
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly GsharedvtIndirect {}

.class public sequential ansi sealed beforefieldinit Large extends [System.Private.CoreLib]System.ValueType {
  .field public int64 a
  .field public int64 b
  .field public int64 c
}
.class public sequential ansi sealed beforefieldinit WithRef extends [System.Private.CoreLib]System.ValueType {
  .field public int64 n
  .field public object o
}

.class public abstract sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // Adds 1 to *n and 0.5 to *d, swaps *o and *p, and returns x; the locals
  // of T around the accesses move with T's size.
  .method static !!T Touch<T>(int32& n, float64& d, object& o, object& p, !!T x) cil managed noinlining {
    .locals init (!!T before, object t, !!T after)
    ldarg.s x
    stloc.0
    ldarg.0
    ldarg.0
    ldind.i4
    ldc.i4.1
    add
    stind.i4
    ldarg.1
    ldarg.1
    ldind.r8
    ldc.r8 0.5
    add
    stind.r8
    ldarg.2
    ldind.ref
    stloc.1
    ldarg.2
    ldarg.3
    ldind.ref
    stind.ref
    ldarg.3
    ldloc.1
    stind.ref
    ldloc.0
    stloc.2
    ldloc.2
    ret
  }
  .method static int32 Twice(int32 n) cil managed { ldarg.0 ldc.i4.2 mul ret }
  // Calls f(21) and f of that, keeping x in a local meanwhile; 84 goes to *r.
  .method static !!T Apply<T>(native int f, int32& r, !!T x) cil managed noinlining {
    .locals init (!!T kept)
    ldarg.2
    stloc.0
    ldarg.1
    ldc.i4.s 21
    ldarg.0
    calli int32(int32)
    ldarg.0
    calli int32(int32)
    stind.i4
    ldloc.0
    ret
  }
  // Touch twice, then Apply; the counter, the double and the swapped objects must show
  // both calls, and the value of T must come back as it went in.
  .method static bool Run<T>(!!T x) cil managed noinlining {
    .maxstack 16
    .locals init (int32 n, float64 d, object o, object p, !!T back, int32 r)
    ldc.i4.s 40
    stloc.0
    ldc.r8 1.0
    stloc.1
    ldstr "first"
    stloc.2
    ldstr "second"
    stloc.3
    ldloca.s n
    ldloca.s d
    ldloca.s o
    ldloca.s p
    ldloca.s n
    ldloca.s d
    ldloca.s o
    ldloca.s p
    ldarg.0
    call !!0 Program::Touch<!!T>(int32&, float64&, object&, object&, !!0)
    call !!0 Program::Touch<!!T>(int32&, float64&, object&, object&, !!0)
    stloc.s back
    ldftn int32 Program::Twice(int32)
    ldloca.s r
    ldloc.s back
    call !!0 Program::Apply<!!T>(native int, int32&, !!0)
    stloc.s back
    ldloc.s r
    ldc.i4.s 84
    bne.un.s FAIL
    ldloc.0
    ldc.i4.s 42
    bne.un.s FAIL
    ldloc.1
    ldc.r8 2.0
    bne.un.s FAIL
    ldloc.2
    ldstr "first"
    bne.un.s FAIL
    ldloc.3
    ldstr "second"
    bne.un.s FAIL
    ldloc.s back
    ldarg.0
    call bool Program::Same<!!T>(!!0, !!0)
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  // The bytes of two values of T are equal (read with ldind.u1).
  .method static bool Same<T>(!!T a, !!T b) cil managed noinlining {
    .locals init (native int pa, native int pb, int32 i)
    ldarga.s a
    conv.u
    stloc.0
    ldarga.s b
    conv.u
    stloc.1
    br.s TEST
  LOOP:
    ldloc.0
    ldloc.2
    add
    ldind.u1
    ldloc.1
    ldloc.2
    add
    ldind.u1
    bne.un.s NO
    ldloc.2
    ldc.i4.1
    add
    stloc.2
  TEST:
    ldloc.2
    sizeof !!T
    blt.s LOOP
    ldc.i4.1
    ret
  NO:
    ldc.i4.0
    ret
  }
  .method static void Report(string name, bool ok) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brfalse.s BAD
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  BAD:
    ldstr " FAILED\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method static int32 Main() cil managed {
    .entrypoint
    .locals init (valuetype Large l, valuetype WithRef w)
    ldstr "int8"
    ldc.i4.s -7
    conv.i1
    call bool Program::Run<int8>(!!0)
    call void Program::Report(string, bool)
    ldstr "int64"
    ldc.i8 -1234567890123
    call bool Program::Run<int64>(!!0)
    call void Program::Report(string, bool)
    ldstr "float64"
    ldc.r8 2.718281828
    call bool Program::Run<float64>(!!0)
    call void Program::Report(string, bool)
    ldloca.s l
    ldc.i8 17
    stfld int64 Large::c
    ldstr "Large"
    ldloc.0
    call bool Program::Run<valuetype Large>(!!0)
    call void Program::Report(string, bool)
    ldloca.s w
    ldstr "held"
    stfld object WithRef::o
    ldstr "WithRef"
    ldloc.1
    call bool Program::Run<valuetype WithRef>(!!0)
    call void Program::Report(string, bool)
    ldstr "string"
    ldstr "abc"
    call bool Program::Run<string>(!!0)
    call void Program::Report(string, bool)
    ldc.i4.0
    ret
  }
}
