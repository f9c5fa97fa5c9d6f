// An entry assembly of a bundle-like directory: two libraries found on disk
// (LibB one folder down), one library that is nowhere, and the core library.
// It names two friends (one attribute blob claims more bytes than it has) and
// turns the optimiser off through DebuggableAttribute(DebuggingModes 0x107).
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly extern LibA { .ver 1:0:0:0 }
.assembly extern LibB { .ver 2:0:0:0 .publickeytoken = (01 02 03 04 05 06 07 08) }
.assembly extern Missing { .ver 1:0:0:0 }
.assembly App {
  .ver 1:0:0:0
  // "Friend1"
  .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.InternalsVisibleToAttribute::.ctor(string) = ( 01 00 07 46 72 69 65 6E 64 31 00 00 )
  // A length of 127 with two bytes behind it.
  .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.InternalsVisibleToAttribute::.ctor(string) = ( 01 00 7F 41 42 )
  // A null string.
  .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.InternalsVisibleToAttribute::.ctor(string) = ( 01 00 FF 00 00 )
  // "Other"
  .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.IgnoresAccessChecksToAttribute::.ctor(string) = ( 01 00 05 4F 74 68 65 72 00 00 )
  .custom instance void [System.Private.CoreLib]System.Diagnostics.DebuggableAttribute::.ctor(valuetype [System.Private.CoreLib]System.Diagnostics.DebuggableAttribute/DebuggingModes) = ( 01 00 07 01 00 00 00 00 )
}
.module App.exe

.class public auto ansi App.Program extends [System.Private.CoreLib]System.Object
{
  .method public static void Main() cil managed
  {
    .entrypoint
    ret
  }
}
