// Generic code over reference types runs one shared compilation per method:
// a list-like class over string and over object (its array made with new T[],
// grown through a call of its own method), a static field per instantiation
// with a static constructor, and a generic method asking typeof(T), new T[],
// isinst T, castclass T and sizeof T, and one asking for more context
// entries than the method rgctx holds inline. Each instantiation must see its
// own type arguments.
// expect-stdout: shared code ran
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly SharedReferenceTypes {}

.class public auto ansi beforefieldinit 'Bag`1'<T> extends [System.Private.CoreLib]System.Object {
  .field private !T[] items
  .field private int32 count
  .field public static int32 created
  .field public static class [System.Private.CoreLib]System.Type tag
  .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
    ldtoken !T
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    stsfld class [System.Private.CoreLib]System.Type class 'Bag`1'<!T>::tag
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0
    ldc.i4.1
    newarr !T
    stfld !0[] class 'Bag`1'<!T>::items
    ldsfld int32 class 'Bag`1'<!T>::created
    ldc.i4.1
    add
    stsfld int32 class 'Bag`1'<!T>::created
    ret
  }
  .method private hidebysig instance void Grow() cil managed noinlining {
    .maxstack 4
    .locals init (!T[] bigger, int32 i)
    ldarg.0
    ldfld !0[] class 'Bag`1'<!T>::items
    ldlen
    conv.i4
    ldc.i4.2
    mul
    newarr !T
    stloc.0
    ldc.i4.0
    stloc.1
    br.s TEST
  COPY:
    ldloc.0
    ldloc.1
    ldarg.0
    ldfld !0[] class 'Bag`1'<!T>::items
    ldloc.1
    ldelem !T
    stelem !T
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  TEST:
    ldloc.1
    ldarg.0
    ldfld int32 class 'Bag`1'<!T>::count
    blt.s COPY
    ldarg.0
    ldloc.0
    stfld !0[] class 'Bag`1'<!T>::items
    ret
  }
  .method public hidebysig instance void Add(!T item) cil managed noinlining {
    .maxstack 4
    ldarg.0
    ldfld int32 class 'Bag`1'<!T>::count
    ldarg.0
    ldfld !0[] class 'Bag`1'<!T>::items
    ldlen
    conv.i4
    blt.s HAVE_ROOM
    ldarg.0
    call instance void class 'Bag`1'<!T>::Grow()
  HAVE_ROOM:
    ldarg.0
    ldfld !0[] class 'Bag`1'<!T>::items
    ldarg.0
    ldfld int32 class 'Bag`1'<!T>::count
    ldarg.1
    stelem.ref
    ldarg.0
    ldarg.0
    ldfld int32 class 'Bag`1'<!T>::count
    ldc.i4.1
    add
    stfld int32 class 'Bag`1'<!T>::count
    ret
  }
  .method public hidebysig instance int32 get_Count() cil managed noinlining {
    ldarg.0
    ldfld int32 class 'Bag`1'<!T>::count
    ret
  }
  .method public hidebysig instance object ItemArray() cil managed noinlining {
    ldarg.0
    ldfld !0[] class 'Bag`1'<!T>::items
    ret
  }
}

