// The methods the call-trace test selects (the class Trace.Thrower): a throw
// through a finally clause into a filter that accepts it, in one frame, and
// a plain call.
.assembly extern System.Private.CoreLib {}
.assembly Traced {}
.class public auto ansi beforefieldinit Trace.Thrower extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Throw(string message) cil managed noinlining {
    ldarg.0
    newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor(string)
    throw
  }
  .method public hidebysig static int32 Caught(int32 n) cil managed noinlining {
    .try {
      .try {
        ldstr "bad n"
        call void Trace.Thrower::Throw(string)
        leave.s DONE
      } finally {
        endfinally
      }
    } filter {
      pop
      ldc.i4.1
      endfilter
    } {
      pop
      leave.s DONE
    }
  DONE:
    ldarg.0
    ret
  }
  .method public hidebysig static int32 Twice(int32 n) cil managed noinlining {
    ldarg.0
    ldc.i4.2
    mul
    ret
  }
}
