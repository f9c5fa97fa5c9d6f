// The manifest module of a multi-module assembly, naming its module in the
// File table.
.assembly extern System.Private.CoreLib { .ver 8:0:0:0 }
.assembly Manifest { .ver 3:0:0:0 }
.module Manifest.dll
.file Part.netmodule

.class public auto ansi Manifest.Owner extends [System.Private.CoreLib]System.Object
{
}
