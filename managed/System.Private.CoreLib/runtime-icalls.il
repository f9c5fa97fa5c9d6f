// The floating-point functions, memory moves, tick counts and variable-argument
// iteration the runtime implements natively: the internal calls of Math,
// MathF, Buffer, Environment, Debugger and ArgIterator.
.namespace System {
  .class public abstract auto ansi sealed beforefieldinit Math extends System.Object {
    // The sign bit cleared (so Abs(-0.0) is +0.0 and a NaN stays a NaN).
    .method public hidebysig static float64 Abs(float64 'value') cil managed {
      .locals init (int64 bits)
      ldarga.s 'value'
      ldind.i8
      ldc.i8 0x7fffffffffffffff
      and
      stloc.0
      ldloca.s bits
      ldind.r8
      ret
    }
    .method public hidebysig static float64 Acos(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 Acosh(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 Asin(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 Asinh(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 Atan(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 Atan2(float64 x, float64 y) cil managed internalcall {}
    .method public hidebysig static float64 Atanh(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 Cbrt(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 Ceiling(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 Cos(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 Cosh(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 Exp(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 FMod(float64 x, float64 y) cil managed internalcall {}
    .method public hidebysig static float64 Floor(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 FusedMultiplyAdd(float64 x, float64 y, float64 z) cil managed internalcall {}
    .method public hidebysig static float64 Log(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 Log10(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 Log2(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 ModF(float64 x, float64* integral) cil managed internalcall {}
    .method public hidebysig static float64 Pow(float64 x, float64 y) cil managed internalcall {}
    .method public hidebysig static float64 Round(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 Sin(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 Sinh(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 Sqrt(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 Tan(float64 x) cil managed internalcall {}
    .method public hidebysig static float64 Tanh(float64 x) cil managed internalcall {}
  }
  .class public abstract auto ansi sealed beforefieldinit MathF extends System.Object {
    .method public hidebysig static float32 Acos(float32 x) cil managed internalcall {}
    .method public hidebysig static float32 Acosh(float32 x) cil managed internalcall {}
    .method public hidebysig static float32 Asin(float32 x) cil managed internalcall {}
    .method public hidebysig static float32 Asinh(float32 x) cil managed internalcall {}
    .method public hidebysig static float32 Atan(float32 x) cil managed internalcall {}
    .method public hidebysig static float32 Atan2(float32 x, float32 y) cil managed internalcall {}
    .method public hidebysig static float32 Atanh(float32 x) cil managed internalcall {}
    .method public hidebysig static float32 Cbrt(float32 x) cil managed internalcall {}
    .method public hidebysig static float32 Ceiling(float32 x) cil managed internalcall {}
    .method public hidebysig static float32 Cos(float32 x) cil managed internalcall {}
    .method public hidebysig static float32 Cosh(float32 x) cil managed internalcall {}
    .method public hidebysig static float32 Exp(float32 x) cil managed internalcall {}
    .method public hidebysig static float32 FMod(float32 x, float32 y) cil managed internalcall {}
    .method public hidebysig static float32 Floor(float32 x) cil managed internalcall {}
    .method public hidebysig static float32 FusedMultiplyAdd(float32 x, float32 y, float32 z) cil managed internalcall {}
    .method public hidebysig static float32 Log(float32 x) cil managed internalcall {}
    .method public hidebysig static float32 Log10(float32 x) cil managed internalcall {}
    .method public hidebysig static float32 Log2(float32 x) cil managed internalcall {}
    .method public hidebysig static float32 ModF(float32 x, float32* integral) cil managed internalcall {}
    .method public hidebysig static float32 Pow(float32 x, float32 y) cil managed internalcall {}
    .method public hidebysig static float32 Sin(float32 x) cil managed internalcall {}
    .method public hidebysig static float32 Sinh(float32 x) cil managed internalcall {}
    .method public hidebysig static float32 Sqrt(float32 x) cil managed internalcall {}
    .method public hidebysig static float32 Tan(float32 x) cil managed internalcall {}
    .method public hidebysig static float32 Tanh(float32 x) cil managed internalcall {}
  }
  .class public abstract auto ansi sealed beforefieldinit Buffer extends System.Object {
    .method assembly hidebysig static void __Memmove(uint8* dest, uint8* src, native uint len) cil managed internalcall {}
    .method assembly hidebysig static void __ZeroMemory(void* b, native uint byteLength) cil managed internalcall {}
    .method assembly hidebysig static void BulkMoveWithWriteBarrier(uint8& dest, uint8& src, native uint count, native int 'type') cil managed internalcall {}
  }
  .class public abstract auto ansi sealed beforefieldinit Environment extends System.Object {
    .method public hidebysig specialname static int32 get_TickCount() cil managed internalcall {}
    .method public hidebysig specialname static int64 get_TickCount64() cil managed internalcall {}
    .method assembly hidebysig static int32 GetProcessorCount() cil managed internalcall {}
    .method public hidebysig static void Exit(int32 exitCode) cil managed internalcall {}
    .method public hidebysig static string[] GetCommandLineArgs() cil managed internalcall {}
    .method public hidebysig specialname static int32 get_ExitCode() cil managed internalcall {}
    .method public hidebysig specialname static void set_ExitCode(int32 'value') cil managed internalcall {}
    .method assembly hidebysig static void FailFast(string message, class System.Exception exception, string errorSource) cil managed internalcall {}
    .method public hidebysig static void FailFast(string message) cil managed {
      ldarg.0
      ldnull
      ldnull
      call void System.Environment::FailFast(string, class System.Exception, string)
      ret
    }
    .method public hidebysig static void FailFast(string message, class System.Exception exception) cil managed {
      ldarg.0
      ldarg.1
      ldnull
      call void System.Environment::FailFast(string, class System.Exception, string)
      ret
    }
  }
  // Read and written by the runtime in this field order.
  .class public sequential ansi sealed beforefieldinit ArgIterator extends System.ValueType {
    .field private native int sig
    .field private native int args
    .field private int32 next_arg
    .field private int32 num_args
    .method private hidebysig instance void Setup(native int argsp, native int start) cil managed internalcall {}
    // The typed reference of the next argument, written through `res`.
    .method private hidebysig instance void IntGetNextArg(void* res) cil managed internalcall {}
    .method private hidebysig instance void IntGetNextArgWithType(void* res, native int rth) cil managed internalcall {}
    .method private hidebysig instance native int IntGetNextArgType() cil managed internalcall {}
    // An iterator over the variable arguments a vararg method received.
    .method public hidebysig specialname rtspecialname instance void .ctor(valuetype System.RuntimeArgumentHandle arglist) cil managed {
      ldarg.0
      ldarg.1
      ldc.i4.0
      conv.i
      call instance void System.ArgIterator::Init(valuetype System.RuntimeArgumentHandle, native int)
      ret
    }
    // The same, with the first variable argument at `ptr`.
    .method public hidebysig specialname rtspecialname instance void .ctor(valuetype System.RuntimeArgumentHandle arglist, void* ptr) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      call instance void System.ArgIterator::Init(valuetype System.RuntimeArgumentHandle, native int)
      ret
    }
    // A handle that was never given a list (a default value) has none to walk.
    .method private hidebysig instance void Init(valuetype System.RuntimeArgumentHandle arglist, native int start) cil managed {
      ldarga.s arglist
      ldfld native int System.RuntimeArgumentHandle::_args
      brtrue.s HAS_LIST
      ldstr "arglist"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    HAS_LIST:
      ldarg.0
      ldarga.s arglist
      ldfld native int System.RuntimeArgumentHandle::_args
      ldarg.2
      call instance void System.ArgIterator::Setup(native int, native int)
      ret
    }
    .method public hidebysig instance int32 GetRemainingCount() cil managed {
      ldarg.0
      ldfld int32 System.ArgIterator::num_args
      ldarg.0
      ldfld int32 System.ArgIterator::next_arg
      sub
      ret
    }
    // Past the last argument there is nothing to read: the internal calls
    // are never asked.
    .method private hidebysig instance void CheckRemaining() cil managed {
      ldarg.0
      call instance int32 System.ArgIterator::GetRemainingCount()
      ldc.i4.0
      bgt.s HAS_MORE
      ldstr "No more arguments to read."
      newobj instance void System.InvalidOperationException::.ctor(string)
      throw
    HAS_MORE:
      ret
    }
    .method public hidebysig instance typedref GetNextArg() cil managed {
      .locals init (typedref result)
      ldarg.0
      call instance void System.ArgIterator::CheckRemaining()
      ldarg.0
      ldloca.s result
      conv.u
      call instance void System.ArgIterator::IntGetNextArg(void*)
      ldloc.0
      ret
    }
    // The next argument of the given type, the ones before it skipped; an
    // empty reference when none remains.
    .method public hidebysig instance typedref GetNextArg(valuetype System.RuntimeTypeHandle rth) cil managed {
      .locals init (typedref result)
      ldarg.0
      call instance void System.ArgIterator::CheckRemaining()
      ldarg.0
      ldloca.s result
      conv.u
      ldarga.s rth
      ldfld native int System.RuntimeTypeHandle::_value
      call instance void System.ArgIterator::IntGetNextArgWithType(void*, native int)
      ldloc.0
      ret
    }
    .method public hidebysig instance valuetype System.RuntimeTypeHandle GetNextArgType() cil managed {
      .locals init (valuetype System.RuntimeTypeHandle handle)
      ldarg.0
      call instance void System.ArgIterator::CheckRemaining()
      ldloca.s handle
      ldarg.0
      call instance native int System.ArgIterator::IntGetNextArgType()
      stfld native int System.RuntimeTypeHandle::_value
      ldloc.0
      ret
    }
    .method public hidebysig instance void End() cil managed {
      ret
    }
  }
}
.namespace System.Diagnostics {
  .class public abstract auto ansi sealed beforefieldinit Debugger extends System.Object {
    .method private hidebysig static bool IsAttached_internal() cil managed internalcall {}
    .method public hidebysig static bool IsLogging() cil managed internalcall {}
    .method private hidebysig static void Log_icall(int32 level, string& category, string& message) cil managed internalcall {}
    // Without a debugger a user break does nothing; the JIT replaces the
    // call with the debugger's break where the break policy wants one.
    .method public hidebysig static void Break() cil managed {
      ret
    }
  }
}
