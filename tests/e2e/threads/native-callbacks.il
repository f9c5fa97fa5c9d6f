// A native thread the runtime has never seen calls a managed delegate 1,000
// times through its native entry point, then ends. The thread attaches on
// its first call (one background thread object, not the caller's, for every
// call), every call runs, and once the native thread has ended its thread
// object is no longer alive: the thread detached as it exited.
// expect-exit: 0
// expect-stdout: calls 1000
// expect-stdout: one background thread of its own
// expect-stdout: detached at exit
.assembly extern System.Private.CoreLib {}
.assembly NativeCallbacks {}
.class public auto ansi sealed Callback extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
  .method public hidebysig newslot virtual instance int32 Invoke(int32 i) runtime managed { }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .field public static int32 calls
  .field public static int32 wrong_thread
  .field public static class [System.Private.CoreLib]System.Threading.Thread seen

  .method public static pinvokeimpl("e2enativethread" as "e2e_call_from_native_thread" cdecl)
          int32 CallFromNativeThread(class Callback f, int32 count) preservesig {}

  // Counts the call and checks that every call sees the same background
  // thread object.
  .method public hidebysig static int32 OnCall(int32 i) cil managed {
    .locals init (class [System.Private.CoreLib]System.Threading.Thread current)
    call class [System.Private.CoreLib]System.Threading.Thread [System.Private.CoreLib]System.Threading.Thread::get_CurrentThread()
    stloc current
    ldsfld class [System.Private.CoreLib]System.Threading.Thread Program::seen
    brtrue.s compare
    ldloc current
    stsfld class [System.Private.CoreLib]System.Threading.Thread Program::seen
  compare:
    ldloc current
    ldsfld class [System.Private.CoreLib]System.Threading.Thread Program::seen
    bne.un.s wrong
    ldloc current
    callvirt instance bool [System.Private.CoreLib]System.Threading.Thread::get_IsBackground()
    brtrue.s counted
  wrong:
    ldsflda int32 Program::wrong_thread
    call int32 [System.Private.CoreLib]System.Threading.Interlocked::Increment(int32&)
    pop
  counted:
    ldsflda int32 Program::calls
    call int32 [System.Private.CoreLib]System.Threading.Interlocked::Increment(int32&)
    pop
    ldc.i4.1
    ret
  }

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (class Callback f, int32 sum)
    ldnull
    ldftn int32 Program::OnCall(int32)
    newobj instance void Callback::.ctor(object, native int)
    stloc f
    ldloc f
    ldc.i4 1000
    call int32 Program::CallFromNativeThread(class Callback, int32)
    stloc sum
    ldloc f
    call void [System.Private.CoreLib]System.GC::KeepAlive(object)
    ldsfld int32 Program::calls
    ldc.i4 1000
    bne.un fail
    ldloc sum
    ldc.i4 1000
    bne.un fail
    ldstr "calls 1000\n"
    call void Vexa.TestHost::Write(string)
    ldsfld int32 Program::wrong_thread
    brtrue fail
    ldsfld class [System.Private.CoreLib]System.Threading.Thread Program::seen
    call class [System.Private.CoreLib]System.Threading.Thread [System.Private.CoreLib]System.Threading.Thread::get_CurrentThread()
    beq fail
    ldstr "one background thread of its own\n"
    call void Vexa.TestHost::Write(string)
    ldsfld class [System.Private.CoreLib]System.Threading.Thread Program::seen
    callvirt instance bool [System.Private.CoreLib]System.Threading.Thread::get_IsAlive()
    brtrue fail
    ldstr "detached at exit\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  fail:
    ldc.i4.1
    ret
  }
}
