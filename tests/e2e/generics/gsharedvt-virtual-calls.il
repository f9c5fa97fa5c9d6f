// Virtual calls that take and return a value of T inside generic code (one
// gsharedvt body for all value types when the gsharedvt optimisation is on,
// whose values of T travel by address and are converted by a stub that
// takes the callee from the receiver's vtable): the override of the
// receiver's class runs, the values arrive and come back whole whatever
// their size, and a null receiver is a NullReferenceException.
// rows: plain gc-debug no-inline gsharedvt
// expect-stdout: int8 ok
// expect-stdout: int64 ok
// expect-stdout: float64 ok
// expect-stdout: Large ok
// expect-stdout: WithRef ok
// expect-stdout: string ok
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly GsharedvtVirtualCalls {}

.class public sequential ansi sealed beforefieldinit Large extends [System.Private.CoreLib]System.ValueType {
  .field public int64 a
  .field public int64 b
  .field public int64 c
}
.class public sequential ansi sealed beforefieldinit WithRef extends [System.Private.CoreLib]System.ValueType {
  .field public int64 n
  .field public object o
}

// Swap stores x and returns the value it held.
.class public auto ansi beforefieldinit 'Cell`1'<T> extends [System.Private.CoreLib]System.Object {
  .field public !T item
  .field public int32 calls
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ldarg.0 call instance void [System.Private.CoreLib]System.Object::.ctor() ret }
  .method public hidebysig newslot virtual instance !T Swap(!T x, int32 step) cil managed {
    ldarg.0
    ldarg.0
    ldfld int32 class 'Cell`1'<!T>::calls
    ldarg.2
    add
    stfld int32 class 'Cell`1'<!T>::calls
    ldarg.0
    ldfld !0 class 'Cell`1'<!T>::item
    ldarg.0
    ldarg.1
    stfld !0 class 'Cell`1'<!T>::item
    ret
  }
}
// The override counts a hundred times the step, then does the same.
.class public auto ansi beforefieldinit 'Counted`1'<T> extends class 'Cell`1'<!T> {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ldarg.0 call instance void class 'Cell`1'<!T>::.ctor() ret }
  .method public hidebysig virtual instance !T Swap(!T x, int32 step) cil managed {
    ldarg.0
    ldarg.1
    ldarg.2
    ldc.i4.s 100
    mul
    call instance !0 class 'Cell`1'<!T>::Swap(!0, int32)
    ret
  }
}

.class public abstract sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // The generic code under test: a virtual call with values of T.
  .method static !!T SwapIn<T>(class 'Cell`1'<!!T> c, !!T x) cil managed noinlining {
    ldarg.0
    ldarg.1
    ldc.i4.1
    callvirt instance !0 class 'Cell`1'<!!T>::Swap(!0, int32)
    ret
  }
  // The bytes of two values of T are equal.
  .method static bool Same<T>(!!T a, !!T b) cil managed noinlining {
    .locals init (native int pa, native int pb, int32 i)
    ldarga.s a
    conv.u
    stloc.0
    ldarga.s b
    conv.u
    stloc.1
    br.s TEST
  LOOP:
    ldloc.0
    ldloc.2
    add
    ldind.u1
    ldloc.1
    ldloc.2
    add
    ldind.u1
    bne.un.s NO
    ldloc.2
    ldc.i4.1
    add
    stloc.2
  TEST:
    ldloc.2
    sizeof !!T
    blt.s LOOP
    ldc.i4.1
    ret
  NO:
    ldc.i4.0
    ret
  }
  // Swapping a then b into c gives the default, then a; the count shows
  // which Swap ran twice.
  .method static bool Check<T>(class 'Cell`1'<!!T> c, !!T a, !!T b, int32 count) cil managed noinlining {
    .locals init (!!T none)
    ldarg.0
    ldarg.1
    call !!0 Program::SwapIn<!!T>(class 'Cell`1'<!!0>, !!0)
    ldloc.0
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse.s FAIL
    ldarg.0
    ldarg.2
    call !!0 Program::SwapIn<!!T>(class 'Cell`1'<!!0>, !!0)
    ldarg.1
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse.s FAIL
    ldarg.0
    ldfld !0 class 'Cell`1'<!!T>::item
    ldarg.2
    call bool Program::Same<!!T>(!!0, !!0)
    brfalse.s FAIL
    ldarg.0
    ldfld int32 class 'Cell`1'<!!T>::calls
    ldarg.3
    ceq
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  .method static bool Run<T>(!!T a, !!T b) cil managed noinlining {
    .locals init (bool caught)
    newobj instance void class 'Cell`1'<!!T>::.ctor()
    ldarg.0
    ldarg.1
    ldc.i4.2
    call bool Program::Check<!!T>(class 'Cell`1'<!!0>, !!0, !!0, int32)
    brfalse.s FAIL
    newobj instance void class 'Counted`1'<!!T>::.ctor()
    ldarg.0
    ldarg.1
    ldc.i4 200
    call bool Program::Check<!!T>(class 'Cell`1'<!!0>, !!0, !!0, int32)
    brfalse.s FAIL
    .try {
      ldnull
      ldarg.0
      call !!0 Program::SwapIn<!!T>(class 'Cell`1'<!!0>, !!0)
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldc.i4.1
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  FAIL:
    ldc.i4.0
    ret
  }
  .method static void Report(string name, bool ok) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brfalse.s BAD
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  BAD:
    ldstr " FAILED\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method static int32 Main() cil managed {
    .entrypoint
    .locals init (valuetype Large l1, valuetype Large l2, valuetype WithRef w1, valuetype WithRef w2)
    ldstr "int8"
    ldc.i4.s -7
    ldc.i4.s 9
    call bool Program::Run<int8>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "int64"
    ldc.i8 -1234567890123
    ldc.i8 77
    call bool Program::Run<int64>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "float64"
    ldc.r8 2.718281828
    ldc.r8 -0.5
    call bool Program::Run<float64>(!!0, !!0)
    call void Program::Report(string, bool)
    ldloca.s l1
    ldc.i8 17
    stfld int64 Large::c
    ldloca.s l2
    ldc.i8 -3
    stfld int64 Large::a
    ldstr "Large"
    ldloc.0
    ldloc.1
    call bool Program::Run<valuetype Large>(!!0, !!0)
    call void Program::Report(string, bool)
    ldloca.s w1
    ldstr "one"
    stfld object WithRef::o
    ldloca.s w2
    ldstr "two"
    stfld object WithRef::o
    ldstr "WithRef"
    ldloc.2
    ldloc.3
    call bool Program::Run<valuetype WithRef>(!!0, !!0)
    call void Program::Report(string, bool)
    ldstr "string"
    ldstr "abc"
    ldstr "xyz"
    call bool Program::Run<string>(!!0, !!0)
    call void Program::Report(string, bool)
    ldc.i4.0
    ret
  }
}
