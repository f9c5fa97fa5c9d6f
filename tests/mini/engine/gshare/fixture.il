// Generic types and methods whose sharing and runtime generic contexts the
// tests examine.
.assembly extern System.Private.CoreLib {}
.assembly GshareFixture {}

.class public auto ansi beforefieldinit 'Holder`1'<T> extends [System.Private.CoreLib]System.Object {
  .field public !T item
  .method public hidebysig instance !T Get() cil managed {
    ldarg.0
    ldfld !0 class 'Holder`1'<!T>::item
    ret
  }
  .method public hidebysig static int32 Count() cil managed {
    ldc.i4.0
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}

// For the class-rgctx slots: a base whose template gets slots, and a
// subclass (over an array of its own parameter) that inherits them.
.class public auto ansi beforefieldinit 'LazyBase`1'<T> extends [System.Private.CoreLib]System.Object {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi beforefieldinit 'LazySub`1'<U> extends class 'LazyBase`1'<!U[]> {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void class 'LazyBase`1'<!U[]>::.ctor()
    ret
  }
}
.class public auto ansi beforefieldinit 'LazyOwn`1'<T> extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static !!M Pick<M>(!!M x) cil managed {
    ldarg.0
    ret
  }
}

.class public sequential ansi sealed beforefieldinit 'Pair`1'<T> extends [System.Private.CoreLib]System.ValueType {
  .field public int32 first
  .field public !T second
}
.class public auto ansi beforefieldinit 'Cell`1'<T> extends [System.Private.CoreLib]System.Object {
  .field public !T 'value'
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}

.class public auto ansi beforefieldinit Methods extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static !!T Id<T>(!!T x) cil managed {
    ldarg.0
    ret
  }
  .method public hidebysig static int32 Eight<T>() cil managed {
    ldc.i4.8
    ret
  }
}

// Receivers of constrained. calls: a struct that overrides ToString, one that
// does not (and is three bytes, for the copy helpers), one with an interface's
// default method, a sealed class and an open one.
.class public sequential ansi sealed beforefieldinit Tagged extends [System.Private.CoreLib]System.ValueType {
  .field public int32 tag
  .method public hidebysig virtual instance string ToString() cil managed {
    ldstr "tagged"
    ret
  }
}
.class public sequential ansi sealed beforefieldinit Three extends [System.Private.CoreLib]System.ValueType {
  .field public uint8 a
  .field public uint8 b
  .field public uint8 c
}
// A struct that takes its interface's default method.
.class interface public abstract auto ansi IGreet {
  .method public hidebysig newslot virtual instance string Greet() cil managed {
    ldstr "hello"
    ret
  }
}
.class public sequential ansi sealed beforefieldinit Greeter extends [System.Private.CoreLib]System.ValueType
    implements IGreet {
  .field public int32 n
}
.class public auto ansi sealed beforefieldinit Closed extends [System.Private.CoreLib]System.Object {
  .method public hidebysig virtual instance string ToString() cil managed {
    ldstr "closed"
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi beforefieldinit Open extends [System.Private.CoreLib]System.Object {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}

// Value-type operations of a type parameter, each in a method of its own:
// under partial sharing they compile shared for a primitive (or an enum)
// and for a generic struct over one.
.class public auto ansi sealed Shade extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int16 value__
}
.class public auto ansi beforefieldinit 'ValueOps`1'<T> extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static object Box(!T v) cil managed {
    ldarg.0
    box !T
    ret
  }
  .method public hidebysig static !T Unbox(object o) cil managed {
    ldarg.0
    unbox.any !T
    ret
  }
  .method public hidebysig static !T& UnboxAddress(object o) cil managed {
    ldarg.0
    unbox !T
    ret
  }
  .method public hidebysig static !T At(!T[] a, int32 i) cil managed {
    ldarg.0
    ldarg.1
    ldelem !T
    ret
  }
  .method public hidebysig static void Put(!T[] a, int32 i, !T v) cil managed {
    ldarg.0
    ldarg.1
    ldarg.2
    stelem !T
    ret
  }
  .method public hidebysig static !T& Address(!T[] a, int32 i) cil managed {
    ldarg.0
    ldarg.1
    ldelema !T
    ret
  }
  .method public hidebysig static !T Read(!T& p) cil managed {
    ldarg.0
    ldobj !T
    ret
  }
  .method public hidebysig static !T Zero() cil managed {
    .locals init (!T v)
    ldloca.s v
    initobj !T
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Hash(!T v) cil managed {
    ldarga.s v
    constrained. !T
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    ret
  }
  .method public hidebysig static string Text(!T v) cil managed {
    ldarga.s v
    constrained. !T
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Type Kind(!T v) cil managed {
    ldarga.s v
    constrained. !T
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ret
  }
}

// Boxing of a struct over the class's type parameter: shared by reference
// instantiations, each with its own class from the generic context.
.class public auto ansi beforefieldinit 'StructOps`1'<T> extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static object Box(valuetype 'Pair`1'<!T> v) cil managed {
    ldarg.0
    box valuetype 'Pair`1'<!T>
    ret
  }
  .method public hidebysig static valuetype 'Pair`1'<!T> Unbox(object o) cil managed {
    ldarg.0
    unbox.any valuetype 'Pair`1'<!T>
    ret
  }
  .method public hidebysig static !T Second(object o) cil managed {
    ldarg.0
    unbox valuetype 'Pair`1'<!T>
    ldfld !0 valuetype 'Pair`1'<!T>::second
    ret
  }
  .method public hidebysig static object BoxNullable(valuetype [System.Private.CoreLib]System.Nullable`1<valuetype 'Pair`1'<!T>> v) cil managed {
    ldarg.0
    box valuetype [System.Private.CoreLib]System.Nullable`1<valuetype 'Pair`1'<!T>>
    ret
  }
  .method public hidebysig static valuetype [System.Private.CoreLib]System.Nullable`1<valuetype 'Pair`1'<!T>> UnboxNullable(object o) cil managed {
    ldarg.0
    unbox.any valuetype [System.Private.CoreLib]System.Nullable`1<valuetype 'Pair`1'<!T>>
    ret
  }
  .method public hidebysig static string Name(valuetype 'Pair`1'<!T> v) cil managed {
    ldarga.s v
    constrained. valuetype 'Pair`1'<!T>
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    ret
  }
}

// Synchronized methods of a generic class: an instance one (locks `this`)
// and a static one (locks the instance's type object).
.class public auto ansi beforefieldinit 'Locked`1'<T> extends [System.Private.CoreLib]System.Object {
  .field public !T item
  .field public static int32 calls
  .method public hidebysig instance !T Swap(!T v) cil managed synchronized {
    .locals init (!T old)
    ldarg.0
    ldfld !0 class 'Locked`1'<!T>::item
    stloc.0
    ldarg.0
    ldarg.1
    stfld !0 class 'Locked`1'<!T>::item
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Bump() cil managed synchronized {
    ldsfld int32 class 'Locked`1'<!T>::calls
    ldc.i4.1
    add
    dup
    stsfld int32 class 'Locked`1'<!T>::calls
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
