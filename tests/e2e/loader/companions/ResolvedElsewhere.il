// Loaded by resolving-event's Resolving handler from its folder "elsewhere".
.assembly extern System.Private.CoreLib {}
.assembly ResolvedElsewhere {}
.class public abstract auto ansi sealed beforefieldinit Elsewhere.Greeter extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static string Answer() cil managed {
    ldstr "42"
    ret
  }
}
