// Tokens and function pointers: handles of types, fields and methods, the
// type-of and value-type-test patterns and their block-boundary negatives,
// method entry addresses, direct and virtual.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly tokens { .ver 1:0:0:0 }

.namespace Front {
  .class public auto ansi beforefieldinit Other extends [System.Private.CoreLib]System.Object {
    .method private hidebysig static int32 Hidden() cil managed { .maxstack 1 ldc.i4.7 ret }
  }
  .class public sequential ansi sealed beforefieldinit Pair extends [System.Private.CoreLib]System.ValueType {
    .field public int32 a
    .field public int32 b
  }
  .class public auto ansi beforefieldinit Tokens extends [System.Private.CoreLib]System.Object {
    .field public static int32 counter
    .method public static int32 Target(int32 x) cil managed { .maxstack 1 ldarg.0 ret }
    .method public hidebysig newslot virtual instance int32 Virt() cil managed { .maxstack 1 ldc.i4.1 ret }

    .method public static valuetype [System.Private.CoreLib]System.RuntimeTypeHandle TypeHandle() cil managed {
      .maxstack 1
      ldtoken [System.Private.CoreLib]System.String
      ret
    }
    .method public static valuetype [System.Private.CoreLib]System.RuntimeFieldHandle FieldHandle() cil managed {
      .maxstack 1
      ldtoken field int32 Front.Tokens::counter
      ret
    }
    .method public static valuetype [System.Private.CoreLib]System.RuntimeMethodHandle MethodHandle() cil managed {
      .maxstack 1
      ldtoken method int32 Front.Tokens::Target(int32)
      ret
    }
    .method public static class [System.Private.CoreLib]System.Type TypeOf() cil managed {
      .maxstack 1
      ldtoken Front.Pair
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      ret
    }
    .method public static bool PairIsValueType() cil managed {
      .maxstack 1
      ldtoken Front.Pair
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      call instance bool [System.Private.CoreLib]System.Type::get_IsValueType()
      ret
    }
    .method public static bool StringIsValueType() cil managed {
      .maxstack 1
      ldtoken [System.Private.CoreLib]System.String
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      call instance bool [System.Private.CoreLib]System.Type::get_IsValueType()
      ret
    }
    // The call is a branch target: the handle is pushed and the call made.
    .method public static class [System.Private.CoreLib]System.Type TypeOfCallStartsABlock(bool b) cil managed {
      .maxstack 1
      ldarg.0
      brtrue.s OTHER
      ldtoken [System.Private.CoreLib]System.String
    CALL:
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      ret
    OTHER:
      ldtoken Front.Pair
      br.s CALL
    }
    // The value-type test starts a block: only the type object is folded.
    .method public static bool IsValueTypeStartsABlock(bool b) cil managed {
      .maxstack 1
      ldarg.0
      brtrue.s OTHER
      ldtoken Front.Pair
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    TEST:
      call instance bool [System.Private.CoreLib]System.Type::get_IsValueType()
      ret
    OTHER:
      ldnull
      br.s TEST
    }
    .method public static native int Ldftn() cil managed {
      .maxstack 1
      ldftn int32 Front.Tokens::Target(int32)
      ret
    }
    .method public static native int LdftnHidden() cil managed {
      .maxstack 1
      ldftn int32 Front.Other::Hidden()
      ret
    }
    .method public static native int Ldvirtftn(class Front.Tokens t) cil managed {
      .maxstack 1
      ldarg.0
      ldvirtftn instance int32 Front.Tokens::Virt()
      ret
    }
  }
}

