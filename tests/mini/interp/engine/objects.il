// Methods over objects, fields, arrays, strings, boxes and virtual calls:
// each computes a known value or raises a known exception.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly InterpObjects { .ver 1:0:0:0 }

.namespace O {
  .class interface public abstract auto ansi IShape {
    .method public hidebysig newslot abstract virtual instance int32 Area() cil managed {}
  }
  // A counter with fields of every width and a reference, and a virtual step.
  .class public auto ansi beforefieldinit Counter extends [System.Private.CoreLib]System.Object {
    .field public int32 count
    .field public int64 wide
    .field public float64 real
    .field public uint8 small
    .field public object link
    .field public static int32 total
    .field public static object kept
    .field public static literal int32 Seven = int32(7)
    .field public valuetype O.Pair pair
    .field public valuetype O.RefPair refs
    .field public static valuetype O.Pair shared
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 start) cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ldarg.0
      ldarg.1
      stfld int32 O.Counter::count
      ldsfld int32 O.Counter::total
      ldc.i4.1
      add
      stsfld int32 O.Counter::total
      ret
    }
    .method public hidebysig newslot virtual instance int32 Step(int32 by) cil managed {
      ldarg.0
      ldarg.0
      ldfld int32 O.Counter::count
      ldarg.1
      add
      stfld int32 O.Counter::count
      ldarg.0
      ldfld int32 O.Counter::count
      ret
    }
    .method public hidebysig instance int32 Plain() cil managed {
      ldc.i4.s 42
      ret
    }
  }
  // Overrides Step by calling the base method with twice the step.
  .class public auto ansi beforefieldinit Doubler extends O.Counter implements O.IShape {
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 start) cil managed {
      ldarg.0
      ldarg.1
      call instance void O.Counter::.ctor(int32)
      ret
    }
    .method public hidebysig virtual instance int32 Step(int32 by) cil managed {
      ldarg.0
      ldarg.1
      ldc.i4.2
      mul
      call instance int32 O.Counter::Step(int32)
      ret
    }
    .method public hidebysig newslot virtual final instance int32 Area() cil managed {
      ldc.i4.7
      ret
    }
  }
  .class public sequential ansi sealed beforefieldinit Pair extends [System.Private.CoreLib]System.ValueType {
    .field public int32 a
    .field public int64 b
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 a, int64 b) cil managed {
      ldarg.0
      ldarg.1
      stfld int32 O.Pair::a
      ldarg.0
      ldarg.2
      stfld int64 O.Pair::b
      ret
    }
    .method public hidebysig virtual instance int32 GetHashCode() cil managed {
      ldarg.0
      ldfld int32 O.Pair::a
      ldc.i4 1000
      add
      ret
    }
  }
  // A value with a reference inside: copies of it go through the collector's barriers.
  .class public sequential ansi sealed beforefieldinit RefPair extends [System.Private.CoreLib]System.ValueType {
    .field public object o
    .field public int32 n
  }
  .class public auto ansi beforefieldinit Finalizable extends [System.Private.CoreLib]System.Object {
    .field public int32 v
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 v) cil managed {
      ldarg.0
      ldarg.1
      stfld int32 O.Finalizable::v
      ret
    }
    .method family hidebysig virtual instance void Finalize() cil managed {
      ret
    }
  }
  // Its initialiser runs at the first access to its static field: a point
  // inside a run where the test looks at what the interpreter reports.
  .class public abstract auto ansi sealed Lazy extends [System.Private.CoreLib]System.Object {
    .field public static int32 x
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      ret
    }
  }
  .class public abstract auto ansi beforefieldinit Shape extends [System.Private.CoreLib]System.Object {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
  }

  .class public abstract auto ansi sealed Run extends [System.Private.CoreLib]System.Object {
    // --- Objects and fields ------------------------------------------------
    .method public static int32 NewAndStep() cil managed {
      .locals init (class O.Counter c)
      ldc.i4.s 10
      newobj instance void O.Counter::.ctor(int32)
      stloc.0
      ldloc.0
      ldc.i4.5
      callvirt instance int32 O.Counter::Step(int32)
      pop
      ldloc.0
      ldfld int32 O.Counter::count
      ret
    }
    // Every field width written and read back: 3 + 2^40 + 0.5 + 255, truncated to int64.
    .method public static int64 FieldWidths() cil managed {
      .locals init (class O.Counter c)
      ldc.i4.3
      newobj instance void O.Counter::.ctor(int32)
      stloc.0
      ldloc.0
      ldc.i8 0x10000000000
      stfld int64 O.Counter::wide
      ldloc.0
      ldc.r8 0.5
      stfld float64 O.Counter::real
      ldloc.0
      ldc.i4 0x1FF
      stfld uint8 O.Counter::small
      ldloc.0
      ldfld int32 O.Counter::count
      conv.i8
      ldloc.0
      ldfld int64 O.Counter::wide
      add
      conv.r8
      ldloc.0
      ldfld float64 O.Counter::real
      add
      ldloc.0
      ldfld uint8 O.Counter::small
      conv.r8
      add
      conv.i8
      ret
    }
    // Static fields: the constructor counts every object made.
    .method public static int32 CountsObjects(int32 n) cil managed {
      ldc.i4.0
      stsfld int32 O.Counter::total
      br.s test
    body:
      ldarg.0
      newobj instance void O.Counter::.ctor(int32)
      pop
      ldarg.0
      ldc.i4.1
      sub
      starg.s 0
    test:
      ldarg.0
      brtrue.s body
      ldsfld int32 O.Counter::total
      ret
    }
    // A chain of objects linked through a reference field, summed back.
    .method public static int32 LinkedSum(int32 n) cil managed {
      .locals init (class O.Counter head, class O.Counter node, int32 sum)
      br.s test
    build:
      ldarg.0
      newobj instance void O.Counter::.ctor(int32)
      dup
      ldloc.0
      stfld object O.Counter::link
      stloc.0
      ldarg.0
      ldc.i4.1
      sub
      starg.s 0
    test:
      ldarg.0
      brtrue.s build
      ldloc.0
      stloc.1
      br.s walk
    add:
      ldloc.2
      ldloc.1
      ldfld int32 O.Counter::count
      add
      stloc.2
      ldloc.1
      ldfld object O.Counter::link
      castclass O.Counter
      stloc.1
    walk:
      ldloc.1
      brtrue.s add
      ldloc.2
      ret
    }
    .method public static int32 FieldOfNull() cil managed {
      ldnull
      ldfld int32 O.Counter::count
      ret
    }
    .method public static int32 CreateAbstract() cil managed {
      newobj instance void O.Shape::.ctor()
      pop
      ldc.i4.0
      ret
    }
    // A value type made with newobj, kept in a local and read through its address.
    .method public static int64 NewPair() cil managed {
      .locals init (valuetype O.Pair p)
      ldc.i4.7
      ldc.i8 0x100000000
      newobj instance void O.Pair::.ctor(int32, int64)
      stloc.0
      ldloca.s 0
      ldfld int64 O.Pair::b
      ldloca.s 0
      ldfld int32 O.Pair::a
      conv.i8
      add
      ret
    }

    // Fields read from values on the evaluation stack: 9 * 10 + 5.
    .method public static int64 FieldsOfStackValues() cil managed {
      ldc.i4.s 9
      ldc.i8 5
      newobj instance void O.Pair::.ctor(int32, int64)
      ldfld int32 O.Pair::a
      ldc.i4.s 10
      mul
      conv.i8
      ldc.i4.s 9
      ldc.i8 5
      newobj instance void O.Pair::.ctor(int32, int64)
      ldfld int64 O.Pair::b
      add
      ret
    }

    // --- Virtual calls -----------------------------------------------------------
    // The override runs for a Doubler held as a Counter: 1 + 2*5.
    .method public static int32 VirtualOverride() cil managed {
      ldc.i4.1
      newobj instance void O.Doubler::.ctor(int32)
      ldc.i4.5
      callvirt instance int32 O.Counter::Step(int32)
      ret
    }
    .method public static int32 InterfaceCall() cil managed {
      ldc.i4.1
      newobj instance void O.Doubler::.ctor(int32)
      callvirt instance int32 O.IShape::Area()
      ret
    }
    // Unverifiable: a Counter does not implement IShape.
    .method public static int32 InterfaceCallOnOtherClass() cil managed {
      ldc.i4.1
      newobj instance void O.Counter::.ctor(int32)
      callvirt instance int32 O.IShape::Area()
      ret
    }
    // Indirect calls: a static method, a virtual one resolved on a Doubler
    // (1 + 2*5), and a value type's override through its box: 42 + 11 + 1023.
    .method public static int32 IndirectCalls() cil managed {
      .locals init (class O.Counter c, object boxed)
      ldc.i4.1
      newobj instance void O.Doubler::.ctor(int32)
      stloc.0
      ldc.i4.s 23
      ldc.i8 0
      newobj instance void O.Pair::.ctor(int32, int64)
      box O.Pair
      stloc.1
      ldloc.0
      ldftn instance int32 O.Counter::Plain()
      calli instance int32()
      ldloc.0
      ldc.i4.5
      ldloc.0
      ldvirtftn instance int32 O.Counter::Step(int32)
      calli instance int32(int32)
      add
      ldloc.1
      ldloc.1
      ldvirtftn instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
      calli instance int32()
      add
      ret
    }
    .method public static int32 LdvirtftnOfNull() cil managed {
      ldnull
      ldvirtftn instance int32 O.Counter::Plain()
      pop
      ldc.i4.0
      ret
    }
    .method public static int32 CallvirtOnNull() cil managed {
      ldnull
      ldc.i4.1
      callvirt instance int32 O.Counter::Step(int32)
      ret
    }
    // A non-virtual method through callvirt still checks for null.
    .method public static int32 CallvirtPlainOnNull() cil managed {
      ldnull
      callvirt instance int32 O.Counter::Plain()
      ret
    }
    // A value type's override called on its box gets the boxed value's address.
    .method public static int32 VirtualOnBoxedValue() cil managed {
      ldc.i4.s 23
      ldc.i8 0
      newobj instance void O.Pair::.ctor(int32, int64)
      box O.Pair
      callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
      ret
    }

    // --- Arrays -----------------------------------------------------------------
    .method public static int32 SumInt32(int32 n) cil managed {
      .locals init (int32[] a, int32 i, int32 s)
      ldarg.0
      newarr [System.Private.CoreLib]System.Int32
      stloc.0
      br.s fill_test
    fill:
      ldloc.0
      ldloc.1
      ldloc.1
      ldloc.1
      mul
      stelem.i4
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    fill_test:
      ldloc.1
      ldloc.0
      ldlen
      conv.i4
      blt.s fill
      ldc.i4.0
      stloc.1
      br.s sum_test
    sum:
      ldloc.2
      ldloc.0
      ldloc.1
      ldelem.i4
      add
      stloc.2
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    sum_test:
      ldloc.1
      ldloc.0
      ldlen
      conv.i4
      blt.s sum
      ldloc.2
      ret
    }
    .method public static int64 Int64Elements() cil managed {
      .locals init (int64[] a)
      ldc.i4.2
      newarr [System.Private.CoreLib]System.Int64
      stloc.0
      ldloc.0
      ldc.i4.1
      ldc.i8 0x123456789
      stelem.i8
      ldloc.0
      ldc.i4.0
      ldc.i4.m1
      stelem.i8
      ldloc.0
      ldc.i4.1
      ldelem.i8
      ldloc.0
      ldc.i4.0
      ldelem.i8
      add
      ret
    }
    .method public static float64 Float64Elements() cil managed {
      .locals init (float64[] a)
      ldc.i4.3
      newarr [System.Private.CoreLib]System.Double
      stloc.0
      ldloc.0
      ldc.i4.2
      ldc.r8 2.25
      stelem.r8
      ldloc.0
      ldc.i4.2
      ldelema [System.Private.CoreLib]System.Double
      dup
      ldind.r8
      ldc.r8 2.0
      mul
      stind.r8
      ldloc.0
      ldc.i4.2
      ldelem [System.Private.CoreLib]System.Double
      ldloc.0
      ldc.i4.1
      ldelem.r8
      add
      ret
    }
    // Small element types keep their width: 0x1FF stored (as a native int)
    // as a byte reads back as 255, as a signed byte as -1.
    .method public static int32 NarrowElements() cil managed {
      .locals init (uint8[] a)
      ldc.i4.1
      newarr [System.Private.CoreLib]System.Byte
      stloc.0
      ldloc.0
      ldc.i4.0
      ldc.i4 0x1FF
      conv.i
      stelem.i1
      ldloc.0
      ldc.i4.0
      ldelem.u1
      ldloc.0
      ldc.i4.0
      ldelem.i1
      add
      ret
    }
    .method public static int32 ObjectElements() cil managed {
      .locals init (object[] a)
      ldc.i4.2
      newarr [System.Private.CoreLib]System.Object
      stloc.0
      ldloc.0
      ldc.i4.1
      ldc.i4.s 9
      newobj instance void O.Counter::.ctor(int32)
      stelem.ref
      ldloc.0
      ldc.i4.0
      ldnull
      stelem.ref
      ldloc.0
      ldc.i4.1
      ldelem.ref
      castclass O.Counter
      ldfld int32 O.Counter::count
      ldloc.0
      ldc.i4.0
      ldelem.ref
      ldnull
      ceq
      add
      ret
    }
    .method public static int64 EmptyLength() cil managed {
      ldc.i4.0
      newarr [System.Private.CoreLib]System.Object
      ldlen
      ret
    }
    // A pair of values stored and loaded through an array of value types.
    .method public static int64 PairElements() cil managed {
      .locals init (valuetype O.Pair[] a, valuetype O.Pair p)
      ldc.i4.2
      newarr O.Pair
      stloc.0
      ldloc.0
      ldc.i4.1
      ldc.i4.5
      ldc.i8 0x500000000
      newobj instance void O.Pair::.ctor(int32, int64)
      stelem O.Pair
      ldloc.0
      ldc.i4.1
      ldelem O.Pair
      stloc.1
      ldloca.s 1
      ldfld int64 O.Pair::b
      ldloc.0
      ldc.i4.1
      ldelema O.Pair
      ldfld int32 O.Pair::a
      conv.i8
      add
      ret
    }
    .method public static int32 IndexMinusOne() cil managed {
      ldc.i4.4
      newarr [System.Private.CoreLib]System.Int32
      ldc.i4.m1
      ldelem.i4
      ret
    }
    .method public static int32 IndexAtLength() cil managed {
      ldc.i4.4
      newarr [System.Private.CoreLib]System.Int32
      ldc.i4.4
      ldc.i4.1
      stelem.i4
      ldc.i4.0
      ret
    }
    .method public static int32 ElementOfNull() cil managed {
      ldnull
      ldc.i4.0
      ldelem.i4
      ret
    }
    .method public static int32 NegativeLength() cil managed {
      ldc.i4.m1
      newarr [System.Private.CoreLib]System.Int32
      pop
      ldc.i4.0
      ret
    }
    // A Counter stored into an array of strings seen as an array of objects.
    .method public static int32 CovariantStore() cil managed {
      ldc.i4.1
      newarr [System.Private.CoreLib]System.String
      ldc.i4.0
      ldc.i4.1
      newobj instance void O.Counter::.ctor(int32)
      stelem.ref
      ldc.i4.0
      ret
    }
    .method public static int32 CovariantNullStore() cil managed {
      ldc.i4.1
      newarr [System.Private.CoreLib]System.String
      ldc.i4.0
      ldnull
      stelem.ref
      ldc.i4.1
      ret
    }

    // --- Strings, boxes, casts and memory ----------------------------------------
    .method public static int32 StringLength() cil managed {
      ldstr "hello!"
      castclass [System.Private.CoreLib]System.String
      isinst [System.Private.CoreLib]System.Object
      brfalse.s fail
      ldstr "hello!"
      callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
      ret
    fail:
      ldc.i4.m1
      ret
    }
    // The boxes are kept in a local, so that the transform keeps them.
    .method public static int32 BoxRoundTrip(int32 v) cil managed {
      .locals init (object o)
      ldarg.0
      box [System.Private.CoreLib]System.Int32
      stloc.0
      ldloc.0
      unbox.any [System.Private.CoreLib]System.Int32
      ret
    }
    .method public static float32 BoxSingle() cil managed {
      .locals init (object o)
      ldc.r8 1.5
      box [System.Private.CoreLib]System.Single
      stloc.0
      ldloc.0
      unbox.any [System.Private.CoreLib]System.Single
      ret
    }
    .method public static int64 BoxPair() cil managed {
      ldc.i4.3
      ldc.i8 0x700000000
      newobj instance void O.Pair::.ctor(int32, int64)
      box O.Pair
      unbox O.Pair
      ldfld int64 O.Pair::b
      ret
    }
    .method public static int32 UnboxWrongType() cil managed {
      ldc.i4.1
      box [System.Private.CoreLib]System.Int32
      unbox.any [System.Private.CoreLib]System.Int64
      conv.i4
      ret
    }
    .method public static int32 UnboxNull() cil managed {
      ldnull
      unbox.any [System.Private.CoreLib]System.Int32
      ret
    }
    // isinst: null stays null, a wrong class gives null, a right one the object;
    // the results are counted as bits 1, 2 and 4.
    .method public static int32 IsinstResults() cil managed {
      .locals init (int32 bits)
      ldnull
      isinst O.Counter
      brtrue.s one
      ldloc.0
      ldc.i4.1
      or
      stloc.0
    one:
      ldc.i4.1
      newobj instance void O.Counter::.ctor(int32)
      isinst [System.Private.CoreLib]System.String
      brtrue.s two
      ldloc.0
      ldc.i4.2
      or
      stloc.0
    two:
      ldc.i4.1
      newobj instance void O.Doubler::.ctor(int32)
      isinst O.IShape
      brfalse.s three
      ldloc.0
      ldc.i4.4
      or
      stloc.0
    three:
      ldc.i4.1
      newobj instance void O.Counter::.ctor(int32)
      isinst O.IShape
      brtrue.s four
      ldloc.0
      ldc.i4.8
      or
      stloc.0
    four:
      ldnull
      castclass O.Doubler
      brtrue.s five
      ldloc.0
      ldc.i4.s 16
      or
      stloc.0
    five:
      ldloc.0
      ret
    }
    // An int32 vector is an IList<int32> (through the slow test of the
    // collection interfaces), not an IList<string> and not an IShape: bits 1
    // and 2 set, 4 and 8 clear.
    .method public static int32 ArrayInterfaces() cil managed {
      .locals init (int32 bits, int32[] a)
      ldc.i4.2
      newarr [System.Private.CoreLib]System.Int32
      stloc.1
      ldloc.1
      isinst class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<int32>
      brfalse.s one
      ldloc.0
      ldc.i4.1
      or
      stloc.0
    one:
      ldloc.1
      castclass class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<int32>
      brfalse.s two
      ldloc.0
      ldc.i4.2
      or
      stloc.0
    two:
      ldloc.1
      isinst class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<string>
      brfalse.s three
      ldloc.0
      ldc.i4.4
      or
      stloc.0
    three:
      ldloc.1
      isinst O.IShape
      brfalse.s four
      ldloc.0
      ldc.i4.8
      or
      stloc.0
    four:
      ldloc.0
      ret
    }
    .method public static int32 CastToSubclass() cil managed {
      ldc.i4.1
      newobj instance void O.Counter::.ctor(int32)
      castclass O.Doubler
      pop
      ldc.i4.0
      ret
    }
    .method public static int32 CastToInterface() cil managed {
      ldc.i4.1
      newobj instance void O.Counter::.ctor(int32)
      castclass O.IShape
      pop
      ldc.i4.0
      ret
    }
    // Loads and stores through addresses of locals, and initobj and cpobj of a value type.
    .method public static int64 ThroughAddresses() cil managed {
      .locals init (int64 x, valuetype O.Pair p, valuetype O.Pair q, int16 h)
      ldloca.s 0
      ldc.i4.m1
      conv.i8
      stind.i8
      ldloca.s 3
      ldc.i4 0x18001
      stind.i2
      ldloca.s 1
      ldc.i4.s 9
      ldc.i8 100
      newobj instance void O.Pair::.ctor(int32, int64)
      stobj O.Pair
      ldloca.s 2
      ldloca.s 1
      cpobj O.Pair
      ldloca.s 1
      initobj O.Pair
      ldloca.s 2
      ldobj O.Pair
      stloc.1
      ldloca.s 1
      ldfld int64 O.Pair::b
      ldloca.s 2
      ldfld int32 O.Pair::a
      conv.i8
      add
      ldloca.s 0
      ldind.i8
      add
      ldloca.s 3
      ldind.i2
      conv.i8
      add
      ret
    }
    .method public static valuetype [System.Private.CoreLib]System.RuntimeTypeHandle TokenOfPair() cil managed {
      ldtoken O.Pair
      ret
    }
    // A reference stored through an element's address, checked against the array's element type.
    // The accessor methods of a vector: Set, an update through Address, Get.
    .method public static int64 VectorAccessors() cil managed {
      .locals init (int64[] a)
      ldc.i4.3
      newarr [System.Private.CoreLib]System.Int64
      stloc.0
      ldloc.0
      ldc.i4.1
      ldc.i8 0x100000000
      call instance void int64[]::Set(int32, int64)
      ldloc.0
      ldc.i4.1
      call instance int64& int64[]::Address(int32)
      dup
      ldind.i8
      ldc.i4.2
      conv.i8
      add
      stind.i8
      ldloc.0
      ldc.i4.1
      call instance int64 int64[]::Get(int32)
      ret
    }
    .method public static int64 VectorAccessorPastLength() cil managed {
      ldc.i4.3
      newarr [System.Private.CoreLib]System.Int64
      ldc.i4.3
      call instance int64& int64[]::Address(int32)
      ldind.i8
      ret
    }
    .method public static int32 StoreThroughElementAddress() cil managed {
      .locals init (object[] a)
      ldc.i4.2
      newarr [System.Private.CoreLib]System.Object
      stloc.0
      ldloc.0
      ldc.i4.1
      ldelema [System.Private.CoreLib]System.Object
      ldc.i4.8
      newobj instance void O.Counter::.ctor(int32)
      stind.ref
      ldloc.0
      ldc.i4.1
      ldelem.ref
      castclass O.Counter
      ldfld int32 O.Counter::count
      ret
    }
    .method public static int32 ElementAddressOfNarrowerArray() cil managed {
      ldc.i4.1
      newarr O.Doubler
      ldc.i4.0
      ldelema O.Counter
      pop
      ldc.i4.0
      ret
    }
    // cpobj of a one-byte value between array elements leaves the next element alone: 5 + 5*100 + 7*10000.
    .method public static int32 CpobjOfOneByte() cil managed {
      .locals init (uint8[] a)
      ldc.i4.3
      newarr [System.Private.CoreLib]System.Byte
      stloc.0
      ldloc.0
      ldc.i4.0
      ldc.i4.5
      stelem.i1
      ldloc.0
      ldc.i4.2
      ldc.i4.7
      stelem.i1
      ldloc.0
      ldc.i4.1
      ldelema [System.Private.CoreLib]System.Byte
      ldloc.0
      ldc.i4.0
      ldelema [System.Private.CoreLib]System.Byte
      cpobj [System.Private.CoreLib]System.Byte
      ldloc.0
      ldc.i4.0
      ldelem.u1
      ldloc.0
      ldc.i4.1
      ldelem.u1
      ldc.i4.s 100
      mul
      add
      ldloc.0
      ldc.i4.2
      ldelem.u1
      ldc.i4 10000
      mul
      add
      ret
    }
    // A value holding a reference copied by cpobj, stored into an array and
    // read back: the Counter's count plus n, 4 + 3.
    .method public static int32 ValuesWithReferences() cil managed {
      .locals init (valuetype O.RefPair a, valuetype O.RefPair b, valuetype O.RefPair[] arr)
      ldloca.s 0
      ldc.i4.4
      newobj instance void O.Counter::.ctor(int32)
      stfld object O.RefPair::o
      ldloca.s 0
      ldc.i4.3
      stfld int32 O.RefPair::n
      ldloca.s 1
      ldloca.s 0
      cpobj O.RefPair
      ldloca.s 0
      initobj O.RefPair
      ldc.i4.2
      newarr O.RefPair
      stloc.2
      ldloc.2
      ldc.i4.1
      ldloc.1
      stelem O.RefPair
      ldloc.2
      ldc.i4.1
      ldelema O.RefPair
      ldobj O.RefPair
      stloc.0
      ldloca.s 0
      ldfld object O.RefPair::o
      castclass O.Counter
      ldfld int32 O.Counter::count
      ldloca.s 0
      ldfld int32 O.RefPair::n
      add
      ret
    }
    // Static fields of object type and through their address.
    .method public static int32 StaticsByAddress() cil managed {
      ldc.i4.6
      newobj instance void O.Counter::.ctor(int32)
      stsfld object O.Counter::kept
      ldsflda int32 O.Counter::total
      ldc.i4 500
      stind.i4
      ldsfld object O.Counter::kept
      castclass O.Counter
      ldfld int32 O.Counter::count
      ldsfld int32 O.Counter::total
      add
      ret
    }
    .method public static int32 NewFinalizable() cil managed {
      ldc.i4.s 12
      newobj instance void O.Finalizable::.ctor(int32)
      ldfld int32 O.Finalizable::v
      ret
    }
    // --- Data-stack blocks ----------------------------------------------------------
    // Value-type fields of an object and of the class: the values' fields
    // read back, 3 + 4 + 5 + 6 + 20 (a Counter's count through the reference).
    .method public static int64 ValueTypeFields() cil managed {
      .locals init (class O.Counter c, valuetype O.RefPair r)
      ldc.i4.0
      newobj instance void O.Counter::.ctor(int32)
      stloc.0
      ldloc.0
      ldc.i4.3
      ldc.i8 4
      newobj instance void O.Pair::.ctor(int32, int64)
      stfld valuetype O.Pair O.Counter::pair
      ldc.i4.5
      ldc.i8 6
      newobj instance void O.Pair::.ctor(int32, int64)
      stsfld valuetype O.Pair O.Counter::shared
      ldloca.s 1
      ldc.i4.s 20
      newobj instance void O.Counter::.ctor(int32)
      stfld object O.RefPair::o
      ldloc.0
      ldloc.1
      stfld valuetype O.RefPair O.Counter::refs
      ldloc.0
      ldflda valuetype O.Pair O.Counter::pair
      ldfld int32 O.Pair::a
      conv.i8
      ldloc.0
      ldfld valuetype O.Pair O.Counter::pair
      ldfld int64 O.Pair::b
      add
      ldsfld valuetype O.Pair O.Counter::shared
      ldfld int32 O.Pair::a
      conv.i8
      add
      ldsflda valuetype O.Pair O.Counter::shared
      ldfld int64 O.Pair::b
      add
      ldloc.0
      ldfld valuetype O.RefPair O.Counter::refs
      ldfld object O.RefPair::o
      castclass O.Counter
      ldfld int32 O.Counter::count
      conv.i8
      add
      ret
    }
    // A typed reference to a local: read back through it, and its type.
    .method public static int32 TypedReferenceRoundTrip() cil managed {
      .locals init (int32 x, typedref t)
      ldc.i4.s 41
      stloc.0
      ldloca.s 0
      mkrefany [System.Private.CoreLib]System.Int32
      stloc.1
      ldloc.1
      refanyval [System.Private.CoreLib]System.Int32
      dup
      ldind.i4
      ldc.i4.1
      add
      stind.i4
      ldloc.0
      ret
    }
    .method public static valuetype [System.Private.CoreLib]System.RuntimeTypeHandle TypeOfTypedReference() cil managed {
      .locals init (int64 x)
      ldloca.s 0
      mkrefany [System.Private.CoreLib]System.Int64
      refanytype
      ret
    }
    .method public static int32 TypedReferenceOfOtherType() cil managed {
      .locals init (int32 x)
      ldloca.s 0
      mkrefany [System.Private.CoreLib]System.Int32
      refanyval [System.Private.CoreLib]System.Int64
      ldind.i4
      ret
    }
    .method public static native int Alloc() cil managed {
      .locals init (int32 unused)
      ldc.i4.s 32
      localloc
      ret
    }
    // A returning frame gives its block back: the next frame gets the same place.
    .method public static int32 LocallocReleased() cil managed {
      call native int O.Run::Alloc()
      call native int O.Run::Alloc()
      ceq
      ret
    }
    .method public static int32 LocallocOfZero() cil managed {
      ldc.i4.0
      localloc
      ldnull
      ceq
      ret
    }
    // initblk fills 8 bytes with 0xAB; cpblk copies 4 of them over the zeroed next 8.
    .method public static int64 Blocks() cil managed {
      .locals init (native int p)
      ldc.i4.s 16
      localloc
      stloc.0
      ldloc.0
      ldc.i4 0xAB
      ldc.i4.8
      initblk
      ldloc.0
      ldc.i4.8
      add
      ldloc.0
      ldc.i4.4
      volatile.
      cpblk
      ldnull
      ldnull
      ldc.i4.0
      cpblk
      ldloc.0
      ldc.i4.8
      add
      ldind.i8
      ret
    }
    // The fault abandons a frame that holds a data-stack block.
    .method public static int32 LocallocThenFault() cil managed {
      .locals init (native int p)
      ldc.i4.8
      localloc
      stloc.0
      call int32 O.Run::FieldOfNull()
      ret
    }
    .method public static int32 InitblkOfNull() cil managed {
      ldnull
      ldc.i4.0
      ldc.i4.1
      initblk
      ldc.i4.0
      ret
    }
    .method public static int32 LocallocWithMoreOnStack() cil managed {
      ldc.i4.1
      ldc.i4.8
      localloc
      pop
      ret
    }
    // An object held in a local and, until the class initialiser has run, in
    // a static field, where the test finds it.
    .method public static object HeldAcrossInitialiser() cil managed {
      .locals init (class O.Counter c)
      ldc.i4 0x1234567
      newobj instance void O.Counter::.ctor(int32)
      dup
      stloc.0
      stsfld object O.Counter::kept
      ldsfld int32 O.Lazy::x
      pop
      ldnull
      stsfld object O.Counter::kept
      ldloc.0
      ret
    }
    .method public static int32 LiteralStatic() cil managed {
      ldsfld int32 O.Counter::Seven
      ret
    }
    // The length field of a string is private to the core library.
    .method public static int32 PrivateField() cil managed {
      ldstr "abc"
      ldfld int32 [System.Private.CoreLib]System.String::_stringLength
      ret
    }
    .method public static int32 SizeOfPair() cil managed {
      sizeof O.Pair
      ret
    }
    // A hundred objects made, kept in an array and read back.
    .method public static int32 ManyObjects(int32 n) cil managed {
      .locals init (object[] a, int32 i, int32 s)
      ldarg.0
      newarr [System.Private.CoreLib]System.Object
      stloc.0
      br.s fill_test
    fill:
      ldloc.0
      ldloc.1
      ldloc.1
      newobj instance void O.Counter::.ctor(int32)
      stelem.ref
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    fill_test:
      ldloc.1
      ldarg.0
      blt.s fill
      ldc.i4.0
      stloc.1
      br.s sum_test
    sum:
      ldloc.2
      ldloc.0
      ldloc.1
      ldelem.ref
      castclass O.Counter
      ldfld int32 O.Counter::count
      add
      stloc.2
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    sum_test:
      ldloc.1
      ldarg.0
      blt.s sum
      ldloc.2
      ret
    }
  }
}
