// Internal-call lookup fixture: classes named like the core library's,
// holding internal calls the static table knows (overloads told apart by
// their parameter lists, a handle-convention row, a Math row), a class nested
// in a nested class, a generic class, and internal calls nobody registered.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Icalls { .ver 1:0:0:0 }

.namespace System.Threading {
  .class public abstract sealed auto ansi Interlocked extends [System.Private.CoreLib]System.Object {
    .method public static int32 Add(int32& location, int32 'value') cil managed internalcall {}
    .method public static int64 Add(int64& location, int64 'value') cil managed internalcall {}
    .method public static void MemoryBarrierProcessWide() cil managed internalcall {}
  }
}
.namespace System {
  .class public abstract sealed auto ansi Math extends [System.Private.CoreLib]System.Object {
    .method public static float64 ModF(float64 x, float64* intptr) cil managed internalcall {}
  }
  .class public abstract sealed auto ansi MathF extends [System.Private.CoreLib]System.Object {
    .method public static float32 ModF(float32 x, float32* intptr) cil managed internalcall {}
  }
  .class public abstract sealed auto ansi GC extends [System.Private.CoreLib]System.Object {
    .method public static int32 GetGeneration(object obj) cil managed internalcall {}
  }
  .class public auto ansi sealed String extends [System.Private.CoreLib]System.Object {
    .method public specialname rtspecialname instance void .ctor(char* 'value') cil managed internalcall {}
  }
}
.namespace Ns {
  .class public auto ansi Outer extends [System.Private.CoreLib]System.Object {
    .class nested public auto ansi Middle extends [System.Private.CoreLib]System.Object {
      .class nested public auto ansi Inner extends [System.Private.CoreLib]System.Object {
        .method public static void Run(int32 a) cil managed internalcall {}
      }
    }
  }
  .class public auto ansi Calls extends [System.Private.CoreLib]System.Object {
    .method public static void Missing() cil managed internalcall {}
    .method public static void Over(int32 a) cil managed internalcall {}
    .method public static void Over(string a) cil managed internalcall {}
    .method public static void Twice() cil managed internalcall {}
  }
  .class public auto ansi Gen`1<T> extends [System.Private.CoreLib]System.Object {
    .method public static void G(!T a) cil managed internalcall {}
  }
}
