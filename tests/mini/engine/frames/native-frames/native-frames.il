// Managed callers of native functions reached through platform invokes;
// the test resolves the library "native-frames" to functions of its own.
.assembly extern System.Private.CoreLib {}
.assembly NativeFrames {}
.module NativeFrames.dll

.namespace NativeFrames {
  .class public auto ansi abstract sealed beforefieldinit Calls extends [System.Private.CoreLib]System.Object {
    .method public static pinvokeimpl("native-frames" as "raise_from_native" cdecl) void Raise() preservesig {}
    .method public static pinvokeimpl("native-frames" as "return_from_native" cdecl) void Return() preservesig {}
    .method public static pinvokeimpl("native-frames" as "frame_info_from_native" cdecl) void FrameInfo() preservesig {}

    // 1 when Raise throws and the exception is caught here, 0 when it returns.
    .method public static int32 CatchRaised() cil managed noinlining {
      .maxstack 1
      .locals init (int32 caught)
      .try {
        call void NativeFrames.Calls::Raise()
        leave DONE
      } catch [System.Private.CoreLib]System.Exception {
        pop
        ldc.i4.1
        stloc.0
        leave DONE
      }
    DONE:
      ldloc.0
      ret
    }

    // Calls CatchRaised n times; the number of catches.
    .method public static int32 CatchRaisedTimes(int32 n) cil managed noinlining {
      .maxstack 2
      .locals init (int32 i, int32 caught)
      br CHECK
    LOOP:
      ldloc.1
      call int32 NativeFrames.Calls::CatchRaised()
      add
      stloc.1
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    CHECK:
      ldloc.0
      ldarg.0
      blt LOOP
      ldloc.1
      ret
    }

    // 7 after Return comes back.
    .method public static int32 CallReturn() cil managed noinlining {
      .maxstack 1
      call void NativeFrames.Calls::Return()
      ldc.i4.7
      ret
    }

    // Two frames of shared code, each over string: a generic method and an
    // instance method of a generic class, the innermost asking for the frames
    // above the native function. 7 when it comes back.
    .method public static int32 FromSharedCode() cil managed noinlining {
      .maxstack 1
      call void NativeFrames.Calls::Generic<string>()
      ldc.i4.7
      ret
    }

    .method public static void Generic<T>() cil managed noinlining {
      .maxstack 1
      newobj instance void class NativeFrames.Holder`1<!!T>::.ctor()
      callvirt instance void class NativeFrames.Holder`1<!!T>::Where()
      ret
    }
  }

  .class public auto ansi beforefieldinit Holder`1<T> extends [System.Private.CoreLib]System.Object {
    .method public specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }

    .method public instance void Where() cil managed noinlining {
      .maxstack 0
      call void NativeFrames.Calls::FrameInfo()
      ret
    }
  }
}
