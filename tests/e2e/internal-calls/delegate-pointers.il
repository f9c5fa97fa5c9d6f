// Delegates handed out as native function pointers through Marshal and taken
// back: a static delegate and one closed over a target each keep one pointer,
// the pointer turns back into the same delegate object, which still runs;
// the address of an UnmanagedCallersOnly method taken with ldftn is not null.
// The exit code is the result of invoking the delegate taken back.
// expect-exit: 42
// expect-stdout: static: same pointer, same delegate
// expect-stdout: closed: same pointer, same delegate
// expect-stdout: unmanaged callers only: address
.assembly extern System.Private.CoreLib {}
.assembly DelegatePointers {}
.class public auto ansi sealed BinOp extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
  .method public hidebysig newslot virtual instance int32 Invoke(int32 a, int32 b) runtime managed { }
}
.class public auto ansi beforefieldinit Adder extends [System.Private.CoreLib]System.Object {
  .field public int32 bias
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
  .method public hidebysig instance int32 Plus(int32 a, int32 b) cil managed {
    ldarg.0 ldfld int32 Adder::bias ldarg.1 add ldarg.2 add ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Add(int32 a, int32 b) cil managed { ldarg.0 ldarg.1 add ret }
  .method public hidebysig static int32 Twice(int32 x) cil managed {
    .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = (01 00 00 00)
    ldarg.0 ldc.i4.2 mul ret
  }
  // Writes "<label>: same pointer, same delegate" when the delegate gives the
  // same pointer twice and the pointer gives the delegate back; answers the
  // delegate taken back.
  .method public hidebysig static class BinOp RoundTrip(class BinOp d, string label) cil managed {
    .locals init (native int p, class BinOp back)
    ldarg.0
    call native int [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::GetFunctionPointerForDelegate(class [System.Private.CoreLib]System.Delegate)
    stloc.0
    ldloc.0
    ldarg.0
    call native int [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::GetFunctionPointerForDelegate(class [System.Private.CoreLib]System.Delegate)
    bne.un.s DIFFERENT
    ldloc.0
    ldtoken BinOp
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call class [System.Private.CoreLib]System.Delegate [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::GetDelegateForFunctionPointer(native int, class [System.Private.CoreLib]System.Type)
    castclass BinOp
    stloc.1
    ldloc.1
    ldarg.0
    bne.un.s DIFFERENT
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ldstr ": same pointer, same delegate\n"
    call void Vexa.TestHost::Write(string)
    ldloc.1
    ret
  DIFFERENT:
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ldstr ": a different pointer or delegate\n"
    call void Vexa.TestHost::Write(string)
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (class Adder adder, class BinOp back)
    ldnull
    ldftn int32 Program::Add(int32, int32)
    newobj instance void BinOp::.ctor(object, native int)
    ldstr "static"
    call class BinOp Program::RoundTrip(class BinOp, string)
    pop
    newobj instance void Adder::.ctor()
    stloc.0
    ldloc.0
    ldc.i4.2
    stfld int32 Adder::bias
    ldloc.0
    ldftn instance int32 Adder::Plus(int32, int32)
    newobj instance void BinOp::.ctor(object, native int)
    ldstr "closed"
    call class BinOp Program::RoundTrip(class BinOp, string)
    stloc.1
    ldftn int32 Program::Twice(int32)
    brfalse.s NO_ADDRESS
    ldstr "unmanaged callers only: address\n"
    call void Vexa.TestHost::Write(string)
  NO_ADDRESS:
    ldloc.1
    ldc.i4.s 20
    ldc.i4.s 20
    callvirt instance int32 BinOp::Invoke(int32, int32)
    ret
  }
}
