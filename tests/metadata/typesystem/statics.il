// Runtime-vtable fixture (each test uses classes of its own, so that each
// makes the vtables it measures): a class without interfaces or statics, two
// with an interface, one with one static field, one with ordinary, reference, RVA and thread-static fields (and a
// literal that carries the thread-static attribute, which does not make it
// thread-static), and one whose only static field is thread-static.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Statics { .ver 1:0:0:0 }

.namespace S {
  .class public auto ansi Plain extends [System.Private.CoreLib]System.Object {
    .method public hidebysig newslot virtual instance void Run() cil managed { ret }
  }
  .class interface public abstract auto ansi IThing {
    .method public hidebysig newslot abstract virtual instance void Do() cil managed { }
  }
  .class public auto ansi Thing extends [System.Private.CoreLib]System.Object implements S.IThing {
    .method public hidebysig newslot virtual final instance void Do() cil managed { ret }
  }
  .class public auto ansi Thing2 extends [System.Private.CoreLib]System.Object implements S.IThing {
    .method public hidebysig newslot virtual final instance void Do() cil managed { ret }
  }
  .class public auto ansi Sized extends [System.Private.CoreLib]System.Object {
    .field public static int32 only
  }
  .class public auto ansi Flags extends [System.Private.CoreLib]System.Object { }
  .class public auto ansi Holder extends [System.Private.CoreLib]System.Object {
    .field public static int32 plain
    .field public static object reference
    .field public static int32 rva at D_RVA
    .field public static int64 tls
    .custom instance void [System.Private.CoreLib]System.ThreadStaticAttribute::.ctor() = ( 01 00 00 00 )
    .field public static literal int32 lit = int32(3)
    .custom instance void [System.Private.CoreLib]System.ThreadStaticAttribute::.ctor() = ( 01 00 00 00 )
    .field public object instance_field
  }
  .class public auto ansi OnlyThreadStatic extends [System.Private.CoreLib]System.Object {
    .field public static int64 tls
    .custom instance void [System.Private.CoreLib]System.ThreadStaticAttribute::.ctor() = ( 01 00 00 00 )
  }
  // A thread static larger than the whole thread-static area of the tests.
  .class public sequential ansi sealed Huge extends [System.Private.CoreLib]System.ValueType {
    .size 131072
    .field public int64 first
  }
  .class public auto ansi HugeThreadStatic extends [System.Private.CoreLib]System.Object {
    .field public static valuetype S.Huge tls
    .custom instance void [System.Private.CoreLib]System.ThreadStaticAttribute::.ctor() = ( 01 00 00 00 )
  }
}
.data D_RVA = bytearray (2A 00 00 00)
