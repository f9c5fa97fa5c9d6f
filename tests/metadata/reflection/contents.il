// An assembly's contents as reflection lists them: an embedded resource, two
// classes that load and one whose base class lives in an assembly that is
// nowhere.
.assembly extern System.Private.CoreLib {}
.assembly extern Nowhere {}
.assembly ReflectionContents { .ver 2:0:0:0 }
.module ReflectionContents.dll
.mresource public data.bin = (0A 0B 0C) { }
.class public auto ansi beforefieldinit Contents.First extends [System.Private.CoreLib]System.Object { }
.class public auto ansi beforefieldinit Contents.Broken extends [Nowhere]Gone.Base { }
.class public auto ansi beforefieldinit Contents.Last extends [System.Private.CoreLib]System.Object { }
// Tokens to resolve: a field and a method defined here, a field and a method
// referenced (MemberRef), a string literal and a local signature.
.class public auto ansi beforefieldinit Contents.'Box`1'<T> extends [System.Private.CoreLib]System.Object {
  .field public static int32 count
}
.class public auto ansi beforefieldinit Contents.Uses extends [System.Private.CoreLib]System.Object {
  .field public int32 own
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig static string Text() cil managed {
    .locals init (int32 x)
    ldsfld int32 class Contents.'Box`1'<int32>::count
    stloc.0
    ldstr "hello"
    ret
  }
}
