// A library the launcher's tests place in the bundle under its per-architecture
// name, where only the launcher's preload hook finds it.
.assembly extern System.Private.CoreLib {}
.assembly Helper {}
.module Helper.dll
.class public abstract auto ansi sealed beforefieldinit Answer extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Get() cil managed noinlining {
    ldc.i4.s 42
    ret
  }
}
