// Types and data the internal-call tests work on: an enum, a struct, and
// fields with RVA data, one of them larger than what is left of its section.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly IcallData { .ver 1:0:0:0 }

.namespace IcallData {
  .class public auto ansi sealed IntEnum extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int32 value__
  }
  .class public sequential ansi sealed Point extends [System.Private.CoreLib]System.ValueType {
    .field public int32 x
    .field public int32 y
  }
  .class public explicit ansi sealed Blob16 extends [System.Private.CoreLib]System.ValueType {
    .size 16
    .field [0] public int8 first
  }
  .class public explicit ansi sealed Huge extends [System.Private.CoreLib]System.ValueType {
    .size 65536
    .field [0] public int8 first
  }
  .class public auto ansi Rva extends [System.Private.CoreLib]System.Object {
    .field public static valuetype IcallData.Blob16 sixteen at D_SIXTEEN
    .field public static int32 plain
    .field public static valuetype IcallData.Huge huge at D_HUGE
  }
}
.data D_SIXTEEN = bytearray (01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10)
.data D_HUGE = bytearray (AA BB CC DD)

.namespace IcallData {
  .class public sequential ansi sealed OneInt extends [System.Private.CoreLib]System.ValueType {
    .field public int32 i
    .field public static int32 ignored
  }
  .class public sequential ansi sealed Mixed extends [System.Private.CoreLib]System.ValueType {
    .field public int64 l
    .field public float64 d
    .field public string s
    .field public object o
  }
  .class public sequential ansi sealed Empty extends [System.Private.CoreLib]System.ValueType {
  }
  .class public sequential ansi sealed beforefieldinit RefLike extends [System.Private.CoreLib]System.ValueType {
    .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.IsByRefLikeAttribute::.ctor() = (01 00 00 00)
    .field public int32 i
  }
  .class public abstract auto ansi beforefieldinit Abstract extends [System.Private.CoreLib]System.Object {
  }
  .class interface public abstract auto ansi IShape {
  }
  .class public auto ansi beforefieldinit 'Generic`1'<T> extends [System.Private.CoreLib]System.Object {
  }
}

.namespace IcallData {
  .class public sequential ansi beforefieldinit Holder extends [System.Private.CoreLib]System.Object {
    .field public int32 a
    .field public valuetype IcallData.Point p
  }
}

.namespace IcallData {
  // Registered for finalisation when it is allocated.
  .class public auto ansi beforefieldinit Finalizable extends [System.Private.CoreLib]System.Object {
    .method family hidebysig virtual instance void Finalize() cil managed { ret }
  }
  .class public auto ansi beforefieldinit Frames extends [System.Private.CoreLib]System.Object {
    .method public static void Executing() cil managed { ret }
    .method public static void Caller() cil managed { ret }
  }
}
.namespace System.Reflection {
  .class public auto ansi beforefieldinit UserReflection extends [System.Private.CoreLib]System.Object {
    .method public static void Invoke() cil managed { ret }
  }
}

// Delegates made from method objects: a delegate type, a class that is not
// one, an abstract method and its override, a generic method.
.namespace IcallData {
  .class public auto ansi sealed IntFn extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed {}
    .method public hidebysig newslot virtual instance int32 Invoke(int32 x) runtime managed {}
  }
  .class public abstract auto ansi beforefieldinit Shape extends [System.Private.CoreLib]System.Object {
    .method public hidebysig newslot abstract virtual instance int32 Area(int32 x) cil managed {}
    .method public hidebysig static int32 Same(int32 x) cil managed { ldarg.0 ret }
    .method public hidebysig static !!T Id<T>(!!T x) cil managed { ldarg.0 ret }
  }
  .class public auto ansi beforefieldinit Square extends IcallData.Shape {
    .method public hidebysig virtual instance int32 Area(int32 x) cil managed { ldarg.1 ldarg.1 mul ret }
  }
}

// Streams: one overriding nothing, one overriding BeginRead, one EndWrite.
.namespace IcallData {
  .class public auto ansi beforefieldinit PlainStream extends [System.Private.CoreLib]System.IO.Stream { }
  .class public auto ansi beforefieldinit BeginReadStream extends [System.Private.CoreLib]System.IO.Stream {
    .method public hidebysig virtual instance class [System.Private.CoreLib]System.IAsyncResult BeginRead(uint8[] buffer, int32 offset, int32 count, class [System.Private.CoreLib]System.AsyncCallback callback, object state) cil managed { ldnull ret }
  }
  .class public auto ansi beforefieldinit EndWriteStream extends [System.Private.CoreLib]System.IO.Stream {
    .method public hidebysig virtual instance void EndWrite(class [System.Private.CoreLib]System.IAsyncResult asyncResult) cil managed { ret }
  }
}
