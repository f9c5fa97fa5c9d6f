// Structures with layout for the native layout and structure-copy tests:
// sequential, packed, explicit, derived, nested, with strings by pointer and
// by value, arrays by value, booleans and one-byte characters; and methods
// that copy them through Marshal to and from native memory the test owns;
// platform invokes returning structures larger in native form.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly StructExec { .ver 1:0:0:0 }

.namespace Exec {
  .class public sequential ansi sealed ByteInt extends [System.Private.CoreLib]System.ValueType {
    .field public uint8 b
    .field public int32 i
  }
  .class public sequential ansi sealed Packed extends [System.Private.CoreLib]System.ValueType {
    .pack 1
    .size 0
    .field public uint8 b
    .field public int32 i
  }
  .class public explicit ansi sealed Sized extends [System.Private.CoreLib]System.ValueType {
    .size 32
    .field [0] public int32 a
    .field [8] public int32 b
  }
  .class public explicit ansi sealed Unsized extends [System.Private.CoreLib]System.ValueType {
    .field [0] public int32 a
    .field [8] public int32 b
  }
  .class public sequential ansi sealed WithString extends [System.Private.CoreLib]System.ValueType {
    .field public int32 n
    .field public string s
  }
  .class public sequential unicode sealed WideName extends [System.Private.CoreLib]System.ValueType {
    .field public marshal(fixed sysstring[10]) string name
  }
  .class public sequential ansi sealed AnsiName extends [System.Private.CoreLib]System.ValueType {
    .field public marshal(fixed sysstring[10]) string name
  }
  .class public sequential unicode sealed WideString extends [System.Private.CoreLib]System.ValueType {
    .field public string s
  }
  .class public sequential ansi sealed Nested extends [System.Private.CoreLib]System.ValueType {
    .field public uint8 tag
    .field public valuetype Exec.ByteInt inner
    .field public string s
  }
  .class public sequential ansi sealed Numbers extends [System.Private.CoreLib]System.ValueType {
    .field public marshal(fixed array[4]) int32[] nums
  }
  .class public sequential ansi sealed Flags extends [System.Private.CoreLib]System.ValueType {
    .field public bool b
    .field public char c
  }
  .class public sequential ansi beforefieldinit Base extends [System.Private.CoreLib]System.Object {
    .field public int32 a
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
  }
  .class public sequential ansi beforefieldinit Derived extends Exec.Base {
    .field public uint8 c
    .field public int64 d
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
  }
  .class public auto ansi sealed NoLayout extends [System.Private.CoreLib]System.Object {
    .field public int32 x
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
  }

  // Fixed-size buffers: 8 characters of an 8-bit and of a Unicode buffer, 4
  // int32s, and an attribute claiming more elements than the field holds
  // (ignored: the field converts as the structure it is).
  .class public sequential ansi beforefieldinit FixedChars extends [System.Private.CoreLib]System.Object {
    .class nested public sequential ansi sealed Buffer extends [System.Private.CoreLib]System.ValueType {
      .size 16
      .field public char FixedElementField
    }
    .field public int32 n
    .field public valuetype Exec.FixedChars/Buffer buf
    .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.FixedBufferAttribute::.ctor(class [System.Private.CoreLib]System.Type, int32) = (01 00 0B 53 79 73 74 65 6D 2E 43 68 61 72 08 00 00 00 00 00)
    .field public int32 tail
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
  }
  .class public sequential unicode beforefieldinit FixedWideChars extends [System.Private.CoreLib]System.Object {
    .class nested public sequential unicode sealed Buffer extends [System.Private.CoreLib]System.ValueType {
      .size 16
      .field public char FixedElementField
    }
    .field public int32 n
    .field public valuetype Exec.FixedWideChars/Buffer buf
    .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.FixedBufferAttribute::.ctor(class [System.Private.CoreLib]System.Type, int32) = (01 00 0B 53 79 73 74 65 6D 2E 43 68 61 72 08 00 00 00 00 00)
    .field public int32 tail
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
  }
  .class public sequential ansi beforefieldinit FixedInts extends [System.Private.CoreLib]System.Object {
    .class nested public sequential ansi sealed Buffer extends [System.Private.CoreLib]System.ValueType {
      .size 16
      .field public int32 FixedElementField
    }
    .field public uint8 tag
    .field public valuetype Exec.FixedInts/Buffer buf
    .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.FixedBufferAttribute::.ctor(class [System.Private.CoreLib]System.Type, int32) = (01 00 0C 53 79 73 74 65 6D 2E 49 6E 74 33 32 04 00 00 00 00 00)
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
  }
  .class public sequential ansi beforefieldinit FixedOverlong extends [System.Private.CoreLib]System.Object {
    .class nested public sequential ansi sealed Buffer extends [System.Private.CoreLib]System.ValueType {
      .size 4
      .field public char FixedElementField
    }
    .field public valuetype Exec.FixedOverlong/Buffer buf
    .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.FixedBufferAttribute::.ctor(class [System.Private.CoreLib]System.Type, int32) = (01 00 0B 53 79 73 74 65 6D 2E 43 68 61 72 00 01 00 00 00 00)
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
  }

  .class public auto ansi sealed Wide extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int64 value__
  }

  .class public abstract auto ansi sealed Copies extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int32 SizeOfByteInt() cil managed {
      ldtoken Exec.ByteInt
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      call int32 [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::SizeOf(class [System.Private.CoreLib]System.Type)
      ret
    }
    .method public hidebysig static int32 SizeOfNested() cil managed {
      ldtoken Exec.Nested
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      call int32 [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::SizeOf(class [System.Private.CoreLib]System.Type)
      ret
    }
    // 1 when SizeOf of a class without layout raised ArgumentException.
    .method public hidebysig static int32 SizeOfNoLayoutThrows() cil managed {
      .locals init (int32 caught)
      .try {
        ldtoken Exec.NoLayout
        call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
        call int32 [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::SizeOf(class [System.Private.CoreLib]System.Type)
        pop
        leave DONE
      } catch [System.Private.CoreLib]System.ArgumentException {
        pop
        ldc.i4.1
        stloc.0
        leave DONE
      }
    DONE:
      ldloc.0
      ret
    }
    .method public hidebysig static int32 OffsetOfInner() cil managed {
      ldtoken Exec.Nested
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      ldstr "s"
      call native int [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::OffsetOf(class [System.Private.CoreLib]System.Type, string)
      conv.i4
      ret
    }
    // A field of the base class, at its offset in the base's layout.
    .method public hidebysig static int32 OffsetOfBaseField() cil managed {
      ldtoken Exec.Derived
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      ldstr "a"
      call native int [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::OffsetOf(class [System.Private.CoreLib]System.Type, string)
      conv.i4
      ret
    }

    // A Record { n, s, inner { 9, 2n }, name "abc", nums { n, 0, 0, 40 }, true, 'Z' } into p.
    .method public hidebysig static void Write(native int p, int32 n, string s, bool deleteOld) cil managed {
      .locals init (class Exec.Record r, int32[] nums)
      newobj instance void Exec.Record::.ctor()
      stloc.0
      ldloc.0
      ldarg.1
      stfld int32 Exec.Record::n
      ldloc.0
      ldarg.2
      stfld string Exec.Record::s
      ldloc.0
      ldflda valuetype Exec.ByteInt Exec.Record::inner
      ldc.i4.s 9
      stfld uint8 Exec.ByteInt::b
      ldloc.0
      ldflda valuetype Exec.ByteInt Exec.Record::inner
      ldarg.1
      ldc.i4.2
      mul
      stfld int32 Exec.ByteInt::i
      ldloc.0
      ldstr "abc"
      stfld string Exec.Record::name
      ldc.i4.4
      newarr [System.Private.CoreLib]System.Int32
      stloc.1
      ldloc.1
      ldc.i4.0
      ldarg.1
      stelem.i4
      ldloc.1
      ldc.i4.3
      ldc.i4.s 40
      stelem.i4
      ldloc.0
      ldloc.1
      stfld int32[] Exec.Record::nums
      ldloc.0
      ldc.i4.1
      stfld bool Exec.Record::flag
      ldloc.0
      ldc.i4.s 90
      stfld char Exec.Record::c
      ldloc.0
      ldarg.0
      ldarg.3
      call void [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::StructureToPtr(object, native int, bool)
      ret
    }
    .method public hidebysig static class Exec.Record Read(native int p) cil managed {
      .locals init (class Exec.Record r)
      newobj instance void Exec.Record::.ctor()
      stloc.0
      ldarg.0
      ldloc.0
      call void [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::PtrToStructure(native int, object)
      ldloc.0
      ret
    }
    .method public hidebysig static void Destroy(native int p) cil managed {
      ldarg.0
      ldtoken Exec.Record
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      call void [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::DestroyStructure(native int, class [System.Private.CoreLib]System.Type)
      ret
    }
    // A boxed blittable ByteInt { 5, n } into p.
    .method public hidebysig static void WriteByteInt(native int p, int32 n) cil managed {
      .locals init (valuetype Exec.ByteInt v)
      ldloca.s v
      ldc.i4.5
      stfld uint8 Exec.ByteInt::b
      ldloca.s v
      ldarg.1
      stfld int32 Exec.ByteInt::i
      ldloc.0
      box Exec.ByteInt
      ldarg.0
      ldc.i4.0
      call void [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::StructureToPtr(object, native int, bool)
      ret
    }
    // A FlagsRecord { items { { true, 'A' }, { false, 'B' } } } into p.
    .method public hidebysig static void WriteFlags(native int p) cil managed {
      .locals init (class Exec.FlagsRecord r, valuetype Exec.Flags[] items)
      newobj instance void Exec.FlagsRecord::.ctor()
      stloc.0
      ldc.i4.2
      newarr Exec.Flags
      stloc.1
      ldloc.1
      ldc.i4.0
      ldelema Exec.Flags
      ldc.i4.1
      stfld bool Exec.Flags::b
      ldloc.1
      ldc.i4.0
      ldelema Exec.Flags
      ldc.i4.s 65
      stfld char Exec.Flags::c
      ldloc.1
      ldc.i4.1
      ldelema Exec.Flags
      ldc.i4.s 66
      stfld char Exec.Flags::c
      ldloc.0
      ldloc.1
      stfld valuetype Exec.Flags[] Exec.FlagsRecord::items
      ldloc.0
      ldarg.0
      ldc.i4.0
      call void [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::StructureToPtr(object, native int, bool)
      ret
    }
    .method public hidebysig static class Exec.FlagsRecord ReadFlags(native int p) cil managed {
      .locals init (class Exec.FlagsRecord r)
      newobj instance void Exec.FlagsRecord::.ctor()
      stloc.0
      ldarg.0
      ldloc.0
      call void [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::PtrToStructure(native int, object)
      ldloc.0
      ret
    }
    // Any formatted object into p and back from p.
    .method public hidebysig static void WriteObject(native int p, object o) cil managed {
      ldarg.1
      ldarg.0
      ldc.i4.0
      call void [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::StructureToPtr(object, native int, bool)
      ret
    }
    .method public hidebysig static void ReadObject(native int p, object o) cil managed {
      ldarg.0
      ldarg.1
      call void [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::PtrToStructure(native int, object)
      ret
    }
    // A unicode WideRecord { s } into p, and its release.
    .method public hidebysig static void WriteWide(native int p, string s) cil managed {
      .locals init (class Exec.WideRecord r)
      newobj instance void Exec.WideRecord::.ctor()
      stloc.0
      ldloc.0
      ldarg.1
      stfld string Exec.WideRecord::s
      ldloc.0
      ldarg.0
      ldc.i4.0
      call void [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::StructureToPtr(object, native int, bool)
      ret
    }
    .method public hidebysig static void DestroyWide(native int p) cil managed {
      ldarg.0
      ldtoken Exec.WideRecord
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      call void [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::DestroyStructure(native int, class [System.Private.CoreLib]System.Type)
      ret
    }
  }

  // A formatted class with every kind of field the copies convert.
  .class public sequential ansi beforefieldinit Record extends [System.Private.CoreLib]System.Object {
    .field public int32 n
    .field public string s
    .field public valuetype Exec.ByteInt inner
    .field public marshal(fixed sysstring[8]) string name
    .field public marshal(fixed array[4]) int32[] nums
    .field public bool flag
    .field public char c
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
  }
  .class public sequential ansi beforefieldinit FlagsRecord extends [System.Private.CoreLib]System.Object {
    .field public marshal(fixed array[2]) valuetype Exec.Flags[] items
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
  }
  .class public sequential unicode beforefieldinit WideRecord extends [System.Private.CoreLib]System.Object {
    .field public string s
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
  }
  // Structure results larger in native form than in managed form: two bools
  // (2 bytes, 8 native: one register), four (4, 16 native: two registers),
  // five (5, 20 native: through the caller's buffer).
  .class public sequential ansi sealed Two extends [System.Private.CoreLib]System.ValueType {
    .field public bool a
    .field public bool b
  }
  .class public sequential ansi sealed Four extends [System.Private.CoreLib]System.ValueType {
    .field public bool a
    .field public bool b
    .field public bool c
    .field public bool d
  }
  .class public sequential ansi sealed Five extends [System.Private.CoreLib]System.ValueType {
    .field public bool a
    .field public bool b
    .field public bool c
    .field public bool d
    .field public bool e
  }
  .class public abstract auto ansi sealed WideNatives extends [System.Private.CoreLib]System.Object {
    .method public static pinvokeimpl("struct-native" as "make_two_bools" cdecl) valuetype Exec.Two MakeTwo(int32 bits) preservesig {}
    .method public static pinvokeimpl("struct-native" as "make_four_bools" cdecl) valuetype Exec.Four MakeFour(int32 bits) preservesig {}
    .method public static pinvokeimpl("struct-native" as "make_five_bools" cdecl) valuetype Exec.Five MakeFive(int32 bits) preservesig {}
    // The flags read back as the bits they came from.
    .method public hidebysig static int32 TwoBits(int32 bits) cil managed {
      .locals init (valuetype Exec.Two v, int32 sum)
      ldarg.0
      call valuetype Exec.Two Exec.WideNatives::MakeTwo(int32)
      stloc.0
      ldloc.1
      ldloca.s v
      ldfld bool Exec.Two::a
      or
      stloc.1
      ldloc.1
      ldloca.s v
      ldfld bool Exec.Two::b
      ldc.i4.1
      shl
      or
      stloc.1
      ldloc.1
      ret
    }
    .method public hidebysig static int32 FourBits(int32 bits) cil managed {
      .locals init (valuetype Exec.Four v, int32 sum)
      ldarg.0
      call valuetype Exec.Four Exec.WideNatives::MakeFour(int32)
      stloc.0
      ldloc.1
      ldloca.s v
      ldfld bool Exec.Four::a
      or
      stloc.1
      ldloc.1
      ldloca.s v
      ldfld bool Exec.Four::b
      ldc.i4.1
      shl
      or
      stloc.1
      ldloc.1
      ldloca.s v
      ldfld bool Exec.Four::c
      ldc.i4.2
      shl
      or
      stloc.1
      ldloc.1
      ldloca.s v
      ldfld bool Exec.Four::d
      ldc.i4.3
      shl
      or
      stloc.1
      ldloc.1
      ret
    }
    .method public hidebysig static int32 FiveBits(int32 bits) cil managed {
      .locals init (valuetype Exec.Five v, int32 sum)
      ldarg.0
      call valuetype Exec.Five Exec.WideNatives::MakeFive(int32)
      stloc.0
      ldloc.1
      ldloca.s v
      ldfld bool Exec.Five::a
      or
      stloc.1
      ldloc.1
      ldloca.s v
      ldfld bool Exec.Five::b
      ldc.i4.1
      shl
      or
      stloc.1
      ldloc.1
      ldloca.s v
      ldfld bool Exec.Five::c
      ldc.i4.2
      shl
      or
      stloc.1
      ldloc.1
      ldloca.s v
      ldfld bool Exec.Five::d
      ldc.i4.3
      shl
      or
      stloc.1
      ldloc.1
      ldloca.s v
      ldfld bool Exec.Five::e
      ldc.i4.4
      shl
      or
      stloc.1
      ldloc.1
      ret
    }
  }
}
