// Methods the executed wrapper tests compile and call: results of several
// kinds, a throw, an instance method, a generic structure passed and returned
// by value, and an instance internal call the test
// registers, called on null from managed code.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly InvokeExec { .ver 1:0:0:0 }

.namespace Exec {
  .class public auto ansi beforefieldinit Calls extends [System.Private.CoreLib]System.Object {
    .field public int32 n
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
    .method public hidebysig static int32 Five() cil managed { ldc.i4.5 ret }
    .method public hidebysig static void Nothing() cil managed { ret }
    .method public hidebysig static int64 Mix(int32 a, bool b, string s, int64 c) cil managed {
      ldarg.0 conv.i8 ldarg.3 add
      ldarg.1 brfalse.s NOFLAG
      ldc.i4 1000 conv.i8 add
    NOFLAG:
      ldarg.2 call instance int32 [System.Private.CoreLib]System.String::get_Length() conv.i8 add
      ret
    }
    .method public hidebysig static int32 Throws() cil managed {
      ldstr "thrown on purpose"
      newobj instance void [System.Private.CoreLib]System.Exception::.ctor(string)
      throw
    }
    .method public hidebysig instance int32 Plus(int32 z) cil managed { ldarg.0 ldfld int32 Exec.Calls::n ldarg.1 add ret }
    // A generic structure larger than its definition's layout, taken and
    // returned by value: adds k to the tag.
    .method public hidebysig static valuetype Exec.'Tagged`1'<valuetype Exec.Big> Bump(valuetype Exec.'Tagged`1'<valuetype Exec.Big> t, int32 k) cil managed {
      ldarga.s t
      ldarga.s t
      ldfld int32 valuetype Exec.'Tagged`1'<valuetype Exec.Big>::tag
      ldarg.1
      add
      stfld int32 valuetype Exec.'Tagged`1'<valuetype Exec.Big>::tag
      ldarg.0
      ret
    }
  }

  .class public sequential ansi sealed beforefieldinit Big extends [System.Private.CoreLib]System.ValueType {
    .field public int64 a
    .field public int64 b
    .field public int64 c
    .field public int64 d
    .field public int64 e
  }
  .class public sequential ansi sealed beforefieldinit 'Tagged`1'<T> extends [System.Private.CoreLib]System.ValueType {
    .field public !T item
    .field public int32 tag
  }

  .class public auto ansi beforefieldinit Natives extends [System.Private.CoreLib]System.Object {
    .method public hidebysig instance void Touch(int32 tag) cil managed internalcall {}
    // 1 when the call on null raised NullReferenceException, else 0.
    .method public hidebysig static int32 TouchNull() cil managed {
      .locals init (int32 caught)
      .try {
        ldnull
        ldc.i4.7
        call instance void Exec.Natives::Touch(int32)
        leave DONE
      } catch [System.Private.CoreLib]System.NullReferenceException {
        pop
        ldc.i4.1
        stloc.0
        leave DONE
      }
    DONE:
      ldloc.0
      ret
    }
    .method public hidebysig static int32 TouchOne() cil managed {
      newobj instance void Exec.Natives::.ctor()
      ldc.i4.s 9
      call instance void Exec.Natives::Touch(int32)
      ldc.i4.0
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
    // No registration knows this one.
    .method public hidebysig static int32 Unknown(int32 x) cil managed internalcall {}
    // 1 when calling Unknown raised MissingMethodException, else 0.
    .method public hidebysig static int32 CallUnknown() cil managed {
      .locals init (int32 caught)
      .try {
        ldc.i4.1
        call int32 Exec.Natives::Unknown(int32)
        pop
        leave DONE
      } catch [System.Private.CoreLib]System.MissingMethodException {
        pop
        ldc.i4.1
        stloc.0
        leave DONE
      }
    DONE:
      ldloc.0
      ret
    }
  }
}

// A platform invoke of a library that no search finds until the test
// installs a resolver for it.
.namespace Exec {
  .class public auto ansi abstract sealed beforefieldinit Late extends [System.Private.CoreLib]System.Object {
    .method public static pinvokeimpl("late-bound-library" as "late_entry" cdecl) int32 Entry(int32 x) preservesig {}
    // Entry's result, or -1 when the call raised DllNotFoundException.
    .method public hidebysig static int32 CallEntry(int32 x) cil managed {
      .locals init (int32 result)
      .try {
        ldarg.0
        call int32 Exec.Late::Entry(int32)
        stloc.0
        leave DONE
      } catch [System.Private.CoreLib]System.DllNotFoundException {
        pop
        ldc.i4.m1
        stloc.0
        leave DONE
      }
    DONE:
      ldloc.0
      ret
    }
  }
}
