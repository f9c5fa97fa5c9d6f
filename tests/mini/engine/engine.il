// The execution engine's fixture: a 12-byte struct for frame slots, classes
// whose static fields patch targets reach (with and without a type
// initialiser, and before-field-init), an internal call no registration
// knows, and a string for LDSTR.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly EngineFixture { .ver 1:0:0:0 }

.namespace E {
  .class public sequential ansi sealed Triple extends [System.Private.CoreLib]System.ValueType {
    .field public int32 a
    .field public int32 b
    .field public int32 c
  }
  .class public auto ansi Counted extends [System.Private.CoreLib]System.Object {
    .field public static int32 'value'
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      ldc.i4.5
      stsfld int32 E.Counted::'value'
      ret
    }
  }
  .class public auto ansi beforefieldinit Early extends [System.Private.CoreLib]System.Object {
    .field public static int32 'value'
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      ldc.i4.7
      stsfld int32 E.Early::'value'
      ret
    }
  }
  .class public auto ansi Natives extends [System.Private.CoreLib]System.Object {
    .method public static int32 Unknown() cil managed internalcall {}
    .method public static string Hello() cil managed {
      ldstr "hello"
      ret
    }
    .method public static void Quiet() cil managed { ret }
    .method public static void Traced() cil managed { ret }
  }
}

// Vector types by name, outside the core library (and standing in for it in
// a child process of the SIMD marking test).
.namespace System.Numerics {
  .class public sequential ansi sealed Vector4 extends [System.Private.CoreLib]System.ValueType {
    .field public float32 X
  }
}
.namespace System.Runtime.Intrinsics {
  .class public sequential ansi sealed 'Vector128`1'<T> extends [System.Private.CoreLib]System.ValueType {
    .field public int64 lower
  }
}

// A field with initial data in the image.
.namespace E {
  .class public auto ansi Data extends [System.Private.CoreLib]System.Object {
    .field public static int32 seed at D_SEED
  }
}
.data D_SEED = bytearray (D2 04 00 00)

// An int-based enum for the unbox cast helper.
.namespace E {
  .class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int32 value__
    .field public static literal valuetype E.Color Red = int32(1)
  }
}

// Targets of runtime invoke; the tests give them bodies of their own.
.namespace E {
  .class public auto ansi Invoked extends [System.Private.CoreLib]System.Object {
    .method public static int32 Twice(int32 x) cil managed { ldarg.0 ret }
    .method public instance int32 Self() cil managed { ldc.i4.0 ret }
    .method public static void Boom() cil managed { ret }
    .method public static void Quiet() cil managed { ret }
    .method public static class E.Invoked Make() cil managed { ldnull ret }
  }
}

// Methods without IL the compile entry rejects, and an open generic type.
.namespace E {
  .class public auto ansi Runtime extends [System.Private.CoreLib]System.Object {
    .method public static void Made() runtime managed {}
  }
  .class public auto ansi sealed Handler extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object o, native int m) runtime managed {}
    .method public hidebysig newslot virtual instance int32 Invoke() runtime managed {}
  }
  .class public auto ansi Box`1<T> extends [System.Private.CoreLib]System.Object {
    .method public static void Touch() cil managed { ret }
  }
}

// Methods whose trace lines decode their arguments and results.
.namespace E.Trace {
  .class public auto ansi Traced extends [System.Private.CoreLib]System.Object {
    .method public static int32 Mix(int8 a, int16 b, int32 c, int64 d, float64 e, string f, object g) cil managed {
      ldc.i4.0
      ret
    }
    .method public static void Refs(int32 a, int32& b, int32 c) cil managed { ret }
    .method public static float32 Half(float32 x) cil managed { ldarg.0 ret }
    .method public instance int64 Inst(bool flag) cil managed {
      ldc.i4.0
      conv.i8
      ret
    }
    .method public static valuetype E.Triple Make() cil managed {
      .locals init (valuetype E.Triple t)
      ldloc.0
      ret
    }
  }
}

// Five int locals, whose homes a debug-info test makes up.
.namespace E {
  .class public auto ansi Homes extends [System.Private.CoreLib]System.Object {
    .method public static void Five() cil managed {
      .locals init (int32 a, int32 b, int32 c, int32 d, int32 e)
      ret
    }
  }
}
