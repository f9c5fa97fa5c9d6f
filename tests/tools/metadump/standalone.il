// An assembly whose every reference is missing (its core library too): its
// classes, fields, locals, catch clauses, generic instances and method
// pointers all name types of assemblies that are nowhere.
.assembly extern Gone.CoreLib { .ver 8:0:0:0 }
.assembly extern Gone.Lib { .ver 1:0:0:0 }
.assembly Standalone { .ver 1:0:0:0 }
.module Standalone.dll

.class public auto ansi beforefieldinit Lost.Holder extends [Gone.CoreLib]System.Object
{
  .field private class [Gone.Lib]Gone.Thing thing
  .field private valuetype [Gone.Lib]Gone.Point[0...,0...] grid
  .field private class [Gone.Lib]Gone.Box`1<valuetype [Gone.Lib]Gone.Point> boxed
  .field private method void *(class [Gone.Lib]Gone.Thing) callback

  .method public hidebysig instance class [Gone.Lib]Gone.Thing Use(class [Gone.Lib]Gone.Thing t) cil managed
  {
    .maxstack 2
    .locals init (class [Gone.Lib]Gone.Thing a, valuetype [Gone.Lib]Gone.Point b)
    .try {
      ldarg.1
      stloc.0
      leave.s done
    } catch [Gone.Lib]Gone.Failure {
      pop
      leave.s done
    }
  done:
    ldloc.0
    ret
  }

  .method public hidebysig instance void Nested() cil managed
  {
    ldarg.0
    ldfld class [Gone.Lib]Gone.Box`1<valuetype [Gone.Lib]Gone.Point> Lost.Holder::boxed
    isinst class [Gone.Lib]Gone.Box`1<class [Gone.Lib]Gone.Outer/In[]>
    pop
    ret
  }

  .class nested public auto ansi Inner extends [Gone.CoreLib]System.Object
  {
    .field public class Lost.Holder/Inner self
  }
}
