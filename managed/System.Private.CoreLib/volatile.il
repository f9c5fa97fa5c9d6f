// Ordered reads and writes of a variable: a read is not moved after later
// memory accesses, a write not before earlier ones. The JIT emits them as
// ordered loads and stores; these bodies, `volatile.` accesses, are what
// the interpreter and the unoptimised compiler run.
.namespace System.Threading {
  .class public abstract auto ansi sealed beforefieldinit Volatile extends System.Object {
    .method public hidebysig static bool Read(bool& location) cil managed {
      ldarg.0
      volatile. ldind.u1
      ret
    }
    .method public hidebysig static void Write(bool& location, bool 'value') cil managed {
      ldarg.0
      ldarg.1
      volatile. stind.i1
      ret
    }
    .method public hidebysig static uint8 Read(uint8& location) cil managed {
      ldarg.0
      volatile. ldind.u1
      ret
    }
    .method public hidebysig static void Write(uint8& location, uint8 'value') cil managed {
      ldarg.0
      ldarg.1
      volatile. stind.i1
      ret
    }
    .method public hidebysig static int16 Read(int16& location) cil managed {
      ldarg.0
      volatile. ldind.i2
      ret
    }
    .method public hidebysig static void Write(int16& location, int16 'value') cil managed {
      ldarg.0
      ldarg.1
      volatile. stind.i2
      ret
    }
    .method public hidebysig static int32 Read(int32& location) cil managed {
      ldarg.0
      volatile. ldind.i4
      ret
    }
    .method public hidebysig static void Write(int32& location, int32 'value') cil managed {
      ldarg.0
      ldarg.1
      volatile. stind.i4
      ret
    }
    .method public hidebysig static uint32 Read(uint32& location) cil managed {
      ldarg.0
      volatile. ldind.u4
      ret
    }
    .method public hidebysig static void Write(uint32& location, uint32 'value') cil managed {
      ldarg.0
      ldarg.1
      volatile. stind.i4
      ret
    }
    .method public hidebysig static int64 Read(int64& location) cil managed {
      ldarg.0
      volatile. ldind.i8
      ret
    }
    .method public hidebysig static void Write(int64& location, int64 'value') cil managed {
      ldarg.0
      ldarg.1
      volatile. stind.i8
      ret
    }
    .method public hidebysig static float64 Read(float64& location) cil managed {
      ldarg.0
      volatile. ldind.r8
      ret
    }
    .method public hidebysig static void Write(float64& location, float64 'value') cil managed {
      ldarg.0
      ldarg.1
      volatile. stind.r8
      ret
    }
    .method public hidebysig static native int Read(native int& location) cil managed {
      ldarg.0
      volatile. ldind.i
      ret
    }
    .method public hidebysig static void Write(native int& location, native int 'value') cil managed {
      ldarg.0
      ldarg.1
      volatile. stind.i
      ret
    }
    .method public hidebysig static object Read(object& location) cil managed {
      ldarg.0
      volatile. ldind.ref
      ret
    }
    .method public hidebysig static void Write(object& location, object 'value') cil managed {
      ldarg.0
      ldarg.1
      volatile. stind.ref
      ret
    }
    .method public hidebysig static int8 Read(int8& location) cil managed {
      ldarg.0
      volatile. ldind.i1
      ret
    }
    .method public hidebysig static void Write(int8& location, int8 'value') cil managed {
      ldarg.0
      ldarg.1
      volatile. stind.i1
      ret
    }
    .method public hidebysig static uint16 Read(uint16& location) cil managed {
      ldarg.0
      volatile. ldind.u2
      ret
    }
    .method public hidebysig static void Write(uint16& location, uint16 'value') cil managed {
      ldarg.0
      ldarg.1
      volatile. stind.i2
      ret
    }
    .method public hidebysig static uint64 Read(uint64& location) cil managed {
      ldarg.0
      volatile. ldind.i8
      ret
    }
    .method public hidebysig static void Write(uint64& location, uint64 'value') cil managed {
      ldarg.0
      ldarg.1
      volatile. stind.i8
      ret
    }
    .method public hidebysig static float32 Read(float32& location) cil managed {
      ldarg.0
      volatile. ldind.r4
      ret
    }
    .method public hidebysig static void Write(float32& location, float32 'value') cil managed {
      ldarg.0
      ldarg.1
      volatile. stind.r4
      ret
    }
    .method public hidebysig static native uint Read(native uint& location) cil managed {
      ldarg.0
      volatile. ldind.i
      ret
    }
    .method public hidebysig static void Write(native uint& location, native uint 'value') cil managed {
      ldarg.0
      ldarg.1
      volatile. stind.i
      ret
    }
    .method public hidebysig static !!T Read<class T>(!!T& location) cil managed {
      ldarg.0
      volatile. ldobj !!T
      ret
    }
    .method public hidebysig static void Write<class T>(!!T& location, !!T 'value') cil managed {
      ldarg.0
      ldarg.1
      volatile. stobj !!T
      ret
    }
  }
}
