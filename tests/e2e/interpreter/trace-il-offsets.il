// The lines of an exception's trace name each frame by the IL offset of the
// sequence point it stopped at, under the interpreter as under the JIT: a
// throw right after the `newobj` that made the exception, a call made right
// after another call (a point of its own though values are on the stack),
// a call made with values on the stack (the statement's start, after a
// change of an argument), and Main's call after a first statement.
// rows: plain interp interp-optimised
// expect-signal: SIGABRT
// expect-stderr: Unhandled managed exception: Failure: bad state
// expect-stderr: at Program.Thrower (int) [0x0000a]
// expect-stderr: at Program.Second (int) [0x00005]
// expect-stderr: at Program.Fourth (int) [0x00005]
// expect-stderr: at Program.Main (string[]) [0x00006]
.assembly extern System.Private.CoreLib {}
.assembly TraceIlOffsets {}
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
  // IL_0000 ldstr, IL_0005 newobj, IL_000a throw.
  .method public hidebysig static void Thrower(int32 x) cil managed noinlining {
    ldstr "bad state"
    newobj instance void Failure::.ctor(string)
    throw
  }
  // IL_0000 call Zero, IL_0005 call Thrower.
  .method public hidebysig static int32 Second(int32 x) cil managed noinlining {
    call int32 Program::Zero()
    call void Program::Thrower(int32)
    ldc.i4.0
    ret
  }
  // IL_0005 starts the statement whose call (IL_0008) throws.
  .method public hidebysig static void Fourth(int32 n) cil managed noinlining {
    ldarg.0
    ldc.i4.3
    sub
    starg.s n
    ldc.i4.s 40
    ldarg.0
    call int32 Program::Second(int32)
    add
    pop
    ret
  }
  // IL_0006 starts the statement of the call of Fourth (IL_0007).
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    call int32 Program::Zero()
    pop
    ldc.i4.3
    call void Program::Fourth(int32)
    ldc.i4.0
    ret
  }
}
