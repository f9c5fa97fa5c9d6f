// Methods marked synchronized hold their lock for the whole body: two threads
// each call a synchronized instance method and a synchronized static method
// 100,000 times, both doing a read-modify-write of a field with a call in the
// middle, and no update is lost. A synchronized method that throws leaves its
// lock free: the caller does not own it afterwards (Exit raises
// SynchronizationLockException), for `this` and for the class's type object.
// A delegate over a synchronized method takes the lock too, and so does a
// synchronized method of a generic class, for a reference-type and a
// value-type instantiation (whose body is gsharedvt code under
// --optimize=gsharedvt); a static one locks its instance's type object, and a
// synchronized generic method locks its class's. Shared code calling a
// synchronized method of its instantiation takes the lock too.
// rows: plain gc-debug no-inline gsharedvt
// expect-exit: 0
// expect-stdout: instance exact
// expect-stdout: static exact
// expect-stdout: delegate exact
// expect-stdout: instance lock free after throw
// expect-stdout: static lock free after throw
// expect-stdout: generic over string ok
// expect-stdout: generic over int32 ok
// expect-stdout: generic static over string ok
// expect-stdout: generic static over int32 ok
// expect-stdout: generic method over string ok
// expect-stdout: generic method over int32 ok
// expect-stdout: from shared code over string ok
// expect-stdout: from shared code over int32 ok
.assembly extern System.Private.CoreLib {}
.assembly SynchronizedMethods {}
.class public auto ansi beforefieldinit Counter extends [System.Private.CoreLib]System.Object {
  .field public int32 count
  .field public static int32 shared

  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }

  // Widens the window between the read and the write.
  .method public hidebysig static int32 Pass(int32 v) cil managed noinlining {
    ldarg.0
    ret
  }

  .method public hidebysig instance void Bump() cil managed synchronized {
    .locals init (int32 v)
    ldarg.0
    ldfld int32 Counter::count
    call int32 Counter::Pass(int32)
    stloc.0
    ldarg.0
    ldloc.0
    ldc.i4.1
    add
    stfld int32 Counter::count
    ret
  }

  .method public hidebysig static void BumpShared() cil managed synchronized {
    .locals init (int32 v)
    ldsfld int32 Counter::shared
    call int32 Counter::Pass(int32)
    stloc.0
    ldloc.0
    ldc.i4.1
    add
    stsfld int32 Counter::shared
    ret
  }

  .method public hidebysig instance int32 Fail() cil managed synchronized {
    ldstr "inside"
    newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor(string)
    throw
  }

  .method public hidebysig static int32 FailShared(int32 x) cil managed synchronized {
    ldstr "inside"
    newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor(string)
    throw
  }

  // The body each thread runs.
  .method public hidebysig instance void Run() cil managed {
    .locals init (int32 i)
  loop:
    ldarg.0
    call instance void Counter::Bump()
    call void Counter::BumpShared()
    ldloc.0
    ldc.i4.1
    add
    dup
    stloc.0
    ldc.i4 100000
    blt.s loop
    ret
  }

  // The same calls through delegates.
  .method public hidebysig instance void RunThroughDelegate() cil managed {
    .locals init (int32 i, class [System.Private.CoreLib]System.Threading.ThreadStart d)
    ldarg.0
    ldftn instance void Counter::Bump()
    newobj instance void [System.Private.CoreLib]System.Threading.ThreadStart::.ctor(object, native int)
    stloc.1
  loop:
    ldloc.1
    callvirt instance void [System.Private.CoreLib]System.Threading.ThreadStart::Invoke()
    ldloc.0
    ldc.i4.1
    add
    dup
    stloc.0
    ldc.i4 100000
    blt.s loop
    ret
  }
}

