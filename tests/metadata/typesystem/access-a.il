// Access-check fixture, the accessed assembly: members of every access
// level, a non-public type, nested types of several visibilities and a generic
// base class with a protected method. Its friends: "accessb" (any key; names
// compare ignoring ASCII case) and AccessKeyed pinned to the token of the key
// that AccessKeyed and AccessWrongKey both carry; AccessWrongKey's friend entry
// names another token.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly AccessA {
  .ver 1:0:0:0
  // "accessb"
  .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.InternalsVisibleToAttribute::.ctor(string) = ( 01 00 07 61 63 63 65 73 73 62 00 00 )
  // "AccessKeyed, PublicKeyToken=a9d8e4b4ef8aec96"
  .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.InternalsVisibleToAttribute::.ctor(string) = ( 01 00 2C 41 63 63 65 73 73 4B 65 79 65 64 2C 20 50 75 62 6C 69 63 4B 65 79 54 6F 6B 65 6E 3D 61 39 64 38 65 34 62 34 65 66 38 61 65 63 39 36 00 00 )
  // "AccessWrongKey, PublicKeyToken=0123456789abcdef"
  .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.InternalsVisibleToAttribute::.ctor(string) = ( 01 00 2F 41 63 63 65 73 73 57 72 6F 6E 67 4B 65 79 2C 20 50 75 62 6C 69 63 4B 65 79 54 6F 6B 65 6E 3D 30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66 00 00 )
}

.namespace A {
  .class public auto ansi Members extends [System.Private.CoreLib]System.Object {
    .field public int32 PublicF
    .field private int32 PrivateF
    .field family int32 FamilyF
    .field assembly int32 AssemblyF
    .method public instance void PublicM() cil managed { ret }
    .method private instance void PrivateM() cil managed { ret }
    .method family instance void FamilyM() cil managed { ret }
    .method assembly instance void AssemblyM() cil managed { ret }
    .method famandassem instance void FamAndAssemM() cil managed { ret }
    .method famorassem instance void FamOrAssemM() cil managed { ret }
    .method public specialname rtspecialname instance void .ctor() cil managed { ret }
  }
  .class private auto ansi Hidden extends [System.Private.CoreLib]System.Object {
    .method public instance void M() cil managed { ret }
  }
  .class public auto ansi Outer extends [System.Private.CoreLib]System.Object {
    .class nested private auto ansi Secret extends [System.Private.CoreLib]System.Object {
      .method public instance void M() cil managed { ret }
      .class nested public auto ansi Deep extends [System.Private.CoreLib]System.Object {
        .method public instance void Use() cil managed { ret }
      }
    }
    .class nested public auto ansi Peer extends [System.Private.CoreLib]System.Object {
      .method public instance void Use() cil managed { ret }
    }
    .class nested family auto ansi Fam extends [System.Private.CoreLib]System.Object {
      .method public instance void M() cil managed { ret }
    }
    .method public instance void Use() cil managed { ret }
    .method public specialname rtspecialname instance void .ctor() cil managed { ret }
  }
  .class public auto ansi Sibling extends [System.Private.CoreLib]System.Object {
    .method public instance void Use() cil managed { ret }
  }
  .class public auto ansi Base`1<T> extends [System.Private.CoreLib]System.Object {
    .method family instance void Protected() cil managed { ret }
    .method public specialname rtspecialname instance void .ctor() cil managed { ret }
  }
}
