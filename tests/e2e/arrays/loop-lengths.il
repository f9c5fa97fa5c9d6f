// Loops that test an index against a string's, an array's or a span's
// length and index with it: the length read once before the loop must stay
// the length the loop sees. Sums over whole strings, arrays and spans; a
// loop that assigns a shorter string, array or span to its variable midway
// stops at the new length; a loop that runs one index too far still throws
// IndexOutOfRangeException; a null string still throws
// NullReferenceException at the loop's first test.
// expect-exit: 0
// expect-stdout: string sum ok
// expect-stdout: string swapped ok
// expect-stdout: string past the end ok
// expect-stdout: null string ok
// expect-stdout: array sum ok
// expect-stdout: array swapped ok
// expect-stdout: span sum ok
// expect-stdout: span swapped ok
.assembly extern System.Private.CoreLib {}
.assembly LoopLengths {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // Prints "<name> ok" or "<name> bad"; 0 when got equals expected, else 1.
  .method public hidebysig static int32 Check(string name, int32 got, int32 expected) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    ldarg.2
    beq.s GOOD
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  GOOD:
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
  // The sum of s's units; at index `swap` the loop goes on over `other`.
  .method public hidebysig static int32 StringSum(string s, int32 swap, string other) cil managed {
    .locals init (int32 sum, int32 i)
    br.s TEST
  LOOP:
    ldloc.0
    ldarg.0
    ldloc.1
    callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
    add
    stloc.0
    ldloc.1
    ldarg.1
    bne.un.s NEXT
    ldarg.2
    starg.s s
  NEXT:
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  TEST:
    ldloc.1
    ldarg.0
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    blt.s LOOP
    ldloc.0
    ret
  }
  // Reads s[0] .. s[s.Length]: 1 when the last read throws
  // IndexOutOfRangeException, 2 when s is null and the first length read
  // throws NullReferenceException, else 0.
  .method public hidebysig static int32 PastTheEnd(string s) cil managed {
    .locals init (int32 sum, int32 i, int32 result)
    .try {
      br.s TEST
    LOOP:
      ldloc.0
      ldarg.0
      ldloc.1
      callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
      add
      stloc.0
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    TEST:
      ldloc.1
      ldarg.0
      callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
      ble.s LOOP
      leave.s DONE
    } catch [System.Private.CoreLib]System.IndexOutOfRangeException {
      pop
      ldc.i4.1
      stloc.2
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldc.i4.2
      stloc.2
      leave.s DONE
    }
  DONE:
    ldloc.2
    ret
  }
  .method public hidebysig static int32 ArraySum(int32[] a, int32 swap, int32[] other) cil managed {
    .locals init (int32 sum, int32 i)
    br.s TEST
  LOOP:
    ldloc.0
    ldarg.0
    ldloc.1
    ldelem.i4
    add
    stloc.0
    ldloc.1
    ldarg.1
    bne.un.s NEXT
    ldarg.2
    starg.s a
  NEXT:
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  TEST:
    ldloc.1
    ldarg.0
    ldlen
    conv.i4
    blt.s LOOP
    ldloc.0
    ret
  }
  // The sum through a Span<int> over a; at index `swap` the span is made
  // anew over `other`.
  .method public hidebysig static int32 SpanSum(int32[] a, int32 swap, int32[] other) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.'Span`1'<int32> span, int32 sum, int32 i)
    ldloca.s span
    ldarg.0
    call instance void valuetype [System.Private.CoreLib]System.'Span`1'<int32>::.ctor(!0[])
    br.s TEST
  LOOP:
    ldloc.1
    ldloca.s span
    ldloc.2
    call instance !0& valuetype [System.Private.CoreLib]System.'Span`1'<int32>::get_Item(int32)
    ldind.i4
    add
    stloc.1
    ldloc.2
    ldarg.1
    bne.un.s NEXT
    ldloca.s span
    ldarg.2
    call instance void valuetype [System.Private.CoreLib]System.'Span`1'<int32>::.ctor(!0[])
  NEXT:
    ldloc.2
    ldc.i4.1
    add
    stloc.2
  TEST:
    ldloc.2
    ldloca.s span
    call instance int32 valuetype [System.Private.CoreLib]System.'Span`1'<int32>::get_Length()
    blt.s LOOP
    ldloc.1
    ret
  }
  // The same loops without the swap: their lengths are read once.
  .method public hidebysig static int32 StringTotal(string s) cil managed {
    .locals init (int32 sum, int32 i)
    br.s TEST
  LOOP:
    ldloc.0
    ldarg.0
    ldloc.1
    callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
    add
    stloc.0
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  TEST:
    ldloc.1
    ldarg.0
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    blt.s LOOP
    ldloc.0
    ret
  }
  .method public hidebysig static int32 ArrayTotal(int32[] a) cil managed {
    .locals init (int32 sum, int32 i)
    br.s TEST
  LOOP:
    ldloc.0
    ldarg.0
    ldloc.1
    ldelem.i4
    add
    stloc.0
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  TEST:
    ldloc.1
    ldarg.0
    ldlen
    conv.i4
    blt.s LOOP
    ldloc.0
    ret
  }
  .method public hidebysig static int32 SpanTotal(int32[] a) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.'Span`1'<int32> span, int32 sum, int32 i)
    ldloca.s span
    ldarg.0
    call instance void valuetype [System.Private.CoreLib]System.'Span`1'<int32>::.ctor(!0[])
    br.s TEST
  LOOP:
    ldloc.1
    ldloca.s span
    ldloc.2
    call instance !0& valuetype [System.Private.CoreLib]System.'Span`1'<int32>::get_Item(int32)
    ldind.i4
    add
    stloc.1
    ldloc.2
    ldc.i4.1
    add
    stloc.2
  TEST:
    ldloc.2
    ldloca.s span
    call instance int32 valuetype [System.Private.CoreLib]System.'Span`1'<int32>::get_Length()
    blt.s LOOP
    ldloc.1
    ret
  }
  // { 1, 2, ..., n }
  .method public hidebysig static int32[] Count(int32 n) cil managed {
    .locals init (int32[] a, int32 i)
    ldarg.0
    newarr [System.Private.CoreLib]System.Int32
    stloc.0
    br.s TEST
  LOOP:
    ldloc.0
    ldloc.1
    ldloc.1
    ldc.i4.1
    add
    stelem.i4
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  TEST:
    ldloc.1
    ldloc.0
    ldlen
    conv.i4
    blt.s LOOP
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 bad)
    // "ABCD" = 65+66+67+68 = 266
    ldstr "string sum"
    ldstr "ABCD"
    call int32 Program::StringTotal(string)
    ldc.i4 266
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0
    // A, B, C from "ABCDEF"; at index 2 the loop goes on over "xyz", whose
    // index 3 is its length: 65+66+67 = 198
    ldstr "string swapped"
    ldstr "ABCDEF"
    ldc.i4.2
    ldstr "xyz"
    call int32 Program::StringSum(string, int32, string)
    ldc.i4 198
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0
    ldstr "string past the end"
    ldstr "ABC"
    call int32 Program::PastTheEnd(string)
    ldc.i4.1
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0
    ldstr "null string"
    ldnull
    call int32 Program::PastTheEnd(string)
    ldc.i4.2
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0
    // 1 + ... + 100 = 5050
    ldstr "array sum"
    ldc.i4.s 100
    call int32[] Program::Count(int32)
    call int32 Program::ArrayTotal(int32[])
    ldc.i4 5050
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0
    // 1 + ... + 5 from { 1 .. 100 }; at index 4 over { 1 .. 5 }, which
    // ends there: 15
    ldstr "array swapped"
    ldc.i4.s 100
    call int32[] Program::Count(int32)
    ldc.i4.4
    ldc.i4.5
    call int32[] Program::Count(int32)
    call int32 Program::ArraySum(int32[], int32, int32[])
    ldc.i4.s 15
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0
    ldstr "span sum"
    ldc.i4.s 100
    call int32[] Program::Count(int32)
    call int32 Program::SpanTotal(int32[])
    ldc.i4 5050
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0
    // 1 + 2 + 3 from { 1 .. 100 }; at index 2 the span is made over
    // { 1 .. 3 }, which ends there: 6
    ldstr "span swapped"
    ldc.i4.s 100
    call int32[] Program::Count(int32)
    ldc.i4.2
    ldc.i4.3
    call int32[] Program::Count(int32)
    call int32 Program::SpanSum(int32[], int32, int32[])
    ldc.i4.6
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0
    ldloc.0
    ret
  }
}
