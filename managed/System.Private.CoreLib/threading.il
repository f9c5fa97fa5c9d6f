// Threads and monitors. The Thread object is the runtime's internal thread
// record: its first thirty fields are read and written natively, in this
// order and with these widths (offsets 16 … 216).
.namespace System.Threading {
  .class public sequential ansi sealed beforefieldinit Thread extends System.Runtime.ConstrainedExecution.CriticalFinalizerObject {
    .field private int32 reserved_16
    .field private native int thread_handle
    .field private native int os_handle
    .field private native int name_chars
    .field private int32 name_owned
    .field private int32 name_length
    .field private int32 state_bits
    .field private object abort_exc
    .field private native int abort_state_handle
    .field private int64 native_id
    .field private native int debugger_mark
    .field private native int static_slots
    .field private native int registry_entry
    .field private int32 reserved_112
    .field private native int longlived
    .field private uint8 pool_worker
    .field private uint8 event_loop
    .field private uint8 apartment
    .field private int32 managed_id
    .field private int32 small_id
    .field private native int reserved_144
    .field private native int thread_flags
    .field private native int pinning_ref
    .field private int32 priority
    .field private native int owned_locks
    .field private native int suspended
    .field private int32 self_suspended
    .field private native int interruption_word
    .field private class System.Threading.Thread internal_thread
    .field private class System.Exception pending_exception
    // Managed state beyond the runtime's record.
    .field private class System.Threading.ThreadStart _start

    // The runtime's calls on a thread object; each takes the thread first.
    .method private static void InitInternal(class System.Threading.Thread thread) cil managed internalcall {}
    .method private static void StartInternal(class System.Threading.Thread thread, int32 stackSize) cil managed internalcall {}
    .method private static int32 GetState(class System.Threading.Thread thread) cil managed internalcall {}
    .method private static void SetState(class System.Threading.Thread thread, int32 state) cil managed internalcall {}
    .method private static void ClrState(class System.Threading.Thread thread, int32 state) cil managed internalcall {}
    .method private static void SetName_icall(class System.Threading.Thread thread, char* name, int32 nameLength) cil managed internalcall {}
    .method private static void SetPriority(class System.Threading.Thread thread, int32 priority) cil managed internalcall {}
    .method private static bool JoinInternal(class System.Threading.Thread thread, int32 millisecondsTimeout) cil managed internalcall {}
    .method private static void InterruptInternal(class System.Threading.Thread thread) cil managed internalcall {}
    .method private static void FreeInternal(class System.Threading.Thread thread) cil managed internalcall {}
    .method private static class System.Threading.Thread GetCurrentThread() cil managed internalcall {}
    .method private static uint64 GetCurrentOSThreadId() cil managed internalcall {}
    .method private static bool YieldInternal() cil managed internalcall {}

    .method public hidebysig specialname rtspecialname instance void .ctor(class System.Threading.ThreadStart start) cil managed {
      ldarg.0
      call instance void System.Runtime.ConstrainedExecution.CriticalFinalizerObject::.ctor()
      ldarg.1
      brtrue.s init
      ldstr "start"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    init:
      ldarg.0
      ldarg.1
      stfld class System.Threading.ThreadStart System.Threading.Thread::_start
      ldarg.0
      call void System.Threading.Thread::InitInternal(class System.Threading.Thread)
      ret
    }
    .method public hidebysig instance void Start() cil managed {
      ldarg.0
      ldc.i4.0
      call void System.Threading.Thread::StartInternal(class System.Threading.Thread, int32)
      ret
    }
    .method public hidebysig instance void Join() cil managed {
      ldarg.0
      ldc.i4.m1
      call bool System.Threading.Thread::JoinInternal(class System.Threading.Thread, int32)
      pop
      ret
    }
    .method public hidebysig instance bool Join(int32 millisecondsTimeout) cil managed {
      ldarg.0
      ldarg.1
      call bool System.Threading.Thread::JoinInternal(class System.Threading.Thread, int32)
      ret
    }
    .method public hidebysig instance void Interrupt() cil managed {
      ldarg.0
      call void System.Threading.Thread::InterruptInternal(class System.Threading.Thread)
      ret
    }
    // A full fence; the JIT emits it in line.
    .method public hidebysig static void MemoryBarrier() cil managed {
      call void System.Threading.Interlocked::MemoryBarrierProcessWide()
      ret
    }
    // A read followed by a full fence; a full fence followed by a write.
    .method public hidebysig static uint8 VolatileRead(uint8& address) cil managed {
      ldarg.0
      volatile. ldind.u1
      call void System.Threading.Thread::MemoryBarrier()
      ret
    }
    .method public hidebysig static void VolatileWrite(uint8& address, uint8 'value') cil managed {
      call void System.Threading.Thread::MemoryBarrier()
      ldarg.0
      ldarg.1
      volatile. stind.i1
      ret
    }
    .method public hidebysig static int16 VolatileRead(int16& address) cil managed {
      ldarg.0
      volatile. ldind.i2
      call void System.Threading.Thread::MemoryBarrier()
      ret
    }
    .method public hidebysig static void VolatileWrite(int16& address, int16 'value') cil managed {
      call void System.Threading.Thread::MemoryBarrier()
      ldarg.0
      ldarg.1
      volatile. stind.i2
      ret
    }
    .method public hidebysig static int32 VolatileRead(int32& address) cil managed {
      ldarg.0
      volatile. ldind.i4
      call void System.Threading.Thread::MemoryBarrier()
      ret
    }
    .method public hidebysig static void VolatileWrite(int32& address, int32 'value') cil managed {
      call void System.Threading.Thread::MemoryBarrier()
      ldarg.0
      ldarg.1
      volatile. stind.i4
      ret
    }
    .method public hidebysig static int64 VolatileRead(int64& address) cil managed {
      ldarg.0
      volatile. ldind.i8
      call void System.Threading.Thread::MemoryBarrier()
      ret
    }
    .method public hidebysig static void VolatileWrite(int64& address, int64 'value') cil managed {
      call void System.Threading.Thread::MemoryBarrier()
      ldarg.0
      ldarg.1
      volatile. stind.i8
      ret
    }
    .method public hidebysig static float32 VolatileRead(float32& address) cil managed {
      ldarg.0
      volatile. ldind.r4
      call void System.Threading.Thread::MemoryBarrier()
      ret
    }
    .method public hidebysig static void VolatileWrite(float32& address, float32 'value') cil managed {
      call void System.Threading.Thread::MemoryBarrier()
      ldarg.0
      ldarg.1
      volatile. stind.r4
      ret
    }
    .method public hidebysig static float64 VolatileRead(float64& address) cil managed {
      ldarg.0
      volatile. ldind.r8
      call void System.Threading.Thread::MemoryBarrier()
      ret
    }
    .method public hidebysig static void VolatileWrite(float64& address, float64 'value') cil managed {
      call void System.Threading.Thread::MemoryBarrier()
      ldarg.0
      ldarg.1
      volatile. stind.r8
      ret
    }
    .method public hidebysig static native int VolatileRead(native int& address) cil managed {
      ldarg.0
      volatile. ldind.i
      call void System.Threading.Thread::MemoryBarrier()
      ret
    }
    .method public hidebysig static void VolatileWrite(native int& address, native int 'value') cil managed {
      call void System.Threading.Thread::MemoryBarrier()
      ldarg.0
      ldarg.1
      volatile. stind.i
      ret
    }
    .method public hidebysig static object VolatileRead(object& address) cil managed {
      ldarg.0
      volatile. ldind.ref
      call void System.Threading.Thread::MemoryBarrier()
      ret
    }
    .method public hidebysig static void VolatileWrite(object& address, object 'value') cil managed {
      call void System.Threading.Thread::MemoryBarrier()
      ldarg.0
      ldarg.1
      volatile. stind.ref
      ret
    }
    .method public hidebysig specialname instance int32 get_ManagedThreadId() cil managed {
      ldarg.0
      ldfld int32 System.Threading.Thread::managed_id
      ret
    }
    // Alive: started and not yet stopped (neither state bit 8 nor 16).
    .method public hidebysig specialname instance bool get_IsAlive() cil managed {
      ldarg.0
      call int32 System.Threading.Thread::GetState(class System.Threading.Thread)
      ldc.i4.s 24
      and
      ldc.i4.0
      ceq
      ret
    }
    .method public hidebysig specialname instance bool get_IsBackground() cil managed {
      ldarg.0
      call int32 System.Threading.Thread::GetState(class System.Threading.Thread)
      ldc.i4.4
      and
      ldc.i4.0
      cgt.un
      ret
    }
    .method public hidebysig specialname static class System.Threading.Thread get_CurrentThread() cil managed {
      call class System.Threading.Thread System.Threading.Thread::GetCurrentThread()
      ret
    }
    .method public hidebysig static bool Yield() cil managed {
      call bool System.Threading.Thread::YieldInternal()
      ret
    }
    // The first managed code of a started thread.
    .method private hidebysig instance void StartCallback() cil managed {
      ldarg.0
      ldfld class System.Threading.ThreadStart System.Threading.Thread::_start
      callvirt instance void System.Threading.ThreadStart::Invoke()
      ret
    }
    // The exit notification of a thread that has detached from the runtime,
    // run on the finaliser thread.
    .method private hidebysig static void OnThreadExiting(class System.Threading.Thread thread) cil managed {
      ret
    }
    // Releases what the runtime holds natively for the thread.
    .method family hidebysig virtual instance void Finalize() cil managed {
      ldarg.0
      call void System.Threading.Thread::FreeInternal(class System.Threading.Thread)
      ret
    }
    .property instance int32 ManagedThreadId() { .get instance int32 System.Threading.Thread::get_ManagedThreadId() }
    .property instance bool IsAlive() { .get instance bool System.Threading.Thread::get_IsAlive() }
    .property instance bool IsBackground() { .get instance bool System.Threading.Thread::get_IsBackground() }
    .property class System.Threading.Thread CurrentThread() { .get class System.Threading.Thread System.Threading.Thread::get_CurrentThread() }
  }

  .class public auto ansi sealed serializable ThreadStart extends System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance void Invoke() runtime managed { }
  }

  // Locks, waits and pulses on any object. Enter(object, ref bool) and Exit
  // are what synchronized methods call.
  .class public abstract auto ansi sealed beforefieldinit Monitor extends System.Object {
    .method public static void Enter(object obj) cil managed internalcall {}
    .method private static void InternalExit(object obj) cil managed internalcall {}
    .method private static void try_enter_with_atomic_var(object obj, int32 millisecondsTimeout, bool allowInterruption, bool& lockTaken) cil managed internalcall {}
    .method private static void Monitor_pulse(object obj) cil managed internalcall {}
    .method private static void Monitor_pulse_all(object obj) cil managed internalcall {}
    .method private static bool Monitor_wait(object obj, int32 millisecondsTimeout, bool allowInterruption) cil managed internalcall {}
    .method private static int64 get_LockContentionCount() cil managed internalcall {}

    .method public static void Enter(object obj, bool& lockTaken) cil managed {
      ldarg.1
      ldind.u1
      brfalse.s take
      ldstr "lockTaken is already true"
      ldstr "lockTaken"
      newobj instance void System.ArgumentException::.ctor(string, string)
      throw
    take:
      ldarg.0
      ldc.i4.m1
      ldc.i4.1
      ldarg.1
      call void System.Threading.Monitor::try_enter_with_atomic_var(object, int32, bool, bool&)
      ret
    }
    .method public static void Exit(object obj) cil managed {
      ldarg.0
      call void System.Threading.Monitor::InternalExit(object)
      ret
    }
  }

  // Atomic operations; the object variants return their result through the
  // last by-reference argument.
  .class public abstract auto ansi sealed beforefieldinit Interlocked extends System.Object {
    .method public static int32 Add(int32& location, int32 'value') cil managed internalcall {}
    .method public static int64 Add(int64& location, int64 'value') cil managed internalcall {}
    .method public static int32 CompareExchange(int32& location, int32 'value', int32 comparand) cil managed internalcall {}
    .method public static int32 CompareExchange(int32& location, int32 'value', int32 comparand, bool& succeeded) cil managed internalcall {}
    .method public static int64 CompareExchange(int64& location, int64 'value', int64 comparand) cil managed internalcall {}
    .method public static void CompareExchange(object& location, object& 'value', object& comparand, object& result) cil managed internalcall {}
    .method public static int32 Decrement(int32& location) cil managed internalcall {}
    .method public static int64 Decrement(int64& location) cil managed internalcall {}
    .method public static int32 Exchange(int32& location, int32 'value') cil managed internalcall {}
    .method public static int64 Exchange(int64& location, int64 'value') cil managed internalcall {}
    .method public static void Exchange(object& location, object& 'value', object& result) cil managed internalcall {}
    .method public static int32 Increment(int32& location) cil managed internalcall {}
    .method public static int64 Increment(int64& location) cil managed internalcall {}
    .method public static void MemoryBarrierProcessWide() cil managed internalcall {}
    .method public static int64 Read(int64& location) cil managed internalcall {}
    // The reference forms of the in-line rules, over the forms that return
    // through a by-reference argument.
    .method public static object Exchange(object& location, object 'value') cil managed {
      .locals init (object result)
      ldarg.0
      ldarga.s 'value'
      ldloca.s result
      call void System.Threading.Interlocked::Exchange(object&, object&, object&)
      ldloc.0
      ret
    }
    .method public static object CompareExchange(object& location, object 'value', object comparand) cil managed {
      .locals init (object result)
      ldarg.0
      ldarga.s 'value'
      ldarga.s comparand
      ldloca.s result
      call void System.Threading.Interlocked::CompareExchange(object&, object&, object&, object&)
      ldloc.0
      ret
    }
    // Floating-point values are exchanged as their bits, so a NaN or a
    // negative zero compares by representation, not by value.
    .method public static float32 Exchange(float32& location, float32 'value') cil managed {
      .locals init (int32 bits)
      ldarg.0
      call !!1& System.Runtime.CompilerServices.Unsafe::As<float32, int32>(!!0&)
      ldarga.s 'value'
      call !!1& System.Runtime.CompilerServices.Unsafe::As<float32, int32>(!!0&)
      ldind.i4
      call int32 System.Threading.Interlocked::Exchange(int32&, int32)
      stloc.0
      ldloca.s 0
      call !!1& System.Runtime.CompilerServices.Unsafe::As<int32, float32>(!!0&)
      ldind.r4
      ret
    }
    .method public static float64 Exchange(float64& location, float64 'value') cil managed {
      .locals init (int64 bits)
      ldarg.0
      call !!1& System.Runtime.CompilerServices.Unsafe::As<float64, int64>(!!0&)
      ldarga.s 'value'
      call !!1& System.Runtime.CompilerServices.Unsafe::As<float64, int64>(!!0&)
      ldind.i8
      call int64 System.Threading.Interlocked::Exchange(int64&, int64)
      stloc.0
      ldloca.s 0
      call !!1& System.Runtime.CompilerServices.Unsafe::As<int64, float64>(!!0&)
      ldind.r8
      ret
    }
    .method public static float32 CompareExchange(float32& location, float32 'value', float32 comparand) cil managed {
      .locals init (int32 bits)
      ldarg.0
      call !!1& System.Runtime.CompilerServices.Unsafe::As<float32, int32>(!!0&)
      ldarga.s 'value'
      call !!1& System.Runtime.CompilerServices.Unsafe::As<float32, int32>(!!0&)
      ldind.i4
      ldarga.s comparand
      call !!1& System.Runtime.CompilerServices.Unsafe::As<float32, int32>(!!0&)
      ldind.i4
      call int32 System.Threading.Interlocked::CompareExchange(int32&, int32, int32)
      stloc.0
      ldloca.s 0
      call !!1& System.Runtime.CompilerServices.Unsafe::As<int32, float32>(!!0&)
      ldind.r4
      ret
    }
    .method public static float64 CompareExchange(float64& location, float64 'value', float64 comparand) cil managed {
      .locals init (int64 bits)
      ldarg.0
      call !!1& System.Runtime.CompilerServices.Unsafe::As<float64, int64>(!!0&)
      ldarga.s 'value'
      call !!1& System.Runtime.CompilerServices.Unsafe::As<float64, int64>(!!0&)
      ldind.i8
      ldarga.s comparand
      call !!1& System.Runtime.CompilerServices.Unsafe::As<float64, int64>(!!0&)
      ldind.i8
      call int64 System.Threading.Interlocked::CompareExchange(int64&, int64, int64)
      stloc.0
      ldloca.s 0
      call !!1& System.Runtime.CompilerServices.Unsafe::As<int64, float64>(!!0&)
      ldind.r8
      ret
    }
    // A full fence; the JIT emits it in line.
    .method public static void MemoryBarrier() cil managed {
      call void System.Threading.Interlocked::MemoryBarrierProcessWide()
      ret
    }
  }

  // The thread pool's semaphore: waiters are woken last in, first out.
  .class public auto ansi sealed beforefieldinit LowLevelLifoSemaphore extends System.Object {
    .method private static native int InitInternal() cil managed internalcall {}
    .method private static void DeleteInternal(native int semaphore) cil managed internalcall {}
    .method private static bool TimedWaitInternal(native int semaphore, int32 timeoutMs) cil managed internalcall {}
    .method private static void ReleaseInternal(native int semaphore, int32 count) cil managed internalcall {}
  }

  .class public abstract auto ansi sealed beforefieldinit AutoreleasePool extends System.Object { }
}

