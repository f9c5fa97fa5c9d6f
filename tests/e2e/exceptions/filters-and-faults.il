// Filters and fault blocks on compiled code: the first pass runs the filters
// (one that says no, one that throws and so says no, two over one try of
// which the type test picks the second), the second pass runs the fault and
// finally blocks it crosses, innermost first, before the handler; a throw
// from a finally replaces the exception in flight; a finally run by a leave
// that throws is caught outside the left try, not beside it; a fault block
// does not run on a leave.
// expect-exit: 0
// expect-stdout: finally on leave throws
// expect-stdout: caught from finally
// expect-stdout: filter no
// expect-stdout: filter throws
// expect-stdout: filter ArgumentException
// expect-stdout: filter InvalidOperationException
// expect-stdout: inner fault
// expect-stdout: inner finally
// expect-stdout: handler InvalidOperationException
// expect-stdout: finally throws
// expect-stdout: caught ArgumentException
// expect-stdout: no throw
// expect-stdout: after
.assembly extern System.Private.CoreLib {}
.assembly FiltersAndFaults {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Say(string text) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  // Throws InvalidOperationException past a finally and a fault.
  .method public hidebysig static void Thrower() cil managed {
    .try {
      .try {
        newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor()
        throw
      } fault {
        ldstr "inner fault"
        call void Program::Say(string)
        endfinally
      }
    } finally {
      ldstr "inner finally"
      call void Program::Say(string)
      endfinally
    }
  }
  // A filter that says no, in its own frame: the exception passes on.
  .method public hidebysig static void Refuses() cil managed {
    .try {
      call void Program::Thrower()
      leave.s DONE
    } filter {
      pop
      ldstr "filter no"
      call void Program::Say(string)
      ldc.i4.0
      endfilter
    } {
      pop
      ldstr "wrong handler"
      call void Program::Say(string)
      leave.s DONE
    }
  DONE:
    ret
  }
  // A filter that throws: counts as false.
  .method public hidebysig static int32 ThrowingFilter() cil managed {
    .try {
      call void Program::Refuses()
      leave.s DONE
    } filter {
      pop
      ldstr "filter throws"
      call void Program::Say(string)
      ldnull
      callvirt instance string [System.Private.CoreLib]System.Object::ToString()
      pop
      ldc.i4.1
      endfilter
    } {
      pop
      ldstr "wrong handler"
      call void Program::Say(string)
      leave.s DONE
    }
  DONE:
    ldc.i4.0
    ret
  }
  // Two filters over one try: the type test picks the second.
  .method public hidebysig static void Main2() cil managed {
    .try {
      call int32 Program::ThrowingFilter()
      pop
      leave.s DONE
    } filter {
      isinst [System.Private.CoreLib]System.ArgumentException
      ldnull
      cgt.un
      ldstr "filter ArgumentException"
      call void Program::Say(string)
      endfilter
    } {
      pop
      ldstr "wrong handler"
      call void Program::Say(string)
      leave.s DONE
    } filter {
      isinst [System.Private.CoreLib]System.InvalidOperationException
      ldnull
      cgt.un
      ldstr "filter InvalidOperationException"
      call void Program::Say(string)
      endfilter
    } {
      pop
      ldstr "handler InvalidOperationException"
      call void Program::Say(string)
      leave.s DONE
    }
  DONE:
    ret
  }
  // A throw from a finally during unwinding replaces the exception.
  .method public hidebysig static void FinallyThrows() cil managed {
    .try {
      .try {
        newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor()
        throw
      } finally {
        ldstr "finally throws"
        call void Program::Say(string)
        newobj instance void [System.Private.CoreLib]System.ArgumentException::.ctor()
        throw
      }
    } catch [System.Private.CoreLib]System.InvalidOperationException {
      pop
      ldstr "wrong catch"
      call void Program::Say(string)
      leave.s DONE
    }
  DONE:
    ret
  }
  // A finally run by a leave throws: the catch beside the left try does not
  // see it, the enclosing one does.
  .method public hidebysig static void LeaveFinallyThrows() cil managed {
    .try {
      .try {
        .try {
          leave.s OUT
        } catch [System.Private.CoreLib]System.ArgumentException {
          pop
          ldstr "wrong catch"
          call void Program::Say(string)
          leave.s OUT
        }
      OUT:
        leave.s DONE
      } finally {
        ldstr "finally on leave throws"
        call void Program::Say(string)
        newobj instance void [System.Private.CoreLib]System.ArgumentException::.ctor()
        throw
      }
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      ldstr "caught from finally"
      call void Program::Say(string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    call void Program::LeaveFinallyThrows()
    call void Program::Main2()
    .try {
      call void Program::FinallyThrows()
      leave.s AFTER
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      ldstr "caught ArgumentException"
      call void Program::Say(string)
      leave.s AFTER
    }
  AFTER:
    .try {
      ldstr "no throw"
      call void Program::Say(string)
      leave.s END
    } fault {
      ldstr "fault on leave"
      call void Program::Say(string)
      endfinally
    }
  END:
    ldstr "after"
    call void Program::Say(string)
    ldc.i4.0
    ret
  }
}
