// The loop of debugger.il in an image without debug information.
.assembly extern System.Private.CoreLib {}
.assembly InterpDebuggerPlain {}
.namespace D {
  .class public auto ansi abstract sealed Plain extends [System.Private.CoreLib]System.Object {
    .method public static int32 Sum(int32 n) cil managed {
      .maxstack 2
      .locals init (int32 sum, int32 i)
      ldc.i4.0
      stloc.0
      ldc.i4.0
      stloc.1
      br.s COND
    BODY:
      ldloc.0
      ldloc.1
      add
      stloc.0
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    COND:
      ldloc.1
      ldarg.0
      blt.s BODY
      ldloc.0
      ret
    }
  }
}
