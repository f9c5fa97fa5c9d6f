// The sequences around a box that compiled code runs without the box: the
// enum flag test on an enum's address (int and long enums) and the type
// object of a boxed value (one object per type).
// expect-exit: 0
// expect-stdout: flags ok
// expect-stdout: wide flags ok
// expect-stdout: type object ok
.assembly extern System.Private.CoreLib {}
.assembly BoxPatterns {}
.class public auto ansi sealed Perm extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int32 value__
}
.class public auto ansi sealed BigPerm extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int64 value__
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static bool Has(valuetype Perm p, int32 'flag') cil managed {
    ldarga.s 0
    ldarg.1
    box Perm
    constrained. Perm
    callvirt instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
    ret
  }
  .method public hidebysig static bool HasWide(valuetype BigPerm p, int64 'flag') cil managed {
    ldarga.s 0
    ldarg.1
    box BigPerm
    constrained. BigPerm
    callvirt instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Type TypeOf(int32 x) cil managed {
    ldarg.0
    box [System.Private.CoreLib]System.Int32
    call instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ret
  }
  // Writes "<name> ok" when the bits are 1, else "<name> bad"; answers 1 when bad.
  .method public hidebysig static int32 Check(string name, int32 bits) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    ldc.i4.1
    beq.s OK
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  OK:
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 8
    .locals init (int32 bad)
    // 6 has 2 and 6, not 1 nor 3.
    ldstr "flags"
    ldc.i4.6
    ldc.i4.2
    call bool Program::Has(valuetype Perm, int32)
    ldc.i4.6
    ldc.i4.6
    call bool Program::Has(valuetype Perm, int32)
    and
    ldc.i4.6
    ldc.i4.1
    call bool Program::Has(valuetype Perm, int32)
    ldc.i4.6
    ldc.i4.3
    call bool Program::Has(valuetype Perm, int32)
    or
    not
    and
    call int32 Program::Check(string, int32)
    stloc.0
    // Bits above 32: 2^32 + 1 has 2^32, not 2^33 + 2^32.
    ldstr "wide flags"
    ldc.i8 0x100000001
    ldc.i8 0x100000000
    call bool Program::HasWide(valuetype BigPerm, int64)
    ldc.i8 0x100000001
    ldc.i8 0x300000000
    call bool Program::HasWide(valuetype BigPerm, int64)
    not
    and
    call int32 Program::Check(string, int32)
    ldloc.0
    add
    stloc.0
    ldstr "type object"
    ldc.i4.1
    call class [System.Private.CoreLib]System.Type Program::TypeOf(int32)
    ldc.i4.2
    call class [System.Private.CoreLib]System.Type Program::TypeOf(int32)
    ceq
    ldc.i4.3
    call class [System.Private.CoreLib]System.Type Program::TypeOf(int32)
    ldnull
    cgt.un
    and
    call int32 Program::Check(string, int32)
    ldloc.0
    add
    ret
  }
}
