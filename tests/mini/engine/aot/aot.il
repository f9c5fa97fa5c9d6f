// The AOT tests' fixture: methods whose hashes the tests know, a method an
// image serves native code for, and a class the image's tables describe.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly AotFixture { .ver 1:0:0:0 }

.namespace AotFixture {
  .class public sequential ansi sealed Point extends [System.Private.CoreLib]System.ValueType {
    .field public int32 x
  }
  .class public auto ansi beforefieldinit Calc extends [System.Private.CoreLib]System.Object {
    .method public static int32 Answer() cil managed {
      ldc.i4.7
      ret
    }
    .method public static void Take(int32& x) cil managed { ret }
    .method public static void Take(int32 x) cil managed { ret }
    .method public static object Echo(class AotFixture.Calc c, valuetype AotFixture.Point p, int32[] a, string s) cil managed {
      ldnull
      ret
    }
    .method public static !!T Id<T>(!!T x) cil managed {
      ldarg.0
      ret
    }
    .method public static int32 Twice(int32 x) cil managed {
      ldarg.0
      ldarg.0
      add
      ret
    }
  }
  // Type arguments a shared container image may not name.
  .class private auto ansi Hidden extends [System.Private.CoreLib]System.Object {
  }
  .class public auto ansi Outer extends [System.Private.CoreLib]System.Object {
    .class nested private auto ansi Inner extends [System.Private.CoreLib]System.Object {
    }
  }
}
