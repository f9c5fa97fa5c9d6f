// A small assembly: identity, two references, a class with fields, methods
// and a property, user strings and an entry point.
.assembly extern System.Private.CoreLib { .ver 8:0:0:0 }
.assembly extern Helpers { .ver 2:1:0:7 }
.assembly Basic { .ver 1:2:3:4 }
.module Basic.dll

.class public auto ansi beforefieldinit Demo.Program extends [System.Private.CoreLib]System.Object
{
  .field private int32 count
  .field public static string greeting

  .method public static int32 Main(string[] args) cil managed
  {
    .entrypoint
    .maxstack 2
    ldstr "hello"
    stsfld string Demo.Program::greeting
    ldstr "world"
    pop
    ldc.i4.0
    ret
  }

  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed
  {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }

  .method public hidebysig specialname instance int32 get_Count() cil managed
  {
    ldarg.0
    ldfld int32 Demo.Program::count
    ret
  }

  .property instance int32 Count()
  {
    .get instance int32 Demo.Program::get_Count()
  }
}
