// Code that names a generic method without its instantiation, or with type
// arguments that are themselves unbound type parameters, cannot run: both
// engines refuse each such body with InvalidProgramException when it is
// first called (a direct call, a method pointer, and a call of an
// instantiation over the caller's nonexistent method parameter), caught in
// the caller. The same method called with its instantiation runs.
// rows: plain interp
// expect-exit: 100
// expect-stdout: refused 3
// expect-stdout: closed 7
.assembly extern System.Private.CoreLib {}
.assembly OpenGenericMethods {}
.class public abstract auto ansi sealed beforefieldinit Cases extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static !!T Id<T>(!!T v) cil managed noinlining {
    ldarg.0
    ret
  }
  .method public hidebysig static int32 CallDefinition() cil managed noinlining {
    ldc.i4.7
    call !!0 Cases::Id<[1]>(!!0)
    ret
  }
  .method public hidebysig static native int PointToDefinition() cil managed noinlining {
    ldftn !!0 Cases::Id<[1]>(!!0)
    ret
  }
  .method public hidebysig static int32 CallOverUnbound() cil managed noinlining {
    ldc.i4.7
    call !!0 Cases::Id<!!0>(!!0)
    ret
  }
  .method public hidebysig static int32 CallClosed() cil managed noinlining {
    ldc.i4.7
    call !!0 Cases::Id<int32>(!!0)
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 caught, int32 i)
  NEXT:
    .try {
      ldloc.1
      switch (C0, C1, C2)
      leave.s DONE
    C0: call int32 Cases::CallDefinition()
      pop
      leave.s AFTER
    C1: call native int Cases::PointToDefinition()
      pop
      leave.s AFTER
    C2: call int32 Cases::CallOverUnbound()
      pop
      leave.s AFTER
    } catch [System.Private.CoreLib]System.InvalidProgramException {
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s AFTER
    }
  AFTER:
    ldloc.1
    ldc.i4.1
    add
    stloc.1
    br.s NEXT
  DONE:
    ldloc.0
    ldc.i4.3
    bne.un.s BAD
    ldstr "refused 3\n"
    call void Vexa.TestHost::Write(string)
    call int32 Cases::CallClosed()
    ldc.i4.7
    bne.un.s BAD
    ldstr "closed 7\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.s 100
    ret
  BAD:
    ldc.i4.1
    ret
  }
}
