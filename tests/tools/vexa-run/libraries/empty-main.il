// An empty Main: the run loads only what start-up itself needs.
.assembly extern System.Private.CoreLib {}
.assembly EmptyMain {}

.class public auto ansi abstract sealed Program extends [System.Private.CoreLib]System.Object {
  .method public static int32 Main() cil managed {
    .entrypoint
    ldc.i4.0
    ret
  }
}
