// The trace of an exception names each frame at the instruction it stopped
// at, even where values were on the stack: the throwing method at its
// `throw`, right after the `newobj` that made the exception, and Main at its
// second call, right after a call whose result that call takes.
// expect-signal: SIGABRT
// expect-stderr: Unhandled managed exception: Failure: bad state
// expect-stderr: at Program.Fail (int) [0x0000a]
// expect-stderr: at Program.Main (string[]) [0x00005]
.assembly extern System.Private.CoreLib {}
.assembly ThrowAfterNewobj {}
.class public auto ansi beforefieldinit Failure extends [System.Private.CoreLib]System.Exception {
  .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
    ldarg.0
    ldarg.1
    call instance void [System.Private.CoreLib]System.Exception::.ctor(string)
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Zero() cil managed noinlining {
    ldc.i4.0
    ret
  }
  .method public hidebysig static void Fail(int32 x) cil managed noinlining {
    ldstr "bad state"
    newobj instance void Failure::.ctor(string)
    throw
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    call int32 Program::Zero()
    call void Program::Fail(int32)
    ldc.i4.0
    ret
  }
}
