// Managed exceptions for the exception-marshalling tests.
.assembly extern System.Private.CoreLib {}
.assembly ExceptionTests {}
.module ExceptionTests.dll

.namespace ExceptionTests {
  .class public auto ansi beforefieldinit Failure extends [System.Private.CoreLib]System.Exception {
  }
  .class public auto ansi beforefieldinit Other extends [System.Private.CoreLib]System.Exception {
  }
  // A managed caller of native code that processes an exception: the test
  // resolves Process to a function of its own.
  .class public auto ansi abstract sealed beforefieldinit Native extends [System.Private.CoreLib]System.Object {
    .method public static pinvokeimpl("exception-tests" as "process_planned_exception" cdecl) void Process() preservesig {}

    // The exception Process throws, or null when it returns.
    .method public static object CatchProcessed() cil managed noinlining {
      .maxstack 1
      .locals init (object caught)
      .try {
        call void ExceptionTests.Native::Process()
        leave DONE
      } catch [System.Private.CoreLib]System.Exception {
        stloc.0
        leave DONE
      }
    DONE:
      ldloc.0
      ret
    }
  }
}
