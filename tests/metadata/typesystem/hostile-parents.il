// Classes over parents they may not have: arrays, pointers, sealed classes,
// value types, enums, the string class, the delegate bases for a type that is
// not a sealed delegate, System.Array; and an interface with an instance
// field. Each "Bad." class fails to load; the "Ok." classes, which use the
// same parents the way they may be used, load.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly HostileParents { .ver 1:0:0:0 }

.namespace Ok {
  .class public auto ansi sealed SealedBase extends [System.Private.CoreLib]System.Object {}
  .class public auto ansi sealed SealedBox`1<T> extends [System.Private.CoreLib]System.Object {}
  .class public auto ansi Box`1<T> extends [System.Private.CoreLib]System.Object {}
  .class public auto ansi OverBox extends class Ok.Box`1<int32> {}
  .class public auto ansi Open extends [System.Private.CoreLib]System.Object {}
  .class public auto ansi Derived extends Ok.Open {}
  .class public sequential ansi sealed Struct extends [System.Private.CoreLib]System.ValueType {
    .field public int32 v
  }
  // A value type not marked sealed.
  .class public sequential ansi OpenStruct extends [System.Private.CoreLib]System.ValueType {
    .field public int32 v
  }
  .class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int32 value__
    .field public static literal valuetype Ok.Color Red = int32(1)
  }
  .class public auto ansi sealed Handler extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method')
        runtime managed {}
    .method public hidebysig virtual newslot instance void Invoke() runtime managed {}
  }
  .class public interface abstract auto ansi IWithStatic {
    .field public static int32 shared
    .method public hidebysig newslot abstract virtual instance void Run() {}
  }
}

.namespace Bad {
  .class public auto ansi OverIntArray extends int32[] {}
  .class public auto ansi OverObjectArray extends object[] {}
  .class public auto ansi OverPointer extends int32* {}
  .class public auto ansi OverSealed extends Ok.SealedBase {}
  .class public auto ansi OverSealedInstance extends class Ok.SealedBox`1<int32> {}
  .class public auto ansi OverStruct extends Ok.Struct {}
  .class public auto ansi OverOpenStruct extends Ok.OpenStruct {}
  .class public auto ansi OverInt32 extends [System.Private.CoreLib]System.Int32 {}
  .class public auto ansi OverEnum extends Ok.Color {}
  .class public auto ansi OverString extends [System.Private.CoreLib]System.String {}
  .class public auto ansi OverArray extends [System.Private.CoreLib]System.Array {}
  .class public auto ansi sealed OverDelegate extends [System.Private.CoreLib]System.Delegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method')
        runtime managed {}
    .method public hidebysig virtual newslot instance void Invoke() runtime managed {}
  }
  .class public auto ansi UnsealedDelegate extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method')
        runtime managed {}
    .method public hidebysig virtual newslot instance void Invoke() runtime managed {}
  }
  .class public auto ansi OverHandler extends Ok.Handler {}
  .class public interface abstract auto ansi IWithField {
    .field public int32 data
  }
}
