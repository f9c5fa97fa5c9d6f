// What the emit tests encode: an attribute class with one constructor per
// kind of argument and a named field and property of each interesting type,
// an enumeration and a plain value type, a generic class and a nested class
// (types of another assembly in emitted signatures), a vararg method, and a
// user-defined subclass of System.Type; a non-public attribute class; an
// interface that emitted types implement; a class with private members and
// unsafe accessors of them, good and bad; public members emitted code uses.
.assembly extern System.Private.CoreLib {}
.assembly EmitFixture {}
.module EmitFixture.dll

.namespace Emit {
  .class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int16 value__
    .field public static literal valuetype Emit.Color Red = int16(1)
  }
  .class public sequential ansi sealed beforefieldinit Point extends [System.Private.CoreLib]System.ValueType {
    .field public int32 x
    .field public int32 y
  }

  .class public auto ansi beforefieldinit Args extends [System.Private.CoreLib]System.Attribute {
    .field public int32 Count
    .field public valuetype Emit.Color Kind
    .field public object Any
    .method public hidebysig specialname rtspecialname instance void .ctor() { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 a) { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(int64 a) { ret }
    .method public hidebysig specialname rtspecialname
        instance void .ctor(bool a, char b, int8 c, uint8 d, int16 e, uint16 f, int32 g, uint32 h, int64 i,
                            uint64 j, float32 k, float64 l) { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(string a) { ret }
    .method public hidebysig specialname rtspecialname
        instance void .ctor(class [System.Private.CoreLib]System.Type a) { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(object a) { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(int32[] a) { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(object[] a) { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(valuetype Emit.Color a) { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(valuetype Emit.Point a) { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(string a, int32 b) { ret }
    .method public hidebysig specialname instance int32 get_Prop() { ldc.i4.0 ret }
    .method public hidebysig specialname instance void set_Prop(int32 v) { ret }
    .method public hidebysig specialname instance valuetype Emit.Color get_Shade() { ldc.i4.0 ret }
    .method public hidebysig specialname instance void set_Shade(valuetype Emit.Color v) { ret }
    .property instance int32 Prop() {
      .get instance int32 Emit.Args::get_Prop()
      .set instance void Emit.Args::set_Prop(int32)
    }
    .property instance valuetype Emit.Color Shade() {
      .get instance valuetype Emit.Color Emit.Args::get_Shade()
      .set instance void Emit.Args::set_Shade(valuetype Emit.Color)
    }
  }

  .class public auto ansi beforefieldinit 'Box`1'<T> extends [System.Private.CoreLib]System.Object {
    .field public !T item
    .method public hidebysig static void Make<U>(!!U u) { ret }
  }

  .class public auto ansi beforefieldinit Outer extends [System.Private.CoreLib]System.Object {
    .class nested public auto ansi beforefieldinit Inner extends [System.Private.CoreLib]System.Object { }
    .field public static int32 counter
    .method public hidebysig static vararg void Log(string format) { ret }
    .method public hidebysig static void Plain() { ret }
  }

  .class private auto ansi beforefieldinit Hidden extends [System.Private.CoreLib]System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor() { ret }
  }

  .class public auto ansi beforefieldinit UserType extends [System.Private.CoreLib]System.Type { }

  .class interface public abstract auto ansi IAnswer {
    .method public hidebysig newslot abstract virtual instance int32 Answer() { }
    .method public hidebysig newslot abstract virtual instance int32 Twice(int32 x) { }
  }

  .class public auto ansi beforefieldinit Secret extends [System.Private.CoreLib]System.Object {
    .field private int32 count
    .field private static string label
    .method private hidebysig specialname rtspecialname instance void .ctor(int32 c) {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ldarg.0
      ldarg.1
      stfld int32 Emit.Secret::count
      ret
    }
    .method private hidebysig specialname rtspecialname static void .cctor() {
      ldstr "hidden"
      stsfld string Emit.Secret::label
      ret
    }
    .method private hidebysig instance int32 Add(int32 x) {
      ldarg.0
      ldfld int32 Emit.Secret::count
      ldarg.1
      add
      ret
    }
    .method private hidebysig static int32 Twice(int32 x) {
      ldarg.0
      ldc.i4.2
      mul
      ret
    }
  }

  .class public auto ansi beforefieldinit Accessors extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static class Emit.Secret Make(int32 c) {
      .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 00 00 00 00 00 00)
      ldnull throw
    }
    .method public hidebysig static int32 CallAdd(class Emit.Secret s, int32 x) {
      .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 01 00 00 00 01 00 54 0E 04 4E 61 6D 65 03 41 64 64)
      ldnull throw
    }
    .method public hidebysig static int32 Twice(class Emit.Secret s, int32 x) {
      .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 02 00 00 00 00 00)
      ldnull throw
    }
    .method public hidebysig static int32& Count(class Emit.Secret s) {
      .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 03 00 00 00 01 00 54 0E 04 4E 61 6D 65 05 63 6F 75 6E 74)
      ldnull throw
    }
    .method public hidebysig static string& Label(class Emit.Secret s) {
      .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 04 00 00 00 01 00 54 0E 04 4E 61 6D 65 05 6C 61 62 65 6C)
      ldnull throw
    }
    .method public hidebysig static int32 Missing(class Emit.Secret s) {
      .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 01 00 00 00 01 00 54 0E 04 4E 61 6D 65 04 4E 6F 70 65)
      ldnull throw
    }
    .method public hidebysig static int64& WrongType(class Emit.Secret s) {
      .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 03 00 00 00 01 00 54 0E 04 4E 61 6D 65 05 63 6F 75 6E 74)
      ldnull throw
    }
    .method public hidebysig static int32& StaticMismatch(class Emit.Secret s) {
      .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 04 00 00 00 01 00 54 0E 04 4E 61 6D 65 05 63 6F 75 6E 74)
      ldnull throw
    }
    .method public hidebysig static class Emit.Secret BadCtorName(int32 c) {
      .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 00 00 00 00 01 00 54 0E 04 4E 61 6D 65 04 4D 61 6B 65)
      ldnull throw
    }
    .method public hidebysig instance int32 NonStatic(class Emit.Secret s) {
      .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 01 00 00 00 01 00 54 0E 04 4E 61 6D 65 03 41 64 64)
      ldnull throw
    }
    .method public hidebysig static int32 Generic<T>(class Emit.Secret s) {
      .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 01 00 00 00 01 00 54 0E 04 4E 61 6D 65 03 41 64 64)
      ldnull throw
    }
    .method public hidebysig static int32 NoTarget() {
      .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 01 00 00 00 01 00 54 0E 04 4E 61 6D 65 03 41 64 64)
      ldnull throw
    }
    .method public hidebysig static void BadKind(class Emit.Secret s) {
      .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 07 00 00 00 00 00)
      ldnull throw
    }
    .method public hidebysig static class Emit.Secret NoCtor(string s) {
      .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 00 00 00 00 00 00)
      ldnull throw
    }
  }
  // Public members that emitted code calls, reads and writes by token.
  .class public auto ansi beforefieldinit Target extends [System.Private.CoreLib]System.Object {
    .field public static int32 seed
    .field public int32 count
    .method public hidebysig static int32 Triple(int32 x) {
      ldarg.0
      ldc.i4.3
      mul
      ret
    }
  }
}
