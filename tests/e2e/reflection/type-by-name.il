// Type.GetType by name: a core-library type, with its letter case ignored,
// an array of it, a nested class of this program named with its assembly,
// a generic instance over it, classes named with two- and three-byte UTF-8
// characters; a name nothing answers to gives null, or
// TypeLoadException when asked to throw; a malformed name gives null, or
// ArgumentException.
// expect-exit: 0
// expect-stdout: core type ok
// expect-stdout: ignore case ok
// expect-stdout: array ok
// expect-stdout: nested in program ok
// expect-stdout: generic instance ok
// expect-stdout: non-ascii names ok
// expect-stdout: missing is null ok
// expect-stdout: missing throws ok
// expect-stdout: malformed is null ok
// expect-stdout: malformed throws ok
.assembly extern System.Private.CoreLib {}
.assembly TypeByName {}
.class public auto ansi beforefieldinit Outer extends [System.Private.CoreLib]System.Object {
  .class nested public auto ansi beforefieldinit Inner extends [System.Private.CoreLib]System.Object { }
}
.class public auto ansi beforefieldinit 'Café' extends [System.Private.CoreLib]System.Object { }
.class public auto ansi beforefieldinit '名前' extends [System.Private.CoreLib]System.Object { }
.class public auto ansi beforefieldinit 'Box`1'<T> extends [System.Private.CoreLib]System.Object { }
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // Writes "<name> ok" when got is true, else "<name> bad"; answers 1 when bad.
  .method public hidebysig static int32 Check(string name, bool got) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brtrue.s OK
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
  .method public hidebysig static class [System.Private.CoreLib]System.Type ByName(string name, bool ignoreCase) cil managed {
    ldarg.0
    ldc.i4.0
    ldarg.1
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetType(string, bool, bool)
    ret
  }
  // True when GetType(name) throwing on error throws TypeLoadException.
  .method public hidebysig static bool ThrowsTypeLoad(string name) cil managed {
    .locals init (bool caught)
    .try {
      ldarg.0
      ldc.i4.1
      ldc.i4.0
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetType(string, bool, bool)
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.TypeLoadException {
      pop
      ldc.i4.1
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }
  .method public hidebysig static bool ThrowsArgument(string name) cil managed {
    .locals init (bool caught)
    .try {
      ldarg.0
      ldc.i4.1
      ldc.i4.0
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetType(string, bool, bool)
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.ArgumentException {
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
    .maxstack 4
    .locals init (int32 bad)
    ldstr "core type"
    ldstr "System.Int32"
    ldc.i4.0
    call class [System.Private.CoreLib]System.Type Program::ByName(string, bool)
    ldtoken [System.Private.CoreLib]System.Int32
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "ignore case"
    ldstr "SYSTEM.int32"
    ldc.i4.1
    call class [System.Private.CoreLib]System.Type Program::ByName(string, bool)
    ldtoken [System.Private.CoreLib]System.Int32
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "array"
    ldstr "System.Int32[]"
    ldc.i4.0
    call class [System.Private.CoreLib]System.Type Program::ByName(string, bool)
    ldtoken int32[]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "nested in program"
    ldstr "Outer+Inner, TypeByName"
    ldc.i4.0
    call class [System.Private.CoreLib]System.Type Program::ByName(string, bool)
    ldtoken Outer/Inner
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "generic instance"
    ldstr "Box`1[[Outer, TypeByName]], TypeByName"
    ldc.i4.0
    call class [System.Private.CoreLib]System.Type Program::ByName(string, bool)
    ldtoken class 'Box`1'<class Outer>
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "non-ascii names"
    ldstr "Café, TypeByName"
    ldc.i4.0
    call class [System.Private.CoreLib]System.Type Program::ByName(string, bool)
    ldtoken 'Café'
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    ldstr "名前, TypeByName"
    ldc.i4.0
    call class [System.Private.CoreLib]System.Type Program::ByName(string, bool)
    ldtoken '名前'
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    and
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "missing is null"
    ldstr "No.Such.Type"
    ldc.i4.0
    call class [System.Private.CoreLib]System.Type Program::ByName(string, bool)
    ldnull
    ceq
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "missing throws"
    ldstr "No.Such.Type"
    call bool Program::ThrowsTypeLoad(string)
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "malformed is null"
    ldstr "System.Int32&&"
    ldc.i4.0
    call class [System.Private.CoreLib]System.Type Program::ByName(string, bool)
    ldnull
    ceq
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "malformed throws"
    ldstr "System.Int32&&"
    call bool Program::ThrowsArgument(string)
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldloc.0
    ret
  }
}
