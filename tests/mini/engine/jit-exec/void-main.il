// A void entry point.
.assembly extern System.Private.CoreLib {}
.assembly VoidMain {}
.module VoidMain.exe
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Main(string[] args) cil managed { .entrypoint ret }
}
