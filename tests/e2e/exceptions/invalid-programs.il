// Methods whose IL is invalid fail when first called, with the exception
// raised in the caller: an instance method of a value type called with the
// value itself (not its address) as `this`; `newobj` of a method that is no
// constructor; a `ret` of a non-void method reached by a branch with an empty
// stack, while unreachable code falls into it with a value; the same merge
// with the empty edge last; a signature naming a type variable of a method
// and class without generic parameters. A constructor declared without its
// special-name flags gets them from its name and runs.
// expect-exit: 0
// expect-stdout: value as this: InvalidProgramException
// expect-stdout: newobj of a plain method: InvalidProgramException
// expect-stdout: empty stack reaches ret: InvalidProgramException
// expect-stdout: empty stack merges last: InvalidProgramException
// expect-stdout: type variable of nothing: BadImageFormatException
// expect-stdout: constructor without flags: ok
.assembly extern System.Private.CoreLib {}
.assembly InvalidPrograms {}
.class public sequential ansi sealed beforefieldinit P extends [System.Private.CoreLib]System.ValueType {
  .field public int32 x
  .method public hidebysig instance int32 Get() cil managed {
    ldarg.0
    ldfld int32 P::x
    ret
  }
}
.class public auto ansi beforefieldinit C extends [System.Private.CoreLib]System.Object {
  .method public instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public instance void C() cil managed {
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 ValueAsThis() cil managed noinlining {
    .locals init (valuetype P p)
    ldloc.0
    call instance int32 P::Get()
    ret
  }
  .method public hidebysig static void NewobjPlain() cil managed noinlining {
    newobj instance void C::C()
    pop
    ret
  }
  .method public hidebysig static int32 EmptyReachesRet(bool b) cil managed noinlining {
    ldarg.0
    brtrue.s R
    ldc.i4.1
    ret
    ldc.i4.0
  R:
    ret
  }
  .method public hidebysig static int32 EmptyMergesLast(bool b) cil managed noinlining {
    ldarg.0
    brfalse.s EMPTY
    ldc.i4.1
    br.s R
  EMPTY:
    ldarg.0
    brtrue.s R
    ldc.i4.2
    ret
  R:
    ret
  }
  .method public hidebysig static !!0 NoSuchVariable() cil managed noinlining {
    ldnull
    ret
  }
  .method public hidebysig static void CallNoSuchVariable() cil managed noinlining {
    call !!0 Program::NoSuchVariable()
    pop
    ret
  }
  .method public hidebysig static void Constructor() cil managed noinlining {
    newobj instance void C::.ctor()
    pop
    ret
  }
  .method public hidebysig static void Run(string label, int32 which) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr ": "
    call void Vexa.TestHost::Write(string)
    .try {
      ldarg.1
      switch (VALUE, NEWOBJ, EMPTY_RET, EMPTY_LAST, TYPE_VAR, CTOR)
      leave.s DONE
    VALUE:
      call int32 Program::ValueAsThis()
      pop
      leave.s OK
    NEWOBJ:
      call void Program::NewobjPlain()
      leave.s OK
    EMPTY_RET:
      ldc.i4.1
      call int32 Program::EmptyReachesRet(bool)
      pop
      leave.s OK
    EMPTY_LAST:
      ldc.i4.1
      call int32 Program::EmptyMergesLast(bool)
      pop
      leave.s OK
    TYPE_VAR:
      call void Program::CallNoSuchVariable()
      leave.s OK
    CTOR:
      call void Program::Constructor()
      leave.s OK
    } catch [System.Private.CoreLib]System.InvalidProgramException {
      pop
      ldstr "InvalidProgramException\n"
      call void Vexa.TestHost::Write(string)
      leave.s DONE
    } catch [System.Private.CoreLib]System.BadImageFormatException {
      pop
      ldstr "BadImageFormatException\n"
      call void Vexa.TestHost::Write(string)
      leave.s DONE
    } catch [System.Private.CoreLib]System.Exception {
      pop
      ldstr "another exception\n"
      call void Vexa.TestHost::Write(string)
      leave.s DONE
    }
  OK:
    ldstr "ok\n"
    call void Vexa.TestHost::Write(string)
  DONE:
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldstr "value as this"
    ldc.i4.0
    call void Program::Run(string, int32)
    ldstr "newobj of a plain method"
    ldc.i4.1
    call void Program::Run(string, int32)
    ldstr "empty stack reaches ret"
    ldc.i4.2
    call void Program::Run(string, int32)
    ldstr "empty stack merges last"
    ldc.i4.3
    call void Program::Run(string, int32)
    ldstr "type variable of nothing"
    ldc.i4.4
    call void Program::Run(string, int32)
    ldstr "constructor without flags"
    ldc.i4.5
    call void Program::Run(string, int32)
    ldc.i4.0
    ret
  }
}
