// Static virtual members of an interface called through `constrained.`: in
// a method that names the class, in generic methods and a generic class
// over a class, a struct and a class that inherits its base's
// implementation (the instantiations over classes share one compilation),
// an abstract member each implements, a member with a default body only
// the struct overrides, and a generic static member. Each call must reach
// the implementation of the instantiation's own type argument, as must a
// pointer to it taken with `constrained. ldftn` and called. constrained.
// before a call of an instance method, or before a callvirt of a static
// member, is invalid IL. A generic interface over its implementing type has
// a default member that itself calls through `constrained.` on its type
// parameter (in interface code shared over the class implementing it).
// rows: plain gc-debug no-inline partial-sharing
// expect-stdout: static virtual calls ok
// expect-exit: 0
.assembly extern System.Private.CoreLib {}
.assembly StaticVirtualCalls {}

.class interface public abstract auto ansi IShape {
  .method public hidebysig static abstract virtual int32 Sides() cil managed {}
  // The default: twice the argument.
  .method public hidebysig static virtual int32 Scale(int32 x) cil managed {
    ldarg.0
    ldc.i4.2
    mul
    ret
  }
  .method public hidebysig static abstract virtual !!U Pick<U>(!!U a, !!U b) cil managed {}
}

.class public auto ansi beforefieldinit Square extends [System.Private.CoreLib]System.Object implements IShape {
  .method public hidebysig static int32 Sides() cil managed {
    .override method int32 IShape::Sides()
    ldc.i4.4
    ret
  }
  // The first of the two.
  .method public hidebysig static !!U Pick<U>(!!U a, !!U b) cil managed {
    .override method !!0 IShape::Pick<[1]>(!!0, !!0)
    ldarg.0
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}

// Inherits Square's implementations.
.class public auto ansi beforefieldinit BigSquare extends Square {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void Square::.ctor()
    ret
  }
}

.class public sequential ansi sealed beforefieldinit Tri extends [System.Private.CoreLib]System.ValueType implements IShape {
  .field public int32 pad
  .method public hidebysig static int32 Sides() cil managed {
    .override method int32 IShape::Sides()
    ldc.i4.3
    ret
  }
  // Overrides the default: three times the argument.
  .method public hidebysig static int32 Scale(int32 x) cil managed {
    .override method int32 IShape::Scale(int32)
    ldarg.0
    ldc.i4.3
    mul
    ret
  }
  // The second of the two.
  .method public hidebysig static !!U Pick<U>(!!U a, !!U b) cil managed {
    .override method !!0 IShape::Pick<[1]>(!!0, !!0)
    ldarg.1
    ret
  }
}

// Addition over its implementing type, and a default member using it.
.class interface public abstract auto ansi 'IAdd`1'<TSelf> {
  .method public hidebysig static abstract virtual !TSelf Add(!TSelf a, !TSelf b) cil managed {}
  .method public hidebysig static virtual !TSelf Twice(!TSelf a) cil managed {
    ldarg.0
    ldarg.0
    constrained. !TSelf
    call !0 class 'IAdd`1'<!TSelf>::Add(!0, !0)
    ret
  }
}
.class public sequential ansi sealed beforefieldinit Num extends [System.Private.CoreLib]System.ValueType implements class 'IAdd`1'<valuetype Num> {
  .field public int32 v
  .method public hidebysig static valuetype Num Add(valuetype Num a, valuetype Num b) cil managed {
    .override method !0 class 'IAdd`1'<valuetype Num>::Add(!0, !0)
    .locals init (valuetype Num r)
    ldloca.s r
    ldarga.s a
    ldfld int32 Num::v
    ldarga.s b
    ldfld int32 Num::v
    add
    stfld int32 Num::v
    ldloc.0
    ret
  }
}
.class public auto ansi beforefieldinit Text extends [System.Private.CoreLib]System.Object implements class 'IAdd`1'<class Text> {
  .field public int32 len
  .method public hidebysig specialname rtspecialname instance void .ctor(int32 n) cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0
    ldarg.1
    stfld int32 Text::len
    ret
  }
  .method public hidebysig static class Text Add(class Text a, class Text b) cil managed {
    .override method !0 class 'IAdd`1'<class Text>::Add(!0, !0)
    ldarg.0
    ldfld int32 Text::len
    ldarg.1
    ldfld int32 Text::len
    add
    newobj instance void Text::.ctor(int32)
    ret
  }
}
.class public auto ansi abstract sealed beforefieldinit Calls extends [System.Private.CoreLib]System.Object {
  // Sides * 1000 + Scale(10) * 10 + Pick(1, 2) (a number and a string).
  .method public hidebysig static int32 Code<(IShape) T>() cil managed {
    .maxstack 4
    constrained. !!T
    call int32 IShape::Sides()
    ldc.i4 1000
    mul
    ldc.i4.s 10
    constrained. !!T
    call int32 IShape::Scale(int32)
    ldc.i4.s 10
    mul
    add
    ldc.i4.1
    ldc.i4.2
    constrained. !!T
    call !!0 IShape::Pick<int32>(!!0, !!0)
    add
    ldstr "a"
    ldstr "b"
    constrained. !!T
    call !!0 IShape::Pick<string>(!!0, !!0)
    ldstr "b"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ldc.i4 100000
    mul
    add
    ret
  }
  // Sides * 10 + Pick("a", "b") == "b", through pointers from constrained. ldftn.
  .method public hidebysig static int32 ViaPointers<(IShape) T>() cil managed {
    .maxstack 4
    constrained. !!T
    ldftn int32 IShape::Sides()
    calli int32()
    ldc.i4.s 10
    mul
    ldstr "a"
    ldstr "b"
    constrained. !!T
    ldftn !!0 IShape::Pick<string>(!!0, !!0)
    calli string(string, string)
    ldstr "b"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    add
    ret
  }
  // a + a twice over: Add, then the interface's default Twice.
  .method public hidebysig static !!T Quad<(class 'IAdd`1'<!!T>) T>(!!T a) cil managed {
    ldarg.0
    ldarg.0
    constrained. !!T
    call !0 class 'IAdd`1'<!!T>::Add(!0, !0)
    constrained. !!T
    call !0 class 'IAdd`1'<!!T>::Twice(!0)
    ret
  }
}

