// Object-model fixture: classes to allocate, clone, box and test instances
// of: fields of both kinds, a finaliser, structs with and without references,
// an enum, a by-ref-like struct, and a variant interface implemented only
// through its variance.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Objects { .ver 1:0:0:0 }

.namespace O {
  .class public sequential ansi Plain extends [System.Private.CoreLib]System.Object {
    .field public int32 n
    .field public object ref
  }
  .class public auto ansi Finalizable extends [System.Private.CoreLib]System.Object {
    .method family hidebysig virtual instance void Finalize() cil managed { ret }
  }
  .class public sequential ansi sealed Pair extends [System.Private.CoreLib]System.ValueType {
    .field public object ref
    .field public int32 n
  }
  .class public sequential ansi sealed Triple extends [System.Private.CoreLib]System.ValueType {
    .field public int8 a
    .field public int8 b
    .field public int8 c
  }
  .class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int16 value__
  }
  .class public sequential ansi sealed Span extends [System.Private.CoreLib]System.ValueType {
    .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.IsByRefLikeAttribute::.ctor() = ( 01 00 00 00 )
    .field public int32 n
  }
  .class interface public abstract auto ansi 'IOut`1'<+T> {
  }
  .class interface public abstract auto ansi IPlain {
  }
  .class public auto ansi Producer extends [System.Private.CoreLib]System.Object
      implements class O.'IOut`1'<string>, O.IPlain {
  }
  .class public auto ansi Derived extends O.Producer {
  }
  .class public auto ansi sealed 'Maker`1'<+T> extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance !T Invoke() runtime managed { }
  }
  // Failed after their objects exist; only the test of instance checks over
  // failed classes uses them.
  .class public auto ansi FailedTarget extends [System.Private.CoreLib]System.Object {
  }
  .class public auto ansi FailedTargetChild extends O.FailedTarget {
  }
  .class public auto ansi FailedSource extends [System.Private.CoreLib]System.Object {
  }
}
