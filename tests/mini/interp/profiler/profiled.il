// The methods the test profiler asks events for (the class Prof.Calls): a
// call with a result, a tail call, an instance method, a void method that
// calls one returning a value, and a virtual tail call of a method that the
// interpreter leaves to compiled code (the class Prof.Jitted).
.assembly extern System.Private.CoreLib {}
.assembly InterpProfiled {}
.class public auto ansi beforefieldinit Prof.Calls extends [System.Private.CoreLib]System.Object {
  .field public int32 Bias
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig static int64 Add(int32 a, int64 b) cil managed noinlining {
    ldarg.0
    conv.i8
    ldarg.1
    add
    ret
  }
  .method public hidebysig instance float64 Scale(float64 x) cil managed noinlining {
    ldarg.1
    ldarg.0
    ldfld int32 Prof.Calls::Bias
    conv.r8
    mul
    ret
  }
  .method public hidebysig static int64 Twice(int64 n) cil managed noinlining {
    ldarg.0
    ldc.i4.2
    conv.i8
    mul
    ret
  }
  // Add, then a tail call of Twice with its result.
  .method public hidebysig static int64 Outer(int32 n) cil managed noinlining {
    ldarg.0
    ldc.i4.5
    conv.i8
    call int64 Prof.Calls::Add(int32, int64)
    tail.
    call int64 Prof.Calls::Twice(int64)
    ret
  }
  // Two calls whose results are dropped, and an early return.
  .method public hidebysig static void Drop(int32 n) cil managed noinlining {
    ldarg.0
    ldc.i4.1
    conv.i8
    call int64 Prof.Calls::Add(int32, int64)
    pop
    ldarg.0
    brtrue.s DONE
    ret
  DONE:
    ldc.i4.3
    conv.i8
    call int64 Prof.Calls::Twice(int64)
    pop
    ret
  }
  // A virtual tail call of a method that calls reach as compiled code.
  .method public hidebysig static int64 TailVirt(class Prof.Jitted j, int64 n) cil managed noinlining {
    ldarg.0
    ldarg.1
    tail.
    callvirt instance int64 Prof.Jitted::Get(int64)
    ret
  }
}
.class public auto ansi beforefieldinit Prof.Jitted extends [System.Private.CoreLib]System.Object {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig newslot virtual instance int64 Get(int64 n) cil managed noinlining {
    ldarg.1
    ldc.i4.3
    conv.i8
    add
    ret
  }
}
