// Literal strings: "hi there" also appears in Types.dll, "ab" makes a 5-byte
// user-string entry, and "" an entry of one flag byte.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Strings { .ver 1:0:0:0 }

.namespace S {
  .class public auto ansi Literals extends [System.Private.CoreLib]System.Object {
    .method public static string Greeting() cil managed { ldstr "hi there" ret }
    .method public static string Short() cil managed { ldstr "ab" ret }
    .method public static string Empty() cil managed { ldstr "" ret }
    .method public static string Accented() cil managed { ldstr "héllo wörld" ret }
  }
}
