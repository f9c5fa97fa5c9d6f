// The exceptions the runtime raises itself for faulting instructions carry
// the same message however the method runs. Every null reference says
// "Object reference not set to an instance of an object": a virtual and a
// non-virtual callvirt on null, field loads, stores and addresses, a
// pointer load, the length, an element and an element address of a null
// array, a string's length, unboxing, a null delegate invoked and a
// thrown null. The other faults (an index outside an array or a string,
// failed casts, checked arithmetic, division by zero, a store of the wrong
// type into an array, ckfinite) keep the class's own message, which is
// none. Each case is caught by its exception's class.
// rows: plain no-inline interp interp-optimised interp-no-inline
// expect-exit: 100
// expect-stdout: callvirt virtual: Object reference not set to an instance of an object
// expect-stdout: callvirt non-virtual: Object reference not set to an instance of an object
// expect-stdout: ldfld: Object reference not set to an instance of an object
// expect-stdout: stfld: Object reference not set to an instance of an object
// expect-stdout: ldflda: Object reference not set to an instance of an object
// expect-stdout: ldind: Object reference not set to an instance of an object
// expect-stdout: ldlen: Object reference not set to an instance of an object
// expect-stdout: ldelem: Object reference not set to an instance of an object
// expect-stdout: stelem: Object reference not set to an instance of an object
// expect-stdout: ldelema: Object reference not set to an instance of an object
// expect-stdout: string length: Object reference not set to an instance of an object
// expect-stdout: unbox: Object reference not set to an instance of an object
// expect-stdout: unbox.any: Object reference not set to an instance of an object
// expect-stdout: delegate invoke: Object reference not set to an instance of an object
// expect-stdout: throw null: Object reference not set to an instance of an object
// expect-stdout: ldelem index: (none)
// expect-stdout: string index: (none)
// expect-stdout: castclass: (none)
// expect-stdout: unbox.any cast: (none)
// expect-stdout: add.ovf: (none)
// expect-stdout: conv.ovf: (none)
// expect-stdout: div: (none)
// expect-stdout: rem: (none)
// expect-stdout: stelem.ref: (none)
// expect-stdout: ckfinite: (none)
.assembly extern System.Private.CoreLib {}
.assembly FaultMessages {}
.class public auto ansi sealed IntFn extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed {}
  .method public hidebysig newslot virtual instance int32 Invoke(int32 x) runtime managed {}
}
.class public auto ansi beforefieldinit Cell extends [System.Private.CoreLib]System.Object {
  .field public int32 value
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig newslot virtual instance int32 Virtual() cil managed noinlining {
    ldc.i4.1
    ret
  }
  .method public hidebysig instance int32 Plain() cil managed noinlining {
    ldc.i4.2
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Say(string text) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ret
  }
  // "label: message", or "(none)" for an exception without a message.
  .method public hidebysig static void Report(class [System.Private.CoreLib]System.Exception e, string label) cil managed noinlining {
    .locals init (string message)
    ldarg.1
    call void Program::Say(string)
    ldstr ": "
    call void Program::Say(string)
    ldarg.0
    callvirt instance string [System.Private.CoreLib]System.Exception::get_Message()
    dup
    stloc.0
    brtrue.s HAS
    ldstr "(none)"
    stloc.0
  HAS:
    ldloc.0
    call void Program::Say(string)
    ldstr "\n"
    call void Program::Say(string)
    ret
  }

  // --- Null references -------------------------------------------------------
  .method public hidebysig static void CallVirtual(class Cell c) cil managed noinlining {
    .try {
      ldarg.0
      callvirt instance int32 Cell::Virtual()
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      ldstr "callvirt virtual"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void CallPlain(class Cell c) cil managed noinlining {
    .try {
      ldarg.0
      callvirt instance int32 Cell::Plain()
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      ldstr "callvirt non-virtual"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void LoadField(class Cell c) cil managed noinlining {
    .try {
      ldarg.0
      ldfld int32 Cell::value
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      ldstr "ldfld"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void StoreField(class Cell c) cil managed noinlining {
    .try {
      ldarg.0
      ldc.i4.7
      stfld int32 Cell::value
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      ldstr "stfld"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void FieldAddress(class Cell c) cil managed noinlining {
    .try {
      ldarg.0
      ldflda int32 Cell::value
      ldind.i4
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      ldstr "ldflda"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void LoadIndirect(native int p) cil managed noinlining {
    .try {
      ldarg.0
      ldind.i4
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      ldstr "ldind"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void Length(int32[] a) cil managed noinlining {
    .try {
      ldarg.0
      ldlen
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      ldstr "ldlen"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void LoadElement(int32[] a) cil managed noinlining {
    .try {
      ldarg.0
      ldc.i4.0
      ldelem.i4
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      ldstr "ldelem"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void StoreElement(int32[] a) cil managed noinlining {
    .try {
      ldarg.0
      ldc.i4.0
      ldc.i4.5
      stelem.i4
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      ldstr "stelem"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void ElementAddress(int32[] a) cil managed noinlining {
    .try {
      ldarg.0
      ldc.i4.0
      ldelema [System.Private.CoreLib]System.Int32
      ldind.i4
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      ldstr "ldelema"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void StringLength(string s) cil managed noinlining {
    .try {
      ldarg.0
      callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      ldstr "string length"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void Unbox(object o) cil managed noinlining {
    .try {
      ldarg.0
      unbox [System.Private.CoreLib]System.Int32
      ldind.i4
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      ldstr "unbox"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void UnboxAny(object o) cil managed noinlining {
    .try {
      ldarg.0
      unbox.any [System.Private.CoreLib]System.Int32
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      ldstr "unbox.any"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void Invoke(class IntFn f) cil managed noinlining {
    .try {
      ldarg.0
      ldc.i4.3
      callvirt instance int32 IntFn::Invoke(int32)
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      ldstr "delegate invoke"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void ThrowNull(class [System.Private.CoreLib]System.Exception e) cil managed noinlining {
    .try {
      ldarg.0
      throw
    } catch [System.Private.CoreLib]System.NullReferenceException {
      ldstr "throw null"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }

  // --- The other faults ------------------------------------------------------
  .method public hidebysig static void ElementIndex(int32[] a, int32 i) cil managed noinlining {
    .try {
      ldarg.0
      ldarg.1
      ldelem.i4
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.IndexOutOfRangeException {
      ldstr "ldelem index"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void StringIndex(string s, int32 i) cil managed noinlining {
    .try {
      ldarg.0
      ldarg.1
      callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.IndexOutOfRangeException {
      ldstr "string index"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void CastClass(object o) cil managed noinlining {
    .try {
      ldarg.0
      castclass [System.Private.CoreLib]System.String
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.InvalidCastException {
      ldstr "castclass"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void UnboxCast(object o) cil managed noinlining {
    .try {
      ldarg.0
      unbox.any [System.Private.CoreLib]System.Int32
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.InvalidCastException {
      ldstr "unbox.any cast"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void AddChecked(int32 a) cil managed noinlining {
    .try {
      ldarg.0
      ldc.i4 0x7fffffff
      add.ovf
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.OverflowException {
      ldstr "add.ovf"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void ConvertChecked(int32 a) cil managed noinlining {
    .try {
      ldarg.0
      conv.ovf.i1
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.OverflowException {
      ldstr "conv.ovf"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void Divide(int32 a, int32 b) cil managed noinlining {
    .try {
      ldarg.0
      ldarg.1
      div
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.DivideByZeroException {
      ldstr "div"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void Remainder(int64 a, int64 b) cil managed noinlining {
    .try {
      ldarg.0
      ldarg.1
      rem
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.DivideByZeroException {
      ldstr "rem"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void StoreWrongType(object[] a, object o) cil managed noinlining {
    .try {
      ldarg.0
      ldc.i4.0
      ldarg.1
      stelem.ref
      leave.s DONE
    } catch [System.Private.CoreLib]System.ArrayTypeMismatchException {
      ldstr "stelem.ref"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }
  .method public hidebysig static void Finite(float64 x) cil managed noinlining {
    .try {
      ldarg.0
      ckfinite
      pop
      leave.s DONE
    } catch [System.Private.CoreLib]System.ArithmeticException {
      ldstr "ckfinite"
      call void Program::Report(class [System.Private.CoreLib]System.Exception, string)
      leave.s DONE
    }
  DONE:
    ret
  }

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldnull
    call void Program::CallVirtual(class Cell)
    ldnull
    call void Program::CallPlain(class Cell)
    ldnull
    call void Program::LoadField(class Cell)
    ldnull
    call void Program::StoreField(class Cell)
    ldnull
    call void Program::FieldAddress(class Cell)
    ldc.i4.0
    conv.i
    call void Program::LoadIndirect(native int)
    ldnull
    call void Program::Length(int32[])
    ldnull
    call void Program::LoadElement(int32[])
    ldnull
    call void Program::StoreElement(int32[])
    ldnull
    call void Program::ElementAddress(int32[])
    ldnull
    call void Program::StringLength(string)
    ldnull
    call void Program::Unbox(object)
    ldnull
    call void Program::UnboxAny(object)
    ldnull
    call void Program::Invoke(class IntFn)
    ldnull
    call void Program::ThrowNull(class [System.Private.CoreLib]System.Exception)

    ldc.i4.3
    newarr [System.Private.CoreLib]System.Int32
    ldc.i4.3
    call void Program::ElementIndex(int32[], int32)
    ldstr "abc"
    ldc.i4.m1
    call void Program::StringIndex(string, int32)
    newobj instance void Cell::.ctor()
    call void Program::CastClass(object)
    ldstr "not a number"
    call void Program::UnboxCast(object)
    ldc.i4.1
    call void Program::AddChecked(int32)
    ldc.i4 200
    call void Program::ConvertChecked(int32)
    ldc.i4.7
    ldc.i4.0
    call void Program::Divide(int32, int32)
    ldc.i8 7
    ldc.i8 0
    call void Program::Remainder(int64, int64)
    ldc.i4.1
    newarr [System.Private.CoreLib]System.String
    newobj instance void Cell::.ctor()
    call void Program::StoreWrongType(object[], object)
    ldc.r8 0.0
    ldc.r8 0.0
    div
    call void Program::Finite(float64)
    ldc.i4.s 100
    ret
  }
}
