// Binary trees; the same work and checksum as c/binary-trees.c (the
// collector frees what the C version releases).
.assembly extern System.Private.CoreLib {}
.assembly BinaryTrees {}
.module BinaryTrees.exe

.namespace Kernels {
  .class public auto ansi sealed beforefieldinit Node extends [System.Private.CoreLib]System.Object {
    .field public class Kernels.Node left
    .field public class Kernels.Node right
    .method public hidebysig specialname rtspecialname instance void .ctor(class Kernels.Node left, class Kernels.Node right) cil managed {
      .maxstack 2
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ldarg.0
      ldarg.1
      stfld class Kernels.Node Kernels.Node::left
      ldarg.0
      ldarg.2
      stfld class Kernels.Node Kernels.Node::right
      ret
    }
  }

  .class public auto ansi abstract sealed beforefieldinit BinaryTrees extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static class Kernels.Node Build(int32 depth) cil managed {
      .maxstack 3
      ldarg.0
      brtrue.s INNER
      ldnull
      ldnull
      newobj instance void Kernels.Node::.ctor(class Kernels.Node, class Kernels.Node)
      ret
    INNER:
      ldarg.0
      ldc.i4.1
      sub
      call class Kernels.Node Kernels.BinaryTrees::Build(int32)
      ldarg.0
      ldc.i4.1
      sub
      call class Kernels.Node Kernels.BinaryTrees::Build(int32)
      newobj instance void Kernels.Node::.ctor(class Kernels.Node, class Kernels.Node)
      ret
    }

    .method public hidebysig static int32 Check(class Kernels.Node node) cil managed {
      .maxstack 3
      ldarg.0
      ldfld class Kernels.Node Kernels.Node::left
      brtrue.s INNER
      ldc.i4.1
      ret
    INNER:
      ldc.i4.1
      ldarg.0
      ldfld class Kernels.Node Kernels.Node::left
      call int32 Kernels.BinaryTrees::Check(class Kernels.Node)
      add
      ldarg.0
      ldfld class Kernels.Node Kernels.Node::right
      call int32 Kernels.BinaryTrees::Check(class Kernels.Node)
      add
      ret
    }

    .method public hidebysig static int32 Main(string[] args) cil managed {
      .entrypoint
      .maxstack 3
      .locals init (int32 n, int64 sum, int32 round, int32 i)
      ldarg.0
      call int32 Kernels.IO::ParseN(string[])
      stloc.0
      br.s ROUND_TEST
    ROUND:
      ldc.i4.0
      stloc.3
      br.s TREE_TEST
    TREE:
      ldloc.1
      ldc.i4.s 12
      call class Kernels.Node Kernels.BinaryTrees::Build(int32)
      call int32 Kernels.BinaryTrees::Check(class Kernels.Node)
      conv.i8
      add
      stloc.1
      ldloc.3
      ldc.i4.1
      add
      stloc.3
    TREE_TEST:
      ldloc.3
      ldc.i4.s 64
      blt.s TREE
      ldloc.1
      ldc.i4.s 14
      call class Kernels.Node Kernels.BinaryTrees::Build(int32)
      call int32 Kernels.BinaryTrees::Check(class Kernels.Node)
      conv.i8
      add
      stloc.1
      ldloc.2
      ldc.i4.1
      add
      stloc.2
    ROUND_TEST:
      ldloc.2
      ldloc.0
      blt.s ROUND
      ldloc.1
      call void Kernels.IO::WriteLine(int64)
      ldc.i4.0
      ret
    }
  }
}
