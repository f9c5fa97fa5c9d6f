// Allocation loops for the managed-allocation benchmark: n objects of a
// class without fields (16 bytes: the header alone), each dropped at once.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly ManagedAllocBench { .ver 1:0:0:0 }

.namespace Bench {
  .class public auto ansi beforefieldinit Empty extends [System.Private.CoreLib]System.Object {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { .maxstack 1 ret }
  }
  .class public auto ansi beforefieldinit Loops extends [System.Private.CoreLib]System.Object {
    .method public static int32 Objects(int32 n) cil managed {
      .maxstack 2
      .locals init (int32 i)
      br CHECK
    LOOP:
      newobj instance void Bench.Empty::.ctor()
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    CHECK:
      ldloc.0
      ldarg.0
      blt LOOP
      ldloc.0
      ret
    }
  }
}
