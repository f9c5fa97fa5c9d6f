// Member references and MethodSpec rows: MemberRefs whose parents are
// TypeRefs into other assemblies, generic instances and arrays, one to a
// method a class implements only explicitly, one to a constructor a class
// lacks, field references; MethodSpecs of generic methods on plain and
// generic classes.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly extern Vtables { .ver 1:0:0:0 }
.assembly Members { .ver 1:0:0:0 }

.namespace M {
  .class public auto ansi Target extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static !!T Make<T>(!!T x) cil managed { ldarg.0 ret }
  }
  .class public auto ansi 'Gen`1'<T> extends [System.Private.CoreLib]System.Object {
    .field public !T item
    .method public hidebysig instance !T Get() cil managed { ldnull throw }
    .method public hidebysig instance !!U Convert<U>(!T x) cil managed { ldnull throw }
    .method public hidebysig instance void Locals() cil managed {
      .locals init (!T v, class M.'Gen`1'<!T> g)
      ret
    }
  }
  .class public auto ansi Props extends [System.Private.CoreLib]System.Object {
    .method public hidebysig specialname instance int32 get_Size() cil managed { ldc.i4.0 ret }
    .method public hidebysig specialname instance void set_Size(int32 v) cil managed { ret }
    .method public hidebysig specialname instance void set_Only(string v) cil managed { ret }
    .method public hidebysig specialname instance void add_Changed(object h) cil managed { ret }
    .method public hidebysig specialname instance void remove_Changed(object h) cil managed { ret }
    .method public hidebysig instance void Second() cil managed { ret }
    .method public hidebysig instance void First() cil managed { ret }
    .property instance int32 Size() {
      .get instance int32 M.Props::get_Size()
      .set instance void M.Props::set_Size(int32)
    }
    .property instance string Only() {
      .set instance void M.Props::set_Only(string)
    }
    .event [System.Private.CoreLib]System.Object Changed {
      .addon instance void M.Props::add_Changed(object)
      .removeon instance void M.Props::remove_Changed(object)
      .other instance void M.Props::First()
      .other instance void M.Props::Second()
    }
  }
  .class public auto ansi 'GenProps`1'<T> extends [System.Private.CoreLib]System.Object {
    .method public hidebysig specialname instance !T get_Value() cil managed { ldnull throw }
    .property instance !T Value() {
      .get instance !T M.'GenProps`1'::get_Value()
    }
  }
  .class public auto ansi Caller extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static void Calls() cil managed {
      .maxstack 8
      ldnull
      callvirt instance string [System.Private.CoreLib]System.Object::ToString()
      pop
      ldnull
      callvirt instance int32 [Vtables]V.Explicit::Area()
      pop
      ldnull
      callvirt instance !0 class M.'Gen`1'<int32>::Get()
      pop
      ldnull
      ldc.i4.0
      ldc.i4.0
      call instance int32 int32[0...,0...]::Get(int32, int32)
      pop
      ldc.i4.1
      call !!0 M.Target::Make<int32>(!!0)
      pop
      ldnull
      ldstr "x"
      callvirt instance !!0 class M.'Gen`1'<string>::Convert<int64>(!0)
      pop
      ldsfld string [System.Private.CoreLib]System.String::Empty
      pop
      ldnull
      ldfld !0 class M.'Gen`1'<int32>::item
      pop
      newobj instance void [Vtables]V.NoNew::.ctor()
      pop
      ret
    }
  }
}
