// One platform invoke into the globalization library that does not reach
// ICU: the library is loaded at that call, ICU is not. The ICU version reads
// 0 until ICU's data has been loaded, so Main returns 42 when the call
// reached the real entry.
.assembly extern System.Private.CoreLib {}
.assembly GlobalizationCall {}

.class public auto ansi abstract sealed Program extends [System.Private.CoreLib]System.Object {
  .method public static pinvokeimpl("libSystem.Globalization.Native" as "GlobalizationNative_GetICUVersion")
          int32 IcuVersion() cil managed preservesig {}

  .method public static int32 Main() cil managed {
    .entrypoint
    call int32 Program::IcuVersion()
    ldc.i4.s 42
    add
    ret
  }
}
