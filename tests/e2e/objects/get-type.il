// Object.GetType at run time: the type object held by the object's vtable.
// Two objects of one class (or two strings, or two arrays of one element
// type) give the same object; a subclass, or another element type, another
// one; a boxed value kept in a local gives the object of its type that
// `typeof` names; a null receiver throws NullReferenceException. ToString of
// a class that does not override it answers its type's full name.
// expect-exit: 0
// expect-stdout: same class ok
// expect-stdout: subclass ok
// expect-stdout: strings ok
// expect-stdout: arrays ok
// expect-stdout: boxed value ok
// expect-stdout: null receiver ok
// expect-stdout: to string: Derived System.Object
.assembly extern System.Private.CoreLib {}
.assembly GetType {}
.class public auto ansi beforefieldinit Base extends [System.Private.CoreLib]System.Object {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi beforefieldinit Derived extends Base {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void Base::.ctor()
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // Writes "<name> ok" when got is true, else "<name> bad"; answers 1 when bad.
  .method public hidebysig static int32 Check(string name, bool got) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brtrue.s OK
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  OK:
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool SameType(object a, object b) cil managed {
    ldarg.0
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ldarg.1
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ceq
    ret
  }
  // The box is stored before the call, so the call itself reads the type.
  .method public hidebysig static bool BoxedIsInt32(int32 v) cil managed {
    .locals init (object boxed)
    ldarg.0
    box [System.Private.CoreLib]System.Int32
    stloc.0
    ldloc.0
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
    ldtoken [System.Private.CoreLib]System.Int32
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    ret
  }
  .method public hidebysig static bool NullThrows() cil managed {
    .locals init (bool caught)
    .try {
      ldnull
      callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Object::GetType()
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldc.i4.1
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 4
    .locals init (int32 bad)
    ldstr "same class"
    newobj instance void Base::.ctor()
    newobj instance void Base::.ctor()
    call bool Program::SameType(object, object)
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "subclass"
    newobj instance void Base::.ctor()
    newobj instance void Derived::.ctor()
    call bool Program::SameType(object, object)
    ldc.i4.0
    ceq
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "strings"
    ldstr "one"
    ldstr "two"
    call bool Program::SameType(object, object)
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "arrays"
    ldc.i4.1
    newarr [System.Private.CoreLib]System.Int32
    ldc.i4.2
    newarr [System.Private.CoreLib]System.Int32
    call bool Program::SameType(object, object)
    ldc.i4.1
    newarr [System.Private.CoreLib]System.Int32
    ldc.i4.1
    newarr [System.Private.CoreLib]System.Int64
    call bool Program::SameType(object, object)
    ldc.i4.0
    ceq
    and
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "boxed value"
    ldc.i4.7
    call bool Program::BoxedIsInt32(int32)
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "null receiver"
    call bool Program::NullThrows()
    call int32 Program::Check(string, bool)
    ldloc.0
    add
    stloc.0

    ldstr "to string: "
    call void Vexa.TestHost::Write(string)
    newobj instance void Derived::.ctor()
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    call void Vexa.TestHost::Write(string)
    ldstr " "
    call void Vexa.TestHost::Write(string)
    newobj instance void [System.Private.CoreLib]System.Object::.ctor()
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ret
  }
}
