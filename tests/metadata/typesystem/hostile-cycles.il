// Types that lead back to themselves. A value type that contains itself,
// directly, through a generic argument or through ever deeper instances of
// itself, has no finite size and fails to load; references, pointers, arrays
// and static fields that lead back to their type are well formed and load.
// The tests also damage some cells: TypeSpecs whose signatures name
// themselves or each other.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly HostileCycles { .ver 1:0:0:0 }

// Declared first, so that their coded indexes stay one byte long.
.namespace Spec {
  .class public auto ansi Box`1<T> extends [System.Private.CoreLib]System.Object {}
  .class public sequential sealed ansi Small extends [System.Private.CoreLib]System.ValueType {
    .field public int32 v
  }
  // The tests make the element type of each parent's argument a TypeSpec.
  .class public auto ansi OverArray extends class Spec.Box`1<valuetype Spec.Small[]> {}
  .class public auto ansi OverPointer extends class Spec.Box`1<valuetype Spec.Small*> {}
}

.namespace Ok {
  .class public sequential sealed ansi StaticSelf extends [System.Private.CoreLib]System.ValueType {
    .field public static valuetype Ok.StaticSelf shared
    .field public int32 v
  }
  .class public sequential sealed ansi PointerAndArray extends [System.Private.CoreLib]System.ValueType {
    .field public valuetype Ok.PointerAndArray* next
    .field public valuetype Ok.PointerAndArray[] all
  }
  // class C<T> { C<C<T>> f; }: a reference needs no layout of its class.
  .class public auto ansi RefExpand`1<T> extends [System.Private.CoreLib]System.Object {
    .field public class Ok.RefExpand`1<class Ok.RefExpand`1<!0>> f
  }
  .class public auto ansi UsesRefExpand extends [System.Private.CoreLib]System.Object {
    .field public class Ok.RefExpand`1<int32> f
    .field public object o
  }
  .class public sequential sealed ansi Wrap`1<T> extends [System.Private.CoreLib]System.ValueType {
    .field public !0 t
  }
  .class public sequential sealed ansi WrapsItsArray extends [System.Private.CoreLib]System.ValueType {
    .field public valuetype Ok.Wrap`1<valuetype Ok.WrapsItsArray[]> w
  }
}

.namespace Bad {
  // A class the signature names as a value type: it contains itself.
  .class public auto ansi ClassAsValue extends [System.Private.CoreLib]System.Object {
    .field public object o
    .field public valuetype Bad.ClassAsValue inline
  }
  // Contains itself through the field of a generic struct it instantiates.
  .class public sequential sealed ansi ViaArgument extends [System.Private.CoreLib]System.ValueType {
    .field public object o
    .field public valuetype Ok.Wrap`1<valuetype Bad.ViaArgument> w
  }
  .class public sequential sealed ansi GenericSelf`1<T> extends [System.Private.CoreLib]System.ValueType {
    .field public valuetype Bad.GenericSelf`1<!0> f
  }
  .class public auto ansi UsesGenericSelf extends [System.Private.CoreLib]System.Object {
    .field public valuetype Bad.GenericSelf`1<int32> f
  }
  // struct G<T> { G<T[]> f; }: every instance needs a deeper one.
  .class public sequential sealed ansi ArrayExpand`1<T> extends [System.Private.CoreLib]System.ValueType {
    .field public valuetype Bad.ArrayExpand`1<!0[]> f
  }
  // struct G<T> { G<G<T>> f; } of automatic layout, under a long name: each
  // failure quotes the one below it.
  .class public auto ansi 'Expanding_name_long_enough_that_a_chain_of_failures_that_quotes_every_deeper_instance_of_the_struct_grows_very_large_unless_each_message_is_bounded`1'<T>
      extends [System.Private.CoreLib]System.ValueType {
    .field public valuetype Bad.'Expanding_name_long_enough_that_a_chain_of_failures_that_quotes_every_deeper_instance_of_the_struct_grows_very_large_unless_each_message_is_bounded`1'<valuetype Bad.'Expanding_name_long_enough_that_a_chain_of_failures_that_quotes_every_deeper_instance_of_the_struct_grows_very_large_unless_each_message_is_bounded`1'<!0>> f
  }
  // An enum over an instance of itself that nests without end.
  .class public auto ansi sealed ExpandEnum`1<T> extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname valuetype Bad.ExpandEnum`1<valuetype Bad.ExpandEnum`1<!0>> value__
  }
}
