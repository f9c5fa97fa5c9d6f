// With cast details on, the InvalidCastException of a failed castclass in
// compiled code names the object's type and the target type: a class, a
// sealed class, an interface and an array target; an unbox names the boxed
// type and the target type. A cast or an unbox that passed leaves nothing
// behind: an InvalidCastException thrown afterwards by the program keeps its
// own message.
// rows: casts
// expect-exit: 0
// expect-stdout: Unable to cast object of type 'Cat' to type 'Dog'.
// expect-stdout: Unable to cast object of type 'Dog' to type 'Sphinx'.
// expect-stdout: Unable to cast object of type 'Cat' to type 'IPet'.
// expect-stdout: Unable to cast object of type 'System.Int32' to type 'System.Int64'.
// expect-stdout: array target ok
// expect-stdout: own message
.assembly extern System.Private.CoreLib {}
.assembly CastDetails {}
.class interface public abstract auto ansi IPet {}
.class public auto ansi beforefieldinit Animal extends [System.Private.CoreLib]System.Object {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi beforefieldinit Dog extends Animal implements IPet {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void Animal::.ctor()
    ret
  }
}
.class public auto ansi beforefieldinit Cat extends Animal {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void Animal::.ctor()
    ret
  }
}
.class public auto ansi sealed beforefieldinit Sphinx extends Cat {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void Cat::.ctor()
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static string ToDog(object o) cil managed noinlining {
    .locals init (string message)
    .try {
      ldarg.0
      castclass Dog
      pop
      leave.s PASSED
    } catch [System.Private.CoreLib]System.InvalidCastException {
      callvirt instance string [System.Private.CoreLib]System.Exception::get_Message()
      stloc.0
      leave.s DONE
    }
  PASSED:
    ldstr "passed"
    ret
  DONE:
    ldloc.0
    ret
  }
  .method public hidebysig static string ToSphinx(object o) cil managed noinlining {
    .locals init (string message)
    .try {
      ldarg.0
      castclass Sphinx
      pop
      leave.s PASSED
    } catch [System.Private.CoreLib]System.InvalidCastException {
      callvirt instance string [System.Private.CoreLib]System.Exception::get_Message()
      stloc.0
      leave.s DONE
    }
  PASSED:
    ldstr "passed"
    ret
  DONE:
    ldloc.0
    ret
  }
  .method public hidebysig static string ToPet(object o) cil managed noinlining {
    .locals init (string message)
    .try {
      ldarg.0
      castclass IPet
      pop
      leave.s PASSED
    } catch [System.Private.CoreLib]System.InvalidCastException {
      callvirt instance string [System.Private.CoreLib]System.Exception::get_Message()
      stloc.0
      leave.s DONE
    }
  PASSED:
    ldstr "passed"
    ret
  DONE:
    ldloc.0
    ret
  }
  .method public hidebysig static string ToObjects(object o) cil managed noinlining {
    .locals init (string message)
    .try {
      ldarg.0
      castclass object[]
      pop
      leave.s PASSED
    } catch [System.Private.CoreLib]System.InvalidCastException {
      callvirt instance string [System.Private.CoreLib]System.Exception::get_Message()
      stloc.0
      leave.s DONE
    }
  PASSED:
    ldstr "passed"
    ret
  DONE:
    ldloc.0
    ret
  }
  .method public hidebysig static string ToInt64(object o) cil managed noinlining {
    .locals init (string message)
    .try {
      ldarg.0
      unbox.any [System.Private.CoreLib]System.Int64
      pop
      leave.s PASSED
    } catch [System.Private.CoreLib]System.InvalidCastException {
      callvirt instance string [System.Private.CoreLib]System.Exception::get_Message()
      stloc.0
      leave.s DONE
    }
  PASSED:
    ldstr "passed"
    ret
  DONE:
    ldloc.0
    ret
  }
  // A cast and an unbox that pass, then an InvalidCastException of the
  // program's own.
  .method public hidebysig static string PassThenThrow(object o, object boxed) cil managed noinlining {
    .locals init (string message)
    .try {
      ldarg.0
      castclass Dog
      pop
      ldarg.1
      unbox.any [System.Private.CoreLib]System.Int64
      pop
      ldstr "own message"
      newobj instance void [System.Private.CoreLib]System.InvalidCastException::.ctor(string)
      throw
    } catch [System.Private.CoreLib]System.InvalidCastException {
      callvirt instance string [System.Private.CoreLib]System.Exception::get_Message()
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }
  .method public hidebysig static void Line(string s) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .maxstack 3
    newobj instance void Cat::.ctor()
    call string Program::ToDog(object)
    call void Program::Line(string)
    newobj instance void Dog::.ctor()
    call string Program::ToSphinx(object)
    call void Program::Line(string)
    newobj instance void Cat::.ctor()
    call string Program::ToPet(object)
    call void Program::Line(string)
    ldc.i4.7
    box [System.Private.CoreLib]System.Int32
    call string Program::ToInt64(object)
    call void Program::Line(string)
    ldc.i4.2
    newarr [System.Private.CoreLib]System.Int32
    call string Program::ToObjects(object)
    ldstr "Unable to cast object of type 'System.Int32[]' to type 'System.Object[]'."
    call bool [System.Private.CoreLib]System.String::Equals(string, string)
    brtrue.s ARRAY_OK
    ldc.i4.2
    newarr [System.Private.CoreLib]System.Int32
    call string Program::ToObjects(object)
    call void Program::Line(string)
    ldc.i4.1
    ret
  ARRAY_OK:
    ldstr "array target ok"
    call void Program::Line(string)
    newobj instance void Dog::.ctor()
    ldc.i8 7
    box [System.Private.CoreLib]System.Int64
    call string Program::PassThenThrow(object, object)
    call void Program::Line(string)
    ldc.i4.0
    ret
  }
}
