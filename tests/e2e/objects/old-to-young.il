// A young object whose only reference is a field of an old one (a large
// object, allocated outside the nursery): the store into the field marks its
// card, so the minor collections that the allocations in between trigger (in
// the gc-debug row, every seventh allocation) keep the young object and
// update the field when they move it.
// expect-exit: 42
.assembly extern System.Private.CoreLib {}
.assembly OldToYoung {}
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
// Above the small-object limit: the collector allocates it in its
// large-object space, which is old from the start.
.class public sequential ansi beforefieldinit Holder extends [System.Private.CoreLib]System.Object {
  .pack 0
  .size 16000
  .field public class Node slot
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // The only reference to the new node is the holder's field.
  .method public hidebysig static void Fill(class Holder h, int32 n) cil managed noinlining {
    ldarg.0
    ldarg.1
    newobj instance void Node::.ctor(int32)
    stfld class Node Holder::slot
    ret
  }
  .method public hidebysig static void Churn() cil managed noinlining {
    .locals init (int32 left)
    ldc.i4.s 20
    stloc.0
  next:
    ldc.i4.0
    newobj instance void Node::.ctor(int32)
    pop
    ldloc.0
    ldc.i4.1
    sub
    dup
    stloc.0
    brtrue.s next
    ret
  }
  .method public hidebysig static int32 Read(class Holder h) cil managed noinlining {
    ldarg.0
    ldfld class Node Holder::slot
    ldfld int32 Node::number
    ret
  }
  // 0 + 1 + ... + 63 = 2016 when every node survives with its number.
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (class Holder h, int32 i, int32 sum)
    newobj instance void Holder::.ctor()
    stloc.0
  loop:
    ldloc.0
    ldloc.1
    call void Program::Fill(class Holder, int32)
    call void Program::Churn()
    ldloc.2
    ldloc.0
    call int32 Program::Read(class Holder)
    add
    stloc.2
    ldloc.1
    ldc.i4.1
    add
    dup
    stloc.1
    ldc.i4.s 64
    blt.s loop
    ldloc.2
    ldc.i4 2016
    beq.s good
    ldc.i4.1
    ret
  good:
    ldc.i4.s 42
    ret
  }
}
