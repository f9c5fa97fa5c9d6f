// Element copies of a type parameter over arrays, for every size class of
// value: 1, 2, 3, 4, 8, 12, 16 and 24-byte values, Nullables and structs
// holding a reference of 8, 16 and 24 bytes. Each is copied by `ldelem` and
// `stelem`, by `ldelema` and `ldobj`/`stobj`, and through a local of the
// type, into the middle of an array whose first and last elements must stay
// as they were (a copy wider than the value overwrites them). The code is
// compiled once per instantiation on the plain and gc-debug rows and once as
// gsharedvt code for every instantiation on the gsharedvt row; the output is
// the same. Values are built byte by byte (their reference, if any, from a
// table of old nodes), so two builds of one value compare equal byte for
// byte.
//
// The barrier check stores, through the generic element store and copy, the
// only reference to a young node into arrays already promoted, with no stack
// word left to pin it, then runs minor collections: an element store of a
// value holding a reference that skips the write barrier loses the node.
// rows: plain gc-debug no-inline gsharedvt
// expect-stdout: uint8 ok
// expect-stdout: int16 ok
// expect-stdout: int32 ok
// expect-stdout: int64 ok
// expect-stdout: Bytes3 ok
// expect-stdout: Bytes12 ok
// expect-stdout: Bytes16 ok
// expect-stdout: Bytes24 ok
// expect-stdout: Nullable<int32> ok
// expect-stdout: Nullable<int64> ok
// expect-stdout: Ref8 ok
// expect-stdout: Ref16 ok
// expect-stdout: Ref24 ok
// expect-stdout: barriers ok
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly GsharedvtElementCopies {}

.class public sequential ansi sealed beforefieldinit Bytes3 extends [System.Private.CoreLib]System.ValueType {
  .field public uint8 a
  .field public uint8 b
  .field public uint8 c
}
.class public sequential ansi sealed beforefieldinit Bytes12 extends [System.Private.CoreLib]System.ValueType {
  .field public int32 a
  .field public int32 b
  .field public int32 c
}
.class public sequential ansi sealed beforefieldinit Bytes16 extends [System.Private.CoreLib]System.ValueType {
  .field public int64 a
  .field public int64 b
}
.class public sequential ansi sealed beforefieldinit Bytes24 extends [System.Private.CoreLib]System.ValueType {
  .field public int64 a
  .field public int64 b
  .field public int64 c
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
.class public sequential ansi sealed beforefieldinit Ref8 extends [System.Private.CoreLib]System.ValueType {
  .field public class Node node
}
.class public sequential ansi sealed beforefieldinit Ref16 extends [System.Private.CoreLib]System.ValueType {
  .field public int64 a
  .field public class Node node
}
.class public sequential ansi sealed beforefieldinit Ref24 extends [System.Private.CoreLib]System.ValueType {
  .field public int64 a
  .field public class Node node
  .field public int64 b
}

// The copies under test.
.class public abstract sealed beforefieldinit A extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void CopyRange<T>(!!T[] src, !!T[] dst, int32 from, int32 to) cil managed noinlining {
    .locals init (int32 i)
    ldarg.2
    stloc.0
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
    ldarg.3
    blt.s LOOP
    ret
  }
  .method public hidebysig static void CopyByAddress<T>(!!T[] src, !!T[] dst, int32 from, int32 to) cil managed noinlining {
    .locals init (int32 i)
    ldarg.2
    stloc.0
    br.s TEST
  LOOP:
    ldarg.1
    ldloc.0
    ldelema !!T
    ldarg.0
    ldloc.0
    ldelema !!T
    ldobj !!T
    stobj !!T
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  TEST:
    ldloc.0
    ldarg.3
    blt.s LOOP
    ret
  }
  .method public hidebysig static void CopyThroughLocal<T>(!!T[] src, !!T[] dst, int32 from, int32 to) cil managed noinlining {
    .locals init (int32 i, !!T t)
    ldarg.2
    stloc.0
    br.s TEST
  LOOP:
    ldarg.0
    ldloc.0
    ldelem !!T
    stloc.1
    ldarg.1
    ldloc.0
    ldloc.1
    stelem !!T
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  TEST:
    ldloc.0
    ldarg.3
    blt.s LOOP
    ret
  }
  .method public hidebysig static void Set<T>(!!T[] a, int32 i, !!T x) cil managed noinlining {
    ldarg.0
    ldarg.1
    ldarg.2
    stelem !!T
    ret
  }
  .method public hidebysig static !!T Get<T>(!!T[] a, int32 i) cil managed noinlining {
    ldarg.0
    ldarg.1
    ldelem !!T
    ret
  }
}

