// A library found in a folder of its own name (dir/LibB/LibB.dll). Its
// DebuggableAttribute blob has a wrong prolog and gives no answer.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly LibB {
  .ver 2:0:0:0
  .custom instance void [System.Private.CoreLib]System.Diagnostics.DebuggableAttribute::.ctor(valuetype [System.Private.CoreLib]System.Diagnostics.DebuggableAttribute/DebuggingModes) = ( 02 00 07 01 00 00 00 00 )
}
.module LibB.dll

.class public auto ansi LibB.Thing extends [System.Private.CoreLib]System.Object
{
}
