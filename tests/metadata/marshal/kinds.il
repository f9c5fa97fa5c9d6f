// Element classes for the array-store kinds: a sealed class, a chain of
// classes six and seven deep (System.Object is depth 1), a plain and a
// variant interface, one field per array type the tests ask about, and an
// enum over uint16; classes at the managed allocators' size limit.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Kinds { .ver 1:0:0:0 }

.namespace Kinds {
  .class public sealed auto ansi Sealed extends [System.Private.CoreLib]System.Object {}
  .class public auto ansi D2 extends [System.Private.CoreLib]System.Object {}
  .class public auto ansi D3 extends Kinds.D2 {}
  .class public auto ansi D4 extends Kinds.D3 {}
  .class public auto ansi D5 extends Kinds.D4 {}
  .class public auto ansi D6 extends Kinds.D5 {}
  .class public auto ansi D7 extends Kinds.D6 {}
  .class interface public abstract auto ansi IPlain {}
  .class interface public abstract auto ansi 'IVariant`1'<+T> {}

  .class public auto ansi sealed Small extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname uint16 value__
  }

  .class public auto ansi Arrays extends [System.Private.CoreLib]System.Object {
    .field public object[] objects
    .field public class Kinds.Sealed[] sealed
    .field public class Kinds.D6[] depth6
    .field public class Kinds.D7[] depth7
    .field public class Kinds.IPlain[] plain_interface
    .field public class Kinds.'IVariant`1'<string>[] variant_interface
    .field public class Kinds.Sealed[][] array_of_sealed
    .field public int32[][] array_of_ints
    .field public class Kinds.D2[][] array_of_unsealed
    .field public class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<string>[] special_interface
    .field public string[] strings
  }

  // Classes at the managed allocators' size limit (a 16-byte header plus the
  // declared size) and one with a finaliser.
  .class public sequential ansi Sized4096 extends [System.Private.CoreLib]System.Object {
    .size 4080
    .field public int32 first
  }
  .class public sequential ansi Sized4097 extends [System.Private.CoreLib]System.Object {
    .size 4081
    .field public int8 first
  }
  .class public auto ansi Finalizable extends [System.Private.CoreLib]System.Object {
    .method family hidebysig virtual instance void Finalize() cil managed { ret }
  }
}