.class public abstract sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .field static class Node[] nodes
  .field static valuetype Ref8[] heldRef8
  .field static valuetype Ref8[] copiedRef8
  .field static valuetype Ref16[] heldRef16
  .field static valuetype Ref16[] copiedRef16
  .field static valuetype Ref24[] heldRef24
  .field static valuetype Ref24[] copiedRef24

  // A value whose byte i is seed * 37 + i * 11 + 1; the 8 bytes at `at`
  // (when not -1) hold node `seed` of the table instead.
  .method static !!T Make<T>(int32 seed, int32 at) cil managed noinlining {
    .locals init (!!T v, native int p, int32 i)
    ldloca.s v
    conv.u
    stloc.1
    br.s TEST
  LOOP:
    ldarg.1
    ldc.i4.0
    blt.s BYTE
    ldloc.2
    ldarg.1
    blt.s BYTE
    ldloc.2
    ldarg.1
    ldc.i4.8
    add
    blt.s NEXT
  BYTE:
    ldloc.1
    ldloc.2
    add
    ldarg.0
    ldc.i4.s 37
    mul
    ldloc.2
    ldc.i4.s 11
    mul
    add
    ldc.i4.1
    add
    stind.i1
  NEXT:
    ldloc.2
    ldc.i4.1
    add
    stloc.2
  TEST:
    ldloc.2
    sizeof !!T
    blt.s LOOP
    ldarg.1
    ldc.i4.0
    blt.s DONE
    ldloc.1
    ldarg.1
    add
    ldsfld class Node[] Program::nodes
    ldarg.0
    ldelem.ref
    stind.ref
  DONE:
    ldloc.0
    ret
  }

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

  // A new T[6] whose element i is Make(seed + i).
  .method static !!T[] Filled<T>(int32 seed, int32 at) cil managed noinlining {
    .locals init (!!T[] a, int32 i)
    ldc.i4.6
    newarr !!T
    stloc.0
  LOOP:
    ldloc.0
    ldloc.1
    ldarg.0
    ldloc.1
    add
    ldarg.1
    call !!0 Program::Make<!!T>(int32, int32)
    stelem !!T
    ldloc.1
    ldc.i4.1
    add
    dup
    stloc.1
    ldc.i4.6
    blt.s LOOP
    ldloc.0
    ret
  }

  // Each of the three copies of elements 1 to 4 into an array of other
  // values: the copied elements equal the source's, the source is intact,
  // elements 0 and 5 keep their values.
  .method static bool Check<T>(int32 at) cil managed noinlining {
    .locals init (!!T[] src, !!T[] dst, int32 i, int32 kind)
    ldc.i4.1
    ldarg.0
    call !!0[] Program::Filled<!!T>(int32, int32)
    stloc.0
  KIND:
    ldc.i4.s 20
    ldarg.0
    call !!0[] Program::Filled<!!T>(int32, int32)
    stloc.1
    ldloc.0
    ldloc.1
    ldc.i4.1
    ldc.i4.5
    ldloc.3
    switch (BY_ELEMENT, BY_ADDRESS)
    // kind 2
    call void A::CopyThroughLocal<!!T>(!!0[], !!0[], int32, int32)
    br.s CHECK
  BY_ELEMENT:
    call void A::CopyRange<!!T>(!!0[], !!0[], int32, int32)
    br.s CHECK
  BY_ADDRESS:
    call void A::CopyByAddress<!!T>(!!0[], !!0[], int32, int32)
  CHECK:
    ldloc.1
    ldc.i4.0
    call !!0 A::Get<!!T>(!!0[], int32)
    ldc.i4.s 20
    ldarg.0
    call !!0 Program::Make<!!T>(int32, int32)
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldloc.1
    ldc.i4.5
    call !!0 A::Get<!!T>(!!0[], int32)
    ldc.i4.s 25
    ldarg.0
    call !!0 Program::Make<!!T>(int32, int32)
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldc.i4.1
    stloc.2
  ELEMENTS:
    ldloc.1
    ldloc.2
    call !!0 A::Get<!!T>(!!0[], int32)
    ldloc.0
    ldloc.2
    call !!0 A::Get<!!T>(!!0[], int32)
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldloc.0
    ldloc.2
    call !!0 A::Get<!!T>(!!0[], int32)
    ldloc.2
    ldc.i4.1
    add
    ldarg.0
    call !!0 Program::Make<!!T>(int32, int32)
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse FAIL
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4.5
    blt.s ELEMENTS
    ldloc.3
    ldc.i4.1
    add
    dup
    stloc.3
    ldc.i4.3
    blt KIND
    ldc.i4.1
    ret
  FAIL:
    ldc.i4.0
    ret
  }

  .method static valuetype Ref8 YoungRef8() cil managed noinlining {
    .locals init (valuetype Ref8 v)
    ldloca.s v
    ldc.i4 4242
    newobj instance void Node::.ctor(int32)
    stfld class Node Ref8::node
    ldloc.0
    ret
  }
  .method static valuetype Ref16 YoungRef16() cil managed noinlining {
    .locals init (valuetype Ref16 v)
    ldloca.s v
    ldc.i4 4242
    newobj instance void Node::.ctor(int32)
    stfld class Node Ref16::node
    ldloc.0
    ret
  }
  .method static valuetype Ref24 YoungRef24() cil managed noinlining {
    .locals init (valuetype Ref24 v)
    ldloca.s v
    ldc.i4 4242
    newobj instance void Node::.ctor(int32)
    stfld class Node Ref24::node
    ldloc.0
    ret
  }
  // Arrays of the reference-holding structs, promoted by the collections of
  // the barrier check; static fields hold them, so no stack word pins them.
  .method static void MakeHolders() cil managed noinlining {
    ldc.i4.8
    newarr Ref8
    stsfld valuetype Ref8[] Program::heldRef8
    ldc.i4.8
    newarr Ref8
    stsfld valuetype Ref8[] Program::copiedRef8
    ldc.i4.8
    newarr Ref16
    stsfld valuetype Ref16[] Program::heldRef16
    ldc.i4.8
    newarr Ref16
    stsfld valuetype Ref16[] Program::copiedRef16
    ldc.i4.8
    newarr Ref24
    stsfld valuetype Ref24[] Program::heldRef24
    ldc.i4.8
    newarr Ref24
    stsfld valuetype Ref24[] Program::copiedRef24
    ret
  }
  // The young nodes' only references: element 3 of each held array, stored
  // by the generic element store, and of its copy, by the generic copy. The
  // frame is gone before the collection.
  .method static void StoreYoung() cil managed noinlining {
    ldsfld valuetype Ref8[] Program::heldRef8
    ldc.i4.3
    call valuetype Ref8 Program::YoungRef8()
    call void A::Set<valuetype Ref8>(!!0[], int32, !!0)
    ldsfld valuetype Ref8[] Program::heldRef8
    ldsfld valuetype Ref8[] Program::copiedRef8
    ldc.i4.0
    ldc.i4.8
    call void A::CopyRange<valuetype Ref8>(!!0[], !!0[], int32, int32)
    ldsfld valuetype Ref16[] Program::heldRef16
    ldc.i4.3
    call valuetype Ref16 Program::YoungRef16()
    call void A::Set<valuetype Ref16>(!!0[], int32, !!0)
    ldsfld valuetype Ref16[] Program::heldRef16
    ldsfld valuetype Ref16[] Program::copiedRef16
    ldc.i4.0
    ldc.i4.8
    call void A::CopyRange<valuetype Ref16>(!!0[], !!0[], int32, int32)
    ldsfld valuetype Ref24[] Program::heldRef24
    ldc.i4.3
    call valuetype Ref24 Program::YoungRef24()
    call void A::Set<valuetype Ref24>(!!0[], int32, !!0)
    ldsfld valuetype Ref24[] Program::heldRef24
    ldsfld valuetype Ref24[] Program::copiedRef24
    ldc.i4.0
    ldc.i4.8
    call void A::CopyRange<valuetype Ref24>(!!0[], !!0[], int32, int32)
    ret
  }
  // Node 4242 at byte `at` of element 3, read without the node's type
  // (which a stale reference would not have).
  .method static bool Held<T>(!!T[] a, int32 at) cil managed noinlining {
    ldarg.0
    ldc.i4.3
    ldelema !!T
    conv.u
    ldarg.1
    add
    ldind.ref
    ldfld int32 Node::number
    ldc.i4 4242
    ceq
    ret
  }
  // Zeroes the stack below the caller's frame: the dead frames of the calls
  // before held copies of the nodes, which would pin them.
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
  // Fills the nursery again, so that memory a stale reference points to
  // holds other objects.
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
  .method static bool Barriers() cil managed noinlining {
    call void Program::MakeHolders()
    call void Program::Scrub()
    call void [System.Private.CoreLib]System.GC::Collect()
    call void [System.Private.CoreLib]System.GC::Collect()
    ldsfld valuetype Ref8[] Program::heldRef8
    call int32 [System.Private.CoreLib]System.GC::GetGeneration(object)
    brfalse NO
    ldsfld valuetype Ref8[] Program::copiedRef8
    call int32 [System.Private.CoreLib]System.GC::GetGeneration(object)
    brfalse NO
    ldsfld valuetype Ref16[] Program::heldRef16
    call int32 [System.Private.CoreLib]System.GC::GetGeneration(object)
    brfalse NO
    ldsfld valuetype Ref16[] Program::copiedRef16
    call int32 [System.Private.CoreLib]System.GC::GetGeneration(object)
    brfalse NO
    ldsfld valuetype Ref24[] Program::heldRef24
    call int32 [System.Private.CoreLib]System.GC::GetGeneration(object)
    brfalse NO
    ldsfld valuetype Ref24[] Program::copiedRef24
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
    ldsfld valuetype Ref8[] Program::heldRef8
    ldc.i4.0
    call bool Program::Held<valuetype Ref8>(!!0[], int32)
    brfalse NO
    ldsfld valuetype Ref8[] Program::copiedRef8
    ldc.i4.0
    call bool Program::Held<valuetype Ref8>(!!0[], int32)
    brfalse NO
    ldsfld valuetype Ref16[] Program::heldRef16
    ldc.i4.8
    call bool Program::Held<valuetype Ref16>(!!0[], int32)
    brfalse NO
    ldsfld valuetype Ref16[] Program::copiedRef16
    ldc.i4.8
    call bool Program::Held<valuetype Ref16>(!!0[], int32)
    brfalse NO
    ldsfld valuetype Ref24[] Program::heldRef24
    ldc.i4.8
    call bool Program::Held<valuetype Ref24>(!!0[], int32)
    brfalse NO
    ldsfld valuetype Ref24[] Program::copiedRef24
    ldc.i4.8
    call bool Program::Held<valuetype Ref24>(!!0[], int32)
    brfalse NO
    ldc.i4.1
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
  // The table of nodes the values refer to, old once the checks run.
  .method static void MakeNodes() cil managed noinlining {
    .locals init (int32 i)
    ldc.i4.s 32
    newarr Node
    stsfld class Node[] Program::nodes
  LOOP:
    ldsfld class Node[] Program::nodes
    ldloc.0
    ldloc.0
    newobj instance void Node::.ctor(int32)
    stelem.ref
    ldloc.0
    ldc.i4.1
    add
    dup
    stloc.0
    ldc.i4.s 32
    blt.s LOOP
    ret
  }

  .method static int32 Main() cil managed {
    .entrypoint
    call void Program::MakeNodes()
    ldstr "uint8"
    ldc.i4 -1
    call bool Program::Check<uint8>(int32)
    call void Program::Report(string, bool)
    ldstr "int16"
    ldc.i4 -1
    call bool Program::Check<int16>(int32)
    call void Program::Report(string, bool)
    ldstr "int32"
    ldc.i4 -1
    call bool Program::Check<int32>(int32)
    call void Program::Report(string, bool)
    ldstr "int64"
    ldc.i4 -1
    call bool Program::Check<int64>(int32)
    call void Program::Report(string, bool)
    ldstr "Bytes3"
    ldc.i4 -1
    call bool Program::Check<valuetype Bytes3>(int32)
    call void Program::Report(string, bool)
    ldstr "Bytes12"
    ldc.i4 -1
    call bool Program::Check<valuetype Bytes12>(int32)
    call void Program::Report(string, bool)
    ldstr "Bytes16"
    ldc.i4 -1
    call bool Program::Check<valuetype Bytes16>(int32)
    call void Program::Report(string, bool)
    ldstr "Bytes24"
    ldc.i4 -1
    call bool Program::Check<valuetype Bytes24>(int32)
    call void Program::Report(string, bool)
    ldstr "Nullable<int32>"
    ldc.i4 -1
    call bool Program::Check<valuetype [System.Private.CoreLib]System.Nullable`1<int32>>(int32)
    call void Program::Report(string, bool)
    ldstr "Nullable<int64>"
    ldc.i4 -1
    call bool Program::Check<valuetype [System.Private.CoreLib]System.Nullable`1<int64>>(int32)
    call void Program::Report(string, bool)
    ldstr "Ref8"
    ldc.i4 0
    call bool Program::Check<valuetype Ref8>(int32)
    call void Program::Report(string, bool)
    ldstr "Ref16"
    ldc.i4 8
    call bool Program::Check<valuetype Ref16>(int32)
    call void Program::Report(string, bool)
    ldstr "Ref24"
    ldc.i4 8
    call bool Program::Check<valuetype Ref24>(int32)
    call void Program::Report(string, bool)
    ldstr "barriers"
    call bool Program::Barriers()
    call void Program::Report(string, bool)
    ldc.i4.0
    ret
  }
}
