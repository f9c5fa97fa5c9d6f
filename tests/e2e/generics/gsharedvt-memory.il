// Field, array-element and object loads and stores, newarr, ldlen and sizeof
// over a type parameter inside generic code run over value types of every
// size: one gsharedvt body for all of them when the gsharedvt optimisation is
// on (field offsets, element sizes and value sizes from the instantiation),
// one body per instantiation otherwise; the results must be the same. A
// generic class holds a value of T between two int32 fields (the field after
// it moves with T's size) and in a static field; arrays of T are filled,
// indexed by constant and variable indexes, copied element by element (the
// generic copy kernel) and read through element addresses. Values holding
// references are stored into objects and arrays made before a collection
// (the stores need the write barrier) and read back after another one; the
// barrier check stores the only reference to a young object into old ones
// (promoted by collections, or large) with no stack word left to pin it, so a
// store without the barrier loses it at the next minor collection. The
// checker compares the bytes of the values, so it works for every T. The
// driver of the checks itself makes objects of the class over T (newobj, with
// and without a value of T) and calls their methods (callvirt). The same
// checks over string run reference-shared code, whose class over T must put
// the field of T where every reference instantiation has it (an int32 field
// after it was once written past the object).
// rows: plain gc-debug no-inline gsharedvt
// expect-stdout: int8 ok
// expect-stdout: uint8 ok
// expect-stdout: int16 ok
// expect-stdout: int32 ok
// expect-stdout: int64 ok
// expect-stdout: float32 ok
// expect-stdout: float64 ok
// expect-stdout: Small ok
// expect-stdout: Large ok
// expect-stdout: WithRef ok
// expect-stdout: string ok
// expect-stdout: barriers ok
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly GsharedvtMemory {}

.class public sequential ansi sealed beforefieldinit Small extends [System.Private.CoreLib]System.ValueType {
  .field public int32 x
  .field public int16 y
}
.class public sequential ansi sealed beforefieldinit Large extends [System.Private.CoreLib]System.ValueType {
  .field public int64 a
  .field public int64 b
  .field public int64 c
  .field public int64 d
  .field public int64 e
}
.class public sequential ansi sealed beforefieldinit WithRef extends [System.Private.CoreLib]System.ValueType {
  .field public int32 n
  .field public object o
}
.class public auto ansi beforefieldinit Node extends [System.Private.CoreLib]System.Object {
  .field public int32 number
  .method public hidebysig specialname rtspecialname instance void .ctor(int32 n) cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0
    ldarg.1
    stfld int32 Node::number
    ret
  }
}
.class public sequential ansi sealed beforefieldinit WithNode extends [System.Private.CoreLib]System.ValueType {
  .field public int32 n
  .field public class Node node
}

// A value of T between two fields whose offsets depend on T, and one static.
.class public auto ansi beforefieldinit Cell`1<T> extends [System.Private.CoreLib]System.Object {
  .field public int32 before
  .field public !T item
  .field public int32 after
  .field public static !T shared
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor(!T x) cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0
    ldarg.1
    stfld !0 class Cell`1<!T>::item
    ret
  }
  .method public hidebysig instance void Put(!T x, int32 tag) cil managed noinlining {
    ldarg.0
    ldarg.2
    stfld int32 class Cell`1<!T>::before
    ldarg.0
    ldarg.1
    stfld !0 class Cell`1<!T>::item
    ldarg.0
    ldarg.2
    ldc.i4.1
    add
    stfld int32 class Cell`1<!T>::after
    ret
  }
  // stobj through the field's address.
  .method public hidebysig instance void PutByAddress(!T x) cil managed noinlining {
    ldarg.0
    ldflda !0 class Cell`1<!T>::item
    ldarg.1
    stobj !T
    ret
  }
  .method public hidebysig instance !T Item() cil managed noinlining {
    ldarg.0
    ldfld !0 class Cell`1<!T>::item
    ret
  }
  .method public hidebysig instance !T ItemByAddress() cil managed noinlining {
    ldarg.0
    ldflda !0 class Cell`1<!T>::item
    ldobj !T
    ret
  }
  // after - before: 1 unless a store of T ran over its neighbours.
  .method public hidebysig instance int32 Gap() cil managed noinlining {
    ldarg.0
    ldfld int32 class Cell`1<!T>::after
    ldarg.0
    ldfld int32 class Cell`1<!T>::before
    sub
    ret
  }
  .method public hidebysig instance void CopyFrom(class Cell`1<!T> other) cil managed noinlining {
    ldarg.0
    ldflda !0 class Cell`1<!T>::item
    ldarg.1
    ldflda !0 class Cell`1<!T>::item
    cpobj !T
    ret
  }
  .method public hidebysig static void PutShared(!T x) cil managed noinlining {
    ldarg.0
    stsfld !0 class Cell`1<!T>::shared
    ret
  }
  .method public hidebysig static !T Shared() cil managed noinlining {
    ldsfld !0 class Cell`1<!T>::shared
    ret
  }
  .method public hidebysig static !T SharedByAddress() cil managed noinlining {
    ldsflda !0 class Cell`1<!T>::shared
    ldobj !T
    ret
  }
}