.namespace System.Runtime.ConstrainedExecution {
  .class public abstract auto ansi beforefieldinit CriticalFinalizerObject extends System.Object {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
  }
}

.namespace System.Text {
  // A chain of chunks, the builder itself being the last: its text is each
  // chunk's characters at that chunk's offset. Native conversions read and
  // refill the chain.
  .class public sealed auto ansi beforefieldinit StringBuilder extends System.Object {
    .field assembly char[] chunkChars
    .field assembly class System.Text.StringBuilder chunkPrevious
    .field assembly int32 chunkLength
    .field assembly int32 chunkOffset
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 capacity) cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ldarg.1
      ldc.i4.0
      bge.s VALID
      newobj instance void System.ArgumentOutOfRangeException::.ctor()
      throw
    VALID:
      ldarg.0
      ldarg.1
      newarr System.Char
      stfld char[] System.Text.StringBuilder::chunkChars
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      ldc.i4.s 16
      call instance void System.Text.StringBuilder::.ctor(int32)
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string 'value') cil managed {
      ldarg.0
      ldc.i4.s 16
      call instance void System.Text.StringBuilder::.ctor(int32)
      ldarg.0
      ldarg.1
      call instance class System.Text.StringBuilder System.Text.StringBuilder::Append(string)
      pop
      ret
    }

    .method public hidebysig specialname instance int32 get_Length() cil managed {
      ldarg.0
      ldfld int32 System.Text.StringBuilder::chunkOffset
      ldarg.0
      ldfld int32 System.Text.StringBuilder::chunkLength
      add
      ret
    }

    // Appends go to the last chunk (the builder itself), whose array grows
    // when full; earlier chunks are left as they are.
    .method public hidebysig instance class System.Text.StringBuilder Append(string 'value') cil managed {
      .locals init (int32 count, int32 i)
      ldarg.1
      brfalse.s DONE
      ldarg.1
      call instance int32 System.String::get_Length()
      stloc.0
      ldarg.0
      ldloc.0
      call instance void System.Text.StringBuilder::Reserve(int32)
      br.s TEST
    LOOP:
      ldarg.0
      ldfld char[] System.Text.StringBuilder::chunkChars
      ldarg.0
      ldfld int32 System.Text.StringBuilder::chunkLength
      ldloc.1
      add
      ldarg.1
      ldloc.1
      call instance char System.String::get_Chars(int32)
      stelem.i2
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    TEST:
      ldloc.1
      ldloc.0
      blt.s LOOP
      ldarg.0
      ldarg.0
      ldfld int32 System.Text.StringBuilder::chunkLength
      ldloc.0
      add
      stfld int32 System.Text.StringBuilder::chunkLength
    DONE:
      ldarg.0
      ret
    }
    .method public hidebysig instance class System.Text.StringBuilder Append(char 'value') cil managed {
      ldarg.0
      ldc.i4.1
      call instance void System.Text.StringBuilder::Reserve(int32)
      ldarg.0
      ldfld char[] System.Text.StringBuilder::chunkChars
      ldarg.0
      ldfld int32 System.Text.StringBuilder::chunkLength
      ldarg.1
      stelem.i2
      ldarg.0
      ldarg.0
      ldfld int32 System.Text.StringBuilder::chunkLength
      ldc.i4.1
      add
      stfld int32 System.Text.StringBuilder::chunkLength
      ldarg.0
      ret
    }
    // The value's decimal text, as Int32.ToString gives it.
    .method public hidebysig instance class System.Text.StringBuilder Append(int32 'value') cil managed {
      ldarg.0
      ldarg.1
      conv.i8
      call string System.Number::Int64ToDecimal(int64)
      call instance class System.Text.StringBuilder System.Text.StringBuilder::Append(string)
      ret
    }

    // Every chunk's characters at that chunk's offset.
    .method public hidebysig virtual instance string ToString() cil managed {
      .locals init (char[] text, class System.Text.StringBuilder chunk, int32 i, int32 offset)
      ldarg.0
      call instance int32 System.Text.StringBuilder::get_Length()
      newarr System.Char
      stloc.0
      ldarg.0
      stloc.1
    CHUNK:
      ldloc.1
      brfalse.s DONE
      ldloc.1
      ldfld int32 System.Text.StringBuilder::chunkOffset
      stloc.3
      ldc.i4.0
      stloc.2
      br.s TEST
    COPY:
      ldloc.0
      ldloc.3
      ldloc.2
      add
      ldloc.1
      ldfld char[] System.Text.StringBuilder::chunkChars
      ldloc.2
      ldelem.u2
      stelem.i2
      ldloc.2
      ldc.i4.1
      add
      stloc.2
    TEST:
      ldloc.2
      ldloc.1
      ldfld int32 System.Text.StringBuilder::chunkLength
      blt.s COPY
      ldloc.1
      ldfld class System.Text.StringBuilder System.Text.StringBuilder::chunkPrevious
      stloc.1
      br.s CHUNK
    DONE:
      // The constructor's own body, called directly: it returns the new string.
      ldloc.0
      ldc.i4.0
      ldloc.0
      ldlen
      conv.i4
      call string System.String::Ctor(char[], int32, int32)
      ret
    }

    // Makes room in the last chunk for `count` more characters, at least
    // doubling its array so that a run of appends copies each character a
    // bounded number of times.
    .method private hidebysig instance void Reserve(int32 count) cil managed {
      .locals init (int32 needed, int32 size, char[] grown, int32 i)
      ldarg.0
      ldfld int32 System.Text.StringBuilder::chunkLength
      ldarg.1
      add.ovf
      stloc.0
      ldloc.0
      ldarg.0
      ldfld char[] System.Text.StringBuilder::chunkChars
      ldlen
      conv.i4
      ble.s DONE
      ldarg.0
      ldfld char[] System.Text.StringBuilder::chunkChars
      ldlen
      conv.i4
      ldc.i4.2
      mul.ovf
      stloc.1
      ldloc.1
      ldloc.0
      bge.s ALLOCATE
      ldloc.0
      stloc.1
    ALLOCATE:
      ldloc.1
      newarr System.Char
      stloc.2
      br.s TEST
    COPY:
      ldloc.2
      ldloc.3
      ldarg.0
      ldfld char[] System.Text.StringBuilder::chunkChars
      ldloc.3
      ldelem.u2
      stelem.i2
      ldloc.3
      ldc.i4.1
      add
      stloc.3
    TEST:
      ldloc.3
      ldarg.0
      ldfld int32 System.Text.StringBuilder::chunkLength
      blt.s COPY
      ldarg.0
      ldloc.2
      stfld char[] System.Text.StringBuilder::chunkChars
    DONE:
      ret
    }
  }
}

