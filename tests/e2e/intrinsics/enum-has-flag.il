// Enum.HasFlag of a boxed value and a boxed constant flag, which the JIT
// tests in line, against the plain method reached through `object` (the
// core library's body) and against (value & flag) == flag, for every value
// below 8 and the flags 0, 2 and 6; enums over int32, uint8 and int64 (whose
// constant box keeps the call). A flag of another enum type is an
// ArgumentException, a null flag an ArgumentNullException.
// expect-exit: 0
// expect-stdout: flags ok
// expect-stdout: other type refused
// expect-stdout: null refused
.assembly extern System.Private.CoreLib {}
.assembly EnumHasFlag {}
.class public auto ansi sealed Bits extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int32 value__
}
.class public auto ansi sealed Small extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname uint8 value__
}
.class public auto ansi sealed Wide extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int64 value__
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static bool Plain(object e, object f) cil managed noinlining {
    ldarg.0 castclass [System.Private.CoreLib]System.Enum
    ldarg.1 castclass [System.Private.CoreLib]System.Enum
    callvirt instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
    ret
  }
  .method private hidebysig static bool Bits0(valuetype Bits b) cil managed {
    ldarg.0 box Bits ldc.i4.0 box Bits
    call instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
    ret
  }
  .method private hidebysig static bool Bits2(valuetype Bits b) cil managed {
    ldarg.0 box Bits ldc.i4.2 box Bits
    call instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
    ret
  }
  .method private hidebysig static bool Bits6(valuetype Bits b) cil managed {
    ldarg.0 box Bits ldc.i4.6 box Bits
    call instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
    ret
  }
  .method private hidebysig static bool Small6(valuetype Small b) cil managed {
    ldarg.0 box Small ldc.i4.6 box Small
    call instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
    ret
  }
  .method private hidebysig static bool Wide6(valuetype Wide b) cil managed {
    ldarg.0 box Wide ldc.i8 6 box Wide
    call instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
    ret
  }
  // Whether the in-line form, the plain call and the bit test agree for value v and flag f.
  .method private hidebysig static bool Agree(bool inline, object e, object f, int32 v, int32 flag) cil managed {
    ldarg.0 ldarg.1 ldarg.2 call bool Program::Plain(object, object) bne.un.s NO
    ldarg.0 ldarg.3 ldarg.s flag and ldarg.s flag ceq bne.un.s NO
    ldc.i4.1 ret
  NO:
    ldc.i4.0 ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (int32 v)
  LOOP:
    ldloc.0 call bool Program::Bits0(valuetype Bits) ldloc.0 box Bits ldc.i4.0 box Bits ldloc.0 ldc.i4.0
    call bool Program::Agree(bool, object, object, int32, int32) brfalse BAD
    ldloc.0 call bool Program::Bits2(valuetype Bits) ldloc.0 box Bits ldc.i4.2 box Bits ldloc.0 ldc.i4.2
    call bool Program::Agree(bool, object, object, int32, int32) brfalse BAD
    ldloc.0 call bool Program::Bits6(valuetype Bits) ldloc.0 box Bits ldc.i4.6 box Bits ldloc.0 ldc.i4.6
    call bool Program::Agree(bool, object, object, int32, int32) brfalse BAD
    ldloc.0 conv.u1 call bool Program::Small6(valuetype Small) ldloc.0 conv.u1 box Small ldc.i4.6 box Small ldloc.0 ldc.i4.6
    call bool Program::Agree(bool, object, object, int32, int32) brfalse BAD
    ldloc.0 conv.i8 call bool Program::Wide6(valuetype Wide) ldloc.0 conv.i8 box Wide ldc.i8 6 box Wide ldloc.0 ldc.i4.6
    call bool Program::Agree(bool, object, object, int32, int32) brfalse BAD
    ldloc.0 ldc.i4.1 add stloc.0
    ldloc.0 ldc.i4.8 blt LOOP
    // Bits above the low byte of a wide value.
    ldc.i8 0x300000000 box Wide ldc.i8 0x100000000 box Wide call bool Program::Plain(object, object) brfalse BAD
    ldc.i8 0x300000000 box Wide ldc.i8 0x400000000 box Wide call bool Program::Plain(object, object) brtrue BAD
    ldstr "flags ok\n"
    call void Vexa.TestHost::Write(string)
    .try {
      ldc.i4.2 box Bits ldc.i4.2 box Small call bool Program::Plain(object, object)
      pop
      leave BAD
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      ldstr "other type refused\n"
      call void Vexa.TestHost::Write(string)
      leave.s NEXT
    }
  NEXT:
    .try {
      ldc.i4.2 box Bits ldnull call bool Program::Plain(object, object)
      pop
      leave BAD
    } catch [System.Private.CoreLib]System.ArgumentNullException {
      pop
      ldstr "null refused\n"
      call void Vexa.TestHost::Write(string)
      leave.s DONE
    }
  DONE:
    ldc.i4.0
    ret
  BAD:
    ldc.i4.1
    ret
  }
}
