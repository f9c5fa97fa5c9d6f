// Custom attributes: an attribute class with constructors for every kind of
// argument, fields and properties (one with only a getter, one with only a
// setter), a derived attribute and an interface it implements; every kind of
// owner carries attributes (assembly, module, type, generic parameter,
// method, return value, parameter, field, property, event), a generic class
// for the instance-to-definition rule, and an attribute whose constructor
// cannot be found. Then unsafe accessors: methods carrying the accessor
// attribute in several shapes, and targets whose overloads differ in custom
// modifiers only.
.assembly extern System.Private.CoreLib {}
.assembly ReflectionAttrs {
  .custom instance void Attrs.Args::.ctor(int32) = (01 00 2E 00 00 00 00 00)
}
.module ReflectionAttrs.dll
.custom instance void Attrs.Args::.ctor(int32) = (01 00 27 00 00 00 00 00)

.namespace Attrs {
  .class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int16 value__
    .field public static literal valuetype Attrs.Color Red = int16(1)
  }
  .class interface public abstract auto ansi IMarker { }

  .class public auto ansi beforefieldinit Args extends [System.Private.CoreLib]System.Attribute
                                              implements Attrs.IMarker {
    .field public int32 Count
    .field public string Text
    .method public hidebysig specialname rtspecialname instance void .ctor() { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 a) { ret }
    .method public hidebysig specialname rtspecialname
        instance void .ctor(bool a, char b, int8 c, uint8 d, int16 e, uint16 f, int32 g, uint32 h, int64 i,
                            uint64 j, float32 k, float64 l) { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(native int a, native uint b) { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(string a) { ret }
    .method public hidebysig specialname rtspecialname
        instance void .ctor(class [System.Private.CoreLib]System.Type a) { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(object a) { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(int32[] a) { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(string[] a) { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(object[] a) { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(valuetype Attrs.Color a) { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(valuetype Attrs.Color[] a) { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(int32* a) { ret }
    .method public hidebysig specialname instance int32 get_Prop() { ldc.i4.0 ret }
    .method public hidebysig specialname instance void set_Prop(int32 v) { ret }
    .method public hidebysig specialname instance string get_ReadOnly() { ldnull ret }
    .method public hidebysig specialname instance void set_WriteOnly(string v) { ret }
    .property instance int32 Prop() {
      .get instance int32 Attrs.Args::get_Prop()
      .set instance void Attrs.Args::set_Prop(int32)
    }
    .property instance string ReadOnly() { .get instance string Attrs.Args::get_ReadOnly() }
    .property instance string WriteOnly() { .set instance void Attrs.Args::set_WriteOnly(string) }
  }
  .class public auto ansi beforefieldinit Derived extends Attrs.Args {
    .method public hidebysig specialname rtspecialname instance void .ctor() { ret }
  }
  .class public auto ansi beforefieldinit Other extends [System.Private.CoreLib]System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor() { ret }
  }

  // One attribute on every kind of owner: the int32 argument names the owner.
  .class public auto ansi beforefieldinit 'Owners`1'<T> extends [System.Private.CoreLib]System.Object {
    .custom instance void Attrs.Args::.ctor(int32) = (01 00 03 00 00 00 00 00)
    .custom instance void Attrs.Derived::.ctor() = (01 00 00 00)
    .param type T
    .custom instance void Attrs.Args::.ctor(int32) = (01 00 13 00 00 00 00 00)
    .field public int32 f
    .custom instance void Attrs.Args::.ctor(int32) = (01 00 01 00 00 00 00 00)
    .method public hidebysig instance int32 M(int32 a, int32 b) {
      .custom instance void Attrs.Args::.ctor(int32) = (01 00 00 00 00 00 00 00)
      .param [0]
      .custom instance void Attrs.Args::.ctor(int32) = (01 00 64 00 00 00 00 00)
      .param [2]
      .custom instance void Attrs.Args::.ctor(int32) = (01 00 66 00 00 00 00 00)
      ldc.i4.0
      ret
    }
    .method public hidebysig specialname instance int32 get_P() { ldc.i4.0 ret }
    .method public hidebysig specialname instance void add_E(object v) { ret }
    .method public hidebysig specialname instance void remove_E(object v) { ret }
    .property instance int32 P() {
      .custom instance void Attrs.Args::.ctor(int32) = (01 00 09 00 00 00 00 00)
      .get instance int32 Attrs.'Owners`1'::get_P()
    }
    .event [System.Private.CoreLib]System.Object E {
      .custom instance void Attrs.Args::.ctor(int32) = (01 00 0A 00 00 00 00 00)
      .addon instance void Attrs.'Owners`1'::add_E(object)
      .removeon instance void Attrs.'Owners`1'::remove_E(object)
    }
  }

  // A class without attributes, and one whose attribute's constructor is a
  // reference to a method its class lacks.
  .class public auto ansi beforefieldinit Plain extends [System.Private.CoreLib]System.Object { }
  .class public auto ansi beforefieldinit Broken extends [System.Private.CoreLib]System.Object {
    .custom instance void [System.Private.CoreLib]System.Object::.ctor(int64, int64) = (01 00 00 00)
    .custom instance void Attrs.Other::.ctor() = (01 00 00 00)
  }

  // Unsafe accessors: kind 3 named "count", kind 1 without a name, kind 2
  // with a null name, two names (the last wins), a truncated blob, another
  // attribute, and none.
  .class public abstract auto ansi sealed beforefieldinit Accessors extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int32 Named(class Attrs.Target t) {
      .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 03 00 00 00 01 00 54 0E 04 4E 61 6D 65 05 63 6F 75 6E 74)
      ldc.i4.0
      ret
    }
    .method public hidebysig static void Unnamed(class Attrs.Target t) {
      .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 01 00 00 00 00 00)
      ret
    }
    .method public hidebysig static void NullName(class Attrs.Target t) {
      .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 02 00 00 00 01 00 54 0E 04 4E 61 6D 65 FF)
      ret
    }
    .method public hidebysig static void TwoNames(class Attrs.Target t) {
      .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 01 00 00 00 02 00 54 0E 04 4E 61 6D 65 01 61 54 0E 04 4E 61 6D 65 01 62)
      ret
    }
    .method public hidebysig static void Malformed(class Attrs.Target t) {
      .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 03 00 00 00)
      ret
    }
    .method public hidebysig static void OtherAttribute(class Attrs.Target t) {
      .custom instance void Attrs.Args::.ctor(int32) = (01 00 03 00 00 00 00 00)
      ret
    }
    .method public hidebysig static void Plain(class Attrs.Target t) { ret }
  }

  .class public auto ansi beforefieldinit ModA extends [System.Private.CoreLib]System.Object { }
  .class public auto ansi beforefieldinit ModB extends [System.Private.CoreLib]System.Object { }
  .class public auto ansi beforefieldinit Target extends [System.Private.CoreLib]System.Object {
    .method public hidebysig specialname rtspecialname instance void .ctor() { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 a) { ret }
    .method public hidebysig instance void Find(int32 a) { ret }
    .method public hidebysig instance void Find(string a) { ret }
    .method public hidebysig instance void Mod(int32 modopt(Attrs.ModA) a) { ret }
    .method public hidebysig instance void Mod(int32 a) { ret }
    .method public hidebysig instance void Twin(int32 modopt(Attrs.ModA) a) { ret }
    .method public hidebysig instance void Twin(int32 modopt(Attrs.ModB) a) { ret }
    .method public hidebysig instance vararg void Var(int32 a) { ret }
  }
  .class public auto ansi beforefieldinit 'Gen`1'<T> extends [System.Private.CoreLib]System.Object {
    .method public hidebysig instance void Other() { ret }
    .method public hidebysig instance void Get(!T a) { ret }
  }
  // The signatures looked for: the targets' shapes under other names.
  .class public auto ansi beforefieldinit Wanted extends [System.Private.CoreLib]System.Object {
    .method public hidebysig instance void Int(int32 a) { ret }
    .method public hidebysig instance void Long(int64 a) { ret }
    .method public hidebysig instance void WithModA(int32 modopt(Attrs.ModA) a) { ret }
    .method public hidebysig instance vararg void VarInt(int32 a) { ret }
  }

  // A generic attribute, applied through an instance.
  .class public auto ansi beforefieldinit 'GenAttr`1'<T> extends [System.Private.CoreLib]System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor() { ret }
  }
  .class public auto ansi beforefieldinit GenericMarked extends [System.Private.CoreLib]System.Object {
    .custom instance void Attrs.Args::.ctor(int32) = (01 00 01 00 00 00 00 00)
    .custom instance void class Attrs.'GenAttr`1'<int32>::.ctor() = (01 00 00 00)
  }
}
