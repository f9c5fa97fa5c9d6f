// `constrained.` calls on value types: a struct that implements the method
// itself is called through the pointer, so its changes reach the original;
// a struct that does not is boxed and the method runs on the box (GetType
// sees the struct's type, a change through the box stays in the box).
// expect-exit: 0
// expect-stdout: own method changes the original: ok
// expect-stdout: own method, generic: ok
// expect-stdout: inherited GetType on the box: ok
// expect-stdout: inherited GetType, generic over int32: ok
// expect-stdout: inherited GetHashCode on the box: ok
// expect-stdout: own override: ok
.assembly extern System.Private.CoreLib {}
.assembly ConstrainedValueTypes {}
.class interface public abstract auto ansi ICount {
  .method public hidebysig newslot abstract virtual instance int32 Next() cil managed {}
}
// Next counts up in the struct itself.
.class public sequential ansi sealed Counter extends [System.Private.CoreLib]System.ValueType implements ICount {
  .field public int32 n
  .method public hidebysig newslot virtual final instance int32 Next() cil managed {
    ldarg.0
    ldarg.0
    ldfld int32 Counter::n
    ldc.i4.1
    add
    stfld int32 Counter::n
    ldarg.0
    ldfld int32 Counter::n
    ret
  }
  .method public hidebysig virtual instance int32 GetHashCode() cil managed {
    ldarg.0
    ldfld int32 Counter::n
    ldc.i4.s 40
    add
    ret
  }
}
.class public sequential ansi sealed Plain extends [System.Private.CoreLib]System.ValueType {
  .field public int32 n
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Check(string label, int32 got, int32 want) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    ldarg.2
    beq.s OK
    ldstr ": wrong\n"
    call void Vexa.TestHost::Write(string)
    ret
  OK:
    ldstr ": ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method public hidebysig static int32 Next<(ICount) T>(!!T& x) cil managed noinlining {
    ldarg.0
    constrained. !!T
    callvirt instance int32 ICount::Next()
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Type TypeOf<T>(!!T& x) cil managed noinlining {
    ldarg.0
    constrained. !!T
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (valuetype Counter c, valuetype Plain p, int32 i)
    ldloca.s c
    constrained. Counter
    callvirt instance int32 ICount::Next()
    pop
    ldloca.s c
    constrained. Counter
    callvirt instance int32 ICount::Next()
    pop
    ldstr "own method changes the original"
    ldloca.s c
    ldfld int32 Counter::n
    ldc.i4.2
    call void Program::Check(string, int32, int32)

    ldstr "own method, generic"
    ldloca.s c
    call int32 Program::Next<valuetype Counter>(!!0&)
    ldloca.s c
    ldfld int32 Counter::n
    add
    ldc.i4.6
    call void Program::Check(string, int32, int32)

    ldstr "inherited GetType on the box"
    ldloca.s p
    constrained. Plain
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ldtoken Plain
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    ldc.i4.1
    call void Program::Check(string, int32, int32)

    ldstr "inherited GetType, generic over int32"
    ldloca.s i
    call class [System.Private.CoreLib]System.Type Program::TypeOf<int32>(!!0&)
    ldtoken [System.Private.CoreLib]System.Int32
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    ldc.i4.1
    call void Program::Check(string, int32, int32)

    ldstr "inherited GetHashCode on the box"
    ldloca.s p
    constrained. Plain
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    ldc.i4.0
    call void Program::Check(string, int32, int32)

    ldstr "own override"
    ldloca.s c
    constrained. Counter
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    ldc.i4.s 43
    call void Program::Check(string, int32, int32)
    ldc.i4.0
    ret
  }
}
