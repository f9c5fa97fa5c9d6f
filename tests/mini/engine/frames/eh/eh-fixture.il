// The exception tests' fixture: the methods hand-made frames stand for, in an
// assembly that asks for non-exception throws to reach catch clauses wrapped.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly EhFixture {
  .ver 1:0:0:0
  .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeCompatibilityAttribute::.ctor() = (
    01 00 01 00 54 02 16 57 72 61 70 4E 6F 6E 45 78 63 65 70 74 69 6F 6E 54 68 72 6F 77 73 01 )
}

.namespace EH {
  .class public auto ansi Frames extends [System.Private.CoreLib]System.Object {
    .method public static void CallInTry() cil managed { ret }
    .method public static void LoadNull() cil managed { ret }
    .method public static void LoadFar() cil managed { ret }
    .method public static void Divide() cil managed { ret }
    .method public static void LmfCall() cil managed { ret }
    .method public static void Recurse() cil managed { ret }
    .method public static void Inner() cil managed { ret }
    .method public static void Middle() cil managed { ret }
    .method public static void Outer() cil managed { ret }
  }
}
