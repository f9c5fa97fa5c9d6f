// Internal calls of the core library and of the program itself: the last
// platform-invoke error is kept per thread between Marshal's set and get; an
// internal call that nothing registered throws MissingMethodException at its
// call, which the program catches; a String constructor runs through the
// runtime's redirect to its static twin.
// expect-exit: 7
// expect-stdout: missing call caught
// expect-stdout: zzz
.assembly extern System.Private.CoreLib {}
.assembly MarshalCalls {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Unregistered(int32 x) cil managed internalcall {}

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (int32 result)
    ldc.i4.7
    call void [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::SetLastPInvokeError(int32)
    .try {
      ldc.i4.1
      call int32 Program::Unregistered(int32)
      pop
      ldstr "missing call returned\n"
      call void Vexa.TestHost::Write(string)
      leave DONE
    } catch [System.Private.CoreLib]System.MissingMethodException {
      pop
      ldstr "missing call caught\n"
      call void Vexa.TestHost::Write(string)
      leave DONE
    }
  DONE:
    ldc.i4.s 122
    ldc.i4.3
    newobj instance void [System.Private.CoreLib]System.String::.ctor(char, int32)
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    call int32 [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::GetLastPInvokeError()
    ret
  }
}
