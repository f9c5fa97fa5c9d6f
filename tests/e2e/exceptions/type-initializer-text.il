// A type initializer that throws: the TypeInitializationException names the
// class in its message and TypeName and carries the thrown exception inside;
// a later use of the class gets the same exception again.
// expect-stdout: The type initializer for 'Lib.Boom' threw an exception.|Lib.Boom|boom|same|
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly TypeInitializerText {}
.namespace Lib {
  .class public abstract auto ansi sealed Boom extends [System.Private.CoreLib]System.Object {
    .field public static int32 Value
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      ldstr "boom"
      newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor(string)
      throw
    }
    .method public hidebysig static int32 Get() cil managed noinlining {
      ldsfld int32 Lib.Boom::Value
      ret
    }
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Say(string s) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr "|"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.TypeInitializationException Use() cil managed {
    .locals init (class [System.Private.CoreLib]System.TypeInitializationException e)
    .try {
      call int32 Lib.Boom::Get()
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.TypeInitializationException {
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (class [System.Private.CoreLib]System.TypeInitializationException first)
    call class [System.Private.CoreLib]System.TypeInitializationException Program::Use()
    stloc.0
    ldloc.0
    brtrue.s CAUGHT
    ldc.i4.1
    ret
  CAUGHT:
    ldloc.0
    callvirt instance string [System.Private.CoreLib]System.Exception::get_Message()
    call void Program::Say(string)
    ldloc.0
    call instance string [System.Private.CoreLib]System.TypeInitializationException::get_TypeName()
    call void Program::Say(string)
    ldloc.0
    call instance class [System.Private.CoreLib]System.Exception [System.Private.CoreLib]System.Exception::get_InnerException()
    callvirt instance string [System.Private.CoreLib]System.Exception::get_Message()
    call void Program::Say(string)
    call class [System.Private.CoreLib]System.TypeInitializationException Program::Use()
    ldloc.0
    beq.s SAME
    ldstr "different"
    call void Program::Say(string)
    ldc.i4.2
    ret
  SAME:
    ldstr "same"
    call void Program::Say(string)
    ldc.i4.0
    ret
  }
}
