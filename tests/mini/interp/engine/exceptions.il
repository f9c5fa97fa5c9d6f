// Methods that throw, catch, filter and clean up, run by the execution
// loop. Each returns a value that shows which clauses ran and in which
// order (a log of digits: every step multiplies by ten and adds its own), or
// the exception object a catch received.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly InterpExceptions { .ver 1:0:0:0 }

.namespace E {
  .class public abstract auto ansi Bodiless extends [System.Private.CoreLib]System.Object {
    .method public hidebysig newslot abstract virtual instance int32 Area() cil managed {}
  }
  // Exceptions with a code; their constructors store it and nothing else.
  .class public auto ansi beforefieldinit MyError extends [System.Private.CoreLib]System.Exception {
    .field public int32 code
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 code) cil managed {
      ldarg.0
      ldarg.1
      stfld int32 E.MyError::code
      ret
    }
  }
  .class public auto ansi beforefieldinit DerivedError extends E.MyError {
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 code) cil managed {
      ldarg.0
      ldarg.1
      stfld int32 E.MyError::code
      ret
    }
  }
  .class public auto ansi beforefieldinit OtherError extends [System.Private.CoreLib]System.Exception {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ret
    }
  }

  .class public abstract auto ansi sealed Throwing extends [System.Private.CoreLib]System.Object {
    // What the finally blocks of methods whose exception leaves the run log.
    .field public static int32 Log

    .method public static int32 ReadLog() cil managed {
      ldsfld int32 E.Throwing::Log
      ret
    }
    .method public static void Append(int32 digit) cil managed {
      ldsfld int32 E.Throwing::Log
      ldc.i4.s 10
      mul
      ldarg.0
      add
      stsfld int32 E.Throwing::Log
      ret
    }

    // Arguments of several widths, for reading and writing a frame's
    // arguments by signature.
    .method public static int16 Mixed(uint8 a, int16 b, float64 c, int32 d) cil managed {
      ldarg.1
      ret
    }

    // --- One method: catch by class -------------------------------------
    .method public static int32 CatchOwnClass() cil managed {
      .locals init (int32 result)
      .try {
        ldc.i4.7
        newobj instance void E.MyError::.ctor(int32)
        throw
      } catch E.MyError {
        ldfld int32 E.MyError::code
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    .method public static int32 CatchBaseClass() cil managed {
      .locals init (int32 result)
      .try {
        ldc.i4.8
        newobj instance void E.DerivedError::.ctor(int32)
        throw
      } catch [System.Private.CoreLib]System.Exception {
        castclass E.MyError
        ldfld int32 E.MyError::code
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // The inner catch is for another class: the outer one takes it.
    .method public static int32 SkipsOtherClass() cil managed {
      .locals init (int32 result)
      .try {
        .try {
          ldc.i4.5
          newobj instance void E.MyError::.ctor(int32)
          throw
        } catch E.OtherError {
          pop
          ldc.i4.m1
          stloc.0
          leave.s done
        }
      } catch E.MyError {
        ldfld int32 E.MyError::code
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // Two catches of one try: the first that matches, in clause order.
    .method public static int32 FirstMatchingCatch() cil managed {
      .locals init (int32 result)
      .try {
        ldc.i4.3
        newobj instance void E.DerivedError::.ctor(int32)
        throw
      } catch E.OtherError {
        pop
        ldc.i4.1
        stloc.0
        leave.s done
      } catch E.MyError {
        pop
        ldc.i4.2
        stloc.0
        leave.s done
      } catch E.DerivedError {
        pop
        ldc.i4.3
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // Any object can be thrown; a catch of Object receives it as it is.
    .method public static int32 ThrowsBoxedInt() cil managed {
      .locals init (int32 result)
      .try {
        ldc.i4.s 42
        box [System.Private.CoreLib]System.Int32
        throw
      } catch [System.Private.CoreLib]System.Object {
        unbox.any [System.Private.CoreLib]System.Int32
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // Code after a handled exception runs on, and can catch again.
    .method public static int32 CatchesTwice() cil managed {
      .locals init (int32 result)
      .try {
        ldc.i4.1
        newobj instance void E.MyError::.ctor(int32)
        throw
      } catch E.MyError {
        ldfld int32 E.MyError::code
        stloc.0
        leave.s again
      }
    again:
      .try {
        ldc.i4.2
        newobj instance void E.MyError::.ctor(int32)
        throw
      } catch E.MyError {
        ldfld int32 E.MyError::code
        ldloc.0
        ldc.i4.s 10
        mul
        add
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }

    // --- Finally, fault and leave ---------------------------------------
    // Leaving two try blocks runs both finally blocks, inner first.
    .method public static int32 LeaveRunsFinallies() cil managed {
      .locals init (int32 log)
      .try {
        .try {
          leave.s done
        } finally {
          ldloc.0
          ldc.i4.s 10
          mul
          ldc.i4.1
          add
          stloc.0
          endfinally
        }
      } finally {
        ldloc.0
        ldc.i4.s 10
        mul
        ldc.i4.2
        add
        stloc.0
        endfinally
      }
    done:
      ldloc.0
      ldc.i4.s 10
      mul
      ldc.i4.3
      add
      ret
    }
    // An exception runs the finally and fault blocks it leaves, innermost
    // first, before the handler.
    .method public static int32 ThrowRunsFinallies() cil managed {
      .locals init (int32 log)
      .try {
        .try {
          .try {
            ldc.i4.0
            newobj instance void E.MyError::.ctor(int32)
            throw
          } fault {
            ldloc.0
            ldc.i4.s 10
            mul
            ldc.i4.1
            add
            stloc.0
            endfinally
          }
        } finally {
          ldloc.0
          ldc.i4.s 10
          mul
          ldc.i4.2
          add
          stloc.0
          endfinally
        }
      } catch E.MyError {
        pop
        ldloc.0
        ldc.i4.s 10
        mul
        ldc.i4.3
        add
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // A fault block does not run when its try is left normally.
    .method public static int32 FaultSkippedOnLeave() cil managed {
      .locals init (int32 log)
      .try {
        ldc.i4.4
        stloc.0
        leave.s done
      } fault {
        ldc.i4.s 99
        stloc.0
        endfinally
      }
    done:
      ldloc.0
      ret
    }
    // A finally run by a leave from inside a catch.
    .method public static int32 LeaveFromCatchRunsFinally() cil managed {
      .locals init (int32 log)
      .try {
        .try {
          ldc.i4.0
          newobj instance void E.MyError::.ctor(int32)
          throw
        } catch E.MyError {
          pop
          ldc.i4.1
          stloc.0
          leave.s done
        }
      } finally {
        ldloc.0
        ldc.i4.s 10
        mul
        ldc.i4.2
        add
        stloc.0
        endfinally
      }
    done:
      ldloc.0
      ret
    }
    // A throw from a finally during unwinding replaces the exception.
    .method public static int32 FinallyThrows() cil managed {
      .locals init (int32 log)
      .try {
        .try {
          .try {
            ldc.i4.0
            newobj instance void E.MyError::.ctor(int32)
            throw
          } finally {
            newobj instance void E.OtherError::.ctor()
            throw
          }
        } catch E.MyError {
          pop
          ldc.i4.1
          stloc.0
          leave.s done
        }
      } catch E.OtherError {
        pop
        ldc.i4.2
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // A finally run by a leave throws: the catch beside the left try does
    // not see it, the enclosing one does.
    .method public static int32 LeaveFinallyThrows() cil managed {
      .locals init (int32 log)
      .try {
        .try {
          .try {
            leave.s out
          } catch E.OtherError {
            pop
            ldc.i4.1
            stloc.0
            leave.s out
          }
        out:
          leave.s done
        } finally {
          newobj instance void E.OtherError::.ctor()
          throw
        }
      } catch E.OtherError {
        pop
        ldloc.0
        ldc.i4.s 10
        mul
        ldc.i4.2
        add
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // An exception caught inside a finally block does not disturb the one
    // the finally block runs for.
    .method public static int32 CatchInsideFinally() cil managed {
      .locals init (int32 log)
      .try {
        .try {
          ldc.i4.6
          newobj instance void E.MyError::.ctor(int32)
          throw
        } finally {
          .try {
            newobj instance void E.OtherError::.ctor()
            throw
          } catch E.OtherError {
            pop
            ldc.i4.1
            stloc.0
            leave.s inner_done
          }
        inner_done:
          endfinally
        }
      } catch E.MyError {
        ldfld int32 E.MyError::code
        ldloc.0
        ldc.i4.s 10
        mul
        add
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }

    // --- Filters -------------------------------------------------------------
    .method public static bool IsMine(object exception) cil managed {
      ldarg.0
      isinst E.MyError
      ldnull
      cgt.un
      ret
    }
    // The filter says yes: its handler gets the exception.
    .method public static int32 FilterTrue() cil managed {
      .locals init (int32 result)
      .try {
        ldc.i4.s 11
        newobj instance void E.MyError::.ctor(int32)
        throw
      } filter {
        call bool E.Throwing::IsMine(object)
        endfilter
      } {
        castclass E.MyError
        ldfld int32 E.MyError::code
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // The filter says no: the enclosing catch takes it.
    .method public static int32 FilterFalse() cil managed {
      .locals init (int32 result)
      .try {
        .try {
          newobj instance void E.OtherError::.ctor()
          throw
        } filter {
          call bool E.Throwing::IsMine(object)
          endfilter
        } {
          pop
          ldc.i4.1
          stloc.0
          leave.s done
        }
      } catch E.OtherError {
        pop
        ldc.i4.2
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // A filter that throws counts as saying no; the enclosing catch gets
    // the original exception.
    .method public static int32 FilterThrows() cil managed {
      .locals init (int32 result)
      .try {
        .try {
          ldc.i4.s 12
          newobj instance void E.MyError::.ctor(int32)
          throw
        } filter {
          pop
          ldnull
          ldfld int32 E.MyError::code
          endfilter
        } {
          pop
          ldc.i4.m1
          stloc.0
          leave.s done
        }
      } catch E.MyError {
        ldfld int32 E.MyError::code
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // A filter's change to a local is seen by its handler.
    .method public static int32 FilterChangesLocal() cil managed {
      .locals init (int32 result)
      .try {
        ldc.i4.0
        newobj instance void E.MyError::.ctor(int32)
        throw
      } filter {
        pop
        ldc.i4.s 55
        stloc.0
        ldc.i4.1
        endfilter
      } {
        pop
        ldloc.0
        ldc.i4.1
        add
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // Filters run in the first pass, before the finally blocks the second
    // pass runs: the filter of the outer frame logs first.
    .method public static void ThrowsPastFinally() cil managed {
      .try {
        ldc.i4.0
        newobj instance void E.MyError::.ctor(int32)
        throw
      } finally {
        ldc.i4.2
        call void E.Throwing::Append(int32)
        endfinally
      }
    }
    .method public static int32 FilterBeforeFinally() cil managed {
      ldc.i4.0
      stsfld int32 E.Throwing::Log
      .try {
        call void E.Throwing::ThrowsPastFinally()
        leave.s done
      } filter {
        pop
        ldc.i4.1
        call void E.Throwing::Append(int32)
        ldc.i4.1
        endfilter
      } {
        pop
        ldc.i4.3
        call void E.Throwing::Append(int32)
        leave.s done
      }
    done:
      ldsfld int32 E.Throwing::Log
      ret
    }

    // --- Across frames -----------------------------------------------------
    .method public static void Thrower(int32 code) cil managed {
      ldarg.0
      newobj instance void E.MyError::.ctor(int32)
      throw
    }
    .method public static int32 Middle(int32 code) cil managed {
      ldarg.0
      call void E.Throwing::Thrower(int32)
      ldc.i4.m1
      ret
    }
    .method public static int32 CallerCatches() cil managed {
      .locals init (int32 result)
      .try {
        ldc.i4.s 21
        call int32 E.Throwing::Middle(int32)
        stloc.0
        leave.s done
      } catch E.MyError {
        ldfld int32 E.MyError::code
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // The frames between the thrower and the catch run their finally
    // blocks; the catch's frame goes on with its own locals intact.
    .method public static int32 MiddleWithFinally(int32 code) cil managed {
      .try {
        ldarg.0
        call void E.Throwing::Thrower(int32)
        leave.s done
      } finally {
        ldc.i4.1
        call void E.Throwing::Append(int32)
        endfinally
      }
    done:
      ldc.i4.m1
      ret
    }
    .method public static int32 CallerKeepsLocals() cil managed {
      .locals init (int32 kept, int32 result)
      ldc.i4.0
      stsfld int32 E.Throwing::Log
      ldc.i4 1000
      stloc.0
      .try {
        ldc.i4.4
        call int32 E.Throwing::MiddleWithFinally(int32)
        stloc.1
        leave.s done
      } catch E.MyError {
        ldfld int32 E.MyError::code
        call void E.Throwing::Append(int32)
        leave.s done
      }
    done:
      ldloc.0
      ldsfld int32 E.Throwing::Log
      add
      ret
    }
    // Every frame takes a block of the data stack; the exception thrown at
    // the bottom is caught at the top, and the frames between give their
    // blocks back.
    .method public static int32 DeepLocalloc(int32 n) cil managed {
      ldc.i4.s 64
      localloc
      pop
      ldarg.0
      brtrue.s deeper
      ldc.i4.s 9
      newobj instance void E.MyError::.ctor(int32)
      throw
    deeper:
      ldarg.0
      ldc.i4.1
      sub
      call int32 E.Throwing::DeepLocalloc(int32)
      ret
    }
    .method public static int32 CatchDeep() cil managed {
      .locals init (int32 result)
      .try {
        ldc.i4.s 50
        call int32 E.Throwing::DeepLocalloc(int32)
        stloc.0
        leave.s done
      } catch E.MyError {
        ldfld int32 E.MyError::code
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // Trace checks: each returns the exception its catch received.
    .method public static object RethrowInMiddle() cil managed {
      .try {
        ldc.i4.1
        call void E.Throwing::Thrower(int32)
        leave.s done
      } catch E.MyError {
        pop
        rethrow
      }
    done:
      ldnull
      ret
    }
    .method public static object ThrowAgainInMiddle() cil managed {
      .try {
        ldc.i4.1
        call void E.Throwing::Thrower(int32)
        leave.s done
      } catch E.MyError {
        throw
      }
    done:
      ldnull
      ret
    }
    .method public static object CatchRethrown() cil managed {
      .locals init (object caught)
      .try {
        call object E.Throwing::RethrowInMiddle()
        pop
        leave.s done
      } catch [System.Private.CoreLib]System.Object {
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    .method public static object CatchThrownAgain() cil managed {
      .locals init (object caught)
      .try {
        call object E.Throwing::ThrowAgainInMiddle()
        pop
        leave.s done
      } catch [System.Private.CoreLib]System.Object {
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }

    // --- The loop's own failures, caught --------------------------------------
    .method public static int32 Divide(int32 a, int32 b) cil managed {
      ldarg.0
      ldarg.1
      div
      ret
    }
    .method public static object CaughtNullField() cil managed {
      .locals init (object caught)
      .try {
        ldnull
        ldfld int32 E.MyError::code
        pop
        leave.s done
      } catch [System.Private.CoreLib]System.Object {
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    .method public static object CaughtThrowNull() cil managed {
      .locals init (object caught)
      .try {
        ldnull
        throw
      } catch [System.Private.CoreLib]System.Object {
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    .method public static object CaughtDivideByZero() cil managed {
      .locals init (object caught)
      .try {
        ldc.i4.1
        ldc.i4.0
        call int32 E.Throwing::Divide(int32, int32)
        pop
        leave.s done
      } catch [System.Private.CoreLib]System.Object {
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    .method public static object CaughtOverflow() cil managed {
      .locals init (object caught)
      .try {
        ldc.i4 0x7fffffff
        ldc.i4.1
        add.ovf
        pop
        leave.s done
      } catch [System.Private.CoreLib]System.Object {
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    .method public static object CaughtNotFinite() cil managed {
      .locals init (object caught)
      .try {
        ldc.r8 1.0
        ldc.r8 0.0
        div
        ckfinite
        pop
        leave.s done
      } catch [System.Private.CoreLib]System.Object {
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    .method public static object CaughtIndex() cil managed {
      .locals init (object caught)
      .try {
        ldc.i4.2
        newarr [System.Private.CoreLib]System.Int32
        ldc.i4.2
        ldelem.i4
        pop
        leave.s done
      } catch [System.Private.CoreLib]System.Object {
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    .method public static object CaughtCast() cil managed {
      .locals init (object caught)
      .try {
        newobj instance void E.OtherError::.ctor()
        castclass E.MyError
        pop
        leave.s done
      } catch [System.Private.CoreLib]System.Object {
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    .method public static object CaughtArrayStore() cil managed {
      .locals init (object caught)
      .try {
        ldc.i4.1
        newarr E.MyError
        ldc.i4.0
        newobj instance void E.OtherError::.ctor()
        stelem.ref
        leave.s done
      } catch [System.Private.CoreLib]System.Object {
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    .method public static int32 Forever(int32 n) cil managed {
      ldarg.0
      ldc.i4.1
      add
      call int32 E.Throwing::Forever(int32)
      ret
    }
    .method public static object CaughtStackOverflow() cil managed {
      .locals init (object caught)
      .try {
        ldc.i4.0
        call int32 E.Throwing::Forever(int32)
        pop
        leave.s done
      } catch [System.Private.CoreLib]System.Object {
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // A direct call of an abstract method is not translated: the callee
    // cannot be transformed, and the caller catches what the transform
    // reported.
    .method public static int32 Jumps(int32 n) cil managed {
      ldnull
      call instance int32 E.Bodiless::Area()
      ret
    }
    .method public static object CaughtTransformFailure() cil managed {
      .locals init (object caught)
      .try {
        ldc.i4.0
        call int32 E.Throwing::Jumps(int32)
        pop
        leave.s done
      } catch [System.Private.CoreLib]System.Object {
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }

    // --- Leaving the run -------------------------------------------------------
    .method public static int32 Uncaught() cil managed {
      ldc.i4.0
      stsfld int32 E.Throwing::Log
      .try {
        ldc.i4.3
        call void E.Throwing::Thrower(int32)
        leave.s done
      } catch E.OtherError {
        pop
        leave.s done
      }
    done:
      ldc.i4.m1
      ret
    }
    // The finally blocks of the run's frames run before the run ends.
    .method public static int32 UncaughtRunsFinally() cil managed {
      ldc.i4.0
      stsfld int32 E.Throwing::Log
      ldc.i4.3
      call int32 E.Throwing::MiddleWithFinally(int32)
      ret
    }
    // A rethrown failure of the loop is reported where it was raised.
    .method public static int32 RethrowsDivideByZero() cil managed {
      .try {
        ldc.i4.1
        ldc.i4.0
        call int32 E.Throwing::Divide(int32, int32)
        pop
        leave.s done
      } catch [System.Private.CoreLib]System.Object {
        pop
        rethrow
      }
    done:
      ldc.i4.m1
      ret
    }
    // An exception thrown by a filter stays inside the filter; the one the
    // filter was asked about leaves.
    .method public static int32 UncaughtPastThrowingFilter() cil managed {
      .try {
        ldc.i4.2
        call void E.Throwing::Thrower(int32)
        leave.s done
      } filter {
        pop
        ldc.i4.1
        ldc.i4.0
        div
        endfilter
      } {
        pop
        leave.s done
      }
    done:
      ldc.i4.m1
      ret
    }
  }

  // Invalid bodies: a finally block entered by a branch or by falling into
  // it would end at an endfinally with no continuation to return to.
  .class public abstract auto ansi sealed Invalid extends [System.Private.CoreLib]System.Object {
    .method public static int32 BranchIntoFinally() cil managed {
      br.s inside
      .try {
        leave.s done
      } finally {
      inside:
        endfinally
      }
    done:
      ldc.i4.1
      ret
    }
    .method public static int32 FallIntoFinally() cil managed {
      .try {
        nop
      } finally {
        endfinally
      }
      ldc.i4.1
      ret
    }
    .method public static int32 LeaveIntoFault() cil managed {
      .try {
        leave.s inside
      } fault {
      inside:
        endfinally
      }
      ldc.i4.1
      ret
    }
  }
}
