// Value types and generic methods whose gsharedvt transitions the tests
// examine: small and large structs, structs that cannot be packed into a
// value tuple, and signatures that differ only in what normalisation erases.
.assembly extern System.Private.CoreLib {}
.assembly GsharedvtFixture {}

.class public sequential ansi sealed beforefieldinit Small8 extends [System.Private.CoreLib]System.ValueType {
  .field public int32 a
  .field public int32 b
}
.class public sequential ansi sealed beforefieldinit Pair12 extends [System.Private.CoreLib]System.ValueType {
  .field public int32 a
  .field public int32 b
  .field public int32 c
}
.class public sequential ansi sealed beforefieldinit Big24 extends [System.Private.CoreLib]System.ValueType {
  .field public int64 a
  .field public int64 b
  .field public int64 c
}
.class public sequential ansi sealed beforefieldinit Pair16 extends [System.Private.CoreLib]System.ValueType {
  .field public int64 a
  .field public int64 b
}
// Mixed and MixedToo differ only in a reference field's type.
.class public sequential ansi sealed beforefieldinit Mixed extends [System.Private.CoreLib]System.ValueType {
  .field public int32 n
  .field public string s
  .field public float64 d
}
.class public sequential ansi sealed beforefieldinit MixedToo extends [System.Private.CoreLib]System.ValueType {
  .field public int32 n
  .field public object s
  .field public float64 d
  .field public static int32 ignored
}
.class public sequential ansi sealed beforefieldinit Eight extends [System.Private.CoreLib]System.ValueType {
  .field public int32 f1
  .field public int32 f2
  .field public int32 f3
  .field public int32 f4
  .field public int32 f5
  .field public int32 f6
  .field public int32 f7
  .field public int32 f8
}
.class public sequential ansi sealed beforefieldinit Seven extends [System.Private.CoreLib]System.ValueType {
  .field public int8 f1
  .field public uint8 f2
  .field public int16 f3
  .field public char f4
  .field public bool f5
  .field public uint32 f6
  .field public native uint f7
}
.class public explicit ansi sealed beforefieldinit Overlaid extends [System.Private.CoreLib]System.ValueType {
  .field [0] public int32 i
  .field [0] public float32 f
}
.class public sequential ansi sealed beforefieldinit Sized extends [System.Private.CoreLib]System.ValueType {
  .pack 0
  .size 16
  .field public int32 i
}
.class public sequential ansi sealed beforefieldinit Span1 extends [System.Private.CoreLib]System.ValueType {
  .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.IsByRefLikeAttribute::.ctor() = (01 00 00 00)
  .field public native int p
}
.class public sequential ansi sealed beforefieldinit HoldsSpan extends [System.Private.CoreLib]System.ValueType {
  .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.IsByRefLikeAttribute::.ctor() = (01 00 00 00)
  .field public int32 n
  .field public string s
  .field public valuetype Span1 span
}
.class public sequential ansi sealed beforefieldinit RefField extends [System.Private.CoreLib]System.ValueType {
  .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.IsByRefLikeAttribute::.ctor() = (01 00 00 00)
  .field public int32& r
  .field public int32 n
}
.class public sequential ansi sealed beforefieldinit Empty extends [System.Private.CoreLib]System.ValueType {
}
.class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int32 value__
  .field public static literal valuetype Color Red = int32(0)
}
.class public sequential ansi sealed beforefieldinit 'Wrap`1'<T> extends [System.Private.CoreLib]System.ValueType {
  .field public !T item
  .method public hidebysig specialname rtspecialname instance void .ctor(!T x) cil managed {
    ldarg.0
    ldarg.1
    stfld !0 valuetype 'Wrap`1'<!T>::item
    ret
  }
}

