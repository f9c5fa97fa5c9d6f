// Platform-invoke methods over the resolution chain. The test build places
// one native library beside this assembly (libpinvokedir.so,
// libpinvokedirnoflags.so) and in a search directory (native/libpinvokesearch.so).
.assembly extern System.Private.CoreLib {}
.assembly PInvoke {}

.class public auto ansi abstract sealed beforefieldinit Imports extends [System.Private.CoreLib]System.Object {
  .method public static pinvokeimpl("__Internal" as "strlen" cdecl) native int InternalFound(native int s) preservesig {}
  .method public static pinvokeimpl("__Internal" as "pinvoke_fixture_missing" cdecl) void InternalMissing() preservesig {}
  .method public static pinvokeimpl("QCall" as "QCallEntry") void QCall() preservesig {}
  .method public static pinvokeimpl("pinvokedir" as "pinvoke_fixture_answer") int32 AssemblyDirectory() preservesig {}
  .method public static pinvokeimpl("pinvokedir" as "pinvoke_fixture_missing") void EntryMissing() preservesig {}
  .method public static pinvokeimpl("pinvokesearch" as "pinvoke_fixture_answer") int32 SearchDirectory() preservesig {}
  .method public static pinvokeimpl("libpinvokesearch.dylib" as "pinvoke_fixture_answer") int32 DylibName() preservesig {}
  .method public static pinvokeimpl("../native/libpinvokesearch.so" as "pinvoke_fixture_answer") int32 Escaping() preservesig {}
  .method public static pinvokeimpl("pinvoke-missing" as "anything") void LibraryMissing() preservesig {}
  .method public static pinvokeimpl("pinvoke-overridden" as "anything") void Overridden() preservesig {}
  .method public static pinvokeimpl("libSystem.Globalization.Native" as "GlobalizationNative_GetICUVersion") int32 Globalization() preservesig {}
  // Without the assembly's directory in its search path.
  .method public static pinvokeimpl("pinvokedirnoflags" as "pinvoke_fixture_answer") int32 NoAssemblyDirectory() preservesig {
    .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.DefaultDllImportSearchPathsAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.InteropServices.DllImportSearchPath) = ( 01 00 00 00 00 00 00 00 )
  }
  // Libraries only the managed resolvers know.
  .method public static pinvokeimpl("by-resolver" as "pinvoke_fixture_answer") int32 ByResolver1() preservesig {}
  .method public static pinvokeimpl("by-resolver" as "pinvoke_fixture_answer") int32 ByResolver2() preservesig {}
  .method public static pinvokeimpl("by-event" as "pinvoke_fixture_answer") int32 ByEvent1() preservesig {}
  .method public static pinvokeimpl("by-event" as "pinvoke_fixture_answer") int32 ByEvent2() preservesig {}
  .method public static pinvokeimpl("by-resolver-noflags" as "pinvoke_fixture_answer") int32 ByResolverNoFlags() preservesig {
    .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.DefaultDllImportSearchPathsAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.InteropServices.DllImportSearchPath) = ( 01 00 00 00 00 00 00 00 )
  }
}
