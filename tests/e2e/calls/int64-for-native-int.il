// A 64-bit integer passed for a native int parameter is invalid IL (no
// implicit coercion turns an int64 into a native int): both engines refuse
// the calling method with InvalidProgramException whatever produced the
// value (a constant, an argument, local, field, element or result of type
// int64, a conversion to int64, arithmetic, a shift or a unary operation on
// one, dup, or a value merged at a branch join). The interpreter keeps
// int64 and native int in one stack type and must know which values are
// 64-bit integers. The same value converted by conv.i passes.
// rows: plain interp interp-optimised
// expect-stdout: ldc.i8: InvalidProgramException
// expect-stdout: int64 argument: InvalidProgramException
// expect-stdout: int64 local: InvalidProgramException
// expect-stdout: int64 field: InvalidProgramException
// expect-stdout: ldind.i8: InvalidProgramException
// expect-stdout: ldobj int64: InvalidProgramException
// expect-stdout: ldelem.i8: InvalidProgramException
// expect-stdout: ldelem int64: InvalidProgramException
// expect-stdout: unbox.any int64: InvalidProgramException
// expect-stdout: int64 result: InvalidProgramException
// expect-stdout: inlined int64 result: InvalidProgramException
// expect-stdout: conv.u8: InvalidProgramException
// expect-stdout: conv.ovf.i8.un: InvalidProgramException
// expect-stdout: add: InvalidProgramException
// expect-stdout: mul.ovf: InvalidProgramException
// expect-stdout: and: InvalidProgramException
// expect-stdout: neg: InvalidProgramException
// expect-stdout: not: InvalidProgramException
// expect-stdout: shl: InvalidProgramException
// expect-stdout: shr: InvalidProgramException
// expect-stdout: shr.un: InvalidProgramException
// expect-stdout: dup: InvalidProgramException
// expect-stdout: branch merge: InvalidProgramException
// expect-stdout: checked add: InvalidProgramException
// expect-stdout: div: InvalidProgramException
// expect-stdout: rem.un: InvalidProgramException
// expect-stdout: converted: 7
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly Int64ForNativeInt {}
.class public abstract auto ansi sealed beforefieldinit Cases extends [System.Private.CoreLib]System.Object {
  .field public static int64 wide
  .field public static int64[] 'array'
  .field public static object boxed
  .method public hidebysig static int32 TakeNative(native int n) cil managed noinlining {
    ldarg.0
    conv.i4
    ret
  }
  .method public hidebysig static int64 Small(int64 a) cil managed {
    ldarg.0
    ldc.i8 1
    add
    ret
  }
  .method public hidebysig static int64 Wide() cil managed noinlining {
    ldsfld int64 Cases::wide
    ret
  }
  .method public hidebysig static int32 Case0(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldc.i8 5
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case1(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldarg.0
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case2(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldloc.0
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case3(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldsfld int64 Cases::wide
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case4(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldsflda int64 Cases::wide
    ldind.i8
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case5(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldsflda int64 Cases::wide
    ldobj [System.Private.CoreLib]System.Int64
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case6(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldsfld int64[] Cases::array
    ldc.i4.0
    ldelem.i8
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case7(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldsfld int64[] Cases::array
    ldc.i4.0
    ldelem [System.Private.CoreLib]System.Int64
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case8(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldsfld object Cases::boxed
    unbox.any [System.Private.CoreLib]System.Int64
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case9(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    call int64 Cases::Wide()
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case10(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldarg.0
    call int64 Cases::Small(int64)
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case11(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldc.i4.3
    conv.u8
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case12(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldc.i4.3
    conv.ovf.i8.un
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case13(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldarg.0
    ldarg.0
    add
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case14(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldarg.0
    ldarg.0
    mul.ovf
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case15(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldarg.0
    ldc.i8 3
    and
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case16(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldarg.0
    neg
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case17(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldarg.0
    not
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case18(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldarg.0
    ldc.i4.1
    shl
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case19(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldarg.0
    ldc.i4.1
    shr
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case20(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldarg.0
    ldc.i4.1
    shr.un
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case21(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldarg.0
    dup
    pop
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case22(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldarg.0
    ldc.i8 0
    bge.s POS
    ldc.i8 1
    br.s JOIN
  POS:
    ldarg.0
  JOIN:
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case23(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldarg.0
    ldarg.0
    add.ovf
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case24(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldarg.0
    ldc.i8 2
    div
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Case25(int64 a) cil managed noinlining {
    .locals init (int64 w)
    ldarg.0
    stloc.0
    ldarg.0
    ldc.i8 2
    rem.un
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Converted(int64 a) cil managed noinlining {
    ldarg.0
    ldc.i4.1
    shl
    ldarg.0
    sub
    conv.i
    call int32 Cases::TakeNative(native int)
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Run(string label, int32 which) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr ": "
    call void Vexa.TestHost::Write(string)
    .try {
      ldarg.1
      switch (C0, C1, C2, C3, C4, C5, C6, C7, C8, C9, C10, C11, C12, C13, C14, C15, C16, C17, C18, C19, C20, C21, C22, C23, C24, C25)
      leave DONE
    C0: ldc.i8 7
      call int32 Cases::Case0(int64)
      pop
      leave RAN
    C1: ldc.i8 7
      call int32 Cases::Case1(int64)
      pop
      leave RAN
    C2: ldc.i8 7
      call int32 Cases::Case2(int64)
      pop
      leave RAN
    C3: ldc.i8 7
      call int32 Cases::Case3(int64)
      pop
      leave RAN
    C4: ldc.i8 7
      call int32 Cases::Case4(int64)
      pop
      leave RAN
    C5: ldc.i8 7
      call int32 Cases::Case5(int64)
      pop
      leave RAN
    C6: ldc.i8 7
      call int32 Cases::Case6(int64)
      pop
      leave RAN
    C7: ldc.i8 7
      call int32 Cases::Case7(int64)
      pop
      leave RAN
    C8: ldc.i8 7
      call int32 Cases::Case8(int64)
      pop
      leave RAN
    C9: ldc.i8 7
      call int32 Cases::Case9(int64)
      pop
      leave RAN
    C10: ldc.i8 7
      call int32 Cases::Case10(int64)
      pop
      leave RAN
    C11: ldc.i8 7
      call int32 Cases::Case11(int64)
      pop
      leave RAN
    C12: ldc.i8 7
      call int32 Cases::Case12(int64)
      pop
      leave RAN
    C13: ldc.i8 7
      call int32 Cases::Case13(int64)
      pop
      leave RAN
    C14: ldc.i8 7
      call int32 Cases::Case14(int64)
      pop
      leave RAN
    C15: ldc.i8 7
      call int32 Cases::Case15(int64)
      pop
      leave RAN
    C16: ldc.i8 7
      call int32 Cases::Case16(int64)
      pop
      leave RAN
    C17: ldc.i8 7
      call int32 Cases::Case17(int64)
      pop
      leave RAN
    C18: ldc.i8 7
      call int32 Cases::Case18(int64)
      pop
      leave RAN
    C19: ldc.i8 7
      call int32 Cases::Case19(int64)
      pop
      leave RAN
    C20: ldc.i8 7
      call int32 Cases::Case20(int64)
      pop
      leave RAN
    C21: ldc.i8 7
      call int32 Cases::Case21(int64)
      pop
      leave RAN
    C22: ldc.i8 7
      call int32 Cases::Case22(int64)
      pop
      leave RAN
    C23: ldc.i8 7
      call int32 Cases::Case23(int64)
      pop
      leave RAN
    C24: ldc.i8 7
      call int32 Cases::Case24(int64)
      pop
      leave RAN
    C25: ldc.i8 7
      call int32 Cases::Case25(int64)
      pop
      leave RAN
    } catch [System.Private.CoreLib]System.InvalidProgramException {
      pop
      ldstr "InvalidProgramException\n"
      call void Vexa.TestHost::Write(string)
      leave.s DONE
    }
  RAN:
    ldstr "ran\n"
    call void Vexa.TestHost::Write(string)
  DONE:
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldc.i8 7
    stsfld int64 Cases::wide
    ldc.i4.1
    newarr [System.Private.CoreLib]System.Int64
    stsfld int64[] Cases::'array'
    ldc.i8 7
    box [System.Private.CoreLib]System.Int64
    stsfld object Cases::boxed
    ldstr "ldc.i8"
    ldc.i4.s 0
    call void Program::Run(string, int32)
    ldstr "int64 argument"
    ldc.i4.s 1
    call void Program::Run(string, int32)
    ldstr "int64 local"
    ldc.i4.s 2
    call void Program::Run(string, int32)
    ldstr "int64 field"
    ldc.i4.s 3
    call void Program::Run(string, int32)
    ldstr "ldind.i8"
    ldc.i4.s 4
    call void Program::Run(string, int32)
    ldstr "ldobj int64"
    ldc.i4.s 5
    call void Program::Run(string, int32)
    ldstr "ldelem.i8"
    ldc.i4.s 6
    call void Program::Run(string, int32)
    ldstr "ldelem int64"
    ldc.i4.s 7
    call void Program::Run(string, int32)
    ldstr "unbox.any int64"
    ldc.i4.s 8
    call void Program::Run(string, int32)
    ldstr "int64 result"
    ldc.i4.s 9
    call void Program::Run(string, int32)
    ldstr "inlined int64 result"
    ldc.i4.s 10
    call void Program::Run(string, int32)
    ldstr "conv.u8"
    ldc.i4.s 11
    call void Program::Run(string, int32)
    ldstr "conv.ovf.i8.un"
    ldc.i4.s 12
    call void Program::Run(string, int32)
    ldstr "add"
    ldc.i4.s 13
    call void Program::Run(string, int32)
    ldstr "mul.ovf"
    ldc.i4.s 14
    call void Program::Run(string, int32)
    ldstr "and"
    ldc.i4.s 15
    call void Program::Run(string, int32)
    ldstr "neg"
    ldc.i4.s 16
    call void Program::Run(string, int32)
    ldstr "not"
    ldc.i4.s 17
    call void Program::Run(string, int32)
    ldstr "shl"
    ldc.i4.s 18
    call void Program::Run(string, int32)
    ldstr "shr"
    ldc.i4.s 19
    call void Program::Run(string, int32)
    ldstr "shr.un"
    ldc.i4.s 20
    call void Program::Run(string, int32)
    ldstr "dup"
    ldc.i4.s 21
    call void Program::Run(string, int32)
    ldstr "branch merge"
    ldc.i4.s 22
    call void Program::Run(string, int32)
    ldstr "checked add"
    ldc.i4.s 23
    call void Program::Run(string, int32)
    ldstr "div"
    ldc.i4.s 24
    call void Program::Run(string, int32)
    ldstr "rem.un"
    ldc.i4.s 25
    call void Program::Run(string, int32)
    ldc.i8 7
    call int32 Cases::Converted(int64)
    ldc.i4.7
    beq.s CONVERTED
    ldc.i4.1
    ret
  CONVERTED:
    ldstr "converted: 7\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
}
