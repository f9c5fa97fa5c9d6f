// An exception thrown from callees inlined into shared generic code: the
// unhandled report names each inlined frame by the instantiation the shared
// frame ran for (a method of the same generic class, then a generic method
// instantiated over the class's type parameter), not by the shared type
// parameters the code was compiled over. The no-inline row is left out:
// without inlining there is nothing to name.
// rows: plain gc-debug partial-sharing
// expect-signal: SIGABRT
// expect-stderr: Unhandled managed exception: System.InvalidOperationException: inlined
// expect-stderr: at Checks.Fail<string> (string)
// expect-stderr: at Box`1<string>.Check (string)
// expect-stderr: at Box`1<string>.Outer ()
// expect-stderr: at Program.Go<string> ()
.assembly extern System.Private.CoreLib {}
.assembly SharedInlinedTrace {}

.class public abstract auto ansi sealed beforefieldinit Checks extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Fail<T>(string text) cil managed {
    ldarg.0
    newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor(string)
    throw
  }
}

.class public auto ansi beforefieldinit 'Box`1'<T> extends [System.Private.CoreLib]System.Object {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig instance void Check(string text) cil managed {
    ldarg.1
    call void Checks::Fail<!T>(string)
    ret
  }
  .method public hidebysig instance void Outer() cil managed noinlining {
    ldarg.0
    ldstr "inlined"
    call instance void class 'Box`1'<!T>::Check(string)
    ret
  }
}

.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Go<T>() cil managed noinlining {
    newobj instance void class 'Box`1'<!!T>::.ctor()
    call instance void class 'Box`1'<!!T>::Outer()
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    call void Program::Go<string>()
    ldc.i4.0
    ret
  }
}