// Typed references, the argument-list handle and sizes.
.namespace Front {
  .class public auto ansi beforefieldinit Refs extends [System.Private.CoreLib]System.Object {
    .method public static int32 RoundTrip(int32 x) cil managed {
      .maxstack 1
      ldarga.s 0
      mkrefany [System.Private.CoreLib]System.Int32
      refanyval [System.Private.CoreLib]System.Int32
      ldind.i4
      ret
    }
    .method public static valuetype [System.Private.CoreLib]System.RuntimeTypeHandle TypeOfRef(int32 x) cil managed {
      .maxstack 1
      ldarga.s 0
      mkrefany [System.Private.CoreLib]System.Int32
      refanytype
      ret
    }
    .method public static int32 SizeOfPair() cil managed {
      .maxstack 1
      sizeof Front.Pair
      ret
    }
    .method public static vararg void ArgList() cil managed {
      .maxstack 1
      arglist
      pop
      ret
    }
  }
}

// Constrained calls on concrete classes.
.namespace Front {
  .class public sequential ansi sealed beforefieldinit Num extends [System.Private.CoreLib]System.ValueType {
    .field public int32 n
    .method public hidebysig virtual instance string ToString() cil managed { .maxstack 1 ldnull ret }
  }
  .class public auto ansi beforefieldinit Constrained extends [System.Private.CoreLib]System.Object {
    // A value type that overrides the method: a direct call with the managed pointer.
    .method public static string OwnOverride() cil managed {
      .maxstack 1
      .locals init (valuetype Front.Num v)
      ldloca.s 0
      constrained. Front.Num
      callvirt instance string [System.Private.CoreLib]System.Object::ToString()
      ret
    }
    // A value type that inherits the method: the value is boxed, the call stays virtual.
    .method public static string Inherited() cil managed {
      .maxstack 1
      .locals init (valuetype Front.Pair v)
      ldloca.s 0
      constrained. Front.Pair
      callvirt instance string [System.Private.CoreLib]System.Object::ToString()
      ret
    }
    // A reference type: the reference is loaded, the call stays virtual.
    .method public static string Reference(string s) cil managed {
      .maxstack 1
      ldarga.s 0
      constrained. [System.Private.CoreLib]System.String
      callvirt instance string [System.Private.CoreLib]System.Object::ToString()
      ret
    }
  }
}

.namespace Front {
  .class public auto ansi beforefieldinit Jumps extends [System.Private.CoreLib]System.Object {
    .method public static int32 Target(int32 x) cil managed { .maxstack 1 ldarg.0 ret }
    // A valid jmp: the same signature, an empty stack.
    .method public static int32 Valid(int32 x) cil managed { .maxstack 1 jmp int32 Front.Jumps::Target(int32) }
  }
}

