// Targets of the runtime-invoke and internal-call benchmarks: static void()
// and int(int), instance methods of a class and of a struct, and a loop
// that calls a plain internal call n times.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly InvokeBench { .ver 1:0:0:0 }

.namespace Bench {
  .class public sequential ansi sealed Pair extends [System.Private.CoreLib]System.ValueType {
    .field public int32 a
    .method public hidebysig instance int32 Plus(int32 z) cil managed { ldarg.0 ldfld int32 Bench.Pair::a ldarg.1 add ret }
  }
  .class public auto ansi beforefieldinit Box extends [System.Private.CoreLib]System.Object {
    .field public int32 a
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
    .method public hidebysig instance int32 Plus(int32 z) cil managed { ldarg.0 ldfld int32 Bench.Box::a ldarg.1 add ret }
  }
  .class public abstract auto ansi sealed beforefieldinit Calls extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static void Nothing() cil managed { ret }
    .method public hidebysig static int32 Twice(int32 x) cil managed { ldarg.0 ldc.i4.2 mul ret }
    // A plain internal call of the core library n times; the sum of its results.
    .method public hidebysig static int32 PlainLoop(int32 n) cil managed {
      .locals init (int32 i, int32 sum)
      br.s TEST
    BODY:
      ldloc.1 call int32 [System.Private.CoreLib]System.GC::GetMaxGeneration() add stloc.1
      ldloc.0 ldc.i4.1 add stloc.0
    TEST:
      ldloc.0 ldarg.0 blt.s BODY
      ldloc.1 ret
    }
  }
}
