// What vectors need to implement the generic collection interfaces (the
// InternalArray__ methods of System.Array): index checks, element equality,
// copies and the enumerator. (This file and wall-clock-dates.il are named
// to sort after the older sources, so that the tokens of what those declare
// stay as they were.)
.namespace System {
  .class private abstract auto ansi sealed beforefieldinit ArrayItems extends System.Object {
    // ArgumentOutOfRangeException unless 0 <= index < the array's length.
    .method assembly hidebysig static void CheckIndex(class System.Array a, int32 index) cil managed {
      ldarg.1
      ldarg.0
      ldlen
      conv.i4
      blt.un.s ok
      ldstr "Index was out of range. Must be non-negative and less than the size of the collection."
      newobj instance void System.ArgumentOutOfRangeException::.ctor(string)
      throw
    ok:
      ret
    }

    .method assembly hidebysig static void ThrowFixedSize() cil managed {
      ldstr "Collection was of a fixed size."
      newobj instance void System.NotSupportedException::.ctor(string)
      throw
    }

    // The first index whose element equals the item, or -1. Value types
    // compare their bits; references compare with the item's Equals (null
    // matches null).
    .method assembly hidebysig static int32 IndexOf<T>(class System.Array a, !!T item) cil managed {
      .locals init (int32 i, int32 n, !!T zero)
      ldarg.0
      ldlen
      conv.i4
      stloc.1
      ldloca.s zero
      initobj !!T
      ldloc.2
      box !!T
      brfalse.s by_reference
    by_value:
      ldloc.0
      ldloc.1
      bge.s none
      ldarg.0
      ldloc.0
      ldelema !!T
      ldarga.s item
      call bool System.ArrayItems::BitsEqual<!!T>(!!0&, !!0&)
      brtrue.s found
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s by_value
    by_reference:
      ldloc.0
      ldloc.1
      bge.s none
      ldarg.1
      box !!T
      ldarg.0
      ldloc.0
      ldelem !!T
      box !!T
      call bool System.ArrayItems::ReferencesEqual(object, object)
      brtrue.s found
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s by_reference
    none:
      ldc.i4.m1
      ret
    found:
      ldloc.0
      ret
    }

    .method private hidebysig static bool BitsEqual<T>(!!T& a, !!T& b) cil managed {
      .locals init (int32 k, int32 n)
      sizeof !!T
      stloc.1
    loop:
      ldloc.0
      ldloc.1
      bge.s same
      ldarg.0
      ldloc.0
      add
      ldind.u1
      ldarg.1
      ldloc.0
      add
      ldind.u1
      bne.un.s differ
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s loop
    same:
      ldc.i4.1
      ret
    differ:
      ldc.i4.0
      ret
    }

    .method private hidebysig static bool ReferencesEqual(object item, object element) cil managed {
      ldarg.0
      brtrue.s compare
      ldarg.1
      ldnull
      ceq
      ret
    compare:
      ldarg.0
      ldarg.1
      callvirt instance bool System.Object::Equals(object)
      ret
    }

    // Copies every element of `a` into `destination` from `index` on.
    .method assembly hidebysig static void CopyTo<T>(class System.Array a, !!T[] destination, int32 index) cil managed {
      .locals init (int32 i, int32 n)
      ldarg.1
      brtrue.s have_destination
      ldstr "destination"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    have_destination:
      ldarg.2
      ldc.i4.0
      bge.s index_ok
      ldstr "Non-negative number required."
      newobj instance void System.ArgumentOutOfRangeException::.ctor(string)
      throw
    index_ok:
      ldarg.0
      ldlen
      conv.i4
      stloc.1
      ldarg.1
      ldlen
      conv.i4
      ldarg.2
      sub
      ldloc.1
      bge.s loop
      ldstr "Destination array was not long enough. Check the destination index, length, and the array's lower bounds."
      newobj instance void System.ArgumentException::.ctor(string)
      throw
    loop:
      ldloc.0
      ldloc.1
      bge.s done
      ldarg.1
      ldarg.2
      ldloc.0
      add
      ldarg.0
      ldloc.0
      ldelem !!T
      stelem !!T
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s loop
    done:
      ret
    }
  }

  // The enumerator of a vector seen as IEnumerable<T>: before the first
  // element until MoveNext, past the last once MoveNext answered false.
  .class private auto ansi sealed beforefieldinit 'ArrayEnumerator`1'<T> extends System.Object
         implements class System.Collections.Generic.'IEnumerator`1'<!T>, System.Collections.IEnumerator, System.IDisposable {
    .field private class System.Array 'array'
    .field private int32 index

    .method public hidebysig specialname rtspecialname instance void .ctor(class System.Array a) cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ldarg.0
      ldarg.1
      stfld class System.Array class System.'ArrayEnumerator`1'<!T>::'array'
      ldarg.0
      ldc.i4.m1
      stfld int32 class System.'ArrayEnumerator`1'<!T>::index
      ret
    }

    .method public hidebysig newslot virtual final instance bool MoveNext() cil managed {
      .locals init (int32 next)
      ldarg.0
      ldfld int32 class System.'ArrayEnumerator`1'<!T>::index
      ldc.i4.1
      add
      stloc.0
      ldloc.0
      ldarg.0
      ldfld class System.Array class System.'ArrayEnumerator`1'<!T>::'array'
      ldlen
      conv.i4
      blt.s more
      ldarg.0
      ldarg.0
      ldfld class System.Array class System.'ArrayEnumerator`1'<!T>::'array'
      ldlen
      conv.i4
      stfld int32 class System.'ArrayEnumerator`1'<!T>::index
      ldc.i4.0
      ret
    more:
      ldarg.0
      ldloc.0
      stfld int32 class System.'ArrayEnumerator`1'<!T>::index
      ldc.i4.1
      ret
    }

    .method public hidebysig specialname newslot virtual final instance !T get_Current() cil managed {
      .locals init (int32 i)
      ldarg.0
      ldfld int32 class System.'ArrayEnumerator`1'<!T>::index
      stloc.0
      ldloc.0
      ldc.i4.0
      blt.s not_started
      ldloc.0
      ldarg.0
      ldfld class System.Array class System.'ArrayEnumerator`1'<!T>::'array'
      ldlen
      conv.i4
      bge.s finished
      ldarg.0
      ldfld class System.Array class System.'ArrayEnumerator`1'<!T>::'array'
      ldloc.0
      ldelem !T
      ret
    not_started:
      ldstr "Enumeration has not started. Call MoveNext."
      newobj instance void System.InvalidOperationException::.ctor(string)
      throw
    finished:
      ldstr "Enumeration already finished."
      newobj instance void System.InvalidOperationException::.ctor(string)
      throw
    }

    .method private hidebysig specialname newslot virtual final instance object System.Collections.IEnumerator.get_Current() cil managed {
      .override System.Collections.IEnumerator::get_Current
      ldarg.0
      call instance !0 class System.'ArrayEnumerator`1'<!T>::get_Current()
      box !T
      ret
    }

    .method public hidebysig newslot virtual final instance void Reset() cil managed {
      ldarg.0
      ldc.i4.m1
      stfld int32 class System.'ArrayEnumerator`1'<!T>::index
      ret
    }

    .method public hidebysig newslot virtual final instance void Dispose() cil managed { ret }
  }
}
