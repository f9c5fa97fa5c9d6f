// A busy method for the sampling profiler to interrupt: a loop of integer
// arithmetic that calls nothing.
.assembly extern System.Private.CoreLib {}
.assembly Sampled {}
.class public auto ansi abstract sealed beforefieldinit Samp.Busy extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Spin(int32 n) cil managed noinlining {
    .locals init (int32 i, int32 acc)
    br.s test
  body:
    ldloc.1
    ldc.i4.s 31
    mul
    ldloc.0
    add
    stloc.1
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  test:
    ldloc.0
    ldarg.0
    blt.s body
    ldloc.1
    ret
  }
}
