// Delegate types for the delegate wrappers: two types with one Invoke
// signature, an open-instance type, a void type with BeginInvoke and
// EndInvoke, a generic type used at two instantiations, and the targets
// whose shapes choose the Invoke form.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Delegates { .ver 1:0:0:0 }

.namespace Dlg {
  .class public auto ansi sealed IntFn extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(int32 x) runtime managed { }
  }
  .class public auto ansi sealed OtherIntFn extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(int32 y) runtime managed { }
  }
  .class public auto ansi sealed OpenFn extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(class Dlg.Target t, int32 x) runtime managed { }
  }
  .class public auto ansi sealed Notify extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance void Invoke(string s, int64 n) runtime managed { }
    .method public hidebysig newslot virtual instance object BeginInvoke(string s, int64 n, object callback, object state) runtime managed { }
    .method public hidebysig newslot virtual instance int32 EndInvoke(object result) runtime managed { }
  }
  .class public auto ansi sealed 'Fn`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance !T Invoke(!T x) runtime managed { }
  }

  .class public sequential ansi sealed Cell extends [System.Private.CoreLib]System.ValueType {
    .field public int32 v
    .method public hidebysig instance int32 Get(int32 x) cil managed { ldarg.0 ldfld int32 Dlg.Cell::v ret }
  }
  .class public auto ansi beforefieldinit Target extends [System.Private.CoreLib]System.Object {
    .field public class Dlg.'Fn`1'<int32> ints
    .field public class Dlg.'Fn`1'<string> strings
    .method public hidebysig instance int32 Add(int32 x) cil managed { ldarg.1 ret }
    .method public hidebysig newslot virtual instance int32 Scale(int32 x) cil managed { ldarg.1 ret }
    .method public hidebysig static int32 Square(int32 x) cil managed { ldarg.0 ret }
    .method public hidebysig static int32 BoundAdd(class Dlg.Target t, int32 x) cil managed { ldarg.1 ret }
    .method public hidebysig static int32 BoundCell(valuetype Dlg.Cell c, int32 x) cil managed { ldarg.1 ret }
  }
}
