// Vararg calls: the callee walks its variable arguments with an ArgIterator
// built from `arglist`. Arguments of every width (a float32 between wider
// ones, a struct, an object), none at all, the iterator's type query and
// its search by type, an instance method, a fixed argument after the
// variable part was read, and a read past the end.
// expect-exit: 100
// expect-stdout: mixed ok
// expect-stdout: empty ok
// expect-stdout: types ok
// expect-stdout: by type ok
// expect-stdout: instance ok
// expect-stdout: past the end ok
.assembly extern System.Private.CoreLib {}
.assembly Varargs {}
.class public sequential ansi sealed beforefieldinit Pair extends [System.Private.CoreLib]System.ValueType {
  .field public int32 a
  .field public int64 b
  .field public int32 c
}
.class public auto ansi beforefieldinit Counter extends [System.Private.CoreLib]System.Object {
  .field public int32 base
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  // base + the sum of the int32 arguments.
  .method public hidebysig instance vararg int32 Add() cil managed noinlining {
    .locals init (valuetype [System.Private.CoreLib]System.ArgIterator it, int32 total)
    ldarg.0
    ldfld int32 Counter::base
    stloc.1
    ldloca.s it
    arglist
    call instance void [System.Private.CoreLib]System.ArgIterator::.ctor(valuetype [System.Private.CoreLib]System.RuntimeArgumentHandle)
  LOOP:
    ldloca.s it
    call instance int32 [System.Private.CoreLib]System.ArgIterator::GetRemainingCount()
    brfalse.s DONE
    ldloc.1
    ldloca.s it
    call instance typedref [System.Private.CoreLib]System.ArgIterator::GetNextArg()
    refanyval [System.Private.CoreLib]System.Int32
    ldind.i4
    add
    stloc.1
    br.s LOOP
  DONE:
    ldloc.1
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Report(string name, bool good) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brfalse.s BAD
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  BAD:
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // Reads (int32, float32, int64, Pair, string, float64) and folds them into
  // one number; `scale` is the fixed argument, read after the list.
  .method public hidebysig static vararg float64 Mixed(int32 scale) cil managed noinlining {
    .locals init (valuetype [System.Private.CoreLib]System.ArgIterator it, float64 sum, valuetype Pair p, string s)
    ldloca.s it
    arglist
    call instance void [System.Private.CoreLib]System.ArgIterator::.ctor(valuetype [System.Private.CoreLib]System.RuntimeArgumentHandle)
    ldloca.s it
    call instance int32 [System.Private.CoreLib]System.ArgIterator::GetRemainingCount()
    ldc.i4.6
    beq.s COUNT_OK
    ldc.r8 -1
    ret
  COUNT_OK:
    ldloca.s it
    call instance typedref [System.Private.CoreLib]System.ArgIterator::GetNextArg()
    refanyval [System.Private.CoreLib]System.Int32
    ldind.i4
    conv.r8
    stloc.1
    ldloc.1
    ldloca.s it
    call instance typedref [System.Private.CoreLib]System.ArgIterator::GetNextArg()
    refanyval [System.Private.CoreLib]System.Single
    ldind.r4
    conv.r8
    add
    stloc.1
    ldloc.1
    ldloca.s it
    call instance typedref [System.Private.CoreLib]System.ArgIterator::GetNextArg()
    refanyval [System.Private.CoreLib]System.Int64
    ldind.i8
    conv.r8
    add
    stloc.1
    ldloca.s it
    call instance typedref [System.Private.CoreLib]System.ArgIterator::GetNextArg()
    refanyval Pair
    ldobj Pair
    stloc.2
    ldloc.1
    ldloc.2
    ldfld int32 Pair::a
    ldloc.2
    ldfld int64 Pair::b
    conv.i4
    add
    ldloc.2
    ldfld int32 Pair::c
    add
    conv.r8
    add
    stloc.1
    ldloca.s it
    call instance typedref [System.Private.CoreLib]System.ArgIterator::GetNextArg()
    refanyval [System.Private.CoreLib]System.String
    ldind.ref
    stloc.3
    ldloc.1
    ldloc.3
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    conv.r8
    add
    stloc.1
    ldloc.1
    ldloca.s it
    call instance typedref [System.Private.CoreLib]System.ArgIterator::GetNextArg()
    refanyval [System.Private.CoreLib]System.Double
    ldind.r8
    add
    ldarg.0
    conv.r8
    mul
    ret
  }
  .method public hidebysig static vararg int32 Count() cil managed noinlining {
    .locals init (valuetype [System.Private.CoreLib]System.ArgIterator it)
    ldloca.s it
    arglist
    call instance void [System.Private.CoreLib]System.ArgIterator::.ctor(valuetype [System.Private.CoreLib]System.RuntimeArgumentHandle)
    ldloca.s it
    call instance int32 [System.Private.CoreLib]System.ArgIterator::GetRemainingCount()
    ret
  }
  // True when the arguments' types are int64 then string.
  .method public hidebysig static vararg bool Types() cil managed noinlining {
    .locals init (valuetype [System.Private.CoreLib]System.ArgIterator it)
    ldloca.s it
    arglist
    call instance void [System.Private.CoreLib]System.ArgIterator::.ctor(valuetype [System.Private.CoreLib]System.RuntimeArgumentHandle)
    ldloca.s it
    call instance valuetype [System.Private.CoreLib]System.RuntimeTypeHandle [System.Private.CoreLib]System.ArgIterator::GetNextArgType()
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldtoken [System.Private.CoreLib]System.Int64
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    bne.un.s BAD
    ldloca.s it
    call instance typedref [System.Private.CoreLib]System.ArgIterator::GetNextArg()
    pop
    ldloca.s it
    call instance valuetype [System.Private.CoreLib]System.RuntimeTypeHandle [System.Private.CoreLib]System.ArgIterator::GetNextArgType()
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldtoken [System.Private.CoreLib]System.String
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  // The first float64 argument, the int32 ones before it skipped.
  .method public hidebysig static vararg float64 FirstDouble() cil managed noinlining {
    .locals init (valuetype [System.Private.CoreLib]System.ArgIterator it)
    ldloca.s it
    arglist
    call instance void [System.Private.CoreLib]System.ArgIterator::.ctor(valuetype [System.Private.CoreLib]System.RuntimeArgumentHandle)
    ldloca.s it
    ldtoken [System.Private.CoreLib]System.Double
    call instance typedref [System.Private.CoreLib]System.ArgIterator::GetNextArg(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    refanyval [System.Private.CoreLib]System.Double
    ldind.r8
    ret
  }
  // Reads one argument more than it was given: InvalidOperationException.
  .method public hidebysig static vararg bool PastTheEnd() cil managed noinlining {
    .locals init (valuetype [System.Private.CoreLib]System.ArgIterator it, bool thrown)
    ldloca.s it
    arglist
    call instance void [System.Private.CoreLib]System.ArgIterator::.ctor(valuetype [System.Private.CoreLib]System.RuntimeArgumentHandle)
    .try {
      ldloca.s it
      call instance typedref [System.Private.CoreLib]System.ArgIterator::GetNextArg()
      pop
      ldloca.s it
      call instance typedref [System.Private.CoreLib]System.ArgIterator::GetNextArg()
      pop
      leave.s AFTER
    } catch [System.Private.CoreLib]System.InvalidOperationException {
      pop
      ldc.i4.1
      stloc.1
      leave.s AFTER
    }
  AFTER:
    ldloc.1
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 10
    .locals init (int32 bad, valuetype Pair p, class Counter c)
    ldloca.s p
    ldc.i4.s 3
    stfld int32 Pair::a
    ldloca.s p
    ldc.i4.s 4
    conv.i8
    stfld int64 Pair::b
    ldloca.s p
    ldc.i4.s 5
    stfld int32 Pair::c
    // ((1 + 0.5 + 1000 + 12 + 3 + 0.25) * 2) = 2033.5
    ldstr "mixed"
    ldc.i4.2
    ldc.i4.1
    ldc.r4 0.5
    ldc.i8 1000
    ldloc.1
    ldstr "abc"
    ldc.r8 0.25
    call vararg float64 Program::Mixed(int32, ..., int32, float32, int64, valuetype Pair, string, float64)
    ldc.r8 2033.5
    ceq
    call int32 Program::Report(string, bool)
    ldloc.0
    add
    stloc.0
    ldstr "empty"
    call vararg int32 Program::Count()
    ldc.i4.0
    ceq
    call int32 Program::Report(string, bool)
    ldloc.0
    add
    stloc.0
    ldstr "types"
    ldc.i8 7
    ldstr "x"
    call vararg bool Program::Types(..., int64, string)
    call int32 Program::Report(string, bool)
    ldloc.0
    add
    stloc.0
    ldstr "by type"
    ldc.i4.1
    ldc.i4.2
    ldc.r8 6.5
    ldc.r8 9.5
    call vararg float64 Program::FirstDouble(..., int32, int32, float64, float64)
    ldc.r8 6.5
    ceq
    call int32 Program::Report(string, bool)
    ldloc.0
    add
    stloc.0
    newobj instance void Counter::.ctor()
    stloc.2
    ldloc.2
    ldc.i4.s 40
    stfld int32 Counter::base
    ldstr "instance"
    ldloc.2
    ldc.i4.1
    ldc.i4.s 10
    ldc.i4.s 50
    callvirt instance vararg int32 Counter::Add(..., int32, int32, int32)
    ldc.i4.s 101
    ceq
    call int32 Program::Report(string, bool)
    ldloc.0
    add
    stloc.0
    ldstr "past the end"
    ldc.i4.1
    call vararg bool Program::PastTheEnd(..., int32)
    call int32 Program::Report(string, bool)
    ldloc.0
    add
    stloc.0
    ldloc.0
    brtrue.s FAIL
    ldc.i4.s 100
    ret
  FAIL:
    ldc.i4.1
    ret
  }
}
