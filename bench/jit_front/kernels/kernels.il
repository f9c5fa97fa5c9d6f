// The kernels of bench-object-kernels: a sieve over a byte array, instance
// tests and casts over an array of objects of a shallow and a deep
// hierarchy, and division by constants and a `switch` dispatch over arrays
// (the loops of bench/mini/peers/kernels.inc).
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly ObjectKernels { .ver 1:0:0:0 }

.namespace K {
  .class public auto ansi beforefieldinit D2 extends [System.Private.CoreLib]System.Object { }
  .class public auto ansi beforefieldinit D3 extends K.D2 { }
  .class public auto ansi beforefieldinit D4 extends K.D3 { }
  .class public auto ansi beforefieldinit D5 extends K.D4 { }
  .class public auto ansi beforefieldinit D6 extends K.D5 { }
  .class public auto ansi beforefieldinit D7 extends K.D6 { }
  .class public auto ansi beforefieldinit D8 extends K.D7 { }
  .class public auto ansi abstract sealed Kernels extends [System.Private.CoreLib]System.Object {
    // The primes below the array's length; the array is the sieve's scratch.
    .method public static int32 Sieve(uint8[] f) cil managed {
      .maxstack 3
      .locals init (int32 n, int32 i, int32 j, int32 count)
      ldarg.0 ldlen conv.i4 stloc.0
      ldc.i4.0 stloc.1
      br.s CLEAR_TEST
    CLEAR:
      ldarg.0 ldloc.1 ldc.i4.0 stelem.i1
      ldloc.1 ldc.i4.1 add stloc.1
    CLEAR_TEST:
      ldloc.1 ldloc.0 blt.s CLEAR
      ldc.i4.2 stloc.1
      br.s OUTER_TEST
    OUTER:
      ldarg.0 ldloc.1 ldelem.u1 brtrue.s NEXT
      ldloc.3 ldc.i4.1 add stloc.3
      ldloc.1 ldloc.1 add stloc.2
      br.s INNER_TEST
    INNER:
      ldarg.0 ldloc.2 ldc.i4.1 stelem.i1
      ldloc.2 ldloc.1 add stloc.2
    INNER_TEST:
      ldloc.2 ldloc.0 blt.s INNER
    NEXT:
      ldloc.1 ldc.i4.1 add stloc.1
    OUTER_TEST:
      ldloc.1 ldloc.0 blt.s OUTER
      ldloc.3
      ret
    }
    // How many elements are instances of D3 (shallow) / D8 (deeper than six).
    .method public static int32 CountD3(object[] a) cil managed {
      .maxstack 3
      .locals init (int32 count, int32 i)
      br.s TEST
    LOOP:
      ldarg.0 ldloc.1 ldelem.ref isinst K.D3 brfalse.s NEXT
      ldloc.0 ldc.i4.1 add stloc.0
    NEXT:
      ldloc.1 ldc.i4.1 add stloc.1
    TEST:
      ldloc.1 ldarg.0 ldlen conv.i4 blt.s LOOP
      ldloc.0 ret
    }
    .method public static int32 CountD8(object[] a) cil managed {
      .maxstack 3
      .locals init (int32 count, int32 i)
      br.s TEST
    LOOP:
      ldarg.0 ldloc.1 ldelem.ref isinst K.D8 brfalse.s NEXT
      ldloc.0 ldc.i4.1 add stloc.0
    NEXT:
      ldloc.1 ldc.i4.1 add stloc.1
    TEST:
      ldloc.1 ldarg.0 ldlen conv.i4 blt.s LOOP
      ldloc.0 ret
    }
    // The sum of a[i] / 7 + a[i] % 10.
    .method public static int64 Divide(int64[] a) cil managed {
      .maxstack 4
      .locals init (int64 sum, int32 i, int64 x)
      br.s TEST
    LOOP:
      ldarg.0 ldloc.1 ldelem.i8 stloc.2
      ldloc.0 ldloc.2 ldc.i8 7 div add ldloc.2 ldc.i8 10 rem add stloc.0
      ldloc.1 ldc.i4.1 add stloc.1
    TEST:
      ldloc.1 ldarg.0 ldlen conv.i4 blt.s LOOP
      ldloc.0 ret
    }
    // An accumulator changed by one of four operations per element, chosen
    // by the element's low two bits.
    .method public static int64 Dispatch(uint8[] ops) cil managed {
      .maxstack 3
      .locals init (int64 acc, int32 i)
      br.s TEST
    LOOP:
      ldarg.0 ldloc.1 ldelem.u1 ldc.i4.3 and
      switch (ADD, XOR, SUB, MUL)
    ADD:
      ldloc.0 ldloc.1 conv.i8 add stloc.0 br.s NEXT
    XOR:
      ldloc.0 ldloc.1 conv.i8 xor stloc.0 br.s NEXT
    SUB:
      ldloc.0 ldc.i8 3 sub stloc.0 br.s NEXT
    MUL:
      ldloc.0 ldc.i8 3 mul stloc.0
    NEXT:
      ldloc.1 ldc.i4.1 add stloc.1
    TEST:
      ldloc.1 ldarg.0 ldlen conv.i4 blt.s LOOP
      ldloc.0 ret
    }
    // Casts every element to D2 (all succeed); answers the last one.
    .method public static object CastAllD2(object[] a) cil managed {
      .maxstack 3
      .locals init (object last, int32 i)
      br.s TEST
    LOOP:
      ldarg.0 ldloc.1 ldelem.ref castclass K.D2 stloc.0
      ldloc.1 ldc.i4.1 add stloc.1
    TEST:
      ldloc.1 ldarg.0 ldlen conv.i4 blt.s LOOP
      ldloc.0 ret
    }
  }
}
