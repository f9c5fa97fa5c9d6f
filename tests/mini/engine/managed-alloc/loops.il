// Allocation loops for the managed allocators: objects, boxes and vectors of
// varying length, with no reference stored into the heap.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly AllocLoops { .ver 1:0:0:0 }

.namespace A {
  .class public auto ansi beforefieldinit Node extends [System.Private.CoreLib]System.Object {
    .field public int32 v
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { .maxstack 1 ret }
  }
  .class public auto ansi beforefieldinit Loops extends [System.Private.CoreLib]System.Object {
    // n rounds of a Node, a boxed int32 and an int32 vector of i % 4
    // elements; answers the sum of the vectors' lengths.
    .method public static int32 Build(int32 n) cil managed {
      .maxstack 3
      .locals init (int32 i, int32 sum)
      br CHECK
    LOOP:
      newobj instance void A.Node::.ctor()
      pop
      ldloc.0
      box [System.Private.CoreLib]System.Int32
      pop
      ldloc.1
      ldloc.0
      ldc.i4.4
      rem
      newarr [System.Private.CoreLib]System.Int32
      ldlen
      conv.i4
      add
      stloc.1
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    CHECK:
      ldloc.0
      ldarg.0
      blt LOOP
      ldloc.1
      ret
    }
    // n rounds of a Node and a boxed int32; answers n.
    .method public static int32 BuildObjects(int32 n) cil managed {
      .maxstack 2
      .locals init (int32 i)
      br CHECK
    LOOP:
      newobj instance void A.Node::.ctor()
      pop
      ldloc.0
      box [System.Private.CoreLib]System.Int32
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    CHECK:
      ldloc.0
      ldarg.0
      blt LOOP
      ldloc.0
      ret
    }
  }
}
