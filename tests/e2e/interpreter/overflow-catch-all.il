// Stack overflow under the interpreter meets catch clauses of
// System.Object: one outside the recursion gets the StackOverflowException
// itself; with such a clause at every level, the deepest frame's handler
// takes it and the recursion unwinds normally, also when that handler
// recurses once more and overflows again from inside the handler (the
// reserve the first report used still in use); and all of it again, with the
// stack given back each time.
// rows: interp
// expect-exit: 100
// expect-stdout: overflow caught as object
// expect-stdout: done
.assembly extern System.Private.CoreLib {}
.assembly OverflowCatchAll {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .field static int32 again
  // Every level catches everything; the deepest handler recurses once more.
  .method public hidebysig static int32 Level(int32 n) cil managed noinlining {
    .try {
      ldarg.0
      ldc.i4.1
      add
      call int32 Program::Level(int32)
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.Object {
      pop
      ldsfld int32 Program::again
      brfalse.s DONE0
      ldc.i4.0
      stsfld int32 Program::again
      ldarg.0
      call int32 Program::Level(int32)
      pop
    DONE0:
      leave.s DONE
    }
  DONE:
    ldarg.0
    ret
  }
  .method public hidebysig static int32 Forever(int32 n) cil managed noinlining {
    ldarg.0
    ldc.i4.1
    add
    call int32 Program::Forever(int32)
    ret
  }
  // A catch of System.Object outside the recursion gets the overflow itself.
  .method public hidebysig static void CatchObject() cil managed noinlining {
    .try {
      ldc.i4.0
      call int32 Program::Forever(int32)
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.Object {
      isinst [System.Private.CoreLib]System.StackOverflowException
      brfalse.s OTHER
      ldstr "overflow caught as object\n"
      call void Vexa.TestHost::Write(string)
      leave.s DONE
    OTHER:
      ldstr "other exception\n"
      call void Vexa.TestHost::Write(string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    call void Program::CatchObject()
    ldc.i4.0
    call int32 Program::Level(int32)
    pop
    ldc.i4.1
    stsfld int32 Program::again
    ldc.i4.0
    call int32 Program::Level(int32)
    pop
    ldc.i4.1
    stsfld int32 Program::again
    ldc.i4.0
    call int32 Program::Level(int32)
    pop
    ldstr "done\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.s 100
    ret
  }
}
