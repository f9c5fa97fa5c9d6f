// Streams and the asynchronous pattern they take part in.
.namespace System {
  // The asynchronous pattern's result and completion callback.
  .class interface public abstract auto ansi IAsyncResult { }
  .class public auto ansi sealed serializable AsyncCallback extends System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance void Invoke(class System.IAsyncResult ar) runtime managed { }
  }
}
.namespace System.IO {
  // A stream's asynchronous begin and end methods; whether a class overrides
  // them decides which path the library takes.
  .class public abstract auto ansi beforefieldinit Stream extends System.Object {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
    .method public hidebysig newslot virtual instance class System.IAsyncResult BeginRead(uint8[] buffer, int32 offset, int32 count, class System.AsyncCallback callback, object state) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance int32 EndRead(class System.IAsyncResult asyncResult) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.IAsyncResult BeginWrite(uint8[] buffer, int32 offset, int32 count, class System.AsyncCallback callback, object state) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance void EndWrite(class System.IAsyncResult asyncResult) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method assembly hidebysig instance bool HasOverriddenBeginEndRead() cil managed internalcall {}
    .method assembly hidebysig instance bool HasOverriddenBeginEndWrite() cil managed internalcall {}
  }
  // A read-only view of memory that outlives it (an assembly's embedded
  // resource), read a byte at a time.
  .class public auto ansi beforefieldinit UnmanagedMemoryStream extends System.IO.Stream {
    .field private uint8* _mem
    .field private int64 _length
    .field private int64 _position
    .method public hidebysig specialname rtspecialname instance void .ctor(uint8* pointer, int64 length) cil managed {
      ldarg.0
      call instance void System.IO.Stream::.ctor()
      ldarg.2
      ldc.i4.0
      conv.i8
      bge.s LENGTH_OK
      ldstr "length"
      newobj instance void System.ArgumentOutOfRangeException::.ctor(string)
      throw
    LENGTH_OK:
      ldarg.0
      ldarg.1
      stfld uint8* System.IO.UnmanagedMemoryStream::_mem
      ldarg.0
      ldarg.2
      stfld int64 System.IO.UnmanagedMemoryStream::_length
      ret
    }
    .method public hidebysig specialname instance int64 get_Length() cil managed {
      ldarg.0
      ldfld int64 System.IO.UnmanagedMemoryStream::_length
      ret
    }
    .method public hidebysig specialname instance int64 get_Position() cil managed {
      ldarg.0
      ldfld int64 System.IO.UnmanagedMemoryStream::_position
      ret
    }
    // The next byte, or -1 at the end.
    .method public hidebysig instance int32 ReadByte() cil managed {
      .locals init (int64 at)
      ldarg.0
      ldfld int64 System.IO.UnmanagedMemoryStream::_position
      dup
      stloc.0
      ldarg.0
      ldfld int64 System.IO.UnmanagedMemoryStream::_length
      blt.s MORE
      ldc.i4.m1
      ret
    MORE:
      ldarg.0
      ldloc.0
      ldc.i4.1
      conv.i8
      add
      stfld int64 System.IO.UnmanagedMemoryStream::_position
      ldarg.0
      ldfld uint8* System.IO.UnmanagedMemoryStream::_mem
      ldloc.0
      conv.i
      add
      ldind.u1
      ret
    }
  }
}
