// Interpreted methods (class C.Run) that call out of the interpreter: into
// methods of the class the test names with "jit=" (C.Compiled, run as
// compiled code) and into platform invokes of the library "interp-native",
// which the test resolves to functions of its own binary. Each returns a
// value that shows every argument arrived and the result came back whole.
.assembly extern System.Private.CoreLib {}
.assembly InterpCalls {}
.namespace C {
  .class public sequential ansi sealed Pair extends [System.Private.CoreLib]System.ValueType {
    .field public int32 a
    .field public int64 b
  }
  .class public auto ansi beforefieldinit Compiled extends [System.Private.CoreLib]System.Object {
    .field public int32 factor
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 factor) cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ldarg.0
      ldarg.1
      stfld int32 C.Compiled::factor
      ret
    }
    .method public static int32 AddInts(int32 a, int32 b) cil managed {
      ldarg.0
      ldarg.1
      add
      ret
    }
    // a * 1000 + b + c as a double: the three kinds of argument in order.
    .method public static float64 Mix(int64 a, float64 b, int32 c) cil managed {
      ldarg.0
      conv.r8
      ldc.r8 1000
      mul
      ldarg.1
      add
      ldarg.2
      conv.r8
      add
      ret
    }
    .method public static float32 Half(float32 x) cil managed {
      ldarg.0
      ldc.r4 0.5
      mul
      ret
    }
    .method public static int8 MinusOne() cil managed {
      ldc.i4.m1
      ret
    }
    .method public static uint8 AllOnes() cil managed {
      ldc.i4 255
      ret
    }
    .method public static int16 Short(int32 x) cil managed {
      ldarg.0
      conv.i2
      ret
    }
    .method public static valuetype C.Pair MakePair(int32 a, int64 b) cil managed {
      .locals init (valuetype C.Pair p)
      ldloca.s p
      ldarg.0
      stfld int32 C.Pair::a
      ldloca.s p
      ldarg.1
      stfld int64 C.Pair::b
      ldloc.0
      ret
    }
    .method public static int64 SumPair(valuetype C.Pair p, int32 extra) cil managed {
      ldarga.s p
      ldfld int32 C.Pair::a
      conv.i8
      ldarga.s p
      ldfld int64 C.Pair::b
      add
      ldarg.1
      conv.i8
      add
      ret
    }
    .method public static int32 Length(string s) cil managed {
      ldarg.0
      callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
      ret
    }
    .method public static object Second(object a, object b) cil managed {
      ldarg.1
      ret
    }
    .method public static void Store(int32& target, int32 v) cil managed {
      ldarg.0
      ldarg.1
      stind.i4
      ret
    }
    .method public hidebysig instance int32 Scale(int32 x) cil managed {
      ldarg.0
      ldfld int32 C.Compiled::factor
      ldarg.1
      mul
      ret
    }
    .method public hidebysig newslot virtual instance int32 Kind() cil managed {
      ldc.i4.1
      ret
    }
    .method public static int32 Throws() cil managed {
      newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor()
      throw
    }
    .method public static int32 InvokeIntFn(class C.IntFn f, int32 x) cil managed {
      ldarg.0
      ldarg.1
      callvirt instance int32 C.IntFn::Invoke(int32)
      ret
    }
    .method public static int32 Ten(int32 a, int32 b, int32 c, int32 d, int32 e, int32 f, int32 g, int32 h,
                                    int32 i, int32 j) cil managed {
      ldarg.0
      ldarg.1
      ldc.i4.s 10
      mul
      add
      ldarg.2
      ldc.i4.s 100
      mul
      add
      ldarg.3
      ldc.i4 1000
      mul
      add
      ldarg.s e
      ldarg.s f
      add
      ldarg.s g
      add
      ldarg.s h
      add
      ldarg.s i
      add
      ldarg.s j
      add
      ldc.i4 10000
      mul
      add
      ret
    }
  }
  // An interpreted subclass: the override reached through the vtable runs
  // in the interpreter, the base method as compiled code.
  .class public auto ansi beforefieldinit Derived extends C.Compiled {
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 factor) cil managed {
      ldarg.0
      ldarg.1
      call instance void C.Compiled::.ctor(int32)
      ret
    }
    .method public hidebysig virtual instance int32 Kind() cil managed {
      ldc.i4.2
      ret
    }
  }
  .class public auto ansi abstract sealed Natives extends [System.Private.CoreLib]System.Object {
    .method public static pinvokeimpl("interp-native" as "native_add" cdecl) int32 Add(int32 a, int32 b) preservesig {}
    .method public static pinvokeimpl("interp-native" as "native_mul64" cdecl) int64 Mul64(int64 a, int64 b) preservesig {}
    .method public static pinvokeimpl("interp-native" as "native_scale" cdecl) float64 Scale(float64 x, int32 by) preservesig {}
    .method public static pinvokeimpl("interp-native" as "native_pair_sum" cdecl) int64 PairSum(valuetype C.Pair p) preservesig {}
    .method public static pinvokeimpl("interp-native" as "native_make_pair" cdecl) valuetype C.Pair MakePair(int32 a, int64 b) preservesig {}
    .method public static pinvokeimpl("interp-native" as "native_negate_byte" cdecl) uint8 NegateByte(uint8 b) preservesig {}
    .method public static pinvokeimpl("interp-native" as "native_missing" cdecl) int32 Missing() preservesig {}
  }
  // Internal calls the tests register: each answers 1 when the thread runs
  // GC-unsafe (as managed code does), 0 when it is in a GC-safe region.
  .class public auto ansi abstract sealed ThreadModes extends [System.Private.CoreLib]System.Object {
    .method public static int32 OwnState() cil managed internalcall {}
    .method public static int32 ForeignState() cil managed internalcall {}
  }
  .class public auto ansi abstract sealed Run extends [System.Private.CoreLib]System.Object {
    // Three user breakpoints: two instructions (one inside a loop's first
    // pass) and Debugger.Break.
    .method public static int32 Breaks() cil managed {
      .locals init (int32 i)
      break
      call void [System.Private.CoreLib]System.Diagnostics.Debugger::Break()
    again:
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      ldloc.0
      ldc.i4.1
      bne.un.s done
      break
      br.s again
    done:
      ldloc.0
      ldc.i4.5
      add
      ret
    }
    .method public static int32 AddInts(int32 a, int32 b) cil managed {
      ldarg.0
      ldarg.1
      call int32 C.Compiled::AddInts(int32, int32)
      ret
    }
    .method public static float64 Mix() cil managed {
      ldc.i4.7
      conv.i8
      ldc.r8 0.25
      ldc.i4.3
      call float64 C.Compiled::Mix(int64, float64, int32)
      ret
    }
    .method public static float32 Half() cil managed {
      ldc.r4 3
      call float32 C.Compiled::Half(float32)
      ret
    }
    .method public static int32 MinusOne() cil managed {
      call int8 C.Compiled::MinusOne()
      ret
    }
    .method public static int32 AllOnes() cil managed {
      call uint8 C.Compiled::AllOnes()
      ret
    }
    .method public static int32 Short() cil managed {
      ldc.i4 0x18000
      call int16 C.Compiled::Short(int32)
      ret
    }
    // The struct made by compiled code and summed by compiled code, with an
    // interpreted read of its fields between.
    .method public static int64 Pairs() cil managed {
      .locals init (valuetype C.Pair p)
      ldc.i4.5
      ldc.i8 0x700000000
      call valuetype C.Pair C.Compiled::MakePair(int32, int64)
      stloc.0
      ldloc.0
      ldc.i4.s 11
      call int64 C.Compiled::SumPair(valuetype C.Pair, int32)
      ldloca.s p
      ldfld int32 C.Pair::a
      conv.i8
      add
      ret
    }
    .method public static int32 Length() cil managed {
      ldstr "interp"
      call int32 C.Compiled::Length(string)
      ret
    }
    .method public static int32 SecondIsSame() cil managed {
      .locals init (object o)
      newobj instance void [System.Private.CoreLib]System.Object::.ctor()
      stloc.0
      ldnull
      ldloc.0
      call object C.Compiled::Second(object, object)
      ldloc.0
      ceq
      ret
    }
    .method public static int32 ThroughReference() cil managed {
      .locals init (int32 v)
      ldloca.s v
      ldc.i4.s 77
      call void C.Compiled::Store(int32&, int32)
      ldloc.0
      ret
    }
    .method public static int32 Instance() cil managed {
      ldc.i4.6
      newobj instance void C.Compiled::.ctor(int32)
      ldc.i4.7
      call instance int32 C.Compiled::Scale(int32)
      ret
    }
    // Kind through the vtable: the base runs compiled, the override interpreted.
    .method public static int32 Virtual() cil managed {
      ldc.i4.1
      newobj instance void C.Compiled::.ctor(int32)
      callvirt instance int32 C.Compiled::Kind()
      ldc.i4.s 10
      mul
      ldc.i4.1
      newobj instance void C.Derived::.ctor(int32)
      callvirt instance int32 C.Compiled::Kind()
      add
      ret
    }
    // The same through a tail call: either override takes the frame over,
    // the one calls would reach as compiled code interpreted there.
    .method public static int32 TailKind(class C.Compiled c) cil managed {
      ldarg.0
      tail. callvirt instance int32 C.Compiled::Kind()
      ret
    }
    .method public static int32 TailVirtual() cil managed {
      ldc.i4.1
      newobj instance void C.Compiled::.ctor(int32)
      call int32 C.Run::TailKind(class C.Compiled)
      ldc.i4.s 10
      mul
      ldc.i4.1
      newobj instance void C.Derived::.ctor(int32)
      call int32 C.Run::TailKind(class C.Compiled)
      add
      ret
    }
    .method public static int32 NullThis() cil managed {
      ldnull
      ldc.i4.1
      call instance int32 C.Compiled::Scale(int32)
      ret
    }
    .method public static int32 Throws() cil managed {
      call int32 C.Compiled::Throws()
      ret
    }
    .method public static int32 Ten() cil managed {
      .maxstack 10
      ldc.i4.1
      ldc.i4.2
      ldc.i4.3
      ldc.i4.4
      ldc.i4.5
      ldc.i4.6
      ldc.i4.7
      ldc.i4.8
      ldc.i4.s 9
      ldc.i4.s 10
      call int32 C.Compiled::Ten(int32, int32, int32, int32, int32, int32, int32, int32, int32, int32)
      ret
    }
    .method public static int32 NativeAdd(int32 a, int32 b) cil managed {
      ldarg.0
      ldarg.1
      call int32 C.Natives::Add(int32, int32)
      ret
    }
    .method public static int64 NativeMul64() cil managed {
      ldc.i8 0x100000001
      ldc.i8 3
      call int64 C.Natives::Mul64(int64, int64)
      ret
    }
    .method public static float64 NativeScale() cil managed {
      ldc.r8 1.5
      ldc.i4.4
      call float64 C.Natives::Scale(float64, int32)
      ret
    }
    .method public static int64 NativePairs() cil managed {
      .locals init (valuetype C.Pair p)
      ldc.i4.3
      ldc.i8 0x900000000
      call valuetype C.Pair C.Natives::MakePair(int32, int64)
      stloc.0
      ldloc.0
      call int64 C.Natives::PairSum(valuetype C.Pair)
      ret
    }
    .method public static int32 NativeByte() cil managed {
      ldc.i4.1
      call uint8 C.Natives::NegateByte(uint8)
      ret
    }
    // Indirect calls of native functions through unmanaged pointers.
    .method public static int32 NativeIndirectAdd(native int fn) cil managed {
      ldc.i4 1000
      ldc.i4 234
      ldarg.0
      calli unmanaged cdecl int32(int32, int32)
      ret
    }
    // Eight integers, a double and a float: two integers go on the stack.
    .method public static float64 NativeIndirectMany(native int fn) cil managed {
      .maxstack 11
      ldc.i8 1
      ldc.i8 2
      ldc.i8 3
      ldc.i8 4
      ldc.i8 5
      ldc.i8 6
      ldc.i8 0x10000000000
      ldc.i8 8
      ldc.r8 0.5
      ldc.r4 0.25
      ldarg.0
      calli unmanaged cdecl float64(int64, int64, int64, int64, int64, int64, int64, int64, float64, float32)
      ret
    }
    .method public static int32 NativeIndirectNarrow(native int fn) cil managed {
      ldc.i4.s -2
      ldarg.0
      calli unmanaged cdecl int8(int8)
      ret
    }
    .method public static float32 NativeIndirectFloat(native int fn) cil managed {
      ldc.r4 1.5
      ldarg.0
      calli unmanaged cdecl float32(float32)
      ret
    }
    // The native function calls back into an interpreted method.
    .method public static int32 NativeCallsBack(native int fn, native int callback) cil managed {
      ldarg.1
      ldc.i4.s 41
      ldarg.0
      calli unmanaged cdecl int32(native int, int32)
      ret
    }
    .method public static int32 NativeIndirectNull() cil managed {
      ldc.i4.1
      ldc.i4.0
      conv.i
      calli unmanaged cdecl int32(int32)
      ret
    }
    .method public static int32 NativeMissing() cil managed {
      call int32 C.Natives::Missing()
      ret
    }
    // vexa_lddomain (0xF0 0x19), which only the runtime's wrappers may use.
    .method public static native int RuntimeOpOutsideWrapper() cil managed {
      .emitbyte 0xF0
      .emitbyte 0x19
      ret
    }
  }
  // Interpreted methods that native code and compiled code call through
  // their method pointers.
  .class public auto ansi beforefieldinit Entered extends [System.Private.CoreLib]System.Object {
    .field public int32 bias
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 bias) cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ldarg.0
      ldarg.1
      stfld int32 C.Entered::bias
      ret
    }
    .method public static int32 Add(int32 a, int32 b) cil managed {
      ldarg.0
      ldarg.1
      add
      ret
    }
    .method public static float64 Mix(int64 a, float64 b, int32 c) cil managed {
      ldarg.0
      conv.r8
      ldc.r8 1000
      mul
      ldarg.1
      add
      ldarg.2
      conv.r8
      add
      ret
    }
    .method public static float32 Half(float32 x) cil managed {
      ldarg.0
      ldc.r4 0.5
      mul
      ret
    }
    .method public static int8 MinusOne() cil managed {
      ldc.i4.m1
      ret
    }
    .method public static int64 SumPair(valuetype C.Pair p, int32 extra) cil managed {
      ldarga.s p
      ldfld int32 C.Pair::a
      conv.i8
      ldarga.s p
      ldfld int64 C.Pair::b
      add
      ldarg.1
      conv.i8
      add
      ret
    }
    .method public static valuetype C.Pair MakePair(int32 a, int64 b) cil managed {
      .locals init (valuetype C.Pair p)
      ldloca.s p
      ldarg.0
      stfld int32 C.Pair::a
      ldloca.s p
      ldarg.1
      stfld int64 C.Pair::b
      ldloc.0
      ret
    }
    .method public static int32 Length(string s) cil managed {
      ldarg.0
      callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
      ret
    }
    // Eight integer arguments: two of them arrive on the stack.
    .method public static int64 Eight(int32 a, int32 b, int32 c, int32 d, int32 e, int32 f, int64 g, int32 h) cil managed {
      ldarg.0
      ldarg.1
      add
      ldarg.2
      add
      ldarg.3
      add
      ldarg.s e
      add
      ldarg.s f
      add
      conv.i8
      ldarg.s g
      add
      ldarg.s h
      ldc.i4 1000
      mul
      conv.i8
      add
      ret
    }
    // Nine arguments, one a double: more than the fixed-arity entries take.
    .method public static float64 Nine(int32 a, float64 b, int32 c, int32 d, int32 e, int32 f, int32 g, int32 h, int32 i) cil managed {
      ldarg.0
      conv.r8
      ldarg.1
      add
      ldarg.s i
      ldc.i4 100
      mul
      conv.r8
      add
      ret
    }
    .method public hidebysig instance int32 Biased(int32 x) cil managed {
      ldarg.0
      ldfld int32 C.Entered::bias
      ldarg.1
      add
      ret
    }
    .method public static int32 Throws() cil managed {
      newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor()
      throw
    }
    .method public static int32 DividesByZero() cil managed {
      .locals init (int32 zero)
      ldc.i4.1
      ldloc.0
      div
      ret
    }
  }
  // Compiled methods that call an interpreted method through a pointer.
  .class public auto ansi abstract sealed Caller extends [System.Private.CoreLib]System.Object {
    .method public static int32 CallAdd(native int fn, int32 a, int32 b) cil managed {
      ldarg.1
      ldarg.2
      ldarg.0
      calli int32(int32, int32)
      ret
    }
    .method public static int64 CallMakeAndSum(native int make, native int sum) cil managed {
      ldc.i4.7
      ldc.i8 0x100000000
      ldarg.0
      calli valuetype C.Pair(int32, int64)
      ldc.i4.3
      ldarg.1
      calli int64(valuetype C.Pair, int32)
      ret
    }
    // -1 when the callee ended with DivideByZeroException.
    .method public static int32 CatchDivideByZero(native int fn) cil managed {
      .locals init (int32 r)
      .try {
        ldarg.0
        calli int32()
        stloc.0
        leave.s done
      } catch [System.Private.CoreLib]System.DivideByZeroException {
        pop
        ldc.i4.m1
        stloc.0
        leave.s done
      }
    done:
      ldloc.0
      ret
    }
  }
  // A callee that becomes hot in a loop of interpreted calls (kept out of
  // line: the loop's frame moves to its optimised copy, which would inline it).
  .class public auto ansi abstract sealed Hot extends [System.Private.CoreLib]System.Object {
    .method public static int32 Step(int32 acc, int32 i) cil managed noinlining {
      ldarg.0
      ldarg.1
      add
      ret
    }
    .method public static int32 Loop(int32 n) cil managed {
      .locals init (int32 acc, int32 i)
      br.s test
    body:
      ldloc.0
      ldloc.1
      call int32 C.Hot::Step(int32, int32)
      stloc.0
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    test:
      ldloc.1
      ldarg.0
      blt.s body
      ldloc.0
      ret
    }
    // A loop entered once, over locals of several kinds: sum of i*i as a
    // long, plus the halves as a double and the string's length.
    .method public static int64 LongLoop(int32 n) cil managed {
      .locals init (int64 acc, int32 i, float64 half, string text)
      ldstr "abc"
      stloc.3
    head:
      ldloc.1
      ldarg.0
      bge.s done
      ldloc.0
      ldloc.1
      ldloc.1
      mul
      conv.i8
      add
      stloc.0
      ldloc.2
      ldc.r8 0.5
      add
      stloc.2
      ldloc.1
      ldc.i4.1
      add
      stloc.1
      br.s head
    done:
      ldloc.0
      ldloc.2
      conv.i8
      add
      ldloc.3
      callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
      conv.i8
      add
      ret
    }
    // A loop inside a finally clause: the finally returns into whichever
    // code the frame runs, and the catch after it must still be found.
    .method public static int32 LoopInFinally(int32 n) cil managed {
      .locals init (int32 acc, int32 i)
      .try {
        ldc.i4.1
        stloc.0
        leave.s after
      } finally {
        br.s test
      body:
        ldloc.0
        ldloc.1
        add
        stloc.0
        ldloc.1
        ldc.i4.1
        add
        stloc.1
      test:
        ldloc.1
        ldarg.0
        blt.s body
        endfinally
      }
    after:
      .try {
        newobj instance void [System.Private.CoreLib]System.Exception::.ctor()
        throw
      } catch [System.Private.CoreLib]System.Exception {
        pop
        ldloc.0
        ldc.i4 1000000
        add
        stloc.0
        leave.s out
      }
    out:
      ldloc.0
      ret
    }
    // A loop over a block of its own frame's data stack: the block stays
    // the frame's when the frame moves. Each pass adds i to cell i & 15; the
    // cells then sum to the sum of 0..n-1.
    .method public static int32 LoopOverLocalloc(int32 n) cil managed {
      .locals init (int32* cells, int32 i, int32 acc)
      ldc.i4.s 64
      localloc
      stloc.0
    head:
      ldloc.1
      ldarg.0
      bge.s summed
      ldloc.0
      ldloc.1
      ldc.i4.s 15
      and
      ldc.i4.4
      mul
      add
      dup
      ldind.i4
      ldloc.1
      add
      stind.i4
      ldloc.1
      ldc.i4.1
      add
      stloc.1
      br.s head
    summed:
      ldc.i4.0
      stloc.1
    sum:
      ldloc.1
      ldc.i4.s 16
      bge.s done
      ldloc.2
      ldloc.0
      ldloc.1
      ldc.i4.4
      mul
      add
      ldind.i4
      add
      stloc.2
      ldloc.1
      ldc.i4.1
      add
      stloc.1
      br.s sum
    done:
      ldloc.2
      ret
    }
    // A loop over its variable arguments, n times: n × (the count of them
    // + their sum), read through the argument list made on entry.
    .method public static vararg int32 VarargLoop(int32 n) cil managed {
      .locals init (int32 i, int32 acc, valuetype [System.Private.CoreLib]System.ArgIterator it)
    head:
      ldloc.0
      ldarg.0
      bge.s done
      ldloca.s it
      arglist
      call instance void [System.Private.CoreLib]System.ArgIterator::.ctor(valuetype [System.Private.CoreLib]System.RuntimeArgumentHandle)
      ldloc.1
      ldloca.s it
      call instance int32 [System.Private.CoreLib]System.ArgIterator::GetRemainingCount()
      add
      ldloca.s it
      call instance typedref [System.Private.CoreLib]System.ArgIterator::GetNextArg()
      refanyval [System.Private.CoreLib]System.Int32
      ldind.i4
      add
      ldloca.s it
      call instance typedref [System.Private.CoreLib]System.ArgIterator::GetNextArg()
      refanyval [System.Private.CoreLib]System.Int32
      ldind.i4
      add
      stloc.1
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s head
    done:
      ldloc.1
      ret
    }
    .method public static int32 CallsVarargLoop(int32 n) cil managed {
      ldarg.0
      ldc.i4.7
      ldc.i4.s 11
      call vararg int32 C.Hot::VarargLoop(int32, ..., int32, int32)
      ret
    }
  }
  // Virtual calls through the interpreter's per-class cache.
  .class public auto ansi abstract sealed Dispatch extends [System.Private.CoreLib]System.Object {
    .method public static int32 ScaleOnDoubling() cil managed {
      newobj instance void C.Doubling::.ctor()
      ldc.i4.7
      callvirt instance int32 C.Shape::Scale(int32)
      ret
    }
    // The override called directly n times: it becomes hot.
    .method public static int32 DirectScale(int32 n) cil managed {
      .locals init (class C.Doubling d, int32 i, int32 acc)
      newobj instance void C.Doubling::.ctor()
      stloc.0
      br.s test
    body:
      ldloc.0
      ldloc.1
      call instance int32 C.Doubling::Scale(int32)
      ldloc.2
      add
      stloc.2
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    test:
      ldloc.1
      ldarg.0
      blt.s body
      ldloc.2
      ret
    }
  }
  // Delegates made and called by interpreted code.
  .class public auto ansi sealed IntFn extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
    .method public hidebysig newslot virtual instance int32 Invoke(int32 x) runtime managed {}
  }
  .class public auto ansi sealed IntFn2 extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
    .method public hidebysig newslot virtual instance int32 Invoke(int32 x, int32 y) runtime managed {}
  }
  .class public auto ansi sealed ShapeFn extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
    .method public hidebysig newslot virtual instance int32 Invoke(class C.Shape s, int32 x) runtime managed {}
  }
  .class public auto ansi beforefieldinit Shape extends [System.Private.CoreLib]System.Object {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig newslot virtual instance int32 Scale(int32 x) cil managed {
      ldarg.1
      ret
    }
  }
  .class public auto ansi beforefieldinit Doubling extends C.Shape {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void C.Shape::.ctor()
      ret
    }
    .method public hidebysig virtual instance int32 Scale(int32 x) cil managed noinlining {
      ldarg.1
      ldc.i4.2
      mul
      ret
    }
  }
  .class public auto ansi abstract sealed Dels extends [System.Private.CoreLib]System.Object {
    .method public static int32 Twice(int32 x) cil managed {
      ldarg.0
      ldc.i4.2
      mul
      ret
    }
    // A delegate to Twice, for native code to invoke.
    .method public static class C.IntFn MakeTwice() cil managed {
      ldnull
      ldftn int32 C.Dels::Twice(int32)
      newobj instance void C.IntFn::.ctor(object, native int)
      ret
    }
    .method public static int32 Static() cil managed {
      ldnull
      ldftn int32 C.Dels::Twice(int32)
      newobj instance void C.IntFn::.ctor(object, native int)
      ldc.i4.s 21
      callvirt instance int32 C.IntFn::Invoke(int32)
      ret
    }
    .method public static int32 Instance() cil managed {
      ldc.i4.5
      newobj instance void C.Entered::.ctor(int32)
      ldftn instance int32 C.Entered::Biased(int32)
      newobj instance void C.IntFn::.ctor(object, native int)
      ldc.i4.s 10
      callvirt instance int32 C.IntFn::Invoke(int32)
      ret
    }
    // ldvirtftn resolves the override; ldftn names the base method exactly.
    .method public static int32 Virtual() cil managed {
      .locals init (class C.Shape s)
      newobj instance void C.Doubling::.ctor()
      stloc.0
      ldloc.0
      ldloc.0
      ldvirtftn instance int32 C.Shape::Scale(int32)
      newobj instance void C.IntFn::.ctor(object, native int)
      ldc.i4.7
      callvirt instance int32 C.IntFn::Invoke(int32)
      ldc.i4.s 100
      mul
      ldloc.0
      ldftn instance int32 C.Shape::Scale(int32)
      newobj instance void C.IntFn::.ctor(object, native int)
      ldc.i4.7
      callvirt instance int32 C.IntFn::Invoke(int32)
      add
      ret
    }
    // An open delegate to a virtual method dispatches on its first parameter.
    .method public static int32 OpenVirtual() cil managed {
      .locals init (class C.ShapeFn f)
      ldnull
      ldftn instance int32 C.Shape::Scale(int32)
      newobj instance void C.ShapeFn::.ctor(object, native int)
      stloc.0
      ldloc.0
      newobj instance void C.Doubling::.ctor()
      ldc.i4.7
      callvirt instance int32 C.ShapeFn::Invoke(class C.Shape, int32)
      ldc.i4.s 100
      mul
      ldloc.0
      newobj instance void C.Shape::.ctor()
      ldc.i4.7
      callvirt instance int32 C.ShapeFn::Invoke(class C.Shape, int32)
      add
      ret
    }
    .method public static int32 ToCompiled() cil managed {
      ldnull
      ldftn int32 C.Compiled::AddInts(int32, int32)
      newobj instance void C.IntFn2::.ctor(object, native int)
      ldc.i4.s 40
      ldc.i4.2
      callvirt instance int32 C.IntFn2::Invoke(int32, int32)
      ret
    }
    // A delegate made here, invoked by compiled code.
    .method public static int32 FromCompiled() cil managed {
      ldnull
      ldftn int32 C.Dels::Twice(int32)
      newobj instance void C.IntFn::.ctor(object, native int)
      ldc.i4.s 33
      call int32 C.Compiled::InvokeIntFn(class C.IntFn, int32)
      ret
    }
    .method public static int32 NullThis() cil managed {
      ldnull
      ldftn instance int32 C.Entered::Biased(int32)
      newobj instance void C.IntFn::.ctor(object, native int)
      ldc.i4.1
      callvirt instance int32 C.IntFn::Invoke(int32)
      ret
    }
  }
  // Generic code: each instantiation runs with its own code, its tokens read
  // in that instantiation.
  .class public auto ansi beforefieldinit 'Cell`1'<T> extends [System.Private.CoreLib]System.Object {
    .field public !T item
    .method public hidebysig specialname rtspecialname instance void .ctor(!T item) cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ldarg.0
      ldarg.1
      stfld !0 class C.'Cell`1'<!T>::item
      ret
    }
    .method public hidebysig instance !T Get() cil managed {
      ldarg.0
      ldfld !0 class C.'Cell`1'<!T>::item
      ret
    }
    .method public hidebysig newslot virtual instance int32 Size() cil managed {
      sizeof !T
      ret
    }
  }
  .class public auto ansi abstract sealed Generics extends [System.Private.CoreLib]System.Object {
    .method public static !!T Pick<T>(bool first, !!T a, !!T b) cil managed {
      ldarg.0
      brfalse.s second
      ldarg.1
      ret
    second:
      ldarg.2
      ret
    }
    .method public static int32 SizeOf<T>() cil managed {
      sizeof !!T
      ret
    }
    // A generic method calling another with its own type argument.
    .method public static int32 Twice<T>() cil managed {
      call int32 C.Generics::SizeOf<!!T>()
      call int32 C.Generics::SizeOf<!!T>()
      add
      ret
    }
    .method public static int32 CellOfInt() cil managed {
      ldc.i4.s 42
      newobj instance void class C.'Cell`1'<int32>::.ctor(!0)
      call instance !0 class C.'Cell`1'<int32>::Get()
      ret
    }
    .method public static int32 CellOfStringLength() cil managed {
      ldstr "three"
      newobj instance void class C.'Cell`1'<string>::.ctor(!0)
      callvirt instance !0 class C.'Cell`1'<string>::Get()
      callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
      ret
    }
    .method public static int32 VirtualSizeOfLongCell() cil managed {
      ldc.i8 1
      newobj instance void class C.'Cell`1'<int64>::.ctor(!0)
      callvirt instance int32 class C.'Cell`1'<int64>::Size()
      ret
    }
    .method public static int32 PickInt() cil managed {
      ldc.i4.0
      ldc.i4.3
      ldc.i4.4
      call !!0 C.Generics::Pick<int32>(bool, !!0, !!0)
      ret
    }
    .method public static int32 TwiceOfShort() cil managed {
      call int32 C.Generics::Twice<int16>()
      ret
    }
    .method public static int32 PointerToSizeOfLong() cil managed {
      ldftn int32 C.Generics::SizeOf<int64>()
      calli int32()
      ret
    }
  }
  // Each method gives 1 when a Vector128 operation called directly (which
  // the interpreter may run as a vector opcode) and the same operation
  // called through a function pointer (its library body) give the same
  // bytes, for lanes made of the 16 bytes of a0, a1 and b0, b1 and the
  // shift count (scalars: the low lane of the first vector).
  .class public abstract auto ansi sealed Vectors extends [System.Private.CoreLib]System.Object {
    .method public static int32 Same(native int p, native int q) cil managed {
      ldarg.0
      ldind.i8
      ldarg.1
      ldind.i8
      bne.un.s DIFFERENT
      ldarg.0
      ldc.i4.8
      add
      ldind.i8
      ldarg.1
      ldc.i4.8
      add
      ldind.i8
      ceq
      ret
    DIFFERENT:
      ldc.i4.0
      ret
    }
    .method public static int32 NumericsAddSingles(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> x, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> y, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> direct, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> body)
      ldloca.s x
      ldarg.0
      stind.i8
      ldloca.s x
      ldc.i4.8
      add
      ldarg.1
      stind.i8
      ldloca.s y
      ldarg.2
      stind.i8
      ldloca.s y
      ldc.i4.8
      add
      ldarg.3
      stind.i8
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>::op_Addition(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      stloc.2
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>::op_Addition(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>)
      stloc.3
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 NumericsSubtractLongs(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int64> x, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int64> y, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int64> direct, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int64> body)
      ldloca.s x
      ldarg.0
      stind.i8
      ldloca.s x
      ldc.i4.8
      add
      ldarg.1
      stind.i8
      ldloca.s y
      ldarg.2
      stind.i8
      ldloca.s y
      ldc.i4.8
      add
      ldarg.3
      stind.i8
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int64>::op_Subtraction(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      stloc.2
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int64>::op_Subtraction(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int64>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int64>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int64>)
      stloc.3
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 NumericsMultiplyInts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> x, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> y, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> direct, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> body)
      ldloca.s x
      ldarg.0
      stind.i8
      ldloca.s x
      ldc.i4.8
      add
      ldarg.1
      stind.i8
      ldloca.s y
      ldarg.2
      stind.i8
      ldloca.s y
      ldc.i4.8
      add
      ldarg.3
      stind.i8
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::op_Multiply(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      stloc.2
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::op_Multiply(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>)
      stloc.3
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 NumericsMultiplyDoubles(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64> x, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64> y, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64> direct, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64> body)
      ldloca.s x
      ldarg.0
      stind.i8
      ldloca.s x
      ldc.i4.8
      add
      ldarg.1
      stind.i8
      ldloca.s y
      ldarg.2
      stind.i8
      ldloca.s y
      ldc.i4.8
      add
      ldarg.3
      stind.i8
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64>::op_Multiply(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      stloc.2
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64>::op_Multiply(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64>)
      stloc.3
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 NumericsDivideSingles(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> x, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> y, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> direct, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> body)
      ldloca.s x
      ldarg.0
      stind.i8
      ldloca.s x
      ldc.i4.8
      add
      ldarg.1
      stind.i8
      ldloca.s y
      ldarg.2
      stind.i8
      ldloca.s y
      ldc.i4.8
      add
      ldarg.3
      stind.i8
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>::op_Division(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      stloc.2
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>::op_Division(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>)
      stloc.3
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 NumericsAndBytes(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8> x, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8> y, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8> direct, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8> body)
      ldloca.s x
      ldarg.0
      stind.i8
      ldloca.s x
      ldc.i4.8
      add
      ldarg.1
      stind.i8
      ldloca.s y
      ldarg.2
      stind.i8
      ldloca.s y
      ldc.i4.8
      add
      ldarg.3
      stind.i8
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8>::op_BitwiseAnd(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      stloc.2
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8>::op_BitwiseAnd(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8>)
      stloc.3
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 NumericsOrShorts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16> x, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16> y, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16> direct, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16> body)
      ldloca.s x
      ldarg.0
      stind.i8
      ldloca.s x
      ldc.i4.8
      add
      ldarg.1
      stind.i8
      ldloca.s y
      ldarg.2
      stind.i8
      ldloca.s y
      ldc.i4.8
      add
      ldarg.3
      stind.i8
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16>::op_BitwiseOr(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      stloc.2
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16>::op_BitwiseOr(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16>)
      stloc.3
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 NumericsXorLongs(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint64> x, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint64> y, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint64> direct, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint64> body)
      ldloca.s x
      ldarg.0
      stind.i8
      ldloca.s x
      ldc.i4.8
      add
      ldarg.1
      stind.i8
      ldloca.s y
      ldarg.2
      stind.i8
      ldloca.s y
      ldc.i4.8
      add
      ldarg.3
      stind.i8
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint64>::op_ExclusiveOr(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      stloc.2
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint64>::op_ExclusiveOr(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint64>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint64>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint64>)
      stloc.3
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 NumericsNegateShorts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16> x, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16> y, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16> direct, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16> body)
      ldloca.s x
      ldarg.0
      stind.i8
      ldloca.s x
      ldc.i4.8
      add
      ldarg.1
      stind.i8
      ldloc.0
      call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16>::op_UnaryNegation(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      stloc.2
      ldloc.0
      ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16>::op_UnaryNegation(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16>)
      stloc.3
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 NumericsNegateSingles(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> x, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> y, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> direct, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> body)
      ldloca.s x
      ldarg.0
      stind.i8
      ldloca.s x
      ldc.i4.8
      add
      ldarg.1
      stind.i8
      ldloc.0
      call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>::op_UnaryNegation(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      stloc.2
      ldloc.0
      ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>::op_UnaryNegation(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>)
      stloc.3
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 NumericsComplementInts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> x, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> y, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> direct, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> body)
      ldloca.s x
      ldarg.0
      stind.i8
      ldloca.s x
      ldc.i4.8
      add
      ldarg.1
      stind.i8
      ldloc.0
      call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::op_OnesComplement(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      stloc.2
      ldloc.0
      ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::op_OnesComplement(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>)
      stloc.3
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 NumericsEqualitySingles(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> x, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> y)
      ldloca.s x
      ldarg.0
      stind.i8
      ldloca.s x
      ldc.i4.8
      add
      ldarg.1
      stind.i8
      ldloca.s y
      ldarg.2
      stind.i8
      ldloca.s y
      ldc.i4.8
      add
      ldarg.3
      stind.i8
      ldloc.0
      ldloc.1
      call bool valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>::op_Equality(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      ldloc.0
      ldloc.1
      ldftn bool valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>::op_Equality(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      calli bool(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>)
      ceq
      ret
    }
    .method public static int32 NumericsEqualityDoubles(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64> x, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64> y)
      ldloca.s x
      ldarg.0
      stind.i8
      ldloca.s x
      ldc.i4.8
      add
      ldarg.1
      stind.i8
      ldloca.s y
      ldarg.2
      stind.i8
      ldloca.s y
      ldc.i4.8
      add
      ldarg.3
      stind.i8
      ldloc.0
      ldloc.1
      call bool valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64>::op_Equality(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      ldloc.0
      ldloc.1
      ldftn bool valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64>::op_Equality(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      calli bool(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64>)
      ceq
      ret
    }
    .method public static int32 NumericsInequalityInts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> x, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> y)
      ldloca.s x
      ldarg.0
      stind.i8
      ldloca.s x
      ldc.i4.8
      add
      ldarg.1
      stind.i8
      ldloca.s y
      ldarg.2
      stind.i8
      ldloca.s y
      ldc.i4.8
      add
      ldarg.3
      stind.i8
      ldloc.0
      ldloc.1
      call bool valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::op_Inequality(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      ldloc.0
      ldloc.1
      ldftn bool valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::op_Inequality(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0>)
      calli bool(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>)
      ceq
      ret
    }
    .method public static int32 NumericsOneSingles(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> direct, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> body)
      call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>::get_One()
      stloc.0
      ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>::get_One()
      calli valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>()
      stloc.1
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 NumericsOneBytes(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8> direct, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8> body)
      call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8>::get_One()
      stloc.0
      ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8>::get_One()
      calli valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8>()
      stloc.1
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 NumericsZeroShorts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16> direct, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16> body)
      call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16>::get_Zero()
      stloc.0
      ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16>::get_Zero()
      calli valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int16>()
      stloc.1
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 NumericsAllBitsSetLongs(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int64> direct, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int64> body)
      call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int64>::get_AllBitsSet()
      stloc.0
      ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!0> valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int64>::get_AllBitsSet()
      calli valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int64>()
      stloc.1
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 NumericsCountDoubles(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      call int32 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64>::get_Count()
      ldftn int32 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float64>::get_Count()
      calli int32()
      ceq
      ret
    }
    .method public static int32 NumericsCountBytes(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      call int32 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8>::get_Count()
      ldftn int32 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<uint8>::get_Count()
      calli int32()
      ceq
      ret
    }
    .method public static int32 Vector4NewSingles(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.Vector4 x, valuetype [System.Private.CoreLib]System.Numerics.Vector4 direct, valuetype [System.Private.CoreLib]System.Numerics.Vector4 body)
      ldloca.s x
      ldarg.0
      stind.i8
      ldloca.s x
      ldc.i4.8
      add
      ldarg.1
      stind.i8
      ldloca.s x
      ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
      ldloca.s x
      ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
      ldloca.s x
      ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
      ldloca.s x
      ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
      newobj instance void valuetype [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      stloc.1
      ldloca.s body
      ldloca.s x
      ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
      ldloca.s x
      ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
      ldloca.s x
      ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
      ldloca.s x
      ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
      ldftn instance void valuetype [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      calli instance void(float32, float32, float32, float32)
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 Vector4ConstructSingles(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.Vector4 x, valuetype [System.Private.CoreLib]System.Numerics.Vector4 direct, valuetype [System.Private.CoreLib]System.Numerics.Vector4 body)
      ldloca.s x
      ldarg.0
      stind.i8
      ldloca.s x
      ldc.i4.8
      add
      ldarg.1
      stind.i8
      ldloca.s direct
      ldloca.s x
      ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
      ldloca.s x
      ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
      ldloca.s x
      ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
      ldloca.s x
      ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
      call instance void valuetype [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      ldloca.s body
      ldloca.s x
      ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::X
      ldloca.s x
      ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Y
      ldloca.s x
      ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::Z
      ldloca.s x
      ldfld float32 [System.Private.CoreLib]System.Numerics.Vector4::W
      ldftn instance void valuetype [System.Private.CoreLib]System.Numerics.Vector4::.ctor(float32, float32, float32, float32)
      calli instance void(float32, float32, float32, float32)
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 AddBytes(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> body, int8 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int8
      stloc.s s
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>::op_Addition(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>::op_Addition(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 AddInts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> body, int32 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int32
      stloc.s s
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>::op_Addition(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>::op_Addition(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 AddSingles(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> body, float32 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj float32
      stloc.s s
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>::op_Addition(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>::op_Addition(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 AddDoubles(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> body, float64 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj float64
      stloc.s s
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>::op_Addition(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>::op_Addition(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 SubtractShorts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> body, int16 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int16
      stloc.s s
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>::op_Subtraction(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>::op_Subtraction(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 MultiplyShorts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> body, uint16 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj uint16
      stloc.s s
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>::op_Multiply(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>::op_Multiply(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 MultiplySingles(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> body, float32 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj float32
      stloc.s s
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>::op_Multiply(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>::op_Multiply(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 DivideSingles(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> body, float32 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj float32
      stloc.s s
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>::op_Division(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>::op_Division(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 AndLongs(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> body, int64 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int64
      stloc.s s
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>::op_BitwiseAnd(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>::op_BitwiseAnd(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 OrInts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32> body, uint32 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj uint32
      stloc.s s
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>::op_BitwiseOr(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>::op_BitwiseOr(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint32>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 XorBytes(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> body, uint8 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj uint8
      stloc.s s
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>::op_ExclusiveOr(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>::op_ExclusiveOr(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 EqualityInts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> y, int32 direct, int32 body, int32 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int32
      stloc.s s
      ldloc.0
      ldloc.1
      call bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>::op_Equality(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>::op_Equality(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      calli bool(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
      stloc.s body
      ldloc.2
      ldloc.3
      ceq
      ret
    }
    .method public static int32 InequalityLongs(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> y, int32 direct, int32 body, int64 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int64
      stloc.s s
      ldloc.0
      ldloc.1
      call bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>::op_Inequality(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>::op_Inequality(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      calli bool(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
      stloc.s body
      ldloc.2
      ldloc.3
      ceq
      ret
    }
    .method public static int32 ComplementInts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> body, int32 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int32
      stloc.s s
      ldloc.0
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>::op_OnesComplement(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      stloc.s direct
      ldloc.0
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>::op_OnesComplement(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 NegateBytes(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> body, int8 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int8
      stloc.s s
      ldloc.0
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>::op_UnaryNegation(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      stloc.s direct
      ldloc.0
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>::op_UnaryNegation(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 LeftShiftShorts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> body, int16 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int16
      stloc.s s
      ldloc.0
      ldarg.s count
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>::op_LeftShift(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
      stloc.s direct
      ldloc.0
      ldarg.s count
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>::op_LeftShift(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 RightShiftInts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> body, int32 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int32
      stloc.s s
      ldloc.0
      ldarg.s count
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>::op_RightShift(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
      stloc.s direct
      ldloc.0
      ldarg.s count
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>::op_RightShift(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 RightShiftUShorts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> body, uint16 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj uint16
      stloc.s s
      ldloc.0
      ldarg.s count
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>::op_RightShift(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
      stloc.s direct
      ldloc.0
      ldarg.s count
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>::op_RightShift(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, int32)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 UnsignedRightShiftLongs(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> body, int64 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int64
      stloc.s s
      ldloc.0
      ldarg.s count
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>::op_UnsignedRightShift(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
      stloc.s direct
      ldloc.0
      ldarg.s count
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>::op_UnsignedRightShift(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, int32)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 ZeroInts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> body, int32 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int32
      stloc.s s
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>::get_Zero()
      stloc.s direct
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>::get_Zero()
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>()
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 AllBitsSetBytes(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> body, uint8 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj uint8
      stloc.s s
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>::get_AllBitsSet()
      stloc.s direct
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>::get_AllBitsSet()
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>()
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 EqualsSingles(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> body, float32 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj float32
      stloc.s s
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Equals<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Equals<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 EqualsLongs(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> body, int64 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int64
      stloc.s s
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Equals<int64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Equals<int64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 LessThanBytes(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8> body, int8 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int8
      stloc.s s
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThan<int8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThan<int8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int8>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 GreaterThanUBytes(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> body, uint8 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj uint8
      stloc.s s
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThan<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GreaterThan<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 LessThanOrEqualUShorts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> body, uint16 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj uint16
      stloc.s s
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanOrEqual<uint16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::LessThanOrEqual<uint16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 AndNotInts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> body, int32 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int32
      stloc.s s
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::AndNot<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::AndNot<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 ShiftLeftUBytes(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> body, uint8 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj uint8
      stloc.s s
      ldloc.0
      ldarg.s count
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
      stloc.s direct
      ldloc.0
      ldarg.s count
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftLeft(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>, int32)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 ShiftRightArithmeticShorts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> body, int16 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int16
      stloc.s s
      ldloc.0
      ldarg.s count
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
      stloc.s direct
      ldloc.0
      ldarg.s count
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>, int32)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 ShiftRightArithmeticLongs(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> body, int64 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int64
      stloc.s s
      ldloc.0
      ldarg.s count
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
      stloc.s direct
      ldloc.0
      ldarg.s count
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightArithmetic(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64>, int32)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 ShiftRightLogicalInts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> body, int32 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int32
      stloc.s s
      ldloc.0
      ldarg.s count
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
      stloc.s direct
      ldloc.0
      ldarg.s count
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ShiftRightLogical(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, int32)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 SignBitsShorts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> y, int32 direct, int32 body, int16 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int16
      stloc.s s
      ldloc.0
      call uint32 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ExtractMostSignificantBits<int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.s direct
      ldloc.0
      ldftn uint32 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ExtractMostSignificantBits<int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      calli uint32(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>)
      stloc.s body
      ldloc.2
      ldloc.3
      ceq
      ret
    }
    .method public static int32 SignBitsDoubles(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> y, int32 direct, int32 body, float64 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj float64
      stloc.s s
      ldloc.0
      call uint32 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ExtractMostSignificantBits<float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.s direct
      ldloc.0
      ldftn uint32 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ExtractMostSignificantBits<float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      calli uint32(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>)
      stloc.s body
      ldloc.2
      ldloc.3
      ceq
      ret
    }
    .method public static int32 CreateShorts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> body, int16 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj int16
      stloc.s s
      ldloc.s s
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int16>(!!0)
      stloc.s direct
      ldloc.s s
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int16>(!!0)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>(int16)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 CreateSingles(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> body, float32 s)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldobj float32
      stloc.s s
      ldloc.s s
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float32>(!!0)
      stloc.s direct
      ldloc.s s
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float32>(!!0)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>(float32)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 ConditionalSelectInts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> body, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> z)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>::op_ExclusiveOr(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0>)
      stloc.s z
      ldloc.s z
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConditionalSelect<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.s direct
      ldloc.s z
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConditionalSelect<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 CreateScalarShorts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> body, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> z)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloca.s x
      conv.u
      ldind.i2
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(int16)
      stloc.s direct
      ldloca.s x
      conv.u
      ldind.i2
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::CreateScalar(int16)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>(int16)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 NarrowUShorts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> body, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> z)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloc.0
      ldloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Narrow(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
      stloc.s direct
      ldloc.0
      ldloc.1
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Narrow(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 WidenLowerBytes(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> body, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> z)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloc.0
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenLower(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
      stloc.s direct
      ldloc.0
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenLower(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 WidenUpperBytes(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> body, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> z)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      ldloc.0
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
      stloc.s direct
      ldloc.0
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::WidenUpper(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>)
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 OneSingles(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> body, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> z)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, float32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>::get_One()
      stloc.s direct
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>::get_One()
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>()
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 OneShorts(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> body, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16> z)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, int16>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>::get_One()
      stloc.s direct
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>::get_One()
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int16>()
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 OneDoubles(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> y, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> direct, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> body, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64> z)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, float64>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>::get_One()
      stloc.s direct
      ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!0> valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>::get_One()
      calli valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float64>()
      stloc.s body
      ldloca.s direct
      conv.u
      ldloca.s body
      conv.u
      call int32 C.Vectors::Same(native int, native int)
      ret
    }
    .method public static int32 CountBytes(int64 a0, int64 a1, int64 b0, int64 b1, int32 count) cil managed {
      .locals init (valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> x, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> y, int32 direct, int32 body, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8> z)
      ldarg.0
      ldarg.1
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.0
      ldarg.2
      ldarg.3
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int64> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int64, int64)
      call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!1> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::As<int64, uint8>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>)
      stloc.1
      call int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>::get_Count()
      stloc.s direct
      ldftn int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<uint8>::get_Count()
      calli int32()
      stloc.s body
      ldloc.2
      ldloc.3
      ceq
      ret
    }
  }
}
