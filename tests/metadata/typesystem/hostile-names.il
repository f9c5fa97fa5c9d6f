// Places where a method signature is read: a call site's stand-alone
// signature, a function-pointer field and a reference to another assembly's
// method. The tests damage one at a time; each blob here is the only one of
// its bytes, so a change to it touches that place alone. And a type with as
// many custom modifiers as a signature may give it.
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
  // A field with the most custom modifiers a type may carry (64), in a
  // generic class: an instance inflates all of them.
  .class public auto ansi Mod extends [System.Private.CoreLib]System.Object {}
  .class public sequential ansi sealed beforefieldinit Modified`1<T> extends [System.Private.CoreLib]System.ValueType {
    .field public !0
        modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod)
        modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod)
        modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod)
        modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod)
        modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod)
        modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod)
        modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod)
        modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod) modopt(Names.Mod)
        x
  }
  .class public auto ansi beforefieldinit HoldsModified extends [System.Private.CoreLib]System.Object {
    .field public valuetype Names.Modified`1<int64> m
  }
}
