// A reference assembly: loading refuses it.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly RefOnly {
  .ver 1:0:0:0
  .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.ReferenceAssemblyAttribute::.ctor() = ( 01 00 00 00 )
}
.module RefOnly.dll
