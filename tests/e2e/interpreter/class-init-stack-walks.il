// A stack walk from inside a class initialiser sees the frames of the code
// whose step started it. Three initialisers, each started a different way
// (a static field read, an object creation, the first call of a static
// method of the class), look for their starter's caller with new
// StackFrame(n) for n = 1, 2, ... Under the interpreter each walk goes
// through the native class-initialisation code into the interpreted frames
// behind it, which only a record of the interpreter's exit makes visible.
// rows: plain interp interp-optimised
// expect-exit: 0
// expect-stdout: field read ok
// expect-stdout: object creation ok
// expect-stdout: static call ok
.assembly extern System.Private.CoreLib {}
.assembly ClassInitStackWalks {}

.class private auto ansi FieldInit extends [System.Private.CoreLib]System.Object {
  .field public static int32 'value'
  .field public static bool sees
  .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
    ldtoken method void Program::ReadField()
    call bool Program::Sees(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    stsfld bool FieldInit::sees
    ldc.i4.7
    stsfld int32 FieldInit::'value'
    ret
  }
}

.class private auto ansi NewInit extends [System.Private.CoreLib]System.Object {
  .field public static bool sees
  .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
    ldtoken method void Program::MakeNew()
    call bool Program::Sees(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    stsfld bool NewInit::sees
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}

.class private auto ansi CallInit extends [System.Private.CoreLib]System.Object {
  .field public static bool sees
  .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
    ldtoken method void Program::CallGet()
    call bool Program::Sees(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    stsfld bool CallInit::sees
    ret
  }
  .method public hidebysig static int32 Get() cil managed noinlining {
    ldc.i4.3
    ret
  }
}

.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static void Check(bool ok, string what) cil managed {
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

  // Whether a frame of the method `handle` lies among the first 16 frames
  // above the caller.
  .method public hidebysig static bool Sees(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle handle) cil managed noinlining {
    .locals init (class [System.Private.CoreLib]System.Reflection.MethodBase wanted, int32 i)
    ldarg.0
    call class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Reflection.MethodBase::GetMethodFromHandle(valuetype [System.Private.CoreLib]System.RuntimeMethodHandle)
    stloc.0
    ldc.i4.1
    stloc.1
  next:
    ldloc.1
    newobj instance void [System.Private.CoreLib]System.Diagnostics.StackFrame::.ctor(int32)
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Diagnostics.StackFrame::GetMethod()
    ldloc.0
    beq.s found
    ldloc.1
    ldc.i4.1
    add
    dup
    stloc.1
    ldc.i4.s 16
    ble.s next
    ldc.i4.0
    ret
  found:
    ldc.i4.1
    ret
  }

  .method public hidebysig static void ReadField() cil managed noinlining {
    ldsfld int32 FieldInit::'value'
    ldc.i4.7
    ceq
    ldsfld bool FieldInit::sees
    and
    ldstr "field read"
    call void Program::Check(bool, string)
    ret
  }

  .method public hidebysig static void MakeNew() cil managed noinlining {
    newobj instance void NewInit::.ctor()
    pop
    ldsfld bool NewInit::sees
    ldstr "object creation"
    call void Program::Check(bool, string)
    ret
  }

  .method public hidebysig static void CallGet() cil managed noinlining {
    call int32 CallInit::Get()
    ldc.i4.3
    ceq
    ldsfld bool CallInit::sees
    and
    ldstr "static call"
    call void Program::Check(bool, string)
    ret
  }

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    call void Program::ReadField()
    call void Program::MakeNew()
    call void Program::CallGet()
    ldc.i4.0
    ret
  }
}
