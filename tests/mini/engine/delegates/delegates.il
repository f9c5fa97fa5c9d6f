// Delegate types and their targets: static, instance, virtual with an
// override, a value type, a static method whose first argument is bound, an
// instance method that notices a null this, and callers that invoke each
// delegate type from compiled code.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Delegates { .ver 1:0:0:0 }

.namespace D {
  .class public auto ansi sealed IntFn extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(int32 x) runtime managed { }
  }
  .class public auto ansi sealed OpenFn extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(class D.Counter c, int32 x) runtime managed { }
  }
  .class public auto ansi sealed 'Fn`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance !T Invoke(!T x) runtime managed { }
  }
  .class interface public abstract auto ansi ITriple {
    .method public hidebysig newslot abstract virtual instance int32 Triple(int32 x) cil managed { }
  }
  .class public auto ansi sealed Mixed extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance float64 Invoke(int32 a, int64 b, float64 c, int32 d, int64 e,
                                                                     float64 f, int32 g, int64 h, float64 i) runtime managed { }
  }

  .class public auto ansi beforefieldinit Counter extends [System.Private.CoreLib]System.Object implements D.ITriple {
    .field public int32 n
    .method public hidebysig newslot virtual final instance int32 Triple(int32 x) cil managed {
      .override D.ITriple::Triple
      ldarg.1
      ldc.i4.3
      mul
      ldarg.0
      ldfld int32 D.Counter::n
      add
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig instance int32 Add(int32 x) cil managed {
      ldarg.0
      ldfld int32 D.Counter::n
      ldarg.1
      add
      ret
    }
    .method public hidebysig newslot virtual instance int32 Scale(int32 x) cil managed {
      ldarg.1
      ldc.i4.2
      mul
      ldarg.0
      ldfld int32 D.Counter::n
      add
      ret
    }
    // 1000 + x when called with a null this, else x.
    .method public hidebysig instance int32 NullThis(int32 x) cil managed {
      ldarg.0
      brtrue.s HAS_THIS
      ldarg.1
      ldc.i4 1000
      add
      ret
    HAS_THIS:
      ldarg.1
      ret
    }
    .method public hidebysig static int32 Square(int32 x) cil managed {
      ldarg.0
      ldarg.0
      mul
      ret
    }
    .method public hidebysig static int64 Negate(int64 x) cil managed {
      ldarg.0
      neg
      ret
    }
    .method public hidebysig instance string Echo(string s) cil managed {
      ldarg.1
      ret
    }
    .method public hidebysig static int32 BoundAdd(class D.Counter c, int32 x) cil managed {
      ldarg.0
      ldfld int32 D.Counter::n
      ldarg.1
      add
      ldc.i4 100
      add
      ret
    }
    // a + 2b + 3c + ... + 9i, with n added: every argument reaches its parameter.
    .method public hidebysig instance float64 Weigh(int32 a, int64 b, float64 c, int32 d, int64 e,
                                                    float64 f, int32 g, int64 h, float64 i) cil managed {
      ldarg.1
      conv.r8
      ldarg.2
      conv.r8
      ldc.r8 2
      mul
      add
      ldarg.3
      ldc.r8 3
      mul
      add
      ldarg.s 4
      conv.r8
      ldc.r8 4
      mul
      add
      ldarg.s 5
      conv.r8
      ldc.r8 5
      mul
      add
      ldarg.s 6
      ldc.r8 6
      mul
      add
      ldarg.s 7
      conv.r8
      ldc.r8 7
      mul
      add
      ldarg.s 8
      conv.r8
      ldc.r8 8
      mul
      add
      ldarg.s 9
      ldc.r8 9
      mul
      add
      ldarg.0
      ldfld int32 D.Counter::n
      conv.r8
      add
      ret
    }
  }
  // Each call appends the target's n to a decimal log: three calls in list
  // order leave the digits in that order.
  .class public auto ansi abstract sealed Log extends [System.Private.CoreLib]System.Object {
    .field public static int32 digits
  }
  .class public auto ansi beforefieldinit Recorder extends D.Counter {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void D.Counter::.ctor()
      ret
    }
    .method public hidebysig instance int32 Record(int32 x) cil managed {
      ldsfld int32 D.Log::digits
      ldc.i4.s 10
      mul
      ldarg.0
      ldfld int32 D.Counter::n
      add
      stsfld int32 D.Log::digits
      ldarg.0
      ldfld int32 D.Counter::n
      ldarg.1
      add
      ret
    }
  }
  .class public auto ansi abstract sealed Statics extends [System.Private.CoreLib]System.Object {
    // a + 2b + ... + 9i, static: more arguments than the static invoke stubs take.
    .method public hidebysig static float64 Weigh(int32 a, int64 b, float64 c, int32 d, int64 e,
                                                  float64 f, int32 g, int64 h, float64 i) cil managed {
      ldarg.0
      conv.r8
      ldarg.1
      conv.r8
      ldc.r8 2
      mul
      add
      ldarg.2
      ldc.r8 3
      mul
      add
      ldarg.3
      conv.r8
      ldc.r8 4
      mul
      add
      ldarg.s 4
      conv.r8
      ldc.r8 5
      mul
      add
      ldarg.s 5
      ldc.r8 6
      mul
      add
      ldarg.s 6
      conv.r8
      ldc.r8 7
      mul
      add
      ldarg.s 7
      conv.r8
      ldc.r8 8
      mul
      add
      ldarg.s 8
      ldc.r8 9
      mul
      add
      ret
    }
  }
  .class public auto ansi beforefieldinit Derived extends D.Counter {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void D.Counter::.ctor()
      ret
    }
    .method public hidebysig virtual instance int32 Scale(int32 x) cil managed {
      ldarg.1
      ldc.i4.3
      mul
      ret
    }
  }
  .class public sequential ansi sealed beforefieldinit Cell extends [System.Private.CoreLib]System.ValueType {
    .field public int32 v
    .method public hidebysig instance int32 Get(int32 x) cil managed {
      ldarg.0
      ldfld int32 D.Cell::v
      ldarg.1
      add
      ret
    }
  }

  .class public auto ansi abstract sealed Callers extends [System.Private.CoreLib]System.Object {
    .method public static int32 CallInt(class D.IntFn d, int32 x) cil managed {
      ldarg.0
      ldarg.1
      callvirt instance int32 D.IntFn::Invoke(int32)
      ret
    }
    .method public static int32 CallGenericInt(class D.'Fn`1'<int32> d, int32 x) cil managed {
      ldarg.0
      ldarg.1
      callvirt instance !0 class D.'Fn`1'<int32>::Invoke(!0)
      ret
    }
    .method public static int64 CallGenericLong(class D.'Fn`1'<int64> d, int64 x) cil managed {
      ldarg.0
      ldarg.1
      callvirt instance !0 class D.'Fn`1'<int64>::Invoke(!0)
      ret
    }
    .method public static string CallGenericString(class D.'Fn`1'<string> d, string x) cil managed {
      ldarg.0
      ldarg.1
      callvirt instance !0 class D.'Fn`1'<string>::Invoke(!0)
      ret
    }
    // newobj of a delegate over a code address the caller passes (as ldftn
    // would push it), then its invocation.
    .method public static int32 MakeAndCall(object target, native int fn, int32 x) cil managed {
      ldarg.0
      ldarg.1
      newobj instance void D.IntFn::.ctor(object, native int)
      ldarg.2
      callvirt instance int32 D.IntFn::Invoke(int32)
      ret
    }
    // The delegate types of the callers' parameters, for the tests to build.
    .method public static void GenericTypes(class D.'Fn`1'<int32> a, class D.'Fn`1'<int64> b, class D.'Fn`1'<string> c) cil managed {
      ret
    }
    .method public static int32 CallOpen(class D.OpenFn d, class D.Counter c, int32 x) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      callvirt instance int32 D.OpenFn::Invoke(class D.Counter, int32)
      ret
    }
    .method public static float64 CallMixed(class D.Mixed d) cil managed {
      .maxstack 10
      ldarg.0
      ldc.i4.1
      ldc.i8 2
      ldc.r8 3.5
      ldc.i4.4
      ldc.i8 5
      ldc.r8 6.25
      ldc.i4.7
      ldc.i8 8
      ldc.r8 9.5
      callvirt instance float64 D.Mixed::Invoke(int32, int64, float64, int32, int64, float64, int32, int64, float64)
      ret
    }
  }
}