// Last in the library, so that the tokens of the classes before it stay put.
.namespace System.Runtime.InteropServices {
  // Marks a static method that native code calls through its address.
  .class public sealed auto ansi beforefieldinit UnmanagedCallersOnlyAttribute extends System.Attribute {
    .field public class System.Type[] CallConvs
    .field public string EntryPoint
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
}
.namespace System.Runtime.CompilerServices {
  // On an assembly: its platform calls and native-callable methods pass
  // their arguments as they are, without marshalling.
  .class public sealed auto ansi beforefieldinit DisableRuntimeMarshallingAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
}
.namespace System.Runtime.InteropServices {
  // On a platform invoke: the native call runs without leaving GC-unsafe mode.
  .class public sealed auto ansi beforefieldinit SuppressGCTransitionAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
}
// Methods without a body that reach a member of another type: the wrapper
// generator reads the kind and the optional member name.
.namespace System.Runtime.CompilerServices {
  .class public auto ansi sealed UnsafeAccessorKind extends System.Enum {
    .field public specialname rtspecialname int32 value__
    .field public static literal valuetype System.Runtime.CompilerServices.UnsafeAccessorKind Constructor = int32(0)
    .field public static literal valuetype System.Runtime.CompilerServices.UnsafeAccessorKind Method = int32(1)
    .field public static literal valuetype System.Runtime.CompilerServices.UnsafeAccessorKind StaticMethod = int32(2)
    .field public static literal valuetype System.Runtime.CompilerServices.UnsafeAccessorKind Field = int32(3)
    .field public static literal valuetype System.Runtime.CompilerServices.UnsafeAccessorKind StaticField = int32(4)
  }
  .class public sealed auto ansi beforefieldinit UnsafeAccessorAttribute extends System.Attribute {
    .field private valuetype System.Runtime.CompilerServices.UnsafeAccessorKind kind
    .field private string name
    .method public hidebysig specialname rtspecialname
        instance void .ctor(valuetype System.Runtime.CompilerServices.UnsafeAccessorKind kind) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ldarg.0
      ldarg.1
      stfld valuetype System.Runtime.CompilerServices.UnsafeAccessorKind System.Runtime.CompilerServices.UnsafeAccessorAttribute::kind
      ret
    }
    .method public hidebysig specialname instance valuetype System.Runtime.CompilerServices.UnsafeAccessorKind
        get_Kind() cil managed {
      ldarg.0
      ldfld valuetype System.Runtime.CompilerServices.UnsafeAccessorKind System.Runtime.CompilerServices.UnsafeAccessorAttribute::kind
      ret
    }
    .method public hidebysig specialname instance string get_Name() cil managed {
      ldarg.0
      ldfld string System.Runtime.CompilerServices.UnsafeAccessorAttribute::name
      ret
    }
    .method public hidebysig specialname instance void set_Name(string 'value') cil managed {
      ldarg.0
      ldarg.1
      stfld string System.Runtime.CompilerServices.UnsafeAccessorAttribute::name
      ret
    }
    .property instance valuetype System.Runtime.CompilerServices.UnsafeAccessorKind Kind() {
      .get instance valuetype System.Runtime.CompilerServices.UnsafeAccessorKind System.Runtime.CompilerServices.UnsafeAccessorAttribute::get_Kind()
    }
    .property instance string Name() {
      .get instance string System.Runtime.CompilerServices.UnsafeAccessorAttribute::get_Name()
      .set instance void System.Runtime.CompilerServices.UnsafeAccessorAttribute::set_Name(string)
    }
  }
}
