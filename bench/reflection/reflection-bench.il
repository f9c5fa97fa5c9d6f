// Fixture of the reflection benchmark: a cached int(int) method invoked
// through MethodInfo.Invoke in a managed loop, and the method list of a class
// of 50 methods asked for in a managed loop.
.assembly extern System.Private.CoreLib {}
.assembly ReflectionBench {}
.namespace Bench {
  .class public auto ansi beforefieldinit Target extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int32 Twice(int32 x) cil managed {
      ldarg.0
      ldc.i4.2
      mul
      ret
    }
  }
  // 50 public instance methods (besides the 4 public ones of Object).
  .class public auto ansi beforefieldinit Fifty extends [System.Private.CoreLib]System.Object {
    .method public hidebysig instance int32 M00(int32 x) cil managed { ldarg.1 ldc.i4.s 0 add ret }
    .method public hidebysig instance int32 M01(int32 x) cil managed { ldarg.1 ldc.i4.s 1 add ret }
    .method public hidebysig instance int32 M02(int32 x) cil managed { ldarg.1 ldc.i4.s 2 add ret }
    .method public hidebysig instance int32 M03(int32 x) cil managed { ldarg.1 ldc.i4.s 3 add ret }
    .method public hidebysig instance int32 M04(int32 x) cil managed { ldarg.1 ldc.i4.s 4 add ret }
    .method public hidebysig instance int32 M05(int32 x) cil managed { ldarg.1 ldc.i4.s 5 add ret }
    .method public hidebysig instance int32 M06(int32 x) cil managed { ldarg.1 ldc.i4.s 6 add ret }
    .method public hidebysig instance int32 M07(int32 x) cil managed { ldarg.1 ldc.i4.s 7 add ret }
    .method public hidebysig instance int32 M08(int32 x) cil managed { ldarg.1 ldc.i4.s 8 add ret }
    .method public hidebysig instance int32 M09(int32 x) cil managed { ldarg.1 ldc.i4.s 9 add ret }
    .method public hidebysig instance int32 M10(int32 x) cil managed { ldarg.1 ldc.i4.s 10 add ret }
    .method public hidebysig instance int32 M11(int32 x) cil managed { ldarg.1 ldc.i4.s 11 add ret }
    .method public hidebysig instance int32 M12(int32 x) cil managed { ldarg.1 ldc.i4.s 12 add ret }
    .method public hidebysig instance int32 M13(int32 x) cil managed { ldarg.1 ldc.i4.s 13 add ret }
    .method public hidebysig instance int32 M14(int32 x) cil managed { ldarg.1 ldc.i4.s 14 add ret }
    .method public hidebysig instance int32 M15(int32 x) cil managed { ldarg.1 ldc.i4.s 15 add ret }
    .method public hidebysig instance int32 M16(int32 x) cil managed { ldarg.1 ldc.i4.s 16 add ret }
    .method public hidebysig instance int32 M17(int32 x) cil managed { ldarg.1 ldc.i4.s 17 add ret }
    .method public hidebysig instance int32 M18(int32 x) cil managed { ldarg.1 ldc.i4.s 18 add ret }
    .method public hidebysig instance int32 M19(int32 x) cil managed { ldarg.1 ldc.i4.s 19 add ret }
    .method public hidebysig instance int32 M20(int32 x) cil managed { ldarg.1 ldc.i4.s 20 add ret }
    .method public hidebysig instance int32 M21(int32 x) cil managed { ldarg.1 ldc.i4.s 21 add ret }
    .method public hidebysig instance int32 M22(int32 x) cil managed { ldarg.1 ldc.i4.s 22 add ret }
    .method public hidebysig instance int32 M23(int32 x) cil managed { ldarg.1 ldc.i4.s 23 add ret }
    .method public hidebysig instance int32 M24(int32 x) cil managed { ldarg.1 ldc.i4.s 24 add ret }
    .method public hidebysig instance int32 M25(int32 x) cil managed { ldarg.1 ldc.i4.s 25 add ret }
    .method public hidebysig instance int32 M26(int32 x) cil managed { ldarg.1 ldc.i4.s 26 add ret }
    .method public hidebysig instance int32 M27(int32 x) cil managed { ldarg.1 ldc.i4.s 27 add ret }
    .method public hidebysig instance int32 M28(int32 x) cil managed { ldarg.1 ldc.i4.s 28 add ret }
    .method public hidebysig instance int32 M29(int32 x) cil managed { ldarg.1 ldc.i4.s 29 add ret }
    .method public hidebysig instance int32 M30(int32 x) cil managed { ldarg.1 ldc.i4.s 30 add ret }
    .method public hidebysig instance int32 M31(int32 x) cil managed { ldarg.1 ldc.i4.s 31 add ret }
    .method public hidebysig instance int32 M32(int32 x) cil managed { ldarg.1 ldc.i4.s 32 add ret }
    .method public hidebysig instance int32 M33(int32 x) cil managed { ldarg.1 ldc.i4.s 33 add ret }
    .method public hidebysig instance int32 M34(int32 x) cil managed { ldarg.1 ldc.i4.s 34 add ret }
    .method public hidebysig instance int32 M35(int32 x) cil managed { ldarg.1 ldc.i4.s 35 add ret }
    .method public hidebysig instance int32 M36(int32 x) cil managed { ldarg.1 ldc.i4.s 36 add ret }
    .method public hidebysig instance int32 M37(int32 x) cil managed { ldarg.1 ldc.i4.s 37 add ret }
    .method public hidebysig instance int32 M38(int32 x) cil managed { ldarg.1 ldc.i4.s 38 add ret }
    .method public hidebysig instance int32 M39(int32 x) cil managed { ldarg.1 ldc.i4.s 39 add ret }
    .method public hidebysig instance int32 M40(int32 x) cil managed { ldarg.1 ldc.i4.s 40 add ret }
    .method public hidebysig instance int32 M41(int32 x) cil managed { ldarg.1 ldc.i4.s 41 add ret }
    .method public hidebysig instance int32 M42(int32 x) cil managed { ldarg.1 ldc.i4.s 42 add ret }
    .method public hidebysig instance int32 M43(int32 x) cil managed { ldarg.1 ldc.i4.s 43 add ret }
    .method public hidebysig instance int32 M44(int32 x) cil managed { ldarg.1 ldc.i4.s 44 add ret }
    .method public hidebysig instance int32 M45(int32 x) cil managed { ldarg.1 ldc.i4.s 45 add ret }
    .method public hidebysig instance int32 M46(int32 x) cil managed { ldarg.1 ldc.i4.s 46 add ret }
    .method public hidebysig instance int32 M47(int32 x) cil managed { ldarg.1 ldc.i4.s 47 add ret }
    .method public hidebysig instance int32 M48(int32 x) cil managed { ldarg.1 ldc.i4.s 48 add ret }
    .method public hidebysig instance int32 M49(int32 x) cil managed { ldarg.1 ldc.i4.s 49 add ret }
  }
  .class public abstract auto ansi sealed beforefieldinit Loops extends [System.Private.CoreLib]System.Object {
    .field private static class [System.Private.CoreLib]System.Reflection.MethodInfo twice
    .field private static object[] args
    // Looks Twice up and makes its argument array, once.
    .method public hidebysig static void Prepare() cil managed {
      ldtoken Bench.Target
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      ldstr "Twice"
      ldc.i4.s 0x18
      callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Type::GetMethod(string, valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
      stsfld class [System.Private.CoreLib]System.Reflection.MethodInfo Bench.Loops::twice
      ldc.i4.1
      newarr [System.Private.CoreLib]System.Object
      dup
      ldc.i4.0
      ldc.i4.s 21
      box [System.Private.CoreLib]System.Int32
      stelem.ref
      stsfld object[] Bench.Loops::args
      ret
    }
    // n calls of Twice(21) through MethodInfo.Invoke; the sum of the results.
    .method public hidebysig static int32 InvokeTwice(int32 n) cil managed {
      .locals init (int32 i, int32 sum, class [System.Private.CoreLib]System.Reflection.MethodInfo m, object[] a)
      ldsfld class [System.Private.CoreLib]System.Reflection.MethodInfo Bench.Loops::twice
      stloc.2
      ldsfld object[] Bench.Loops::args
      stloc.3
      br.s COND
    LOOP:
      ldloc.1
      ldloc.2
      ldnull
      ldloc.3
      callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
      unbox.any [System.Private.CoreLib]System.Int32
      add
      stloc.1
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    COND:
      ldloc.0
      ldarg.0
      blt.s LOOP
      ldloc.1
      ret
    }
    // n calls of GetMethods(Public | Instance | DeclaredOnly) on Fifty; the
    // sum of the list lengths.
    .method public hidebysig static int32 ListFifty(int32 n) cil managed {
      .locals init (int32 i, int32 sum, class [System.Private.CoreLib]System.Type t)
      ldtoken Bench.Fifty
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      stloc.2
      br.s COND
    LOOP:
      ldloc.1
      ldloc.2
      ldc.i4.s 0x16
      callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo[] [System.Private.CoreLib]System.Type::GetMethods(valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
      ldlen
      conv.i4
      add
      stloc.1
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    COND:
      ldloc.0
      ldarg.0
      blt.s LOOP
      ldloc.1
      ret
    }
  }
}
