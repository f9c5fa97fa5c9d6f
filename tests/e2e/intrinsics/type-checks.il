// Type.op_Equality and op_Inequality of two typeof results, and
// typeof(T).IsValueType, which the JIT answers while compiling where the
// types decide it (primitives against anything, a parameter of code shared
// over references against a value type), against the plain members called
// through a function pointer: every pair of the table, in instantiations
// compiled for their own types and shared over references.
// expect-exit: 0
// expect-stdout: equality ok
// expect-stdout: value types ok
.assembly extern System.Private.CoreLib {}
.assembly TypeIntrinsics {}
.class public sequential ansi sealed beforefieldinit Triple extends [System.Private.CoreLib]System.ValueType {
  .field public int32 a
  .field public int32 b
  .field public int32 c
}
.class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int32 value__
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Report(string name, int32 bad) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brtrue.s BAD
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  BAD:
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }

  // 0 when typeof(T) == typeof(U) is `same` and != its opposite, in line
  // and through the plain members.
  .method public hidebysig static int32 Check<T, U>(bool same) cil managed {
    ldtoken !!T
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldtoken !!U
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call bool [System.Private.CoreLib]System.Type::op_Equality(class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type)
    ldarg.0
    bne.un.s BAD
    ldtoken !!T
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldtoken !!U
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call bool [System.Private.CoreLib]System.Type::op_Inequality(class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type)
    ldarg.0
    beq.s BAD
    ldtoken !!T
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldtoken !!U
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldftn bool [System.Private.CoreLib]System.Type::op_Equality(class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type)
    calli bool (class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type)
    ldarg.0
    bne.un.s BAD
    ldtoken !!T
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldtoken !!U
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldftn bool [System.Private.CoreLib]System.Type::op_Inequality(class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type)
    calli bool (class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type)
    ldarg.0
    beq.s BAD
    ldc.i4.0
    ret
  BAD:
    ldc.i4.1
    ret
  }

  // 0 when typeof(T).IsValueType is `expected` in line and plain.
  .method public hidebysig static int32 CheckValueType<T>(bool expected) cil managed {
    ldtoken !!T
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    callvirt instance bool [System.Private.CoreLib]System.Type::get_IsValueType()
    ldarg.0
    bne.un.s BAD
    ldtoken !!T
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldftn instance bool [System.Private.CoreLib]System.Type::get_IsValueType()
    calli instance bool ()
    ldarg.0
    bne.un.s BAD
    ldc.i4.0
    ret
  BAD:
    ldc.i4.1
    ret
  }

  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    ldstr "equality"
    ldc.i4.0
    ldc.i4.1
    call int32 Program::Check<int32, int32>(bool)
    or
    ldc.i4.0
    call int32 Program::Check<int32, int64>(bool)
    or
    ldc.i4.0
    call int32 Program::Check<int32, valuetype Triple>(bool)
    or
    ldc.i4.0
    call int32 Program::Check<valuetype Triple, int32>(bool)
    or
    ldc.i4.1
    call int32 Program::Check<valuetype Triple, valuetype Triple>(bool)
    or
    ldc.i4.0
    call int32 Program::Check<string, object>(bool)
    or
    ldc.i4.1
    call int32 Program::Check<object, object>(bool)
    or
    ldc.i4.0
    call int32 Program::Check<int32, string>(bool)
    or
    ldc.i4.0
    call int32 Program::Check<string, int32>(bool)
    or
    ldc.i4.0
    call int32 Program::Check<string, valuetype Triple>(bool)
    or
    ldc.i4.1
    call int32 Program::Check<string, string>(bool)
    or
    call int32 Program::Report(string, int32)
    ldstr "value types"
    ldc.i4.0
    ldc.i4.0
    call int32 Program::CheckValueType<string>(bool)
    or
    ldc.i4.0
    call int32 Program::CheckValueType<object>(bool)
    or
    ldc.i4.1
    call int32 Program::CheckValueType<int32>(bool)
    or
    ldc.i4.1
    call int32 Program::CheckValueType<valuetype Triple>(bool)
    or
    ldc.i4.1
    call int32 Program::CheckValueType<valuetype Color>(bool)
    or
    call int32 Program::Report(string, int32)
    or
    ret
  }
}
