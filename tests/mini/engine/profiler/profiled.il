// The methods the test profiler asks events for (the class Prof.Calls): a
// call with a result, an instance method, a tail call, and leaves that run
// finally clauses, from a try block and from a catch handler.
.assembly extern System.Private.CoreLib {}
.assembly Profiled {}
.class public sequential ansi sealed beforefieldinit Prof.Pair extends [System.Private.CoreLib]System.ValueType {
  .field public int32 A
  .field public float64 B
}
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
  .method public hidebysig static int32 LeaveTry(int32 n) cil managed noinlining {
    .try {
      leave.s DONE
    } finally {
      endfinally
    }
  DONE:
    ldarg.0
    ret
  }
  .method public hidebysig static int32 LeaveCatch(int32 n) cil managed noinlining {
    .try {
      .try {
        newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor()
        throw
      } catch [System.Private.CoreLib]System.InvalidOperationException {
        pop
        leave.s DONE
      }
    } finally {
      endfinally
    }
  DONE:
    ldarg.0
    ret
  }
  // A struct and a reference argument, and locals set before the leave:
  // an int, a double, a struct and a reference.
  .method public hidebysig static int32 Locals(valuetype Prof.Pair p, string s) cil managed noinlining {
    .locals init (int32 count, float64 half, valuetype Prof.Pair copy, string text)
    ldarg.1
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    stloc.0
    ldarg.0
    ldfld float64 Prof.Pair::B
    ldc.r8 0.5
    mul
    stloc.1
    ldarg.0
    stloc.2
    ldloca.s copy
    ldc.i4.s 40
    stfld int32 Prof.Pair::A
    ldarg.1
    stloc.3
    ldloc.0
    ldloc.1
    conv.i4
    add
    ldloca.s copy
    ldfld int32 Prof.Pair::A
    add
    ldloc.3
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    add
    ret
  }
}
// A caller whose call of a method not yet compiled goes through a trampoline:
// the code-buffer events of methods and stubs.
.class public auto ansi beforefieldinit Prof.Stubs extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Callee(int32 n) cil managed noinlining {
    ldarg.0
    ldc.i4.3
    mul
    ret
  }
  .method public hidebysig static int32 Caller(int32 n) cil managed noinlining {
    ldarg.0
    call int32 Prof.Stubs::Callee(int32)
    ldc.i4.1
    add
    ret
  }
}
