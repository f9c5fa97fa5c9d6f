// Fields of struct arguments and locals read straight after the variable is
// loaded (the JIT reads them through the variable's address), and the same
// reads where the field load starts another block (by value).
// expect-exit: 0
// expect-stdout: struct fields ok
.assembly extern System.Private.CoreLib {}
.assembly StructFields {}
.class public sequential ansi sealed beforefieldinit Trio extends [System.Private.CoreLib]System.ValueType {
  .field public int64 a
  .field public int32 b
  .field public float64 c
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // a + b + (int)c of the argument, then of a local copy.
  .method public hidebysig static int64 Sum(valuetype Trio t) cil managed {
    .maxstack 3
    .locals init (valuetype Trio u)
    ldarg.0
    ldfld int64 Trio::a
    ldarg.0
    ldfld int32 Trio::b
    conv.i8
    add
    ldarg.0
    ldfld float64 Trio::c
    conv.i8
    add
    ldarg.0
    stloc.0
    ldloc.0
    ldfld int64 Trio::a
    add
    ldloc.0
    ldfld int32 Trio::b
    conv.i8
    add
    ret
  }
  // The field of whichever argument the flag picks; the load of it starts a block.
  .method public hidebysig static int32 Pick(valuetype Trio x, valuetype Trio y, bool first) cil managed {
    .maxstack 1
    ldarg.2
    brfalse.s SECOND
    ldarg.0
    br.s READ
  SECOND:
    ldarg.1
  READ:
    ldfld int32 Trio::b
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 4
    .locals init (valuetype Trio t, valuetype Trio v)
    ldloca.s t
    ldc.i8 0x100000000
    stfld int64 Trio::a
    ldloca.s t
    ldc.i4.7
    stfld int32 Trio::b
    ldloca.s t
    ldc.r8 2.5
    stfld float64 Trio::c
    ldloca.s v
    ldc.i4 -9
    stfld int32 Trio::b
    // 2 * (2^32 + 7) + 2
    ldloc.0
    call int64 Program::Sum(valuetype Trio)
    ldc.i8 0x200000010
    ceq
    ldloc.0
    ldloc.1
    ldc.i4.1
    call int32 Program::Pick(valuetype Trio, valuetype Trio, bool)
    ldc.i4.7
    ceq
    and
    ldloc.0
    ldloc.1
    ldc.i4.0
    call int32 Program::Pick(valuetype Trio, valuetype Trio, bool)
    ldc.i4.s -9
    ceq
    and
    brfalse.s BAD
    ldstr "struct fields ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  BAD:
    ldstr "struct fields bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
}
