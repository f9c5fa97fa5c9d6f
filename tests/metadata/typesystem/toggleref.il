// Toggle-reference test callback fixture: objects answer with their "__test"
// field, also when a parent class declares it; one class has no such field.
.assembly extern System.Private.CoreLib {}
.assembly Toggleref {}

.namespace R {
  .class public auto ansi Peer extends [System.Private.CoreLib]System.Object {
    .field public int64 before
    .field public int32 __test
  }
  .class public auto ansi DerivedPeer extends R.Peer {
    .field public int32 more
  }
  .class public auto ansi Plain extends [System.Private.CoreLib]System.Object {
    .field public int32 other
  }
}
