// A small program of our own: it greets through the test host's Write,
// adds up the squares of 1 to 10 in a loop, prints the sum and returns 0.
// expect-exit: 0
// expect-stdout: Hello from Pellaro!
// expect-stdout: The squares of 1 to 10 add up to 385.
.assembly extern System.Private.CoreLib {}
.assembly Greeting {}
.module Greeting.exe

.namespace Samples {
  .class public auto ansi abstract sealed beforefieldinit Greeting extends [System.Private.CoreLib]System.Object {
    // 1*1 + 2*2 + ... + n*n.
    .method public hidebysig static int32 SumOfSquares(int32 n) cil managed {
      .maxstack 3
      .locals init (int32 sum, int32 i)
      ldc.i4.1
      stloc.1
      br.s TEST
    BODY:
      ldloc.0
      ldloc.1
      ldloc.1
      mul
      add
      stloc.0
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    TEST:
      ldloc.1
      ldarg.0
      ble.s BODY
      ldloc.0
      ret
    }

    // Writes a non-negative number in decimal, most significant digit first.
    .method public hidebysig static void WriteNumber(int32 'value') cil managed {
      .maxstack 2
      ldarg.0
      ldc.i4.s 10
      blt.s LAST
      ldarg.0
      ldc.i4.s 10
      div
      call void Samples.Greeting::WriteNumber(int32)
    LAST:
      ldarg.0
      ldc.i4.s 10
      rem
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

    .method public hidebysig static int32 Main(string[] args) cil managed {
      .entrypoint
      .maxstack 1
      ldstr "Hello from Pellaro!\n"
      call void Vexa.TestHost::Write(string)
      ldstr "The squares of 1 to 10 add up to "
      call void Vexa.TestHost::Write(string)
      ldc.i4.s 10
      call int32 Samples.Greeting::SumOfSquares(int32)
      call void Samples.Greeting::WriteNumber(int32)
      ldstr ".\n"
      call void Vexa.TestHost::Write(string)
      ldc.i4.0
      ret
    }
  }
}
