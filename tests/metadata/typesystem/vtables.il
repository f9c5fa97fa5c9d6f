// Vtable cases: implicit overrides and new slots, explicit overrides
// (.override), interfaces implemented by name, explicitly, re-declared or
// only inherited, default interface methods and their conflicts, covariant
// returns, abstract slots, the override errors, and a class that shares its
// parent's vtable.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Vtables { .ver 1:0:0:0 }

.namespace V {
  .class public auto ansi Base extends [System.Private.CoreLib]System.Object {
    .method public hidebysig newslot virtual instance string Name() cil managed { ldnull ret }
    .method public hidebysig newslot virtual instance void Hidden() cil managed { ret }
    .method public hidebysig instance void NonVirtual() cil managed { ret }
  }
  .class public auto ansi Derived extends V.Base {
    .method public hidebysig virtual instance string Name() cil managed { ldnull ret }
    .method public hidebysig newslot virtual instance void Hidden() cil managed { ret }
  }
  .class public auto ansi Renamed extends V.Base {
    .method public hidebysig newslot virtual instance string OtherName() cil managed {
      .override V.Base::Name
      ldnull ret
    }
  }
  .class public auto ansi NoNew extends V.Base {
    .method public hidebysig instance void Plain() cil managed { ret }
  }

  .class interface public abstract auto ansi IShape {
    .method public hidebysig newslot abstract virtual instance int32 Area() cil managed { }
  }
  .class public auto ansi Square extends [System.Private.CoreLib]System.Object implements V.IShape {
    .method public hidebysig virtual instance int32 Area() cil managed { ldc.i4.1 ret }
  }
  .class public auto ansi Cube extends V.Square {
    .method public hidebysig newslot virtual instance int32 Area() cil managed { ldc.i4.2 ret }
  }
  .class public auto ansi Cube2 extends V.Square implements V.IShape {
    .method public hidebysig newslot virtual instance int32 Area() cil managed { ldc.i4.3 ret }
  }
  .class public auto ansi Explicit extends [System.Private.CoreLib]System.Object implements V.IShape {
    .method private hidebysig newslot virtual final instance int32 V.IShape.Area() cil managed {
      .override V.IShape::Area
      ldc.i4.4 ret
    }
  }
  .class public auto ansi Missing extends [System.Private.CoreLib]System.Object implements V.IShape { }

  .class interface public abstract auto ansi IGreeter {
    .method public hidebysig newslot virtual instance string Greet() cil managed { ldnull ret }
  }
  .class public auto ansi UsesDefault extends [System.Private.CoreLib]System.Object implements V.IGreeter { }

  .class interface public abstract auto ansi IBase {
    .method public hidebysig newslot abstract virtual instance void M() cil managed { }
  }
  .class interface public abstract auto ansi I1 implements V.IBase {
    .method private hidebysig final virtual instance void V.IBase.M() cil managed { .override V.IBase::M ret }
  }
  .class interface public abstract auto ansi I2 implements V.IBase {
    .method private hidebysig final virtual instance void V.IBase.M() cil managed { .override V.IBase::M ret }
  }
  .class interface public abstract auto ansi I3 implements V.I1 {
    .method private hidebysig final virtual instance void V.IBase.M() cil managed { .override V.IBase::M ret }
  }
  .class public auto ansi Conflict extends [System.Private.CoreLib]System.Object implements V.I1, V.I2 { }
  .class public auto ansi MostDerived extends [System.Private.CoreLib]System.Object implements V.I1, V.I3 { }

  .class public auto ansi CovBase extends [System.Private.CoreLib]System.Object {
    .method public hidebysig newslot virtual instance object Get() cil managed { ldnull ret }
  }
  .class public auto ansi CovDerived extends V.CovBase {
    .method public hidebysig virtual instance string Get() cil managed {
      .override method instance object V.CovBase::Get()
      ldnull ret
    }
  }
  .class public auto ansi CovMore extends V.CovDerived {
    .method public hidebysig virtual instance string Get() cil managed { ldnull ret }
  }
  .class public auto ansi CovBad extends V.CovBase {
    .method public hidebysig virtual instance int32 Get() cil managed {
      .override method instance object V.CovBase::Get()
      ldc.i4.0 ret
    }
  }

  .class public abstract auto ansi AbsBase extends [System.Private.CoreLib]System.Object {
    .method public hidebysig newslot abstract virtual instance void Run() cil managed { }
  }
  .class public auto ansi Incomplete extends V.AbsBase { }
  .class public auto ansi Complete extends V.AbsBase {
    .method public hidebysig virtual instance void Run() cil managed { ret }
  }

  .class public auto ansi BadBody extends V.Base {
    .method public hidebysig instance string NotVirtual() cil managed { .override V.Base::Name ldnull ret }
  }
  .class public auto ansi BadDecl extends V.Base {
    .method public hidebysig virtual instance void Other() cil managed { .override V.Base::NonVirtual ret }
  }
  .class public auto ansi 'GenBase`1'<T> extends [System.Private.CoreLib]System.Object {
    .method public hidebysig newslot virtual instance !T Value() cil managed { ldnull throw }
  }
  .class public auto ansi IntValue extends class V.'GenBase`1'<int32> {
    .method public hidebysig virtual instance int32 Value() cil managed { ldc.i4.0 ret }
  }
}

// Assignability cases: variance, an enum over Int32, and generic parameters
// whose constraints form a cycle.
.namespace A {
  .class interface public abstract auto ansi 'ICo`1'<+T> { }
  .class interface public abstract auto ansi 'IContra`1'<-T> { }
  .class interface public abstract auto ansi 'IInv`1'<T> { }
  .class public auto ansi CoString extends [System.Private.CoreLib]System.Object implements class A.'ICo`1'<string> { }
  .class public auto ansi sealed IntEnum extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int32 value__
  }
  .class public auto ansi 'Cycle`3'<(!U) T, (!T) U, (class [System.Private.CoreLib]System.String) X>
         extends [System.Private.CoreLib]System.Object { }
  .class interface public abstract auto ansi ICycleA implements A.ICycleB { }
  .class interface public abstract auto ansi ICycleB implements A.ICycleA { }
  .class public auto ansi 'RefParam`1'<class T> extends [System.Private.CoreLib]System.Object { }
}
