// Runtime-invoke fixture: Nullable and by-reference parameters, a variant
// interface implemented for a narrower argument, a final override, a struct
// with a parameterless constructor, and a delegate class.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Invoke { .ver 1:0:0:0 }

.namespace Inv {
  .class public auto ansi Calls extends [System.Private.CoreLib]System.Object {
    .field public static class Inv.'IOut`1'<object> out_object
    .field public static class Inv.'IOut`1'<string> out_string
    .method public static void Mixed(int32 a, valuetype [System.Private.CoreLib]System.Nullable`1<int32> n,
                                     string s, valuetype [System.Private.CoreLib]System.Nullable`1<int32>& r,
                                     int32& i) cil managed { ret }
    .method public static void Plain(int32 a) cil managed { ret }
    .method public static int32* Address() cil managed { ldc.i4.0 conv.u ret }
    .method public static void Args(int32 a, string s, string& r, int32* p, valuetype Inv.Counter c,
                                    class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<int32> l)
        cil managed { ret }
  }
  .class interface public abstract auto ansi 'IOut`1'<+T> {
    .method public hidebysig newslot abstract virtual instance !T Get() cil managed { }
  }
  .class public auto ansi Source extends [System.Private.CoreLib]System.Object implements class Inv.'IOut`1'<string> {
    .method public hidebysig newslot virtual final instance string Get() cil managed { ldnull ret }
  }
  .class public auto ansi Animal extends [System.Private.CoreLib]System.Object {
    .method public hidebysig newslot virtual instance string Speak() cil managed { ldnull ret }
    .method public hidebysig newslot virtual instance string Walk() cil managed { ldnull ret }
    .method public hidebysig instance void Eat() cil managed { ret }
  }
  .class public auto ansi Dog extends Inv.Animal {
    .method public hidebysig virtual instance string Speak() cil managed { ldnull ret }
    .method public hidebysig virtual final instance string Walk() cil managed { ldnull ret }
  }
  .class public auto ansi Puppy extends Inv.Dog { }
  .class public sequential ansi sealed Counter extends [System.Private.CoreLib]System.ValueType {
    .field public int32 n
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 v) cil managed { ret }
    .method public hidebysig virtual instance string ToString() cil managed { ldnull ret }
  }
  .class public auto ansi Plainly extends [System.Private.CoreLib]System.Object {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
  }
  .class public auto ansi sealed Handler extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(int32 x) runtime managed { }
    .method public hidebysig newslot virtual instance object BeginInvoke(int32 x, object cb, object state) runtime managed { }
    .method public hidebysig newslot virtual instance int32 EndInvoke(object result) runtime managed { }
  }
  .class public auto ansi sealed NoInvoke extends [System.Private.CoreLib]System.MulticastDelegate { }
}
