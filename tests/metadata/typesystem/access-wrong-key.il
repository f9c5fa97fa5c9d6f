// Access-check fixture: an assembly with a public key whose key's token differs from the one AccessA's friend entry names.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly AccessWrongKey {
  .ver 1:0:0:0
  .publickey = ( 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 )
}

.class public auto ansi W.User extends [System.Private.CoreLib]System.Object {
  .method public instance void Use() cil managed { ret }
}
