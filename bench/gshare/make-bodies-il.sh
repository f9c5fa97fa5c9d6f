#!/usr/bin/env bash
# Prints an ILAsm program that uses one generic class, Cell<T>, with COUNT
# distinct enum types: each instantiation is created, written, read, boxed
# and counted, and the sum of what was read is printed as the checksum.
#
#   make-bodies-il.sh COUNT
set -euo pipefail
count=${1:?usage: make-bodies-il.sh COUNT}
corlib='[System.Private.CoreLib]'
cat <<IL
.assembly extern System.Private.CoreLib {}
.assembly Bodies {}
.module Bodies.exe

.namespace Bench {
  .class public auto ansi beforefieldinit Cell\`1<T> extends ${corlib}System.Object {
    .field private !T item
    .field private static int32 made
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed noinlining {
      ldarg.0
      call instance void ${corlib}System.Object::.ctor()
      ldsfld int32 class Bench.Cell\`1<!T>::made
      ldc.i4.1
      add
      stsfld int32 class Bench.Cell\`1<!T>::made
      ret
    }
    .method public hidebysig instance void Set(!T x) cil managed noinlining {
      ldarg.0
      ldarg.1
      stfld !0 class Bench.Cell\`1<!T>::item
      ret
    }
    .method public hidebysig instance !T Get() cil managed noinlining {
      ldarg.0
      ldfld !0 class Bench.Cell\`1<!T>::item
      ret
    }
    .method public hidebysig instance object Boxed() cil managed noinlining {
      ldarg.0
      ldfld !0 class Bench.Cell\`1<!T>::item
      box !T
      ret
    }
    .method public hidebysig static int32 Made() cil managed noinlining {
      ldsfld int32 class Bench.Cell\`1<!T>::made
      ret
    }
  }
IL
for ((i = 0; i < count; i++)); do
  echo "  .class public auto ansi sealed E$i extends ${corlib}System.Enum { .field public specialname rtspecialname int32 value__ }"
done
cat <<IL
  .class public auto ansi abstract sealed beforefieldinit Program extends ${corlib}System.Object {
    .method public hidebysig static int32 Main(string[] args) cil managed noinlining {
      .entrypoint
      .maxstack 4
      .locals init (int64 sum)
IL
for ((i = 0; i < count; i++)); do
  cell="class Bench.Cell\`1<valuetype Bench.E$i>"
  cat <<IL
      newobj instance void $cell::.ctor()
      dup
      ldc.i4 $((i + 1))
      callvirt instance void $cell::Set(!0)
      dup
      callvirt instance object $cell::Boxed()
      pop
      callvirt instance !0 $cell::Get()
      call int32 $cell::Made()
      add
      conv.i8
      ldloc.0
      add
      stloc.0
IL
done
cat <<IL
      ldloc.0
      call void Kernels.IO::WriteLine(int64)
      ldc.i4.0
      ret
    }
  }
}
IL
