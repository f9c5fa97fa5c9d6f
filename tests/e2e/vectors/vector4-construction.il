// Vector4's constructor of four floats, run by newobj, on a local's address,
// on a field of an object and on a null address: the lanes keep the floats'
// bits (a signalling NaN with its payload, negative zero, an infinity, a
// denormal), and a null address raises NullReferenceException as the body's
// field stores do.
// rows: plain gc-debug no-inline interp interp-optimised cpu-baseline
// expect-exit: 0
// expect-stdout: vector4 construction ok
.assembly extern System.Private.CoreLib {}
.assembly Vector4Construction {}
.class public auto ansi beforefieldinit Holder extends [System.Private.CoreLib]System.Object {
  .field public valuetype [System.Private.CoreLib]System.Numerics.Vector4 V
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // The float whose bits are the integer.
  .method public hidebysig static float32 F(int32 bits) cil managed {
    ldarga.s bits
    conv.u
    ldind.r4
    ret
  }
  // 0 when the vector holds the two integers' bytes, else 1.
  .method public hidebysig static int32 Check(valuetype [System.Private.CoreLib]System.Numerics.Vector4 got, int64 lo, int64 hi) cil managed {
    ldarga.s got
    conv.u
    ldind.i8
    ldarg.1
    bne.un.s BAD
    ldarga.s got
    conv.u
    ldc.i4.8
    add
    ldind.i8
    ldarg.2
    bne.un.s BAD
    ldc.i4.0
    ret
  BAD:
    ldc.i4.1
    ret
  }
  // True when constructing at a null address raises NullReferenceException.
  .method public hidebysig static bool ConstructAtNull() cil managed {
    .try {
      ldc.i4.0
      conv.u
      ldc.i4 0x7FA00001
      call float32 Program::F(int32)
      ldc.i4 0x80000000
      call float32 Program::F(int32)
      ldc.i4 0xFF800000
      call float32 Program::F(int32)
      ldc.i4.1
      call float32 Program::F(int32)
      call instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      leave.s MISSED
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      leave.s RAISED
    }
  MISSED:
    ldc.i4.0
    ret
  RAISED:
    ldc.i4.1
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 bad, valuetype [System.Private.CoreLib]System.Numerics.Vector4 v, class Holder h)
    ldc.i4 0x7FA00001
    call float32 Program::F(int32)
    ldc.i4 0x80000000
    call float32 Program::F(int32)
    ldc.i4 0xFF800000
    call float32 Program::F(int32)
    ldc.i4.1
    call float32 Program::F(int32)
    newobj instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    ldc.i8 0x800000007FA00001
    ldc.i8 0x00000001FF800000
    call int32 Program::Check(valuetype [System.Private.CoreLib]System.Numerics.Vector4, int64, int64)
    dup
    brfalse.s OK_newobj
    ldstr "newobj differs\n"
    call void Vexa.TestHost::Write(string)
  OK_newobj:
    ldloc.0
    add
    stloc.0
    ldloca.s v
    ldc.i4 0x7FA00001
    call float32 Program::F(int32)
    ldc.i4 0x80000000
    call float32 Program::F(int32)
    ldc.i4 0xFF800000
    call float32 Program::F(int32)
    ldc.i4.1
    call float32 Program::F(int32)
    call instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    ldloc.1
    ldc.i8 0x800000007FA00001
    ldc.i8 0x00000001FF800000
    call int32 Program::Check(valuetype [System.Private.CoreLib]System.Numerics.Vector4, int64, int64)
    dup
    brfalse.s OK_local
    ldstr "local differs\n"
    call void Vexa.TestHost::Write(string)
  OK_local:
    ldloc.0
    add
    stloc.0
    newobj instance void Holder::.ctor()
    stloc.2
    ldloc.2
    ldflda valuetype [System.Private.CoreLib]System.Numerics.Vector4 Holder::V
    ldc.i4 0x7FA00001
    call float32 Program::F(int32)
    ldc.i4 0x80000000
    call float32 Program::F(int32)
    ldc.i4 0xFF800000
    call float32 Program::F(int32)
    ldc.i4.1
    call float32 Program::F(int32)
    call instance void [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
    ldloc.2
    ldfld valuetype [System.Private.CoreLib]System.Numerics.Vector4 Holder::V
    ldc.i8 0x800000007FA00001
    ldc.i8 0x00000001FF800000
    call int32 Program::Check(valuetype [System.Private.CoreLib]System.Numerics.Vector4, int64, int64)
    dup
    brfalse.s OK_field
    ldstr "field differs\n"
    call void Vexa.TestHost::Write(string)
  OK_field:
    ldloc.0
    add
    stloc.0
    call bool Program::ConstructAtNull()
    brtrue.s NULL_OK
    ldstr "null address did not raise\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  NULL_OK:
    ldloc.0
    brtrue.s FAIL
    ldstr "vector4 construction ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  FAIL:
    ldc.i4.1
    ret
  }
}
