// Thread.VolatileRead and VolatileWrite (a plain access and a full fence in
// compiled code) over every width, with values whose sign or zero extension
// shows; Interlocked.Exchange and CompareExchange of floats (moved as their
// bits: a NaN is exchanged, a negative zero does not match a positive one)
// and of object references; Volatile.Read and Write of the widths whose
// extension shows and of a reference through the generic overloads.
// expect-exit: 0
// expect-stdout: thread volatile ok
// expect-stdout: float exchange ok
// expect-stdout: object exchange ok
// expect-stdout: volatile widths ok
.assembly extern System.Private.CoreLib {}
.assembly VolatileAndExchange {}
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
  .method public hidebysig static int64 Bits(float64 d) cil managed {
    ldarga.s d
    call !!1& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::As<float64, int64>(!!0&)
    ldind.i8
    ret
  }
  .method public hidebysig static bool ThreadVolatile() cil managed {
    .maxstack 4
    .locals init (uint8 b, int16 h, int32 i, int64 l, float32 f, float64 d, native int p, object o)
    ldloca.s b
    ldc.i4 255
    call void [System.Private.CoreLib]System.Threading.Thread::VolatileWrite(uint8&, uint8)
    ldloca.s b
    call uint8 [System.Private.CoreLib]System.Threading.Thread::VolatileRead(uint8&)
    ldc.i4 255
    ceq
    ldloca.s h
    ldc.i4 -32768
    call void [System.Private.CoreLib]System.Threading.Thread::VolatileWrite(int16&, int16)
    ldloca.s h
    call int16 [System.Private.CoreLib]System.Threading.Thread::VolatileRead(int16&)
    ldc.i4 -32768
    ceq
    and
    ldloca.s i
    ldc.i4 -2147483648
    call void [System.Private.CoreLib]System.Threading.Thread::VolatileWrite(int32&, int32)
    ldloca.s i
    call int32 [System.Private.CoreLib]System.Threading.Thread::VolatileRead(int32&)
    ldc.i4 -2147483648
    ceq
    and
    ldloca.s l
    ldc.i8 0x7FFFFFFF00000001
    call void [System.Private.CoreLib]System.Threading.Thread::VolatileWrite(int64&, int64)
    ldloca.s l
    call int64 [System.Private.CoreLib]System.Threading.Thread::VolatileRead(int64&)
    ldc.i8 0x7FFFFFFF00000001
    ceq
    and
    ldloca.s f
    ldc.r4 -2.5
    call void [System.Private.CoreLib]System.Threading.Thread::VolatileWrite(float32&, float32)
    ldloca.s f
    call float32 [System.Private.CoreLib]System.Threading.Thread::VolatileRead(float32&)
    ldc.r4 -2.5
    ceq
    and
    ldloca.s d
    ldc.r8 -0.0
    call void [System.Private.CoreLib]System.Threading.Thread::VolatileWrite(float64&, float64)
    ldloca.s d
    call float64 [System.Private.CoreLib]System.Threading.Thread::VolatileRead(float64&)
    call int64 Program::Bits(float64)
    ldc.i8 0x8000000000000000
    ceq
    and
    ldloca.s p
    ldc.i8 -7
    conv.i
    call void [System.Private.CoreLib]System.Threading.Thread::VolatileWrite(native int&, native int)
    ldloca.s p
    call native int [System.Private.CoreLib]System.Threading.Thread::VolatileRead(native int&)
    ldc.i8 -7
    conv.i
    ceq
    and
    ldloca.s o
    ldstr "kept"
    call void [System.Private.CoreLib]System.Threading.Thread::VolatileWrite(object&, object)
    ldloca.s o
    call object [System.Private.CoreLib]System.Threading.Thread::VolatileRead(object&)
    ldstr "kept"
    ceq
    and
    ret
  }
  .method public hidebysig static bool FloatExchange() cil managed {
    .maxstack 4
    .locals init (float32 f, float64 d, bool good)
    // Exchange answers the old value and stores the new one, a NaN too.
    ldc.r4 1.5
    stloc.0
    ldloca.s f
    ldc.r4 (00 00 C0 7F)
    call float32 [System.Private.CoreLib]System.Threading.Interlocked::Exchange(float32&, float32)
    ldc.r4 1.5
    ceq
    ldloc.0
    ldloc.0
    ceq
    ldc.i4.0
    ceq
    and
    stloc.2
    // A match stores; a mismatch does not; both answer the old value.
    ldc.r8 2.5
    stloc.1
    ldloca.s d
    ldc.r8 4.0
    ldc.r8 2.5
    call float64 [System.Private.CoreLib]System.Threading.Interlocked::CompareExchange(float64&, float64, float64)
    ldc.r8 2.5
    ceq
    ldloc.1
    ldc.r8 4.0
    ceq
    and
    ldloc.2
    and
    stloc.2
    ldloca.s d
    ldc.r8 8.0
    ldc.r8 5.0
    call float64 [System.Private.CoreLib]System.Threading.Interlocked::CompareExchange(float64&, float64, float64)
    ldc.r8 4.0
    ceq
    ldloc.1
    ldc.r8 4.0
    ceq
    and
    ldloc.2
    and
    stloc.2
    // -0.0 is not +0.0 bit for bit: no store.
    ldc.r8 -0.0
    stloc.1
    ldloca.s d
    ldc.r8 3.0
    ldc.r8 0.0
    call float64 [System.Private.CoreLib]System.Threading.Interlocked::CompareExchange(float64&, float64, float64)
    call int64 Program::Bits(float64)
    ldc.i8 0x8000000000000000
    ceq
    ldloc.1
    call int64 Program::Bits(float64)
    ldc.i8 0x8000000000000000
    ceq
    and
    ldloc.2
    and
    stloc.2
    // A NaN matches the same NaN's bits.
    ldc.r4 (00 00 C0 7F)
    stloc.0
    ldloca.s f
    ldc.r4 6.0
    ldc.r4 (00 00 C0 7F)
    call float32 [System.Private.CoreLib]System.Threading.Interlocked::CompareExchange(float32&, float32, float32)
    pop
    ldloc.0
    ldc.r4 6.0
    ceq
    ldloc.2
    and
    ret
  }
  .method public hidebysig static bool ObjectExchange() cil managed {
    .maxstack 4
    .locals init (object o, bool good)
    ldstr "a"
    stloc.0
    ldloca.s o
    ldstr "b"
    call object [System.Private.CoreLib]System.Threading.Interlocked::Exchange(object&, object)
    ldstr "a"
    ceq
    ldloc.0
    ldstr "b"
    ceq
    and
    stloc.1
    ldloca.s o
    ldstr "c"
    ldstr "x"
    call object [System.Private.CoreLib]System.Threading.Interlocked::CompareExchange(object&, object, object)
    ldstr "b"
    ceq
    ldloc.0
    ldstr "b"
    ceq
    and
    ldloc.1
    and
    stloc.1
    ldloca.s o
    ldstr "c"
    ldstr "b"
    call object [System.Private.CoreLib]System.Threading.Interlocked::CompareExchange(object&, object, object)
    ldstr "b"
    ceq
    ldloc.0
    ldstr "c"
    ceq
    and
    ldloc.1
    and
    ret
  }
  .method public hidebysig static bool VolatileWidths() cil managed {
    .maxstack 4
    .locals init (int8 b, uint16 h, uint64 l, float32 f, native uint p, string s)
    ldloca.s b
    ldc.i4 -128
    call void [System.Private.CoreLib]System.Threading.Volatile::Write(int8&, int8)
    ldloca.s b
    call int8 [System.Private.CoreLib]System.Threading.Volatile::Read(int8&)
    ldc.i4 -128
    ceq
    ldloca.s h
    ldc.i4 65535
    call void [System.Private.CoreLib]System.Threading.Volatile::Write(uint16&, uint16)
    ldloca.s h
    call uint16 [System.Private.CoreLib]System.Threading.Volatile::Read(uint16&)
    ldc.i4 65535
    ceq
    and
    ldloca.s l
    ldc.i8 -1
    call void [System.Private.CoreLib]System.Threading.Volatile::Write(uint64&, uint64)
    ldloca.s l
    call uint64 [System.Private.CoreLib]System.Threading.Volatile::Read(uint64&)
    ldc.i8 -1
    ceq
    and
    ldloca.s f
    ldc.r4 0.25
    call void [System.Private.CoreLib]System.Threading.Volatile::Write(float32&, float32)
    ldloca.s f
    call float32 [System.Private.CoreLib]System.Threading.Volatile::Read(float32&)
    ldc.r4 0.25
    ceq
    and
    ldloca.s p
    ldc.i8 -3
    conv.u
    call void [System.Private.CoreLib]System.Threading.Volatile::Write(native uint&, native uint)
    ldloca.s p
    call native uint [System.Private.CoreLib]System.Threading.Volatile::Read(native uint&)
    ldc.i8 -3
    conv.u
    ceq
    and
    ldloca.s s
    ldstr "generic"
    call void [System.Private.CoreLib]System.Threading.Volatile::Write<string>(!!0&, !!0)
    ldloca.s s
    call !!0 [System.Private.CoreLib]System.Threading.Volatile::Read<string>(!!0&)
    ldstr "generic"
    ceq
    and
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .maxstack 3
    ldstr "thread volatile"
    call bool Program::ThreadVolatile()
    call int32 Program::Report(string, bool)
    ldstr "float exchange"
    call bool Program::FloatExchange()
    call int32 Program::Report(string, bool)
    or
    ldstr "object exchange"
    call bool Program::ObjectExchange()
    call int32 Program::Report(string, bool)
    or
    ldstr "volatile widths"
    call bool Program::VolatileWidths()
    call int32 Program::Report(string, bool)
    or
    ret
  }
}
