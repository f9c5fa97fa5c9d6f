// Exception.ToString: the type's full name, ": " and the message when there
// is one, the inner exception's text after " ---> " and an end line, then the
// recorded trace one frame a line; an exception never thrown has no trace.
// (exception-report.il checks the text of thrown exceptions.)
// expect-stdout: System.ArgumentException: plain|
// expect-stdout: System.InvalidOperationException|
// expect-stdout: System.Exception: outer ---> System.ArgumentException: inner
// expect-stdout:   --- End of inner exception stack trace ---|
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly ExceptionText {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Say(class [System.Private.CoreLib]System.Exception e) cil managed {
    ldarg.0
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    call void Vexa.TestHost::Write(string)
    ldstr "|\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    // Never thrown: no trace; without a message, the type alone.
    ldstr "plain"
    newobj instance void [System.Private.CoreLib]System.ArgumentException::.ctor(string)
    call void Program::Say(class [System.Private.CoreLib]System.Exception)
    newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor()
    call void Program::Say(class [System.Private.CoreLib]System.Exception)
    ldstr "outer"
    ldstr "inner"
    newobj instance void [System.Private.CoreLib]System.ArgumentException::.ctor(string)
    newobj instance void [System.Private.CoreLib]System.Exception::.ctor(string, class [System.Private.CoreLib]System.Exception)
    call void Program::Say(class [System.Private.CoreLib]System.Exception)
    ldc.i4.0
    ret
  }
}
