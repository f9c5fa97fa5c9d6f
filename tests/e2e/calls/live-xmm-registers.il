// Double, float and Vector128 locals that live across blocks: kept in XMM
// registers through loops that make no call, and kept whole where a loop calls
// a method that uses the same XMM registers for its own loop (no XMM register
// survives a call), where values meet at a branch join, where more values are
// live in a loop than there are registers, and where a handler reads them.
// expect-exit: 0
// expect-stdout: across a call 1
// expect-stdout: float across a call 1
// expect-stdout: vector across a call 1
// expect-stdout: join taken 1
// expect-stdout: join not taken 1
// expect-stdout: many live 1
// expect-stdout: in catch 1
// expect-stdout: in finally 1
// expect-stdout: after catch 1
// expect-stdout: churn alone 1
.assembly extern System.Private.CoreLib {}
.assembly LiveXmmRegisters {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // Prints the caption and 1 when the value is the expected one, else 0.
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

  // Eight doubles and a vector live through a loop without calls, so that
  // this method holds them in the XMM registers a caller's loop would use.
  .method public hidebysig static float64 Churn(float64 seed) cil managed noinlining {
    .locals init (float64 a, float64 b, float64 c, float64 d, float64 e, float64 f, float64 g, float64 h, int32 i,
                  valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> v)
    ldarg.0
    stloc.0
    ldarg.0
    ldc.r8 1
    add
    stloc.1
    ldarg.0
    ldc.r8 2
    add
    stloc.2
    ldarg.0
    ldc.r8 3
    add
    stloc.3
    ldarg.0
    ldc.r8 4
    add
    stloc.s e
    ldarg.0
    ldc.r8 5
    add
    stloc.s f
    ldarg.0
    ldc.r8 6
    add
    stloc.s g
    ldarg.0
    ldc.r8 7
    add
    stloc.s h
    ldc.i4 -1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int32>(!!0)
    stloc.s v
    br LTEST
  LOOP:
    ldloc.0
    ldloc.1
    add
    stloc.0
    ldloc.1
    ldloc.2
    add
    stloc.1
    ldloc.2
    ldloc.3
    add
    stloc.2
    ldloc.3
    ldloc.s e
    add
    stloc.3
    ldloc.s e
    ldloc.s f
    add
    stloc.s e
    ldloc.s f
    ldloc.s g
    add
    stloc.s f
    ldloc.s g
    ldloc.s h
    add
    stloc.s g
    ldloc.s h
    ldloc.0
    add
    stloc.s h
    ldloc.s v
    ldloc.s v
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Add<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    stloc.s v
    ldloc.s i
    ldc.i4.1
    add
    stloc.s i
  LTEST:
    ldloc.s i
    ldc.i4.3
    blt LOOP
    ldloc.0
    ldloc.1
    add
    ldloc.2
    add
    ldloc.3
    add
    ldloc.s e
    add
    ldloc.s f
    add
    ldloc.s g
    add
    ldloc.s h
    add
    ldloc.s v
    ldc.i4.0
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    conv.r8
    add
    ret
  }

  // acc = 0.25 + 0 + 1 + ... + 9 = 45.25, f = 1.5 * 2^10, v = 1 + 45 in each
  // lane; every iteration calls Churn.
  .method public hidebysig static void AcrossCall() cil managed {
    .locals init (float64 acc, float32 f, int32 i, float64 junk,
                  valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> v)
    ldc.r8 0.25
    stloc.0
    ldc.r4 1.5
    stloc.1
    ldc.i4.1
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int32>(!!0)
    stloc.s v
    br LTEST
  LOOP:
    ldloc.0
    ldloc.2
    conv.r8
    add
    stloc.0
    ldloc.1
    ldc.r4 2
    mul
    stloc.1
    ldloc.s v
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int32>(!!0)
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Add<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    stloc.s v
    ldloc.3
    ldloc.2
    conv.r8
    call float64 Program::Churn(float64)
    add
    stloc.3
    ldloc.2
    ldc.i4.1
    add
    stloc.2
  LTEST:
    ldloc.2
    ldc.i4.s 10
    blt LOOP
    ldstr "across a call"
    ldloc.0
    ldc.r8 45.25
    ceq
    ldc.i4.1
    call void Program::Check(string, int32, int32)
    ldstr "float across a call"
    ldloc.1
    ldc.r4 1536
    ceq
    ldc.i4.1
    call void Program::Check(string, int32, int32)
    ldstr "vector across a call"
    ldloc.s v
    ldc.i4.3
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldc.i4.s 46
    call void Program::Check(string, int32, int32)
    ret
  }

  // x and v set on two paths, doubled four times after the join:
  // taken 1.5 * 16 = 24 and lanes 3 * 16 = 48; not taken 40 and 80.
  .method public hidebysig static int32 Join(bool taken) cil managed noinlining {
    .locals init (float64 x, int32 i, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> v)
    ldarg.0
    brfalse.s OTHER
    ldc.r8 1.5
    stloc.0
    ldc.i4.3
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int32>(!!0)
    stloc.2
    br.s JOIN
  OTHER:
    ldc.r8 2.5
    stloc.0
    ldc.i4.5
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int32>(!!0)
    stloc.2
  JOIN:
    br.s LTEST
  LOOP:
    ldloc.0
    ldloc.0
    add
    stloc.0
    ldloc.2
    ldloc.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Add<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
    stloc.2
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  LTEST:
    ldloc.1
    ldc.i4.4
    blt.s LOOP
    ldloc.0
    conv.i4
    ldloc.2
    ldc.i4.2
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldc.i4 1000
    mul
    add
    ret
  }

  // Ten accumulators through one loop: more than the registers offered, so
  // some stay in memory; s_k = k * 0.5 * 8 = 4k, their sum 4 * 45 = 180.
  .method public hidebysig static float64 ManyLive() cil managed noinlining {
    .locals init (float64 s0, float64 s1, float64 s2, float64 s3, float64 s4, float64 s5, float64 s6, float64 s7,
                  float64 s8, float64 s9, int32 i)
    br LTEST
  LOOP:
    ldloc.0
    ldc.r8 0
    add
    stloc.0
    ldloc.1
    ldc.r8 0.5
    add
    stloc.1
    ldloc.2
    ldc.r8 1
    add
    stloc.2
    ldloc.3
    ldc.r8 1.5
    add
    stloc.3
    ldloc.s s4
    ldc.r8 2
    add
    stloc.s s4
    ldloc.s s5
    ldc.r8 2.5
    add
    stloc.s s5
    ldloc.s s6
    ldc.r8 3
    add
    stloc.s s6
    ldloc.s s7
    ldc.r8 3.5
    add
    stloc.s s7
    ldloc.s s8
    ldc.r8 4
    add
    stloc.s s8
    ldloc.s s9
    ldc.r8 4.5
    add
    stloc.s s9
    ldloc.s i
    ldc.i4.1
    add
    stloc.s i
  LTEST:
    ldloc.s i
    ldc.i4.8
    blt LOOP
    ldloc.0
    ldloc.1
    add
    ldloc.2
    add
    ldloc.3
    add
    ldloc.s s4
    add
    ldloc.s s5
    add
    ldloc.s s6
    add
    ldloc.s s7
    add
    ldloc.s s8
    add
    ldloc.s s9
    add
    ret
  }

  .method public hidebysig static void Thrower(int32 i) cil managed noinlining {
    ldarg.0
    ldc.i4.3
    bne.un.s DONE
    newobj instance void [System.Private.CoreLib]System.Exception::.ctor()
    throw
  DONE:
    ret
  }

  // d grows by 1.5 until the call at i = 3 throws (d = 6 then); the catch
  // and the code after it read d, and a finally reads the vector.
  .method public hidebysig static void InHandlers() cil managed {
    .locals init (float64 d, int32 i, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> v)
    ldc.i4.2
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int32>(!!0)
    stloc.2
    .try {
      .try {
      LOOP:
        ldloc.0
        ldc.r8 1.5
        add
        stloc.0
        ldloc.2
        ldloc.2
        call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Add<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
        stloc.2
        ldloc.1
        call void Program::Thrower(int32)
        ldloc.1
        ldc.i4.1
        add
        stloc.1
        ldloc.1
        ldc.i4.s 10
        blt.s LOOP
        leave.s AFTER
      } catch [System.Private.CoreLib]System.Exception {
        pop
        ldstr "in catch"
        ldloc.0
        ldc.r8 6
        ceq
        ldc.i4.1
        call void Program::Check(string, int32, int32)
        leave.s AFTER
      }
    AFTER:
      leave.s END
    } finally {
      ldstr "in finally"
      ldloc.2
      ldc.i4.0
      call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
      ldc.i4.s 32
      call void Program::Check(string, int32, int32)
      endfinally
    }
  END:
    ldstr "after catch"
    ldloc.0
    ldc.r8 6
    ceq
    ldc.i4.1
    call void Program::Check(string, int32, int32)
    ret
  }

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    call void Program::AcrossCall()
    ldstr "join taken"
    ldc.i4.1
    call int32 Program::Join(bool)
    ldc.i4 48024
    call void Program::Check(string, int32, int32)
    ldstr "join not taken"
    ldc.i4.0
    call int32 Program::Join(bool)
    ldc.i4 80040
    call void Program::Check(string, int32, int32)
    ldstr "many live"
    call float64 Program::ManyLive()
    ldc.r8 180
    ceq
    ldc.i4.1
    call void Program::Check(string, int32, int32)
    call void Program::InHandlers()
    // Seed 1: a..h = 1..8 after three rounds of the chain sum to 318, and the
    // vector's lane is -1 doubled three times.
    ldstr "churn alone"
    ldc.r8 1
    call float64 Program::Churn(float64)
    conv.i4
    ldc.i4 310
    call void Program::Check(string, int32, int32)
    ldc.i4.0
    ret
  }
}
