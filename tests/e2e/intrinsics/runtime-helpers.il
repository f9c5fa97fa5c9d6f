// RuntimeHelpers.IsReferenceOrContainsReferences<T> and IsBitwiseEquatable<T>,
// which the JIT answers while compiling, against their plain bodies called
// through a function pointer: primitives, floating point, native ints,
// references (shared code), arrays, structs with and without a reference
// field, a struct of one float, an enum over int, and Nullable<int>.
// expect-exit: 0
// expect-stdout: type questions ok
.assembly extern System.Private.CoreLib {}
.assembly RuntimeHelpersIntrinsics {}
.class public sequential ansi sealed beforefieldinit Plain extends [System.Private.CoreLib]System.ValueType {
  .field public int32 a
  .field public float64 b
}
.class public sequential ansi sealed beforefieldinit Holder extends [System.Private.CoreLib]System.ValueType {
  .field public int32 a
  .field public string s
}
.class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int32 value__
}
.class public auto ansi sealed Shade extends [System.Private.CoreLib]System.ValueType {
  .field public float32 value
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // 0 when both questions give the expected answers in line and plain.
  .method public hidebysig static int32 Check<T>(bool references, bool bitwise) cil managed {
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::IsReferenceOrContainsReferences<!!T>()
    ldarg.0
    bne.un.s BAD
    ldftn bool [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::IsReferenceOrContainsReferences<!!T>()
    calli bool ()
    ldarg.0
    bne.un.s BAD
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::IsBitwiseEquatable<!!T>()
    ldarg.1
    bne.un.s BAD
    ldftn bool [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::IsBitwiseEquatable<!!T>()
    calli bool ()
    ldarg.1
    bne.un.s BAD
    ldc.i4.0
    ret
  BAD:
    ldc.i4.1
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    ldstr "type questions"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ldc.i4.0
    ldc.i4.1
    call int32 Program::Check<int32>(bool, bool)
    or
    ldc.i4.0
    ldc.i4.1
    call int32 Program::Check<bool>(bool, bool)
    or
    ldc.i4.0
    ldc.i4.1
    call int32 Program::Check<char>(bool, bool)
    or
    ldc.i4.0
    ldc.i4.0
    call int32 Program::Check<float64>(bool, bool)
    or
    ldc.i4.0
    ldc.i4.0
    call int32 Program::Check<float32>(bool, bool)
    or
    ldc.i4.0
    ldc.i4.1
    call int32 Program::Check<native int>(bool, bool)
    or
    ldc.i4.0
    ldc.i4.1
    call int32 Program::Check<uint64>(bool, bool)
    or
    ldc.i4.1
    ldc.i4.0
    call int32 Program::Check<string>(bool, bool)
    or
    ldc.i4.1
    ldc.i4.0
    call int32 Program::Check<object>(bool, bool)
    or
    ldc.i4.1
    ldc.i4.0
    call int32 Program::Check<int32[]>(bool, bool)
    or
    ldc.i4.0
    ldc.i4.0
    call int32 Program::Check<valuetype Plain>(bool, bool)
    or
    ldc.i4.1
    ldc.i4.0
    call int32 Program::Check<valuetype Holder>(bool, bool)
    or
    ldc.i4.0
    ldc.i4.1
    call int32 Program::Check<valuetype Color>(bool, bool)
    or
    ldc.i4.0
    ldc.i4.0
    call int32 Program::Check<valuetype Shade>(bool, bool)
    or
    ldc.i4.0
    ldc.i4.0
    call int32 Program::Check<valuetype [System.Private.CoreLib]System.'Nullable`1'<int32>>(bool, bool)
    or
    dup
    brtrue.s BAD
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  BAD:
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
}
