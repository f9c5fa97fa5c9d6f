// Metadata updates (not supported by this runtime: IsSupported is false and
// ApplyUpdate raises NotSupportedException).
.namespace System.Reflection.Metadata {
  .class public abstract auto ansi sealed beforefieldinit MetadataUpdater extends System.Object {
    .method private hidebysig static int32 ApplyUpdateEnabled(int32 justComponentCheck) cil managed internalcall {}
    .method private hidebysig static void ApplyUpdate_internal(native int baseAssembly, uint8* dmeta, int32 dmetaLength, uint8* dil, int32 dilLength, uint8* dpdb, int32 dpdbLength) cil managed internalcall {}
    .method assembly hidebysig static string GetApplyUpdateCapabilities() cil managed internalcall {}
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      call int32 System.Reflection.Metadata.MetadataUpdater::ApplyUpdateEnabled(int32)
      ldc.i4.0
      cgt.un
      ret
    }
    .property bool IsSupported() { .get bool System.Reflection.Metadata.MetadataUpdater::get_IsSupported() }
    // Applies a metadata, IL and PDB delta to a runtime assembly.
    .method public hidebysig static void ApplyUpdate(class System.Reflection.Assembly 'assembly', uint8[] metadataDelta, uint8[] ilDelta, uint8[] pdbDelta) cil managed {
      .locals init (uint8& pinned m, uint8& pinned i, uint8& pinned p)
      ldarg.0
      isinst System.Reflection.RuntimeAssembly
      brtrue.s RUNTIME
      ldstr "The assembly must be a runtime assembly."
      ldstr "assembly"
      newobj instance void System.ArgumentException::.ctor(string, string)
      throw
    RUNTIME:
      ldarg.1
      brfalse.s NO_METADATA
      ldarg.2
      brtrue.s HAS_DELTAS
    NO_METADATA:
      ldstr "metadataDelta"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    HAS_DELTAS:
      ldarg.1
      call uint8& System.Reflection.Metadata.MetadataUpdater::First(uint8[])
      stloc.0
      ldarg.2
      call uint8& System.Reflection.Metadata.MetadataUpdater::First(uint8[])
      stloc.1
      ldarg.3
      call uint8& System.Reflection.Metadata.MetadataUpdater::First(uint8[])
      stloc.2
      ldarg.0
      castclass System.Reflection.RuntimeAssembly
      ldfld native int System.Reflection.RuntimeAssembly::_vexaAssembly
      ldloc.0
      conv.u
      ldarg.1
      ldlen
      conv.i4
      ldloc.1
      conv.u
      ldarg.2
      ldlen
      conv.i4
      ldloc.2
      conv.u
      ldarg.3
      brfalse.s NO_PDB
      ldarg.3
      ldlen
      conv.i4
      br.s CALL
    NO_PDB:
      ldc.i4.0
    CALL:
      call void System.Reflection.Metadata.MetadataUpdater::ApplyUpdate_internal(native int, uint8*, int32, uint8*, int32, uint8*, int32)
      ret
    }
    // The first element's address; a null reference for an empty or missing array.
    .method private hidebysig static uint8& First(uint8[] bytes) cil managed {
      ldarg.0
      brfalse.s NONE
      ldarg.0
      ldlen
      brfalse.s NONE
      ldarg.0
      ldc.i4.0
      ldelema System.Byte
      ret
    NONE:
      ldc.i4.0
      conv.u
      ret
    }
  }
}
