// Small, well-formed types that the malformed-image tests damage one cell or
// blob byte at a time (a nested TypeRef whose scope is made to point at
// itself, an enum whose value field signature loses its 0x06 marker).
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Malformed { .ver 1:0:0:0 }

.namespace Damaged {
  .class public auto ansi sealed BadSig extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int32 value__
  }
  .class public auto ansi beforefieldinit UsesNested extends [System.Private.CoreLib]System.Object {
    .field public valuetype [System.Private.CoreLib]System.Diagnostics.DebuggableAttribute/DebuggingModes modes
  }
}
