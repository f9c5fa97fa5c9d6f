// The address form of unbox to a nullable: a boxed value gives the address
// of a nullable holding it, null gives one without a value, and a box of
// another type is an InvalidCastException. Calls through the address read
// the value.
// expect-exit: 0
// expect-stdout: boxed 42 has value
// expect-stdout: null has none
// expect-stdout: string refused
.assembly extern System.Private.CoreLib {}
.assembly NullableUnboxAddress {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static int32 ValueOf(object o) cil managed noinlining {
    ldarg.0
    unbox valuetype [System.Private.CoreLib]System.Nullable`1<int32>
    call instance !0 valuetype [System.Private.CoreLib]System.Nullable`1<int32>::GetValueOrDefault()
    ret
  }
  .method private hidebysig static bool HasValue(object o) cil managed noinlining {
    ldarg.0
    unbox valuetype [System.Private.CoreLib]System.Nullable`1<int32>
    call instance bool valuetype [System.Private.CoreLib]System.Nullable`1<int32>::get_HasValue()
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldc.i4.s 42
    box [System.Private.CoreLib]System.Int32
    call bool Program::HasValue(object)
    brfalse BAD
    ldc.i4.s 42
    box [System.Private.CoreLib]System.Int32
    call int32 Program::ValueOf(object)
    ldc.i4.s 42
    bne.un BAD
    ldstr "boxed 42 has value\n"
    call void Vexa.TestHost::Write(string)
    ldnull
    call bool Program::HasValue(object)
    brtrue BAD
    ldnull
    call int32 Program::ValueOf(object)
    brtrue BAD
    ldstr "null has none\n"
    call void Vexa.TestHost::Write(string)
    .try {
      ldstr "not a number"
      call int32 Program::ValueOf(object)
      pop
      leave.s BAD
    } catch [System.Private.CoreLib]System.InvalidCastException {
      pop
      ldstr "string refused\n"
      call void Vexa.TestHost::Write(string)
      leave.s DONE
    }
  DONE:
    ldc.i4.0
    ret
  BAD:
    ldc.i4.1
    ret
  }
}
