// String literals and exception handling in code shared by value types
// (gsharedvt code under the gsharedvt row): a value of T kept in a local
// across a throw, a catch that rethrows, a finally that overwrites the local
// and a filter that picks the handler, which records the message; the
// method returns the local as the finally left it.
// Results must be those of the unshared instantiations (the other rows).
// rows: plain gc-debug no-inline gsharedvt partial-sharing interp
// expect-stdout: int: ok
// expect-stdout: long: ok
// expect-stdout: struct: ok
// expect-stdout: string: ok
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly GsharedvtExceptions {}

.class public sequential ansi sealed beforefieldinit Big extends [System.Private.CoreLib]System.ValueType {
  .field public int64 a
  .field public int64 b
  .field public int64 c
}

.class public abstract sealed beforefieldinit Ops extends [System.Private.CoreLib]System.Object {
  .field public static string message
  // The local as the finally left it; the handler's message in `message`.
  .method public static !!T Guarded<T>(!!T first, !!T second) cil managed noinlining {
    .locals init (string r, !!T kept)
    ldarg.0
    stloc.1
    .try {
      .try {
        .try {
          ldstr "thrown"
          newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor(string)
          throw
        } catch [System.Private.CoreLib]System.InvalidOperationException {
          pop
          rethrow
        }
      } finally {
        ldarg.1
        stloc.1
        endfinally
      }
    } filter {
      isinst [System.Private.CoreLib]System.InvalidOperationException
      ldnull
      cgt.un
      endfilter
    } {
      callvirt instance string [System.Private.CoreLib]System.Exception::get_Message()
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    stsfld string Ops::message
    ldloc.1
    ret
  }
}

.class public abstract sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // Prints "what: ok" when `same` holds and the handler saw the message.
  .method static void Check(string what, bool same) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brfalse.s BAD
    ldsfld string Ops::message
    ldstr "thrown"
    call bool [System.Private.CoreLib]System.String::Equals(string, string)
    brfalse.s BAD
    ldstr ": ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  BAD:
    ldstr ": FAILED\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method static int32 Main() cil managed {
    .entrypoint
    .locals init (valuetype Big one, valuetype Big two)
    ldstr "int"
    ldc.i4.3
    ldc.i4.7
    call !!0 Ops::Guarded<int32>(!!0, !!0)
    ldc.i4.7
    ceq
    call void Program::Check(string, bool)
    ldstr "long"
    ldc.i8 3
    ldc.i8 9
    call !!0 Ops::Guarded<int64>(!!0, !!0)
    ldc.i8 9
    ceq
    call void Program::Check(string, bool)
    ldloca.s two
    ldc.i8 12
    stfld int64 Big::c
    ldstr "struct"
    ldloc.0
    ldloc.1
    call !!0 Ops::Guarded<valuetype Big>(!!0, !!0)
    ldfld int64 Big::c
    ldc.i8 12
    ceq
    call void Program::Check(string, bool)
    ldstr "string"
    ldstr "first"
    ldstr "second"
    call !!0 Ops::Guarded<string>(!!0, !!0)
    ldstr "second"
    call bool [System.Private.CoreLib]System.String::Equals(string, string)
    call void Program::Check(string, bool)
    ldc.i4.0
    ret
  }
}
