// Delegate calls in methods run optimised from their first call, where each
// call's arguments lie in an area of its own: a delegate call nested in the
// arguments of another call and of another delegate call, one in a loop with
// a value computed before it and read after it, targets that take the
// arguments as they are (static), with the delegate's target in place of
// the delegate (closed instance) and with the first argument as the
// receiver of a virtual call (open), a 24-byte value-type argument, a
// combined delegate (the last result returns, every target runs), and a
// null delegate (NullReferenceException). Each check that fails returns its
// own exit code.
// rows: plain interp interp-optimised interp-no-inline
// expect-stdout: delegate calls ok
// expect-exit: 100
.assembly extern System.Private.CoreLib {}
.assembly OptimisedDelegateCalls {}
.class public auto ansi sealed IntFn extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed {}
  .method public hidebysig newslot virtual instance int32 Invoke(int32 x) runtime managed {}
}
.class public auto ansi sealed OpenFn extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed {}
  .method public hidebysig newslot virtual instance int32 Invoke(class Shape s, int32 x) runtime managed {}
}
.class public auto ansi sealed TripleFn extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed {}
  .method public hidebysig newslot virtual instance int64 Invoke(int32 tag, valuetype Triple t) runtime managed {}
}
.class public sequential ansi sealed beforefieldinit Triple extends [System.Private.CoreLib]System.ValueType {
  .field public int64 a
  .field public int64 b
  .field public int32 c
}
.class public auto ansi beforefieldinit Shape extends [System.Private.CoreLib]System.Object {
  .field public int32 n
  .method public hidebysig specialname rtspecialname instance void .ctor(int32 n) cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0
    ldarg.1
    stfld int32 Shape::n
    ret
  }
  .method public hidebysig instance int32 Add(int32 x) cil managed noinlining {
    ldarg.0
    ldfld int32 Shape::n
    ldarg.1
    add
    ret
  }
  .method public hidebysig newslot virtual instance int32 Scale(int32 x) cil managed noinlining {
    ldarg.0
    ldfld int32 Shape::n
    ldarg.1
    mul
    ret
  }
}
.class public auto ansi beforefieldinit Square extends Shape {
  .method public hidebysig specialname rtspecialname instance void .ctor(int32 n) cil managed {
    ldarg.0
    ldarg.1
    call instance void Shape::.ctor(int32)
    ret
  }
  .method public hidebysig virtual instance int32 Scale(int32 x) cil managed noinlining {
    ldarg.0
    ldfld int32 Shape::n
    ldarg.1
    mul
    ldarg.1
    mul
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .field public static int32 runs
  .method public hidebysig static int32 Twice(int32 a) cil managed noinlining {
    ldsfld int32 Program::runs
    ldc.i4.1
    add
    stsfld int32 Program::runs
    ldarg.0
    ldc.i4.2
    mul
    ret
  }
  .method public hidebysig static int32 Add3(int32 a, int32 b, int32 c) cil managed noinlining {
    ldarg.0
    ldarg.1
    add
    ldarg.2
    add
    ret
  }
  .method public hidebysig static int64 Sum(int32 tag, valuetype Triple t) cil managed noinlining {
    ldarga.s t
    ldfld int64 Triple::a
    ldarga.s t
    ldfld int64 Triple::b
    add
    ldarga.s t
    ldfld int32 Triple::c
    conv.i8
    add
    ldarg.0
    conv.i8
    mul
    ret
  }
  // Add3(a, f(f(a)), a * 3): the inner delegate call runs while the outer
  // calls' first arguments are already computed.
  .method public hidebysig static int32 Nested(class IntFn f, int32 a) cil managed {
    ldarg.1
    ldarg.0
    ldarg.0
    ldarg.1
    callvirt instance int32 IntFn::Invoke(int32)
    callvirt instance int32 IntFn::Invoke(int32)
    ldarg.1
    ldc.i4.3
    mul
    call int32 Program::Add3(int32, int32, int32)
    ret
  }
  // The sum of i * 7 + f(i) for i below n: i * 7 is computed before the
  // call and added after it.
  .method public hidebysig static int32 InLoop(class IntFn f, int32 n) cil managed {
    .locals init (int32 i, int32 s)
    br.s test
  loop:
    ldloc.1
    ldloc.0
    ldc.i4.7
    mul
    ldarg.0
    ldloc.0
    callvirt instance int32 IntFn::Invoke(int32)
    add
    add
    stloc.1
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  test:
    ldloc.0
    ldarg.1
    blt.s loop
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Open(class OpenFn f, class Shape s, int32 x) cil managed {
    ldarg.0
    ldarg.1
    ldarg.2
    callvirt instance int32 OpenFn::Invoke(class Shape, int32)
    ldc.i4.1
    add
    ret
  }
  .method public hidebysig static int64 WithTriple(class TripleFn f, int64 a) cil managed {
    .locals init (valuetype Triple t)
    ldloca.s t
    ldarg.1
    stfld int64 Triple::a
    ldloca.s t
    ldarg.1
    ldc.i4.3
    conv.i8
    mul
    stfld int64 Triple::b
    ldloca.s t
    ldc.i4.s 11
    stfld int32 Triple::c
    ldarg.0
    ldc.i4.2
    ldloc.0
    callvirt instance int64 TripleFn::Invoke(int32, valuetype Triple)
    ret
  }
  // 1 when calling a null delegate throws NullReferenceException.
  .method public hidebysig static int32 CallsNull() cil managed {
    .locals init (int32 r)
    .try {
      ldnull
      ldc.i4.5
      callvirt instance int32 IntFn::Invoke(int32)
      stloc.0
      leave.s done
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldc.i4.1
      stloc.0
      leave.s done
    }
  done:
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (class IntFn twice, class Shape shape, class IntFn both)
    ldnull
    ldftn int32 Program::Twice(int32)
    newobj instance void IntFn::.ctor(object, native int)
    stloc.0
    ldc.i4.s 40
    newobj instance void Shape::.ctor(int32)
    stloc.1
    // 5 + 20 + 15
    ldloc.0
    ldc.i4.5
    call int32 Program::Nested(class IntFn, int32)
    ldc.i4.s 40
    beq.s c2
    ldc.i4.1
    ret
  c2:
    // Closed over shape: 5 + (40 + (40 + 5)) + 15
    ldloc.1
    ldftn instance int32 Shape::Add(int32)
    newobj instance void IntFn::.ctor(object, native int)
    ldc.i4.5
    call int32 Program::Nested(class IntFn, int32)
    ldc.i4.s 105
    beq.s c3
    ldc.i4.2
    ret
  c3:
    // 7 * 45 + 2 * 45
    ldloc.0
    ldc.i4.s 10
    call int32 Program::InLoop(class IntFn, int32)
    ldc.i4 405
    beq.s c4
    ldc.i4.3
    ret
  c4:
    // Square's override: 40 * 3 * 3 + 1
    ldnull
    ldftn instance int32 Shape::Scale(int32)
    newobj instance void OpenFn::.ctor(object, native int)
    ldc.i4.s 40
    newobj instance void Square::.ctor(int32)
    ldc.i4.3
    call int32 Program::Open(class OpenFn, class Shape, int32)
    ldc.i4 361
    beq.s c5
    ldc.i4.4
    ret
  c5:
    // (1000 + 3000 + 11) * 2
    ldnull
    ldftn int64 Program::Sum(int32, valuetype Triple)
    newobj instance void TripleFn::.ctor(object, native int)
    ldc.i4 1000
    conv.i8
    call int64 Program::WithTriple(class TripleFn, int64)
    ldc.i4 8022
    conv.i8
    beq.s c6
    ldc.i4.5
    ret
  c6:
    // Twice, then shape.Add: both run, the last result returns.
    ldloc.0
    ldloc.1
    ldftn instance int32 Shape::Add(int32)
    newobj instance void IntFn::.ctor(object, native int)
    call class [System.Private.CoreLib]System.Delegate [System.Private.CoreLib]System.Delegate::Combine(class [System.Private.CoreLib]System.Delegate, class [System.Private.CoreLib]System.Delegate)
    castclass IntFn
    stloc.2
    ldc.i4.0
    stsfld int32 Program::runs
    ldloc.2
    ldc.i4.2
    call int32 Program::InLoop(class IntFn, int32)
    // (0 + 40) + (7 + 41)
    ldc.i4.s 88
    bne.un.s f7
    ldsfld int32 Program::runs
    ldc.i4.2
    beq.s c8
  f7:
    ldc.i4.7
    ret
  c8:
    call int32 Program::CallsNull()
    ldc.i4.1
    beq.s c9
    ldc.i4.8
    ret
  c9:
    ldstr "delegate calls ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.s 100
    ret
  }
}
