// Method-query and constraint fixture: overloads found by name, type
// initialisers (also of a generic definition), default constructors, base
// methods down a chain of overrides, through an abstract intermediate class
// and from a generic base instance; member references to a field and a
// method for ldtoken; generic parameters with each kind of constraint.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Queries { .ver 1:0:0:0 }

.namespace Q {
  .class public auto ansi Overloads extends [System.Private.CoreLib]System.Object {
    .method public instance void M() cil managed { ret }
    .method public instance void M(int32 a) cil managed { ret }
    .method public static void S(int32 a) cil managed { ret }
    .method public specialname rtspecialname instance void .ctor() cil managed { ret }
  }
  .class public auto ansi WithCctor extends [System.Private.CoreLib]System.Object {
    .method private specialname rtspecialname static void .cctor() cil managed { ret }
  }
  .class public auto ansi NoCctor extends [System.Private.CoreLib]System.Object {
    .method public static void Other() cil managed { ret }
  }
  .class public auto ansi GenCctor`1<T> extends [System.Private.CoreLib]System.Object {
    .field public static !0 Value
    .method private specialname rtspecialname static void .cctor() cil managed { ret }
  }
  .class public auto ansi NoDefault extends [System.Private.CoreLib]System.Object {
    .method public specialname rtspecialname instance void .ctor(int32 a) cil managed { ret }
  }
  .class public auto ansi PrivateDefault extends [System.Private.CoreLib]System.Object {
    .method private specialname rtspecialname instance void .ctor() cil managed { ret }
  }

  .class public auto ansi A1 extends [System.Private.CoreLib]System.Object {
    .method public hidebysig newslot virtual instance void Run() cil managed { ret }
    .method public specialname rtspecialname instance void .ctor() cil managed { ret }
  }
  .class public auto ansi A2 extends Q.A1 {
    .method public hidebysig virtual instance void Run() cil managed { ret }
    .method public specialname rtspecialname instance void .ctor() cil managed { ret }
  }
  .class public auto ansi A3 extends Q.A2 {
    .method public hidebysig virtual instance void Run() cil managed { ret }
    .method public hidebysig newslot virtual instance void Fresh() cil managed { ret }
  }
  .class public abstract auto ansi P0 extends [System.Private.CoreLib]System.Object {
    .method public hidebysig newslot abstract virtual instance void Go() cil managed { }
  }
  .class public abstract auto ansi P1 extends Q.P0 { }
  .class public auto ansi P2 extends Q.P1 {
    .method public hidebysig virtual instance void Go() cil managed { ret }
  }
  .class public auto ansi GB`1<T> extends [System.Private.CoreLib]System.Object {
    .field public static int32 Count
    .method public hidebysig newslot virtual instance void Get() cil managed { ret }
  }
  .class public auto ansi GD extends class Q.GB`1<int32> {
    .method public hidebysig virtual instance void Get() cil managed { ret }
    .method public static void Refs() cil managed {
      ldsfld int32 class Q.GB`1<int32>::Count
      pop
      ldnull
      call instance void class Q.GB`1<int32>::Get()
      ret
    }
  }

  .class public auto ansi NeedStruct`1<valuetype .ctor ([System.Private.CoreLib]System.ValueType) T>
      extends [System.Private.CoreLib]System.Object { }
  .class public auto ansi NeedClass`1<class T> extends [System.Private.CoreLib]System.Object { }
  .class public auto ansi NeedNew`1<.ctor T> extends [System.Private.CoreLib]System.Object { }
  .class public auto ansi NeedA1`1<(Q.A1) T> extends [System.Private.CoreLib]System.Object { }
  .class public auto ansi NeedSelf`1<(class Q.Holder`1<!0>) T> extends [System.Private.CoreLib]System.Object { }
  .class public auto ansi Holder`1<T> extends [System.Private.CoreLib]System.Object { }
  .class public auto ansi SelfHolder extends class Q.Holder`1<class Q.SelfHolder> { }
  .class public auto ansi SelfNew`1<T> extends class Q.NeedNew`1<class Q.SelfNew`1<!0>> {
    .method public specialname rtspecialname instance void .ctor() cil managed { ret }
  }
  .class public auto ansi Methods extends [System.Private.CoreLib]System.Object {
    .method public static void Pick<class T>() cil managed { ret }
  }
}
