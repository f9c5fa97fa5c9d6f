// String.get_Chars and get_Length, written in line by the JIT: every
// UTF-16 unit of a string with characters outside Latin-1 and a surrogate
// pair reads back; indexes -1, the length, int.MaxValue and int.MinValue
// throw IndexOutOfRangeException; a null string throws
// NullReferenceException for both members.
// expect-exit: 0
// expect-stdout: units ok
// expect-stdout: bounds ok
// expect-stdout: null ok
.assembly extern System.Private.CoreLib {}
.assembly StringIntrinsics {}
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
  // 0 when s[i] throws IndexOutOfRangeException, else 1.
  .method public hidebysig static int32 OutOfRange(string s, int32 i) cil managed {
    .try {
      ldarg.0
      ldarg.1
      callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
      pop
      leave.s MISSED
    } catch [System.Private.CoreLib]System.IndexOutOfRangeException {
      pop
      leave.s CAUGHT
    }
  CAUGHT:
    ldc.i4.0
    ret
  MISSED:
    ldc.i4.1
    ret
  }
  // 0 when both members throw NullReferenceException on null.
  .method public hidebysig static int32 NullString() cil managed {
    .locals init (int32 bad, string s)
    ldc.i4.2
    stloc.0
    .try {
      ldloc.1
      callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
      pop
      leave.s NEXT
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldloc.0
      ldc.i4.1
      sub
      stloc.0
      leave.s NEXT
    }
  NEXT:
    .try {
      ldloc.1
      ldc.i4.0
      callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldloc.0
      ldc.i4.1
      sub
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Units(string s) cil managed {
    .maxstack 4
    .locals init (int32 bad)
    ldarg.0
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    ldc.i4 6
    ceq
    ldc.i4.0
    ceq
    stloc.0
    ldarg.0
    ldc.i4 0
    callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
    ldc.i4 65
    ceq
    ldc.i4.0
    ceq
    ldloc.0
    or
    stloc.0
    ldarg.0
    ldc.i4 1
    callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
    ldc.i4 233
    ceq
    ldc.i4.0
    ceq
    ldloc.0
    or
    stloc.0
    ldarg.0
    ldc.i4 2
    callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
    ldc.i4 8364
    ceq
    ldc.i4.0
    ceq
    ldloc.0
    or
    stloc.0
    ldarg.0
    ldc.i4 3
    callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
    ldc.i4 55357
    ceq
    ldc.i4.0
    ceq
    ldloc.0
    or
    stloc.0
    ldarg.0
    ldc.i4 4
    callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
    ldc.i4 56832
    ceq
    ldc.i4.0
    ceq
    ldloc.0
    or
    stloc.0
    ldarg.0
    ldc.i4 5
    callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
    ldc.i4 122
    ceq
    ldc.i4.0
    ceq
    ldloc.0
    or
    stloc.0
    ldstr ""
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    ldloc.0
    or
    ret
  }
  .method public hidebysig static int32 Bounds(string s) cil managed {
    .maxstack 3
    ldarg.0
    ldc.i4.m1
    call int32 Program::OutOfRange(string, int32)
    ldarg.0
    ldarg.0
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    call int32 Program::OutOfRange(string, int32)
    or
    ldarg.0
    ldc.i4 0x7fffffff
    call int32 Program::OutOfRange(string, int32)
    or
    ldarg.0
    ldc.i4 0x80000000
    call int32 Program::OutOfRange(string, int32)
    or
    ldstr ""
    ldc.i4.0
    call int32 Program::OutOfRange(string, int32)
    or
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .maxstack 3
    .locals init (string s)
    ldstr "Aé€😀z"
    stloc.0
    ldstr "units"
    ldloc.0
    call int32 Program::Units(string)
    call int32 Program::Report(string, int32)
    ldstr "bounds"
    ldloc.0
    call int32 Program::Bounds(string)
    call int32 Program::Report(string, int32)
    add
    ldstr "null"
    call int32 Program::NullString()
    call int32 Program::Report(string, int32)
    add
    ret
  }
}
