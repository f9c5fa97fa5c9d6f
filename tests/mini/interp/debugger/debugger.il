// Methods with line information (the image carries its PDB) for the
// debugger's view of interpreted code. Sum counts 0 + 1 + ... + (n - 1) with
// its loop test at the bottom:
//   IL 0  line 10  sum = 0
//   IL 2  line 11  i = 0, branch to the test
//   IL 6  line 13  sum += i         (loop body)
//   IL 10 line 14  i++
//   IL 14 line 12  i < n ?          (reached from IL 4 and from the body)
//   IL 18 line 15  return sum
.assembly extern System.Private.CoreLib {}
.assembly InterpDebugger {}
.namespace D {
  .class public auto ansi abstract sealed Stepping extends [System.Private.CoreLib]System.Object {
    .method public static int32 Sum(int32 n) cil managed {
      .maxstack 2
      .locals init (int32 sum, int32 i)
      .line 10:1,2 'debugger.il'
      ldc.i4.0
      stloc.0
      .line 11:1,2 'debugger.il'
      ldc.i4.0
      stloc.1
      br.s COND
    BODY:
      .line 13:1,2 'debugger.il'
      ldloc.0
      ldloc.1
      add
      stloc.0
      .line 14:1,2 'debugger.il'
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    COND:
      .line 12:1,2 'debugger.il'
      ldloc.1
      ldarg.0
      blt.s BODY
      .line 15:1,2 'debugger.il'
      ldloc.0
      ret
    }

    // No line information although the image has some (as for a
    // generated accessor).
    .method public static int32 NoLines(int32 n) cil managed {
      .maxstack 2
      ldarg.0
      ldc.i4.1
      add
      ret
    }

    // A tail call whose callee a debugger could step out of: translated as
    // an ordinary call.
    .method public static int32 TailSum(int32 n) cil managed {
      .maxstack 1
      .line 20:1,2 'debugger.il'
      ldarg.0
      tail.
      call int32 D.Stepping::Sum(int32)
      ret
    }
  }
}
