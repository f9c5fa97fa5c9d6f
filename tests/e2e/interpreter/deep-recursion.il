// Deep recursion under the interpreter: a method with a small frame recurses
// 50,000 deep and returns; unbounded recursion ends in a
// StackOverflowException that the first caller outside the recursion
// catches, twice in a row (the reserve the report uses is given back).
// rows: interp
// expect-exit: 100
// expect-stdout: deep: 50000
// expect-stdout: overflow caught
// expect-stdout: overflow caught
.assembly extern System.Private.CoreLib {}
.assembly DeepRecursion {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Depth(int32 n) cil managed noinlining {
    ldarg.0
    brtrue.s REC
    ldc.i4.0
    ret
  REC:
    ldarg.0
    ldc.i4.1
    sub
    call int32 Program::Depth(int32)
    ldc.i4.1
    add
    ret
  }
  .method public hidebysig static int32 Forever(int32 n) cil managed noinlining {
    ldarg.0
    ldc.i4.1
    add
    call int32 Program::Forever(int32)
    ret
  }
  .method public hidebysig static void Overflow() cil managed noinlining {
    .try {
      ldc.i4.0
      call int32 Program::Forever(int32)
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.StackOverflowException {
      pop
      ldstr "overflow caught\n"
      call void Vexa.TestHost::Write(string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldc.i4 50000
    call int32 Program::Depth(int32)
    ldc.i4 50000
    beq.s DEEP
    ldc.i4.1
    ret
  DEEP:
    ldstr "deep: 50000\n"
    call void Vexa.TestHost::Write(string)
    call void Program::Overflow()
    call void Program::Overflow()
    ldc.i4.s 100
    ret
  }
}
