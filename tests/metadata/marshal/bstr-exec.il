// Platform invokes of strings as BSTRs (UTF-16, ANSI and T forms) by value,
// by reference and as results, and a class with BSTR fields copied to native
// memory with and without delete-old. The test resolves the library
// "bstr-native" to its own functions.
.assembly extern System.Private.CoreLib {}
.assembly BstrExec {}
.namespace Exec {
  .class public sequential ansi beforefieldinit BstrRecord extends [System.Private.CoreLib]System.Object {
    .field public marshal(bstr) string s
    .field public marshal(ansi bstr) string a
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
  }

  .class public auto ansi abstract sealed beforefieldinit Natives extends [System.Private.CoreLib]System.Object {
    .method public static pinvokeimpl("bstr-native" as "bstr_inspect" cdecl)
        int32 Inspect(string marshal(bstr) s) preservesig {}
    .method public static pinvokeimpl("bstr-native" as "ansibstr_inspect" cdecl)
        int32 InspectAnsi(string marshal(ansi bstr) s) preservesig {}
    .method public static pinvokeimpl("bstr-native" as "ansibstr_inspect" cdecl)
        int32 InspectT(string marshal(tbstr) s) preservesig {}
    .method public static pinvokeimpl("bstr-native" as "bstr_replace" cdecl)
        void Replace(string& marshal(bstr) s) preservesig {}
    .method public static pinvokeimpl("bstr-native" as "bstr_replace" cdecl)
        void ReplaceOut([out] string& marshal(bstr) s) preservesig {}
    .method public static pinvokeimpl("bstr-native" as "ansibstr_replace" cdecl)
        void ReplaceAnsi(string& marshal(ansi bstr) s) preservesig {}
    .method public static pinvokeimpl("bstr-native" as "bstr_make" cdecl)
        string marshal(bstr) Make() preservesig {}
    .method public static pinvokeimpl("bstr-native" as "ansibstr_make" cdecl)
        string marshal(tbstr) MakeT() preservesig {}

    // A BstrRecord { s, a } into p.
    .method public hidebysig static void WriteRecord(native int p, string s, string a, bool deleteOld) cil managed {
      .locals init (class Exec.BstrRecord r)
      newobj instance void Exec.BstrRecord::.ctor()
      stloc.0
      ldloc.0
      ldarg.1
      stfld string Exec.BstrRecord::s
      ldloc.0
      ldarg.2
      stfld string Exec.BstrRecord::a
      ldloc.0
      ldarg.0
      ldarg.3
      call void [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::StructureToPtr(object, native int, bool)
      ret
    }
  }
}
