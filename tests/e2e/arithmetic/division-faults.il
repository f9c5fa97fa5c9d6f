// Integer division and remainder faults: a zero divisor throws
// DivideByZeroException, MinValue / -1 and MinValue % -1 throw
// OverflowException, in 32 and 64 bits, for divisors in registers and for
// constant divisors (also when both operands are constants, which the
// compiler must not fold into a fault of its own); the unsigned forms only
// fault on zero. Each row prints its exception's name (or the quotient).
// expect-exit: 42
// expect-stdout: div i4 by 0: DivideByZeroException
// expect-stdout: rem i4 by 0: DivideByZeroException
// expect-stdout: div.un i4 by 0: DivideByZeroException
// expect-stdout: div i4 min by -1: OverflowException
// expect-stdout: rem i4 min by -1: OverflowException
// expect-stdout: div i8 by 0: DivideByZeroException
// expect-stdout: rem.un i8 by 0: DivideByZeroException
// expect-stdout: div i8 min by -1: OverflowException
// expect-stdout: rem i8 min by -1: OverflowException
// expect-stdout: div i4 by constant 0: DivideByZeroException
// expect-stdout: div i4 min by constant -1: OverflowException
// expect-stdout: constants 7 / 0: DivideByZeroException
// expect-stdout: div.un i4 min by -1: 0
.assembly extern System.Private.CoreLib {}
.assembly DivisionFaults {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Say(string a, string b) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr ": "
    call void Vexa.TestHost::Write(string)
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ret
  }

  .method public hidebysig static int32 DivI4(int32 a, int32 b) cil managed noinlining { ldarg.0 ldarg.1 div ret }
  .method public hidebysig static int32 RemI4(int32 a, int32 b) cil managed noinlining { ldarg.0 ldarg.1 rem ret }
  .method public hidebysig static int32 DivUnI4(int32 a, int32 b) cil managed noinlining { ldarg.0 ldarg.1 div.un ret }
  .method public hidebysig static int64 DivI8(int64 a, int64 b) cil managed noinlining { ldarg.0 ldarg.1 div ret }
  .method public hidebysig static int64 RemI8(int64 a, int64 b) cil managed noinlining { ldarg.0 ldarg.1 rem ret }
  .method public hidebysig static int64 RemUnI8(int64 a, int64 b) cil managed noinlining { ldarg.0 ldarg.1 rem.un ret }
  .method public hidebysig static int32 DivI4ByZero(int32 a) cil managed noinlining { ldarg.0 ldc.i4.0 div ret }
  .method public hidebysig static int32 DivI4ByMinusOne(int32 a) cil managed noinlining { ldarg.0 ldc.i4.m1 div ret }
  .method public hidebysig static int32 SevenByZero() cil managed noinlining { ldc.i4.7 ldc.i4.0 div ret }

  // Runs row `n` and names what it threw, or "none".
  .method public hidebysig static string Row(int32 n) cil managed noinlining {
    .locals init (string result)
    .try {
      ldarg.0
      switch (r0, r1, r2, r3, r4, r5, r6, r7, r8, r9, r10, r11)
      br done
    r0:
      ldc.i4.7
      ldc.i4.0
      call int32 Program::DivI4(int32, int32)
      pop
      br done
    r1:
      ldc.i4.7
      ldc.i4.0
      call int32 Program::RemI4(int32, int32)
      pop
      br done
    r2:
      ldc.i4.7
      ldc.i4.0
      call int32 Program::DivUnI4(int32, int32)
      pop
      br done
    r3:
      ldc.i4 0x80000000
      ldc.i4.m1
      call int32 Program::DivI4(int32, int32)
      pop
      br done
    r4:
      ldc.i4 0x80000000
      ldc.i4.m1
      call int32 Program::RemI4(int32, int32)
      pop
      br done
    r5:
      ldc.i8 7
      ldc.i8 0
      call int64 Program::DivI8(int64, int64)
      pop
      br done
    r6:
      ldc.i8 7
      ldc.i8 0
      call int64 Program::RemUnI8(int64, int64)
      pop
      br done
    r7:
      ldc.i8 0x8000000000000000
      ldc.i8 -1
      call int64 Program::DivI8(int64, int64)
      pop
      br done
    r8:
      ldc.i8 0x8000000000000000
      ldc.i8 -1
      call int64 Program::RemI8(int64, int64)
      pop
      br done
    r9:
      ldc.i4.7
      call int32 Program::DivI4ByZero(int32)
      pop
      br done
    r10:
      ldc.i4 0x80000000
      call int32 Program::DivI4ByMinusOne(int32)
      pop
      br done
    r11:
      call int32 Program::SevenByZero()
      pop
    done:
      ldstr "none"
      stloc.0
      leave.s out
    } catch [System.Private.CoreLib]System.OverflowException {
      pop
      ldstr "OverflowException"
      stloc.0
      leave.s out
    } catch [System.Private.CoreLib]System.DivideByZeroException {
      pop
      ldstr "DivideByZeroException"
      stloc.0
      leave.s out
    }
  out:
    ldloc.0
    ret
  }

  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    ldstr "div i4 by 0"
    ldc.i4.0
    call string Program::Row(int32)
    call void Program::Say(string, string)
    ldstr "rem i4 by 0"
    ldc.i4.1
    call string Program::Row(int32)
    call void Program::Say(string, string)
    ldstr "div.un i4 by 0"
    ldc.i4.2
    call string Program::Row(int32)
    call void Program::Say(string, string)
    ldstr "div i4 min by -1"
    ldc.i4.3
    call string Program::Row(int32)
    call void Program::Say(string, string)
    ldstr "rem i4 min by -1"
    ldc.i4.4
    call string Program::Row(int32)
    call void Program::Say(string, string)
    ldstr "div i8 by 0"
    ldc.i4.5
    call string Program::Row(int32)
    call void Program::Say(string, string)
    ldstr "rem.un i8 by 0"
    ldc.i4.6
    call string Program::Row(int32)
    call void Program::Say(string, string)
    ldstr "div i8 min by -1"
    ldc.i4.7
    call string Program::Row(int32)
    call void Program::Say(string, string)
    ldstr "rem i8 min by -1"
    ldc.i4.8
    call string Program::Row(int32)
    call void Program::Say(string, string)
    ldstr "div i4 by constant 0"
    ldc.i4.s 9
    call string Program::Row(int32)
    call void Program::Say(string, string)
    ldstr "div i4 min by constant -1"
    ldc.i4.s 10
    call string Program::Row(int32)
    call void Program::Say(string, string)
    ldstr "constants 7 / 0"
    ldc.i4.s 11
    call string Program::Row(int32)
    call void Program::Say(string, string)
    // 0x80000000 / 0xFFFFFFFF unsigned is 0.
    ldstr "div.un i4 min by -1"
    ldc.i4 0x80000000
    ldc.i4.m1
    call int32 Program::DivUnI4(int32, int32)
    brtrue.s wrong
    ldstr "0"
    br.s said
  wrong:
    ldstr "not 0"
  said:
    call void Program::Say(string, string)
    ldc.i4.s 42
    ret
  }
}
