// A module of a multi-module assembly: no Assembly row of its own.
.assembly extern System.Private.CoreLib { .ver 8:0:0:0 }
.module Part.netmodule

.class public auto ansi Parts.Piece extends [System.Private.CoreLib]System.Object
{
  .field public int32 size
}