.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static class [System.Private.CoreLib]System.Type TypeOf<T>() cil managed noinlining {
    ldtoken !!T
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ret
  }
  .method public hidebysig static object MakeArray<T>(int32 n) cil managed noinlining {
    ldarg.0
    newarr !!T
    ret
  }
  .method public hidebysig static bool Is<T>(object o) cil managed noinlining {
    ldarg.0
    isinst !!T
    ldnull
    cgt.un
    ret
  }
  .method public hidebysig static object Cast<T>(object o) cil managed noinlining {
    ldarg.0
    castclass !!T
    ret
  }
  .method public hidebysig static int32 SizeOf<T>() cil managed noinlining {
    sizeof !!T
    ret
  }
  // Nine context entries: the last three are read through the overflow array.
  .method public hidebysig static int32 Many<T>(object o) cil managed noinlining {
    .maxstack 3
    .locals init (int32 score)
    ldc.i4.1
    newarr !!T
    call instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ldtoken !!T[]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    stloc.0
    ldc.i4.1
    newarr !!T[]
    call instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ldtoken !!T[][]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    ldloc.0
    add
    stloc.0
    ldarg.0
    isinst !!T
    ldnull
    cgt.un
    ldloc.0
    add
    stloc.0
    ldarg.0
    isinst !!T[]
    ldnull
    cgt.un
    ldloc.0
    add
    stloc.0
    ldarg.0
    call instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ldtoken !!T
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    ldloc.0
    add
    ret
  }
  .method public hidebysig static object NewBag<T>() cil managed noinlining {
    newobj instance void class 'Bag`1'<!!T>::.ctor()
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 4
    .locals init (class 'Bag`1'<string> strings, class 'Bag`1'<object> objects, object caught)
    // The list over string and over object, grown twice each.
    newobj instance void class 'Bag`1'<string>::.ctor()
    stloc.0
    newobj instance void class 'Bag`1'<object>::.ctor()
    stloc.1
    ldloc.0
    ldstr "a"
    callvirt instance void class 'Bag`1'<string>::Add(!0)
    ldloc.0
    ldstr "b"
    callvirt instance void class 'Bag`1'<string>::Add(!0)
    ldloc.0
    ldstr "c"
    callvirt instance void class 'Bag`1'<string>::Add(!0)
    ldloc.1
    ldstr "x"
    callvirt instance void class 'Bag`1'<object>::Add(!0)
    ldloc.1
    newobj instance void [System.Private.CoreLib]System.Object::.ctor()
    callvirt instance void class 'Bag`1'<object>::Add(!0)
    ldloc.1
    ldloc.0
    callvirt instance void class 'Bag`1'<object>::Add(!0)
    ldloc.0
    callvirt instance int32 class 'Bag`1'<string>::get_Count()
    ldc.i4.3
    beq.s COUNT_STRINGS_OK
    ldc.i4.s 11
    ret
  COUNT_STRINGS_OK:
    ldloc.1
    callvirt instance int32 class 'Bag`1'<object>::get_Count()
    ldc.i4.3
    beq.s COUNT_OBJECTS_OK
    ldc.i4.s 12
    ret
  COUNT_OBJECTS_OK:
    // Each instantiation's array has its own element type: a string[] holds no object.
    ldloc.0
    callvirt instance object class 'Bag`1'<string>::ItemArray()
    isinst string[]
    brtrue.s STRING_ARRAY_OK
    ldc.i4.s 13
    ret
  STRING_ARRAY_OK:
    ldloc.1
    callvirt instance object class 'Bag`1'<object>::ItemArray()
    isinst string[]
    brfalse.s OBJECT_ARRAY_OK
    ldc.i4.s 14
    ret
  OBJECT_ARRAY_OK:
    // The static constructor ran once per instantiation with its own T.
    ldsfld class [System.Private.CoreLib]System.Type class 'Bag`1'<string>::tag
    ldtoken [System.Private.CoreLib]System.String
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    beq.s TAG_STRING_OK
    ldc.i4.s 25
    ret
  TAG_STRING_OK:
    ldsfld class [System.Private.CoreLib]System.Type class 'Bag`1'<object>::tag
    ldtoken [System.Private.CoreLib]System.Object
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    beq.s TAG_OBJECT_OK
    ldc.i4.s 26
    ret
  TAG_OBJECT_OK:
    // Static fields: one constructor call each, counted per instantiation.
    ldsfld int32 class 'Bag`1'<string>::created
    ldc.i4.1
    beq.s CREATED_STRINGS_OK
    ldc.i4.s 15
    ret
  CREATED_STRINGS_OK:
    call object Program::NewBag<object>()
    pop
    ldsfld int32 class 'Bag`1'<object>::created
    ldc.i4.2
    beq.s CREATED_OBJECTS_OK
    ldc.i4.s 16
    ret
  CREATED_OBJECTS_OK:
    ldsfld int32 class 'Bag`1'<string>::created
    ldc.i4.1
    beq.s CREATED_STRINGS_STILL_OK
    ldc.i4.s 17
    ret
  CREATED_STRINGS_STILL_OK:
    // The generic method's typeof(T) and new T[] per instantiation.
    ldc.i4.2
    call object Program::MakeArray<string>(int32)
    call instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ldtoken string[]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    beq.s ARRAY_STRING_OK
    ldc.i4.s 27
    ret
  ARRAY_STRING_OK:
    ldc.i4.2
    call object Program::MakeArray<object>(int32)
    call instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ldtoken object[]
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    beq.s ARRAY_OBJECT_OK
    ldc.i4.s 28
    ret
  ARRAY_OBJECT_OK:
    call class [System.Private.CoreLib]System.Type Program::TypeOf<string>()
    ldtoken [System.Private.CoreLib]System.String
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    beq.s NAME_STRING_OK
    ldc.i4.s 18
    ret
  NAME_STRING_OK:
    call class [System.Private.CoreLib]System.Type Program::TypeOf<object>()
    ldtoken [System.Private.CoreLib]System.Object
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    beq.s NAME_OBJECT_OK
    ldc.i4.s 19
    ret
  NAME_OBJECT_OK:
    // isinst T: an object is no string, a string is an object.
    newobj instance void [System.Private.CoreLib]System.Object::.ctor()
    call bool Program::Is<string>(object)
    brfalse.s IS_STRING_OK
    ldc.i4.s 20
    ret
  IS_STRING_OK:
    ldstr "s"
    call bool Program::Is<object>(object)
    brtrue.s IS_OBJECT_OK
    ldc.i4.s 21
    ret
  IS_OBJECT_OK:
    ldstr "s"
    call bool Program::Is<string>(object)
    brtrue.s IS_STRING_TOO_OK
    ldc.i4.s 22
    ret
  IS_STRING_TOO_OK:
    // castclass T of the wrong type throws.
    ldnull
    stloc.2
    .try {
      newobj instance void [System.Private.CoreLib]System.Object::.ctor()
      call object Program::Cast<string>(object)
      pop
      leave.s AFTER_CAST
    } catch [System.Private.CoreLib]System.InvalidCastException {
      stloc.2
      leave.s AFTER_CAST
    }
  AFTER_CAST:
    ldloc.2
    brtrue.s CAST_OK
    ldc.i4.s 23
    ret
  CAST_OK:
    call int32 Program::SizeOf<string>()
    ldc.i4.8
    beq.s SIZE_OK
    ldc.i4.s 24
    ret
  SIZE_OK:
    ldstr "s"
    call int32 Program::Many<string>(object)
    ldc.i4.4
    beq.s MANY_STRING_OK
    ldc.i4.s 29
    ret
  MANY_STRING_OK:
    ldstr "s"
    call int32 Program::Many<object>(object)
    ldc.i4.3
    beq.s MANY_OBJECT_OK
    ldc.i4.s 30
    ret
  MANY_OBJECT_OK:
    ldstr "shared code ran"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
}
