// Classes that are malformed in ways a hostile image shows: each must fail to
// load with a type-load error while every other class of the image loads. The
// tests damage some further cells of this image (self-referencing TypeSpecs,
// TypeRef scope and NestedClass cycles, RVA data on a literal field).
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly extern Gone { .ver 1:0:0:0 }
.assembly Hostile { .ver 1:0:0:0 }

// A generic instance whose definition has a virtual method with a parameter
// type that cannot be resolved.
.namespace Unresolvable {
  .class public auto ansi beforefieldinit G`1<T> extends [System.Private.CoreLib]System.Object {
    .method public hidebysig newslot virtual instance void M(class [Gone]Gone.X x) cil managed { ret }
  }
  .class public auto ansi beforefieldinit D extends class Unresolvable.G`1<int32> {}
}

// Well-formed classes the tests damage, and one that stays as it is.
// A virtual method whose signature names a missing assembly, with no parent
// method of its name to override: the class loads.
.class public auto ansi VirtualOverMissing extends [System.Private.CoreLib]System.Object {
  .method public hidebysig virtual instance void Unique(class [Gone]Gone.X x) cil managed { ret }
}
.namespace Patched {
  .class public auto ansi Fine extends [System.Private.CoreLib]System.Object {
    .field public int32 x
  }
  .class public auto ansi HasRva extends [System.Private.CoreLib]System.Object {
    .field public static int32 rva at D_RVA
  }
  .class public auto ansi Outer extends [System.Private.CoreLib]System.Object {
    .class nested public auto ansi Inner extends [System.Private.CoreLib]System.Object {}
    .class nested public auto ansi Inner2 extends [System.Private.CoreLib]System.Object {}
  }
  // Its parent is made the module's global type.
  .class public auto ansi Child extends [System.Private.CoreLib]System.Object {}
  .class public auto ansi Box`1<T> extends [System.Private.CoreLib]System.Object {}
  // A generic class holding a value type over its own parameter: its bitmap walks the open instance.
  .class public auto ansi HoldsOpen`1<T> extends [System.Private.CoreLib]System.Object {
    .field public valuetype Bad.GenRef`1<!0> f
  }
  .class public sequential sealed ansi Small extends [System.Private.CoreLib]System.ValueType {
    .field public int32 v
  }
  // Its parent's TypeSpec is made to name itself as the type argument.
  .class public auto ansi UsesSpec extends class Patched.Box`1<valuetype Patched.Small> {}
  .class public auto ansi UsesNested extends [System.Private.CoreLib]System.Object {
    .field public valuetype [System.Private.CoreLib]System.Diagnostics.DebuggableAttribute/DebuggingModes modes
  }
  // Its reference field is given the RVA-data flag of static data.
  .class public auto ansi InstanceRva extends [System.Private.CoreLib]System.Object {
    .field public object o
  }
  // Its layout bits are made both sequential and explicit, a value no layout has.
  .class public sequential ansi sealed BothLayouts extends [System.Private.CoreLib]System.ValueType {
    .field public object o
  }
  .class interface public abstract auto ansi IFine {}
  // Its interface is made the function-pointer TypeSpec its method uses.
  .class public auto ansi ImplementsPointer extends [System.Private.CoreLib]System.Object implements Patched.IFine {
    .method public static int32 PointerSize() cil managed {
      sizeof method void *()
      ret
    }
  }
}
.namespace Bad {
  .class interface public abstract auto ansi IB {
    .method public hidebysig newslot abstract virtual instance void M() cil managed {}
  }
  .class public auto ansi Base extends [System.Private.CoreLib]System.Object implements Bad.IB {
    .method public hidebysig newslot virtual instance void M() cil managed { ret }
  }
  .class public auto ansi Impl extends Bad.Base implements Bad.IB {
    .method public hidebysig virtual instance void M() cil managed { ret }
  }
  // InterfaceImpl names a class.
  .class public auto ansi ImplementsClass extends [System.Private.CoreLib]System.Object implements Bad.Impl {}
  // The parent is an interface.
  .class public auto ansi ExtendsInterface extends Bad.IB {}
  // A value type with a reference field and a field of its own type.
  .class public sequential sealed ansi SelfWithObject extends [System.Private.CoreLib]System.ValueType {
    .field public object o
    .field public valuetype Bad.SelfWithObject self
  }
  // A value type that contains itself and nothing else.
  .class public sequential sealed ansi Self extends [System.Private.CoreLib]System.ValueType {
    .field public valuetype Bad.Self self
  }
  // Two value types that contain each other.
  .class public sequential sealed ansi PingA extends [System.Private.CoreLib]System.ValueType {
    .field public valuetype Bad.PingB b
  }
  .class public sequential sealed ansi PingB extends [System.Private.CoreLib]System.ValueType {
    .field public valuetype Bad.PingA a
  }
  // struct Expand<T> { Expand<Expand<T>> f; }: every instance needs a deeper one.
  .class public sequential sealed ansi Expand`1<T> extends [System.Private.CoreLib]System.ValueType {
    .field public valuetype Bad.Expand`1<valuetype Bad.Expand`1<!0>> f
  }
  .class public auto ansi UsesExpand extends [System.Private.CoreLib]System.Object {
    .field public valuetype Bad.Expand`1<int32> e
  }
  // An InlineArray attribute whose blob carries no length.
  .class public sequential sealed ansi InlineNoLength extends [System.Private.CoreLib]System.ValueType {
    .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.InlineArrayAttribute::.ctor(int32) = (01 00)
    .field public int32 e
  }
  // A field of type !0 in a class that is not generic.
  .class public sequential ansi VarField extends [System.Private.CoreLib]System.Object {
    .field public !0 f
  }
  // A value type over its parameter that also holds a reference.
  .class public sequential sealed ansi GenRef`1<T> extends [System.Private.CoreLib]System.ValueType {
    .field public !0 v
    .field public object o
  }
  // A class that is not generic whose field is an instance over a parameter it does not declare.
  .class public auto ansi OpenInstanceField extends [System.Private.CoreLib]System.Object {
    .field public valuetype Bad.GenRef`1<!0> f
  }
  // Loaded before the damaged value type it holds, behind a reference field.
  .class public auto ansi RefThenUnaligned extends [System.Private.CoreLib]System.Object {
    .field public object first
    .field public valuetype Bad.UnalignedLater u
  }
  .class public explicit sealed ansi UnalignedLater extends [System.Private.CoreLib]System.ValueType {
    .field [12] public object o
  }
  // An enum over a reference, held by a packed class at an unaligned offset.
  .class public sequential ansi PackedHoldsBadEnum extends [System.Private.CoreLib]System.Object {
    .pack 1
    .field public object o
    .field public uint8 b
    .field public valuetype Bad.RefEnum e
  }
  .class public sealed RefEnum extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname object value__
  }
  // Classes of explicit layout whose parent's layout fails.
  .class public explicit ansi ExplicitChild extends Bad.UnalignedParent {
    .field [24] public int32 x
  }
  .class public explicit ansi UnalignedParent extends [System.Private.CoreLib]System.Object {
    .field [4] public object o
  }
  // A reference at an offset the collector cannot scan.
  .class public explicit sealed ansi UnalignedRef extends [System.Private.CoreLib]System.ValueType {
    .field [4] public object o
  }
  // A class holding that value type: it must not be laid out (nor its references scanned) as if it were valid.
  .class public auto ansi HoldsUnaligned extends [System.Private.CoreLib]System.Object {
    .field public valuetype Bad.UnalignedRef u
  }
  // A cycle through an explicit layout: the struct laid out inside it fails too.
  .class public explicit ansi sealed ExplicitLoop extends [System.Private.CoreLib]System.ValueType {
    .field [0] public object o
    .field [8] public valuetype Bad.SeqLoop b
  }
  .class public sequential ansi sealed SeqLoop extends [System.Private.CoreLib]System.ValueType {
    .field public valuetype Bad.ExplicitLoop a
  }
  // Two enums whose underlying types are each other, and a class holding one.
  .class public auto ansi sealed EnumA extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname valuetype Bad.EnumB value__
  }
  .class public auto ansi sealed EnumB extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname valuetype Bad.EnumA value__
  }
  .class public auto ansi HoldsEnumA extends [System.Private.CoreLib]System.Object {
    .field public valuetype Bad.EnumA e
  }
  // A field of type System.Void.
  .class public auto ansi VoidField extends [System.Private.CoreLib]System.Object {
    .field public void v
  }
  // An enum whose value field is an array of the enum.
  .class public auto ansi sealed OwnArray extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname valuetype Bad.OwnArray[] value__
  }
  // A generic enum whose value field's type is its type parameter, and a class holding an instance of it.
  .class public auto ansi sealed GenericEnum`1<T> extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname !T value__
  }
  .class public auto ansi HoldsGenericEnum extends [System.Private.CoreLib]System.Object {
    .field public valuetype Bad.GenericEnum`1<int64> e
  }
}

// Methods whose signatures the display code prints.
.namespace Display {
  .class public auto ansi Shown extends [System.Private.CoreLib]System.Object {
    .method public hidebysig instance void Mod(int32 modopt([Gone]Gone.Y) x) cil managed { ret }
    .method public hidebysig instance void Plain(int32 x) cil managed { ret }
    .method public hidebysig instance void Jump() cil managed {
      br L
      nop
      nop
      nop
    L:
      ret
    }
  }
}
.data D_RVA = bytearray (01 02 03 04)
