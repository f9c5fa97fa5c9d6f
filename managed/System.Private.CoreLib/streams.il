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
}