.class public abstract sealed beforefieldinit A extends [System.Private.CoreLib]System.Object {
  // A new T[n] with x in every element (element 0 by a constant index).
  .method public hidebysig static !!T[] Fill<T>(!!T x, int32 n) cil managed noinlining {
    .locals init (!!T[] a, int32 i)
    ldarg.1
    newarr !!T
    stloc.0
    ldloc.0
    ldc.i4.0
    ldarg.0
    stelem !!T
    ldc.i4.1
    stloc.1
    br.s TEST
  LOOP:
    ldloc.0
    ldloc.1
    ldarg.0
    stelem !!T
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  TEST:
    ldloc.1
    ldloc.0
    ldlen
    conv.i4
    blt.s LOOP
    ldloc.0
    ret
  }
  .method public hidebysig static void Set<T>(!!T[] a, int32 i, !!T x) cil managed noinlining {
    ldarg.0
    ldarg.1
    ldarg.2
    stelem !!T
    ret
  }
  .method public hidebysig static !!T At<T>(!!T[] a, int32 i) cil managed noinlining {
    ldarg.0
    ldarg.1
    ldelem !!T
    ret
  }
  .method public hidebysig static !!T First<T>(!!T[] a) cil managed noinlining {
    ldarg.0
    ldc.i4.0
    ldelem !!T
    ret
  }
  .method public hidebysig static !!T AtByAddress<T>(!!T[] a, int32 i) cil managed noinlining {
    ldarg.0
    ldarg.1
    ldelema !!T
    ldobj !!T
    ret
  }
  .method public hidebysig static int32 Length<T>(!!T[] a) cil managed noinlining {
    ldarg.0
    ldlen
    conv.i4
    ret
  }
  .method public hidebysig static int32 Size<T>() cil managed noinlining {
    sizeof !!T
    ret
  }
  // The generic copy kernel: every element of src into dst.
  .method public hidebysig static void Copy<T>(!!T[] src, !!T[] dst) cil managed noinlining {
    .locals init (int32 i)
    br.s TEST
  LOOP:
    ldarg.1
    ldloc.0
    ldarg.0
    ldloc.0
    ldelem !!T
    stelem !!T
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  TEST:
    ldloc.0
    ldarg.0
    ldlen
    conv.i4
    blt.s LOOP
    ret
  }
}

