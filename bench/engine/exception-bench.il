// Targets of the exception benchmarks in compiled managed code. Each loop
// method makes n throws from compiled code, so that one runtime call from
// C++ times n managed throws, and returns how many it caught (n when every
// throw was caught). A throw goes through `depth` frames: the loop's own
// call, then depth - 1 more (Nest or NestFinally, noinlining, one frame each);
// NestFinally's frames each run five finally blocks on the way out.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly ExceptionBench { .ver 1:0:0:0 }

.namespace Bench {
  .class public abstract auto ansi sealed beforefieldinit Throws extends [System.Private.CoreLib]System.Object {
    .field public static int32 sink

    .method public hidebysig static void Nest(int32 d) cil managed noinlining {
      ldarg.0
      brtrue.s DEEPER
      newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor()
      throw
    DEEPER:
      ldarg.0
      ldc.i4.1
      sub
      call void Bench.Throws::Nest(int32)
      // no tail call
      ldsfld int32 Bench.Throws::sink
      ldc.i4.1
      add
      stsfld int32 Bench.Throws::sink
      ret
    }

    .method public hidebysig static void NestFinally(int32 d) cil managed noinlining {
      ldarg.0
      brtrue.s DEEPER
      newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor()
      throw
    DEEPER:
      .try {
        .try {
          .try {
            .try {
              .try {
                ldarg.0
                ldc.i4.1
                sub
                call void Bench.Throws::NestFinally(int32)
                leave.s L1
              } finally {
                ldsfld int32 Bench.Throws::sink
                ldc.i4.1
                add
                stsfld int32 Bench.Throws::sink
                endfinally
              }
            L1:
              leave.s L2
            } finally {
              ldsfld int32 Bench.Throws::sink
              ldc.i4.1
              add
              stsfld int32 Bench.Throws::sink
              endfinally
            }
          L2:
            leave.s L3
          } finally {
            ldsfld int32 Bench.Throws::sink
            ldc.i4.1
            add
            stsfld int32 Bench.Throws::sink
            endfinally
          }
        L3:
          leave.s L4
        } finally {
          ldsfld int32 Bench.Throws::sink
          ldc.i4.1
          add
          stsfld int32 Bench.Throws::sink
          endfinally
        }
      L4:
        leave.s DONE
      } finally {
        ldsfld int32 Bench.Throws::sink
        ldc.i4.1
        add
        stsfld int32 Bench.Throws::sink
        endfinally
      }
    DONE:
      ret
    }

    // n throws through `depth` frames, each caught here.
    .method public hidebysig static int32 ThrowCatch(int32 depth, int32 n) cil managed noinlining {
      .locals init (int32 i, int32 caught)
      br.s TEST
    BODY:
      .try {
        ldarg.0
        ldc.i4.1
        sub
        call void Bench.Throws::Nest(int32)
        leave.s NEXT
      } catch [System.Private.CoreLib]System.InvalidOperationException {
        pop
        ldloc.1
        ldc.i4.1
        add
        stloc.1
        leave.s NEXT
      }
    NEXT:
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    TEST:
      ldloc.0
      ldarg.1
      blt.s BODY
      ldloc.1
      ret
    }

    // The same through frames with five finally blocks each.
    .method public hidebysig static int32 ThrowCatchFinally(int32 depth, int32 n) cil managed noinlining {
      .locals init (int32 i, int32 caught)
      br.s TEST
    BODY:
      .try {
        ldarg.0
        ldc.i4.1
        sub
        call void Bench.Throws::NestFinally(int32)
        leave.s NEXT
      } catch [System.Private.CoreLib]System.InvalidOperationException {
        pop
        ldloc.1
        ldc.i4.1
        add
        stloc.1
        leave.s NEXT
      }
    NEXT:
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    TEST:
      ldloc.0
      ldarg.1
      blt.s BODY
      ldloc.1
      ret
    }

    // n throws through `depth` frames, each caught and rethrown here, then
    // caught again in the same frame.
    .method public hidebysig static int32 Rethrow(int32 depth, int32 n) cil managed noinlining {
      .locals init (int32 i, int32 caught)
      br.s TEST
    BODY:
      .try {
        .try {
          ldarg.0
          ldc.i4.1
          sub
          call void Bench.Throws::Nest(int32)
          leave.s INNER_DONE
        } catch [System.Private.CoreLib]System.InvalidOperationException {
          pop
          rethrow
        }
      INNER_DONE:
        leave.s NEXT
      } catch [System.Private.CoreLib]System.InvalidOperationException {
        pop
        ldloc.1
        ldc.i4.1
        add
        stloc.1
        leave.s NEXT
      }
    NEXT:
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    TEST:
      ldloc.0
      ldarg.1
      blt.s BODY
      ldloc.1
      ret
    }
  }
}
