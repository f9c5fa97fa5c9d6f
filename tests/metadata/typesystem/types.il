// Classes of every kind the creators make: classes, structs, enums, nested
// types, interfaces, generics with variance and constraints, delegates, the
// by-ref-like and inline-array attributes, and the malformed cases that must
// end in a load failure (parent cycles, a generic definition deriving from
// its own instance, an enum over itself, a reference to a missing assembly).
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly extern Missing { .ver 1:0:0:0 }
.assembly extern FwdA { .ver 1:0:0:0 }
.assembly Types { .ver 1:0:0:0 }

.namespace Fixtures {
  .class public auto ansi beforefieldinit Plain extends [System.Private.CoreLib]System.Object {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
  }
  .class public auto ansi beforefieldinit Derived extends Fixtures.Plain { }
  .class public auto ansi sealed beforefieldinit Leaf extends Fixtures.Derived { }
  .class public abstract auto ansi beforefieldinit AbstractBase extends [System.Private.CoreLib]System.Object { }
  .class public auto unicode beforefieldinit Wide extends [System.Private.CoreLib]System.Object { }

  .class interface public abstract auto ansi IShape { }
  .class interface public abstract auto ansi IColored implements Fixtures.IShape { }
  .class public auto ansi beforefieldinit Circle extends [System.Private.CoreLib]System.Object
         implements Fixtures.IShape, Fixtures.IColored { }

  .class public sequential ansi sealed beforefieldinit Point extends [System.Private.CoreLib]System.ValueType {
    .field public int32 x
    .field public int32 y
  }
  .class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname uint8 value__
    .field public static literal valuetype Fixtures.Color Red = uint8(1)
  }
  .class public auto ansi sealed Big extends [System.Private.CoreLib]System.Enum {
    .field public static literal valuetype Fixtures.Big One = int64(1)
    .field public specialname rtspecialname int64 value__
  }
  .class public auto ansi sealed SelfEnum extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname valuetype Fixtures.SelfEnum value__
  }
  .class public auto ansi sealed NoValueEnum extends [System.Private.CoreLib]System.Enum {
    .field public static int32 notTheValue
  }

  .class public auto ansi beforefieldinit Outer extends [System.Private.CoreLib]System.Object {
    .class nested public auto ansi beforefieldinit Inner extends [System.Private.CoreLib]System.Object {
      .class nested public auto ansi beforefieldinit Deeper extends [System.Private.CoreLib]System.Object { }
    }
    .class nested public sequential ansi sealed InnerStruct extends [System.Private.CoreLib]System.ValueType {
      .field public int32 v
    }
  }
  .class public auto ansi beforefieldinit OuterLike extends [System.Private.CoreLib]System.Object {
    .class nested public auto ansi beforefieldinit Inner extends [System.Private.CoreLib]System.Object { }
  }

  .class public auto ansi beforefieldinit 'Generic`1'<T> extends [System.Private.CoreLib]System.Object {
    .field public !T item
  }
  .class public auto ansi beforefieldinit 'Pair`2'<K, V> extends [System.Private.CoreLib]System.Object { }
  .class public auto ansi beforefieldinit 'GenDerived`1'<T> extends class Fixtures.'Generic`1'<!T[]> { }
  .class public auto ansi beforefieldinit 'SelfRef`1'<T>
         extends class Fixtures.'Generic`1'<class Fixtures.'SelfRef`1'<!T>> { }
  .class public auto ansi beforefieldinit 'BadSelf`1'<T> extends class Fixtures.'BadSelf`1'<int32> { }
  .class public sequential ansi sealed beforefieldinit 'Holder`1'<T> extends [System.Private.CoreLib]System.ValueType {
    .field public !T 'value'
  }
  .class public auto ansi sealed 'GenEnum`1'<T> extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int16 value__
  }
  .class interface public abstract auto ansi 'ICovariant`1'<+T> { }
  .class interface public abstract auto ansi 'IContravariant`1'<-T> { }
  .class public auto ansi beforefieldinit 'Constrained`1'<(Fixtures.IShape, Fixtures.Plain) T>
         extends [System.Private.CoreLib]System.Object { }
  .class public auto ansi beforefieldinit 'ClassFirst`1'<(Fixtures.Plain, Fixtures.IShape) T>
         extends [System.Private.CoreLib]System.Object { }
  .class public auto ansi beforefieldinit 'StructConstrained`1'<valuetype .ctor ([System.Private.CoreLib]System.ValueType) T>
         extends [System.Private.CoreLib]System.Object { }
  .class public auto ansi beforefieldinit 'CyclicConstraints`2'<(!U) T, (!T) U>
         extends [System.Private.CoreLib]System.Object { }

  .class public auto ansi beforefieldinit CycleA extends Fixtures.CycleB { }
  .class public auto ansi beforefieldinit CycleB extends Fixtures.CycleA { }
  .class public auto ansi beforefieldinit SelfParent extends Fixtures.SelfParent { }
  .class interface public abstract auto ansi ICycle1 implements Fixtures.ICycle2 { }
  .class interface public abstract auto ansi ICycle2 implements Fixtures.ICycle1 { }
  .class public auto ansi beforefieldinit FromMissing extends [Missing]Nowhere.Thing { }
  .class public auto ansi beforefieldinit FromAbsent extends [System.Private.CoreLib]System.NoSuchType { }
  .class public auto ansi beforefieldinit Forwarded extends [FwdA]Fwd.Target { }

  .class public auto ansi sealed MyDelegate extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(string s) runtime managed { }
  }
  .class public sequential ansi sealed beforefieldinit RefLike extends [System.Private.CoreLib]System.ValueType {
    .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.IsByRefLikeAttribute::.ctor() = ( 01 00 00 00 )
    .field public int32 a
  }
  .class public sequential ansi sealed beforefieldinit Four extends [System.Private.CoreLib]System.ValueType {
    .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.InlineArrayAttribute::.ctor(int32) = ( 01 00 04 00 00 00 00 00 )
    .field public int32 first
  }

  .class public auto ansi beforefieldinit Methods extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static void Generic<T>(!!T x) cil managed { ret }
    .method public hidebysig static int32 Sum(int32 a, string b) cil managed { ldc.i4.0 ret }
    .method public hidebysig instance void Overload(object o, bool& taken) cil managed { ret }
    .method public hidebysig instance void Overload(object o) cil managed { ret }
    .method public hidebysig static native int Pointers(int32*& p, int32[,] grid, class Fixtures.'Pair`2'<int32, string> pair) cil managed { ldc.i4.0 conv.i ret }
    .method public hidebysig static void 'Every'() cil managed {
      .maxstack 8
      .locals init (int32 V_0)
      nop
      ldc.i4.s   -5
      ldc.i4     100000
      ldc.i8     1234567890123
      ldc.r4     1.5
      ldc.r8     2.25
      pop
      pop
      pop
      pop
      pop
      ldarg.0
      ldloc.s    V_0
      ldloca     V_0
      ldstr      "hi there"
      pop
      ldtoken    Fixtures.Plain
      pop
      ldsfld     int32 Fixtures.Statics::count
      switch     (L1, L2)
      br.s       L1
    L1: call       int32 Fixtures.Methods::Sum(int32, string)
      brtrue     L2
    L2: ret
    }
  }
  .class public auto ansi beforefieldinit Statics extends [System.Private.CoreLib]System.Object {
    .field public static int32 count
  }
}

.class public auto ansi beforefieldinit Global extends [System.Private.CoreLib]System.Object { }