.class public abstract sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .field static class Cell`1<valuetype WithNode> heldCell
  .field static valuetype WithNode[] heldArray
  .field static valuetype WithNode[] heldCopy
  // Whether the bytes of a and b are the same.
  .method static bool Same<T>(!!T a, !!T b) cil managed noinlining {
    .locals init (native int pa, native int pb, int32 i)
    ldarga.s a
    conv.u
    stloc.0
    ldarga.s b
    conv.u
    stloc.1
    br.s TEST
  LOOP:
    ldloc.0
    ldloc.2
    add
    ldind.u1
    ldloc.1
    ldloc.2
    add
    ldind.u1
    bne.un.s NO
    ldloc.2
    ldc.i4.1
    add
    stloc.2
  TEST:
    ldloc.2
    sizeof !!T
    blt.s LOOP
    ldc.i4.1
    ret
  NO:
    ldc.i4.0
    ret
  }

  // Every operation over a and b (two different values of T): true when all agree.
  .method static bool Run<T>(!!T a, !!T b) cil managed noinlining {
    .locals init (class Cell`1<!!T> c, class Cell`1<!!T> d, !!T[] arr, !!T[] copy)
    newobj instance void class Cell`1<!!T>::.ctor()
    stloc.0
    newobj instance void class Cell`1<!!T>::.ctor()
    stloc.1
    ldarg.0
    ldc.i4.5
    call !!0[] A::Fill<!!T>(!!0, int32)
    stloc.2
    ldc.i4.5
    newarr !!T
    stloc.3
    // The objects and arrays are old when the values are stored.
    call void [System.Private.CoreLib]System.GC::Collect()
    ldloc.0
    ldarg.0
    ldc.i4.s 40
    callvirt instance void class Cell`1<!!T>::Put(!0, int32)
    ldarg.1
    call void class Cell`1<!!T>::PutShared(!0)
    ldloc.2
    ldc.i4.2
    ldarg.1
    call void A::Set<!!T>(!!0[], int32, !!0)
    ldloc.2
    ldloc.3
    call void A::Copy<!!T>(!!0[], !!0[])
    call void [System.Private.CoreLib]System.GC::Collect()

    ldloc.0
    callvirt instance !0 class Cell`1<!!T>::Item()
    ldarg.0
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldloc.0
    callvirt instance !0 class Cell`1<!!T>::ItemByAddress()
    ldarg.0
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldloc.0
    callvirt instance int32 class Cell`1<!!T>::Gap()
    ldc.i4.1
    bne.un FAIL
    ldloc.1
    ldloc.0
    callvirt instance void class Cell`1<!!T>::CopyFrom(class Cell`1<!0>)
    ldloc.1
    callvirt instance !0 class Cell`1<!!T>::Item()
    ldarg.0
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldloc.0
    ldarg.1
    callvirt instance void class Cell`1<!!T>::PutByAddress(!0)
    ldloc.0
    callvirt instance !0 class Cell`1<!!T>::Item()
    ldarg.1
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldloc.0
    callvirt instance int32 class Cell`1<!!T>::Gap()
    ldc.i4.1
    bne.un FAIL
    call !0 class Cell`1<!!T>::Shared()
    ldarg.1
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    call !0 class Cell`1<!!T>::SharedByAddress()
    ldarg.1
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL

    ldloc.2
    call int32 A::Length<!!T>(!!0[])
    ldc.i4.5
    bne.un FAIL
    ldloc.2
    call !!0 A::First<!!T>(!!0[])
    ldarg.0
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldloc.2
    ldc.i4.4
    call !!0 A::At<!!T>(!!0[], int32)
    ldarg.0
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldloc.2
    ldc.i4.2
    call !!0 A::AtByAddress<!!T>(!!0[], int32)
    ldarg.1
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldloc.3
    ldc.i4.1
    call !!0 A::At<!!T>(!!0[], int32)
    ldarg.0
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldloc.3
    ldc.i4.2
    call !!0 A::AtByAddress<!!T>(!!0[], int32)
    ldarg.1
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    call int32 A::Size<!!T>()
    sizeof !!T
    bne.un FAIL
    ldarg.1
    newobj instance void class Cell`1<!!T>::.ctor(!0)
    callvirt instance !0 class Cell`1<!!T>::Item()
    ldarg.1
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldc.i4.1
    ret
  FAIL:
    ldc.i4.0
    ret
  }

  .method static valuetype Small make_Small(int32 k) cil managed {
    .locals init (valuetype Small v)
    ldloca.s v
    ldarg.0
    stfld int32 Small::x
    ldloca.s v
    ldarg.0
    ldc.i4.7
    mul
    conv.i2
    stfld int16 Small::y
    ldloc.0
    ret
  }
  .method static valuetype Large make_Large(int32 k) cil managed {
    .locals init (valuetype Large v)
    ldloca.s v
    ldarg.0
    conv.i8
    stfld int64 Large::a
    ldloca.s v
    ldarg.0
    ldc.i4.3
    mul
    conv.i8
    stfld int64 Large::c
    ldloca.s v
    ldarg.0
    neg
    conv.i8
    stfld int64 Large::e
    ldloc.0
    ret
  }
  // A value holding a new object: young when it is stored.
  .method static valuetype WithRef make_WithRef(int32 k) cil managed {
    .locals init (valuetype WithRef v)
    ldloca.s v
    ldarg.0
    stfld int32 WithRef::n
    ldloca.s v
    newobj instance void [System.Private.CoreLib]System.Object::.ctor()
    stfld object WithRef::o
    ldloc.0
    ret
  }

  // The old objects of the barrier check: a class over WithNode promoted by
  // collections, and two arrays large enough to be allocated old. Static
  // fields hold them, so that no stack word pins them in the nursery.
  .method static void MakeHolders() cil managed noinlining {
    newobj instance void class Cell`1<valuetype WithNode>::.ctor()
    stsfld class Cell`1<valuetype WithNode> Program::heldCell
    ldc.i4 1024
    newarr WithNode
    stsfld valuetype WithNode[] Program::heldArray
    ldc.i4 1024
    newarr WithNode
    stsfld valuetype WithNode[] Program::heldCopy
    ret
  }
  // A new node whose only references are fields of the old objects, stored by
  // the generic code (a field, an array element, the copy kernel). Its frame
  // is gone before the collection, so nothing on the stack pins the node.
  .method static void StoreYoung() cil managed noinlining {
    .locals init (valuetype WithNode v)
    ldloca.s v
    ldc.i4.s 77
    stfld int32 WithNode::n
    ldloca.s v
    ldc.i4 4242
    newobj instance void Node::.ctor(int32)
    stfld class Node WithNode::node
    ldsfld class Cell`1<valuetype WithNode> Program::heldCell
    ldloc.0
    ldc.i4.1
    callvirt instance void class Cell`1<valuetype WithNode>::Put(!0, int32)
    ldsfld valuetype WithNode[] Program::heldArray
    ldc.i4.1
    ldloc.0
    call void A::Set<valuetype WithNode>(!!0[], int32, !!0)
    ldsfld valuetype WithNode[] Program::heldArray
    ldsfld valuetype WithNode[] Program::heldCopy
    call void A::Copy<valuetype WithNode>(!!0[], !!0[])
    ret
  }
  // Zeroes the stack below the caller's frame: the dead frames of the calls
  // before held copies of the node, which would pin it.
  .method static void Scrub() cil managed noinlining {
    .locals init (native int p)
    ldc.i4 32768
    localloc
    stloc.0
    ldloc.0
    ldc.i4.0
    ldc.i4 32768
    initblk
    ret
  }
  // Fills the nursery again, so that memory a stale reference points to holds
  // other objects.
  .method static void Churn() cil managed noinlining {
    .locals init (int32 i)
  LOOP:
    ldc.i4.s 16
    newarr object
    pop
    ldloc.0
    ldc.i4.1
    add
    dup
    stloc.0
    ldc.i4 20000
    blt.s LOOP
    ret
  }
  // Old objects receive, through gsharedvt stores of a struct with a
  // reference field, the only references to a young node; minor collections
  // follow. Without the write barrier the collector does not see these
  // references: the node is not kept or moved with them, and the fields end
  // up pointing at whatever the nursery holds next.
  .method static bool Barriers() cil managed noinlining {
    call void Program::MakeHolders()
    call void Program::Scrub()
    call void [System.Private.CoreLib]System.GC::Collect()
    call void [System.Private.CoreLib]System.GC::Collect()
    ldsfld class Cell`1<valuetype WithNode> Program::heldCell
    call int32 [System.Private.CoreLib]System.GC::GetGeneration(object)
    brfalse NO
    ldsfld valuetype WithNode[] Program::heldArray
    call int32 [System.Private.CoreLib]System.GC::GetGeneration(object)
    brfalse NO
    call void Program::StoreYoung()
    call void Program::Scrub()
    ldc.i4.0
    call void [System.Private.CoreLib]System.GC::Collect(int32)
    call void Program::Churn()
    call void Program::Scrub()
    ldc.i4.0
    call void [System.Private.CoreLib]System.GC::Collect(int32)
    ldsfld class Cell`1<valuetype WithNode> Program::heldCell
    callvirt instance !0 class Cell`1<valuetype WithNode>::Item()
    call bool Program::Held(valuetype WithNode)
    brfalse.s NO
    ldsfld valuetype WithNode[] Program::heldArray
    ldc.i4.1
    call !!0 A::At<valuetype WithNode>(!!0[], int32)
    call bool Program::Held(valuetype WithNode)
    brfalse.s NO
    ldsfld valuetype WithNode[] Program::heldCopy
    ldc.i4.1
    call !!0 A::At<valuetype WithNode>(!!0[], int32)
    call bool Program::Held(valuetype WithNode)
    ret
  NO:
    ldc.i4.0
    ret
  }
  // n is 77 and the node's number 4242 (read without its type, which a stale
  // reference would not have).
  .method static bool Held(valuetype WithNode v) cil managed noinlining {
    ldarga.s v
    ldfld int32 WithNode::n
    ldc.i4.s 77
    bne.un.s NO
    ldarga.s v
    ldfld class Node WithNode::node
    ldfld int32 Node::number
    ldc.i4 4242
    ceq
    ret
  NO:
    ldc.i4.0
    ret
  }
  .method static void Report(string name, bool ok) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brfalse.s BAD
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  BAD:
    ldstr " FAILED\n"
    call void Vexa.TestHost::Write(string)
    ret
  }

  .method static int32 Main() cil managed {
    .entrypoint
    ldstr "int8"
    ldc.i4.s -7
    conv.i1
    ldc.i4.s 100
    conv.i1
    call bool Program::Run<int8>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "uint8"
    ldc.i4 200
    conv.u1
    ldc.i4.3
    conv.u1
    call bool Program::Run<uint8>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "int16"
    ldc.i4 -12345
    conv.i2
    ldc.i4 31000
    conv.i2
    call bool Program::Run<int16>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "int32"
    ldc.i4 -123456789
    ldc.i4 987654321
    call bool Program::Run<int32>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "int64"
    ldc.i8 -1234567890123
    ldc.i8 9876543210987
    call bool Program::Run<int64>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "float32"
    ldc.r4 -1.5
    ldc.r4 3.25
    call bool Program::Run<float32>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "float64"
    ldc.r8 2.718281828
    ldc.r8 -6.02e23
    call bool Program::Run<float64>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "Small"
    ldc.i4.s 11
    call valuetype Small Program::make_Small(int32)
    ldc.i4.s -3
    call valuetype Small Program::make_Small(int32)
    call bool Program::Run<valuetype Small>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "Large"
    ldc.i4.s 17
    call valuetype Large Program::make_Large(int32)
    ldc.i4.s 29
    call valuetype Large Program::make_Large(int32)
    call bool Program::Run<valuetype Large>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "WithRef"
    ldc.i4.s 5
    call valuetype WithRef Program::make_WithRef(int32)
    ldc.i4.s 8
    call valuetype WithRef Program::make_WithRef(int32)
    call bool Program::Run<valuetype WithRef>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "string"
    ldstr "abc"
    ldstr "xyz"
    call bool Program::Run<string>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "barriers"
    call bool Program::Barriers()
    call void Program::Report(string, bool)
    ldc.i4.0
    ret
  }
}
