// An allocation loop over the real collector: a chain of nodes, each with a
// box, an int32 vector and a string, with garbage between them; the chain is
// walked back and summed, so that a lost or damaged object changes the sum.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly AllocStress { .ver 1:0:0:0 }

.namespace S {
  .class public auto ansi beforefieldinit Node extends [System.Private.CoreLib]System.Object {
    .field public int32 v
    .field public class S.Node next
    .field public object boxed
    .field public int32[] vec
    .field public string str
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { .maxstack 1 ret }
  }
  .class public auto ansi beforefieldinit Loops extends [System.Private.CoreLib]System.Object {
    // Node i (the head is the last) holds i, i boxed, a vector of i % 8
    // elements (element j is i + j) and a string of i % 6 times the
    // character 'a' + i % 26; `garbage` discarded nodes and as many
    // 4-element vectors follow each node.
    .method public static class S.Node Build(int32 n, int32 garbage) cil managed {
      .maxstack 4
      .locals init (int32 i, class S.Node head, class S.Node node, int32 len, int32 j, int32[] vec, int32 k)
      br BUILD_CHECK
    BUILD:
      newobj instance void S.Node::.ctor()
      stloc.2
      ldloc.2
      ldloc.0
      stfld int32 S.Node::v
      ldloc.2
      ldloc.0
      box [System.Private.CoreLib]System.Int32
      stfld object S.Node::boxed
      ldloc.0
      ldc.i4.8
      rem
      stloc.3
      ldloc.3
      newarr [System.Private.CoreLib]System.Int32
      stloc.s vec
      ldc.i4.0
      stloc.s j
      br FILL_CHECK
    FILL:
      ldloc.s vec
      ldloc.s j
      ldloc.0
      ldloc.s j
      add
      stelem.i4
      ldloc.s j
      ldc.i4.1
      add
      stloc.s j
    FILL_CHECK:
      ldloc.s j
      ldloc.3
      blt FILL
      ldloc.2
      ldloc.s vec
      stfld int32[] S.Node::vec
      ldloc.2
      ldc.i4.s 97
      ldloc.0
      ldc.i4.s 26
      rem
      add
      conv.u2
      ldloc.0
      ldc.i4.6
      rem
      newobj instance void [System.Private.CoreLib]System.String::.ctor(char, int32)
      stfld string S.Node::str
      ldloc.2
      ldloc.1
      stfld class S.Node S.Node::next
      ldloc.2
      stloc.1
      ldc.i4.0
      stloc.s k
      br GARBAGE_CHECK
    GARBAGE:
      newobj instance void S.Node::.ctor()
      pop
      ldc.i4.4
      newarr [System.Private.CoreLib]System.Int32
      pop
      ldloc.s k
      ldc.i4.1
      add
      stloc.s k
    GARBAGE_CHECK:
      ldloc.s k
      ldarg.1
      blt GARBAGE
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    BUILD_CHECK:
      ldloc.0
      ldarg.0
      blt BUILD
      ldloc.1
      ret
    }

    // The sum over the chain of v, the box's value, the vector's length and
    // elements and the string's length.
    .method public static int64 Sum(class S.Node head) cil managed {
      .maxstack 4
      .locals init (class S.Node node, int64 sum, int32 j)
      ldarg.0
      stloc.0
      br WALK_CHECK
    WALK:
      ldloc.1
      ldloc.0
      ldfld int32 S.Node::v
      conv.i8
      add
      ldloc.0
      ldfld object S.Node::boxed
      unbox.any [System.Private.CoreLib]System.Int32
      conv.i8
      add
      ldloc.0
      ldfld int32[] S.Node::vec
      ldlen
      conv.i8
      add
      ldloc.0
      ldfld string S.Node::str
      callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
      conv.i8
      add
      stloc.1
      ldc.i4.0
      stloc.2
      br SUM_CHECK
    SUM:
      ldloc.1
      ldloc.0
      ldfld int32[] S.Node::vec
      ldloc.2
      ldelem.i4
      conv.i8
      add
      stloc.1
      ldloc.2
      ldc.i4.1
      add
      stloc.2
    SUM_CHECK:
      ldloc.2
      ldloc.0
      ldfld int32[] S.Node::vec
      ldlen
      conv.i4
      blt SUM
      ldloc.0
      ldfld class S.Node S.Node::next
      stloc.0
    WALK_CHECK:
      ldloc.0
      brtrue WALK
      ldloc.1
      ret
    }

    // Builds and sums `rounds` chains of n nodes with two discarded nodes
    // and vectors after each; answers the first sum that differs from
    // `expected`, else `expected`.
    .method public static int64 Rounds(int32 n, int32 rounds, int64 expected) cil managed {
      .maxstack 3
      .locals init (int32 r, int64 sum)
      br CHECK
    LOOP:
      ldarg.0
      ldc.i4.2
      call class S.Node S.Loops::Build(int32, int32)
      call int64 S.Loops::Sum(class S.Node)
      stloc.1
      ldloc.1
      ldarg.2
      beq NEXT
      ldloc.1
      ret
    NEXT:
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    CHECK:
      ldloc.0
      ldarg.1
      blt LOOP
      ldarg.2
      ret
    }
  }
}
