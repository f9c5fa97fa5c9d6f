// The collection interfaces: arrays implement the generic ones of one type
// parameter through runtime-generated methods.
.namespace System.Collections {
  .class interface public abstract auto ansi IEnumerable {
    .method public hidebysig newslot abstract virtual instance class System.Collections.IEnumerator GetEnumerator() cil managed { }
  }
  .class interface public abstract auto ansi IEnumerator {
    .method public hidebysig newslot abstract virtual instance bool MoveNext() cil managed { }
    .method public hidebysig newslot specialname abstract virtual instance object get_Current() cil managed { }
    .method public hidebysig newslot abstract virtual instance void Reset() cil managed { }
  }
}
.namespace System.Collections.Generic {
  .class interface public abstract auto ansi 'IEnumerable`1'<+T> implements System.Collections.IEnumerable {
    .method public hidebysig newslot abstract virtual instance class System.Collections.Generic.'IEnumerator`1'<!T> GetEnumerator() cil managed { }
  }
  .class interface public abstract auto ansi 'IEnumerator`1'<+T> implements System.IDisposable, System.Collections.IEnumerator {
    .method public hidebysig newslot specialname abstract virtual instance !T get_Current() cil managed { }
  }
  .class interface public abstract auto ansi 'ICollection`1'<T> implements class System.Collections.Generic.'IEnumerable`1'<!T> {
    .method public hidebysig newslot specialname abstract virtual instance int32 get_Count() cil managed { }
    .method public hidebysig newslot specialname abstract virtual instance bool get_IsReadOnly() cil managed { }
    .method public hidebysig newslot abstract virtual instance void Add(!T item) cil managed { }
    .method public hidebysig newslot abstract virtual instance void Clear() cil managed { }
    .method public hidebysig newslot abstract virtual instance bool Contains(!T item) cil managed { }
    .method public hidebysig newslot abstract virtual instance void CopyTo(!T[] 'array', int32 arrayIndex) cil managed { }
    .method public hidebysig newslot abstract virtual instance bool Remove(!T item) cil managed { }
  }
  .class interface public abstract auto ansi 'IList`1'<T> implements class System.Collections.Generic.'ICollection`1'<!T> {
    .method public hidebysig newslot specialname abstract virtual instance !T get_Item(int32 index) cil managed { }
    .method public hidebysig newslot specialname abstract virtual instance void set_Item(int32 index, !T 'value') cil managed { }
    .method public hidebysig newslot abstract virtual instance int32 IndexOf(!T item) cil managed { }
    .method public hidebysig newslot abstract virtual instance void Insert(int32 index, !T item) cil managed { }
    .method public hidebysig newslot abstract virtual instance void RemoveAt(int32 index) cil managed { }
  }
  .class interface public abstract auto ansi 'IReadOnlyCollection`1'<+T> implements class System.Collections.Generic.'IEnumerable`1'<!T> {
    .method public hidebysig newslot specialname abstract virtual instance int32 get_Count() cil managed { }
  }
  .class interface public abstract auto ansi 'IReadOnlyList`1'<+T> implements class System.Collections.Generic.'IReadOnlyCollection`1'<!T> {
    .method public hidebysig newslot specialname abstract virtual instance !T get_Item(int32 index) cil managed { }
  }
}
.namespace System.Collections.Generic {
  // The list ordinary assemblies name most often; members grow with their users.
  .class public auto ansi serializable beforefieldinit 'List`1'<T> extends System.Object {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
    .method public hidebysig instance void Add(!T item) cil managed { ret }
  }
}
