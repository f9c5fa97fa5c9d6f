// Every runtime-private opcode (prefix byte 0xF0) in an ordinary method:
// the method fails to compile, and calling it raises InvalidProgramException
// in the caller. Each body is the opcode with four zero bytes (an operand, or
// nops) and a ret.
// expect-exit: 0
// expect-stdout: private opcodes: 36 refused
.assembly extern System.Private.CoreLib {}
.assembly PrivateOpcodes {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void P00() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P01() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x01
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P02() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x02
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P03() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x03
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P04() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x04
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P05() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x05
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P06() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x06
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P07() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x07
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P08() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x08
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P09() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x09
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P0A() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x0A
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P0B() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x0B
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P0C() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x0C
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P0D() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x0D
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P0E() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x0E
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P0F() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x0F
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P10() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x10
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P11() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x11
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P12() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x12
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P13() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x13
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P14() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x14
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P15() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x15
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P16() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x16
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P17() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x17
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P18() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x18
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P19() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x19
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P1A() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x1A
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P1B() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x1B
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P1C() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x1C
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P1D() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x1D
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P1E() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x1E
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P1F() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x1F
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P20() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x20
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P21() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x21
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P22() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x22
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  .method public hidebysig static void P23() cil managed noinlining {
    .maxstack 8
    .emitbyte 0xF0
    .emitbyte 0x23
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    .emitbyte 0x00
    ret
  }
  // 1 when calling the method at fn raises InvalidProgramException.
  .method public hidebysig static int32 Refused(native int fn) cil managed {
    .maxstack 1
    .locals init (int32 r)
    .try {
      ldarg.0
      calli void()
      leave.s DONE
    } catch [System.Private.CoreLib]System.InvalidProgramException {
      pop
      ldc.i4.1
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 3
    ldc.i4.0
    ldftn void Program::P00()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P01()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P02()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P03()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P04()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P05()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P06()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P07()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P08()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P09()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P0A()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P0B()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P0C()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P0D()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P0E()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P0F()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P10()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P11()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P12()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P13()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P14()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P15()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P16()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P17()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P18()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P19()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P1A()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P1B()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P1C()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P1D()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P1E()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P1F()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P20()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P21()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P22()
    call int32 Program::Refused(native int)
    add
    ldftn void Program::P23()
    call int32 Program::Refused(native int)
    add
    dup
    ldc.i4.s 36
    beq.s ALL
    pop
    ldstr "private opcodes: some ran\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  ALL:
    pop
    ldstr "private opcodes: 36 refused\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
}
