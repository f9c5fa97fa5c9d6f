// A call of another class's private method, and a method pointer taken to
// one (`ldftn`, or `ldvirtftn` of a private virtual method), throw
// MethodAccessException when reached, in the interpreter as in compiled code; the method holding them still runs up to them. A nested
// class calls its enclosing class's private method freely. A small caller
// of the private method is also called from a method that could inline it.
// rows: plain interp interp-optimised interp-no-inline
// expect-stdout: before call
// expect-stdout: call: Method `Other.Secret()' is inaccessible from method `Program.CallsSecret()'
// expect-stdout: before ldftn
// expect-stdout: ldftn: Method `Other.Secret()' is inaccessible from method `Program.TakesSecret()'
// expect-stdout: before ldvirtftn
// expect-stdout: ldvirtftn: Method `Vault.Peek()' is inaccessible from method `Program.TakesVirtualSecret(Vault)'
// expect-stdout: inlined: Method `Other.Secret()' is inaccessible from method `Program.SmallCaller()'
// expect-stdout: nested ok
// expect-exit: 100
.assembly extern System.Private.CoreLib {}
.assembly MethodAccess {}
.class public abstract auto ansi sealed beforefieldinit Other extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static int32 Secret() cil managed noinlining {
    ldc.i4.5
    ret
  }
}
.class public auto ansi beforefieldinit Vault extends [System.Private.CoreLib]System.Object {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method private hidebysig newslot virtual instance int32 Peek() cil managed noinlining {
    ldc.i4.6
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .class nested private abstract auto ansi sealed beforefieldinit Inner extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int32 CallsOuter() cil managed noinlining {
      call int32 Program::Hidden()
      ret
    }
  }
  .method private hidebysig static int32 Hidden() cil managed noinlining {
    ldc.i4.7
    ret
  }
  .method public hidebysig static void Say(string text) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method public hidebysig static void Report(class [System.Private.CoreLib]System.Exception e, string label) cil managed noinlining {
    ldarg.1
    call void Program::Say(string)
    ldstr ": "
    call void Program::Say(string)
    ldarg.0
    callvirt instance string [System.Private.CoreLib]System.Exception::get_Message()
    call void Program::Say(string)
    ldstr "\n"
    call void Program::Say(string)
    ret
  }
  .method public hidebysig static int32 CallsSecret() cil managed noinlining {
    ldstr "before call\n"
    call void Program::Say(string)
    call int32 Other::Secret()
    ret
  }
  .method public hidebysig static native int TakesSecret() cil managed noinlining {
    ldstr "before ldftn\n"
    call void Program::Say(string)
    ldftn int32 Other::Secret()
    ret
  }
  .method public hidebysig static native int TakesVirtualSecret(class Vault v) cil managed noinlining {
    ldstr "before ldvirtftn\n"
    call void Program::Say(string)
    ldarg.0
    ldvirtftn instance int32 Vault::Peek()
    ret
  }
  .method public hidebysig static int32 SmallCaller() cil managed {
    call int32 Other::Secret()
    ret
  }
  .method public hidebysig static int32 CallsSmallCaller() cil managed noinlining {
    call int32 Program::SmallCaller()
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 caught)
    .try {
      call int32 Program::CallsSecret()
      pop
      leave.s AFTER_CALL
    } catch [System.Private.CoreLib]System.MethodAccessException {
      ldstr "call"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s AFTER_CALL
    }
  AFTER_CALL:
    .try {
      call native int Program::TakesSecret()
      pop
      leave.s AFTER_LDFTN
    } catch [System.Private.CoreLib]System.MethodAccessException {
      ldstr "ldftn"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s AFTER_LDFTN
    }
  AFTER_LDFTN:
    .try {
      newobj instance void Vault::.ctor()
      call native int Program::TakesVirtualSecret(class Vault)
      pop
      leave.s AFTER_LDVIRTFTN
    } catch [System.Private.CoreLib]System.MethodAccessException {
      ldstr "ldvirtftn"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s AFTER_LDVIRTFTN
    }
  AFTER_LDVIRTFTN:
    .try {
      call int32 Program::CallsSmallCaller()
      pop
      leave.s AFTER_INLINED
    } catch [System.Private.CoreLib]System.MethodAccessException {
      ldstr "inlined"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s AFTER_INLINED
    }
  AFTER_INLINED:
    call int32 Program/Inner::CallsOuter()
    ldc.i4.7
    bne.un.s FAIL
    ldstr "nested ok\n"
    call void Program::Say(string)
    ldloc.0
    ldc.i4.4
    beq.s OK
  FAIL:
    ldc.i4.1
    ret
  OK:
    ldc.i4.s 100
    ret
  }
}
