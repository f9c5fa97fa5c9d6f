// Calls, fields, string literals and memory opcodes the front end
// translates: each call form, instance and static fields, the store paths
// with and without write barriers, indirect and block accesses.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly calls { .ver 1:0:0:0 }

.namespace Front {
  .class interface public abstract auto ansi IShape {
    .method public hidebysig newslot abstract virtual instance int32 Area() cil managed {}
  }
  .class public auto ansi beforefieldinit Base extends [System.Private.CoreLib]System.Object implements Front.IShape {
    .method public hidebysig newslot virtual instance int32 Get() cil managed { .maxstack 1 ldc.i4.1 ret }
    .method public hidebysig newslot virtual final instance int32 Area() cil managed { .maxstack 1 ldc.i4.2 ret }
    .method public hidebysig newslot virtual instance !!T Pick<T>(!!T x) cil managed { .maxstack 1 ldarg.1 ret }
    .method private hidebysig instance int32 Secret() cil managed { .maxstack 1 ldc.i4.3 ret }
  }
  .class public auto ansi sealed beforefieldinit Sealed extends Front.Base {
    .method public hidebysig virtual instance int32 Get() cil managed { .maxstack 1 ldc.i4.4 ret }
  }
  .class public auto ansi sealed Callback extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
    .method public hidebysig newslot virtual instance int32 Invoke(int32 x) runtime managed {}
  }
  .class public sequential ansi sealed beforefieldinit Small extends [System.Private.CoreLib]System.ValueType {
    .field public int32 a
    .field public int32 b
    .field public int32 c
  }
  .class public sequential ansi sealed beforefieldinit WithRef extends [System.Private.CoreLib]System.ValueType {
    .field public int64 a
    .field public object o
    .field public int64 b
  }
  .class public sequential ansi sealed beforefieldinit Big extends [System.Private.CoreLib]System.ValueType {
    .field public object o
    .field public int64 a
    .field public int64 b
    .field public int64 c
    .field public int64 d
    .field public int64 e
  }
  .class public auto ansi beforefieldinit Holder extends [System.Private.CoreLib]System.Object {
    .field public int32 i
    .field public object o
    .field public float32 f
    .field public valuetype Front.WithRef w
    .field public static int32 s
    .field public static object so
    .field public static float32 sf
    .field private int32 secret
    .field public static int32 ts
    .custom instance void [System.Private.CoreLib]System.ThreadStaticAttribute::.ctor() = ( 01 00 00 00 )
  }
  // Static constructors that each read the next class's static: running
  // them at compile time nests compiles.
  .class public auto ansi beforefieldinit Chain0 extends [System.Private.CoreLib]System.Object {
    .field public static int32 x
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      .maxstack 2
      ldsfld int32 Front.Chain1::x
      ldc.i4.1
      add
      stsfld int32 Front.Chain0::x
      ret
    }
  }
  .class public auto ansi beforefieldinit Chain1 extends [System.Private.CoreLib]System.Object {
    .field public static int32 x
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      .maxstack 2
      ldsfld int32 Front.Chain2::x
      ldc.i4.1
      add
      stsfld int32 Front.Chain1::x
      ret
    }
  }
  .class public auto ansi beforefieldinit Chain2 extends [System.Private.CoreLib]System.Object {
    .field public static int32 x
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      .maxstack 2
      ldsfld int32 Front.Chain3::x
      ldc.i4.1
      add
      stsfld int32 Front.Chain2::x
      ret
    }
  }
  .class public auto ansi beforefieldinit Chain3 extends [System.Private.CoreLib]System.Object {
    .field public static int32 x
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      .maxstack 2
      ldsfld int32 Front.Chain4::x
      ldc.i4.1
      add
      stsfld int32 Front.Chain3::x
      ret
    }
  }
  .class public auto ansi beforefieldinit Chain4 extends [System.Private.CoreLib]System.Object {
    .field public static int32 x
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      .maxstack 2
      ldsfld int32 Front.Chain5::x
      ldc.i4.1
      add
      stsfld int32 Front.Chain4::x
      ret
    }
  }
  .class public auto ansi beforefieldinit Chain5 extends [System.Private.CoreLib]System.Object {
    .field public static int32 x
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      .maxstack 2
      ldsfld int32 Front.Chain6::x
      ldc.i4.1
      add
      stsfld int32 Front.Chain5::x
      ret
    }
  }
  .class public auto ansi beforefieldinit Chain6 extends [System.Private.CoreLib]System.Object {
    .field public static int32 x
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      .maxstack 2
      ldsfld int32 Front.Chain7::x
      ldc.i4.1
      add
      stsfld int32 Front.Chain6::x
      ret
    }
  }
  .class public auto ansi beforefieldinit Chain7 extends [System.Private.CoreLib]System.Object {
    .field public static int32 x
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      .maxstack 2
      ldsfld int32 Front.Chain8::x
      ldc.i4.1
      add
      stsfld int32 Front.Chain7::x
      ret
    }
  }
  .class public auto ansi beforefieldinit Chain8 extends [System.Private.CoreLib]System.Object {
    .field public static int32 x
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      .maxstack 2
      ldsfld int32 Front.Chain9::x
      ldc.i4.1
      add
      stsfld int32 Front.Chain8::x
      ret
    }
  }
  .class public auto ansi beforefieldinit Chain9 extends [System.Private.CoreLib]System.Object {
    .field public static int32 x
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      .maxstack 2
      ldc.i4.s 9
      stsfld int32 Front.Chain9::x
      ret
    }
  }
  // A class whose static constructor fails when it runs.
  .class public auto ansi beforefieldinit Failing extends [System.Private.CoreLib]System.Object {
    .field public static int32 x
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      .maxstack 1
      ldnull
      throw
    }
  }
  .class public auto ansi beforefieldinit Calls extends [System.Private.CoreLib]System.Object {
    .method public static int32 Add(int32 a, int32 b) cil managed { .maxstack 2 ldarg.0 ldarg.1 add ret }
    .method public static void Nop() cil managed { .maxstack 1 ret }
    .method public static int32 Fib(int32 n) cil managed {
      .maxstack 3
      ldarg.0
      ldc.i4.2
      bge.s REC
      ldarg.0
      ret
    REC:
      ldarg.0
      ldc.i4.1
      sub
      call int32 Front.Calls::Fib(int32)
      ldarg.0
      ldc.i4.2
      sub
      call int32 Front.Calls::Fib(int32)
      add
      ret
    }

    // --- Call forms.
    .method public static int32 CallDirect() cil managed {
      .maxstack 2
      ldc.i4.1
      ldc.i4.2
      call int32 Front.Calls::Add(int32, int32)
      ret
    }
    .method public static int32 CallCheckThis(class Front.Sealed s) cil managed {
      .maxstack 1
      ldarg.0
      callvirt instance int32 Front.Sealed::Get()
      ret
    }
    .method public static int32 CallVirtual(class Front.Base b) cil managed {
      .maxstack 1
      ldarg.0
      callvirt instance int32 Front.Base::Get()
      ret
    }
    .method public static int32 CallInterface(class Front.IShape s) cil managed {
      .maxstack 1
      ldarg.0
      callvirt instance int32 Front.IShape::Area()
      ret
    }
    .method public static int32 CallGenericVirtual(class Front.Base b) cil managed {
      .maxstack 2
      ldarg.0
      ldc.i4.7
      callvirt instance !!0 Front.Base::Pick<int32>(!!0)
      ret
    }
    // A private method of another class: the call site throws when reached.
    .method public static int32 CallPrivate(class Front.Base b) cil managed {
      .maxstack 1
      ldarg.0
      call instance int32 Front.Base::Secret()
      ret
    }
    .method public static int32 CallI(native int f) cil managed {
      .maxstack 3
      ldc.i4.1
      ldc.i4.2
      ldarg.0
      calli int32(int32, int32)
      ret
    }
    // `tail. calli`: through the register and out; a by-reference argument
    // refuses it, and the call is an ordinary one.
    .method public static int32 TailCallI(native int f) cil managed {
      .maxstack 3
      ldc.i4.1
      ldc.i4.2
      ldarg.0
      tail.
      calli int32(int32, int32)
      ret
    }
    .method public static int32 TailCallIByRef(native int f, int32& p) cil managed {
      .maxstack 2
      ldarg.1
      ldarg.0
      tail.
      calli int32(int32&)
      ret
    }
    // A small result is widened: the callee's uint8.
    .method public static uint8 Byte() cil managed { .maxstack 1 ldc.i4 300 ret }
    .method public static int32 CallByte() cil managed { .maxstack 1 call uint8 Front.Calls::Byte() ret }
    // A value-type result gets a local and its address.
    .method public static valuetype Front.Small MakeSmall() cil managed {
      .maxstack 1
      .locals init (valuetype Front.Small v)
      ldloc.0
      ret
    }
    .method public static int32 CallMakeSmall() cil managed {
      .maxstack 1
      call valuetype Front.Small Front.Calls::MakeSmall()
      ldfld int32 Front.Small::b
      ret
    }
    // A double argument where a float32 parameter is: narrowed.
    .method public static void TakeSingle(float32 f) cil managed { .maxstack 1 ret }
    .method public static void CallTakeSingle() cil managed {
      .maxstack 1
      ldc.r8 1.5
      call void Front.Calls::TakeSingle(float32)
      ret
    }

    // A helper without `ret` never returns; one that returns is an ordinary call.
    .method public static void CallThrowHelper() cil managed {
      .maxstack 1
      call void [System.Private.CoreLib]System.ThrowHelper::ThrowInvalidOperationException()
      ret
    }
    .method public static void CallThrowIfNull(object o) cil managed {
      .maxstack 1
      ldarg.0
      call void [System.Private.CoreLib]System.ThrowHelper::ThrowIfNull(object)
      ret
    }

    // --- Fields.
    .method public static int32 LoadField(class Front.Holder h) cil managed {
      .maxstack 1
      ldarg.0
      ldfld int32 Front.Holder::i
      ret
    }
    .method public static void StoreField(class Front.Holder h, int32 v) cil managed {
      .maxstack 2
      ldarg.0
      ldarg.1
      stfld int32 Front.Holder::i
      ret
    }
    .method public static void StoreRef(class Front.Holder h, object o) cil managed {
      .maxstack 2
      ldarg.0
      ldarg.1
      stfld object Front.Holder::o
      ret
    }
    .method public static void StoreNullRef(class Front.Holder h) cil managed {
      .maxstack 2
      ldarg.0
      ldnull
      stfld object Front.Holder::o
      ret
    }
    .method public static void VolatileStore(class Front.Holder h) cil managed {
      .maxstack 2
      ldarg.0
      ldc.i4.1
      volatile.
      stfld int32 Front.Holder::i
      ret
    }
    .method public static native int FieldAddress(class Front.Holder h) cil managed {
      .maxstack 1
      ldarg.0
      ldflda int32 Front.Holder::i
      conv.i
      ret
    }
    .method public static int32 StaticRoundTrip(int32 v) cil managed {
      .maxstack 1
      ldarg.0
      stsfld int32 Front.Holder::s
      ldsfld int32 Front.Holder::s
      ret
    }
    .method public static void StoreStaticRef(object o) cil managed {
      .maxstack 1
      ldarg.0
      stsfld object Front.Holder::so
      ret
    }
    .method public static void StoreStaticNull() cil managed {
      .maxstack 1
      ldnull
      stsfld object Front.Holder::so
      ret
    }
    // A double stored into float32 static and instance fields is narrowed.
    .method public static void StoreSingles(class Front.Holder h) cil managed {
      .maxstack 2
      ldc.r8 2.5
      stsfld float32 Front.Holder::sf
      ldarg.0
      ldc.r8 2.5
      stfld float32 Front.Holder::f
      ret
    }
    // ldfld through an instance opcode on a static field loads the static.
    .method public static int32 StaticThroughInstance(class Front.Holder h) cil managed {
      .maxstack 1
      ldarg.0
      ldfld int32 Front.Holder::s
      ret
    }

    .method public static int32 ReadChain() cil managed { .maxstack 1 ldsfld int32 Front.Chain0::x ret }
    .method public static int32 ReadFailing() cil managed { .maxstack 1 ldsfld int32 Front.Failing::x ret }

    .method public static int32 ReadThreadStatic() cil managed { .maxstack 1 ldsfld int32 Front.Holder::ts ret }

    .method public static int32 CallDelegate(class Front.Callback d) cil managed {
      .maxstack 2
      ldarg.0
      ldc.i4.3
      callvirt instance int32 Front.Callback::Invoke(int32)
      ret
    }
    .method public static int32 ReadSecret(class Front.Holder h) cil managed {
      .maxstack 1
      ldarg.0
      ldfld int32 Front.Holder::secret
      ret
    }

    // --- Strings.
    .method public static bool SameLiteral() cil managed {
      .maxstack 2
      ldstr "same"
      ldstr "same"
      ceq
      ret
    }
    .method public static void ThrowLiteral() cil managed {
      .maxstack 1
      ldstr "cold"
      throw
    }

    // --- Store paths: references stored through each opcode.
    .method public static void StindRef(object& p, object o) cil managed {
      .maxstack 2
      ldarg.0
      ldarg.1
      stind.ref
      ret
    }
    .method public static void StindNull(object& p) cil managed {
      .maxstack 2
      ldarg.0
      ldnull
      stind.ref
      ret
    }
    .method public static void StobjRef(object& p, object o) cil managed {
      .maxstack 2
      ldarg.0
      ldarg.1
      stobj [System.Private.CoreLib]System.Object
      ret
    }
    .method public static void StobjNull(object& p) cil managed {
      .maxstack 2
      ldarg.0
      ldnull
      stobj [System.Private.CoreLib]System.Object
      ret
    }
    .method public static void CpobjRef(object& d, object& s) cil managed {
      .maxstack 2
      ldarg.0
      ldarg.1
      cpobj [System.Private.CoreLib]System.Object
      ret
    }
    // A struct with a reference in its middle word copied into the heap:
    // a barrier after the second word's store.
    .method public static void CopyWithRefToHeap(class Front.Holder h, valuetype Front.WithRef& s) cil managed {
      .maxstack 2
      ldarg.0
      ldflda valuetype Front.WithRef Front.Holder::w
      ldarg.1
      cpobj Front.WithRef
      ret
    }
    // The same copy into a local: no barrier.
    .method public static void CopyWithRefToStack(valuetype Front.WithRef& s) cil managed {
      .maxstack 2
      .locals init (valuetype Front.WithRef l)
      ldloca.s 0
      ldarg.0
      cpobj Front.WithRef
      ret
    }
    // 48 bytes with a reference: the collector's range copy.
    .method public static void CopyBig(valuetype Front.Big& d, valuetype Front.Big& s) cil managed {
      .maxstack 2
      ldarg.0
      ldarg.1
      cpobj Front.Big
      ret
    }

    // --- Indirect loads and stores, blocks.
    .method public static int32 LoadIndirect(int32& p) cil managed {
      .maxstack 1
      ldarg.0
      ldind.i4
      ret
    }
    .method public static void StoreR4Indirect(float32& p) cil managed {
      .maxstack 2
      ldarg.0
      ldc.r8 0.5
      stind.r4
      ret
    }
    .method public static int64 UnalignedLoad(native int p) cil managed {
      .maxstack 1
      ldarg.0
      unaligned. 1
      ldind.i8
      ret
    }
    .method public static void Cpblk0(native int d, native int s) cil managed { .maxstack 3 ldarg.0 ldarg.1 ldc.i4.0 cpblk ret }
    .method public static void Cpblk7(native int d, native int s) cil managed { .maxstack 3 ldarg.0 ldarg.1 ldc.i4.7 cpblk ret }
    .method public static void Cpblk128(native int d, native int s) cil managed { .maxstack 3 ldarg.0 ldarg.1 ldc.i4 128 cpblk ret }
    .method public static void Cpblk129(native int d, native int s) cil managed { .maxstack 3 ldarg.0 ldarg.1 ldc.i4 129 cpblk ret }
    .method public static void CpblkHuge(native int d, native int s) cil managed { .maxstack 3 ldarg.0 ldarg.1 ldc.i4.m1 cpblk ret }
    .method public static void VolatileCpblk16(native int d, native int s) cil managed {
      .maxstack 3
      ldarg.0
      ldarg.1
      ldc.i4.s 16
      volatile.
      cpblk
      ret
    }
    .method public static void Initblk7(native int d) cil managed { .maxstack 3 ldarg.0 ldc.i4.0 ldc.i4.7 initblk ret }
    .method public static void InitblkHuge(native int d) cil managed { .maxstack 3 ldarg.0 ldc.i4.0 ldc.i4.m1 initblk ret }
    .method public static void InitblkValue(native int d, int32 v) cil managed { .maxstack 3 ldarg.0 ldarg.1 ldc.i4.8 initblk ret }
    .method public static void InitSmall(valuetype Front.Small& p) cil managed {
      .maxstack 1
      ldarg.0
      initobj Front.Small
      ret
    }
  }
}

