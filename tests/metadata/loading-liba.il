// A library found directly in the probed directory. DebuggableAttribute(true,
// false) leaves the optimiser on.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly LibA {
  .ver 1:0:0:0
  .custom instance void [System.Private.CoreLib]System.Diagnostics.DebuggableAttribute::.ctor(bool, bool) = ( 01 00 01 00 00 00 )
}
.module LibA.dll

.class public auto ansi LibA.Thing extends [System.Private.CoreLib]System.Object
{
}
