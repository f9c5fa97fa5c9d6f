// Calls with the tail. prefix: a method that counts down a million times by
// calling itself, two methods of different frame sizes and argument counts
// that call each other, and a tail call from a method with locals to one
// with more arguments; each result is the last callee's. Virtual methods
// count down by tail callvirt: the override for the object's class (once
// per step for a Counter, twice for a Doubler reached through Counter's
// method), through an interface, and by a boxed value type that boxes
// itself again at each step. None of them may grow the stack with the
// count.
// rows: plain gc-debug no-inline interp interp-optimised interp-no-inline
// expect-exit: 100
// expect-stdout: self 1000000
// expect-stdout: mutual ok
// expect-stdout: virtual 100000
// expect-stdout: override 200000
// expect-stdout: interface 100000
// expect-stdout: value type 100000
.assembly extern System.Private.CoreLib {}
.assembly TailCalls {}
.class interface public abstract auto ansi ICounter {
  .method public hidebysig newslot abstract virtual instance int64 Down(int32 n, int64 acc) cil managed {}
}
.class public auto ansi beforefieldinit Counter extends [System.Private.CoreLib]System.Object implements ICounter {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig newslot virtual instance int64 Count(int32 n, int64 acc) cil managed noinlining {
    ldarg.1
    brtrue.s MORE
    ldarg.2
    ret
  MORE:
    ldarg.0
    ldarg.1
    ldc.i4.1
    sub
    ldarg.2
    ldc.i8 1
    add
    tail.
    callvirt instance int64 Counter::Count(int32, int64)
    ret
  }
  .method public hidebysig newslot virtual final instance int64 Down(int32 n, int64 acc) cil managed noinlining {
    .override ICounter::Down
    ldarg.1
    brtrue.s MORE
    ldarg.2
    ret
  MORE:
    ldarg.0
    ldarg.1
    ldc.i4.1
    sub
    ldarg.2
    ldc.i8 1
    add
    tail.
    callvirt instance int64 ICounter::Down(int32, int64)
    ret
  }
}
.class public auto ansi beforefieldinit Doubler extends Counter {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void Counter::.ctor()
    ret
  }
  .method public hidebysig virtual instance int64 Count(int32 n, int64 acc) cil managed noinlining {
    ldarg.1
    brtrue.s MORE
    ldarg.2
    ret
  MORE:
    ldarg.0
    ldarg.1
    ldc.i4.1
    sub
    ldarg.2
    ldc.i8 2
    add
    tail.
    callvirt instance int64 Counter::Count(int32, int64)
    ret
  }
}
.class public sequential ansi sealed beforefieldinit Step extends [System.Private.CoreLib]System.ValueType implements ICounter {
  .field public int64 size
  .method public hidebysig newslot virtual final instance int64 Down(int32 n, int64 acc) cil managed noinlining {
    .override ICounter::Down
    ldarg.1
    brtrue.s MORE
    ldarg.2
    ret
  MORE:
    ldarg.0
    ldobj Step
    box Step
    ldarg.1
    ldc.i4.1
    sub
    ldarg.2
    ldarg.0
    ldfld int64 Step::size
    add
    tail.
    callvirt instance int64 ICounter::Down(int32, int64)
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int64 Count(int32 n, int64 acc) cil managed noinlining {
    ldarg.0
    brtrue.s MORE
    ldarg.1
    ret
  MORE:
    ldarg.0
    ldc.i4.1
    sub
    ldarg.1
    ldc.i8 1
    add
    tail.
    call int64 Program::Count(int32, int64)
    ret
  }
  // Even and odd steps alternate between a small frame and a larger one.
  .method public hidebysig static int64 Even(int32 n, int64 acc) cil managed noinlining {
    ldarg.0
    brtrue.s MORE
    ldarg.1
    ret
  MORE:
    ldarg.0
    ldc.i4.1
    sub
    ldarg.1
    ldc.i8 2
    add
    ldc.i4.3
    ldc.i4.4
    tail.
    call int64 Program::Odd(int32, int64, int32, int32)
    ret
  }
  .method public hidebysig static int64 Odd(int32 n, int64 acc, int32 x, int32 y) cil managed noinlining {
    .locals init (int64 a, int64 b, int64 c, int64 d)
    ldarg.2
    ldarg.3
    add
    conv.i8
    stloc.0
    ldloc.0
    ldc.i8 7
    bne.un BAD
    ldarg.0
    ldc.i4.1
    sub
    ldarg.1
    ldc.i8 1
    add
    tail.
    call int64 Program::Even(int32, int64)
    ret
  BAD:
    ldc.i8 -1
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (valuetype Step step)
    ldc.i4 1000000
    ldc.i8 0
    call int64 Program::Count(int32, int64)
    ldc.i8 1000000
    bne.un BAD
    ldstr "self 1000000\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4 300000
    ldc.i8 0
    call int64 Program::Even(int32, int64)
    ldc.i8 450000
    bne.un BAD
    ldstr "mutual ok\n"
    call void Vexa.TestHost::Write(string)
    newobj instance void Counter::.ctor()
    ldc.i4 100000
    ldc.i8 0
    callvirt instance int64 Counter::Count(int32, int64)
    ldc.i8 100000
    bne.un BAD
    ldstr "virtual 100000\n"
    call void Vexa.TestHost::Write(string)
    newobj instance void Doubler::.ctor()
    ldc.i4 100000
    ldc.i8 0
    callvirt instance int64 Counter::Count(int32, int64)
    ldc.i8 200000
    bne.un BAD
    ldstr "override 200000\n"
    call void Vexa.TestHost::Write(string)
    newobj instance void Counter::.ctor()
    ldc.i4 100000
    ldc.i8 0
    callvirt instance int64 ICounter::Down(int32, int64)
    ldc.i8 100000
    bne.un BAD
    ldstr "interface 100000\n"
    call void Vexa.TestHost::Write(string)
    ldloca.s step
    ldc.i8 1
    stfld int64 Step::size
    ldloc.0
    box Step
    ldc.i4 100000
    ldc.i8 0
    callvirt instance int64 ICounter::Down(int32, int64)
    ldc.i8 100000
    bne.un BAD
    ldstr "value type 100000\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.s 100
    ret
  BAD:
    ldc.i4.1
    ret
  }
}
