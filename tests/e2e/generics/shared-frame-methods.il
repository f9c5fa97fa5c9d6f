// The methods frames of shared generic code report, seen from managed code:
// `new StackFrame(n).GetMethod()` and the frames of an exception's
// StackTrace name the instantiation each frame ran for, whichever way its
// code finds its generic context: the receiver (a class type parameter,
// also through a subclass), the class context of a static method, the
// method context of a generic method, a method of a generic struct. Two
// instantiations of one shared body on one stack each report their own.
// The reference-type rows share the string and object instantiations; the
// partial-sharing row shares the int32 ones too; the interpreter compiles
// each instantiation alone and must report the same.
// rows: plain gc-debug no-inline partial-sharing
// expect-exit: 0
// expect-stdout: Box`1<String>.Get
// expect-stdout: Box`1<String>.Get
// expect-stdout: Box`1<String>.Make
// expect-stdout: Box`1<String>.Pair<Object>
// expect-stdout: Program.Pick<String>
// expect-stdout: Cell`1<String>.Peek
// expect-stdout: Box`1<Int32>.Get
// expect-stdout: Box`1<Int32>.Make
// expect-stdout: Box`1<Int32>.Pair<Int64>
// expect-stdout: Program.Pick<Int32>
// expect-stdout: Cell`1<Int32>.Peek
// expect-stdout: two out: Box`1<String>.Outer
// expect-stdout: trace: Box`1<Object>.Fail
// expect-stdout: trace: Box`1<String>.ForwardToObject
// expect-stdout: trace: Program.Main
// expect-stdout: trace: Box`1<String>.Fail
// expect-stdout: trace: Box`1<String>.Forward
// expect-stdout: trace: Program.Relay<String>
// expect-stdout: trace: Program.Main
// expect-stdout: trace: Box`1<Int32>.Fail
// expect-stdout: trace: Box`1<Int32>.Forward
// expect-stdout: trace: Program.Relay<Int32>
// expect-stdout: trace: Program.Main
.assembly extern System.Private.CoreLib {}
.assembly SharedFrameMethods {}

// Prints a method as Type<Args>.Name<Args>, type arguments by their short
// names.
.class public abstract auto ansi sealed beforefieldinit Show extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static void Arguments(class [System.Private.CoreLib]System.Type[] args) cil managed {
    .locals init (int32 i)
    ldarg.0
    ldlen
    brfalse.s DONE
    ldstr "<"
    call void Vexa.TestHost::Write(string)
  NEXT:
    ldloc.0
    brfalse.s FIRST
    ldstr ","
    call void Vexa.TestHost::Write(string)
  FIRST:
    ldarg.0
    ldloc.0
    ldelem.ref
    call void Show::Type(class [System.Private.CoreLib]System.Type)
    ldloc.0
    ldc.i4.1
    add
    dup
    stloc.0
    ldarg.0
    ldlen
    conv.i4
    blt.s NEXT
    ldstr ">"
    call void Vexa.TestHost::Write(string)
  DONE:
    ret
  }
  .method private hidebysig static void Type(class [System.Private.CoreLib]System.Type t) cil managed {
    ldarg.0
    callvirt instance string [System.Private.CoreLib]System.Reflection.MemberInfo::get_Name()
    call void Vexa.TestHost::Write(string)
    ldarg.0
    callvirt instance bool [System.Private.CoreLib]System.Type::get_IsGenericType()
    brfalse.s DONE
    ldarg.0
    callvirt instance class [System.Private.CoreLib]System.Type[] [System.Private.CoreLib]System.Type::GetGenericArguments()
    call void Show::Arguments(class [System.Private.CoreLib]System.Type[])
  DONE:
    ret
  }
  .method public hidebysig static void Method(string prefix, class [System.Private.CoreLib]System.Reflection.MethodBase m) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brtrue.s HAVE
    ldstr "(none)\n"
    call void Vexa.TestHost::Write(string)
    ret
  HAVE:
    ldarg.1
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.MemberInfo::get_DeclaringType()
    call void Show::Type(class [System.Private.CoreLib]System.Type)
    ldstr "."
    call void Vexa.TestHost::Write(string)
    ldarg.1
    callvirt instance string [System.Private.CoreLib]System.Reflection.MemberInfo::get_Name()
    call void Vexa.TestHost::Write(string)
    ldarg.1
    callvirt instance bool [System.Private.CoreLib]System.Reflection.MethodBase::get_IsGenericMethod()
    brfalse.s END
    ldarg.1
    callvirt instance class [System.Private.CoreLib]System.Type[] [System.Private.CoreLib]System.Reflection.MethodBase::GetGenericArguments()
    call void Show::Arguments(class [System.Private.CoreLib]System.Type[])
  END:
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  // The method of the frame `depth` frames out from this method's caller.
  .method public hidebysig static void Caller(string prefix, int32 depth) cil managed noinlining {
    ldarg.0
    ldarg.1
    ldc.i4.1
    add
    newobj instance void [System.Private.CoreLib]System.Diagnostics.StackFrame::.ctor(int32)
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Diagnostics.StackFrame::GetMethod()
    call void Show::Method(string, class [System.Private.CoreLib]System.Reflection.MethodBase)
    ret
  }
  .method public hidebysig static void Trace(class [System.Private.CoreLib]System.Exception e) cil managed noinlining {
    .locals init (class [System.Private.CoreLib]System.Diagnostics.StackTrace trace, int32 i)
    ldarg.0
    ldc.i4.0
    newobj instance void [System.Private.CoreLib]System.Diagnostics.StackTrace::.ctor(class [System.Private.CoreLib]System.Exception, bool)
    stloc.0
    br.s TEST
  NEXT:
    ldstr "trace: "
    ldloc.0
    ldloc.1
    callvirt instance class [System.Private.CoreLib]System.Diagnostics.StackFrame [System.Private.CoreLib]System.Diagnostics.StackTrace::GetFrame(int32)
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodBase [System.Private.CoreLib]System.Diagnostics.StackFrame::GetMethod()
    call void Show::Method(string, class [System.Private.CoreLib]System.Reflection.MethodBase)
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  TEST:
    ldloc.1
    ldloc.0
    callvirt instance int32 [System.Private.CoreLib]System.Diagnostics.StackTrace::get_FrameCount()
    blt.s NEXT
    ret
  }
}

