// JitHelpers' enum comparisons (integer compares of the underlying values
// in compiled code) on a table of enums of every width, signed and
// unsigned, with values at the ends of their ranges: EnumCompareTo's sign
// and EnumEquals; Activator.CreateInstance<T> of a primitive, an enum and a
// plain struct (their zero values), of a struct with a parameterless
// constructor and of a class (the constructor runs); Marshal.PtrToStructure
// of a blittable struct and of a long read from memory.
// expect-exit: 0
// expect-stdout: enum compare ok
// expect-stdout: create instance ok
// expect-stdout: ptr to structure ok
.assembly extern System.Private.CoreLib {}
.assembly EnumHelpersAndActivator {}
.class public auto ansi sealed SByteE extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int8 value__
}
.class public auto ansi sealed ByteE extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname uint8 value__
}
.class public auto ansi sealed UShortE extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname uint16 value__
}
.class public auto ansi sealed IntE extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int32 value__
}
.class public auto ansi sealed UIntE extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname uint32 value__
}
.class public auto ansi sealed LongE extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname int64 value__
}
.class public auto ansi sealed ULongE extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname uint64 value__
}
.class public sequential ansi sealed beforefieldinit Triple extends [System.Private.CoreLib]System.ValueType {
  .field public int32 a
  .field public int64 b
  .field public int32 c
}
.class public sequential ansi sealed beforefieldinit Counted extends [System.Private.CoreLib]System.ValueType {
  .field public int32 n
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    ldc.i4.s 11
    stfld int32 Counted::n
    ret
  }
}
.class public auto ansi beforefieldinit Made extends [System.Private.CoreLib]System.Object {
  .field public int32 n
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0
    ldc.i4.s 22
    stfld int32 Made::n
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Report(string name, bool good) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brfalse.s BAD
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  BAD:
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // 1 when the comparison has the expected sign and equality agrees with it.
  .method public hidebysig static bool Agrees(int32 order, bool equal, int32 sign) cil managed {
    ldarg.0
    ldc.i4.0
    cgt
    ldarg.0
    ldc.i4.0
    clt
    sub
    ldarg.2
    ceq
    ldarg.1
    ldarg.2
    ldc.i4.0
    ceq
    ceq
    and
    ret
  }
  .method public hidebysig static bool CheckSByteE(valuetype SByteE a, valuetype SByteE b, int32 sign) cil managed {
    ldarg.0
    ldarg.1
    call int32 [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::EnumCompareTo<valuetype SByteE>(!!0, !!0)
    ldarg.0
    ldarg.1
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::EnumEquals<valuetype SByteE>(!!0, !!0)
    ldarg.2
    call bool Program::Agrees(int32, bool, int32)
    ret
  }
  .method public hidebysig static bool CheckByteE(valuetype ByteE a, valuetype ByteE b, int32 sign) cil managed {
    ldarg.0
    ldarg.1
    call int32 [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::EnumCompareTo<valuetype ByteE>(!!0, !!0)
    ldarg.0
    ldarg.1
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::EnumEquals<valuetype ByteE>(!!0, !!0)
    ldarg.2
    call bool Program::Agrees(int32, bool, int32)
    ret
  }
  .method public hidebysig static bool CheckUShortE(valuetype UShortE a, valuetype UShortE b, int32 sign) cil managed {
    ldarg.0
    ldarg.1
    call int32 [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::EnumCompareTo<valuetype UShortE>(!!0, !!0)
    ldarg.0
    ldarg.1
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::EnumEquals<valuetype UShortE>(!!0, !!0)
    ldarg.2
    call bool Program::Agrees(int32, bool, int32)
    ret
  }
  .method public hidebysig static bool CheckIntE(valuetype IntE a, valuetype IntE b, int32 sign) cil managed {
    ldarg.0
    ldarg.1
    call int32 [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::EnumCompareTo<valuetype IntE>(!!0, !!0)
    ldarg.0
    ldarg.1
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::EnumEquals<valuetype IntE>(!!0, !!0)
    ldarg.2
    call bool Program::Agrees(int32, bool, int32)
    ret
  }
  .method public hidebysig static bool CheckUIntE(valuetype UIntE a, valuetype UIntE b, int32 sign) cil managed {
    ldarg.0
    ldarg.1
    call int32 [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::EnumCompareTo<valuetype UIntE>(!!0, !!0)
    ldarg.0
    ldarg.1
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::EnumEquals<valuetype UIntE>(!!0, !!0)
    ldarg.2
    call bool Program::Agrees(int32, bool, int32)
    ret
  }
  .method public hidebysig static bool CheckLongE(valuetype LongE a, valuetype LongE b, int32 sign) cil managed {
    ldarg.0
    ldarg.1
    call int32 [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::EnumCompareTo<valuetype LongE>(!!0, !!0)
    ldarg.0
    ldarg.1
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::EnumEquals<valuetype LongE>(!!0, !!0)
    ldarg.2
    call bool Program::Agrees(int32, bool, int32)
    ret
  }
  .method public hidebysig static bool CheckULongE(valuetype ULongE a, valuetype ULongE b, int32 sign) cil managed {
    ldarg.0
    ldarg.1
    call int32 [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::EnumCompareTo<valuetype ULongE>(!!0, !!0)
    ldarg.0
    ldarg.1
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::EnumEquals<valuetype ULongE>(!!0, !!0)
    ldarg.2
    call bool Program::Agrees(int32, bool, int32)
    ret
  }
  .method public hidebysig static bool EnumCompare() cil managed {
    .maxstack 4
    ldc.i4.1
    ldc.i4 -1
    ldc.i4 1
    ldc.i4 -1
    call bool Program::CheckSByteE(valuetype SByteE, valuetype SByteE, int32)
    and
    ldc.i4 1
    ldc.i4 -1
    ldc.i4 1
    call bool Program::CheckSByteE(valuetype SByteE, valuetype SByteE, int32)
    and
    ldc.i4 255
    ldc.i4 1
    ldc.i4 1
    call bool Program::CheckByteE(valuetype ByteE, valuetype ByteE, int32)
    and
    ldc.i4 0
    ldc.i4 255
    ldc.i4 -1
    call bool Program::CheckByteE(valuetype ByteE, valuetype ByteE, int32)
    and
    ldc.i4 65535
    ldc.i4 0
    ldc.i4 1
    call bool Program::CheckUShortE(valuetype UShortE, valuetype UShortE, int32)
    and
    ldc.i4 -2147483648
    ldc.i4 2147483647
    ldc.i4 -1
    call bool Program::CheckIntE(valuetype IntE, valuetype IntE, int32)
    and
    ldc.i4 5
    ldc.i4 5
    ldc.i4 0
    call bool Program::CheckIntE(valuetype IntE, valuetype IntE, int32)
    and
    ldc.i4 -1
    ldc.i4 1
    ldc.i4 1
    call bool Program::CheckUIntE(valuetype UIntE, valuetype UIntE, int32)
    and
    ldc.i4 1
    ldc.i4 -1
    ldc.i4 -1
    call bool Program::CheckUIntE(valuetype UIntE, valuetype UIntE, int32)
    and
    ldc.i8 -9223372036854775808
    ldc.i8 9223372036854775807
    ldc.i4 -1
    call bool Program::CheckLongE(valuetype LongE, valuetype LongE, int32)
    and
    ldc.i8 -1
    ldc.i8 1
    ldc.i4 1
    call bool Program::CheckULongE(valuetype ULongE, valuetype ULongE, int32)
    and
    ldc.i8 7
    ldc.i8 7
    ldc.i4 0
    call bool Program::CheckULongE(valuetype ULongE, valuetype ULongE, int32)
    and
    ret
  }
  .method public hidebysig static bool CreateInstance() cil managed {
    .maxstack 3
    .locals init (valuetype Triple t, bool good)
    call !!0 [System.Private.CoreLib]System.Activator::CreateInstance<int32>()
    ldc.i4.0
    ceq
    call !!0 [System.Private.CoreLib]System.Activator::CreateInstance<valuetype LongE>()
    ldc.i8 0
    ceq
    and
    stloc.1
    call !!0 [System.Private.CoreLib]System.Activator::CreateInstance<valuetype Triple>()
    stloc.0
    ldloc.0
    ldfld int32 Triple::a
    ldloc.0
    ldfld int64 Triple::b
    conv.i4
    or
    ldloc.0
    ldfld int32 Triple::c
    or
    ldc.i4.0
    ceq
    ldloc.1
    and
    stloc.1
    call !!0 [System.Private.CoreLib]System.Activator::CreateInstance<valuetype Counted>()
    ldfld int32 Counted::n
    ldc.i4.s 11
    ceq
    ldloc.1
    and
    stloc.1
    call !!0 [System.Private.CoreLib]System.Activator::CreateInstance<class Made>()
    ldfld int32 Made::n
    ldc.i4.s 22
    ceq
    ldloc.1
    and
    ret
  }
  .method public hidebysig static bool PtrToStructure() cil managed {
    .maxstack 3
    .locals init (valuetype Triple t, valuetype Triple u, int64 l)
    ldloca.s t
    ldc.i4.7
    stfld int32 Triple::a
    ldloca.s t
    ldc.i8 -2
    stfld int64 Triple::b
    ldloca.s t
    ldc.i4.s 9
    stfld int32 Triple::c
    ldc.i8 0x0102030405060708
    stloc.2
    ldloca.s t
    conv.u
    call !!0 [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::PtrToStructure<valuetype Triple>(native int)
    stloc.1
    ldloc.1
    ldfld int32 Triple::a
    ldc.i4.7
    ceq
    ldloc.1
    ldfld int64 Triple::b
    ldc.i8 -2
    ceq
    and
    ldloc.1
    ldfld int32 Triple::c
    ldc.i4.s 9
    ceq
    and
    ldloca.s l
    conv.u
    call !!0 [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::PtrToStructure<int64>(native int)
    ldc.i8 0x0102030405060708
    ceq
    and
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .maxstack 3
    ldstr "enum compare"
    call bool Program::EnumCompare()
    call int32 Program::Report(string, bool)
    ldstr "create instance"
    call bool Program::CreateInstance()
    call int32 Program::Report(string, bool)
    or
    ldstr "ptr to structure"
    call bool Program::PtrToStructure()
    call int32 Program::Report(string, bool)
    or
    ret
  }
}
