// The forms of hand-written and disassembled ILAsm beyond the basic language, in one module: reals written with
// a trailing dot, owner-qualified custom attributes, custom attributes of interface implementations and generic
// constraints, raw IL bytes, exception clauses given as label and offset ranges, and the stack reserve.
// Assembled at build time; metadump reads it back with the other fixtures.
.assembly extern System.Private.CoreLib {}
.assembly Forms { .ver 1:0:0:0 }
.module Forms.dll
.stackreserve 0x00200000

.data Reals = { float64(2.), float32(1.e3) }

.class interface public abstract IShape {}
.class interface public abstract IMarked {}

.class public Mark extends [System.Private.CoreLib]System.Attribute {
  .method public specialname rtspecialname instance void .ctor() { ret }
  .method public specialname rtspecialname instance void .ctor(float64 d) { ret }
  .field public static int32 Count
}

.custom ([System.Private.CoreLib]System.Object) instance void Mark::.ctor() = (01 00 00 00)
.custom (field int32 Mark::Count) instance void Mark::.ctor() = (01 00 00 00)

.class public Shape<(IShape) T> extends [System.Private.CoreLib]System.Object implements IShape, IMarked {
  .param constraint T, IShape
  .custom instance void Mark::.ctor() = (01 00 00 00)
  .interfaceimpl type IMarked
  .custom instance void Mark::.ctor(float64) = { float64(0.) }
  .custom (method instance void class Shape<!T>::Area()) instance void Mark::.ctor() = (01 00 00 00)
  .field public static literal float64 Two = float64(2.)
  .pack 8 .size 0

  .method public instance void Area() {
    .maxstack 2 .locals init (float64 d)
    ldc.r8 3.
    ldc.r8 1.e5
    add
    stloc.0
    ret
  }

  .method public static int32 Guarded(int32 a) {
    .maxstack 2
  TRY:
    ldarg.0
    ldc.i4.1
    div
    .emitbyte 0x26     // pop
    leave.s DONE
  TRYEND:
  HANDLER:
    pop
    leave.s DONE
  HANDLEREND:
  DONE:
    ldc.i4.0
    ret
    .try TRY to TRYEND catch [System.Private.CoreLib]System.Exception handler HANDLER to HANDLEREND
  }

  .method public static void Filtered() {
    .maxstack 2
    nop          // 0
    leave.s 7    // 1: to 10
    pop          // 3: the filter
    ldc.i4.1     // 4
    endfilter    // 5
    pop          // 7: the handler
    leave.s 0    // 8: to 10
    ret          // 10
    .try 0 to 3 filter 3 handler 7 to 10
  }
}
