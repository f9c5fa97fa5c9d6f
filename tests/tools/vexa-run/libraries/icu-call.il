// One platform invoke into the globalization library that reaches ICU: the
// library is loaded at that call, and ICU at the library's first call into
// it. "a" is in normalization form C, so Main returns 42 when the answer
// came from ICU.
.assembly extern System.Private.CoreLib {}
.assembly IcuCall {}

.class public auto ansi abstract sealed Program extends [System.Private.CoreLib]System.Object {
  .method public static pinvokeimpl("libSystem.Globalization.Native" as "GlobalizationNative_IsNormalized")
          int32 IsNormalized(int32 form, char* source, int32 length) cil managed preservesig {}

  .method public static int32 Main() cil managed {
    .entrypoint
    .locals init (char letter)
    ldc.i4.s 97
    stloc.0
    ldc.i4.1
    ldloca.s letter
    conv.u
    ldc.i4.1
    call int32 Program::IsNormalized(int32, char*, int32)
    ldc.i4.s 41
    add
    ret
  }
}
