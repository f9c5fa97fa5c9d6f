// Reference-bitmap fixture: classes and structs with explicit offsets so the
// expected bits are known by hand (objects carry a two-word header): no
// references, references among plain words, a struct with a reference held
// by a class, a reference past word 255, an inline array of four references,
// an enum field, and static fields beside literals and instance fields.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Gc { .ver 1:0:0:0 }

.namespace G {
  .class public explicit ansi NoRefs extends [System.Private.CoreLib]System.Object {
    .field [0] public int32 a
    .field [8] public int64 b
  }
  // Words 2 and 4.
  .class public explicit ansi Refs extends [System.Private.CoreLib]System.Object {
    .field [0] public object a
    .field [8] public int64 b
    .field [16] public string c
    .field [24] public valuetype G.Color d
  }
  .class public sealed auto ansi Color extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int64 value__
  }
  // Unboxed: word 1.
  .class public explicit ansi sealed Pair extends [System.Private.CoreLib]System.ValueType {
    .field [0] public int32 x
    .field [8] public object o
  }
  // The struct at byte 24: its reference at word 4; the derived class adds word 6.
  .class public explicit ansi HoldsPair extends [System.Private.CoreLib]System.Object {
    .field [0] public int64 a
    .field [8] public valuetype G.Pair p
  }
  .class public explicit ansi MoreRefs extends G.HoldsPair {
    .field [32] public object more
  }
  // Word 258: past the 256-bit buffer.
  .class public explicit ansi Big extends [System.Private.CoreLib]System.Object {
    .field [0] public object near
    .field [2048] public object far
  }
  // Boxed: words 2 to 5.
  .class public sequential ansi sealed Four extends [System.Private.CoreLib]System.ValueType {
    .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.InlineArrayAttribute::.ctor(int32) = ( 01 00 04 00 00 00 00 00 )
    .field public object first
  }
  .class public auto ansi Statics extends [System.Private.CoreLib]System.Object {
    .field public static object s_ref
    .field public static int64 s_plain
    .field public static literal int32 Answer = int32(42)
    .field public object instance_ref
  }
}
