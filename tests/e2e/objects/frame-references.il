// Young objects referenced only from compiled frames: a list whose head is
// held in a caller's local, in a middle frame's argument and in a value-type
// local's field, while callees allocate (in the gc-debug row, a minor
// collection every seventh allocation). The frames' words keep the heads in
// place; the nodes behind them are reachable only through the heads' fields,
// which the collections update when they move the nodes. Every sum must
// still be 0 + 1 + ... + 15 = 120 afterwards.
// expect-exit: 42
.assembly extern System.Private.CoreLib {}
.assembly FrameReferences {}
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
.class public sequential ansi sealed beforefieldinit Pair extends [System.Private.CoreLib]System.ValueType {
  .field public int32 tag
  .field public class Node list
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // Nodes n-1 ... 0, the head the newest.
  .method public hidebysig static class Node Build(int32 n) cil managed noinlining {
    .locals init (class Node head, int32 i)
  loop:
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
    blt.s loop
    ldloc.0
    ret
  }
  .method public hidebysig static void Churn() cil managed noinlining {
    .locals init (int32 left)
    ldc.i4.s 50
    stloc.0
  next:
    ldc.i4.0
    ldnull
    newobj instance void Node::.ctor(int32, class Node)
    pop
    ldloc.0
    ldc.i4.1
    sub
    dup
    stloc.0
    brtrue.s next
    ret
  }
  .method public hidebysig static int32 Sum(class Node n) cil managed noinlining {
    .locals init (int32 sum)
    br.s test
  loop:
    ldloc.0
    ldarg.0
    ldfld int32 Node::number
    add
    stloc.0
    ldarg.0
    ldfld class Node Node::next
    starg.s n
  test:
    ldarg.0
    brtrue.s loop
    ldloc.0
    ret
  }
  // The list lives in this frame's argument while Churn collects.
  .method public hidebysig static int32 Middle(class Node list) cil managed noinlining {
    call void Program::Churn()
    ldarg.0
    call int32 Program::Sum(class Node)
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (class Node list, valuetype Pair p, int32 total)
    ldc.i4.s 16
    call class Node Program::Build(int32)
    stloc.0
    ldloca.s p
    ldc.i4.7
    stfld int32 Pair::tag
    ldloca.s p
    ldc.i4.s 16
    call class Node Program::Build(int32)
    stfld class Node Pair::list
    ldloc.0
    call int32 Program::Middle(class Node)
    stloc.2
    call void Program::Churn()
    ldloc.2
    ldloc.0
    call int32 Program::Sum(class Node)
    add
    ldloc.s p
    ldfld class Node Pair::list
    call int32 Program::Sum(class Node)
    add
    stloc.2
    ldloc.2
    ldc.i4 360
    bne.un.s bad
    ldloca.s p
    ldfld int32 Pair::tag
    ldc.i4.7
    bne.un.s bad
    ldc.i4.s 42
    ret
  bad:
    ldc.i4.1
    ret
  }
}
