// A delegate constructed over a method pointer the interpreter never handed
// out (a small number, the address of a local) fails with ArgumentException
// instead of reading the pointer as a method; a real pointer still works.
// rows: interp
// expect-exit: 100
.assembly extern System.Private.CoreLib {}
.assembly DelegateBadPointer {}
.class public auto ansi sealed IntFn extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance int32 Invoke(int32 x) runtime managed {}
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Twice(int32 x) cil managed {
    ldarg.0
    ldc.i4.2
    mul
    ret
  }
  // 1 when constructing over the pointer throws ArgumentException, else 0.
  .method public hidebysig static int32 Refused(native int pointer) cil managed {
    .locals init (int32 refused)
    .try {
      ldnull
      ldarg.0
      newobj instance void IntFn::.ctor(object, native int)
      pop
      leave.s OUT
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      ldc.i4.1
      stloc.0
      leave.s OUT
    }
  OUT:
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int64 local)
    ldc.i4 0x1234
    conv.i
    call int32 Program::Refused(native int)
    brtrue.s SMALL_OK
    ldc.i4.1
    ret
  SMALL_OK:
    ldloca.s local
    conv.i
    call int32 Program::Refused(native int)
    brtrue.s LOCAL_OK
    ldc.i4.2
    ret
  LOCAL_OK:
    ldnull
    ldftn int32 Program::Twice(int32)
    newobj instance void IntFn::.ctor(object, native int)
    ldc.i4.s 50
    callvirt instance int32 IntFn::Invoke(int32)
    ret
  }
}
