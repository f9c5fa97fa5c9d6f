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