// The patterns around box: each positive, and a negative whose consumed
// range crosses a block boundary.
.namespace Front {
  .class public auto ansi beforefieldinit BoxPatterns extends [System.Private.CoreLib]System.Object {
    .method public static int32 UnboxAny(int32 x) cil managed {
      .maxstack 1
      ldarg.0 box [System.Private.CoreLib]System.Int32 unbox.any [System.Private.CoreLib]System.Int32 ret
    }
    .method public static bool NotNull(int32 x) cil managed {
      .maxstack 2
      ldarg.0 box [System.Private.CoreLib]System.Int32 ldnull cgt.un ret
    }
    .method public static bool IsNull(int32 x) cil managed {
      .maxstack 2
      ldarg.0 box [System.Private.CoreLib]System.Int32 ldnull ceq ret
    }
    .method public static int32 IsinstBranch(int32 x) cil managed {
      .maxstack 1
      ldarg.0 box [System.Private.CoreLib]System.Int32 isinst [System.Private.CoreLib]System.ValueType brtrue.s T
      ldc.i4.0 ret
    T: ldc.i4.1 ret
    }
    .method public static bool IsinstCompare(int32 x) cil managed {
      .maxstack 2
      ldarg.0 box [System.Private.CoreLib]System.Int32 isinst [System.Private.CoreLib]System.String ldnull cgt.un ret
    }
    .method public static int32 IsinstUnbox(int32 x) cil managed {
      .maxstack 1
      ldarg.0 box [System.Private.CoreLib]System.Int32 isinst [System.Private.CoreLib]System.Int32
      unbox.any [System.Private.CoreLib]System.Int32 ret
    }
    .method public static int32 BoxBranch(int32 x) cil managed {
      .maxstack 1
      ldarg.0 box [System.Private.CoreLib]System.Int32 brfalse.s F
      ldc.i4.1 ret
    F: ldc.i4.0 ret
    }
    // Negatives: the instruction after the box starts a block of its own.
    .method public static bool IsNullAcrossBlocks(bool b, int32 x) cil managed {
      .maxstack 2
      ldarg.0 brtrue.s A
      ldnull br.s L
    A: ldarg.1 box [System.Private.CoreLib]System.Int32
    L: ldnull ceq ret
    }
    .method public static int32 BoxBranchAcrossBlocks(bool b, int32 x) cil managed {
      .maxstack 1
      ldarg.0 brtrue.s A
      ldnull br.s L
    A: ldarg.1 box [System.Private.CoreLib]System.Int32
    L: brfalse.s F
      ldc.i4.1 ret
    F: ldc.i4.0 ret
    }
    .method public static int32 IsinstAcrossBlocks(bool b, int32 x) cil managed {
      .maxstack 1
      ldarg.0 brtrue.s A
      ldnull br.s L
    A: ldarg.1 box [System.Private.CoreLib]System.Int32
    L: isinst [System.Private.CoreLib]System.Int32 unbox.any [System.Private.CoreLib]System.Int32 ret
    }
    // A Nullable box may be null: no pattern.
    .method public static bool NullableNotNull(valuetype [System.Private.CoreLib]System.Nullable`1<int32> x) cil managed {
      .maxstack 2
      ldarg.0 box valuetype [System.Private.CoreLib]System.Nullable`1<int32> ldnull cgt.un ret
    }
  }
}

// The devirtualisation hint of ldarg + callvirt and the ldobj fusions, each
// with a block-boundary negative.
.namespace Front {
  .class public auto ansi beforefieldinit Animal extends [System.Private.CoreLib]System.Object {
    .method public hidebysig newslot virtual instance int32 Legs() cil managed { .maxstack 1 ldc.i4.2 ret }
  }
  .class public auto ansi sealed beforefieldinit Cat extends Front.Animal {
    .method public hidebysig virtual instance int32 Legs() cil managed { .maxstack 1 ldc.i4.4 ret }
  }
  .class public auto ansi beforefieldinit Fusions extends [System.Private.CoreLib]System.Object {
    .method public static int32 SealedReceiver(class Front.Cat c) cil managed {
      .maxstack 1
      ldarg.0 callvirt instance int32 Front.Animal::Legs() ret
    }
    .method public static int32 OpenReceiver(class Front.Animal a) cil managed {
      .maxstack 1
      ldarg.0 callvirt instance int32 Front.Animal::Legs() ret
    }
    .method public static int32 SealedReceiverAcrossBlocks(bool b, class Front.Cat c, class Front.Cat d) cil managed {
      .maxstack 1
      ldarg.0 brtrue.s A
      ldarg.2 br.s L
    A: ldarg.1
    L: callvirt instance int32 Front.Animal::Legs() ret
    }
    .method public static valuetype Front.Pair LdobjStloc(valuetype Front.Pair& p) cil managed {
      .maxstack 1
      .locals init (valuetype Front.Pair v)
      ldarg.0 ldobj Front.Pair stloc.0 ldloc.0 ret
    }
    .method public static valuetype Front.Pair LdobjStlocAcrossBlocks(bool b, valuetype Front.Pair& p) cil managed {
      .maxstack 1
      .locals init (valuetype Front.Pair v)
      ldarg.0 brtrue.s A
      ldarg.1 ldobj Front.Pair br.s L
    A: ldarg.1 ldobj Front.Pair
    L: stloc.0 ldloc.0 ret
    }
    .method public static void LdobjStobj(valuetype Front.Pair& d, valuetype Front.Pair& s) cil managed {
      .maxstack 2
      ldarg.0 ldarg.1 ldobj Front.Pair stobj Front.Pair ret
    }
  }
}

