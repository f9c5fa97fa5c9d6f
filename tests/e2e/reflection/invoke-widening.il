// MethodBase.Invoke widens a primitive argument to its parameter's type
// (unsigned into a larger signed or unsigned type, signed into a larger
// signed type, any integer or float into a real, an enum into its underlying
// type) and refuses narrowing, sign changes, reals into integers and
// booleans with ArgumentException. A widened by-reference argument comes
// back as the parameter's type; a by-value one leaves the caller's array as
// it was.
// expect-exit: 0
// expect-stdout: widened arguments ok
// expect-stdout: refused arguments ok
// expect-stdout: by-reference widened write-back ok
// expect-stdout: caller's array unchanged ok
.assembly extern System.Private.CoreLib {}
.assembly InvokeWidening {}
.class public auto ansi sealed Level extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int32 value__
  .field public static literal valuetype Level High = int32(4)
}
.class public abstract auto ansi sealed beforefieldinit Target extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int64 TakeLong(int64 v) cil managed { ldarg.0 ret }
  .method public hidebysig static float64 TakeDouble(float64 v) cil managed { ldarg.0 ret }
  .method public hidebysig static int32 TakeInt(int32 v) cil managed { ldarg.0 ret }
  .method public hidebysig static uint16 TakeUShort(uint16 v) cil managed { ldarg.0 ret }
  .method public hidebysig static void Bump(int64& v) cil managed {
    ldarg.0
    ldarg.0
    ldind.i8
    ldc.i4.1
    conv.i8
    add
    stind.i8
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Check(string name, bool got) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brtrue.s OK
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  OK:
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  }
  .method public hidebysig static object Call(string name, object[] args) cil managed {
    ldtoken Target
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ldarg.0
    ldc.i4.s 0x18
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Type::GetMethod(string, valuetype [System.Private.CoreLib]System.Reflection.BindingFlags)
    ldnull
    ldarg.1
    callvirt instance object [System.Private.CoreLib]System.Reflection.MethodBase::Invoke(object, object[])
    ret
  }
  .method public hidebysig static object[] One(object a) cil managed {
    ldc.i4.1
    newarr [System.Private.CoreLib]System.Object
    dup
    ldc.i4.0
    ldarg.0
    stelem.ref
    ret
  }
  // Whether TakeLong(arg) answers `expected`; a failure names the case.
  .method public hidebysig static bool Long(object arg, int64 expected, string label) cil managed {
    ldstr "TakeLong"
    ldarg.0
    call object[] Program::One(object)
    call object Program::Call(string, object[])
    unbox.any [System.Private.CoreLib]System.Int64
    ldarg.1
    beq.s OK
    ldarg.2
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  OK:
    ldc.i4.1
    ret
  }
  .method public hidebysig static bool Double(object arg, float64 expected, string label) cil managed {
    ldstr "TakeDouble"
    ldarg.0
    call object[] Program::One(object)
    call object Program::Call(string, object[])
    unbox.any [System.Private.CoreLib]System.Double
    ldarg.1
    beq.s OK
    ldarg.2
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  OK:
    ldc.i4.1
    ret
  }
  .method public hidebysig static bool Int(object arg, int32 expected, string label) cil managed {
    ldstr "TakeInt"
    ldarg.0
    call object[] Program::One(object)
    call object Program::Call(string, object[])
    unbox.any [System.Private.CoreLib]System.Int32
    ldarg.1
    beq.s OK
    ldarg.2
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  OK:
    ldc.i4.1
    ret
  }
  // Whether calling `name` with `arg` raises ArgumentException (and not
  // TargetInvocationException: the target never runs).
  .method public hidebysig static bool Refused(string name, object arg, string label) cil managed {
    .try {
      ldarg.0
      ldarg.1
      call object[] Program::One(object)
      call object Program::Call(string, object[])
      pop
      leave.s ACCEPTED
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      leave.s GOOD
    }
  ACCEPTED:
    ldarg.2
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  GOOD:
    ldc.i4.1
    ret
  }
  .method public hidebysig static bool WidenedOk() cil managed {
    .locals init (bool all)
    ldc.i4.1
    stloc.0
    ldc.i4.s -5
    box [System.Private.CoreLib]System.Int32
    ldc.i8 -5
    ldstr "[int to long]"
    call bool Program::Long(object, int64, string)
    ldloc.0
    and
    stloc.0
    ldc.i4 200
    conv.u1
    box [System.Private.CoreLib]System.Byte
    ldc.i8 200
    ldstr "[byte to long]"
    call bool Program::Long(object, int64, string)
    ldloc.0
    and
    stloc.0
    ldc.i4.s 65
    box [System.Private.CoreLib]System.Char
    ldc.i8 65
    ldstr "[char to long]"
    call bool Program::Long(object, int64, string)
    ldloc.0
    and
    stloc.0
    ldc.i4.m1
    box [System.Private.CoreLib]System.UInt32
    ldc.i8 4294967295
    ldstr "[uint to long]"
    call bool Program::Long(object, int64, string)
    ldloc.0
    and
    stloc.0
    ldc.i4.s -8
    conv.i1
    box [System.Private.CoreLib]System.SByte
    ldc.i8 -8
    ldstr "[sbyte to long]"
    call bool Program::Long(object, int64, string)
    ldloc.0
    and
    stloc.0
    ldc.r4 1.5
    box [System.Private.CoreLib]System.Single
    ldc.r8 1.5
    ldstr "[float to double]"
    call bool Program::Double(object, float64, string)
    ldloc.0
    and
    stloc.0
    ldc.i4.7
    box [System.Private.CoreLib]System.Int32
    ldc.r8 7
    ldstr "[int to double]"
    call bool Program::Double(object, float64, string)
    ldloc.0
    and
    stloc.0
    ldc.i4.s -3
    conv.i2
    box [System.Private.CoreLib]System.Int16
    ldc.i4.s -3
    ldstr "[short to int]"
    call bool Program::Int(object, int32, string)
    ldloc.0
    and
    stloc.0
    ldc.i4 65535
    conv.u2
    box [System.Private.CoreLib]System.UInt16
    ldc.i4 65535
    ldstr "[ushort to int]"
    call bool Program::Int(object, int32, string)
    ldloc.0
    and
    stloc.0
    ldc.i4.4
    box Level
    ldc.i4.4
    ldstr "[enum to int]"
    call bool Program::Int(object, int32, string)
    ldloc.0
    and
    stloc.0
    ldc.i4.s 9
    box [System.Private.CoreLib]System.Int32
    ldc.i4.s 9
    ldstr "[same type]"
    call bool Program::Int(object, int32, string)
    ldloc.0
    and
    ret
  }
  .method public hidebysig static bool RefusedOk() cil managed {
    .locals init (bool all)
    ldstr "TakeInt"
    ldc.i4.1
    conv.i8
    box [System.Private.CoreLib]System.Int64
    ldstr "[long to int]"
    call bool Program::Refused(string, object, string)
    stloc.0
    ldstr "TakeInt"
    ldc.r8 1
    box [System.Private.CoreLib]System.Double
    ldstr "[double to int]"
    call bool Program::Refused(string, object, string)
    ldloc.0
    and
    stloc.0
    ldstr "TakeInt"
    ldc.i4.1
    box [System.Private.CoreLib]System.UInt32
    ldstr "[uint to int]"
    call bool Program::Refused(string, object, string)
    ldloc.0
    and
    stloc.0
    ldstr "TakeUShort"
    ldc.i4.1
    conv.i2
    box [System.Private.CoreLib]System.Int16
    ldstr "[short to ushort]"
    call bool Program::Refused(string, object, string)
    ldloc.0
    and
    stloc.0
    ldstr "TakeLong"
    ldc.i4.1
    box [System.Private.CoreLib]System.Boolean
    ldstr "[bool to long]"
    call bool Program::Refused(string, object, string)
    ldloc.0
    and
    stloc.0
    ldstr "TakeDouble"
    ldstr "3"
    ldstr "[string to double]"
    call bool Program::Refused(string, object, string)
    ldloc.0
    and
    stloc.0
    ldloc.0
    ret
  }
  // Bump(ref long) given an int: the array holds the long the target wrote.
  .method public hidebysig static bool ByRefOk() cil managed {
    .locals init (object[] args)
    ldc.i4.s 41
    box [System.Private.CoreLib]System.Int32
    call object[] Program::One(object)
    stloc.0
    ldstr "Bump"
    ldloc.0
    call object Program::Call(string, object[])
    pop
    ldloc.0
    ldc.i4.0
    ldelem.ref
    isinst [System.Private.CoreLib]System.Int64
    brfalse.s BAD
    ldloc.0
    ldc.i4.0
    ldelem.ref
    unbox.any [System.Private.CoreLib]System.Int64
    ldc.i8 42
    ceq
    ret
  BAD:
    ldc.i4.0
    ret
  }
  .method public hidebysig static bool UnchangedOk() cil managed {
    .locals init (object[] args, object before)
    ldc.i4.5
    box [System.Private.CoreLib]System.Int32
    stloc.1
    ldloc.1
    call object[] Program::One(object)
    stloc.0
    ldstr "TakeLong"
    ldloc.0
    call object Program::Call(string, object[])
    pop
    ldloc.0
    ldc.i4.0
    ldelem.ref
    ldloc.1
    ceq
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    ldstr "widened arguments"
    call bool Program::WidenedOk()
    call int32 Program::Check(string, bool)
    ldstr "refused arguments"
    call bool Program::RefusedOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "by-reference widened write-back"
    call bool Program::ByRefOk()
    call int32 Program::Check(string, bool)
    add
    ldstr "caller's array unchanged"
    call bool Program::UnchangedOk()
    call int32 Program::Check(string, bool)
    add
    ret
  }
}
