// Delegates of every kind, built in line by compiled code and invoked:
// static, closed and open instance, virtual (the override runs), an open
// delegate over a virtual method (dispatched on its first argument), a
// generic method, a generic delegate type, a boxed value type (unboxed for
// the call), one site run twice (the second delegate starts with the code
// the first invocation bound), and `ldvirtftn` without `dup` or a
// `newobj` in a block of its own, which construct through the delegate
// type's runtime constructor (`ldvirtftn` of a null object throws
// NullReferenceException, as does an open delegate over a virtual method
// invoked on null), and a value type's override reached through its
// box in both forms. Combined delegates: three combined run in order and
// the last result returns; removing one leaves the other two, removing a
// run of two leaves the third, removing an absent one changes nothing,
// removing all leaves null; combining delegates of two types throws
// ArgumentException.
// expect-exit: 0
// expect-stdout: static ok
// expect-stdout: closed ok
// expect-stdout: open ok
// expect-stdout: virtual ok
// expect-stdout: open virtual ok
// expect-stdout: generic method ok
// expect-stdout: generic delegate ok
// expect-stdout: same site ok
// expect-stdout: value type ok
// expect-stdout: runtime constructor ok
// expect-stdout: runtime constructor after ldftn ok
// expect-stdout: null ldvirtftn ok
// expect-stdout: open virtual on null ok
// expect-stdout: boxed override ok
// expect-stdout: multicast order ok
// expect-stdout: multicast result ok
// expect-stdout: removed order ok
// expect-stdout: removed run ok
// expect-stdout: removed absent ok
// expect-stdout: removed all ok
// expect-stdout: mixed types ok
.assembly extern System.Private.CoreLib {}
.assembly Kinds {}
.class public auto ansi sealed IntFn extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed {}
  .method public hidebysig newslot virtual instance int32 Invoke(int32 x) runtime managed {}
}
.class public auto ansi sealed OpenFn extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed {}
  .method public hidebysig newslot virtual instance int32 Invoke(class Counter c, int32 x) runtime managed {}
}
.class public auto ansi sealed 'Fn`1'<T> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed {}
  .method public hidebysig newslot virtual instance !T Invoke(!T x) runtime managed {}
}
.class public auto ansi beforefieldinit Counter extends [System.Private.CoreLib]System.Object {
  .field public int32 n
  .method public hidebysig specialname rtspecialname instance void .ctor(int32 n) cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0
    ldarg.1
    stfld int32 Counter::n
    ret
  }
  .method public hidebysig instance int32 Add(int32 x) cil managed {
    ldarg.0
    ldfld int32 Counter::n
    ldarg.1
    add
    ret
  }
  .method public hidebysig instance int32 Step3(int32 x) cil managed {
    ldsfld int32 Program::trail
    ldc.i4.s 10
    mul
    ldc.i4.3
    add
    stsfld int32 Program::trail
    ldarg.1
    ldc.i4.3
    add
    ret
  }
  .method public hidebysig newslot virtual instance int32 Scale(int32 x) cil managed {
    ldarg.1
    ldc.i4.2
    mul
    ret
  }
}
.class public auto ansi beforefieldinit Tripler extends Counter {
  .method public hidebysig specialname rtspecialname instance void .ctor(int32 n) cil managed {
    ldarg.0
    ldarg.1
    call instance void Counter::.ctor(int32)
    ret
  }
  .method public hidebysig virtual instance int32 Scale(int32 x) cil managed {
    ldarg.1
    ldc.i4.3
    mul
    ret
  }
}
.class public auto ansi sealed HashFn extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed {}
  .method public hidebysig newslot virtual instance int32 Invoke() runtime managed {}
}
.class public sequential ansi sealed beforefieldinit Tag extends [System.Private.CoreLib]System.ValueType {
  .field public int32 v
  .method public hidebysig virtual instance int32 GetHashCode() cil managed { ldarg.0 ldfld int32 Tag::v ret }
}
.class public sequential ansi sealed beforefieldinit Offset extends [System.Private.CoreLib]System.ValueType {
  .field public int32 by
  .method public hidebysig instance int32 Apply(int32 x) cil managed {
    ldarg.1
    ldarg.0
    ldfld int32 Offset::by
    add
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Twice(int32 x) cil managed {
    ldarg.0
    ldc.i4.2
    mul
    ret
  }
  .method public hidebysig static !!T Same<T>(!!T x) cil managed {
    ldarg.0
    ret
  }
  // Writes "<name> ok" when got equals expected, else "<name> bad"; answers 1 when bad.
  .method public hidebysig static int32 Check(string name, int32 got, int32 expected) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    ldarg.2
    beq.s OK
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  OK:
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
  .method public hidebysig static class IntFn MakeStatic() cil managed {
    ldnull
    ldftn int32 Program::Twice(int32)
    newobj instance void IntFn::.ctor(object, native int)
    ret
  }
  // The boxed value's override of GetHashCode through a delegate built in
  // line and one built by the runtime constructor: 2 * v.
  .method public hidebysig static int32 BoxedOverride(int32 v) cil managed {
    .maxstack 4
    .locals init (valuetype Tag t, object boxed)
    ldloca.s t
    ldarg.0
    stfld int32 Tag::v
    ldloc.0
    box Tag
    stloc.1
    ldloc.1
    dup
    ldvirtftn instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    newobj instance void HashFn::.ctor(object, native int)
    callvirt instance int32 HashFn::Invoke()
    ldloc.1
    ldloc.1
    ldvirtftn instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    newobj instance void HashFn::.ctor(object, native int)
    callvirt instance int32 HashFn::Invoke()
    add
    ret
  }
  // ldftn, then newobj in a block of its own: the runtime constructor.
  .method public hidebysig static class IntFn MakeApart(bool b) cil managed {
    ldnull
    ldftn int32 Program::Twice(int32)
    ldarg.0
    brtrue.s MAKE
    nop
  MAKE:
    newobj instance void IntFn::.ctor(object, native int)
    ret
  }
  // 1 when ldvirtftn of a null object throws NullReferenceException.
  .method public hidebysig static int32 NullVirtual() cil managed {
    .locals init (int32 caught)
    .try {
      ldnull
      ldnull
      ldvirtftn instance int32 Counter::Scale(int32)
      newobj instance void IntFn::.ctor(object, native int)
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
  }
  // 1 when an open delegate over a virtual method, invoked on null, throws
  // NullReferenceException.
  .method public hidebysig static int32 OpenVirtualOnNull() cil managed {
    .locals init (int32 caught)
    .try {
      ldnull
      ldftn instance int32 Counter::Scale(int32)
      newobj instance void OpenFn::.ctor(object, native int)
      ldnull
      ldc.i4.s 10
      callvirt instance int32 OpenFn::Invoke(class Counter, int32)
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
  }
  .field public static int32 trail
  // Each step appends its number to `trail` and answers x + its number.
  .method public hidebysig static int32 Step1(int32 x) cil managed {
    ldsfld int32 Program::trail
    ldc.i4.s 10
    mul
    ldc.i4.1
    add
    stsfld int32 Program::trail
    ldarg.0
    ldc.i4.1
    add
    ret
  }
  .method public hidebysig static int32 Step2(int32 x) cil managed {
    ldsfld int32 Program::trail
    ldc.i4.s 10
    mul
    ldc.i4.2
    add
    stsfld int32 Program::trail
    ldarg.0
    ldc.i4.2
    add
    ret
  }
  .method public hidebysig static class IntFn StepFn(int32 k) cil managed {
    ldarg.0
    ldc.i4.1
    bne.un.s NOT1
    ldnull
    ldftn int32 Program::Step1(int32)
    newobj instance void IntFn::.ctor(object, native int)
    ret
  NOT1:
    ldnull
    ldftn int32 Program::Step2(int32)
    newobj instance void IntFn::.ctor(object, native int)
    ret
  }
  // Invokes d with 100 after clearing the trail; answers the result.
  .method public hidebysig static int32 RunSteps(class IntFn d) cil managed {
    ldc.i4.0
    stsfld int32 Program::trail
    ldarg.0
    ldc.i4.s 100
    callvirt instance int32 IntFn::Invoke(int32)
    ret
  }
  .method public hidebysig static int32 Multicast() cil managed {
    .maxstack 4
    .locals init (int32 bad, class IntFn all, class IntFn third, int32 result, int32 caught)
    // The third step is a closed delegate over a Counter.
    ldc.i4.0
    newobj instance void Counter::.ctor(int32)
    ldftn instance int32 Counter::Step3(int32)
    newobj instance void IntFn::.ctor(object, native int)
    stloc.2
    ldc.i4.1
    call class IntFn Program::StepFn(int32)
    ldc.i4.2
    call class IntFn Program::StepFn(int32)
    call class [System.Private.CoreLib]System.Delegate [System.Private.CoreLib]System.Delegate::Combine(class [System.Private.CoreLib]System.Delegate, class [System.Private.CoreLib]System.Delegate)
    ldloc.2
    call class [System.Private.CoreLib]System.Delegate [System.Private.CoreLib]System.Delegate::Combine(class [System.Private.CoreLib]System.Delegate, class [System.Private.CoreLib]System.Delegate)
    castclass IntFn
    stloc.1
    ldloc.1
    call int32 Program::RunSteps(class IntFn)
    stloc.3
    ldstr "multicast order"
    ldsfld int32 Program::trail
    ldc.i4.s 123
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0
    ldstr "multicast result"
    ldloc.3
    ldc.i4.s 103
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0

    // A fresh delegate to the same method removes the second step.
    ldloc.1
    ldc.i4.2
    call class IntFn Program::StepFn(int32)
    call class [System.Private.CoreLib]System.Delegate [System.Private.CoreLib]System.Delegate::Remove(class [System.Private.CoreLib]System.Delegate, class [System.Private.CoreLib]System.Delegate)
    castclass IntFn
    call int32 Program::RunSteps(class IntFn)
    pop
    ldstr "removed order"
    ldsfld int32 Program::trail
    ldc.i4.s 13
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0

    // The run Step1, Step2 (a combined delegate of fresh ones) leaves Step3.
    ldloc.1
    ldc.i4.1
    call class IntFn Program::StepFn(int32)
    ldc.i4.2
    call class IntFn Program::StepFn(int32)
    call class [System.Private.CoreLib]System.Delegate [System.Private.CoreLib]System.Delegate::Combine(class [System.Private.CoreLib]System.Delegate, class [System.Private.CoreLib]System.Delegate)
    call class [System.Private.CoreLib]System.Delegate [System.Private.CoreLib]System.Delegate::Remove(class [System.Private.CoreLib]System.Delegate, class [System.Private.CoreLib]System.Delegate)
    castclass IntFn
    call int32 Program::RunSteps(class IntFn)
    pop
    ldstr "removed run"
    ldsfld int32 Program::trail
    ldc.i4.3
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0

    // Step2 twice in a row is no run of the chain: the chain comes back as it was.
    ldstr "removed absent"
    ldloc.1
    ldc.i4.2
    call class IntFn Program::StepFn(int32)
    ldc.i4.2
    call class IntFn Program::StepFn(int32)
    call class [System.Private.CoreLib]System.Delegate [System.Private.CoreLib]System.Delegate::Combine(class [System.Private.CoreLib]System.Delegate, class [System.Private.CoreLib]System.Delegate)
    call class [System.Private.CoreLib]System.Delegate [System.Private.CoreLib]System.Delegate::Remove(class [System.Private.CoreLib]System.Delegate, class [System.Private.CoreLib]System.Delegate)
    ldloc.1
    ceq
    ldc.i4.1
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0

    ldstr "removed all"
    ldloc.1
    ldloc.1
    call class [System.Private.CoreLib]System.Delegate [System.Private.CoreLib]System.Delegate::Remove(class [System.Private.CoreLib]System.Delegate, class [System.Private.CoreLib]System.Delegate)
    ldnull
    ceq
    ldc.i4.1
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0

    .try {
      ldloc.1
      ldnull
      ldftn int32 Program::Step1(int32)
      newobj instance void class 'Fn`1'<int32>::.ctor(object, native int)
      call class [System.Private.CoreLib]System.Delegate [System.Private.CoreLib]System.Delegate::Combine(class [System.Private.CoreLib]System.Delegate, class [System.Private.CoreLib]System.Delegate)
      pop
      leave.s MIXED_DONE
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      ldc.i4.1
      stloc.s caught
      leave.s MIXED_DONE
    }
  MIXED_DONE:
    ldstr "mixed types"
    ldloc.s caught
    ldc.i4.1
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 4
    .locals init (int32 bad, class Counter c, class Counter t, class IntFn first, valuetype Offset o)
    ldc.i4.5
    newobj instance void Counter::.ctor(int32)
    stloc.1
    ldc.i4.7
    newobj instance void Tripler::.ctor(int32)
    stloc.2

    ldstr "static"
    call class IntFn Program::MakeStatic()
    ldc.i4.s 21
    callvirt instance int32 IntFn::Invoke(int32)
    ldc.i4.s 42
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0

    ldstr "closed"
    ldloc.1
    ldftn instance int32 Counter::Add(int32)
    newobj instance void IntFn::.ctor(object, native int)
    ldc.i4.s 10
    callvirt instance int32 IntFn::Invoke(int32)
    ldc.i4.s 15
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0

    ldstr "open"
    ldnull
    ldftn instance int32 Counter::Add(int32)
    newobj instance void OpenFn::.ctor(object, native int)
    ldloc.2
    ldc.i4.s 10
    callvirt instance int32 OpenFn::Invoke(class Counter, int32)
    ldc.i4.s 17
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0

    ldstr "virtual"
    ldloc.2
    dup
    ldvirtftn instance int32 Counter::Scale(int32)
    newobj instance void IntFn::.ctor(object, native int)
    ldc.i4.s 10
    callvirt instance int32 IntFn::Invoke(int32)
    ldc.i4.s 30
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0

    ldstr "open virtual"
    ldnull
    ldftn instance int32 Counter::Scale(int32)
    newobj instance void OpenFn::.ctor(object, native int)
    ldloc.2
    ldc.i4.s 10
    callvirt instance int32 OpenFn::Invoke(class Counter, int32)
    ldc.i4.s 30
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0

    ldstr "generic method"
    ldnull
    ldftn !!0 Program::Same<int32>(!!0)
    newobj instance void IntFn::.ctor(object, native int)
    ldc.i4.s 9
    callvirt instance int32 IntFn::Invoke(int32)
    ldc.i4.s 9
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0

    ldstr "generic delegate"
    ldnull
    ldftn !!0 Program::Same<int64>(!!0)
    newobj instance void class 'Fn`1'<int64>::.ctor(object, native int)
    ldc.i8 0x100000000
    callvirt instance !0 class 'Fn`1'<int64>::Invoke(!0)
    conv.i4
    ldc.i4.0
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0

    call class IntFn Program::MakeStatic()
    stloc.3
    ldstr "same site"
    ldloc.3
    ldc.i4.1
    callvirt instance int32 IntFn::Invoke(int32)
    call class IntFn Program::MakeStatic()
    ldc.i4.2
    callvirt instance int32 IntFn::Invoke(int32)
    add
    ldc.i4.6
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0

    ldstr "value type"
    ldloca.s o
    ldc.i4.s 100
    stfld int32 Offset::by
    ldloc.s o
    box Offset
    ldftn instance int32 Offset::Apply(int32)
    newobj instance void IntFn::.ctor(object, native int)
    ldc.i4.s 11
    callvirt instance int32 IntFn::Invoke(int32)
    ldc.i4.s 111
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0

    ldstr "runtime constructor"
    ldloc.2
    ldloc.2
    ldvirtftn instance int32 Counter::Scale(int32)
    newobj instance void IntFn::.ctor(object, native int)
    ldc.i4.s 10
    callvirt instance int32 IntFn::Invoke(int32)
    ldc.i4.s 30
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0

    ldstr "runtime constructor after ldftn"
    ldc.i4.1
    call class IntFn Program::MakeApart(bool)
    ldc.i4.s 4
    callvirt instance int32 IntFn::Invoke(int32)
    ldc.i4.8
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0

    ldstr "null ldvirtftn"
    call int32 Program::NullVirtual()
    ldc.i4.1
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0

    ldstr "open virtual on null"
    call int32 Program::OpenVirtualOnNull()
    ldc.i4.1
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0

    ldstr "boxed override"
    ldc.i4.s 40
    call int32 Program::BoxedOverride(int32)
    ldc.i4.s 80
    call int32 Program::Check(string, int32, int32)
    ldloc.0
    add
    stloc.0

    call int32 Program::Multicast()
    ldloc.0
    add
    stloc.0

    ldloc.0
    ret
  }
}
