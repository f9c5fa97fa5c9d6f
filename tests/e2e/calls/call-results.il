// Values left on the evaluation stack by a call while a later call runs: the
// first result of an expression waits in a register (or its save slot) for
// the second. Integers in a loop, object references kept across calls that
// allocate (the gc-debug row collects while only a register or a callee's
// save slot holds them), and results kept across calls that throw through
// frames that reuse the same registers, caught in a frame between.
// expect-exit: 0
// expect-stdout: integers 1
// expect-stdout: references 1
// expect-stdout: references returned 1
// expect-stdout: through a throw 1
.assembly extern System.Private.CoreLib {}
.assembly CallResults {}
.class public auto ansi beforefieldinit Cell extends [System.Private.CoreLib]System.Object {
  .field public int32 v
  .method public hidebysig specialname rtspecialname instance void .ctor(int32 v) cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0
    ldarg.1
    stfld int32 Cell::v
    ret
  }
}
.class public auto ansi beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Square(int32 x) cil managed noinlining {
    ldarg.0
    ldarg.0
    mul
    ret
  }
  .method public hidebysig static int32 Cube(int32 x) cil managed noinlining {
    ldarg.0
    ldarg.0
    mul
    ldarg.0
    mul
    ret
  }
  // acc = acc * 31 + (Square(i) - Cube(i) + Square(i + 1)): two results wait
  // across later calls on every iteration.
  .method public hidebysig static int32 Integers(int32 n) cil managed {
    .locals init (int32 acc, int32 i)
    br.s TEST
  LOOP:
    ldloc.0
    ldc.i4.s 31
    mul
    ldloc.1
    call int32 Program::Square(int32)
    ldloc.1
    call int32 Program::Cube(int32)
    sub
    ldloc.1
    ldc.i4.1
    add
    call int32 Program::Square(int32)
    add
    add
    stloc.0
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  TEST:
    ldloc.1
    ldarg.0
    blt.s LOOP
    ldloc.0
    ret
  }
  // Allocates count cells and returns the last; under gc-debug this collects.
  .method public hidebysig static class Cell Churn(int32 count) cil managed noinlining {
    .locals init (class Cell c, int32 k)
    br.s TEST
  LOOP:
    ldloc.1
    newobj instance void Cell::.ctor(int32)
    stloc.0
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  TEST:
    ldloc.1
    ldarg.0
    blt.s LOOP
    ldloc.0
    ret
  }
  .method public hidebysig static class Cell Make(int32 v) cil managed noinlining {
    ldarg.0
    newobj instance void Cell::.ctor(int32)
    ret
  }
  .method public hidebysig static int32 Join(class Cell a, class Cell b) cil managed noinlining {
    ldarg.0
    ldfld int32 Cell::v
    ldc.i4 1000
    mul
    ldarg.1
    ldfld int32 Cell::v
    add
    ret
  }
  // A new cell waits on the stack while Churn allocates: sum += Join(new
  // Cell(i), Churn(i % 9 + 1)).
  .method public hidebysig static int32 References(int32 n) cil managed {
    .locals init (int32 sum, int32 i)
    br.s TEST
  LOOP:
    ldloc.0
    ldloc.1
    newobj instance void Cell::.ctor(int32)
    ldloc.1
    ldc.i4.s 9
    rem
    ldc.i4.1
    add
    call class Cell Program::Churn(int32)
    call int32 Program::Join(class Cell, class Cell)
    add
    stloc.0
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  TEST:
    ldloc.1
    ldarg.0
    blt.s LOOP
    ldloc.0
    ret
  }
  // The same with the waiting cell a call's result: sum += Join(Make(i * 3),
  // Churn(12)) + Make(i).v.
  .method public hidebysig static int32 ReferencesReturned(int32 n) cil managed {
    .locals init (int32 sum, int32 i)
    br.s TEST
  LOOP:
    ldloc.0
    ldloc.1
    ldc.i4.3
    mul
    call class Cell Program::Make(int32)
    ldc.i4.s 12
    call class Cell Program::Churn(int32)
    call int32 Program::Join(class Cell, class Cell)
    ldloc.1
    call class Cell Program::Make(int32)
    ldfld int32 Cell::v
    add
    add
    stloc.0
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  TEST:
    ldloc.1
    ldarg.0
    blt.s LOOP
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Thrower(int32 x) cil managed noinlining {
    ldarg.0
    ldc.i4.5
    rem
    brtrue.s FINE
    ldstr "every fifth"
    newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor(string)
    throw
  FINE:
    ldarg.0
    ldc.i4.1
    add
    ret
  }
  // acc += Square(x + k) + Thrower(x + k) for k = 0, 1: the square waits
  // while Thrower may throw out of this frame.
  .method public hidebysig static int32 Middle(int32 x) cil managed noinlining {
    .locals init (int32 acc, int32 k)
    br.s TEST
  LOOP:
    ldloc.0
    ldarg.0
    ldloc.1
    add
    call int32 Program::Square(int32)
    ldarg.0
    ldloc.1
    add
    call int32 Program::Thrower(int32)
    add
    add
    stloc.0
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  TEST:
    ldloc.1
    ldc.i4.2
    blt.s LOOP
    ldloc.0
    ret
  }
  // Middle's result, or 1000 + x when it throws.
  .method public hidebysig static int32 Catcher(int32 x) cil managed noinlining {
    .locals init (int32 r)
    .try {
      ldarg.0
      call int32 Program::Middle(int32)
      stloc.0
      leave.s DONE
    } catch [System.Private.CoreLib]System.InvalidOperationException {
      pop
      ldc.i4 1000
      ldarg.0
      add
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }
  // sum = sum * 7 + (Square(3) + Catcher(i)): the square waits in this
  // frame's register while Middle, further in, reuses that register and
  // throws; the catch in between must hand it back.
  .method public hidebysig static int32 ThroughThrow(int32 n) cil managed {
    .locals init (int32 sum, int32 i)
    br.s TEST
  LOOP:
    ldloc.0
    ldc.i4.7
    mul
    ldc.i4.3
    call int32 Program::Square(int32)
    ldloc.1
    call int32 Program::Catcher(int32)
    add
    add
    stloc.0
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  TEST:
    ldloc.1
    ldarg.0
    blt.s LOOP
    ldloc.0
    ret
  }
  .method public hidebysig static void Check(string caption, int32 actual, int32 expected) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    ldarg.2
    beq.s OK
    ldstr " 0\n"
    call void Vexa.TestHost::Write(string)
    ret
  OK:
    ldstr " 1\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 4
    ldstr "integers"
    ldc.i4 200
    call int32 Program::Integers(int32)
    ldc.i4 1852096880
    call void Program::Check(string, int32, int32)
    ldstr "references"
    ldc.i4.s 100
    call int32 Program::References(int32)
    ldc.i4 4950396
    call void Program::Check(string, int32, int32)
    ldstr "references returned"
    ldc.i4.s 100
    call int32 Program::ReferencesReturned(int32)
    ldc.i4 14856050
    call void Program::Check(string, int32, int32)
    ldstr "through a throw"
    ldc.i4.s 30
    call int32 Program::ThroughThrow(int32)
    ldc.i4 -1350594188
    call void Program::Check(string, int32, int32)
    ldc.i4.0
    ret
  }
}
