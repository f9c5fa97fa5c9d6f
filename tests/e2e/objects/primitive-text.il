// ToString of the primitive value types: decimal digits with a '-' for a
// negative integer (the smallest values included), "True"/"False", a
// character as a one-character text. Called directly on the value, through
// a constrained call, and virtually on a box.
// rows: plain interp
// expect-exit: 0
// expect-stdout: 5
// expect-stdout: -12
// expect-stdout: -2147483648
// expect-stdout: True
// expect-stdout: x
// expect-stdout: 0 -9223372036854775808 18446744073709551615 255 -128 65535 False
// expect-stdout: boxed 2147483647 4294967295 y True
// expect-stdout: constrained -7
.assembly extern System.Private.CoreLib {}
.assembly PrimitiveText {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static void Line(string text) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method private hidebysig static void Part(string text) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr " "
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method private hidebysig static void Boxed(object o) cil managed {
    ldarg.0
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    call void Program::Part(string)
    ret
  }
  .method private hidebysig static string Constrained<T>(!!T v) cil managed {
    ldarga.s v
    constrained. !!T
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (int32 i, bool b, char c, int64 l, uint64 ul, uint8 u1, int8 i1, uint16 u2)
    ldc.i4.5 stloc.0
    ldloca.s i call instance string [System.Private.CoreLib]System.Int32::ToString()
    call void Program::Line(string)
    ldc.i4.s -12 stloc.0
    ldloca.s i call instance string [System.Private.CoreLib]System.Int32::ToString()
    call void Program::Line(string)
    ldc.i4 0x80000000 stloc.0
    ldloca.s i call instance string [System.Private.CoreLib]System.Int32::ToString()
    call void Program::Line(string)
    ldc.i4.1 stloc.1
    ldloca.s b call instance string [System.Private.CoreLib]System.Boolean::ToString()
    call void Program::Line(string)
    ldc.i4.s 120 stloc.2
    ldloca.s c call instance string [System.Private.CoreLib]System.Char::ToString()
    call void Program::Line(string)

    ldc.i4.0 stloc.0
    ldloca.s i call instance string [System.Private.CoreLib]System.Int32::ToString()
    call void Program::Part(string)
    ldc.i8 0x8000000000000000 stloc.3
    ldloca.s l call instance string [System.Private.CoreLib]System.Int64::ToString()
    call void Program::Part(string)
    ldc.i4.m1 conv.i8 stloc.s ul
    ldloca.s ul call instance string [System.Private.CoreLib]System.UInt64::ToString()
    call void Program::Part(string)
    ldc.i4 255 stloc.s u1
    ldloca.s u1 call instance string [System.Private.CoreLib]System.Byte::ToString()
    call void Program::Part(string)
    ldc.i4 -128 stloc.s i1
    ldloca.s i1 call instance string [System.Private.CoreLib]System.SByte::ToString()
    call void Program::Part(string)
    ldc.i4 65535 stloc.s u2
    ldloca.s u2 call instance string [System.Private.CoreLib]System.UInt16::ToString()
    call void Program::Part(string)
    ldc.i4.0 stloc.1
    ldloca.s b call instance string [System.Private.CoreLib]System.Boolean::ToString()
    call void Program::Line(string)

    ldstr "boxed"
    call void Program::Part(string)
    ldc.i4 0x7fffffff box [System.Private.CoreLib]System.Int32
    call void Program::Boxed(object)
    ldc.i4.m1 box [System.Private.CoreLib]System.UInt32
    call void Program::Boxed(object)
    ldc.i4.s 121 box [System.Private.CoreLib]System.Char
    call void Program::Boxed(object)
    ldc.i4.1 box [System.Private.CoreLib]System.Boolean
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    call void Program::Line(string)

    ldstr "constrained"
    call void Program::Part(string)
    ldc.i4.s -7
    call string Program::Constrained<int32>(!!0)
    call void Program::Line(string)
    ldc.i4.0
    ret
  }
}
