// Field layout cases: auto, sequential and explicit layout, packing, nested
// structs, inline arrays, the value-type size limit, static storage, and the
// layouts that must fail (overlaps, misaligned references, sizes past the
// limit, packing 256).
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Layout { .ver 1:0:0:0 }

.namespace Layout {
  .class public auto ansi sealed AutoStruct extends [System.Private.CoreLib]System.ValueType {
    .field public uint8 a
    .field public object o
    .field public uint8 b
  }
  .class public auto ansi AutoClass extends [System.Private.CoreLib]System.Object {
    .field public uint8 a
    .field public object o
    .field public uint8 b
  }
  .class public auto ansi AutoDerived extends Layout.AutoClass {
    .field public int32 c
  }
  .class public sequential ansi sealed SeqStruct extends [System.Private.CoreLib]System.ValueType {
    .field public int8 a
    .field public int64 b
  }
  .class public sequential ansi sealed Packed1 extends [System.Private.CoreLib]System.ValueType {
    .pack 1
    .field public uint8 a
    .field public int32 b
  }
  .class public sequential ansi sealed Packed2 extends [System.Private.CoreLib]System.ValueType {
    .pack 2
    .field public uint8 a
    .field public int64 b
  }
  .class public sequential ansi sealed Pack17 extends [System.Private.CoreLib]System.ValueType {
    .pack 17
    .field public uint8 a
  }
  .class public sequential ansi sealed Pack256 extends [System.Private.CoreLib]System.ValueType {
    .pack 256
    .field public uint8 a
  }
  .class public sequential ansi sealed Nested extends [System.Private.CoreLib]System.ValueType {
    .field public valuetype Layout.Packed1 p
    .field public valuetype Layout.SeqStruct s
    .field public uint8 c
  }
  .class public explicit ansi sealed Union extends [System.Private.CoreLib]System.ValueType {
    .field [0] public int32 i
    .field [0] public float32 f
    .field [4] public int16 h
  }
  .class public explicit ansi sealed ExplicitSized extends [System.Private.CoreLib]System.ValueType {
    .size 12
    .field [0] public int32 i
  }
  .class public explicit ansi sealed TwoObjects extends [System.Private.CoreLib]System.ValueType {
    .field [0] public object a
    .field [0] public object b
  }
  .class public explicit ansi sealed ObjectOverInt extends [System.Private.CoreLib]System.ValueType {
    .field [0] public object o
    .field [0] public int32 i
  }
  .class public explicit ansi sealed NestedOverlap extends [System.Private.CoreLib]System.ValueType {
    .field [0] public int64 l
    .field [0] public valuetype Layout.TwoObjects t
  }
  // A value-type cycle through an explicit struct: the nested layout never
  // fits the outer extent.
  .class public explicit ansi sealed LoopA extends [System.Private.CoreLib]System.ValueType {
    .field [0] public object o
    .field [8] public valuetype Layout.LoopB b
  }
  .class public sequential ansi sealed LoopB extends [System.Private.CoreLib]System.ValueType {
    .field public valuetype Layout.LoopA a
  }
  .class public explicit ansi sealed MisalignedObject extends [System.Private.CoreLib]System.ValueType {
    .field [4] public object o
  }
  .class public explicit ansi FarOffset extends [System.Private.CoreLib]System.Object {
    .field [2147483600] public int32 i
  }
  .class public explicit ansi HugeOffset extends [System.Private.CoreLib]System.Object {
    .field [4294967280] public int32 i
  }
  .class public sequential ansi HugeSize extends [System.Private.CoreLib]System.Object {
    .size 2147483600
    .field public int32 i
  }
  .class public sequential ansi sealed Private extends [System.Private.CoreLib]System.ValueType {
    .field public int32 '$PRIVATE$'
  }
  .class public sequential ansi sealed PrivateAndMore extends [System.Private.CoreLib]System.ValueType {
    .field public int32 '$PRIVATE$'
    .field public int32 other
  }
  .class public sequential ansi sealed OneMegabyte extends [System.Private.CoreLib]System.ValueType {
    .size 1048576
  }
  .class public sequential ansi sealed OverOneMegabyte extends [System.Private.CoreLib]System.ValueType {
    .size 1048577
  }
  .class public sequential ansi sealed Four extends [System.Private.CoreLib]System.ValueType {
    .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.InlineArrayAttribute::.ctor(int32) = ( 01 00 04 00 00 00 00 00 )
    .field public int32 first
  }
  .class public sequential ansi sealed Zero extends [System.Private.CoreLib]System.ValueType {
    .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.InlineArrayAttribute::.ctor(int32) = ( 01 00 00 00 00 00 00 00 )
    .field public int32 first
  }
  .class public sequential ansi sealed SelfStatic extends [System.Private.CoreLib]System.ValueType {
    .field public int32 x
    .field public static valuetype Layout.SelfStatic instance
  }
  .class public auto ansi Statics extends [System.Private.CoreLib]System.Object {
    .field public static uint8 a
    .field public static int64 b
    .field public static object c
    .field public static literal int32 constant = int32(7)
  }
  .class public auto ansi sealed Kind extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int16 value__
    .field public static literal valuetype Layout.Kind One = int16(1)
  }
  .class public sequential ansi sealed WithEnum extends [System.Private.CoreLib]System.ValueType {
    .field public uint8 a
    .field public valuetype Layout.Kind k
  }
  .class public auto ansi 'Box`1'<T> extends [System.Private.CoreLib]System.Object {
    .field public uint8 a
    .field public !T 'value'
  }
  .class public auto ansi UsesBoxes extends [System.Private.CoreLib]System.Object {
    .field public class Layout.'Box`1'<int64> l
    .field public class Layout.'Box`1'<uint8> b
  }
  .class public auto ansi Rva extends [System.Private.CoreLib]System.Object {
    .field public static valuetype Layout.TenBytes ten at D_TEN
  }
  .class public explicit ansi sealed TenBytes extends [System.Private.CoreLib]System.ValueType {
    .size 10
    .field [0] public int8 first
  }
}
.data D_TEN = bytearray (01 02 03 04 05 06 07 08 09 0A)
