// An instance method of a value type called with the value itself as `this`
// (not its address) is invalid IL: the method is refused when first called,
// and the exception names the method.
// expect-signal: SIGABRT
// expect-stderr: System.InvalidProgramException: Invalid IL code in Program:ValueAsThis ()
.assembly extern System.Private.CoreLib {}
.assembly InvalidIlMessage {}
.class public sequential ansi sealed beforefieldinit P extends [System.Private.CoreLib]System.ValueType {
  .field public int32 x
  .method public hidebysig instance int32 Get() cil managed {
    ldarg.0
    ldfld int32 P::x
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 ValueAsThis() cil managed noinlining {
    .locals init (valuetype P p)
    ldloc.0
    call instance int32 P::Get()
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    call int32 Program::ValueAsThis()
    ret
  }
}
