// A module initialiser (the test's engine makes it throw) and an entry point
// that must not run after it.
.assembly extern System.Private.CoreLib {}
.assembly ModuleInit {}
.module ModuleInit.exe
.method private hidebysig specialname rtspecialname static void .cctor() cil managed { ret }
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed { .entrypoint ldc.i4.0 ret }
}
