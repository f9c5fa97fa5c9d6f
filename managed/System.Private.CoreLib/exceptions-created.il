// The other exceptions the runtime creates by name, in their ECMA-335 hierarchy.
// Each has a parameterless and a one-string constructor (and a two-string one
// where the runtime passes two texts); the few with special constructors come after.
.namespace System {
  .class public auto ansi serializable beforefieldinit ArithmeticException extends System.SystemException {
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
  .class public auto ansi serializable beforefieldinit OverflowException extends System.ArithmeticException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.ArithmeticException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.ArithmeticException::.ctor(string)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit DivideByZeroException extends System.ArithmeticException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.ArithmeticException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.ArithmeticException::.ctor(string)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit IndexOutOfRangeException extends System.SystemException {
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
  .class public auto ansi serializable beforefieldinit InvalidCastException extends System.SystemException {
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
  .class public auto ansi serializable beforefieldinit ArrayTypeMismatchException extends System.SystemException {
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
  .class public auto ansi serializable beforefieldinit ArgumentException extends System.SystemException {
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
    .method public hidebysig specialname rtspecialname instance void .ctor(string message, string paramName) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.SystemException::.ctor(string)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit ArgumentNullException extends System.ArgumentException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.ArgumentException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.ArgumentException::.ctor(string)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit ArgumentOutOfRangeException extends System.ArgumentException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.ArgumentException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.ArgumentException::.ctor(string)
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string paramName, string message) cil managed {
      ldarg.0
      ldarg.2
      call instance void System.ArgumentException::.ctor(string)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit MemberAccessException extends System.SystemException {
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
  .class public auto ansi serializable beforefieldinit FieldAccessException extends System.MemberAccessException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.MemberAccessException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.MemberAccessException::.ctor(string)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit MethodAccessException extends System.MemberAccessException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.MemberAccessException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.MemberAccessException::.ctor(string)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit MissingMemberException extends System.MemberAccessException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.MemberAccessException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.MemberAccessException::.ctor(string)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit MissingMethodException extends System.MissingMemberException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.MissingMemberException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.MissingMemberException::.ctor(string)
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string className, string methodName) cil managed {
      ldarg.0
      call instance void System.MissingMemberException::.ctor()
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit MissingFieldException extends System.MissingMemberException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.MissingMemberException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.MissingMemberException::.ctor(string)
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string className, string fieldName) cil managed {
      ldarg.0
      call instance void System.MissingMemberException::.ctor()
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit ExecutionEngineException extends System.SystemException {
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
  .class public auto ansi serializable beforefieldinit InvalidProgramException extends System.SystemException {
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
  .class public auto ansi serializable beforefieldinit NotImplementedException extends System.SystemException {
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
  .class public auto ansi serializable beforefieldinit PlatformNotSupportedException extends System.NotSupportedException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.NotSupportedException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.NotSupportedException::.ctor(string)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit ApplicationException extends System.Exception {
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
  .class public auto ansi serializable beforefieldinit FormatException extends System.SystemException {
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
}
.namespace System.Security {
  .class public auto ansi serializable beforefieldinit VerificationException extends System.SystemException {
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
}
.namespace System.Runtime {
  .class public auto ansi serializable beforefieldinit AmbiguousImplementationException extends System.Exception {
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
  }
}
.namespace System.Threading {
  .class public auto ansi serializable beforefieldinit ThreadAbortException extends System.SystemException {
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
  .class public auto ansi serializable beforefieldinit ThreadStateException extends System.SystemException {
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
  .class public auto ansi serializable beforefieldinit SynchronizationLockException extends System.SystemException {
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
}
.namespace System.Runtime.InteropServices {
  .class public auto ansi serializable beforefieldinit MarshalDirectiveException extends System.SystemException {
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
}
.namespace System.Reflection {
  .class public auto ansi serializable beforefieldinit TargetException extends System.ApplicationException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.ApplicationException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.ApplicationException::.ctor(string)
      ret
    }
  }
  .class public auto ansi serializable beforefieldinit AmbiguousMatchException extends System.SystemException {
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
  .class public auto ansi serializable beforefieldinit CustomAttributeFormatException extends System.FormatException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.FormatException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.FormatException::.ctor(string)
      ret
    }
  }
}
.namespace System {
  .class public sealed auto ansi serializable beforefieldinit TypeInitializationException extends System.SystemException {
    .field private string _typeName
    .method public hidebysig specialname rtspecialname instance void .ctor(string fullTypeName, class System.Exception innerException) cil managed {
      ldarg.0
      ldstr "The type initializer for '"
      ldarg.1
      ldstr "' threw an exception."
      call string System.String::Concat(string, string, string)
      ldarg.2
      call instance void System.SystemException::.ctor(string, class System.Exception)
      ldarg.0
      ldarg.1
      stfld string System.TypeInitializationException::_typeName
      ret
    }
    .method public hidebysig specialname instance string get_TypeName() cil managed {
      ldarg.0
      ldfld string System.TypeInitializationException::_typeName
      ret
    }
  }
}
.namespace System.Reflection {
  .class public sealed auto ansi serializable beforefieldinit ReflectionTypeLoadException extends System.SystemException {
    .method public hidebysig specialname rtspecialname instance void .ctor(class System.Type[] classes, class System.Exception[] exceptions) cil managed {
      ldarg.0
      call instance void System.SystemException::.ctor()
      ret
    }
  }
}
.namespace System.Runtime.CompilerServices {
  .class public sealed auto ansi serializable beforefieldinit RuntimeWrappedException extends System.Exception {
    .field private object _wrappedException
    .method public hidebysig specialname rtspecialname instance void .ctor(object thrownObject) cil managed {
      ldarg.0
      call instance void System.Exception::.ctor()
      ldarg.0
      ldarg.1
      stfld object System.Runtime.CompilerServices.RuntimeWrappedException::_wrappedException
      ret
    }
  }
}
