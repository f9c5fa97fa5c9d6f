// An assembly that asks for thrown non-exceptions to reach its clauses
// wrapped in a RuntimeWrappedException.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly InterpWrapping {
  .ver 1:0:0:0
  .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeCompatibilityAttribute::.ctor() = (
    01 00 01 00 54 02 16 57 72 61 70 4E 6F 6E 45 78 63 65 70 74 69 6F 6E 54 68 72 6F 77 73 01 )
}

.namespace W {
  .class public abstract auto ansi sealed Run extends [System.Private.CoreLib]System.Object {
    // A catch of Exception receives the wrapper.
    .method public static object CatchWrapped() cil managed {
      .locals init (object caught)
      .try {
        ldstr "thrown"
        throw
      } catch [System.Private.CoreLib]System.Exception {
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // So does a filter.
    .method public static object FilterSeesWrapper() cil managed {
      .locals init (object seen)
      .try {
        ldc.i4.s 42
        box [System.Private.CoreLib]System.Int32
        throw
      } filter {
        stloc.0
        ldc.i4.1
        endfilter
      } {
        pop
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
    // What leaves the run is the object the code threw.
    .method public static void Uncaught() cil managed {
      ldstr "thrown"
      throw
    }
  }
}
