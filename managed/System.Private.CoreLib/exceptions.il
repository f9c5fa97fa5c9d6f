// Exceptions. System.Exception's fields are in the order the runtime reads
// them (message second, the two captured-trace words at 56 and 64); the
// classes the runtime preallocates or creates by name have a parameterless
// and a one-string constructor, and a two-string one where the runtime passes two texts.
.namespace System {
  .class public sequential ansi serializable beforefieldinit Exception extends System.Object {
    .field private string _className
    .field assembly string _message
    .field private object _data
    .field private class System.Exception _innerException
    .field private string _source
    .field private native int[] trace_ips
    .field private object[] captured_traces
    .field private object[] dynamic_methods
    .field private native int[] native_trace_ips
    .field private string _stackTraceString
    .field private int32 _HResult
    .field private int32 caught_in_unmanaged
    .field private int32 _keepTrace
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ldarg.0
      ldarg.1
      stfld string System.Exception::_message
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message, class System.Exception innerException) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.Exception::.ctor(string)
      ldarg.0
      ldarg.2
      stfld class System.Exception System.Exception::_innerException
      ret
    }
    .method public hidebysig newslot specialname virtual instance string get_Message() cil managed {
      ldarg.0
      ldfld string System.Exception::_message
      ret
    }
    .method public hidebysig specialname instance class System.Exception get_InnerException() cil managed {
      ldarg.0
      ldfld class System.Exception System.Exception::_innerException
      ret
    }
    // The type's full name, ": " and the message when there is one, the inner
    // exception's text after " ---> ", then the trace, one frame a line: the
    // text the runtime's unhandled-exception report prints.
    .method public hidebysig virtual instance string ToString() cil managed {
      ldarg.0
      call string System.Exception::GetExceptionText(class System.Exception)
      ret
    }
    .method private hidebysig static string GetExceptionText(class System.Exception exc) cil managed internalcall {}
  }
  .class public auto ansi serializable beforefieldinit SystemException extends System.Exception {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Exception::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.Exception::.ctor(string)
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message, class System.Exception innerException) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      call instance void System.Exception::.ctor(string, class System.Exception)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit OutOfMemoryException extends System.SystemException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.SystemException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.SystemException::.ctor(string)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit NullReferenceException extends System.SystemException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.SystemException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.SystemException::.ctor(string)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit StackOverflowException extends System.SystemException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.SystemException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.SystemException::.ctor(string)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit AppDomainUnloadedException extends System.SystemException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.SystemException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.SystemException::.ctor(string)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit BadImageFormatException extends System.SystemException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.SystemException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.SystemException::.ctor(string)
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message, string fileName) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.SystemException::.ctor(string)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit InvalidOperationException extends System.SystemException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.SystemException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.SystemException::.ctor(string)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit NotSupportedException extends System.SystemException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.SystemException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.SystemException::.ctor(string)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit TypeLoadException extends System.SystemException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.SystemException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.SystemException::.ctor(string)
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string className, string assemblyName) cil managed {
      ldarg.0
      call instance void System.SystemException::.ctor()
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit DllNotFoundException extends System.TypeLoadException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.TypeLoadException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.TypeLoadException::.ctor(string)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit EntryPointNotFoundException extends System.TypeLoadException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.TypeLoadException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.TypeLoadException::.ctor(string)
      ret
    }
  }
}
.namespace System.IO {
  .class public auto ansi serializable beforefieldinit IOException extends System.SystemException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.SystemException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.SystemException::.ctor(string)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit FileNotFoundException extends System.IO.IOException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.IO.IOException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.IO.IOException::.ctor(string)
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message, string fileName) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.IO.IOException::.ctor(string)
      ret
    }
  }
}