// A comparer class that only looks like the core library's: its default
// instance gives the call's result no exact class.
.namespace System.Collections.Generic {
  .class public abstract auto ansi beforefieldinit 'EqualityComparer`1'<T> extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static class System.Collections.Generic.'EqualityComparer`1'<!T> get_Default() cil managed {
      .maxstack 1
      ldnull
      ret
    }
    .method public hidebysig newslot abstract virtual instance bool Equals(!T x, !T y) cil managed {}
  }
}

.namespace Front {
  // Equatable to itself: the core library's default comparer of it is known.
  .class public sequential ansi sealed beforefieldinit Pt extends [System.Private.CoreLib]System.ValueType
         implements class [System.Private.CoreLib]System.'IEquatable`1'<valuetype Front.Pt> {
    .field public int32 x
    .method public hidebysig newslot virtual final instance bool Equals(valuetype Front.Pt other) cil managed {
      .maxstack 2
      ldarg.0
      ldfld int32 Front.Pt::x
      ldarga.s other
      ldfld int32 Front.Pt::x
      ceq
      ret
    }
  }
  .class public auto ansi beforefieldinit CallResults extends [System.Private.CoreLib]System.Object {
    // The default comparer of an equatable type: Equals is called directly.
    .method public static bool SameByCoreDefault(valuetype Front.Pt a, valuetype Front.Pt b) cil managed {
      .maxstack 3
      call class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<!0> class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<valuetype Front.Pt>::get_Default()
      ldarg.0
      ldarg.1
      callvirt instance bool class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<valuetype Front.Pt>::Equals(!0, !0)
      ret
    }
    // int32 is not equatable to itself in this library: the call stays virtual.
    .method public static bool SameIntByCoreDefault(int32 a, int32 b) cil managed {
      .maxstack 3
      call class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<!0> class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<int32>::get_Default()
      ldarg.0
      ldarg.1
      callvirt instance bool class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<int32>::Equals(!0, !0)
      ret
    }
    .method public static bool SameByDefault(int32 a, int32 b) cil managed {
      .maxstack 3
      call class System.Collections.Generic.'EqualityComparer`1'<!0> class System.Collections.Generic.'EqualityComparer`1'<int32>::get_Default()
      ldarg.0
      ldarg.1
      callvirt instance bool class System.Collections.Generic.'EqualityComparer`1'<int32>::Equals(!0, !0)
      ret
    }
  }
}
