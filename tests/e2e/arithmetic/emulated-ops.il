// Operations the processor has no instruction for become calls of their
// helpers: a double and a float remainder, a double to unsigned 64-bit conversion (above
// the signed range) and an unsigned 32-bit to double conversion. Each wrong
// result exits with its own code.
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly EmulatedOps {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static float64 Rem(float64 a, float64 b) cil managed { ldarg.0 ldarg.1 rem ret }
  .method public hidebysig static float32 RemSingle(float32 a, float32 b) cil managed { ldarg.0 ldarg.1 rem ret }
  .method public hidebysig static uint64 ToU8(float64 a) cil managed { ldarg.0 conv.u8 ret }
  .method public hidebysig static float64 FromU4(uint32 a) cil managed { ldarg.0 conv.r.un ret }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldc.r8 7.5
    ldc.r8 2.
    call float64 Program::Rem(float64, float64)
    ldc.r8 1.5
    bne.un.s BAD1
    ldc.r4 -7.5
    ldc.r4 2.
    call float32 Program::RemSingle(float32, float32)
    ldc.r4 -1.5
    bne.un.s BAD4
    ldc.r8 1.8446744073709550E+19
    call uint64 Program::ToU8(float64)
    ldc.i8 0xFFFFFFFFFFFFF800
    bne.un.s BAD2
    ldc.i4 -1
    call float64 Program::FromU4(uint32)
    ldc.r8 4294967295.
    bne.un.s BAD3
    ldc.i4.0
    ret
  BAD1: ldc.i4.1
    ret
  BAD2: ldc.i4.2
    ret
  BAD3: ldc.i4.3
    ret
  BAD4: ldc.i4.4
    ret
  }
}
