// Defines the forwarded type.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly FwdB { .ver 1:0:0:0 }
.class public auto ansi beforefieldinit Fwd.Target extends [System.Private.CoreLib]System.Object {
  .class nested public auto ansi beforefieldinit Nested extends [System.Private.CoreLib]System.Object { }
}
