// The UTF-16 units of a string read through String.get_Chars, XORed and
// added; the same work and checksum as c/string-chars.c.
.assembly extern System.Private.CoreLib {}
.assembly StringChars {}
.module StringChars.exe

.namespace Kernels {
  .class public auto ansi abstract sealed beforefieldinit StringChars extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int64 Run(string s, int32 key) cil managed {
      .maxstack 3
      .locals init (int64 total, int32 i)
      br.s TEST
    LOOP:
      ldloc.0
      ldarg.0
      ldloc.1
      callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
      ldarg.1
      xor
      conv.i8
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

    .method public hidebysig static int32 Main(string[] args) cil managed {
      .entrypoint
      .maxstack 4
      .locals init (int32 n, char[] chars, int32 x, int32 i, int64 total, string s)
      ldarg.0
      call int32 Kernels.IO::ParseN(string[])
      stloc.0
      ldc.i4 1000000
      newarr [System.Private.CoreLib]System.Char
      stloc.1
      ldc.i4.1
      stloc.2
      br.s FILL_TEST
    FILL:
      ldloc.2
      ldc.i4 1103515245
      mul
      ldc.i4 12345
      add
      stloc.2
      ldloc.1
      ldloc.3
      ldloc.2
      ldc.i4.s 16
      shr.un
      conv.u2
      stelem.i2
      ldloc.3
      ldc.i4.1
      add
      stloc.3
    FILL_TEST:
      ldloc.3
      ldc.i4 1000000
      blt.s FILL
      ldloc.1
      newobj instance void [System.Private.CoreLib]System.String::.ctor(char[])
      stloc.s s
      ldc.i4.0
      stloc.3
      br.s TEST
    LOOP:
      ldloc.s total
      ldloc.s s
      ldloc.3
      call int64 Kernels.StringChars::Run(string, int32)
      add
      stloc.s total
      ldloc.3
      ldc.i4.1
      add
      stloc.3
    TEST:
      ldloc.3
      ldloc.0
      blt.s LOOP
      ldloc.s total
      call void Kernels.IO::WriteLine(int64)
      ldc.i4.0
      ret
    }
  }
}
