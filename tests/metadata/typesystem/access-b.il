// Access-check fixture: a friend assembly of AccessA without a key, with a
// class derived from AccessA's members class, an unrelated class, a class
// derived from an instance of AccessA's generic base and one derived from
// the class that encloses AccessA's nested family type.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly AccessB {
  .ver 1:0:0:0
}

.assembly extern AccessA { .ver 1:0:0:0 }

.namespace B {
  .class public auto ansi Derived extends [AccessA]A.Members {
    .method public instance void Use() cil managed { ret }
  }
  .class public auto ansi Other extends [System.Private.CoreLib]System.Object {
    .method public instance void Use() cil managed { ret }
  }
  .class public auto ansi FromGeneric extends class [AccessA]A.Base`1<int32> {
    .method public instance void Use() cil managed { ret }
  }
  .class public auto ansi OuterSub extends [AccessA]A.Outer {
    .method public instance void Use() cil managed { ret }
  }
}
