// A module initialiser and a class of the same image: every first use of the
// class waits for the module initialiser. Assembled twice, with
// cctor-module-name.il and cctor-module-fails-name.il; the test's engine makes
// the module initialiser of CctorModuleFails throw.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }

.method private hidebysig specialname rtspecialname static void .cctor() cil managed { ret }

.namespace M {
  .class public auto ansi User extends [System.Private.CoreLib]System.Object {
    .field public static int32 value
  }
}
