// The core library's strings and string builders as small programs use them:
// String.get_Chars (an index outside the string throws
// IndexOutOfRangeException), ordinal equality through Equals(string), the
// static Equals, the == and != operators and the Equals(object) override
// reached through Object; StringBuilder's constructors, Append of a string, a
// character and a number (negative, zero and Int32.MinValue), Length,
// ToString and growth past the first capacity; SecurityException thrown and
// caught with its message.
// expect-exit: 0
// expect-stdout: chars ok
// expect-stdout: char out of range ok
// expect-stdout: negative index ok
// expect-stdout: equal contents ok
// expect-stdout: different contents ok
// expect-stdout: different lengths ok
// expect-stdout: null ok
// expect-stdout: operators ok
// expect-stdout: equals object ok
// expect-stdout: builder text ok
// expect-stdout: builder length ok
// expect-stdout: builder numbers ok
// expect-stdout: builder growth ok
// expect-stdout: security exception ok
.assembly extern System.Private.CoreLib {}
.assembly StringsAndBuilders {}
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
  // A new string equal to `s` (not the literal's interned object).
  .method public hidebysig static string Copy(string s) cil managed {
    ldarg.0
    newobj instance void [System.Private.CoreLib]System.Text.StringBuilder::.ctor(string)
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    ret
  }
  .method public hidebysig static bool CharThrows(string s, int32 index) cil managed {
    .locals init (bool caught)
    .try {
      ldarg.0
      ldarg.1
      callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.IndexOutOfRangeException {
      pop
      ldc.i4.1
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }
  .method public hidebysig static bool Chars() cil managed {
    ldstr "abc"
    ldc.i4.0
    callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
    ldc.i4.s 97
    bne.un.s NO
    ldstr "abc"
    ldc.i4.2
    callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
    ldc.i4.s 99
    ceq
    ret
  NO:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool Operators() cil managed {
    ldstr "same"
    ldstr "same"
    call string Program::Copy(string)
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    brfalse.s NO
    ldstr "same"
    ldstr "sane"
    call bool [System.Private.CoreLib]System.String::op_Inequality(string, string)
    brfalse.s NO
    ldnull
    ldnull
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ret
  NO:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool EqualsObject() cil managed {
    ldstr "text"
    ldstr "text"
    call string Program::Copy(string)
    callvirt instance bool [System.Private.CoreLib]System.Object::Equals(object)
    brfalse.s NO
    // Another kind of object is never equal to a string.
    ldstr "text"
    newobj instance void [System.Private.CoreLib]System.Object::.ctor()
    callvirt instance bool [System.Private.CoreLib]System.Object::Equals(object)
    ldc.i4.0
    ceq
    ret
  NO:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool BuilderNumbers() cil managed {
    newobj instance void [System.Private.CoreLib]System.Text.StringBuilder::.ctor()
    ldc.i4 -2147483648
    callvirt instance class [System.Private.CoreLib]System.Text.StringBuilder [System.Private.CoreLib]System.Text.StringBuilder::Append(int32)
    ldc.i4.s 32
    callvirt instance class [System.Private.CoreLib]System.Text.StringBuilder [System.Private.CoreLib]System.Text.StringBuilder::Append(char)
    ldc.i4.0
    callvirt instance class [System.Private.CoreLib]System.Text.StringBuilder [System.Private.CoreLib]System.Text.StringBuilder::Append(int32)
    ldc.i4.s 32
    callvirt instance class [System.Private.CoreLib]System.Text.StringBuilder [System.Private.CoreLib]System.Text.StringBuilder::Append(char)
    ldc.i4 -907
    callvirt instance class [System.Private.CoreLib]System.Text.StringBuilder [System.Private.CoreLib]System.Text.StringBuilder::Append(int32)
    ldc.i4.s 32
    callvirt instance class [System.Private.CoreLib]System.Text.StringBuilder [System.Private.CoreLib]System.Text.StringBuilder::Append(char)
    ldc.i4 2147483647
    callvirt instance class [System.Private.CoreLib]System.Text.StringBuilder [System.Private.CoreLib]System.Text.StringBuilder::Append(int32)
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    ldstr "-2147483648 0 -907 2147483647"
    call bool [System.Private.CoreLib]System.String::Equals(string, string)
    ret
  }
  // Two hundred appends to a builder made with room for one character.
  .method public hidebysig static bool BuilderGrowth() cil managed {
    .locals init (class [System.Private.CoreLib]System.Text.StringBuilder b, int32 i, string s)
    ldc.i4.1
    newobj instance void [System.Private.CoreLib]System.Text.StringBuilder::.ctor(int32)
    stloc.0
  LOOP:
    ldloc.0
    ldstr "xy"
    callvirt instance class [System.Private.CoreLib]System.Text.StringBuilder [System.Private.CoreLib]System.Text.StringBuilder::Append(string)
    pop
    ldloc.1
    ldc.i4.1
    add
    dup
    stloc.1
    ldc.i4 200
    blt.s LOOP
    ldloc.0
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    stloc.2
    ldloc.2
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    ldc.i4 400
    bne.un.s NO
    ldloc.2
    ldc.i4 399
    callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
    ldc.i4.s 121
    ceq
    ret
  NO:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool SecurityExceptionCaught() cil managed {
    .locals init (bool caught)
    .try {
      ldstr "denied"
      newobj instance void [System.Private.CoreLib]System.Security.SecurityException::.ctor(string)
      throw
    } catch [System.Private.CoreLib]System.Security.SecurityException {
      callvirt instance string [System.Private.CoreLib]System.Exception::get_Message()
      ldstr "denied"
      call bool [System.Private.CoreLib]System.String::Equals(string, string)
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 failures, class [System.Private.CoreLib]System.Text.StringBuilder b)
    ldstr "chars"
    call bool Program::Chars()
    call int32 Program::Check(string, bool)
    ldstr "char out of range"
    ldstr "abc"
    ldc.i4.3
    call bool Program::CharThrows(string, int32)
    call int32 Program::Check(string, bool)
    add
    ldstr "negative index"
    ldstr "abc"
    ldc.i4.m1
    call bool Program::CharThrows(string, int32)
    call int32 Program::Check(string, bool)
    add
    ldstr "equal contents"
    ldstr "hello"
    ldstr "hello"
    call string Program::Copy(string)
    callvirt instance bool [System.Private.CoreLib]System.String::Equals(string)
    call int32 Program::Check(string, bool)
    add
    ldstr "different contents"
    ldstr "hello"
    ldstr "hellp"
    callvirt instance bool [System.Private.CoreLib]System.String::Equals(string)
    ldc.i4.0
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "different lengths"
    ldstr "hello"
    ldstr "hell"
    call bool [System.Private.CoreLib]System.String::Equals(string, string)
    ldc.i4.0
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "null"
    ldstr "a"
    ldnull
    callvirt instance bool [System.Private.CoreLib]System.String::Equals(string)
    ldc.i4.0
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "operators"
    call bool Program::Operators()
    call int32 Program::Check(string, bool)
    add
    ldstr "equals object"
    call bool Program::EqualsObject()
    call int32 Program::Check(string, bool)
    add
    stloc.0
    ldstr "ab"
    newobj instance void [System.Private.CoreLib]System.Text.StringBuilder::.ctor(string)
    ldc.i4.s 99
    callvirt instance class [System.Private.CoreLib]System.Text.StringBuilder [System.Private.CoreLib]System.Text.StringBuilder::Append(char)
    ldnull
    callvirt instance class [System.Private.CoreLib]System.Text.StringBuilder [System.Private.CoreLib]System.Text.StringBuilder::Append(string)
    ldstr "de"
    callvirt instance class [System.Private.CoreLib]System.Text.StringBuilder [System.Private.CoreLib]System.Text.StringBuilder::Append(string)
    stloc.1
    ldloc.0
    ldstr "builder text"
    ldloc.1
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    ldstr "abcde"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    call int32 Program::Check(string, bool)
    add
    ldstr "builder length"
    ldloc.1
    callvirt instance int32 [System.Private.CoreLib]System.Text.StringBuilder::get_Length()
    ldc.i4.5
    ceq
    call int32 Program::Check(string, bool)
    add
    ldstr "builder numbers"
    call bool Program::BuilderNumbers()
    call int32 Program::Check(string, bool)
    add
    ldstr "builder growth"
    call bool Program::BuilderGrowth()
    call int32 Program::Check(string, bool)
    add
    ldstr "security exception"
    call bool Program::SecurityExceptionCaught()
    call int32 Program::Check(string, bool)
    add
    ret
  }
}
