// Assembly registration and the optional Foundation classes of the platform
// binding assembly. Registration counts the assemblies it was handed.
.namespace ObjCRuntime {
  .class public abstract auto ansi sealed beforefieldinit Registrar extends [System.Private.CoreLib]System.Object {
    .field public static int32 Assemblies
    .field public static int32 EntryAssemblies

    .method assembly static void Fill(native int table) cil managed {
      ldarg.0 ldc.i4.1 ldftn void ObjCRuntime.Registrar::RegisterAssembly(uint32, native int) call void ObjCRuntime.Runtime::Fill(native int, int32, native int)
      ldarg.0 ldc.i4.s 12 ldftn void ObjCRuntime.Registrar::RegisterEntryAssembly(uint32, native int) call void ObjCRuntime.Runtime::Fill(native int, int32, native int)
      ret
    }

    .method public static void RegisterAssembly(uint32 assembly, native int exception) cil managed {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = (01 00 00 00)
      ldsfld int32 ObjCRuntime.Registrar::Assemblies ldc.i4.1 add stsfld int32 ObjCRuntime.Registrar::Assemblies
      ret
    }

    .method public static void RegisterEntryAssembly(uint32 assembly, native int exception) cil managed {
      .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute::.ctor() = (01 00 00 00)
      ldsfld int32 ObjCRuntime.Registrar::EntryAssemblies ldc.i4.1 add stsfld int32 ObjCRuntime.Registrar::EntryAssemblies
      ret
    }
  }
}

.namespace Foundation {
  .class public auto ansi beforefieldinit NSString extends Foundation.NSObject {
    .method public hidebysig specialname rtspecialname instance void .ctor(native int handle) cil managed {
      ldarg.0 ldarg.1 call instance void Foundation.NSObject::.ctor(native int) ret
    }
  }
  .class public auto ansi beforefieldinit NSValue extends Foundation.NSObject {
    .method public hidebysig specialname rtspecialname instance void .ctor(native int handle) cil managed {
      ldarg.0 ldarg.1 call instance void Foundation.NSObject::.ctor(native int) ret
    }
  }
  .class public auto ansi beforefieldinit NSNumber extends Foundation.NSValue {
    .method public hidebysig specialname rtspecialname instance void .ctor(native int handle) cil managed {
      ldarg.0 ldarg.1 call instance void Foundation.NSValue::.ctor(native int) ret
    }
  }
}
