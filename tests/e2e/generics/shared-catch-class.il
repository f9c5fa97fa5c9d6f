// A catch clause over a type parameter in code shared by reference-type
// instantiations: the clause catches what the instantiation names, and
// lets other exceptions through to an outer handler.
// expect-stdout: caught as T
// expect-stdout: passed through
// expect-stdout: caught as Holder<T>
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly SharedCatchClass {}

.class public auto ansi beforefieldinit 'Holder`1'<T> extends [System.Private.CoreLib]System.Exception {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Exception::.ctor()
    ret
  }
}

.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Say(string text) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ret
  }

  // 1 when the clause over T caught the exception, 0 when it went past.
  .method public hidebysig static int32 Catch<(class [System.Private.CoreLib]System.Exception) T>(class [System.Private.CoreLib]System.Exception e) cil managed noinlining {
    .locals init (int32 V_0)
    .try {
      ldarg.0
      throw
    } catch !!T {
      pop
      ldc.i4.1
      stloc.0
      leave.s done
    }
  done:
    ldloc.0
    ret
  }

  // 1 when the clause over Holder<T> caught the exception.
  .method public hidebysig static int32 CatchHolder<class T>(class [System.Private.CoreLib]System.Exception e) cil managed noinlining {
    .locals init (int32 V_0)
    .try {
      ldarg.0
      throw
    } catch class 'Holder`1'<!!T> {
      pop
      ldc.i4.1
      stloc.0
      leave.s done
    }
  done:
    ldloc.0
    ret
  }

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (int32 V_0)
    newobj instance void [System.Private.CoreLib]System.ArgumentException::.ctor()
    call int32 Program::Catch<class [System.Private.CoreLib]System.ArgumentException>(class [System.Private.CoreLib]System.Exception)
    ldc.i4.1
    bne.un fail
    ldstr "caught as T"
    call void Program::Say(string)
    .try {
      newobj instance void [System.Private.CoreLib]System.ArgumentException::.ctor()
      call int32 Program::Catch<class [System.Private.CoreLib]System.InvalidOperationException>(class [System.Private.CoreLib]System.Exception)
      pop
      leave.s fail_leave
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      ldstr "passed through"
      call void Program::Say(string)
      leave.s holder
    }
  fail_leave:
    ldc.i4.2
    ret
  holder:
    newobj instance void class 'Holder`1'<string>::.ctor()
    call int32 Program::CatchHolder<string>(class [System.Private.CoreLib]System.Exception)
    ldc.i4.1
    bne.un fail
    ldstr "caught as Holder<T>"
    call void Program::Say(string)
    ldc.i4.0
    ret
  fail:
    ldc.i4.1
    ret
  }
}
