// A method that fails to compile on its first call through a trampoline
// (direct, virtual and interface calls; a static call with arguments in
// integer and floating-point registers, twice) raises its exception in the
// caller, where a catch takes it; so does a callee whose class's type
// initialiser throws.
// expect-exit: 0
// expect-stdout: virtual: caught
// expect-stdout: interface: caught
// expect-stdout: static: caught
// expect-stdout: static again: caught
// expect-stdout: type initializer: caught
.assembly extern System.Private.CoreLib {}
.assembly CompileFailure {}
.class interface public abstract auto ansi IThing {
  .method public hidebysig newslot abstract virtual instance int32 Get(int32 a) cil managed {}
}
.class public auto ansi beforefieldinit Thing extends [System.Private.CoreLib]System.Object implements IThing {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig newslot virtual instance int32 Virt(int32 a, int32 b) cil managed noinlining {
    add
    ret
  }
  .method public hidebysig newslot virtual final instance int32 Get(int32 a) cil managed noinlining {
    ldarg.1
    ret
    ret
    add
  }
}
.class public auto ansi Boom extends [System.Private.CoreLib]System.Object {
  .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
    newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor()
    throw
  }
  .method public hidebysig static int32 Get() cil managed noinlining {
    ldc.i4.7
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
  .method public hidebysig static int32 Bad(int32 x, int64 y, float64 z) cil managed noinlining {
    ldc.i4.1
    add
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .try {
      newobj instance void Thing::.ctor()
      ldc.i4.1
      ldc.i4.2
      callvirt instance int32 Thing::Virt(int32, int32)
      pop
      leave.s D1
    } catch [System.Private.CoreLib]System.InvalidProgramException {
      pop
      ldstr "virtual: caught"
      call void Program::Say(string)
      leave.s D1
    }
  D1:
    .try {
      newobj instance void Thing::.ctor()
      ldc.i4.1
      callvirt instance int32 IThing::Get(int32)
      pop
      leave.s D2
    } catch [System.Private.CoreLib]System.InvalidProgramException {
      pop
      ldstr "interface: caught"
      call void Program::Say(string)
      leave.s D2
    }
  D2:
    .try {
      ldc.i4.1
      ldc.i8 2
      ldc.r8 3.0
      call int32 Program::Bad(int32, int64, float64)
      pop
      leave.s D3
    } catch [System.Private.CoreLib]System.InvalidProgramException {
      pop
      ldstr "static: caught"
      call void Program::Say(string)
      leave.s D3
    }
  D3:
    .try {
      ldc.i4.1
      ldc.i8 2
      ldc.r8 3.0
      call int32 Program::Bad(int32, int64, float64)
      pop
      leave.s D4
    } catch [System.Private.CoreLib]System.InvalidProgramException {
      pop
      ldstr "static again: caught"
      call void Program::Say(string)
      leave.s D4
    }
  D4:
    .try {
      call int32 Boom::Get()
      pop
      leave.s D5
    } catch [System.Private.CoreLib]System.TypeInitializationException {
      pop
      ldstr "type initializer: caught"
      call void Program::Say(string)
      leave.s D5
    }
  D5:
    ldc.i4.0
    ret
  }
}
