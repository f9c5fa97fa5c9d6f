// A library: no entry point.
.assembly extern System.Private.CoreLib {}
.assembly Library {}
.module Library.dll
.class public abstract auto ansi sealed beforefieldinit Helpers extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Two() cil managed { ldc.i4.2 ret }
}
