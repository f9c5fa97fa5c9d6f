// Callers whose callees the inliner takes or leaves by the rules that need
// more than the callee's size and flags: the intrinsic and does-not-return
// attributes (declared here: the inliner knows them by name), intrinsic
// opcodes, and frames that inlined locals would make too large.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly InterpInlineRules { .ver 1:0:0:0 }

.class public auto ansi beforefieldinit System.Runtime.CompilerServices.IntrinsicAttribute
    extends [System.Private.CoreLib]System.Attribute {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Attribute::.ctor()
    ret
  }
}
.class public auto ansi beforefieldinit System.Diagnostics.CodeAnalysis.DoesNotReturnAttribute
    extends [System.Private.CoreLib]System.Attribute {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Attribute::.ctor()
    ret
  }
}

.namespace R {
  .class public sequential ansi sealed beforefieldinit Block40k extends [System.Private.CoreLib]System.ValueType {
    .pack 0
    .size 40000
    .field public int32 a
  }
  .class public sequential ansi sealed beforefieldinit Block30k extends [System.Private.CoreLib]System.ValueType {
    .pack 0
    .size 30000
    .field public int32 a
  }

  .class public abstract auto ansi sealed beforefieldinit Rules extends [System.Private.CoreLib]System.Object {
    .method public static int32 Opaque(int32 a) cil managed noinlining {
      ldarg.0
      ldc.i4.3
      add
      ret
    }

    // 32 IL bytes: too large to inline unless marked.
    .method public static int32 Big(int32 a) cil managed {
      ldarg.0
      ldc.i4 1
      add
      ldc.i4 2
      add
      ldc.i4 3
      add
      ldc.i4 4
      add
      ldc.i4 5
      add
      ret
    }
    .method public static int32 BigIntrinsic(int32 a) cil managed {
      .custom instance void System.Runtime.CompilerServices.IntrinsicAttribute::.ctor() = (01 00 00 00)
      ldarg.0
      ldc.i4 1
      add
      ldc.i4 2
      add
      ldc.i4 3
      add
      ldc.i4 4
      add
      ldc.i4 5
      add
      ret
    }
    .method public static int32 CallsBig(int32 a) cil managed {
      ldarg.0
      call int32 R.Rules::Big(int32)
      ret
    }
    .method public static int32 CallsBigIntrinsic(int32 a) cil managed {
      ldarg.0
      call int32 R.Rules::BigIntrinsic(int32)
      ret
    }

    // Two ordinary calls: inlined only when marked as an intrinsic.
    .method public static int32 TwoCalls(int32 a) cil managed {
      ldarg.0
      call int32 R.Rules::Opaque(int32)
      call int32 R.Rules::Opaque(int32)
      ret
    }
    .method public static int32 TwoCallsIntrinsic(int32 a) cil managed {
      .custom instance void System.Runtime.CompilerServices.IntrinsicAttribute::.ctor() = (01 00 00 00)
      ldarg.0
      call int32 R.Rules::Opaque(int32)
      call int32 R.Rules::Opaque(int32)
      ret
    }
    .method public static int32 CallsTwoCalls(int32 a) cil managed {
      ldarg.0
      call int32 R.Rules::TwoCalls(int32)
      ret
    }
    .method public static int32 CallsTwoCallsIntrinsic(int32 a) cil managed {
      ldarg.0
      call int32 R.Rules::TwoCallsIntrinsic(int32)
      ret
    }

    // A failure path calling a thrower, then one ordinary call: the
    // thrower does not count when it is marked as never returning.
    .method public static void Fail() cil managed noinlining {
      .custom instance void System.Diagnostics.CodeAnalysis.DoesNotReturnAttribute::.ctor() = (01 00 00 00)
      newobj instance void [System.Private.CoreLib]System.ArgumentException::.ctor()
      throw
    }
    .method public static void FailPlain() cil managed noinlining {
      newobj instance void [System.Private.CoreLib]System.ArgumentException::.ctor()
      throw
    }
    .method public static int32 Checked(int32 a) cil managed {
      ldarg.0
      ldc.i4.0
      bge.s ok
      call void R.Rules::Fail()
    ok:
      ldarg.0
      call int32 R.Rules::Opaque(int32)
      ret
    }
    .method public static int32 CheckedPlain(int32 a) cil managed {
      ldarg.0
      ldc.i4.0
      bge.s ok
      call void R.Rules::FailPlain()
    ok:
      ldarg.0
      call int32 R.Rules::Opaque(int32)
      ret
    }
    .method public static int32 CallsChecked(int32 a) cil managed {
      ldarg.0
      call int32 R.Rules::Checked(int32)
      ret
    }
    .method public static int32 CallsCheckedPlain(int32 a) cil managed {
      ldarg.0
      call int32 R.Rules::CheckedPlain(int32)
      ret
    }

    // A call the transform replaces by an opcode.
    .method public static int32 CallsLength(int32 a) cil managed {
      ldstr "abcd"
      callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
      ldarg.0
      add
      ret
    }

    // Its own 40000-byte local and the callee's 30000-byte one do not fit
    // one frame: the caller is translated again, calling the callee.
    .method public static int32 Keep(int32 a) cil managed {
      .locals init (valuetype R.Block30k b)
      ldloca.s b
      ldarg.0
      stfld int32 R.Block30k::a
      ldloca.s b
      ldfld int32 R.Block30k::a
      ret
    }
    .method public static int32 CallsKeepBesideBlock(int32 a) cil managed {
      .locals init (valuetype R.Block40k big)
      ldloca.s big
      ldarg.0
      stfld int32 R.Block40k::a
      ldarg.0
      call int32 R.Rules::Keep(int32)
      ldloca.s big
      ldfld int32 R.Block40k::a
      add
      ret
    }
    // Too large on its own.
    .method public static int32 OwnTooLarge(int32 a) cil managed {
      .locals init (valuetype R.Block40k x, valuetype R.Block40k y)
      ldloca.s x
      ldarg.0
      stfld int32 R.Block40k::a
      ldloca.s y
      ldloc.0
      ldfld int32 R.Block40k::a
      stfld int32 R.Block40k::a
      ldloca.s y
      ldfld int32 R.Block40k::a
      ret
    }
  }
}
