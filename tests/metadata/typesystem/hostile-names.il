// Places where a method signature is read: a call site's stand-alone
// signature, a function-pointer field and a reference to another assembly's
// method. The tests damage one at a time; each blob here is the only one of
// its bytes, so a change to it touches that place alone.
.assembly extern System.Private.CoreLib {}
.assembly HostileNames {}

.namespace Names {
  .class public auto ansi beforefieldinit Calls extends [System.Private.CoreLib]System.Object {
    .method public static int32 Indirect(native int target) cil managed {
      ldc.i4.1
      ldc.i4.2
      ldc.i4.3
      ldarg.0
      calli int32(int16, uint16, int8)
      ret
    }
    .method public static bool Compare(object a, object b) cil managed {
      ldarg.0
      ldarg.1
      callvirt instance bool [System.Private.CoreLib]System.Object::Equals(object)
      ret
    }
  }
  .class public auto ansi beforefieldinit HasPointer extends [System.Private.CoreLib]System.Object {
    .field public method uint64 *(uint32, uint32, uint32) target
  }
  .class public auto ansi beforefieldinit Plain extends [System.Private.CoreLib]System.Object {
    .field public int32 x
  }
}
