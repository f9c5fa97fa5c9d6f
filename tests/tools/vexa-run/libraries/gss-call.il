// Platform invokes into the security library that reach the GSS library: the
// security library is loaded at the first call, and the GSS library at its
// first call into it. Importing the user name "a" completes (major status 0),
// so Main returns 42 when the answer came from the GSS library.
.assembly extern System.Private.CoreLib {}
.assembly GssCall {}

.class public auto ansi abstract sealed Program extends [System.Private.CoreLib]System.Object {
  .method public static pinvokeimpl("libSystem.Net.Security.Native" as "NetSecurityNative_ImportUserName")
          uint32 ImportUserName(uint32* minor, uint8* name, uint32 length, native int* handle) cil managed preservesig {}
  .method public static pinvokeimpl("libSystem.Net.Security.Native" as "NetSecurityNative_ReleaseName")
          uint32 ReleaseName(uint32* minor, native int* handle) cil managed preservesig {}

  .method public static int32 Main() cil managed {
    .entrypoint
    .locals init (uint32 minor, native int handle, uint8 letter, uint32 major)
    ldc.i4.s 97
    stloc.2
    ldloca.s minor
    conv.u
    ldloca.s letter
    conv.u
    ldc.i4.1
    ldloca.s handle
    conv.u
    call uint32 Program::ImportUserName(uint32*, uint8*, uint32, native int*)
    stloc.3
    ldloca.s minor
    conv.u
    ldloca.s handle
    conv.u
    call uint32 Program::ReleaseName(uint32*, native int*)
    pop
    ldloc.3
    ldc.i4.s 42
    add
    ret
  }
}
