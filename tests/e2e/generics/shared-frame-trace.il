// An exception thrown in shared generic code (one compiled body for every
// reference-type instantiation): the unhandled report names the instantiation
// each shared frame ran for, a generic method's and a generic class's, not
// the shared form.
// expect-signal: SIGABRT
// expect-stderr: Unhandled managed exception: System.InvalidOperationException: string
// expect-stderr: at Thrower`1<string>.Fail ()
// expect-stderr: at Program.Relay<string> (string)
.assembly extern System.Private.CoreLib {}
.assembly SharedFrameTrace {}

.class public auto ansi beforefieldinit 'Thrower`1'<T> extends [System.Private.CoreLib]System.Object {
  .field private string label
  .method public hidebysig specialname rtspecialname instance void .ctor(string label) cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0
    ldarg.1
    stfld string class 'Thrower`1'<!T>::label
    ret
  }
  .method public hidebysig instance void Fail() cil managed noinlining {
    ldarg.0
    ldfld string class 'Thrower`1'<!T>::label
    newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor(string)
    throw
  }
}

.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Relay<T>(string label) cil managed noinlining {
    ldarg.0
    newobj instance void class 'Thrower`1'<!!T>::.ctor(string)
    callvirt instance void class 'Thrower`1'<!!T>::Fail()
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .try {
      ldstr "object"
      call void Program::Relay<object>(string)
      leave.s DONE
    } catch [System.Private.CoreLib]System.InvalidOperationException {
      pop
      leave.s DONE
    }
  DONE:
    ldstr "string"
    call void Program::Relay<string>(string)
    ldc.i4.0
    ret
  }
}
