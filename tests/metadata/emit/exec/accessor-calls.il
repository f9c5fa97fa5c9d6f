// Unsafe accessors as a compiler leaves them: static methods without a body
// (the test clears their RVA after assembling, as the assembler insists on a
// body) that carry the attribute, called from ordinary code. Plain has no
// body and no attribute.
.assembly extern System.Private.CoreLib {}
.assembly extern EmitFixture {}
.assembly AccessorCalls {}
.module AccessorCalls.dll

.class public abstract auto ansi sealed beforefieldinit Calls extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static class [EmitFixture]Emit.Secret Make(int32 c) {
    .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 00 00 00 00 00 00)
    ldnull throw
  }
  .method public hidebysig static int32 CallAdd(class [EmitFixture]Emit.Secret s, int32 x) {
    .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 01 00 00 00 01 00 54 0E 04 4E 61 6D 65 03 41 64 64)
    ldnull throw
  }
  .method public hidebysig static int32& Count(class [EmitFixture]Emit.Secret s) {
    .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.CompilerServices.UnsafeAccessorKind) = (01 00 03 00 00 00 01 00 54 0E 04 4E 61 6D 65 05 63 6F 75 6E 74)
    ldnull throw
  }
  .method public hidebysig static int32 Plain() {
    ldc.i4.0
    ret
  }
  // A Secret made with count c, its count set to 100 through the field
  // accessor, then Add(x) called through the method accessor: 100 + x.
  .method public hidebysig static int32 Run(int32 c, int32 x) {
    .locals init (class [EmitFixture]Emit.Secret s)
    ldarg.0
    call class [EmitFixture]Emit.Secret Calls::Make(int32)
    stloc.0
    ldloc.0
    call int32& Calls::Count(class [EmitFixture]Emit.Secret)
    ldc.i4 100
    stind.i4
    ldloc.0
    ldarg.1
    call int32 Calls::CallAdd(class [EmitFixture]Emit.Secret, int32)
    ret
  }
  .method public hidebysig static int32 RunPlain() {
    call int32 Calls::Plain()
    ret
  }
}
