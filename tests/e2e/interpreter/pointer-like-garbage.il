// An interpreted frame holds a list only through one reference local while
// its integer locals hold values that look like pointers: the address of a
// field inside a live node, that address moved off its alignment, and the
// address of a field inside a node that is already dead. Minor collections
// run every seventh allocation and the heap is verified before each; the
// collector reads every word of the frame, so the integers may pin or keep
// alive what they point at, but they must neither break the heap nor let the
// referenced list move or lose a node. The sum of the list's numbers is
// 0 + 1 + ... + 15 = 120 after every round.
// rows: interp interp-optimised interp-no-inline
// env: VEXA_GC_DEBUG=collect-before-allocs=7,verify-before-collections
// expect-exit: 100
.assembly extern System.Private.CoreLib {}
.assembly PointerLikeGarbage {}
.class public auto ansi beforefieldinit Node extends [System.Private.CoreLib]System.Object {
  .field public int32 number
  .field public class Node next
  .method public hidebysig specialname rtspecialname instance void .ctor(int32 n, class Node next) cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0
    ldarg.1
    stfld int32 Node::number
    ldarg.0
    ldarg.2
    stfld class Node Node::next
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static class Node Build(int32 count) cil managed noinlining {
    .locals init (class Node head, int32 i)
  LOOP:
    ldloc.1
    ldloc.0
    newobj instance void Node::.ctor(int32, class Node)
    stloc.0
    ldloc.1
    ldc.i4.1
    add
    dup
    stloc.1
    ldarg.0
    blt.s LOOP
    ldloc.0
    ret
  }
  .method private hidebysig static int32 Sum(class Node n) cil managed noinlining {
    .locals init (int32 sum)
    br.s TEST
  LOOP:
    ldloc.0
    ldarg.0
    ldfld int32 Node::number
    add
    stloc.0
    ldarg.0
    ldfld class Node Node::next
    starg.s n
  TEST:
    ldarg.0
    brtrue.s LOOP
    ldloc.0
    ret
  }
  // Makes garbage while the caller's frame holds the list and the integers.
  .method private hidebysig static void Churn() cil managed noinlining {
    .locals init (int32 i)
  LOOP:
    ldc.i4.0
    ldnull
    newobj instance void Node::.ctor(int32, class Node)
    pop
    ldloc.0
    ldc.i4.1
    add
    dup
    stloc.0
    ldc.i4 120
    blt.s LOOP
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (class Node keep, int64 inside, int64 misaligned, int64 dead, int32 round)
    ldc.i4.s 16
    call class Node Program::Build(int32)
    stloc.0
  ROUND:
    ldloc.0
    ldfld class Node Node::next
    ldflda int32 Node::number
    conv.u
    conv.u8
    stloc.1
    ldloc.1
    ldc.i8 3
    add
    stloc.2
    ldc.i4.1
    ldnull
    newobj instance void Node::.ctor(int32, class Node)
    ldflda class Node Node::next
    conv.u
    conv.u8
    stloc.3
    call void Program::Churn()
    ldloc.0
    call int32 Program::Sum(class Node)
    ldc.i4.s 120
    bne.un.s BAD
    ldloc.s round
    ldc.i4.1
    add
    dup
    stloc.s round
    ldc.i4.8
    blt.s ROUND
    // The integers are still what they were set to.
    ldloc.2
    ldloc.1
    sub
    ldc.i8 3
    bne.un.s BAD
    ldc.i4.s 100
    ret
  BAD:
    ldc.i4.1
    ret
  }
}
