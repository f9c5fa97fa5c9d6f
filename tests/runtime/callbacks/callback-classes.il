// Classes the callback-wrapper tests add to the platform binding assembly:
// an INativeObject that is no NSObject, a class that is neither, a subclass
// of NSNumber, and a method whose signature the parameter lookup reads.
.namespace CallbackTests {
  .class public auto ansi beforefieldinit Native extends [System.Private.CoreLib]System.Object
         implements ObjCRuntime.INativeObject {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0 call instance void [System.Private.CoreLib]System.Object::.ctor() ret
    }
    .method public hidebysig newslot specialname virtual final instance native int get_Handle() cil managed {
      ldc.i4 0x77 conv.i ret
    }
  }
  .class public auto ansi beforefieldinit Plain extends [System.Private.CoreLib]System.Object {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0 call instance void [System.Private.CoreLib]System.Object::.ctor() ret
    }
  }
  .class public auto ansi beforefieldinit Decimal extends Foundation.NSNumber {
  }
  .class public abstract auto ansi sealed beforefieldinit Signatures extends [System.Private.CoreLib]System.Object {
    .method public static string Describe(int32 count, float64 scale,
                                          valuetype [System.Private.CoreLib]System.Nullable`1<int32> limit) cil managed {
      ldnull ret
    }
  }
}
