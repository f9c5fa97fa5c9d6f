// What an assembly shows outside: public types and public types nested in
// them, not private ones nor public ones nested in private ones; and a type
// forwarded to an assembly that is nowhere; resources held by another
// assembly, one found and one nowhere.
.assembly extern System.Private.CoreLib {}
.assembly extern Nowhere { .ver 1:2:0:0 }
.assembly extern ReflectionContents { .ver 2:0:0:0 }
.assembly ReflectionExports {}
.module ReflectionExports.dll
.class extern forwarder Gone.Moved { .assembly extern Nowhere }
.mresource public data.bin { .assembly extern ReflectionContents }
.mresource public far.bin { .assembly extern Nowhere }
.class public auto ansi beforefieldinit Exports.Shown extends [System.Private.CoreLib]System.Object {
  .class nested public auto ansi beforefieldinit Inner extends [System.Private.CoreLib]System.Object { }
  .class nested private auto ansi beforefieldinit Secret extends [System.Private.CoreLib]System.Object { }
}
.class private auto ansi beforefieldinit Exports.Hidden extends [System.Private.CoreLib]System.Object {
  .class nested public auto ansi beforefieldinit Inner extends [System.Private.CoreLib]System.Object { }
}
