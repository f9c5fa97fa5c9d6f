// Field-access fixture: one class with an instance field and a static field of
// every kind a field can have, and literals of every constant type.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Fields { .ver 1:0:0:0 }

.namespace F {
  .class public sequential ansi sealed Pair extends [System.Private.CoreLib]System.ValueType {
    .field public int32 a
    .field public object b
  }
  .class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int16 value__
    .field public static literal valuetype F.Color Red = int16(7)
  }
  .class public auto ansi Holder extends [System.Private.CoreLib]System.Object {
    .field public bool f_bool
    .field public char f_char
    .field public int16 f_i2
    .field public int32 f_i4
    .field public int64 f_i8
    .field public float32 f_r4
    .field public float64 f_r8
    .field public native int f_i
    .field public string f_string
    .field public object f_object
    .field public int32[] f_array
    .field public valuetype F.Pair f_pair
    .field public valuetype F.Color f_color
    .field public int32* f_ptr
    .field public valuetype [System.Private.CoreLib]System.Nullable`1<int32> f_nullable
    .field public static int8 s_i1
    .field public static int64 s_i8
    .field public static object s_object
    .field public static valuetype F.Pair s_pair
    .field public static int32* s_ptr
    .field public static literal bool l_bool = bool(true)
    .field public static literal char l_char = char(0x41)
    .field public static literal int8 l_i1 = int8(-3)
    .field public static literal uint16 l_u2 = uint16(0xBEEF)
    .field public static literal int32 l_i4 = int32(-123456)
    .field public static literal int64 l_i8 = int64(0x123456789A)
    .field public static literal float32 l_r4 = float32(1.5)
    .field public static literal float64 l_r8 = float64(-2.25)
    .field public static literal object l_null = nullref
    .field public static literal valuetype F.Color l_color = int16(5)
    .field public static literal string l_string = "lit"
  }
}
