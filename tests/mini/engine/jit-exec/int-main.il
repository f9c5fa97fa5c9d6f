// An int entry point; the test's engine decides what Main does.
.assembly extern System.Private.CoreLib {}
.assembly IntMain {}
.module IntMain.exe
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed { .entrypoint ldc.i4.0 ret }
}
