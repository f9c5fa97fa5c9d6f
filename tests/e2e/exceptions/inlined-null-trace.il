// A null reference in code inlined into its caller: the hardware fault's
// frame names the inlined method at its load, then the caller at the call.
// rows: plain gc-debug
// expect-signal: SIGABRT
// expect-stderr: Unhandled managed exception: System.NullReferenceException
// expect-stderr: at Program.Read (Box) [0x00001]
// expect-stderr: at Program.Run (Box) [0x00001]
.assembly extern System.Private.CoreLib {}
.assembly InlinedNullTrace {}
.class public auto ansi beforefieldinit Box extends [System.Private.CoreLib]System.Object {
  .field public int32 v
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Read(class Box b) cil managed {
    ldarg.0
    ldfld int32 Box::v
    ret
  }
  .method public hidebysig static int32 Run(class Box b) cil managed noinlining {
    ldarg.0
    call int32 Program::Read(class Box)
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldnull
    call int32 Program::Run(class Box)
    ret
  }
}
