// Classes the identity tests add to the platform binding assembly: a peer
// whose finaliser records the flags byte it finds, and a class that is no
// peer.
.namespace IdentityTests {
  .class public auto ansi beforefieldinit FinalizablePeer extends Foundation.NSObject {
    .field public static int32 FinalizedFlags
    .method public hidebysig specialname rtspecialname instance void .ctor(native int handle) cil managed {
      ldarg.0 ldarg.1 call instance void Foundation.NSObject::.ctor(native int) ret
    }
    .method family hidebysig virtual instance void Finalize() cil managed {
      ldarg.0 ldfld uint8 Foundation.NSObject::flags
      ldc.i4 0x100 or
      stsfld int32 IdentityTests.FinalizablePeer::FinalizedFlags
      ret
    }
  }
  .class public auto ansi beforefieldinit Plain extends [System.Private.CoreLib]System.Object {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0 call instance void [System.Private.CoreLib]System.Object::.ctor() ret
    }
  }
}
