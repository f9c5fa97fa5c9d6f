// Methods whose IR the graph-dump tests read: a diamond (a conditional
// branch, two arms, a join with two predecessors), a switch and a constant.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly GraphDump { .ver 1:0:0:0 }

.namespace G {
  .class public auto ansi abstract sealed Shapes extends [System.Private.CoreLib]System.Object {
    // The smaller of a and b.
    .method public static int32 Pick(int32 a, int32 b) cil managed {
      .maxstack 2
      .locals init (int32 r)
      ldarg.0
      ldarg.1
      bge.s ELSE
      ldarg.0
      stloc.0
      br.s DONE
    ELSE:
      ldarg.1
      stloc.0
    DONE:
      ldloc.0
      ret
    }

    // A switch: its block has more successors than an instruction has slots.
    .method public static int32 Route(int32 k) cil managed {
      .maxstack 1
      ldarg.0
      switch (A, B, C, D, E)
      ldc.i4 0
      ret
    A: ldc.i4 10
      ret
    B: ldc.i4 11
      ret
    C: ldc.i4 12
      ret
    D: ldc.i4 13
      ret
    E: ldc.i4 14
      ret
    }

    .method public static int32 Other() cil managed {
      .maxstack 1
      ldc.i4 7
      ret
    }
  }
}
