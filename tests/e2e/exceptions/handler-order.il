// A throw inside nested try blocks: the catch runs, then the finally
// blocks from the inside out, and execution goes on after them.
// expect-exit: 0
// expect-stdout: try
// expect-stdout: catch
// expect-stdout: inner finally
// expect-stdout: outer finally
// expect-stdout: after
.assembly extern System.Private.CoreLib {}
.assembly HandlerOrder {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Say(string text) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .try {
      .try {
        .try {
          ldstr "try"
          call void Program::Say(string)
          newobj instance void [System.Private.CoreLib]System.Exception::.ctor()
          throw
        } catch [System.Private.CoreLib]System.Exception {
          pop
          ldstr "catch"
          call void Program::Say(string)
          leave.s INNER_DONE
        }
      INNER_DONE:
        leave.s OUTER_DONE
      } finally {
        ldstr "inner finally"
        call void Program::Say(string)
        endfinally
      }
    OUTER_DONE:
      leave.s AFTER
    } finally {
      ldstr "outer finally"
      call void Program::Say(string)
      endfinally
    }
  AFTER:
    ldstr "after"
    call void Program::Say(string)
    ldc.i4.0
    ret
  }
}
