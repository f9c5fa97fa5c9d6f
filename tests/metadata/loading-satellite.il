// The French satellite of LibA (dir/fr/LibA.resources.dll). Its
// DebuggableAttribute blob is too short to answer.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly LibA.resources {
  .ver 1:0:0:0
  .culture "fr"
  .custom instance void [System.Private.CoreLib]System.Diagnostics.DebuggableAttribute::.ctor(valuetype [System.Private.CoreLib]System.Diagnostics.DebuggableAttribute/DebuggingModes) = ( 01 00 07 )
}
.module LibA.resources.dll
