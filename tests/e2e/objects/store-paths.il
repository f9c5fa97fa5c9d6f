// Young objects stored into old ones (objects large enough for the
// collector's large-object space, old from the start) through every store
// path: stfld, stind.ref through a field address, stobj and cpobj of a
// struct holding a reference, stelem.ref, the Set and Address accessors of
// an object[,], Set of such a struct into a two-dimensional array of them,
// and stsfld. Allocations between the stores and the reads
// trigger minor collections (every seventh allocation in the gc-debug row;
// enough garbage to fill the nursery in the plain row), which must keep
// each young object through its card alone and update the slot that holds
// it when they move it.
// expect-exit: 42
.assembly extern System.Private.CoreLib {}
.assembly StorePaths {}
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
.class public sequential ansi sealed beforefieldinit Pair extends [System.Private.CoreLib]System.ValueType {
  .field public class Node node
  .field public int32 tag
}
.class public sequential ansi beforefieldinit Holder extends [System.Private.CoreLib]System.Object {
  .pack 0
  .size 16000
  .field public class Node viaStfld
  .field public class Node viaStind
  .field public valuetype Pair viaStobj
  .field public valuetype Pair viaCpobj
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .field public static class Node viaStsfld

  .method public hidebysig static class Node Make(int32 n) cil managed noinlining {
    ldarg.0
    newobj instance void Node::.ctor(int32)
    ret
  }

  // Nine young nodes numbered base + 0 ... base + 8, one per store path.
  .method public hidebysig static void Store(class Holder h, object[] v, object[,] m, valuetype Pair[,] s, int32 base) cil managed noinlining {
    .locals init (valuetype Pair p)
    ldarg.0
    ldarg.s base
    call class Node Program::Make(int32)
    stfld class Node Holder::viaStfld

    ldarg.0
    ldflda class Node Holder::viaStind
    ldarg.s base
    ldc.i4.1
    add
    call class Node Program::Make(int32)
    stind.ref

    ldloca.s p
    ldarg.s base
    ldc.i4.2
    add
    call class Node Program::Make(int32)
    stfld class Node Pair::node
    ldarg.0
    ldflda valuetype Pair Holder::viaStobj
    ldloc.0
    stobj Pair

    ldloca.s p
    ldarg.s base
    ldc.i4.3
    add
    call class Node Program::Make(int32)
    stfld class Node Pair::node
    ldarg.0
    ldflda valuetype Pair Holder::viaCpobj
    ldloca.s p
    cpobj Pair

    ldarg.1
    ldc.i4 1000
    ldarg.s base
    ldc.i4.4
    add
    call class Node Program::Make(int32)
    stelem.ref

    ldarg.2
    ldc.i4.s 70
    ldc.i4.s 90
    ldarg.s base
    ldc.i4.5
    add
    call class Node Program::Make(int32)
    call instance void object[,]::Set(int32, int32, object)

    ldarg.2
    ldc.i4.s 99
    ldc.i4.s 99
    call instance object& object[,]::Address(int32, int32)
    ldarg.s base
    ldc.i4.6
    add
    call class Node Program::Make(int32)
    stind.ref

    ldarg.s base
    ldc.i4.7
    add
    call class Node Program::Make(int32)
    stsfld class Node Program::viaStsfld

    ldloca.s p
    ldarg.s base
    ldc.i4.8
    add
    call class Node Program::Make(int32)
    stfld class Node Pair::node
    ldarg.s s
    ldc.i4.s 30
    ldc.i4.s 40
    ldloc.0
    call instance void valuetype Pair[,]::Set(int32, int32, valuetype Pair)
    ret
  }

  // About 1 MB of short-lived arrays.
  .method public hidebysig static void Churn() cil managed noinlining {
    .locals init (int32 left)
    ldc.i4 256
    stloc.0
  next:
    ldc.i4 1000
    newarr int32
    pop
    ldloc.0
    ldc.i4.1
    sub
    dup
    stloc.0
    brtrue.s next
    ret
  }

  .method public hidebysig static int32 Number(object o) cil managed noinlining {
    ldarg.0
    castclass Node
    ldfld int32 Node::number
    ret
  }

  .method public hidebysig static int32 Read(class Holder h, object[] v, object[,] m, valuetype Pair[,] s) cil managed noinlining {
    ldarg.0
    ldfld class Node Holder::viaStfld
    call int32 Program::Number(object)
    ldarg.0
    ldfld class Node Holder::viaStind
    call int32 Program::Number(object)
    add
    ldarg.0
    ldflda valuetype Pair Holder::viaStobj
    ldfld class Node Pair::node
    call int32 Program::Number(object)
    add
    ldarg.0
    ldflda valuetype Pair Holder::viaCpobj
    ldfld class Node Pair::node
    call int32 Program::Number(object)
    add
    ldarg.1
    ldc.i4 1000
    ldelem.ref
    call int32 Program::Number(object)
    add
    ldarg.2
    ldc.i4.s 70
    ldc.i4.s 90
    call instance object object[,]::Get(int32, int32)
    call int32 Program::Number(object)
    add
    ldarg.2
    ldc.i4.s 99
    ldc.i4.s 99
    call instance object object[,]::Get(int32, int32)
    call int32 Program::Number(object)
    add
    ldsfld class Node Program::viaStsfld
    call int32 Program::Number(object)
    add
    ldarg.3
    ldc.i4.s 30
    ldc.i4.s 40
    call instance valuetype Pair valuetype Pair[,]::Get(int32, int32)
    ldfld class Node Pair::node
    call int32 Program::Number(object)
    add
    ret
  }

  // Round r stores base 9r ... 9r + 8 and reads them back after the churn:
  // the sum of 0 ... 9 * 16 - 1 is 10296.
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (class Holder h, object[] v, object[,] m, int32 round, int32 sum, valuetype Pair[,] s)
    newobj instance void Holder::.ctor()
    stloc.0
    ldc.i4 4000
    newarr [System.Private.CoreLib]System.Object
    stloc.1
    ldc.i4.s 100
    ldc.i4.s 100
    newobj instance void object[,]::.ctor(int32, int32)
    stloc.2
    ldc.i4.s 100
    ldc.i4.s 100
    newobj instance void valuetype Pair[,]::.ctor(int32, int32)
    stloc.s s
  loop:
    ldloc.0
    ldloc.1
    ldloc.2
    ldloc.s s
    ldloc.3
    ldc.i4.s 9
    mul
    call void Program::Store(class Holder, object[], object[,], valuetype Pair[,], int32)
    call void Program::Churn()
    ldloc.s sum
    ldloc.0
    ldloc.1
    ldloc.2
    ldloc.s s
    call int32 Program::Read(class Holder, object[], object[,], valuetype Pair[,])
    add
    stloc.s sum
    ldloc.3
    ldc.i4.1
    add
    dup
    stloc.3
    ldc.i4.s 16
    blt.s loop
    ldloc.s sum
    ldc.i4 10296
    beq.s good
    ldloc.s sum
    ret
  good:
    ldc.i4.s 42
    ret
  }
}
