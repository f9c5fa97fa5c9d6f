// Instructions that read consecutive operands, in methods run optimised from
// their first call: indirect calls (a static target with its pointer made
// after its arguments, a virtual target through ldvirtftn),
// strings made by their constructors (from a repeated character and from a
// part of a character array), a two-dimensional array with lower bounds
// (created, stored, loaded, an element's address taken, an index below its
// bound refused), and the checked address of an element of an object
// vector (a covariant store refused). Each check that fails returns its own
// exit code.
// rows: plain interp interp-optimised interp-no-inline
// expect-stdout: call kinds ok
// expect-exit: 100
.assembly extern System.Private.CoreLib {}
.assembly OptimisedCallKinds {}
.class public auto ansi beforefieldinit Shape extends [System.Private.CoreLib]System.Object {
  .field public int32 n
  .method public hidebysig specialname rtspecialname instance void .ctor(int32 n) cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0
    ldarg.1
    stfld int32 Shape::n
    ret
  }
  .method public hidebysig newslot virtual instance int32 Scale(int32 x) cil managed noinlining {
    ldarg.0
    ldfld int32 Shape::n
    ldarg.1
    mul
    ret
  }
}
.class public auto ansi beforefieldinit Square extends Shape {
  .method public hidebysig specialname rtspecialname instance void .ctor(int32 n) cil managed {
    ldarg.0
    ldarg.1
    call instance void Shape::.ctor(int32)
    ret
  }
  .method public hidebysig virtual instance int32 Scale(int32 x) cil managed noinlining {
    ldarg.0
    ldfld int32 Shape::n
    ldarg.1
    mul
    ldarg.1
    mul
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Sub(int32 a, int32 b) cil managed noinlining {
    ldarg.0
    ldarg.1
    sub
    ret
  }
  // a * a + (a - 3) through a pointer made after the arguments.
  .method public hidebysig static int32 Indirect(int32 a) cil managed noinlining {
    ldarg.0
    ldarg.0
    mul
    ldarg.0
    ldc.i4.3
    ldftn int32 Program::Sub(int32, int32)
    calli int32(int32, int32)
    add
    ret
  }
  .method public hidebysig static int32 IndirectVirtual(class Shape s, int32 x) cil managed noinlining {
    ldarg.0
    ldarg.1
    ldarg.0
    ldvirtftn instance int32 Shape::Scale(int32)
    calli instance int32(int32)
    ret
  }
  // new string('x', n) and new string(chars, 1, 2), their lengths and
  // characters: "xxx" then "bc" gives 3 * 1000 + 'x' + 'b' + 'c'.
  .method public hidebysig static int32 Strings(int32 n) cil managed noinlining {
    .locals init (string s, char[] chars, string t)
    ldc.i4.s 120
    ldarg.0
    newobj instance void [System.Private.CoreLib]System.String::.ctor(char, int32)
    stloc.0
    ldc.i4.4
    newarr [System.Private.CoreLib]System.Char
    stloc.1
    ldloc.1
    ldc.i4.1
    ldc.i4.s 98
    stelem.i2
    ldloc.1
    ldc.i4.2
    ldc.i4.s 99
    stelem.i2
    ldloc.1
    ldc.i4.1
    ldc.i4.2
    newobj instance void [System.Private.CoreLib]System.String::.ctor(char[], int32, int32)
    stloc.2
    ldloc.0
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    ldc.i4 1000
    mul
    ldloc.0
    ldc.i4.2
    callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
    add
    ldloc.2
    ldc.i4.0
    callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
    add
    ldloc.2
    ldc.i4.1
    callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
    add
    ret
  }
  // A [1..2, 5..7] array: m[2, 7] = a, m[1, 5] = 4 through its address;
  // gives m[2, 7] * m[1, 5] + m[1, 6], reading m[2, i] with i = 7 - b.
  .method public hidebysig static int32 Matrix(int32 a, int32 b) cil managed noinlining {
    .locals init (int32[0...,0...] m)
    ldc.i4.1
    ldc.i4.2
    ldc.i4.5
    ldc.i4.3
    newobj instance void int32[0...,0...]::.ctor(int32, int32, int32, int32)
    stloc.0
    ldloc.0
    ldc.i4.2
    ldc.i4.7
    ldarg.0
    call instance void int32[0...,0...]::Set(int32, int32, int32)
    ldloc.0
    ldc.i4.1
    ldc.i4.5
    call instance int32& int32[0...,0...]::Address(int32, int32)
    ldc.i4.4
    stind.i4
    ldloc.0
    ldc.i4.2
    ldc.i4.7
    ldarg.1
    sub
    call instance int32 int32[0...,0...]::Get(int32, int32)
    ldloc.0
    ldc.i4.1
    ldc.i4.5
    call instance int32 int32[0...,0...]::Get(int32, int32)
    mul
    ldloc.0
    ldc.i4.1
    ldc.i4.6
    call instance int32 int32[0...,0...]::Get(int32, int32)
    add
    ret
  }
  // Stores a new Shape through the checked address of v[i].
  .method public hidebysig static int32 StoreThroughAddress(class Shape[] v, int32 i) cil managed noinlining {
    ldarg.0
    ldarg.1
    ldelema Shape
    ldc.i4.s 9
    newobj instance void Shape::.ctor(int32)
    stind.ref
    ldarg.0
    ldarg.1
    ldelem.ref
    ldfld int32 Shape::n
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    ldc.i4.5
    call int32 Program::Indirect(int32)
    ldc.i4.s 27
    beq.s INDIRECT_OK
    ldc.i4.1
    ret
  INDIRECT_OK:
    ldc.i4.3
    newobj instance void Square::.ctor(int32)
    ldc.i4.4
    call int32 Program::IndirectVirtual(class Shape, int32)
    ldc.i4.s 48
    beq.s VIRTUAL_OK
    ldc.i4.2
    ret
  VIRTUAL_OK:
    ldc.i4.3
    call int32 Program::Strings(int32)
    ldc.i4 3317
    beq.s STRINGS_OK
    ldc.i4.4
    ret
  STRINGS_OK:
    ldc.i4.6
    ldc.i4.0
    call int32 Program::Matrix(int32, int32)
    ldc.i4.s 24
    beq.s MATRIX_OK
    ldc.i4.5
    ret
  MATRIX_OK:
    .try {
      ldc.i4.6
      ldc.i4.3
      call int32 Program::Matrix(int32, int32)
      pop
      leave.s NO_RANGE_FAULT
    } catch [System.Private.CoreLib]System.IndexOutOfRangeException {
      pop
      leave.s RANGE_OK
    }
  NO_RANGE_FAULT:
    ldc.i4.6
    ret
  RANGE_OK:
    ldc.i4.2
    newarr Shape
    ldc.i4.1
    call int32 Program::StoreThroughAddress(class Shape[], int32)
    ldc.i4.s 9
    beq.s ADDRESS_OK
    ldc.i4.7
    ret
  ADDRESS_OK:
    .try {
      ldc.i4.2
      newarr Square
      ldc.i4.0
      call int32 Program::StoreThroughAddress(class Shape[], int32)
      pop
      leave.s NO_TYPE_FAULT
    } catch [System.Private.CoreLib]System.ArrayTypeMismatchException {
      pop
      leave.s TYPE_OK
    }
  NO_TYPE_FAULT:
    ldc.i4.8
    ret
  TYPE_OK:
    ldstr "call kinds ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.s 100
    ret
  }
}
