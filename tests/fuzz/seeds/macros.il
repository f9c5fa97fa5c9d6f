// Seed of the assembler fuzzer: macros, conditional text and the older forms of references and method heads.
#define CORLIB "[System.Private.CoreLib]"
#define ONE "ldc.i4.1"
.assembly extern legacy library System.Private.CoreLib { auto }
.assembly Macros {}
.class public C extends CORLIB System.Object {
#ifdef ONE
  .method public static int32 M(class System.String[] args) il managed {
    ONE
    ret
  }
#else
  .method public static int32 M() cil managed { ldc.i4.0 ret }
#endif
#ifndef ONE
  .field public static int32 unused
#endif
#undef ONE
}
