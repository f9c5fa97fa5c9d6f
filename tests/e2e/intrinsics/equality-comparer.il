// EqualityComparer<T>.Default's Equals and GetHashCode against the plain
// calls they stand for, on a table of values: a struct and a class that are
// equatable to themselves (the JIT calls GenericEqualityComparer<T>
// directly), null on either side, and a class that only overrides
// Object.Equals (the comparer through Object.Equals). Each is asked from a
// method over the concrete type and from one generic over T.
// rows: plain gc-debug no-inline partial-sharing gsharedvt interp
// expect-exit: 0
// expect-stdout: comparers ok
.assembly extern System.Private.CoreLib {}
.assembly EqualityComparer {}
.class public sequential ansi sealed beforefieldinit Pt extends [System.Private.CoreLib]System.ValueType
       implements class [System.Private.CoreLib]System.'IEquatable`1'<valuetype Pt> {
  .field public int32 x
  .method public hidebysig newslot virtual final instance bool Equals(valuetype Pt other) cil managed {
    ldarg.0 ldfld int32 Pt::x ldarga.s other ldfld int32 Pt::x ceq ret
  }
  .method public hidebysig virtual instance int32 GetHashCode() cil managed {
    ldarg.0 ldfld int32 Pt::x ldc.i4.3 mul ret
  }
}
.class public auto ansi beforefieldinit Name extends [System.Private.CoreLib]System.Object
       implements class [System.Private.CoreLib]System.'IEquatable`1'<class Name> {
  .field public int32 id
  .method public hidebysig specialname rtspecialname instance void .ctor(int32 id) cil managed {
    ldarg.0 call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0 ldarg.1 stfld int32 Name::id ret
  }
  // Ids equal modulo 10: two different objects can be equal.
  .method public hidebysig newslot virtual final instance bool Equals(class Name other) cil managed {
    ldarg.1 brfalse.s NO
    ldarg.0 ldfld int32 Name::id ldc.i4.s 10 rem
    ldarg.1 ldfld int32 Name::id ldc.i4.s 10 rem
    ceq ret
  NO:
    ldc.i4.0 ret
  }
  .method public hidebysig virtual instance int32 GetHashCode() cil managed {
    ldarg.0 ldfld int32 Name::id ldc.i4.s 10 rem ret
  }
}
// Equal by Object.Equals only.
.class public auto ansi beforefieldinit Tag extends [System.Private.CoreLib]System.Object {
  .field public int32 id
  .method public hidebysig specialname rtspecialname instance void .ctor(int32 id) cil managed {
    ldarg.0 call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0 ldarg.1 stfld int32 Tag::id ret
  }
  .method public hidebysig virtual instance bool Equals(object other) cil managed {
    ldarg.1 isinst Tag brfalse.s NO
    ldarg.0 ldfld int32 Tag::id ldarg.1 castclass Tag ldfld int32 Tag::id ceq ret
  NO:
    ldc.i4.0 ret
  }
  .method public hidebysig virtual instance int32 GetHashCode() cil managed {
    ldarg.0 ldfld int32 Tag::id ldc.i4.5 add ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static bool Same<T>(!!T a, !!T b) cil managed {
    call class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<!0> class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<!!T>::get_Default()
    ldarg.0 ldarg.1
    callvirt instance bool class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<!!T>::Equals(!0, !0)
    ret
  }
  .method private hidebysig static int32 Hash<T>(!!T a) cil managed {
    call class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<!0> class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<!!T>::get_Default()
    ldarg.0
    callvirt instance int32 class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<!!T>::GetHashCode(!0)
    ret
  }
  .method private hidebysig static valuetype Pt MakePt(int32 x) cil managed {
    .locals init (valuetype Pt p)
    ldloca.s p ldarg.0 stfld int32 Pt::x ldloc.0 ret
  }
  .method private hidebysig static class Name MakeName(int32 id) cil managed {
    ldarg.0 ldc.i4.0 bge.s MAKE
    ldnull ret
  MAKE:
    ldarg.0 newobj instance void Name::.ctor(int32) ret
  }

  // 0 when the comparer of Pt agrees with Pt.Equals and Pt.GetHashCode for
  // x and y, else a code naming the disagreement.
  .method private hidebysig static int32 CheckPt(int32 x, int32 y) cil managed {
    .locals init (valuetype Pt a, valuetype Pt b, bool plain)
    ldarg.0 call valuetype Pt Program::MakePt(int32) stloc.0
    ldarg.1 call valuetype Pt Program::MakePt(int32) stloc.1
    ldloca.s a ldloc.1 call instance bool Pt::Equals(valuetype Pt) stloc.2
    call class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<!0> class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<valuetype Pt>::get_Default()
    ldloc.0 ldloc.1
    callvirt instance bool class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<valuetype Pt>::Equals(!0, !0)
    ldloc.2 beq.s GENERIC
    ldc.i4.1 ret
  GENERIC:
    ldloc.0 ldloc.1 call bool Program::Same<valuetype Pt>(!!0, !!0)
    ldloc.2 beq.s HASH
    ldc.i4.2 ret
  HASH:
    call class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<!0> class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<valuetype Pt>::get_Default()
    ldloc.0
    callvirt instance int32 class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<valuetype Pt>::GetHashCode(!0)
    ldloca.s a constrained. Pt callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    beq.s GENERIC_HASH
    ldc.i4.3 ret
  GENERIC_HASH:
    ldloc.0 call int32 Program::Hash<valuetype Pt>(!!0)
    ldloca.s a constrained. Pt callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    beq.s OK
    ldc.i4.4 ret
  OK:
    ldc.i4.0 ret
  }

  // The same for Name, a negative id standing for null: two nulls are
  // equal, a null and an object are not, and null hashes to 0.
  .method private hidebysig static int32 CheckName(int32 x, int32 y) cil managed {
    .locals init (class Name a, class Name b, bool plain, int32 hash)
    ldarg.0 call class Name Program::MakeName(int32) stloc.0
    ldarg.1 call class Name Program::MakeName(int32) stloc.1
    ldloc.0 brtrue.s A_SET
    ldloc.1 ldnull ceq stloc.2
    ldc.i4.0 stloc.3
    br.s COMPARE
  A_SET:
    ldloc.0 ldloc.1 callvirt instance bool Name::Equals(class Name) stloc.2
    ldloc.0 callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode() stloc.3
  COMPARE:
    call class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<!0> class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<class Name>::get_Default()
    ldloc.0 ldloc.1
    callvirt instance bool class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<class Name>::Equals(!0, !0)
    ldloc.2 beq.s GENERIC
    ldc.i4.s 11 ret
  GENERIC:
    ldloc.0 ldloc.1 call bool Program::Same<class Name>(!!0, !!0)
    ldloc.2 beq.s HASH
    ldc.i4.s 12 ret
  HASH:
    call class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<!0> class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<class Name>::get_Default()
    ldloc.0
    callvirt instance int32 class [System.Private.CoreLib]System.Collections.Generic.'EqualityComparer`1'<class Name>::GetHashCode(!0)
    ldloc.3 beq.s GENERIC_HASH
    ldc.i4.s 13 ret
  GENERIC_HASH:
    ldloc.0 call int32 Program::Hash<class Name>(!!0)
    ldloc.3 beq.s OK
    ldc.i4.s 14 ret
  OK:
    ldc.i4.0 ret
  }

  // Tag goes through Object.Equals.
  .method private hidebysig static int32 CheckTag(int32 x, int32 y) cil managed {
    .locals init (class Tag a, class Tag b)
    ldarg.0 newobj instance void Tag::.ctor(int32) stloc.0
    ldarg.1 newobj instance void Tag::.ctor(int32) stloc.1
    ldloc.0 ldloc.1 call bool Program::Same<class Tag>(!!0, !!0)
    ldloc.0 ldloc.1 callvirt instance bool [System.Private.CoreLib]System.Object::Equals(object)
    beq.s HASH
    ldc.i4.s 21 ret
  HASH:
    ldloc.0 call int32 Program::Hash<class Tag>(!!0)
    ldloc.0 callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    beq.s OK
    ldc.i4.s 22 ret
  OK:
    ldc.i4.0 ret
  }

  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .maxstack 3
    .locals init (int32 x, int32 y, int32 failure)
    ldc.i4.s -2 stloc.0
  OUTER:
    ldc.i4.s -2 stloc.1
  INNER:
    ldloc.0 ldloc.1 call int32 Program::CheckPt(int32, int32) dup stloc.2 brtrue.s FAIL
    ldloc.0 ldloc.1 call int32 Program::CheckName(int32, int32) dup stloc.2 brtrue.s FAIL
    ldloc.0 ldloc.1 call int32 Program::CheckTag(int32, int32) dup stloc.2 brtrue.s FAIL
    ldloc.1 ldc.i4.s 11 add stloc.1
    ldloc.1 ldc.i4.s 30 blt.s INNER
    ldloc.0 ldc.i4.7 add stloc.0
    ldloc.0 ldc.i4.s 30 blt.s OUTER
    ldstr "comparers ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0 ret
  FAIL:
    // The exit code names the disagreement.
    ldstr "comparer disagrees\n"
    call void Vexa.TestHost::Write(string)
    ldloc.2 ret
  }
}
