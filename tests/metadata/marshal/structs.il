// Classes with layout for the structure copy wrappers: a blittable
// structure, a formatted class with a string, a nested structure and a
// by-value array of non-blittable structures, and a by-value string.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Structs { .ver 1:0:0:0 }

.namespace Structs {
  .class public sequential ansi sealed Pair extends [System.Private.CoreLib]System.ValueType {
    .field public uint8 b
    .field public int32 i
  }
  .class public sequential ansi sealed Flag extends [System.Private.CoreLib]System.ValueType {
    .field public bool on
  }
  .class public sequential ansi beforefieldinit Record extends [System.Private.CoreLib]System.Object {
    .field public int32 n
    .field public string s
    .field public valuetype Structs.Pair inner
    .field public marshal(fixed array[2]) valuetype Structs.Flag[] flags
    .field public marshal(fixed sysstring[4]) string name
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
  }
}