.class interface public abstract auto ansi 'IStep`1'<T> {
  .method public hidebysig newslot abstract virtual instance !T Next() cil managed {}
}
// Static members a struct implements, reached through constrained. on T.
.class interface public abstract auto ansi 'IMake`1'<T> {
  .method public hidebysig static abstract virtual !T Make(int32 k) cil managed {}
  .method public hidebysig static abstract virtual int32 Count() cil managed {}
}
.class interface public abstract auto ansi 'ICombine`1'<T> {
  .method public hidebysig newslot abstract virtual instance !T Combine(!T a, !T b) cil managed {}
}
.class public sequential ansi sealed beforefieldinit Made extends [System.Private.CoreLib]System.ValueType
    implements class 'IMake`1'<valuetype Made> {
  .field public int64 n
  .method public hidebysig static valuetype Made Make(int32 k) cil managed {
    .override method !0 class 'IMake`1'<valuetype Made>::Make(int32)
    .locals init (valuetype Made m)
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Count() cil managed {
    .override method int32 class 'IMake`1'<valuetype Made>::Count()
    ldc.i4.1
    ret
  }
}
// A generic struct with a virtual method of its own.
.class public sequential ansi sealed beforefieldinit 'Tagged`1'<T> extends [System.Private.CoreLib]System.ValueType {
  .field public !T item
  .method public hidebysig newslot virtual instance !T Item() cil managed {
    ldarg.0 ldfld !0 valuetype 'Tagged`1'<!T>::item ret
  }
}

.class public abstract auto ansi sealed beforefieldinit Gen extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static !!T Id<T>(!!T x) cil managed { ldarg.0 ret }
  .method public hidebysig static !!T Mix<T>(int32 a, !!T b, float64 c, !!T d) cil managed { ldarg.1 ret }
  .method public hidebysig static !!T Seven<T>(!!T a, !!T b, !!T c, !!T d, !!T e, !!T f, !!T g) cil managed {
    ldarg.s g
    ret
  }
  .method public hidebysig static void Sink<T>(!!T x) cil managed { ret }
  // box, unbox and unbox.any of T.
  .method public hidebysig static object Boxed<T>(!!T x) cil managed { ldarg.0 box !!T ret }
  .method public hidebysig static !!T Unboxed<T>(object o) cil managed { ldarg.0 unbox.any !!T ret }
  .method public hidebysig static !!T UnboxedAddress<T>(object o) cil managed { ldarg.0 unbox !!T ldobj !!T ret }
  // castclass and isinst to T, T[] and a class over T.
  .method public hidebysig static !!T CastTo<T>(object o) cil managed { ldarg.0 castclass !!T unbox.any !!T ret }
  .method public hidebysig static bool IsArray<T>(object o) cil managed {
    ldarg.0 isinst !!T[] ldnull cgt.un ret
  }
  .method public hidebysig static object CastCell<T>(object o) cil managed {
    ldarg.0 castclass class 'Cell`1'<!!T> ret
  }
  // constrained. calls on T: Object's methods (the fast routine first) and
  // interface methods that take or return T (the slow routine only).
  .method public hidebysig static string Text<T>(!!T x) cil managed {
    ldarga.s x constrained. !!T callvirt instance string [System.Private.CoreLib]System.Object::ToString() ret
  }
  .method public hidebysig static int32 Hash<T>(!!T x) cil managed {
    ldarga.s x constrained. !!T callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode() ret
  }
  .method public hidebysig static bool Equal<T>(!!T x, object o) cil managed {
    ldarga.s x ldarg.1 constrained. !!T callvirt instance bool [System.Private.CoreLib]System.Object::Equals(object) ret
  }
  .method public hidebysig static bool Same<T>(!!T x, !!T y) cil managed {
    ldarga.s x ldarg.1 constrained. !!T callvirt instance bool class [System.Private.CoreLib]System.IEquatable`1<!!T>::Equals(!0)
    ret
  }
  .method public hidebysig static !!T Step<T>(!!T x) cil managed {
    ldarga.s x constrained. !!T callvirt instance !0 class 'IStep`1'<!!T>::Next() ret
  }
  // constrained. calls of static members (one returning T), of a method of
  // ValueType, and of a generic struct's own method.
  .method public hidebysig static !!T Made<T>(int32 k) cil managed {
    ldarg.0 constrained. !!T call !0 class 'IMake`1'<!!T>::Make(int32) ret
  }
  .method public hidebysig static int32 Counted<T>() cil managed {
    constrained. !!T call int32 class 'IMake`1'<!!T>::Count() ret
  }
  .method public hidebysig static string ValueText<T>(!!T x) cil managed {
    ldarga.s x constrained. !!T callvirt instance string [System.Private.CoreLib]System.ValueType::ToString() ret
  }
  .method public hidebysig static !!T TaggedItem<T>(valuetype 'Tagged`1'<!!T> t) cil managed {
    ldarga.s t constrained. valuetype 'Tagged`1'<!!T> callvirt instance !0 valuetype 'Tagged`1'<!!T>::Item() ret
  }
  // constrained. ldftn of a static member returning T, called through calli.
  .method public hidebysig static !!T MadeThroughPointer<T>(int32 k) cil managed {
    ldarg.0 constrained. !!T ldftn !0 class 'IMake`1'<!!T>::Make(int32) calli !!T(int32) ret
  }
  // An interface call and a generic virtual call that take and return T.
  .method public hidebysig static !!T Combined<T>(class 'ICombine`1'<!!T> c, !!T x) cil managed {
    ldarg.0 ldarg.1 ldarg.1 callvirt instance !0 class 'ICombine`1'<!!T>::Combine(!0, !0) ret
  }
  .method public hidebysig static !!T Passed<T>(class Holder h, !!T x) cil managed {
    ldarg.0 ldarg.1 callvirt instance !!0 Holder::Pass<!!T>(!!0) ret
  }
  // A virtual call that takes and returns T.
  .method public hidebysig static !!T SwapIn<T>(class 'Cell`1'<!!T> c, !!T x) cil managed {
    ldarg.0 ldarg.1 callvirt instance !0 class 'Cell`1'<!!T>::Swap(!0) ret
  }
  // ldind and stind beside a value of T.
  .method public hidebysig static !!T Bump<T>(int32& n, object& o, !!T x) cil managed {
    ldarg.0 ldarg.0 ldind.i4 ldc.i4.1 add stind.i4
    ldarg.1 ldarg.1 ldind.ref stind.ref
    ldarg.2 ret
  }
  // calli of a pointer beside a value of T, and of one that takes T.
  .method public hidebysig static !!T CallPointer<T>(native int f, !!T x) cil managed {
    ldc.i4.7 ldarg.0 calli int32(int32) pop ldarg.1 ret
  }
  .method public hidebysig static !!T CallPointerWithT<T>(native int f, !!T x) cil managed {
    ldarg.1 ldarg.0 calli !!T(!!T) ret
  }
  // ldstr: not translated in gsharedvt code, so compiled per instantiation.
  .method public hidebysig static string Named<T>(!!T x) cil managed { ldstr "x" ret }
  // A type's token: gsharedvt code has no form for it.
  .method public hidebysig static valuetype [System.Private.CoreLib]System.RuntimeTypeHandle Token<T>(!!T x) cil managed {
    ldtoken !!T
    ret
  }
  // throw, rethrow, leave, endfinally and endfilter around a value of T.
  .method public hidebysig static string Guarded<T>(!!T x) cil managed {
    .locals init (string r, !!T copy)
    .try {
      .try {
        .try {
          ldarg.0
          stloc.1
          ldstr "thrown"
          newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor(string)
          throw
        } catch [System.Private.CoreLib]System.InvalidOperationException {
          pop
          rethrow
        }
      } finally {
        endfinally
      }
    } filter {
      pop
      ldc.i4.1
      endfilter
    } {
      callvirt instance string [System.Private.CoreLib]System.Exception::get_Message()
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }
  // Array elements, object loads and copies and sizes of T.
  .method public hidebysig static !!T At<T>(!!T[] a, int32 i) cil managed { ldarg.0 ldarg.1 ldelem !!T ret }
  .method public hidebysig static void SetFirst<T>(!!T[] a, !!T x) cil managed { ldarg.0 ldc.i4.0 ldarg.1 stelem !!T ret }
  .method public hidebysig static !!T AtAddress<T>(!!T[] a, int32 i) cil managed {
    ldarg.0 ldarg.1 ldelema !!T ldobj !!T ret
  }
  .method public hidebysig static int32 NewLength<T>(int32 n) cil managed { ldarg.0 newarr !!T ldlen conv.i4 ret }
  .method public hidebysig static int32 Size<T>() cil managed { sizeof !!T ret }
  .method public hidebysig static void CopyObj<T>(!!T& d, !!T& s) cil managed { ldarg.0 ldarg.1 cpobj !!T ret }
  .method public hidebysig static void StoreObj<T>(!!T& d, !!T x) cil managed { ldarg.0 ldarg.1 stobj !!T ret }
  // newobj of a class over T, with and without a value of T for its constructor, and callvirt with T.
  // newobj of a value type over T.
  .method public hidebysig static object NewWrap<T>(!!T x) cil managed {
    ldarg.0
    newobj instance void valuetype 'Wrap`1'<!!T>::.ctor(!0)
    box valuetype 'Wrap`1'<!!T>
    ret
  }
  .method public hidebysig static !!T NewCell<T>(!!T x) cil managed {
    newobj instance void class 'Cell`1'<!!T>::.ctor()
    pop
    ldarg.0
    newobj instance void class 'Cell`1'<!!T>::.ctor(!0)
    callvirt instance !0 class 'Cell`1'<!!T>::Item()
    ret
  }
}
// Fields of a class over T: their offsets move with the instantiation.
.class public auto ansi beforefieldinit 'Cell`1'<T> extends [System.Private.CoreLib]System.Object {
  .field public !T item
  .field public int32 after
  .field public static !T shared
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0 call instance void [System.Private.CoreLib]System.Object::.ctor() ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor(!T x) cil managed {
    ldarg.0 call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0 ldarg.1 stfld !0 class 'Cell`1'<!T>::item ret
  }
  .method public hidebysig instance !T Item() cil managed { ldarg.0 ldfld !0 class 'Cell`1'<!T>::item ret }
  .method public hidebysig newslot virtual instance !T Swap(!T x) cil managed {
    ldarg.0 ldfld !0 class 'Cell`1'<!T>::item ldarg.0 ldarg.1 stfld !0 class 'Cell`1'<!T>::item ret
  }
  .method public hidebysig instance int32 After() cil managed { ldarg.0 ldfld int32 class 'Cell`1'<!T>::after ret }
  .method public hidebysig instance void Put(!T x) cil managed {
    ldarg.0 ldarg.1 stfld !0 class 'Cell`1'<!T>::item ret
  }
  .method public hidebysig instance !T ItemAddress() cil managed {
    ldarg.0 ldflda !0 class 'Cell`1'<!T>::item ldobj !T ret
  }
  .method public hidebysig static !T Shared() cil managed { ldsfld !0 class 'Cell`1'<!T>::shared ret }
  .method public hidebysig static void PutShared(!T x) cil managed { ldarg.0 stsfld !0 class 'Cell`1'<!T>::shared ret }
}
.class public auto ansi beforefieldinit Holder extends [System.Private.CoreLib]System.Object {
  .method public hidebysig instance !!T Get<T>(!!T x) cil managed { ldarg.1 ret }
  .method public hidebysig newslot virtual instance !!T Pass<T>(!!T x) cil managed { ldarg.1 ret }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}

// Signatures for the wrapper caches: pairs that normalise alike and pairs that do not.
.class public abstract auto ansi sealed beforefieldinit Sigs extends [System.Private.CoreLib]System.Object {
  .method public static int32 TakeColor(valuetype Color c) cil managed { ldc.i4.0 ret }
  .method public static int32 TakeInt(int32 c) cil managed { ldc.i4.0 ret }
  .method public static uint32 TakeUInt(int32 c) cil managed { ldc.i4.0 ret }
  .method public static string TakeString(string s) cil managed { ldnull ret }
  .method public static object TakeArray(int32[] a) cil managed { ldnull ret }
  .method public static bool TakeBool(char c) cil managed { ldc.i4.0 ret }
  .method public static uint8 TakeByte(uint16 c) cil managed { ldc.i4.0 ret }
  .method public static void TakeMixed(valuetype Mixed m) cil managed { ret }
  .method public static void TakeMixedToo(valuetype MixedToo m) cil managed { ret }
  .method public static void TakeTuple(valuetype [System.Private.CoreLib]Vexa.'ValueTuple`3'<int32, object, float64> m) cil managed { ret }
  .method public static void TakeEight(valuetype Eight e) cil managed { ret }
  .method public static void TakeRef(int32& r) cil managed { ret }
  .method public static void TakeOtherRef(string& r) cil managed { ret }
  .method public static int64 TakeLong(int64 a, int32 b) cil managed { ldc.i4.0 conv.i8 ret }
  .method public static native int TakeNative(native int a, int32 b) cil managed { ldc.i4.0 conv.i ret }
  .method public instance int32 InstInt(int32 c) cil managed { ldc.i4.0 ret }
  .method public static void Nothing() cil managed { ret }
  .method public static valuetype Small8 MakeSmall() cil managed {
    .locals init (valuetype Small8 s)
    ldloc.0
    ret
  }
  .method public static int64 Nine(int32 a, float64 b, int8 c, string d, int64 e, float32 f, uint16 g, int32 h, int32 i) cil managed {
    ldc.i4.0
    conv.i8
    ret
  }
}

// A generic class with a generic method, for sharability over both instantiations.
.class public auto ansi beforefieldinit 'Box`1'<T> extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static !!M Pick<M>(!T t, !!M m) cil managed { ldarg.1 ret }
}
