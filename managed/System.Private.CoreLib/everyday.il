// Interfaces, delegates and attributes that ordinary assemblies reference,
// and the attributes the type system recognises by name.
.namespace System {
  .class interface public abstract auto ansi IComparable {
    .method public hidebysig newslot abstract virtual instance int32 CompareTo(object obj) cil managed { }
  }
  .class interface public abstract auto ansi 'IComparable`1'<-T> {
    .method public hidebysig newslot abstract virtual instance int32 CompareTo(!T other) cil managed { }
  }
  .class interface public abstract auto ansi 'IEquatable`1'<T> {
    .method public hidebysig newslot abstract virtual instance bool Equals(!T other) cil managed { }
  }
  .class interface public abstract auto ansi IDisposable {
    .method public hidebysig newslot abstract virtual instance void Dispose() cil managed { }
  }
  .class public auto ansi serializable beforefieldinit EventArgs extends System.Object {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
  }
  .class public auto ansi sealed serializable EventHandler extends System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance void Invoke(object sender, class System.EventArgs e) runtime managed { }
  }
  .class public auto ansi sealed serializable 'EventHandler`1'<TEventArgs> extends System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance void Invoke(object sender, !TEventArgs e) runtime managed { }
  }
  .class public auto ansi sealed serializable 'Func`3'<-T1, -T2, +TResult> extends System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed { }
    .method public hidebysig newslot virtual instance !TResult Invoke(!T1 arg1, !T2 arg2) runtime managed { }
  }
  .class public sealed auto ansi beforefieldinit ThreadStaticAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
  .class public sealed auto ansi beforefieldinit STAThreadAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
}
.namespace System.Reflection {
  .class public sealed auto ansi beforefieldinit AssemblyTitleAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor(string value) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
  .class public sealed auto ansi beforefieldinit AssemblyDescriptionAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor(string value) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
  .class public sealed auto ansi beforefieldinit AssemblyConfigurationAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor(string value) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
  .class public sealed auto ansi beforefieldinit AssemblyCompanyAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor(string value) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
  .class public sealed auto ansi beforefieldinit AssemblyProductAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor(string value) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
  .class public sealed auto ansi beforefieldinit AssemblyCopyrightAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor(string value) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
  .class public sealed auto ansi beforefieldinit AssemblyTrademarkAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor(string value) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
  .class public sealed auto ansi beforefieldinit AssemblyCultureAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor(string value) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
  .class public sealed auto ansi beforefieldinit AssemblyVersionAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor(string value) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
  .class public sealed auto ansi beforefieldinit AssemblyFileVersionAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor(string value) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
  .class public sealed auto ansi beforefieldinit AssemblyInformationalVersionAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor(string value) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
  .class public sealed auto ansi beforefieldinit AssemblyKeyFileAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor(string value) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
  .class public sealed auto ansi beforefieldinit AssemblyDefaultAliasAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor(string value) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
}
.namespace System.Runtime.CompilerServices {
  .class public sealed auto ansi beforefieldinit IsByRefLikeAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
  .class public sealed auto ansi beforefieldinit InlineArrayAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 length) cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
  .class public sealed auto ansi beforefieldinit PreserveBaseOverridesAttribute extends System.Attribute {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Attribute::.ctor()
      ret
    }
  }
  // Custom modifiers of signatures: const and volatile locations, and the
  // calling conventions of unmanaged function pointers.
  .class public abstract auto ansi sealed beforefieldinit IsConst extends System.Object {}
  .class public abstract auto ansi sealed beforefieldinit IsVolatile extends System.Object {}
  .class public auto ansi beforefieldinit CallConvCdecl extends System.Object {}
  .class public auto ansi beforefieldinit CallConvStdcall extends System.Object {}
  .class public auto ansi beforefieldinit CallConvSuppressGCTransition extends System.Object {}
}
.namespace System.Threading {
  // The mark of a local whose frame a stack walk looks for; only methods with
  // the require-security-object bit may have one.
  .class public auto ansi sealed StackCrawlMark extends System.Enum {
    .field public specialname rtspecialname int32 value__
  }
}
.namespace System.Runtime.InteropServices {
  .class public sequential ansi sealed beforefieldinit HandleRef extends System.ValueType {
    .field private object _wrapper
    .field private native int _handle
    .method public hidebysig specialname rtspecialname instance void .ctor(object wrapper, native int handle) cil managed {
      ldarg.0
      ldarg.1
      stfld object System.Runtime.InteropServices.HandleRef::_wrapper
      ldarg.0
      ldarg.2
      stfld native int System.Runtime.InteropServices.HandleRef::_handle
      ret
    }
  }
  .class public abstract auto ansi beforefieldinit SafeHandle extends System.Runtime.ConstrainedExecution.CriticalFinalizerObject {
    // The wrapped handle stays the first instance field: platform calls
    // read and write it at a fixed offset.
    .field family native int handle
    // How many platform calls are using the handle right now.
    .field private int32 _refCount
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Runtime.ConstrainedExecution.CriticalFinalizerObject::.ctor()
      ret
    }
    // Counts one more user of the handle and reports that it was counted.
    .method public hidebysig instance void DangerousAddRef(bool& success) cil managed {
      ldarg.0
      ldflda int32 System.Runtime.InteropServices.SafeHandle::_refCount
      call int32 System.Threading.Interlocked::Increment(int32&)
      pop
      ldarg.1
      ldc.i4.1
      stind.i1
      ret
    }
    .method public hidebysig instance void DangerousRelease() cil managed {
      ldarg.0
      ldflda int32 System.Runtime.InteropServices.SafeHandle::_refCount
      call int32 System.Threading.Interlocked::Decrement(int32&)
      pop
      ret
    }
  }
}
