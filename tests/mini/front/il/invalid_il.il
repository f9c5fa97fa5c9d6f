// Invalid IL, one method per fault; the table in invalid-il-test.cpp names
// each method with the failure it must end in. Bytes the assembler would not
// write come from .emitbyte, clause tables from the numeric .try form.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly invalid_il { .ver 1:0:0:0 }

.namespace Inv {
  .class public auto ansi sealed beforefieldinit Bad extends [System.Private.CoreLib]System.Object {
    // --- The stream: targets, operands, clause tables, private opcodes.
    .method public static int32 TargetInsideInstruction() cil managed {
      .maxstack 1
      .emitbyte 0x2B  // br.s +1: into the ldc.i4 that follows
      .emitbyte 0x01
      ldc.i4 5
      ret
    }
    .method public static int32 TargetPastEnd() cil managed {
      .maxstack 1
      ldc.i4.0
      .emitbyte 0x2B  // br.s +1: the byte after the end
      .emitbyte 0x01
      ret
    }
    .method public static void SwitchLast() cil managed {
      .maxstack 1
      ldc.i4.0
      .emitbyte 0x45  // switch with no targets, the last instruction
      .emitbyte 0x00
      .emitbyte 0x00
      .emitbyte 0x00
      .emitbyte 0x00
    }
    .method public static void SwitchCountPastEnd() cil managed {
      .maxstack 1
      ldc.i4.0
      .emitbyte 0x45  // switch claiming 0x10000000 targets
      .emitbyte 0x00
      .emitbyte 0x00
      .emitbyte 0x00
      .emitbyte 0x10
      ret
    }
    .method public static int32 OperandPastEnd() cil managed {
      .maxstack 1
      .emitbyte 0x20  // ldc.i4 with one operand byte of four
      .emitbyte 0x01
    }
    .method public static void PrivateOpcode() cil managed {
      .maxstack 1
      .emitbyte 0xF0  // a runtime-private opcode outside a wrapper
      .emitbyte 0x0B
      ret
    }
    .method public static void ClauseInsideInstruction() cil managed {
      .maxstack 1
      ldc.i4 1        // 0..4
      pop             // 5
      leave.s END     // 6..7
      pop             // 8
      leave.s END     // 9..10
    END: ret          // 11
      .try 1 to 8 catch [System.Private.CoreLib]System.Object handler 8 to 11
    }
    .method public static void HandlerAtZero() cil managed {
      .maxstack 1
      nop             // 0
      leave.s END     // 1..2
    END: ret          // 3
      .try 1 to 3 catch [System.Private.CoreLib]System.Object handler 0 to 1
    }
    .method public static void ClausesOverlap() cil managed {
      .maxstack 1
      nop             // 0
      nop             // 1
      nop             // 2
      nop             // 3
      ret             // 4
      .try 0 to 2 catch [System.Private.CoreLib]System.Object handler 3 to 4
      .try 1 to 3 catch [System.Private.CoreLib]System.Object handler 3 to 4
    }

    // --- The stack: depth and types.
    // A local makes the header fat: a tiny header means a max_stack of 8.
    .method public static int32 Overflow() cil managed { .maxstack 1 .locals init (int32 x) ldc.i4.1 ldc.i4.2 add ret }
    .method public static int32 Underflow() cil managed { .maxstack 1 add ret }
    .method public static int32 PopEmpty() cil managed { .maxstack 1 pop ldc.i4.0 ret }
    .method public static int32 BrtrueR8(float64 a) cil managed {
      .maxstack 1
      ldarg.0
      brtrue.s L
    L: ldc.i4.0
      ret
    }
    .method public static int32 BrtrueR4(float32 a) cil managed {
      .maxstack 1
      ldarg.0
      brtrue.s L
    L: ldc.i4.0
      ret
    }
    .method public static int32 SwitchOnR8(float64 a) cil managed {
      .maxstack 1
      ldarg.0
      switch (L)
    L: ldc.i4.0
      ret
    }
    .method public static float64 CkfiniteOfInt() cil managed { .maxstack 1 ldc.i4.0 ckfinite ret }
    .method public static int32 StoreObjectInInt(object o) cil managed {
      .maxstack 1
      .locals init (int32 x)
      ldarg.0
      stloc.0
      ldloc.0
      ret
    }
    .method public static int32 ReturnObjectAsInt(object o) cil managed { .maxstack 1 ldarg.0 ret }
    .method public static int32 LeftOnStack() cil managed { .maxstack 2 ldc.i4.1 ldc.i4.2 ret }
    .method public static int32 LocalOutOfRange() cil managed { .maxstack 1 ldloc.1 ret }
    .method public static int32 ArgOutOfRange(int32 a) cil managed { .maxstack 1 ldarg.1 ret }

    // --- Typing of operations.
    .method public static float64 AddObjectDouble(object o, float64 d) cil managed { .maxstack 2 ldarg.0 ldarg.1 add ret }
    .method public static int32 ConvI4OfObject(object o) cil managed { .maxstack 1 ldarg.0 conv.i4 ret }
    .method public static int64 ShlI8ByI8(int64 a) cil managed { .maxstack 2 ldarg.0 ldarg.0 shl ret }
    .method public static int32 CgtUnObjectPtr(object o, native int p) cil managed { .maxstack 2 ldarg.0 ldarg.1 cgt.un ret }
    .method public static float64 AddOvfR8(float64 a) cil managed { .maxstack 2 ldarg.0 ldarg.0 add.ovf ret }

    // --- Merges at block starts.
    .method public static int32 MergeDepths(int32 a) cil managed {
      .maxstack 2
      ldarg.0
      brtrue.s ONE
      ldc.i4.1
      ldc.i4.2
      br.s DONE
    ONE:
      ldc.i4.1
    DONE:
      ret
    }
    .method public static object MergeIntObject(int32 a, object o) cil managed {
      .maxstack 1
      ldarg.0
      brtrue.s OBJ
      ldc.i4.1
      br.s DONE
    OBJ:
      ldarg.1
    DONE:
      ret
    }
    // A backward branch carries a value to a block translated with none.
    .method public static int32 ValuesIntoTranslatedBlock() cil managed {
      .maxstack 1
    TOP:
      nop
      ldc.i4.1
      br.s TOP
    }

    // --- Regions and edges.
    .method public static int32 RetInTry() cil managed {
      .maxstack 1
      .try {
        ldc.i4.0
        ret
      } catch [System.Private.CoreLib]System.Object {
        pop
        leave.s OUT
      }
    OUT:
      ldc.i4.1
      ret
    }
    .method public static void BranchIntoHandler(int32 a) cil managed {
      .maxstack 1
      ldarg.0
      brtrue.s H
      .try {
        leave.s OUT
      } catch [System.Private.CoreLib]System.Object {
        pop
      H:
        leave.s OUT
      }
    OUT:
      ret
    }
    .method public static void BranchIntoTryMiddle(int32 a) cil managed {
      .maxstack 1
      ldarg.0
      brtrue.s MID
      .try {
        nop
      MID:
        leave.s OUT
      } catch [System.Private.CoreLib]System.Object {
        pop
        leave.s OUT
      }
    OUT:
      ret
    }
    .method public static void BranchOutOfTry(int32 a) cil managed {
      .maxstack 1
      .try {
        ldarg.0
        brtrue.s OUT
        leave.s OUT
      } catch [System.Private.CoreLib]System.Object {
        pop
        leave.s OUT
      }
    OUT:
      ret
    }
    .method public static void FallIntoHandler() cil managed {
      .maxstack 1
      nop             // 0
      nop             // 1: the protected block, which falls into its handler
      pop             // 2: the handler
      leave.s END     // 3..4
    END: ret          // 5
      .try 1 to 2 catch [System.Private.CoreLib]System.Object handler 2 to 5
    }
    .method public static void EndfinallyOutsideHandler() cil managed { .maxstack 1 endfinally }

    // --- Stores and arguments: every store converts and checks its value.
    .method public static void StsfldIntIntoObject() cil managed { .maxstack 1 ldc.i4 0x1234 stsfld object Inv.Holder::so ret }
    .method public static void StsfldDoubleIntoInt() cil managed { .maxstack 1 ldc.r8 1 stsfld int32 Inv.Holder::s ret }
    .method public static void StindI4OfDouble(int32& p) cil managed { .maxstack 2 ldarg.0 ldc.r8 1 stind.i4 ret }
    .method public static void StindRefOfInt(object& p) cil managed { .maxstack 2 ldarg.0 ldc.i4.1 stind.ref ret }
    .method public static void StobjOtherStruct(valuetype Inv.Big& p) cil managed {
      .maxstack 2
      .locals init (valuetype Inv.Small s)
      ldarg.0
      ldloc.0
      stobj Inv.Big
      ret
    }
    .method public static void StfldOtherStruct(class Inv.Holder h) cil managed {
      .maxstack 2
      .locals init (valuetype Inv.Small s)
      ldarg.0
      ldloc.0
      stfld valuetype Inv.Big Inv.Holder::big
      ret
    }
    .method public static void TakeBig(valuetype Inv.Big b) cil managed { .maxstack 1 ret }
    .method public static void CallWithOtherStruct() cil managed {
      .maxstack 1
      .locals init (valuetype Inv.Small s)
      ldloc.0
      call void Inv.Bad::TakeBig(valuetype Inv.Big)
      ret
    }
    .method public static void CallTooFewArgs() cil managed { .maxstack 1 ldc.i4.1 call void Inv.Bad::Two(int32, int32) ret }
    .method public static void Two(int32 a, int32 b) cil managed { .maxstack 1 ret }
    // --- Operand kinds: receivers, addresses, call targets.
    .method public static int32 LdfldOfFloat() cil managed { .maxstack 1 ldc.r4 0 ldfld int32 Inv.Holder::i ret }
    .method public static int32 LdfldOtherStruct() cil managed {
      .maxstack 1
      .locals init (valuetype Inv.Small s)
      ldloc.0
      ldfld int64 Inv.Big::a
      conv.i4
      ret
    }
    .method public static int32 LdindOfDouble() cil managed { .maxstack 1 ldc.r8 0 ldind.i4 ret }
    .method public static int32 LdindOfObject() cil managed { .maxstack 1 ldnull ldind.i4 ret }
    .method public static void CalliOfDouble() cil managed { .maxstack 1 ldc.r8 0 calli void() ret }
    .method public static void CalliOfObject() cil managed { .maxstack 1 ldnull calli void() ret }
    // --- Calls the runtime never makes from user code.
    .method public static void CallStringCtor(char[] c) cil managed {
      .maxstack 2
      ldnull
      ldarg.0
      call instance void [System.Private.CoreLib]System.String::.ctor(char[])
      ret
    }
    .method public static void Gen<T>() cil managed { .maxstack 1 ret }
    .method public static void CallOpenInstantiation() cil managed { .maxstack 1 call void Inv.Bad::Gen<!!0>() ret }
    .method public static int32 CallvirtStatic() cil managed { .maxstack 2 ldc.i4.1 ldc.i4.2 callvirt void Inv.Bad::Two(int32, int32) ret }
    .method public static void CallArrayCtor(int32[,] a) cil managed {
      .maxstack 3
      ldarg.0
      ldc.i4.1
      ldc.i4.1
      call instance void int32[,]::.ctor(int32, int32)
      ret
    }

    // --- Prefixes and the end of the body.
    .method public static int32 UnconsumedPrefix() cil managed { .maxstack 1 volatile. ldc.i4.0 ret }
    .method public static int32 FallsOffTheEnd() cil managed { .maxstack 2 ldc.i4.0 ldc.i4.1 add }
    .method public static void ReservedOpcode() cil managed {
      .maxstack 1
      .emitbyte 0xA6  // an unused one-byte opcode
      ret
    }

    // --- Objects and arrays: operand types.
    .method public static int32 LdlenOfInt() cil managed { .maxstack 1 ldc.i4.0 ldlen conv.i4 ret }
    .method public static object NewarrOfR8() cil managed {
      .maxstack 1 ldc.r8 1.0 newarr [System.Private.CoreLib]System.Int32 ret
    }
    .method public static object NewarrOfVoid() cil managed {
      .maxstack 1 ldc.i4.1 newarr [System.Private.CoreLib]System.Void ret
    }
    .method public static int32 IndexOfObject(int32[] a) cil managed { .maxstack 2 ldarg.0 ldnull ldelem.i4 ret }
    .method public static int32 IndexOfI8(int32[] a) cil managed { .maxstack 2 ldarg.0 ldc.i8 1 ldelem.i4 ret }
    .method public static int32 LdelemOfInt() cil managed { .maxstack 2 ldc.i4.0 ldc.i4.0 ldelem.i4 ret }
    .method public static void StelemRefOfInt(object[] a) cil managed {
      .maxstack 3 ldarg.0 ldc.i4.0 ldc.i4.5 stelem.ref ret
    }
    .method public static void StelemRefIntoInt() cil managed {
      .maxstack 3 ldc.i4.0 ldc.i4.0 ldnull stelem.ref ret
    }
    .method public static void StelemI4OfObject(int32[] a) cil managed {
      .maxstack 3 ldarg.0 ldc.i4.0 ldnull stelem.i4 ret
    }
    .method public static void StelemR8OfI4(float64[] a) cil managed {
      .maxstack 3 ldarg.0 ldc.i4.0 ldc.i4.0 stelem.r8 ret
    }
    .method public static int32 UnboxAnyOfInt() cil managed {
      .maxstack 1 ldc.i4.0 unbox.any [System.Private.CoreLib]System.Int32 ret
    }
    .method public static native int UnboxOfInt() cil managed {
      .maxstack 1 ldc.i4.0 unbox [System.Private.CoreLib]System.Int32 conv.u ret
    }
    .method public static void ThrowOfInt() cil managed { .maxstack 1 ldc.i4.0 throw }
    .method public static object BoxObjectAsInt(object o) cil managed {
      .maxstack 1 ldarg.0 box [System.Private.CoreLib]System.Int32 ret
    }
    .method public static object NewobjOfStatic() cil managed {
      .maxstack 1 newobj void Inv.Bad::ThrowOfInt() ret
    }
    .method public static object NewobjOfMethod() cil managed {
      .maxstack 2 newobj instance string [System.Private.CoreLib]System.Object::ToString() ret
    }
    .method public static object NewobjArgumentMismatch() cil managed {
      .maxstack 2 ldc.i4.0 newobj instance void [System.Private.CoreLib]System.Exception::.ctor(string) ret
    }
    // --- Function pointers: ldvirtftn takes an object and an instance method.
    .method public static native int LdvirtftnOfInt() cil managed {
      .maxstack 1 ldc.i4.0 ldvirtftn instance string [System.Private.CoreLib]System.Object::ToString() ret
    }
    .method public static native int LdvirtftnOfStatic(object o) cil managed {
      .maxstack 1 ldarg.0 ldvirtftn void Inv.Bad::ThrowOfInt() ret
    }
    // --- Typed references: their operands, and arglist only with a variable argument list.
    .method public static int32 RefanyvalOfInt() cil managed {
      .maxstack 1 ldc.i4.0 refanyval [System.Private.CoreLib]System.Int32 ldind.i4 ret
    }
    .method public static void RefanytypeOfOtherStruct() cil managed {
      .maxstack 1
      .locals init (valuetype [System.Private.CoreLib]System.RuntimeTypeHandle h)
      ldloc.0 refanytype pop ret
    }
    .method public static void MkrefanyOfDouble() cil managed {
      .maxstack 1 ldc.r8 1.0 mkrefany [System.Private.CoreLib]System.Int32 pop ret
    }
    .method public static void ArglistNotVararg() cil managed { .maxstack 1 arglist pop ret }
    // --- A constrained call's receiver is a managed pointer.
    .method public static string ConstrainedOnObject(object o) cil managed {
      .maxstack 1
      ldarg.0
      constrained. [System.Private.CoreLib]System.Int32
      callvirt instance string [System.Private.CoreLib]System.Object::ToString()
      ret
    }
    // --- The ldobj + stloc fusion makes the store check of stloc.
    .method public static void LdobjStlocOtherStruct(valuetype Inv.Small& p) cil managed {
      .maxstack 1
      .locals init (valuetype Inv.Big b)
      ldarg.0 ldobj Inv.Small stloc.0 ret
    }
    // --- jmp: an empty stack and a target with the same signature.
    .method public static int32 JmpWithStack(int32 x) cil managed {
      .maxstack 1 ldc.i4.0 jmp int32 Inv.Bad::JmpOtherSignature(int32) ret
    }
    .method public static int32 JmpOtherSignature(int32 x) cil managed {
      .maxstack 1 jmp int32 Inv.Bad::JmpTarget(int32, int32) ret
    }
    .method public static int32 JmpTarget(int32 x, int32 y) cil managed { .maxstack 1 ldarg.1 ret }
    // --- Exception flow: rethrow only in a catch or filter handler.
    .method public static void RethrowInFinally() cil managed {
      .maxstack 1
      .try {
        leave.s OUT
      } finally {
        rethrow
      }
    OUT:
      ret
    }
    .method public static void RethrowInFault() cil managed {
      .maxstack 1
      .try {
        leave.s OUT
      } fault {
        rethrow
      }
    OUT:
      ret
    }
    .method public static void RethrowOutside() cil managed { .maxstack 1 rethrow }
    .method public static void EndfilterOutsideFilter() cil managed { .maxstack 1 ldc.i4.1 endfilter }
    .method public static void LocallocDeepStack() cil managed { .maxstack 2 ldc.i4.1 ldc.i4.8 localloc pop pop ret }
    .method public static void LocallocOfObject() cil managed { .maxstack 1 ldnull localloc pop ret }
    .method public static int32 ReadonlyBeforeGet(int32[,] a) cil managed {
      .maxstack 3 ldarg.0 ldc.i4.0 ldc.i4.0 readonly. call instance int32 int32[,]::Get(int32, int32) ret
    }
    .method public static object ReadonlyBeforeCall(object o) cil managed {
      .maxstack 1 ldarg.0 readonly. call instance string [System.Private.CoreLib]System.Object::ToString() ret
    }
  }
  .class public sequential ansi sealed beforefieldinit Small extends [System.Private.CoreLib]System.ValueType {
    .field public int32 a
  }
  .class public sequential ansi sealed beforefieldinit Big extends [System.Private.CoreLib]System.ValueType {
    .field public int64 a
    .field public int64 b
    .field public int64 c
  }
  .class public auto ansi beforefieldinit Holder extends [System.Private.CoreLib]System.Object {
    .field public int32 i
    .field public valuetype Inv.Big big
    .field public static int32 s
    .field public static object so
  }
}
