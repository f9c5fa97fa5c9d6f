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
  }

  .class public abstract auto ansi sealed beforefieldinit Monitor extends System.Object { }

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