// Swap answers the old item, or the default when the lock was not held.
.class public auto ansi beforefieldinit 'Holder`1'<T> extends [System.Private.CoreLib]System.Object {
  .field public !T item
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig instance !T Swap(!T v) cil managed synchronized {
    .locals init (!T old, !T none)
    ldarg.0
    ldfld !0 class 'Holder`1'<!T>::item
    stloc.0
    ldarg.0
    ldarg.1
    stfld !0 class 'Holder`1'<!T>::item
    ldarg.0
    call int32 Program::NotOwned(object)
    brtrue.s unlocked
    ldloc.0
    ret
  unlocked:
    ldloc.1
    ret
  }
  // True when the calling thread holds the lock of this instance's type.
  .method public hidebysig static bool LocksOwnType() cil managed synchronized {
    ldtoken class 'Holder`1'<!T>
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call int32 Program::NotOwned(object)
    ldc.i4.0
    ceq
    ret
  }
}

.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static void RunTwo(class Counter c, bool through_delegate) cil managed {
    .locals init (class [System.Private.CoreLib]System.Threading.Thread a,
                  class [System.Private.CoreLib]System.Threading.Thread b)
    ldarg.0
    ldarg.1
    brtrue.s by_delegate
    ldftn instance void Counter::Run()
    br.s make
  by_delegate:
    ldftn instance void Counter::RunThroughDelegate()
  make:
    newobj instance void [System.Private.CoreLib]System.Threading.ThreadStart::.ctor(object, native int)
    dup
    newobj instance void [System.Private.CoreLib]System.Threading.Thread::.ctor(class [System.Private.CoreLib]System.Threading.ThreadStart)
    stloc.0
    newobj instance void [System.Private.CoreLib]System.Threading.Thread::.ctor(class [System.Private.CoreLib]System.Threading.ThreadStart)
    stloc.1
    ldloc.0
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Start()
    ldloc.1
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Start()
    ldloc.0
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Join()
    ldloc.1
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Join()
    ret
  }

  .method private hidebysig static void Check(bool ok, string label) cil managed {
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ldarg.0
    brfalse.s bad
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  bad:
    ldstr " FAILED\n"
    call void Vexa.TestHost::Write(string)
    ret
  }

  // Prints the label and whether the count is exactly 200,000.
  .method private hidebysig static void Report(string label, int32 n) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    ldc.i4 200000
    beq.s exact
    ldstr "lost updates\n"
    call void Vexa.TestHost::Write(string)
    ret
  exact:
    ldstr "exact\n"
    call void Vexa.TestHost::Write(string)
    ret
  }

  // 1 when the calling thread does not own `o`'s lock (an owned lock is
  // taken again, so the caller's count is unchanged).
  .method public hidebysig static int32 NotOwned(object o) cil managed {
    .try {
      ldarg.0
      call void [System.Private.CoreLib]System.Threading.Monitor::Exit(object)
      ldarg.0
      call void [System.Private.CoreLib]System.Threading.Monitor::Enter(object)
      leave.s owned
    } catch [System.Private.CoreLib]System.Threading.SynchronizationLockException {
      pop
      leave.s free
    }
  owned:
    ldc.i4.0
    ret
  free:
    ldc.i4.1
    ret
  }

  // Answers v while the lock of Program's type object is held and the body
  // knows its instantiation (typeof(U) is `expected`), else the default.
  .method public hidebysig static !!U Echo<U>(!!U v, class [System.Private.CoreLib]System.Type expected) cil managed synchronized {
    .locals init (!!U none)
    ldtoken Program
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call int32 Program::NotOwned(object)
    brtrue.s unlocked
    ldtoken !!U
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldarg.1
    bne.un.s unlocked
    ldarg.0
    ret
  unlocked:
    ldloc.0
    ret
  }

  // Swaps through shared code (for a reference type U, and for any U under
  // --optimize=gsharedvt): the call's target comes from the generic context.
  .method public hidebysig static !!U SwapShared<U>(class 'Holder`1'<!!U> h, !!U v) cil managed noinlining {
    ldarg.0
    ldarg.1
    callvirt instance !0 class 'Holder`1'<!!U>::Swap(!0)
    ret
  }

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (class Counter c, int32 bad)
    newobj instance void Counter::.ctor()
    stloc.0
    ldloc.0
    ldc.i4.0
    call void Program::RunTwo(class Counter, bool)
    ldstr "instance "
    ldloc.0
    ldfld int32 Counter::count
    call void Program::Report(string, int32)
    ldstr "static "
    ldsfld int32 Counter::shared
    call void Program::Report(string, int32)

    ldloc.0
    ldc.i4.0
    stfld int32 Counter::count
    ldloc.0
    ldc.i4.1
    call void Program::RunTwo(class Counter, bool)
    ldstr "delegate "
    ldloc.0
    ldfld int32 Counter::count
    call void Program::Report(string, int32)

    .try {
      ldloc.0
      call instance int32 Counter::Fail()
      pop
      leave.s after_instance
    } catch [System.Private.CoreLib]System.InvalidOperationException {
      pop
      leave.s after_instance
    }
  after_instance:
    ldloc.0
    call int32 Program::NotOwned(object)
    brfalse.s instance_held
    ldstr "instance lock free after throw\n"
    call void Vexa.TestHost::Write(string)
  instance_held:
    .try {
      ldc.i4.3
      call int32 Counter::FailShared(int32)
      pop
      leave.s after_static
    } catch [System.Private.CoreLib]System.InvalidOperationException {
      pop
      leave.s after_static
    }
  after_static:
    ldtoken Counter
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call int32 Program::NotOwned(object)
    brfalse.s static_held
    ldstr "static lock free after throw\n"
    call void Vexa.TestHost::Write(string)
  static_held:
    newobj instance void class 'Holder`1'<string>::.ctor()
    dup
    ldstr "one"
    callvirt instance !0 class 'Holder`1'<string>::Swap(!0)
    pop
    ldstr "two"
    callvirt instance !0 class 'Holder`1'<string>::Swap(!0)
    ldstr "one"
    call bool [System.Private.CoreLib]System.String::Equals(string, string)
    ldstr "generic over string"
    call void Program::Check(bool, string)
    newobj instance void class 'Holder`1'<int32>::.ctor()
    dup
    ldc.i4.5
    callvirt instance !0 class 'Holder`1'<int32>::Swap(!0)
    pop
    ldc.i4.7
    callvirt instance !0 class 'Holder`1'<int32>::Swap(!0)
    ldc.i4.5
    ceq
    ldstr "generic over int32"
    call void Program::Check(bool, string)
    call bool class 'Holder`1'<string>::LocksOwnType()
    ldstr "generic static over string"
    call void Program::Check(bool, string)
    call bool class 'Holder`1'<int32>::LocksOwnType()
    ldstr "generic static over int32"
    call void Program::Check(bool, string)
    ldstr "e"
    ldtoken string
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call !!0 Program::Echo<string>(!!0, class [System.Private.CoreLib]System.Type)
    ldstr "e"
    call bool [System.Private.CoreLib]System.String::Equals(string, string)
    ldstr "generic method over string"
    call void Program::Check(bool, string)
    ldc.i4.s 9
    ldtoken [System.Private.CoreLib]System.Int32
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call !!0 Program::Echo<int32>(!!0, class [System.Private.CoreLib]System.Type)
    ldc.i4.s 9
    ceq
    ldstr "generic method over int32"
    call void Program::Check(bool, string)
    newobj instance void class 'Holder`1'<string>::.ctor()
    dup
    ldstr "three"
    call !!0 Program::SwapShared<string>(class 'Holder`1'<!!0>, !!0)
    pop
    ldstr "four"
    call !!0 Program::SwapShared<string>(class 'Holder`1'<!!0>, !!0)
    ldstr "three"
    call bool [System.Private.CoreLib]System.String::Equals(string, string)
    ldstr "from shared code over string"
    call void Program::Check(bool, string)
    newobj instance void class 'Holder`1'<int32>::.ctor()
    dup
    ldc.i4.3
    call !!0 Program::SwapShared<int32>(class 'Holder`1'<!!0>, !!0)
    pop
    ldc.i4.4
    call !!0 Program::SwapShared<int32>(class 'Holder`1'<!!0>, !!0)
    ldc.i4.3
    ceq
    ldstr "from shared code over int32"
    call void Program::Check(bool, string)
    ldc.i4.0
    ret
  }
}
