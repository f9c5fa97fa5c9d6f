// Shared generic code whose generic context cannot be filled (it calls a
// method of its class whose body is empty, so that method's code cannot be
// made): the failure is an exception of the call, caught by the caller, and
// the next call fails the same way instead of using a half-filled context.
// expect-exit: 0
// expect-stdout: first call: InvalidProgramException
// expect-stdout: second call: InvalidProgramException
.assembly extern System.Private.CoreLib {}
.assembly SharedContextFailures {}
.class public auto ansi beforefieldinit 'Bag`1'<T> extends [System.Private.CoreLib]System.Object {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method private hidebysig instance void Grow() cil managed noinlining {
    .maxstack 4
  }
  .method public hidebysig instance void Add(!T item) cil managed noinlining {
    ldarg.0
    call instance void class 'Bag`1'<!T>::Grow()
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Try(string label, class 'Bag`1'<string> bag) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    .try {
      ldarg.1
      ldnull
      callvirt instance void class 'Bag`1'<string>::Add(!0)
      ldstr ": no exception\n"
      call void Vexa.TestHost::Write(string)
      leave.s DONE
    } catch [System.Private.CoreLib]System.InvalidProgramException {
      pop
      ldstr ": InvalidProgramException\n"
      call void Vexa.TestHost::Write(string)
      leave.s DONE
    } catch [System.Private.CoreLib]System.Exception {
      pop
      ldstr ": another exception\n"
      call void Vexa.TestHost::Write(string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (class 'Bag`1'<string> bag)
    newobj instance void class 'Bag`1'<string>::.ctor()
    stloc.0
    ldstr "first call"
    ldloc.0
    call void Program::Try(string, class 'Bag`1'<string>)
    ldstr "second call"
    ldloc.0
    call void Program::Try(string, class 'Bag`1'<string>)
    ldc.i4.0
    ret
  }
}