// The array initialiser: its data in a field's initial data, the pattern
// within one block, and negatives (a block boundary, too little data).
.namespace Front {
  .class public explicit ansi sealed beforefieldinit Data16 extends [System.Private.CoreLib]System.ValueType {
    .pack 1
    .size 16
  }
  .class public auto ansi beforefieldinit Arrays extends [System.Private.CoreLib]System.Object {
    .field assembly static valuetype Front.Data16 Four at D_FOUR
    .method public static int32[] FourInts() cil managed {
      .maxstack 3
      ldc.i4.4 newarr [System.Private.CoreLib]System.Int32 dup
      ldtoken field valuetype Front.Data16 Front.Arrays::Four
      call void [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::InitializeArray(class [System.Private.CoreLib]System.Array, valuetype [System.Private.CoreLib]System.RuntimeFieldHandle)
      ret
    }
    // Five ints need 20 bytes: the 16 of the data are too few.
    .method public static int32[] FiveInts() cil managed {
      .maxstack 3
      ldc.i4.5 newarr [System.Private.CoreLib]System.Int32 dup
      ldtoken field valuetype Front.Data16 Front.Arrays::Four
      call void [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::InitializeArray(class [System.Private.CoreLib]System.Array, valuetype [System.Private.CoreLib]System.RuntimeFieldHandle)
      ret
    }
    // The call starts a block of its own.
    .method public static int32[] AcrossBlocks(bool b) cil managed {
      .maxstack 3
      ldarg.0 brfalse.s N
      ldc.i4.4 newarr [System.Private.CoreLib]System.Int32 dup
      ldtoken field valuetype Front.Data16 Front.Arrays::Four
    C: call void [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::InitializeArray(class [System.Private.CoreLib]System.Array, valuetype [System.Private.CoreLib]System.RuntimeFieldHandle)
      ret
    N: ldc.i4.4 newarr [System.Private.CoreLib]System.Int32 dup
      ldtoken field valuetype Front.Data16 Front.Arrays::Four
      br.s C
    }
  }
}
.data D_FOUR = bytearray (01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00)

// Delegates built in line after `ldftn` and `dup; ldvirtftn`, and the
// sequences that keep the runtime constructor.
.namespace Front {
  .class public auto ansi sealed IntFn extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
    .method public hidebysig newslot virtual instance int32 Invoke(int32 x) runtime managed {}
  }
  .class public auto ansi beforefieldinit Delegates extends [System.Private.CoreLib]System.Object {
    .method public hidebysig newslot virtual instance int32 Scale(int32 x) cil managed { .maxstack 2 ldarg.1 ldc.i4.2 mul ret }
    .method public hidebysig instance int32 Plain(int32 x) cil managed { .maxstack 1 ldarg.1 ret }

    .method public static class Front.IntFn Static() cil managed {
      .maxstack 2
      ldnull
      ldftn int32 Front.Tokens::Target(int32)
      newobj instance void Front.IntFn::.ctor(object, native int)
      ret
    }
    .method public static class Front.IntFn Closed(class Front.Delegates d) cil managed {
      .maxstack 2
      ldarg.0
      ldftn instance int32 Front.Delegates::Plain(int32)
      newobj instance void Front.IntFn::.ctor(object, native int)
      ret
    }
    .method public static class Front.IntFn Virtual(class Front.Delegates d) cil managed {
      .maxstack 3
      ldarg.0
      dup
      ldvirtftn instance int32 Front.Delegates::Scale(int32)
      newobj instance void Front.IntFn::.ctor(object, native int)
      ret
    }
    // `ldvirtftn` without `dup`: the general path.
    .method public static class Front.IntFn VirtualNoDup(class Front.Delegates d, class Front.Delegates e) cil managed {
      .maxstack 3
      ldarg.0
      ldarg.1
      ldvirtftn instance int32 Front.Delegates::Scale(int32)
      newobj instance void Front.IntFn::.ctor(object, native int)
      ret
    }
    // The `newobj` is a branch target: the general path.
    .method public static class Front.IntFn NewobjStartsABlock(class Front.Delegates d, bool b) cil managed {
      .maxstack 2
      ldarg.0
      ldftn instance int32 Front.Delegates::Plain(int32)
      ldarg.1
      brtrue.s MAKE
      nop
    MAKE:
      newobj instance void Front.IntFn::.ctor(object, native int)
      ret
    }
  }
}

// The enum flag test and the type object of a box, and their negatives.
.namespace Front {
  .class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int32 value__
  }
  .class public auto ansi sealed Wide extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int64 value__
  }
  .class public auto ansi sealed Real extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname float64 value__
  }
  .class public sequential ansi sealed beforefieldinit 'Wrap`1'<T> extends [System.Private.CoreLib]System.ValueType {
    .field public !T item
  }
  .class public auto ansi beforefieldinit EnumPatterns extends [System.Private.CoreLib]System.Object {
    .method public static bool HasFlag(valuetype Front.Color c) cil managed {
      .maxstack 2
      ldarga.s 0 ldc.i4.2 box Front.Color
      constrained. Front.Color callvirt instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
      ret
    }
    .method public static bool HasFlagWide(valuetype Front.Wide w) cil managed {
      .maxstack 2
      ldarga.s 0 ldc.i8 0x100000000 box Front.Wide
      constrained. Front.Wide callvirt instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
      ret
    }
    // The call is a branch target: the box and the call stay.
    .method public static bool HasFlagAcrossBlocks(valuetype Front.Color c, bool b) cil managed {
      .maxstack 3
      ldarga.s 0 ldc.i4.2 box Front.Color
      ldarg.1 brtrue.s CALL
      nop
    CALL:
      constrained. Front.Color callvirt instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
      ret
    }
    // An enum over float64: the box and the call stay.
    .method public static bool HasFlagReal(valuetype Front.Real r) cil managed {
      .maxstack 2
      ldarga.s 0 ldc.r8 1.0 box Front.Real
      constrained. Front.Real callvirt instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
      ret
    }
    // Invalid: the receiver is the enum's value, or missing; the call reports it.
    .method public static bool HasFlagOnValue(valuetype Front.Color c) cil managed {
      .maxstack 2
      ldarg.0 ldc.i4.2 box Front.Color
      constrained. Front.Color callvirt instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
      ret
    }
    .method public static bool HasFlagNoReceiver() cil managed {
      .maxstack 2
      ldc.i4.2 box Front.Color
      constrained. Front.Color callvirt instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
      ret
    }
    .method public static class [System.Private.CoreLib]System.Type GetTypeOfInt(int32 x) cil managed {
      .maxstack 1
      ldarg.0 box [System.Private.CoreLib]System.Int32
      call instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
      ret
    }
    // A generic instance is not the class its own token names: the box and the call stay.
    .method public static class [System.Private.CoreLib]System.Type GetTypeOfInstance(valuetype Front.'Wrap`1'<int32> x) cil managed {
      .maxstack 1
      ldarg.0 box valuetype Front.'Wrap`1'<int32>
      call instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
      ret
    }
    .method public static class [System.Private.CoreLib]System.Type GetTypeAcrossBlocks(int32 x, bool b) cil managed {
      .maxstack 2
      ldarg.0 box [System.Private.CoreLib]System.Int32
      ldarg.1 brtrue.s CALL
      nop
    CALL:
      call instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
      ret
    }
  }
}
