// Interfaces whose own MethodImpl rows are malformed, and virtual methods
// that cannot be loaded, beside well-formed default-interface overrides that
// must keep loading. The classes of the namespace Bad fail; every other
// class loads.
.assembly extern System.Private.CoreLib {}
.assembly extern Gone {}
.assembly HostileLoading {}
.module HostileLoading.dll

.namespace Good {
  .class interface public abstract auto ansi IBase {
    .method public hidebysig newslot abstract virtual instance void M() cil managed {}
  }
  // A default implementation of the base interface's method.
  .class interface public abstract auto ansi IDerived implements Good.IBase {
    .method private hidebysig final virtual instance void Good.IBase.M() cil managed { .override Good.IBase::M ret }
  }
  .class public auto ansi UsesDefault extends [System.Private.CoreLib]System.Object implements Good.IDerived, Good.IBase {}

  .class interface public abstract auto ansi IGenBase`1<T> {
    .method public hidebysig newslot abstract virtual instance !0 Get() cil managed {}
  }
  .class interface public abstract auto ansi IGenDerived`1<T> implements class Good.IGenBase`1<!0> {
    .method private hidebysig final virtual instance !0 Get() cil managed {
      .override method instance !0 class Good.IGenBase`1<!0>::Get()
      ldnull throw
    }
  }
  .class public auto ansi UsesGenericDefault extends [System.Private.CoreLib]System.Object
      implements class Good.IGenDerived`1<string>, class Good.IGenBase`1<string> {}

  .class public auto ansi Unrelated extends [System.Private.CoreLib]System.Object {
    .field public int32 state
    .method public hidebysig newslot virtual instance void Y() cil managed { ret }
    .method public hidebysig static void S() cil managed { ret }
  }
  .class interface public abstract auto ansi IOther {
    .method public hidebysig newslot abstract virtual instance void O() cil managed {}
  }
  // Re-abstracts the base interface's method: the re-abstraction has no slot of its own.
  .class interface public abstract auto ansi IReabstracts implements Good.IBase {
    .method private hidebysig abstract virtual final instance void Good.IBase.M() cil managed { .override Good.IBase::M }
  }
  .class interface public abstract auto ansi IPlain {
    .method public hidebysig instance void NotVirtual() cil managed { ret }
  }
}

.namespace Bad {
  // The body is a method of a class the interface knows nothing of.
  .class interface public abstract auto ansi IForeignBody implements Good.IBase {
    .override method instance void Good.IBase::M() with method instance void Good.Unrelated::Y()
  }
  .class public auto ansi ForeignBody extends [System.Private.CoreLib]System.Object implements Bad.IForeignBody, Good.IBase {}

  // The body is a method of the class that implements the interface.
  .class interface public abstract auto ansi IImplementerBody implements Good.IBase {
    .override method instance void Good.IBase::M() with method instance void Bad.ImplementerBody::X()
  }
  .class public auto ansi ImplementerBody extends [System.Private.CoreLib]System.Object implements Bad.IImplementerBody, Good.IBase {
    .method public hidebysig newslot virtual instance void X() cil managed { ret }
  }

  // A static body for an instance method.
  .class interface public abstract auto ansi IStaticBody implements Good.IBase {
    .method public hidebysig static void S() cil managed { ret }
    .override method instance void Good.IBase::M() with method void Bad.IStaticBody::S()
  }
  .class public auto ansi StaticBody extends [System.Private.CoreLib]System.Object implements Bad.IStaticBody, Good.IBase {}

  // The declaration is not virtual.
  .class interface public abstract auto ansi INotVirtual implements Good.IPlain {
    .method private hidebysig final virtual instance void Good.IPlain.NotVirtual() cil managed {
      .override Good.IPlain::NotVirtual
      ret
    }
  }
  .class public auto ansi NotVirtual extends [System.Private.CoreLib]System.Object implements Bad.INotVirtual, Good.IPlain {}

  // The declaration belongs to an interface this one does not extend (the class implements both).
  .class interface public abstract auto ansi INotExtended {
    .method private hidebysig final virtual instance void Good.IOther.O() cil managed { .override Good.IOther::O ret }
  }
  .class public auto ansi NotExtended extends [System.Private.CoreLib]System.Object implements Bad.INotExtended, Good.IOther {}

  // The declaration is the re-abstraction, which has no slot to override.
  .class public auto ansi OverridesReabstraction extends [System.Private.CoreLib]System.Object
      implements Good.IReabstracts, Good.IBase {
    .method public hidebysig newslot virtual final instance void X() cil managed {
      .override method instance void Good.IReabstracts::'Good.IBase.M'()
      ret
    }
  }
  // A virtual generic method whose constraint names a missing assembly cannot
  // be loaded: the vtable cannot give it (or the methods after it) a slot.
  .class public auto ansi MissingConstraint extends [System.Private.CoreLib]System.Object {
    .method public hidebysig newslot virtual instance void G<class ([Gone]Gone.X) T>() cil managed { ret }
    .method public hidebysig newslot virtual instance void N() cil managed { ret }
  }
  .class public auto ansi OverridesPastMissing extends Bad.MissingConstraint {
    .method public hidebysig newslot virtual instance void N2() cil managed { .override Bad.MissingConstraint::N ret }
  }
  .class public auto ansi OverridesPastMissingByName extends Bad.MissingConstraint {
    .method public hidebysig virtual instance void N() cil managed { ret }
  }
  .class interface public abstract auto ansi IMissingConstraint {
    .method public hidebysig newslot abstract virtual instance void G<class ([Gone]Gone.X) T>() cil managed {}
    .method public hidebysig newslot abstract virtual instance void N() cil managed {}
  }
  .class public auto ansi ImplementsMissing extends [System.Private.CoreLib]System.Object implements Bad.IMissingConstraint {
    .method public hidebysig newslot virtual instance void N() cil managed { ret }
  }
}
