// With debug information on, the trace of an unhandled exception gives each
// frame's file and line from the program's portable PDB: the throw, then
// the call in Main (the lines are this file's own). Interpreted frames give
// the same lines from their own sequence points.
// rows: plain gc-debug no-inline interp interp-optimised
// options: --debug
// expect-signal: SIGABRT
// expect-stderr: Unhandled managed exception: System.InvalidOperationException: bad state
// expect-stderr: at Program.Fail () [0x00001] in pdb-trace.il:16
// expect-stderr: at Program.Main (string[]) [0x00001] in pdb-trace.il:25
.assembly extern System.Private.CoreLib {}
.assembly PdbTrace {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Fail() cil managed noinlining {
    .line 14,14:5,8 'pdb-trace.il'
    nop
    .line 16,16:5,10 'pdb-trace.il'
    ldstr "bad state"
    newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor(string)
    throw
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .line 23,23:5,8 'pdb-trace.il'
    nop
    .line 25,25:5,10 'pdb-trace.il'
    call void Program::Fail()
    .line 27,27:5,10 'pdb-trace.il'
    ldc.i4.0
    ret
  }
}
