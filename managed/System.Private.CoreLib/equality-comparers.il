// The default equality of a type: EqualityComparer<T>.Default compares
// through IEquatable<T> when T is equatable to itself and through
// Object.Equals otherwise. The JIT knows the first case: a virtual call on
// the default comparer of such a T goes straight to
// GenericEqualityComparer<T>, so Default must give exactly that class then.
.namespace System.Collections.Generic {
  .class public abstract auto ansi beforefieldinit 'EqualityComparer`1'<T> extends System.Object {
    .field private static class System.Collections.Generic.'EqualityComparer`1'<!T> defaultComparer

    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      .maxstack 1
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }

    // Made on first use; two threads racing may each make one, and either
    // serves.
    .method public hidebysig specialname static class System.Collections.Generic.'EqualityComparer`1'<!T> get_Default() cil managed {
      .maxstack 2
      ldsfld class System.Collections.Generic.'EqualityComparer`1'<!0> class System.Collections.Generic.'EqualityComparer`1'<!T>::defaultComparer
      dup
      brtrue.s DONE
      pop
      call class System.Collections.Generic.'EqualityComparer`1'<!0> class System.Collections.Generic.'EqualityComparer`1'<!T>::CreateDefault()
      dup
      stsfld class System.Collections.Generic.'EqualityComparer`1'<!0> class System.Collections.Generic.'EqualityComparer`1'<!T>::defaultComparer
    DONE:
      ret
    }

    .method private hidebysig static class System.Collections.Generic.'EqualityComparer`1'<!T> CreateDefault() cil managed {
      .maxstack 2
      ldtoken class System.'IEquatable`1'<!T>
      call class System.Type System.Type::GetTypeFromHandle(valuetype System.RuntimeTypeHandle)
      ldtoken !T
      call class System.Type System.Type::GetTypeFromHandle(valuetype System.RuntimeTypeHandle)
      callvirt instance bool System.Type::IsAssignableFrom(class System.Type)
      brfalse.s OBJECT
      newobj instance void class System.Collections.Generic.'GenericEqualityComparer`1'<!T>::.ctor()
      ret
    OBJECT:
      newobj instance void class System.Collections.Generic.'ObjectEqualityComparer`1'<!T>::.ctor()
      ret
    }

    .method public hidebysig newslot abstract virtual instance bool Equals(!T x, !T y) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 GetHashCode(!T obj) cil managed {}
  }

  // Equality through T's own IEquatable<T>.Equals; two nulls are equal. T
  // carries no constraint so that Default's body names this class for
  // every T; Default makes one only for a T that is equatable to itself.
  .class public auto ansi sealed beforefieldinit 'GenericEqualityComparer`1'<T> extends class System.Collections.Generic.'EqualityComparer`1'<!T> {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      .maxstack 1
      ldarg.0
      call instance void class System.Collections.Generic.'EqualityComparer`1'<!T>::.ctor()
      ret
    }

    .method public hidebysig virtual instance bool Equals(!T x, !T y) cil managed {
      .maxstack 2
      ldarg.1
      box !T
      brfalse.s X_NULL
      ldarg.2
      box !T
      brfalse.s UNEQUAL
      ldarga.s x
      ldarg.2
      constrained. !T
      callvirt instance bool class System.'IEquatable`1'<!T>::Equals(!0)
      ret
    X_NULL:
      ldarg.2
      box !T
      ldnull
      ceq
      ret
    UNEQUAL:
      ldc.i4.0
      ret
    }

    .method public hidebysig virtual instance int32 GetHashCode(!T obj) cil managed {
      .maxstack 1
      ldarg.1
      box !T
      brfalse.s NULL
      ldarga.s obj
      constrained. !T
      callvirt instance int32 System.Object::GetHashCode()
      ret
    NULL:
      ldc.i4.0
      ret
    }
  }

  // Equality through Object.Equals, for a T that is not equatable to itself.
  .class public auto ansi sealed beforefieldinit 'ObjectEqualityComparer`1'<T> extends class System.Collections.Generic.'EqualityComparer`1'<!T> {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      .maxstack 1
      ldarg.0
      call instance void class System.Collections.Generic.'EqualityComparer`1'<!T>::.ctor()
      ret
    }

    .method public hidebysig virtual instance bool Equals(!T x, !T y) cil managed {
      .maxstack 2
      ldarg.1
      box !T
      brfalse.s X_NULL
      ldarg.2
      box !T
      brfalse.s UNEQUAL
      ldarga.s x
      ldarg.2
      box !T
      constrained. !T
      callvirt instance bool System.Object::Equals(object)
      ret
    X_NULL:
      ldarg.2
      box !T
      ldnull
      ceq
      ret
    UNEQUAL:
      ldc.i4.0
      ret
    }

    .method public hidebysig virtual instance int32 GetHashCode(!T obj) cil managed {
      .maxstack 1
      ldarg.1
      box !T
      brfalse.s NULL
      ldarga.s obj
      constrained. !T
      callvirt instance int32 System.Object::GetHashCode()
      ret
    NULL:
      ldc.i4.0
      ret
    }
  }
}
