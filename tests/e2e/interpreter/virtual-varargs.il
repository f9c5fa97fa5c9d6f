// callvirt of virtual vararg methods calls the override for the object's
// class, with the variable arguments it was given: an override of a base
// class's method, an abstract method's override, an interface method on a
// class and on a boxed struct; `call` of the same method on a derived object
// runs the base body, and a null object throws NullReferenceException.
// expect-exit: 100
// expect-stdout: override ok
// expect-stdout: abstract ok
// expect-stdout: interface ok
// expect-stdout: boxed struct ok
// expect-stdout: base call ok
// expect-stdout: null ok
.assembly extern System.Private.CoreLib {}
.assembly VirtualVarargs {}
.class interface public abstract auto ansi IFolder {
  .method public hidebysig newslot abstract virtual instance vararg int32 Fold(int32 start) cil managed {}
}
.class public auto ansi beforefieldinit Base extends [System.Private.CoreLib]System.Object {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  // start + the sum of the int32 arguments.
  .method public hidebysig newslot virtual instance vararg int32 Fold(int32 start) cil managed noinlining {
    ldarg.1
    arglist
    call int32 Sums::Of(valuetype [System.Private.CoreLib]System.RuntimeArgumentHandle)
    add
    ret
  }
}
// start + 10 × the sum.
.class public auto ansi beforefieldinit Derived extends Base {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void Base::.ctor()
    ret
  }
  .method public hidebysig virtual instance vararg int32 Fold(int32 start) cil managed noinlining {
    ldarg.1
    arglist
    call int32 Sums::Of(valuetype [System.Private.CoreLib]System.RuntimeArgumentHandle)
    ldc.i4.s 10
    mul
    add
    ret
  }
}
.class public abstract auto ansi beforefieldinit Shape extends [System.Private.CoreLib]System.Object {
  .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig newslot abstract virtual instance vararg int32 Fold(int32 start) cil managed {}
}
// start × the sum.
.class public auto ansi beforefieldinit Square extends Shape implements IFolder {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void Shape::.ctor()
    ret
  }
  .method public hidebysig virtual instance vararg int32 Fold(int32 start) cil managed noinlining {
    ldarg.1
    arglist
    call int32 Sums::Of(valuetype [System.Private.CoreLib]System.RuntimeArgumentHandle)
    mul
    ret
  }
}
// field - start - the sum.
.class public sequential ansi sealed beforefieldinit Tally extends [System.Private.CoreLib]System.ValueType implements IFolder {
  .field public int32 Field
  .method public hidebysig newslot virtual final instance vararg int32 Fold(int32 start) cil managed noinlining {
    ldarg.0
    ldfld int32 Tally::Field
    ldarg.1
    sub
    arglist
    call int32 Sums::Of(valuetype [System.Private.CoreLib]System.RuntimeArgumentHandle)
    sub
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Sums extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Of(valuetype [System.Private.CoreLib]System.RuntimeArgumentHandle handle) cil managed {
    .locals init (valuetype [System.Private.CoreLib]System.ArgIterator it, int32 total)
    ldloca.s it
    ldarg.0
    call instance void [System.Private.CoreLib]System.ArgIterator::.ctor(valuetype [System.Private.CoreLib]System.RuntimeArgumentHandle)
  LOOP:
    ldloca.s it
    call instance int32 [System.Private.CoreLib]System.ArgIterator::GetRemainingCount()
    brfalse.s DONE
    ldloc.1
    ldloca.s it
    call instance typedref [System.Private.CoreLib]System.ArgIterator::GetNextArg()
    refanyval [System.Private.CoreLib]System.Int32
    ldind.i4
    add
    stloc.1
    br.s LOOP
  DONE:
    ldloc.1
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Report(string name, bool good) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brfalse.s BAD
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  BAD:
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 failures, valuetype Tally tally)
    // 5 + 10 × (1 + 2 + 3) through Base's slot.
    ldstr "override"
    newobj instance void Derived::.ctor()
    ldc.i4.5
    ldc.i4.1
    ldc.i4.2
    ldc.i4.3
    callvirt instance vararg int32 Base::Fold(int32, ..., int32, int32, int32)
    ldc.i4.s 65
    ceq
    call int32 Program::Report(string, bool)
    ldloc.0
    add
    stloc.0
    // 4 × (2 + 5)
    ldstr "abstract"
    newobj instance void Square::.ctor()
    ldc.i4.4
    ldc.i4.2
    ldc.i4.5
    callvirt instance vararg int32 Shape::Fold(int32, ..., int32, int32)
    ldc.i4.s 28
    ceq
    call int32 Program::Report(string, bool)
    ldloc.0
    add
    stloc.0
    // 3 × 7 through the interface
    ldstr "interface"
    newobj instance void Square::.ctor()
    ldc.i4.3
    ldc.i4.7
    callvirt instance vararg int32 IFolder::Fold(int32, ..., int32)
    ldc.i4.s 21
    ceq
    call int32 Program::Report(string, bool)
    ldloc.0
    add
    stloc.0
    // 100 - 1 - (2 + 3) on the boxed copy
    ldstr "boxed struct"
    ldloca.s tally
    ldc.i4.s 100
    stfld int32 Tally::Field
    ldloc.1
    box Tally
    ldc.i4.1
    ldc.i4.2
    ldc.i4.3
    callvirt instance vararg int32 IFolder::Fold(int32, ..., int32, int32)
    ldc.i4.s 94
    ceq
    call int32 Program::Report(string, bool)
    ldloc.0
    add
    stloc.0
    // Base's own body on a Derived: 5 + 6
    ldstr "base call"
    newobj instance void Derived::.ctor()
    ldc.i4.5
    ldc.i4.1
    ldc.i4.2
    ldc.i4.3
    call instance vararg int32 Base::Fold(int32, ..., int32, int32, int32)
    ldc.i4.s 11
    ceq
    call int32 Program::Report(string, bool)
    ldloc.0
    add
    stloc.0
    ldstr "null"
    call bool Program::NullThrows()
    call int32 Program::Report(string, bool)
    ldloc.0
    add
    stloc.0
    ldloc.0
    brtrue.s FAIL
    ldc.i4.s 100
    ret
  FAIL:
    ldloc.0
    ret
  }
  .method public hidebysig static bool NullThrows() cil managed {
    .locals init (bool thrown)
    .try {
      ldnull
      ldc.i4.1
      ldc.i4.2
      callvirt instance vararg int32 Base::Fold(int32, ..., int32)
      pop
      leave.s OUT
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldc.i4.1
      stloc.0
      leave.s OUT
    }
  OUT:
    ldloc.0
    ret
  }
}
