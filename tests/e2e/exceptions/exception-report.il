// An exception with an inner one escapes Main: the runtime's "Unhandled
// Exception:" report and the host's line print the text Exception.ToString
// gives: the outer exception, " ---> " and the inner one with its trace, the
// end line of the inner exception, then the outer exception's trace.
// expect-signal: SIGABRT
// expect-stderr: Unhandled Exception:
// expect-stderr: Unhandled managed exception: System.Exception: wrapped ---> System.InvalidOperationException: bad state
// expect-stderr:   at Program.Fail ()
// expect-stderr:   --- End of inner exception stack trace ---
// expect-stderr:   at Program.Wrap ()
// expect-stderr:   at Program.Main (string[])
.assembly extern System.Private.CoreLib {}
.assembly ExceptionReport {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Fail() cil managed noinlining {
    ldstr "bad state"
    newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor(string)
    throw
  }
  .method public hidebysig static void Wrap() cil managed noinlining {
    .locals init (class [System.Private.CoreLib]System.Exception)
    .try {
      call void Program::Fail()
      leave.s DONE
    } catch [System.Private.CoreLib]System.Exception {
      stloc.0
      ldstr "wrapped"
      ldloc.0
      newobj instance void [System.Private.CoreLib]System.Exception::.ctor(string, class [System.Private.CoreLib]System.Exception)
      throw
    }
  DONE:
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    // Thrown through two frames with an inner exception, and not handled.
    call void Program::Wrap()
    ldc.i4.0
    ret
  }
}
