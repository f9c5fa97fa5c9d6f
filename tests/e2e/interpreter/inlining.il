// Small callees that an optimised interpreter copy inlines, with the same
// results whether they are inlined or called: arguments and returns of
// every width, a value type's `this`, a sealed class's virtual method on a
// null receiver, a closed generic method, a body that throws into the
// caller's handler, locals that start at zero on every entry, nested
// inlining and recursion. The rows run every method optimised from its
// first call, with inlining on and off.
// rows: plain interp interp-optimised interp-no-inline
// expect-stdout: inlined calls ok
// expect-exit: 100
.assembly extern System.Private.CoreLib {}
.assembly Inlining {}
.class public sequential ansi sealed beforefieldinit Counter extends [System.Private.CoreLib]System.ValueType {
  .field public int32 n
  .method public hidebysig instance void Bump(int32 by) cil managed {
    ldarg.0
    ldarg.0
    ldfld int32 Counter::n
    ldarg.1
    add
    stfld int32 Counter::n
    ret
  }
}
.class public sequential ansi sealed beforefieldinit Pair extends [System.Private.CoreLib]System.ValueType {
  .field public int64 a
  .field public int64 b
}
.class public auto ansi beforefieldinit Shape extends [System.Private.CoreLib]System.Object {
  .method public hidebysig newslot virtual instance int32 Sides() cil managed { ldc.i4.0 ret }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi sealed beforefieldinit Square extends Shape {
  .method public hidebysig virtual instance int32 Sides() cil managed { ldc.i4.4 ret }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void Shape::.ctor()
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public static int32 Add(int32 a, int32 b) cil managed { ldarg.0 ldarg.1 add ret }
  .method public static uint8 Low(int32 a) cil managed { ldarg.0 ret }
  .method public static float64 Half(float32 a) cil managed { ldarg.0 ldc.r4 0.5 mul ret }
  .method public static valuetype Pair Make(int64 a, int64 b) cil managed {
    .locals init (valuetype Pair p)
    ldloca.s p
    ldarg.0
    stfld int64 Pair::a
    ldloca.s p
    ldarg.1
    stfld int64 Pair::b
    ldloc.0
    ret
  }
  .method public static !!T Pick<T>(bool first, !!T a, !!T b) cil managed {
    ldarg.0
    brfalse.s second
    ldarg.1
    ret
  second:
    ldarg.2
    ret
  }
  // Its local is zero again on every entry.
  .method public static int32 Fresh(int32 a) cil managed {
    .locals init (int32 acc)
    ldloc.0
    ldarg.0
    add
    stloc.0
    ldloc.0
    ret
  }
  .method public static int32 Positive(int32 a) cil managed {
    ldarg.0
    ldc.i4.0
    bgt.s ok
    newobj instance void [System.Private.CoreLib]System.ArgumentException::.ctor()
    throw
  ok:
    ldarg.0
    ret
  }
  .method public static int32 Inner(int32 a) cil managed { ldarg.0 ldc.i4.3 mul ret }
  .method public static int32 Outer(int32 a) cil managed { ldarg.0 call int32 Program::Inner(int32) ldc.i4.1 add ret }
  .method public static int32 Fib(int32 n) cil managed {
    ldarg.0
    ldc.i4.2
    bge.s more
    ldarg.0
    ret
  more:
    ldarg.0
    ldc.i4.1
    sub
    call int32 Program::Fib(int32)
    ldarg.0
    ldc.i4.2
    sub
    call int32 Program::Fib(int32)
    add
    ret
  }
  .method public static int32 SidesOf(class Square s) cil managed {
    .locals init (int32 r)
    .try {
      ldarg.0
      callvirt instance int32 Shape::Sides()
      stloc.0
      leave.s done
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldc.i4.m1
      stloc.0
      leave.s done
    }
  done:
    ldloc.0
    ret
  }
  .method public static int32 Guarded(int32 a) cil managed {
    .locals init (int32 r)
    .try {
      ldarg.0
      call int32 Program::Positive(int32)
      stloc.0
      leave.s done
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      ldc.i4.s -2
      stloc.0
      leave.s done
    }
  done:
    ldloc.0
    ret
  }
  // Sums the results of every case over a loop, so that each caller runs
  // often; the result is compared with the sum the cases must give.
  .method public static int64 Run() cil managed {
    .locals init (int32 i, int64 sum, valuetype Counter c, valuetype Pair p)
  next:
    ldloc.0
    ldc.i4 200
    bge done
    // 2i + 1
    ldloc.1
    ldloc.0
    ldloc.0
    ldc.i4.1
    call int32 Program::Add(int32, int32)
    call int32 Program::Add(int32, int32)
    conv.i8
    add
    stloc.1
    // (i + 250) mod 256
    ldloc.1
    ldloc.0
    ldc.i4 250
    add
    call uint8 Program::Low(int32)
    conv.u8
    add
    stloc.1
    ldloca.s c
    ldloc.0
    call instance void Counter::Bump(int32)
    // i + 7
    ldloc.1
    ldloc.0
    ldc.i4.7
    call int32 Program::Fresh(int32)
    add
    conv.i8
    add
    stloc.1
    ldloc.1
    ldloc.0
    conv.r4
    call float64 Program::Half(float32)
    conv.i8
    add
    stloc.1
    ldloc.0
    conv.i8
    ldc.i8 1000
    call valuetype Pair Program::Make(int64, int64)
    stloc.3
    ldloc.1
    ldloca.s p
    ldfld int64 Pair::b
    add
    ldloca.s p
    ldfld int64 Pair::a
    sub
    stloc.1
    ldloc.1
    ldloc.0
    ldc.i4.1
    and
    ldc.i4.3
    ldc.i4.5
    call !!0 Program::Pick<int32>(bool, !!0, !!0)
    conv.i8
    add
    stloc.1
    ldloc.1
    ldloc.0
    call int32 Program::Outer(int32)
    conv.i8
    add
    stloc.1
    ldloc.1
    ldloc.0
    ldc.i4.3
    rem
    ldc.i4.1
    sub
    call int32 Program::Guarded(int32)
    conv.i8
    add
    stloc.1
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br next
  done:
    ldloc.1
    ldloca.s c
    ldfld int32 Counter::n
    conv.i8
    add
    newobj instance void Square::.ctor()
    call int32 Program::SidesOf(class Square)
    conv.i8
    add
    ldnull
    call int32 Program::SidesOf(class Square)
    conv.i8
    add
    ldc.i4.s 15
    call int32 Program::Fib(int32)
    conv.i8
    add
    ret
  }
  .method public static int32 Main() cil managed {
    .entrypoint
    // Over i = 0..199: (2i+1) + ((i+250) mod 256) + (i+7) + floor(i/2)
    // + (1000 - i) + (5 if i is even, else 3) + (3i+1) + (1 if i mod 3 = 2,
    // else -2); then the counter (the sum of i), 4, -1 and Fib(15).
    call int64 Program::Run()
    ldc.i8 352547
    bne.un.s bad
    ldstr "inlined calls ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.s 100
    ret
  bad:
    ldc.i4.1
    ret
  }
}