.class public auto ansi beforefieldinit 'Box`1'<T> extends [System.Private.CoreLib]System.Object {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  // Receiver: a class type parameter found through `this`.
  .method public hidebysig instance void Get() cil managed noinlining {
    ldstr ""
    ldc.i4.0
    call void Show::Caller(string, int32)
    ret
  }
  // No receiver: the class context.
  .method public hidebysig static void Make() cil managed noinlining {
    ldstr ""
    ldc.i4.0
    call void Show::Caller(string, int32)
    ret
  }
  // Class and method type parameters: the method context.
  .method public hidebysig instance void Pair<U>() cil managed noinlining {
    ldstr ""
    ldc.i4.0
    call void Show::Caller(string, int32)
    ret
  }
  // Calls another instantiation of the same shared body, which looks two
  // frames out: past its own frame to this one.
  .method public hidebysig instance void Outer(class 'Box`1'<object> other) cil managed noinlining {
    ldarg.1
    call instance void class 'Box`1'<object>::Inner()
    ret
  }
  .method public hidebysig instance void Inner() cil managed noinlining {
    ldstr "two out: "
    ldc.i4.1
    call void Show::Caller(string, int32)
    ret
  }
  .method public hidebysig instance void Fail() cil managed noinlining {
    newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor()
    throw
  }
  .method public hidebysig instance void Forward(class 'Box`1'<!T> target) cil managed noinlining {
    ldarg.1
    callvirt instance void class 'Box`1'<!T>::Fail()
    ret
  }
  .method public hidebysig instance void ForwardToObject(class 'Box`1'<object> target) cil managed noinlining {
    ldarg.1
    callvirt instance void class 'Box`1'<object>::Fail()
    ret
  }
}

.class public auto ansi beforefieldinit StringBox extends class 'Box`1'<string> {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void class 'Box`1'<string>::.ctor()
    ret
  }
}

.class public sequential ansi sealed beforefieldinit 'Cell`1'<T> extends [System.Private.CoreLib]System.ValueType {
  .field public int32 tag
  .method public hidebysig instance void Peek() cil managed noinlining {
    ldstr ""
    ldc.i4.0
    call void Show::Caller(string, int32)
    ret
  }
}

.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Pick<T>() cil managed noinlining {
    ldstr ""
    ldc.i4.0
    call void Show::Caller(string, int32)
    ret
  }
  .method public hidebysig static void Relay<T>() cil managed noinlining {
    newobj instance void class 'Box`1'<!!T>::.ctor()
    newobj instance void class 'Box`1'<!!T>::.ctor()
    callvirt instance void class 'Box`1'<!!T>::Forward(class 'Box`1'<!0>)
    ret
  }
  .method public hidebysig static void Frames<T, U>() cil managed noinlining {
    .locals init (valuetype 'Cell`1'<!!T> cell)
    newobj instance void class 'Box`1'<!!T>::.ctor()
    callvirt instance void class 'Box`1'<!!T>::Get()
    call void class 'Box`1'<!!T>::Make()
    newobj instance void class 'Box`1'<!!T>::.ctor()
    callvirt instance void class 'Box`1'<!!T>::Pair<!!U>()
    call void Program::Pick<!!T>()
    ldloca cell
    call instance void valuetype 'Cell`1'<!!T>::Peek()
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (valuetype 'Cell`1'<string> cell)
    newobj instance void class 'Box`1'<string>::.ctor()
    callvirt instance void class 'Box`1'<string>::Get()
    newobj instance void StringBox::.ctor()
    callvirt instance void class 'Box`1'<string>::Get()
    call void class 'Box`1'<string>::Make()
    newobj instance void class 'Box`1'<string>::.ctor()
    callvirt instance void class 'Box`1'<string>::Pair<object>()
    call void Program::Pick<string>()
    ldloca cell
    call instance void valuetype 'Cell`1'<string>::Peek()
    call void Program::Frames<int32, int64>()
    newobj instance void class 'Box`1'<string>::.ctor()
    newobj instance void class 'Box`1'<object>::.ctor()
    callvirt instance void class 'Box`1'<string>::Outer(class 'Box`1'<object>)
    .try {
      newobj instance void class 'Box`1'<string>::.ctor()
      newobj instance void class 'Box`1'<object>::.ctor()
      callvirt instance void class 'Box`1'<string>::ForwardToObject(class 'Box`1'<object>)
      leave.s RELAY
    } catch [System.Private.CoreLib]System.Exception {
      call void Show::Trace(class [System.Private.CoreLib]System.Exception)
      leave.s RELAY
    }
  RELAY:
    .try {
      call void Program::Relay<string>()
      leave.s INTS
    } catch [System.Private.CoreLib]System.Exception {
      call void Show::Trace(class [System.Private.CoreLib]System.Exception)
      leave.s INTS
    }
  INTS:
    .try {
      call void Program::Relay<int32>()
      leave.s DONE
    } catch [System.Private.CoreLib]System.Exception {
      call void Show::Trace(class [System.Private.CoreLib]System.Exception)
      leave.s DONE
    }
  DONE:
    ldc.i4.0
    ret
  }
}
