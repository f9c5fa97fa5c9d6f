// isinst and castclass to generic interfaces and delegates with variant
// parameters over reference types (decided by the cached cast helper), and
// to the generic collection interfaces of one-dimensional arrays.
// expect-exit: 0
// expect-stdout: IOut<string> as IOut<object>: yes
// expect-stdout: IOut<string> as IOut<string>: yes
// expect-stdout: IOut<string> as IOut<Exception>: no
// expect-stdout: castclass IOut<object>: ok
// expect-stdout: castclass IOut<Exception>: InvalidCastException
// expect-stdout: null as IOut<object>: no
// expect-stdout: D<object,string> as D<string,object>: yes
// expect-stdout: D<object,string> as D<object,string>: yes
// expect-stdout: D<object,string> as D<string,int32>: no
// expect-stdout: castclass D<string,object>: ok
// expect-stdout: castclass D<int32,object>: InvalidCastException
// expect-stdout: string[] as IList<object>: yes
// expect-stdout: int32[] as IList<object>: no
// expect-stdout: castclass IReadOnlyList<object>: ok
// expect-stdout: castclass IList<Exception>: InvalidCastException
.assembly extern System.Private.CoreLib {}
.assembly VariantCasts {}
.class interface public abstract auto ansi 'IOut`1'<+T> {
  .method public hidebysig newslot abstract virtual instance !T Get() cil managed {}
}
.class public auto ansi beforefieldinit C extends [System.Private.CoreLib]System.Object
       implements class 'IOut`1'<string> {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig newslot virtual final instance string Get() cil managed {
    ldstr "s"
    ret
  }
}
.class public auto ansi sealed 'D`2'<-T, +R> extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance !R Invoke(!T x) runtime managed {}
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static string Describe(object o) cil managed {
    ldstr "obj"
    ret
  }
  .method public hidebysig static void Say(string label, string what) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr ": "
    call void Vexa.TestHost::Write(string)
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method public hidebysig static void YesNo(string label, object o) cil managed {
    ldarg.0
    ldarg.1
    brtrue.s YES
    ldstr "no"
    br.s SAY
  YES:
    ldstr "yes"
  SAY:
    call void Program::Say(string, string)
    ret
  }
  // Each cast in a method of its own, so that the exception of a failed cast
  // is caught in the caller.
  .method public hidebysig static void CastOut(object o) cil managed noinlining {
    ldarg.0
    castclass class 'IOut`1'<object>
    pop
    ret
  }
  .method public hidebysig static void CastOutException(object o) cil managed noinlining {
    ldarg.0
    castclass class 'IOut`1'<class [System.Private.CoreLib]System.Exception>
    pop
    ret
  }
  .method public hidebysig static void CastD(object o) cil managed noinlining {
    ldarg.0
    castclass class 'D`2'<string, object>
    pop
    ret
  }
  .method public hidebysig static void CastDInt(object o) cil managed noinlining {
    ldarg.0
    castclass class 'D`2'<int32, object>
    pop
    ret
  }
  .method public hidebysig static void CastReadOnlyList(object o) cil managed noinlining {
    ldarg.0
    castclass class [System.Private.CoreLib]System.Collections.Generic.'IReadOnlyList`1'<object>
    pop
    ret
  }
  .method public hidebysig static void CastListException(object o) cil managed noinlining {
    ldarg.0
    castclass class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<class [System.Private.CoreLib]System.Exception>
    pop
    ret
  }
  .method public hidebysig static void Cast(string label, object o, int32 which) cil managed {
    .try {
      ldarg.1
      ldarg.2
      switch (OUT, OUT_EXC, D, D_INT, ROL, LIST_EXC)
      leave.s DONE
    OUT:
      call void Program::CastOut(object)
      leave.s OK
    OUT_EXC:
      call void Program::CastOutException(object)
      leave.s OK
    D:
      call void Program::CastD(object)
      leave.s OK
    D_INT:
      call void Program::CastDInt(object)
      leave.s OK
    ROL:
      call void Program::CastReadOnlyList(object)
      leave.s OK
    LIST_EXC:
      call void Program::CastListException(object)
      leave.s OK
    } catch [System.Private.CoreLib]System.InvalidCastException {
      pop
      ldarg.0
      ldstr "InvalidCastException"
      call void Program::Say(string, string)
      leave.s DONE
    }
  OK:
    ldarg.0
    ldstr "ok"
    call void Program::Say(string, string)
  DONE:
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (object c, object d, object strings)
    newobj instance void C::.ctor()
    stloc.0
    ldnull
    ldftn string Program::Describe(object)
    newobj instance void class 'D`2'<object, string>::.ctor(object, native int)
    stloc.1
    ldc.i4.1
    newarr [System.Private.CoreLib]System.String
    stloc.2

    ldstr "IOut<string> as IOut<object>"
    ldloc.0
    isinst class 'IOut`1'<object>
    call void Program::YesNo(string, object)
    ldstr "IOut<string> as IOut<string>"
    ldloc.0
    isinst class 'IOut`1'<string>
    call void Program::YesNo(string, object)
    ldstr "IOut<string> as IOut<Exception>"
    ldloc.0
    isinst class 'IOut`1'<class [System.Private.CoreLib]System.Exception>
    call void Program::YesNo(string, object)
    ldstr "castclass IOut<object>"
    ldloc.0
    ldc.i4.0
    call void Program::Cast(string, object, int32)
    ldstr "castclass IOut<Exception>"
    ldloc.0
    ldc.i4.1
    call void Program::Cast(string, object, int32)
    ldstr "null as IOut<object>"
    ldnull
    isinst class 'IOut`1'<object>
    call void Program::YesNo(string, object)

    ldstr "D<object,string> as D<string,object>"
    ldloc.1
    isinst class 'D`2'<string, object>
    call void Program::YesNo(string, object)
    ldstr "D<object,string> as D<object,string>"
    ldloc.1
    isinst class 'D`2'<object, string>
    call void Program::YesNo(string, object)
    ldstr "D<object,string> as D<string,int32>"
    ldloc.1
    isinst class 'D`2'<string, int32>
    call void Program::YesNo(string, object)
    ldstr "castclass D<string,object>"
    ldloc.1
    ldc.i4.2
    call void Program::Cast(string, object, int32)
    ldstr "castclass D<int32,object>"
    ldloc.1
    ldc.i4.3
    call void Program::Cast(string, object, int32)

    ldstr "string[] as IList<object>"
    ldloc.2
    isinst class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<object>
    call void Program::YesNo(string, object)
    ldstr "int32[] as IList<object>"
    ldc.i4.1
    newarr [System.Private.CoreLib]System.Int32
    isinst class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<object>
    call void Program::YesNo(string, object)
    ldstr "castclass IReadOnlyList<object>"
    ldloc.2
    ldc.i4.4
    call void Program::Cast(string, object, int32)
    ldstr "castclass IList<Exception>"
    ldloc.2
    ldc.i4.5
    call void Program::Cast(string, object, int32)
    ldc.i4.0
    ret
  }
}
