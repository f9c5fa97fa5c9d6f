// What every kernel shares: the iteration count from the command line and
// the checksum printed in decimal through the test host's Write.
.namespace Kernels {
  .class public auto ansi abstract sealed beforefieldinit IO extends [System.Private.CoreLib]System.Object {
    // The decimal number in args[0], or 1 without arguments. The digits are
    // read through a pinned reference to the string's characters, which
    // start 20 bytes into a string object.
    .method public hidebysig static int32 ParseN(string[] args) cil managed {
      .maxstack 4
      .locals init (string pinned text, int32 n, int32 i, int32 length, native int chars)
      ldarg.0
      ldlen
      conv.i4
      brtrue.s HAVE_ARG
      ldc.i4.1
      ret
    HAVE_ARG:
      ldarg.0
      ldc.i4.0
      ldelem.ref
      stloc.0
      ldloc.0
      callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
      stloc.3
      ldloc.0
      conv.i
      ldc.i4.s 20
      add
      stloc.s chars
      br.s TEST
    DIGIT:
      ldloc.1
      ldc.i4.s 10
      mul
      ldloc.s chars
      ldloc.2
      ldc.i4.2
      mul
      add
      ldind.u2
      ldc.i4.s 48
      sub
      add
      stloc.1
      ldloc.2
      ldc.i4.1
      add
      stloc.2
    TEST:
      ldloc.2
      ldloc.3
      blt.s DIGIT
      ldnull
      stloc.0
      ldloc.1
      ret
    }

    // Writes the number in decimal and a line break.
    .method public hidebysig static void WriteLine(int64 'value') cil managed {
      .maxstack 2
      ldarg.0
      ldc.i8 0
      bge.s POSITIVE
      ldstr "-"
      call void Vexa.TestHost::Write(string)
      ldarg.0
      neg
      starg.s 'value'
    POSITIVE:
      ldarg.0
      call void Kernels.IO::WriteDigits(int64)
      ldstr "\n"
      call void Vexa.TestHost::Write(string)
      ret
    }

    // The digits of a non-negative number, most significant first.
    .method private hidebysig static void WriteDigits(int64 'value') cil managed {
      .maxstack 2
      ldarg.0
      ldc.i8 10
      blt.s LAST
      ldarg.0
      ldc.i8 10
      div
      call void Kernels.IO::WriteDigits(int64)
    LAST:
      ldarg.0
      ldc.i8 10
      rem
      conv.i4
      switch (D0, D1, D2, D3, D4, D5, D6, D7, D8, D9)
    D0: ldstr "0" br.s WRITE
    D1: ldstr "1" br.s WRITE
    D2: ldstr "2" br.s WRITE
    D3: ldstr "3" br.s WRITE
    D4: ldstr "4" br.s WRITE
    D5: ldstr "5" br.s WRITE
    D6: ldstr "6" br.s WRITE
    D7: ldstr "7" br.s WRITE
    D8: ldstr "8" br.s WRITE
    D9: ldstr "9"
    WRITE:
      call void Vexa.TestHost::Write(string)
      ret
    }
  }
}