.class public auto ansi beforefieldinit 'Holder`1'<(IShape) T> extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Code() cil managed {
    .maxstack 4
    constrained. !T
    call int32 IShape::Sides()
    ldc.i4 1000
    mul
    ldc.i4.s 10
    constrained. !T
    call int32 IShape::Scale(int32)
    ldc.i4.s 10
    mul
    add
    ldc.i4.1
    ldc.i4.2
    constrained. !T
    call !!0 IShape::Pick<int32>(!!0, !!0)
    add
    ldstr "a"
    ldstr "b"
    constrained. !T
    call !!0 IShape::Pick<string>(!!0, !!0)
    ldstr "b"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ldc.i4 100000
    mul
    add
    ret
  }
}

.class public auto ansi abstract sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static string Bad(object o) cil managed {
    ldarga.s o
    constrained. [System.Private.CoreLib]System.Object
    call instance string [System.Private.CoreLib]System.Object::ToString()
    ret
  }
  // Exits with `code` when `actual` differs from `expected`.
  .method private hidebysig static void Check(int32 actual, int32 expected, int32 code) cil managed {
    ldarg.0
    ldarg.1
    beq.s ok
    ldarg.2
    call void [System.Private.CoreLib]System.Environment::Exit(int32)
  ok:
    ret
  }
  .method private hidebysig static int32 BadVirtual() cil managed {
    constrained. Square
    callvirt int32 IShape::Sides()
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 4
    .locals init (valuetype Num n)
    // The class named where the call is made.
    constrained. Square
    call int32 IShape::Sides()
    ldc.i4.4
    ldc.i4.1
    call void Program::Check(int32, int32, int32)
    ldc.i4.5
    constrained. Tri
    call int32 IShape::Scale(int32)
    ldc.i4.s 15
    ldc.i4.2
    call void Program::Check(int32, int32, int32)
    ldc.i4.5
    constrained. Square
    call int32 IShape::Scale(int32)
    ldc.i4.s 10
    ldc.i4.3
    call void Program::Check(int32, int32, int32)
    // Generic methods and a generic class over each implementation.
    call int32 Calls::Code<class Square>()
    ldc.i4 4201
    ldc.i4.s 11
    call void Program::Check(int32, int32, int32)
    call int32 Calls::Code<class BigSquare>()
    ldc.i4 4201
    ldc.i4.s 12
    call void Program::Check(int32, int32, int32)
    call int32 Calls::Code<valuetype Tri>()
    ldc.i4 103302
    ldc.i4.s 13
    call void Program::Check(int32, int32, int32)
    call int32 class 'Holder`1'<class Square>::Code()
    ldc.i4 4201
    ldc.i4.s 21
    call void Program::Check(int32, int32, int32)
    call int32 class 'Holder`1'<class BigSquare>::Code()
    ldc.i4 4201
    ldc.i4.s 22
    call void Program::Check(int32, int32, int32)
    call int32 class 'Holder`1'<valuetype Tri>::Code()
    ldc.i4 103302
    ldc.i4.s 23
    call void Program::Check(int32, int32, int32)
    // Pointers to the implementations.
    constrained. Tri
    ldftn int32 IShape::Sides()
    calli int32()
    ldc.i4.3
    ldc.i4.s 51
    call void Program::Check(int32, int32, int32)
    call int32 Calls::ViaPointers<class Square>()
    ldc.i4.s 40
    ldc.i4.s 52
    call void Program::Check(int32, int32, int32)
    call int32 Calls::ViaPointers<class BigSquare>()
    ldc.i4.s 40
    ldc.i4.s 53
    call void Program::Check(int32, int32, int32)
    call int32 Calls::ViaPointers<valuetype Tri>()
    ldc.i4.s 31
    ldc.i4.s 54
    call void Program::Check(int32, int32, int32)
    // A generic interface over its implementer: a struct, a class (shared).
    ldloca.s n
    ldc.i4.3
    stfld int32 Num::v
    ldloc.0
    call !!0 Calls::Quad<valuetype Num>(!!0)
    stloc.0
    ldloca.s n
    ldfld int32 Num::v
    ldc.i4.s 12
    ldc.i4.s 41
    call void Program::Check(int32, int32, int32)
    ldc.i4.5
    newobj instance void Text::.ctor(int32)
    call !!0 Calls::Quad<class Text>(!!0)
    ldfld int32 Text::len
    ldc.i4.s 20
    ldc.i4.s 42
    call void Program::Check(int32, int32, int32)
    .try {
      ldnull
      call string Program::Bad(object)
      pop
      ldc.i4.s 31
      call void [System.Private.CoreLib]System.Environment::Exit(int32)
      leave.s done
    } catch [System.Private.CoreLib]System.InvalidProgramException {
      pop
      leave.s done
    }
  done:
    .try {
      call int32 Program::BadVirtual()
      pop
      ldc.i4.s 32
      call void [System.Private.CoreLib]System.Environment::Exit(int32)
      leave.s done2
    } catch [System.Private.CoreLib]System.InvalidProgramException {
      pop
      leave.s done2
    }
  done2:
    ldstr "static virtual calls ok"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
}
