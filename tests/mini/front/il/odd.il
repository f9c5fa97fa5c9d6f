// Valid IL that naive checks reject: each method must translate.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly odd { .ver 1:0:0:0 }

.namespace Odd {
  .class public auto ansi sealed beforefieldinit Valid extends [System.Private.CoreLib]System.Object {
    // `leave` outside any protected block is a plain branch.
    .method public static int32 LeaveOutsideTry() cil managed {
      .maxstack 1
      leave.s L
    L: ldc.i4.0
      ret
    }
    // An object reference converted to a native int (unverifiable, valid).
    .method public static native int ConvIOfObject(object o) cil managed { .maxstack 1 ldarg.0 conv.i ret }
    .method public static native unsigned int ConvUOfObject(object o) cil managed { .maxstack 1 ldarg.0 conv.u ret }
    .method public static int64 ConvI8OfObject(object o) cil managed { .maxstack 1 ldarg.0 conv.i8 ret }
    // An int32 with a native int, in both orders.
    .method public static native int AddI4Ptr(int32 a, native int b) cil managed { .maxstack 2 ldarg.0 ldarg.1 add ret }
    .method public static native int AddPtrI4(native int a, int32 b) cil managed { .maxstack 2 ldarg.0 ldarg.1 add ret }
    .method public static int32 BeqI4Ptr(int32 a, native int b) cil managed {
      .maxstack 2
      ldarg.0
      ldarg.1
      beq.s EQ
      ldc.i4.0
      ret
    EQ: ldc.i4.1
      ret
    }
    // A branch to the first instruction of a protected block.
    .method public static void BranchToTryStart(int32 a) cil managed {
      .maxstack 1
      ldarg.0
      brfalse.s START
    START:
      .try {
        leave.s OUT
      } catch [System.Private.CoreLib]System.Object {
        pop
        leave.s OUT
      }
    OUT:
      ret
    }
    // A protected block at the first instruction of the body.
    .method public static void TryAtStart() cil managed {
      .maxstack 1
      .try {
        leave.s OUT
      } catch [System.Private.CoreLib]System.Object {
        pop
        leave.s OUT
      }
    OUT:
      ret
    }
    // Pointer arithmetic on a managed pointer.
    .method public static native int PointerArithmetic(int32& p) cil managed {
      .maxstack 2
      ldarg.0
      ldc.i4.4
      add
      conv.i
      ret
    }
  }
}
