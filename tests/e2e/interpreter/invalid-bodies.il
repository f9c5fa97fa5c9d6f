// Bodies both engines refuse with InvalidProgramException when they are
// first called, each caught in the caller: a local of type void, arguments
// of the wrong stack type (an int32 for a string, for an object, and as the
// `this` of a string method), a method pointer stored into an object array,
// a delegate made over a string in place of a method pointer, a stack
// deeper than the body's .maxstack, unaligned. before an instruction that
// reads no address, arglist in a method without a variable list, and a
// 64-bit integer passed for a native integer and for a 32-bit integer. The
// same 64-bit value converted to a native integer first is passed.
// expect-exit: 100
.assembly extern System.Private.CoreLib {}
.assembly InvalidBodies {}
.class public auto ansi sealed BinOp extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed {}
  .method public hidebysig newslot virtual instance int32 Invoke(int32 a, int32 b) runtime managed {}
}
.class public abstract auto ansi sealed beforefieldinit Cases extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 TakeObject(object o) cil managed noinlining {
    ldc.i4.0
    ret
  }
  .method public hidebysig static int32 VoidLocal() cil managed noinlining {
    .locals init (void v)
    ldloc.0
    pop
    ldc.i4.0
    ret
  }
  .method public hidebysig static int32 IntForString() cil managed noinlining {
    ldc.i4.7
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
  .method public hidebysig static int32 IntForObject() cil managed noinlining {
    ldc.i4.3
    call int32 Cases::TakeObject(object)
    ret
  }
  .method public hidebysig static int32 IntAsThis() cil managed noinlining {
    ldc.i4.5
    call instance int32 [System.Private.CoreLib]System.String::get_Length()
    ret
  }
  .method public hidebysig static int32 PointerIntoObjects() cil managed noinlining {
    ldc.i4.1
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4.0
    ldftn int32 Cases::TakeObject(object)
    stelem.ref
    ldlen
    conv.i4
    ret
  }
  .method public hidebysig static int32 StringAsMethod() cil managed noinlining {
    ldnull
    ldstr "static"
    newobj instance void BinOp::.ctor(object, native int)
    ldc.i4.s 20
    ldc.i4.s 20
    callvirt instance int32 BinOp::Invoke(int32, int32)
    ret
  }
  .method public hidebysig static int32 UnalignedAdd() cil managed noinlining {
    ldc.i4.1
    ldc.i4.2
    unaligned. 1
    add
    ret
  }
  .method public hidebysig static int32 ArglistWithoutList() cil managed noinlining {
    arglist
    pop
    ldc.i4.0
    ret
  }
  .method public hidebysig static int32 TakeNative(native int n) cil managed noinlining {
    ldarg.0
    conv.i4
    ret
  }
  .method public hidebysig static int32 TakeInt32(int32 n) cil managed noinlining {
    ldarg.0
    ret
  }
  .method public hidebysig static int32 Int64ForNativeInt() cil managed noinlining {
    ldc.i8 5
    call int32 Cases::TakeNative(native int)
    ret
  }
  .method public hidebysig static int32 Int64LocalForInt32() cil managed noinlining {
    .locals init (int64 wide)
    ldc.i4.7
    conv.i8
    stloc.0
    ldloc.0
    call int32 Cases::TakeInt32(int32)
    ret
  }
  .method public hidebysig static int32 ConvertedInt64ForNativeInt() cil managed noinlining {
    .locals init (int64 wide)
    ldc.i8 2
    stloc.0
    ldloc.0
    ldc.i8 3
    add
    conv.i
    call int32 Cases::TakeNative(native int)
    ret
  }
  // The local makes the header a fat one, which keeps the .maxstack.
  .method public hidebysig static int32 PastMaxStack() cil managed noinlining {
    .maxstack 1
    .locals init (int32 unused)
    ldc.i4.1
    ldc.i4.2
    add
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 caught, int32 unused, int32 i)
  NEXT:
    .try {
      ldloc.2
      switch (C0, C1, C2, C3, C4, C5, C6, C7, C8, C9, C10)
      leave.s DONE
    C0: call int32 Cases::VoidLocal()
      pop
      leave.s AFTER
    C1: call int32 Cases::IntForString()
      pop
      leave.s AFTER
    C2: call int32 Cases::IntForObject()
      pop
      leave.s AFTER
    C3: call int32 Cases::IntAsThis()
      pop
      leave.s AFTER
    C4: call int32 Cases::PointerIntoObjects()
      pop
      leave.s AFTER
    C5: call int32 Cases::StringAsMethod()
      pop
      leave.s AFTER
    C6: call int32 Cases::PastMaxStack()
      pop
      leave.s AFTER
    C7: call int32 Cases::UnalignedAdd()
      pop
      leave.s AFTER
    C8: call int32 Cases::ArglistWithoutList()
      pop
      leave.s AFTER
    C9: call int32 Cases::Int64ForNativeInt()
      pop
      leave.s AFTER
    C10: call int32 Cases::Int64LocalForInt32()
      pop
      leave.s AFTER
    } catch [System.Private.CoreLib]System.InvalidProgramException {
      pop
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      leave.s AFTER
    }
  AFTER:
    ldloc.2
    ldc.i4.1
    add
    stloc.2
    br NEXT
  DONE:
    // eleven cases, each refused, and the converted value passed
    ldloc.0
    ldc.i4.s 84
    add
    call int32 Cases::ConvertedInt64ForNativeInt()
    add
    ret
  }
}
