// Access-check fixture: an assembly that declares it ignores access checks
// to AccessA.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly AccessC {
  .ver 1:0:0:0
  // "AccessA"
  .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.IgnoresAccessChecksToAttribute::.ctor(string) = ( 01 00 07 41 63 63 65 73 73 41 00 00 )
}

.class public auto ansi C.User extends [System.Private.CoreLib]System.Object {
  .method public instance void Use() cil managed { ret }
}
