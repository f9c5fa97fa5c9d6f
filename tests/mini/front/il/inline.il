// Inlining: callees the inliner takes, each refusal rule, the cost limit,
// AggressiveInlining, the budget over a chain of aggressive callees, and the
// shapes of inlined bodies (arguments, instance calls, a body that only
// throws, a small-integer result).
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly inline { .ver 1:0:0:0 }

.namespace Front {
  .class public auto ansi beforefieldinit Box extends [System.Private.CoreLib]System.Object {
    .field public int32 v
    .method public hidebysig instance int32 get_V() cil managed { .maxstack 1 ldarg.0 ldfld int32 Front.Box::v ret }
    .method public hidebysig newslot virtual instance int32 Virt() cil managed { .maxstack 1 ldc.i4.2 ret }
  }
  // A class whose static constructor has not run.
  .class public auto ansi Eager extends [System.Private.CoreLib]System.Object {
    .field public static int32 s
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed { .maxstack 1 ldc.i4.1 stsfld int32 Front.Eager::s ret }
    .method public static int32 Get() cil managed { .maxstack 1 ldc.i4.3 ret }
  }
  .class public auto ansi beforefieldinit Chain extends [System.Private.CoreLib]System.Object {
    .method public static int32 Level0() cil managed aggressiveinlining {
      .maxstack 1
      call int32 Front.Chain::Level1()
      pop
      call int32 Front.Chain::Level1()
      pop
      call int32 Front.Chain::Level1()
      pop
      call int32 Front.Chain::Level1()
      pop
      call int32 Front.Chain::Level1()
      pop
      call int32 Front.Chain::Level1()
      pop
      call int32 Front.Chain::Level1()
      pop
      call int32 Front.Chain::Level1()
      pop
      call int32 Front.Chain::Level1()
      pop
      call int32 Front.Chain::Level1()
      ret
    }
    .method public static int32 Level1() cil managed aggressiveinlining {
      .maxstack 1
      call int32 Front.Chain::Level2()
      pop
      call int32 Front.Chain::Level2()
      pop
      call int32 Front.Chain::Level2()
      pop
      call int32 Front.Chain::Level2()
      pop
      call int32 Front.Chain::Level2()
      pop
      call int32 Front.Chain::Level2()
      pop
      call int32 Front.Chain::Level2()
      pop
      call int32 Front.Chain::Level2()
      pop
      call int32 Front.Chain::Level2()
      pop
      call int32 Front.Chain::Level2()
      ret
    }
    .method public static int32 Level2() cil managed aggressiveinlining {
      .maxstack 1
      call int32 Front.Chain::Level3()
      pop
      call int32 Front.Chain::Level3()
      pop
      call int32 Front.Chain::Level3()
      pop
      call int32 Front.Chain::Level3()
      pop
      call int32 Front.Chain::Level3()
      pop
      call int32 Front.Chain::Level3()
      pop
      call int32 Front.Chain::Level3()
      pop
      call int32 Front.Chain::Level3()
      pop
      call int32 Front.Chain::Level3()
      pop
      call int32 Front.Chain::Level3()
      ret
    }
    .method public static int32 Level3() cil managed aggressiveinlining {
      .maxstack 1
      call int32 Front.Chain::Level4()
      pop
      call int32 Front.Chain::Level4()
      pop
      call int32 Front.Chain::Level4()
      pop
      call int32 Front.Chain::Level4()
      pop
      call int32 Front.Chain::Level4()
      pop
      call int32 Front.Chain::Level4()
      pop
      call int32 Front.Chain::Level4()
      pop
      call int32 Front.Chain::Level4()
      pop
      call int32 Front.Chain::Level4()
      pop
      call int32 Front.Chain::Level4()
      ret
    }
    .method public static int32 Level4() cil managed aggressiveinlining {
      .maxstack 1
      call int32 Front.Chain::Level5()
      pop
      call int32 Front.Chain::Level5()
      pop
      call int32 Front.Chain::Level5()
      pop
      call int32 Front.Chain::Level5()
      pop
      call int32 Front.Chain::Level5()
      pop
      call int32 Front.Chain::Level5()
      pop
      call int32 Front.Chain::Level5()
      pop
      call int32 Front.Chain::Level5()
      pop
      call int32 Front.Chain::Level5()
      pop
      call int32 Front.Chain::Level5()
      ret
    }
    .method public static int32 Level5() cil managed aggressiveinlining {
      .maxstack 1
      call int32 Front.Chain::Level6()
      pop
      call int32 Front.Chain::Level6()
      pop
      call int32 Front.Chain::Level6()
      pop
      call int32 Front.Chain::Level6()
      pop
      call int32 Front.Chain::Level6()
      pop
      call int32 Front.Chain::Level6()
      pop
      call int32 Front.Chain::Level6()
      pop
      call int32 Front.Chain::Level6()
      pop
      call int32 Front.Chain::Level6()
      pop
      call int32 Front.Chain::Level6()
      ret
    }
    .method public static int32 Level6() cil managed aggressiveinlining {
      .maxstack 1
      call int32 Front.Chain::Level7()
      pop
      call int32 Front.Chain::Level7()
      pop
      call int32 Front.Chain::Level7()
      pop
      call int32 Front.Chain::Level7()
      pop
      call int32 Front.Chain::Level7()
      pop
      call int32 Front.Chain::Level7()
      pop
      call int32 Front.Chain::Level7()
      pop
      call int32 Front.Chain::Level7()
      pop
      call int32 Front.Chain::Level7()
      pop
      call int32 Front.Chain::Level7()
      ret
    }
    .method public static int32 Level7() cil managed aggressiveinlining {
      .maxstack 1
      call int32 Front.Chain::Level8()
      pop
      call int32 Front.Chain::Level8()
      pop
      call int32 Front.Chain::Level8()
      pop
      call int32 Front.Chain::Level8()
      pop
      call int32 Front.Chain::Level8()
      pop
      call int32 Front.Chain::Level8()
      pop
      call int32 Front.Chain::Level8()
      pop
      call int32 Front.Chain::Level8()
      pop
      call int32 Front.Chain::Level8()
      pop
      call int32 Front.Chain::Level8()
      ret
    }
    .method public static int32 Level8() cil managed aggressiveinlining {
      .maxstack 1
      call int32 Front.Chain::Level9()
      pop
      call int32 Front.Chain::Level9()
      pop
      call int32 Front.Chain::Level9()
      pop
      call int32 Front.Chain::Level9()
      pop
      call int32 Front.Chain::Level9()
      pop
      call int32 Front.Chain::Level9()
      pop
      call int32 Front.Chain::Level9()
      pop
      call int32 Front.Chain::Level9()
      pop
      call int32 Front.Chain::Level9()
      pop
      call int32 Front.Chain::Level9()
      ret
    }
    .method public static int32 Level9() cil managed aggressiveinlining {
      .maxstack 1
      ldc.i4.1
      pop
      ldc.i4.1
      pop
      ldc.i4.1
      pop
      ldc.i4.1
      pop
      ldc.i4.1
      pop
      ldc.i4.1
      pop
      ldc.i4.1
      pop
      ldc.i4.1
      pop
      ldc.i4.1
      pop
      ldc.i4.1
      ret
    }
    .method public static int32 Level10() cil managed { .maxstack 1 ldc.i4.1 ret }
  }
  .class public auto ansi beforefieldinit Point extends [System.Private.CoreLib]System.Object {
    .field public int32 x
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 x) cil managed {
      .maxstack 2
      ldarg.0 call instance void [System.Private.CoreLib]System.Object::.ctor()
      ldarg.0 ldarg.1 stfld int32 Front.Point::x
      ret
    }
  }
  .class public sequential ansi sealed beforefieldinit Cell extends [System.Private.CoreLib]System.ValueType {
    .field public int32 v
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 v) cil managed {
      .maxstack 2
      ldarg.0 ldarg.1 stfld int32 Front.Cell::v
      ret
    }
  }
  .class public auto ansi beforefieldinit Inl extends [System.Private.CoreLib]System.Object {
    .method public static int32 Two() cil managed { .maxstack 1 ldc.i4.2 ret }
    .method public static int32 Add(int32 a, int32 b) cil managed { .maxstack 2 ldarg.0 ldarg.1 add ret }
    .method public static int32 Max(int32 a, int32 b) cil managed {
      .maxstack 2
      ldarg.0 ldarg.1 bge.s A
      ldarg.1 ret
    A: ldarg.0 ret
    }
    .method public static void Nothing() cil managed { .maxstack 1 ret }
    .method public static uint8 Byte() cil managed { .maxstack 1 ldc.i4 300 ret }
    .method public static int32 Throws() cil managed {
      .maxstack 1
      newobj instance void [System.Private.CoreLib]System.Exception::.ctor()
      throw
    }
    .method public static int32 NoInline() cil managed noinlining { .maxstack 1 ldc.i4.2 ret }
    .method public static native int Stack() cil managed { .maxstack 1 ldc.i4.8 localloc ret }
    .method public static int32 Synced() cil managed synchronized { .maxstack 1 ldc.i4.2 ret }
    .method public static int32 WithTry() cil managed {
      .maxstack 1
      .locals init (int32 r)
      .try { ldc.i4.1 stloc.0 leave.s E } finally { endfinally }
    E: ldloc.0
      ret
    }
    // 20 IL bytes: one past the default size limit.
    .method public static int32 Big() cil managed {
      .maxstack 8
      ldc.i4.0 ldc.i4.1 add ldc.i4.1 add ldc.i4.1 add ldc.i4.1 add ldc.i4.1 add ldc.i4.1 add ldc.i4.1 add ldc.i4.1 add nop nop ret
    }
    // 19 IL bytes: inside the limit.
    .method public static int32 Big19() cil managed {
      .maxstack 8
      ldc.i4.0 ldc.i4.1 add ldc.i4.1 add ldc.i4.1 add ldc.i4.1 add ldc.i4.1 add ldc.i4.1 add ldc.i4.1 add ldc.i4.1 add nop ret
    }
    .method public static int32 BigAggressive() cil managed aggressiveinlining {
      .maxstack 8
      ldc.i4.0 ldc.i4.1 add ldc.i4.1 add ldc.i4.1 add ldc.i4.1 add ldc.i4.1 add ldc.i4.1 add ldc.i4.1 add ldc.i4.1 add nop nop ret
    }
    // Three calls that stay calls cost 10 + 30 + 50: past the acceptance limit of 60.
    .method public static int32 Costly() cil managed {
      .maxstack 1
      call int32 Front.Inl::NoInline() call int32 Front.Inl::NoInline() call int32 Front.Inl::NoInline()
      add add ret
    }
    .method public static int32 Recursive(int32 n) cil managed {
      .maxstack 2
      ldarg.0 ldc.i4.1 sub call int32 Front.Inl::Recursive(int32) ret
    }

    // Constructors: a class's and a value type's are inlined, an exception's never.
    .method public static class Front.Point NewPoint(int32 x) cil managed {
      .maxstack 1 ldarg.0 newobj instance void Front.Point::.ctor(int32) ret
    }
    .method public static int32 NewCell(int32 v) cil managed {
      .maxstack 1 ldarg.0 newobj instance void Front.Cell::.ctor(int32) ldfld int32 Front.Cell::v ret
    }
    .method public static object NewException() cil managed {
      .maxstack 1 newobj instance void [System.Private.CoreLib]System.Exception::.ctor() ret
    }
    // In a throwing block an exception with string arguments is made by one call.
    .method public static void ThrowWithMessage(string m) cil managed {
      .maxstack 1 ldarg.0 newobj instance void [System.Private.CoreLib]System.Exception::.ctor(string) throw
    }
    .method public static int32 CallTwo() cil managed { .maxstack 1 call int32 Front.Inl::Two() ret }
    .method public static int32 CallAdd(int32 x) cil managed { .maxstack 2 ldarg.0 ldc.i4.3 call int32 Front.Inl::Add(int32, int32) ret }
    .method public static int32 CallMax(int32 x, int32 y) cil managed { .maxstack 2 ldarg.0 ldarg.1 call int32 Front.Inl::Max(int32, int32) ret }
    .method public static void CallNothing() cil managed { .maxstack 1 call void Front.Inl::Nothing() ret }
    .method public static int32 CallByte() cil managed { .maxstack 1 call uint8 Front.Inl::Byte() ret }
    .method public static int32 CallThrows() cil managed { .maxstack 1 call int32 Front.Inl::Throws() ret }
    .method public static int32 CallGetter(class Front.Box b) cil managed { .maxstack 1 ldarg.0 callvirt instance int32 Front.Box::get_V() ret }
    .method public static int32 CallVirt(class Front.Box b) cil managed { .maxstack 1 ldarg.0 callvirt instance int32 Front.Box::Virt() ret }
    .method public static int32 CallNoInline() cil managed { .maxstack 1 call int32 Front.Inl::NoInline() ret }
    // A method compiled without optimisation inlines nothing; inlined itself,
    // it stops inlining only within its own body.
    .method public static int32 CallTwoUnoptimized() cil managed nooptimization { .maxstack 1 call int32 Front.Inl::Two() ret }
    .method public static int32 UnoptimizedCallsTwo() cil managed nooptimization { .maxstack 1 call int32 Front.Inl::Two() ret }
    .method public static int32 CallUnoptimizedThenAdd() cil managed {
      .maxstack 2
      call int32 Front.Inl::UnoptimizedCallsTwo()
      ldc.i4.3
      call int32 Front.Inl::Add(int32, int32)
      ret
    }
    .method public static native int CallStack() cil managed { .maxstack 1 call native int Front.Inl::Stack() ret }
    .method public static int32 CallSynced() cil managed { .maxstack 1 call int32 Front.Inl::Synced() ret }
    .method public static int32 CallWithTry() cil managed { .maxstack 1 call int32 Front.Inl::WithTry() ret }
    .method public static int32 CallBig() cil managed { .maxstack 1 call int32 Front.Inl::Big() ret }
    .method public static int32 CallBig19() cil managed { .maxstack 1 call int32 Front.Inl::Big19() ret }
    .method public static int32 CallBigAggressive() cil managed { .maxstack 1 call int32 Front.Inl::BigAggressive() ret }
    .method public static int32 CallCostly() cil managed { .maxstack 1 call int32 Front.Inl::Costly() ret }
    .method public static int32 CallRecursive() cil managed { .maxstack 1 ldc.i4.5 call int32 Front.Inl::Recursive(int32) ret }
    .method public static int32 CallEager() cil managed { .maxstack 1 call int32 Front.Eager::Get() ret }
    .method public static int32 CallChain() cil managed { .maxstack 1 call int32 Front.Chain::Level0() ret }
    // A call inside a protected block: the inlined code stays in its region.
    .method public static int32 CallInTry() cil managed {
      .maxstack 1
      .locals init (int32 r)
      .try { call int32 Front.Inl::Two() stloc.0 leave.s E } finally { endfinally }
    E: ldloc.0
      ret
    }
  }
}
