// The object model: Object, value types and the primitives, strings, arrays,
// delegates, handles and the type objects. Value types and every class whose
// instance layout the runtime reads are sequential, fields in the order the
// runtime's records use.
.namespace System {
  .class public auto ansi serializable beforefieldinit Object {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
    // The one finaliser slot of every class.
    .method family hidebysig newslot virtual instance void Finalize() cil managed { ret }
    // The full name of the object's type, as a class that does not override it
    // describes itself.
    .method public hidebysig newslot virtual instance string ToString() cil managed {
      ldarg.0
      call instance class System.Type System.Object::GetType()
      callvirt instance string System.Type::get_FullName()
      ret
    }
    .method public hidebysig newslot virtual instance bool Equals(object obj) cil managed {
      ldarg.0
      ldarg.1
      ceq
      ret
    }
    .method public hidebysig newslot virtual instance int32 GetHashCode() cil managed { ldc.i4.0 ret }
    .method family hidebysig instance object MemberwiseClone() cil managed internalcall {}
    // The JIT folds `box T; call GetType` to T's type object; the call itself is not built yet.
    .method public hidebysig instance class System.Type GetType() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
  }

  .class public abstract auto ansi serializable beforefieldinit ValueType extends System.Object {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
    // Whether the two boxes are of one type and hold equal fields. The
    // runtime compares the fields it can compare by value; those it cannot
    // (references to other objects, nested structs) come back in pairs,
    // this box's field then the other's, to be compared with Equals here.
    .method assembly hidebysig static bool InternalEquals(object a, object b, object[]& fields) cil managed internalcall {}
    .method public hidebysig virtual instance bool Equals(object obj) cil managed {
      .locals init (object[] fields, int32 i, object mine)
      ldarg.1
      brfalse.s NO
      ldarg.0
      ldarg.1
      ldloca.s fields
      call bool System.ValueType::InternalEquals(object, object, object[]&)
      brtrue.s YES
      ldloc.0
      brfalse.s NO
    PAIR:
      ldloc.1
      ldloc.0
      ldlen
      conv.i4
      bge.s YES
      ldloc.0
      ldloc.1
      ldelem.ref
      stloc.2
      ldloc.2
      brtrue.s COMPARE
      ldloc.0
      ldloc.1
      ldc.i4.1
      add
      ldelem.ref
      brtrue.s NO
      br.s NEXT
    COMPARE:
      ldloc.2
      ldloc.0
      ldloc.1
      ldc.i4.1
      add
      ldelem.ref
      callvirt instance bool System.Object::Equals(object)
      brfalse.s NO
    NEXT:
      ldloc.1
      ldc.i4.2
      add
      stloc.1
      br.s PAIR
    YES:
      ldc.i4.1
      ret
    NO:
      ldc.i4.0
      ret
    }
  }

  .class public abstract auto ansi serializable beforefieldinit Enum extends System.ValueType {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
    // Whether every bit of the flag is set in this value; the flag must be of
    // the same enum type. The JIT writes the test in line when both are
    // boxes it has just made.
    .method public hidebysig instance bool HasFlag(class System.Enum 'flag') cil managed {
      .locals init (uint64 f)
      ldarg.1
      brtrue.s HAVE
      ldstr "flag"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    HAVE:
      ldarg.0
      call instance class System.Type System.Object::GetType()
      ldarg.1
      call instance class System.Type System.Object::GetType()
      call bool System.Type::op_Equality(class System.Type, class System.Type)
      brtrue.s SAME
      ldstr "The flag is not of the enum's type."
      newobj instance void System.ArgumentException::.ctor(string)
      throw
    SAME:
      ldarg.1
      call uint64 System.Enum::RawBits(object)
      stloc.0
      ldarg.0
      call uint64 System.Enum::RawBits(object)
      ldloc.0
      and
      ldloc.0
      ceq
      ret
    }
    // The bits of a boxed enum's value, zero-extended to 64 bits (a box of an
    // enum unboxes as its underlying type).
    .method private hidebysig static uint64 RawBits(object e) cil managed {
      ldarg.0
      call instance class System.Type System.Object::GetType()
      ldfld native int System.Type::_impl
      call int32 System.Enum::InternalGetCorElementType(native int)
      dup
      ldc.i4.s 0x18
      beq NATIVE
      dup
      ldc.i4.s 0x19
      beq UNATIVE
      ldc.i4.2
      sub
      switch (BOOL, CHAR, I1, U1, I2, U2, I4, U4, I8, U8)
      newobj instance void System.NotSupportedException::.ctor()
      throw
    BOOL:
      ldarg.0
      unbox.any System.Boolean
      conv.u8
      ret
    CHAR:
      ldarg.0
      unbox.any System.Char
      conv.u8
      ret
    I1:
      ldarg.0
      unbox.any System.SByte
      conv.u1
      conv.u8
      ret
    U1:
      ldarg.0
      unbox.any System.Byte
      conv.u8
      ret
    I2:
      ldarg.0
      unbox.any System.Int16
      conv.u2
      conv.u8
      ret
    U2:
      ldarg.0
      unbox.any System.UInt16
      conv.u8
      ret
    I4:
      ldarg.0
      unbox.any System.Int32
      conv.u8
      ret
    U4:
      ldarg.0
      unbox.any System.UInt32
      conv.u8
      ret
    I8:
      ldarg.0
      unbox.any System.Int64
      ret
    U8:
      ldarg.0
      unbox.any System.UInt64
      ret
    NATIVE:
      pop
      ldarg.0
      unbox.any System.IntPtr
      conv.u8
      ret
    UNATIVE:
      pop
      ldarg.0
      unbox.any System.UIntPtr
      conv.u8
      ret
    }
    // The names of the enum's literals, in the order of their values as unsigned numbers.
    .method public hidebysig static string[] GetNames(class System.Type enumType) cil managed {
      .locals init (uint64[] values, string[] names)
      ldarg.0
      ldloca.s values
      ldloca.s names
      call void System.Enum::GetSortedLiterals(class System.Type, uint64[]&, string[]&)
      ldloc.1
      ret
    }
    // The enum's literals as boxed enum values, in the order of GetNames.
    .method public hidebysig static class System.Array GetValues(class System.Type enumType) cil managed {
      .locals init (uint64[] values, string[] names, object[] result, int32 i)
      ldarg.0
      ldloca.s values
      ldloca.s names
      call void System.Enum::GetSortedLiterals(class System.Type, uint64[]&, string[]&)
      ldloc.0
      ldlen
      conv.i4
      newarr System.Object
      stloc.2
      br.s COND
    LOOP:
      ldloc.2
      ldloc.3
      ldarg.0
      ldloc.0
      ldloc.3
      ldelem.i8
      call object System.Enum::ToObject(class System.Type, int64)
      stelem.ref
      ldloc.3
      ldc.i4.1
      add
      stloc.3
    COND:
      ldloc.3
      ldloc.0
      ldlen
      conv.i4
      blt.s LOOP
      ldloc.2
      ret
    }
    // A boxed enum of `enumType` holding `value` cut to the underlying type.
    .method public hidebysig static object ToObject(class System.Type enumType, int64 'value') cil managed {
      .locals init (object res)
      ldarg.0
      call native int System.Enum::EnumHandle(class System.Type)
      ldloca.s res
      ldarg.1
      call void System.Enum::InternalBoxEnum(native int, object&, int64)
      ldloc.0
      ret
    }
    .method public hidebysig static class System.Type GetUnderlyingType(class System.Type enumType) cil managed {
      .locals init (class System.Type res)
      ldarg.0
      call native int System.Enum::EnumHandle(class System.Type)
      ldloca.s res
      call void System.Enum::InternalGetUnderlyingType(native int, class System.Type&)
      ldloc.0
      ret
    }
    // The runtime type behind `enumType`: null gives ArgumentNullException,
    // a type of another kind ArgumentException.
    .method private hidebysig static native int EnumHandle(class System.Type enumType) cil managed {
      ldarg.0
      brtrue.s HAVE
      ldstr "enumType"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    HAVE:
      ldarg.0
      isinst System.RuntimeType
      brtrue.s RUNTIME
      ldstr "Type provided must be an Enum."
      ldstr "enumType"
      newobj instance void System.ArgumentException::.ctor(string, string)
      throw
    RUNTIME:
      ldarg.0
      ldfld native int System.Type::_impl
      ret
    }
    // The literals sorted by their values as unsigned numbers (insertion sort:
    // enums are short).
    .method private hidebysig static void GetSortedLiterals(class System.Type enumType, uint64[]& values, string[]& names) cil managed {
      .locals init (int32 i, int32 j, uint64 v, string n)
      ldarg.0
      call native int System.Enum::EnumHandle(class System.Type)
      ldarg.1
      ldarg.2
      call void System.Enum::GetEnumValuesAndNames(native int, uint64[]&, string[]&)
      ldc.i4.1
      stloc.0
      br.s OUTER_COND
    OUTER:
      ldarg.1
      ldind.ref
      ldloc.0
      ldelem.i8
      stloc.2
      ldarg.2
      ldind.ref
      ldloc.0
      ldelem.ref
      stloc.3
      ldloc.0
      stloc.1
    INNER:
      ldloc.1
      brfalse.s PLACE
      ldarg.1
      ldind.ref
      ldloc.1
      ldc.i4.1
      sub
      ldelem.i8
      ldloc.2
      ble.un.s PLACE
      ldarg.1
      ldind.ref
      ldloc.1
      ldarg.1
      ldind.ref
      ldloc.1
      ldc.i4.1
      sub
      ldelem.i8
      stelem.i8
      ldarg.2
      ldind.ref
      ldloc.1
      ldarg.2
      ldind.ref
      ldloc.1
      ldc.i4.1
      sub
      ldelem.ref
      stelem.ref
      ldloc.1
      ldc.i4.1
      sub
      stloc.1
      br.s INNER
    PLACE:
      ldarg.1
      ldind.ref
      ldloc.1
      ldloc.2
      stelem.i8
      ldarg.2
      ldind.ref
      ldloc.1
      ldloc.3
      stelem.ref
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    OUTER_COND:
      ldloc.0
      ldarg.1
      ldind.ref
      ldlen
      conv.i4
      blt.s OUTER
      ret
    }
    .method assembly hidebysig static void GetEnumValuesAndNames(native int enumType, uint64[]& values, string[]& names) cil managed internalcall {}
    .method assembly hidebysig static void InternalBoxEnum(native int enumType, object& res, int64 'value') cil managed internalcall {}
    .method assembly hidebysig static void InternalGetUnderlyingType(native int enumType, class System.Type& res) cil managed internalcall {}
    .method assembly hidebysig static int32 InternalGetCorElementType(native int enumType) cil managed internalcall {}
  }

  .class public sequential ansi sealed Void extends System.ValueType {
    .size 1
  }

  .class public sequential ansi serializable sealed beforefieldinit Boolean extends System.ValueType {
    .field private bool m_value
    // "True" or "False".
    .method public hidebysig virtual instance string ToString() cil managed {
      ldarg.0
      ldind.u1
      brfalse.s FALSE
      ldstr "True"
      ret
    FALSE:
      ldstr "False"
      ret
    }
  }
  .class public sequential ansi serializable sealed beforefieldinit Char extends System.ValueType {
    .field private char m_value
    // A text of this one character.
    .method public hidebysig virtual instance string ToString() cil managed {
      .locals init (char[] text)
      ldc.i4.1
      newarr System.Char
      stloc.0
      ldloc.0
      ldc.i4.0
      ldarg.0
      ldind.u2
      stelem.i2
      ldloc.0
      ldc.i4.0
      ldc.i4.1
      call string System.String::Ctor(char[], int32, int32)
      ret
    }
  }
  .class public sequential ansi serializable sealed beforefieldinit SByte extends System.ValueType {
    .field private int8 m_value
    // Its decimal text.
    .method public hidebysig virtual instance string ToString() cil managed {
      ldarg.0
      ldind.i1
      conv.i8
      call string System.Number::Int64ToDecimal(int64)
      ret
    }
  }
  .class public sequential ansi serializable sealed beforefieldinit Byte extends System.ValueType {
    .field private uint8 m_value
    // Its decimal text.
    .method public hidebysig virtual instance string ToString() cil managed {
      ldarg.0
      ldind.u1
      conv.u8
      ldc.i4.0
      call string System.Number::UInt64ToDecimal(uint64, bool)
      ret
    }
  }
  .class public sequential ansi serializable sealed beforefieldinit Int16 extends System.ValueType {
    .field private int16 m_value
    // Its decimal text.
    .method public hidebysig virtual instance string ToString() cil managed {
      ldarg.0
      ldind.i2
      conv.i8
      call string System.Number::Int64ToDecimal(int64)
      ret
    }
  }
  .class public sequential ansi serializable sealed beforefieldinit UInt16 extends System.ValueType {
    .field private uint16 m_value
    // Its decimal text.
    .method public hidebysig virtual instance string ToString() cil managed {
      ldarg.0
      ldind.u2
      conv.u8
      ldc.i4.0
      call string System.Number::UInt64ToDecimal(uint64, bool)
      ret
    }
  }
  .class public sequential ansi serializable sealed beforefieldinit Int32 extends System.ValueType {
    .field private int32 m_value
    // Its decimal text.
    .method public hidebysig virtual instance string ToString() cil managed {
      ldarg.0
      ldind.i4
      conv.i8
      call string System.Number::Int64ToDecimal(int64)
      ret
    }
  }
  .class public sequential ansi serializable sealed beforefieldinit UInt32 extends System.ValueType {
    .field private uint32 m_value
    // Its decimal text.
    .method public hidebysig virtual instance string ToString() cil managed {
      ldarg.0
      ldind.u4
      conv.u8
      ldc.i4.0
      call string System.Number::UInt64ToDecimal(uint64, bool)
      ret
    }
  }
  .class public sequential ansi serializable sealed beforefieldinit Int64 extends System.ValueType {
    .field private int64 m_value
    // Its decimal text.
    .method public hidebysig virtual instance string ToString() cil managed {
      ldarg.0
      ldind.i8
      conv.i8
      call string System.Number::Int64ToDecimal(int64)
      ret
    }
  }
  .class public sequential ansi serializable sealed beforefieldinit UInt64 extends System.ValueType {
    .field private uint64 m_value
    // Its decimal text.
    .method public hidebysig virtual instance string ToString() cil managed {
      ldarg.0
      ldind.i8
      conv.u8
      ldc.i4.0
      call string System.Number::UInt64ToDecimal(uint64, bool)
      ret
    }
  }
  .class public sequential ansi serializable sealed beforefieldinit Single extends System.ValueType {
    .field private float32 m_value
  }
  .class public sequential ansi serializable sealed beforefieldinit Double extends System.ValueType {
    .field private float64 m_value
  }
  .class public sequential ansi serializable sealed beforefieldinit IntPtr extends System.ValueType {
    .field private native int m_value
    .field public static initonly native int Zero
    // Its decimal text.
    .method public hidebysig virtual instance string ToString() cil managed {
      ldarg.0
      ldind.i
      conv.i8
      call string System.Number::Int64ToDecimal(int64)
      ret
    }
  }
  .class public sequential ansi serializable sealed beforefieldinit UIntPtr extends System.ValueType {
    .field private native uint m_value
    .field public static initonly native uint Zero
    // Its decimal text.
    .method public hidebysig virtual instance string ToString() cil managed {
      ldarg.0
      ldind.i
      conv.u8
      ldc.i4.0
      call string System.Number::UInt64ToDecimal(uint64, bool)
      ret
    }
  }

  // Native layout: length at 16, UTF-16 units from 20.
  .class public sequential ansi serializable sealed beforefieldinit String extends System.Object {
    .field private int32 _stringLength
    .field private char _firstChar
    .field public static initonly string Empty
    .method public hidebysig specialname instance int32 get_Length() cil managed {
      ldarg.0
      ldfld int32 System.String::_stringLength
      ret
    }
    .method assembly hidebysig static string FastAllocateString(int32 length) cil managed internalcall {}
    .method public hidebysig static string Concat(string str0, string str1) cil managed {
      ldarg.0
      ldarg.1
      ldnull
      call string System.String::Concat(string, string, string)
      ret
    }
    // The three texts one after the other; a null text adds nothing. The
    // runtime's own messages are built with it.
    .method assembly hidebysig static string Concat(string a, string b, string c) cil managed {
      .locals init (string s, int32 pos)
      ldarg.0
      call int32 System.String::LengthOrZero(string)
      ldarg.1
      call int32 System.String::LengthOrZero(string)
      add
      ldarg.2
      call int32 System.String::LengthOrZero(string)
      add
      call string System.String::FastAllocateString(int32)
      stloc.0
      ldloc.0
      ldloc.1
      ldarg.0
      call int32 System.String::CopyInto(string, int32, string)
      stloc.1
      ldloc.0
      ldloc.1
      ldarg.1
      call int32 System.String::CopyInto(string, int32, string)
      stloc.1
      ldloc.0
      ldloc.1
      ldarg.2
      call int32 System.String::CopyInto(string, int32, string)
      pop
      ldloc.0
      ret
    }
    .method private hidebysig static int32 LengthOrZero(string s) cil managed {
      ldarg.0
      brtrue.s HAS
      ldc.i4.0
      ret
    HAS:
      ldarg.0
      ldfld int32 System.String::_stringLength
      ret
    }
    // Copies `src` into the new string `dst` from unit `pos`; returns the
    // position after it.
    .method private hidebysig static int32 CopyInto(string dst, int32 pos, string src) cil managed {
      .locals init (int32 i, int32 n)
      ldarg.2
      call int32 System.String::LengthOrZero(string)
      stloc.1
      br.s TEST
    LOOP:
      ldarg.0
      ldflda char System.String::_firstChar
      ldarg.1
      ldloc.0
      add
      conv.i
      ldc.i4.2
      conv.i
      mul
      add
      ldarg.2
      ldflda char System.String::_firstChar
      ldloc.0
      conv.i
      ldc.i4.2
      conv.i
      mul
      add
      ldind.u2
      stind.i2
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    TEST:
      ldloc.0
      ldloc.1
      blt.s LOOP
      ldarg.1
      ldloc.1
      add
      ret
    }
    // Writes the text as UTF-8 with a terminating zero into `buf`, which holds
    // at least three bytes per unit and one more.
    .method assembly hidebysig instance void EncodeUtf8(uint8* buf) cil managed {
      .maxstack 4
      .locals init (char& pinned chars, int32 len, int32 i, int32 pos, int32 c)
      ldarg.0
      ldfld int32 System.String::_stringLength
      stloc.s len
      ldarg.0
      ldflda char System.String::_firstChar
      stloc.0
      br TEST
    LOOP:
      ldloc.0
      ldloc.s i
      conv.i
      ldc.i4.2
      mul
      add
      ldind.u2
      stloc.s c
      ldloc.s c
      ldc.i4 0x80
      bge.s TWO_OR_THREE
      ldarg.1
      ldloc.s pos
      add
      ldloc.s c
      stind.i1
      ldloc.s pos
      ldc.i4.1
      add
      stloc.s pos
      br NEXT
    TWO_OR_THREE:
      ldloc.s c
      ldc.i4 0x800
      bge.s THREE
      ldarg.1
      ldloc.s pos
      add
      ldloc.s c
      ldc.i4.6
      shr
      ldc.i4 0xC0
      or
      stind.i1
      ldloc.s pos
      ldc.i4.1
      add
      stloc.s pos
      br LAST
    THREE:
      ldarg.1
      ldloc.s pos
      add
      ldloc.s c
      ldc.i4.s 12
      shr
      ldc.i4 0xE0
      or
      stind.i1
      ldarg.1
      ldloc.s pos
      add
      ldc.i4.1
      add
      ldloc.s c
      ldc.i4.6
      shr
      ldc.i4.s 0x3F
      and
      ldc.i4 0x80
      or
      stind.i1
      ldloc.s pos
      ldc.i4.2
      add
      stloc.s pos
    LAST:
      ldarg.1
      ldloc.s pos
      add
      ldloc.s c
      ldc.i4.s 0x3F
      and
      ldc.i4 0x80
      or
      stind.i1
      ldloc.s pos
      ldc.i4.1
      add
      stloc.s pos
    NEXT:
      ldloc.s i
      ldc.i4.1
      add
      stloc.s i
    TEST:
      ldloc.s i
      ldloc.s len
      blt LOOP
      ldarg.1
      ldloc.s pos
      add
      ldc.i4.0
      stind.i1
      ldarg.1
      ldloc.s pos
      add
      ldc.i4.0
      stind.i1
      ret
    }

    // The constructors are internal calls that the runtime redirects to the
    // static Ctor method of the same parameters, which returns the new string.
    .method public hidebysig specialname rtspecialname instance void .ctor(char[] 'value') cil managed internalcall {}
    .method public hidebysig specialname rtspecialname instance void .ctor(char[] 'value', int32 startIndex, int32 length) cil managed internalcall {}
    .method public hidebysig specialname rtspecialname instance void .ctor(char* 'value') cil managed internalcall {}
    .method public hidebysig specialname rtspecialname instance void .ctor(char* 'value', int32 startIndex, int32 length) cil managed internalcall {}
    .method public hidebysig specialname rtspecialname instance void .ctor(char c, int32 count) cil managed internalcall {}
    .method public hidebysig specialname rtspecialname instance void .ctor(int8* 'value') cil managed internalcall {}
    .method public hidebysig specialname rtspecialname instance void .ctor(int8* 'value', int32 startIndex, int32 length) cil managed internalcall {}

    .method private hidebysig static string Ctor(char[] 'value') cil managed {
      ldarg.0
      brtrue.s HAS
      ldc.i4.0
      call string System.String::FastAllocateString(int32)
      ret
    HAS:
      ldarg.0
      ldc.i4.0
      ldarg.0
      ldlen
      conv.i4
      call string System.String::Ctor(char[], int32, int32)
      ret
    }
    .method assembly hidebysig static string Ctor(char[] 'value', int32 startIndex, int32 length) cil managed {
      ldarg.2
      brtrue.s COPY
      ldc.i4.0
      call string System.String::FastAllocateString(int32)
      ret
    COPY:
      // The last element's load checks the range before anything is copied.
      ldarg.0
      ldarg.1
      ldarg.2
      add
      ldc.i4.1
      sub
      ldelem.u2
      pop
      ldarg.0
      ldarg.1
      ldelema System.Char
      conv.u
      ldarg.2
      call string System.String::FromChars(char*, int32)
      ret
    }
    .method private hidebysig static string Ctor(char* 'value') cil managed {
      .locals init (int32 n)
    LOOP:
      ldarg.0
      ldloc.0
      conv.i
      ldc.i4.2
      conv.i
      mul
      add
      ldind.u2
      brfalse.s DONE
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s LOOP
    DONE:
      ldarg.0
      ldloc.0
      call string System.String::FromChars(char*, int32)
      ret
    }
    .method private hidebysig static string Ctor(char* 'value', int32 startIndex, int32 length) cil managed {
      ldarg.0
      ldarg.1
      conv.i
      ldc.i4.2
      conv.i
      mul
      add
      ldarg.2
      call string System.String::FromChars(char*, int32)
      ret
    }
    .method private hidebysig static string Ctor(char c, int32 count) cil managed {
      .locals init (string s, int32 i)
      ldarg.1
      call string System.String::FastAllocateString(int32)
      stloc.0
      br.s TEST
    LOOP:
      ldloc.0
      ldflda char System.String::_firstChar
      ldloc.1
      conv.i
      ldc.i4.2
      conv.i
      mul
      add
      ldarg.0
      stind.i2
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    TEST:
      ldloc.1
      ldarg.1
      blt.s LOOP
      ldloc.0
      ret
    }
    .method private hidebysig static string Ctor(int8* 'value') cil managed {
      .locals init (int32 n)
    LOOP:
      ldarg.0
      ldloc.0
      add
      ldind.u1
      brfalse.s DONE
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s LOOP
    DONE:
      ldarg.0
      ldc.i4.0
      ldloc.0
      call string System.String::Ctor(int8*, int32, int32)
      ret
    }
    // Each byte becomes one character (ASCII and Latin-1 text).
    .method private hidebysig static string Ctor(int8* 'value', int32 startIndex, int32 length) cil managed {
      .locals init (string s, int32 i)
      ldarg.2
      call string System.String::FastAllocateString(int32)
      stloc.0
      br.s TEST
    LOOP:
      ldloc.0
      ldflda char System.String::_firstChar
      ldloc.1
      conv.i
      ldc.i4.2
      conv.i
      mul
      add
      ldarg.0
      ldarg.1
      add
      ldloc.1
      add
      ldind.u1
      stind.i2
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    TEST:
      ldloc.1
      ldarg.2
      blt.s LOOP
      ldloc.0
      ret
    }
    // A new string of `length` characters copied from `chars`.
    .method private hidebysig static string FromChars(char* chars, int32 length) cil managed {
      .locals init (string s, int32 i)
      ldarg.1
      call string System.String::FastAllocateString(int32)
      stloc.0
      br.s TEST
    LOOP:
      ldloc.0
      ldflda char System.String::_firstChar
      ldloc.1
      conv.i
      ldc.i4.2
      conv.i
      mul
      add
      ldarg.0
      ldloc.1
      conv.i
      ldc.i4.2
      conv.i
      mul
      add
      ldind.u2
      stind.i2
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    TEST:
      ldloc.1
      ldarg.1
      blt.s LOOP
      ldloc.0
      ret
    }
    // The copy and fill routines generated code calls for large or
    // variable-sized block operations: plain byte loops (never cpblk or
    // initblk, which would call them again).
    .method assembly hidebysig static void memcpy(uint8* dest, uint8* src, int32 size) cil managed {
      .maxstack 3
      .locals init (int32 i)
      br.s TEST
    LOOP:
      ldarg.0
      ldloc.0
      add
      ldarg.1
      ldloc.0
      add
      ldind.u1
      stind.i1
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    TEST:
      ldloc.0
      ldarg.2
      blt.s LOOP
      ret
    }
    .method assembly hidebysig static void memset(uint8* dest, int32 val, int32 len) cil managed {
      .maxstack 3
      .locals init (int32 i)
      br.s TEST
    LOOP:
      ldarg.0
      ldloc.0
      add
      ldarg.1
      stind.i1
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    TEST:
      ldloc.0
      ldarg.2
      blt.s LOOP
      ret
    }
    .method assembly hidebysig static void bzero_aligned_1(uint8* dest, int32 len) cil managed {
      .maxstack 3
      ldarg.0
      ldc.i4.0
      ldarg.1
      call void System.String::memset(uint8*, int32, int32)
      ret
    }
    // The forms shared generic code copies and clears values of a type
    // argument with, one per alignment the value allows (0: any).
    .method assembly hidebysig static void bzero_aligned_2(uint8* dest, int32 len) cil managed {
      .maxstack 3
      ldarg.0
      ldc.i4.0
      ldarg.1
      call void System.String::memset(uint8*, int32, int32)
      ret
    }
    .method assembly hidebysig static void bzero_aligned_4(uint8* dest, int32 len) cil managed {
      .maxstack 3
      ldarg.0
      ldc.i4.0
      ldarg.1
      call void System.String::memset(uint8*, int32, int32)
      ret
    }
    .method assembly hidebysig static void bzero_aligned_8(uint8* dest, int32 len) cil managed {
      .maxstack 3
      ldarg.0
      ldc.i4.0
      ldarg.1
      call void System.String::memset(uint8*, int32, int32)
      ret
    }
    .method assembly hidebysig static void bzero(uint8* dest, int32 len) cil managed {
      .maxstack 3
      ldarg.0
      ldc.i4.0
      ldarg.1
      call void System.String::memset(uint8*, int32, int32)
      ret
    }
    .method assembly hidebysig static void memcpy_aligned_1(uint8* dest, uint8* src, int32 size) cil managed {
      .maxstack 3
      ldarg.0
      ldarg.1
      ldarg.2
      call void System.String::memcpy(uint8*, uint8*, int32)
      ret
    }
    .method assembly hidebysig static void memcpy_aligned_2(uint8* dest, uint8* src, int32 size) cil managed {
      .maxstack 3
      ldarg.0
      ldarg.1
      ldarg.2
      call void System.String::memcpy(uint8*, uint8*, int32)
      ret
    }
    .method assembly hidebysig static void memcpy_aligned_4(uint8* dest, uint8* src, int32 size) cil managed {
      .maxstack 3
      ldarg.0
      ldarg.1
      ldarg.2
      call void System.String::memcpy(uint8*, uint8*, int32)
      ret
    }
    .method assembly hidebysig static void memcpy_aligned_8(uint8* dest, uint8* src, int32 size) cil managed {
      .maxstack 3
      ldarg.0
      ldarg.1
      ldarg.2
      call void System.String::memcpy(uint8*, uint8*, int32)
      ret
    }

    // The character at `index`; an index outside the string throws IndexOutOfRangeException.
    .method public hidebysig specialname instance char get_Chars(int32 index) cil managed {
      ldarg.1
      ldarg.0
      ldfld int32 System.String::_stringLength
      blt.un.s IN_RANGE
      newobj instance void System.IndexOutOfRangeException::.ctor()
      throw
    IN_RANGE:
      ldarg.0
      ldflda char System.String::_firstChar
      ldarg.1
      conv.i
      ldc.i4.2
      conv.i
      mul
      add
      ldind.u2
      ret
    }

    // Ordinal equality: the same characters in the same order; null equals only null.
    .method public hidebysig static bool Equals(string a, string b) cil managed {
      ldarg.0
      ldarg.1
      bne.un.s DIFFERENT_OBJECTS
      ldc.i4.1
      ret
    DIFFERENT_OBJECTS:
      ldarg.0
      brfalse.s NOT_EQUAL
      ldarg.1
      brfalse.s NOT_EQUAL
      ldarg.0
      ldarg.1
      call bool System.String::EqualContents(string, string)
      ret
    NOT_EQUAL:
      ldc.i4.0
      ret
    }
    .method public hidebysig instance bool Equals(string 'value') cil managed {
      ldarg.0
      ldarg.1
      call bool System.String::Equals(string, string)
      ret
    }
    .method public hidebysig virtual instance bool Equals(object obj) cil managed {
      ldarg.0
      ldarg.1
      isinst System.String
      call bool System.String::Equals(string, string)
      ret
    }
    .method public hidebysig specialname static bool op_Equality(string a, string b) cil managed {
      ldarg.0
      ldarg.1
      call bool System.String::Equals(string, string)
      ret
    }
    .method public hidebysig specialname static bool op_Inequality(string a, string b) cil managed {
      ldarg.0
      ldarg.1
      call bool System.String::Equals(string, string)
      ldc.i4.0
      ceq
      ret
    }
    // Whether two strings, neither null, hold the same characters.
    .method private hidebysig static bool EqualContents(string a, string b) cil managed {
      .locals init (int32 i, int32 len)
      ldarg.0
      ldfld int32 System.String::_stringLength
      dup
      stloc.1
      ldarg.1
      ldfld int32 System.String::_stringLength
      bne.un.s NOT_EQUAL
      br.s TEST
    LOOP:
      ldarg.0
      ldloc.0
      call instance char System.String::get_Chars(int32)
      ldarg.1
      ldloc.0
      call instance char System.String::get_Chars(int32)
      bne.un.s NOT_EQUAL
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    TEST:
      ldloc.0
      ldloc.1
      blt.s LOOP
      ldc.i4.1
      ret
    NOT_EQUAL:
      ldc.i4.0
      ret
    }
  }

  // Helpers that throw. A body without `ret` never returns, and the JIT
  // lays its call sites out as cold code; ThrowIfNull returns when its
  // argument is not null.
  .class public abstract auto ansi sealed beforefieldinit ThrowHelper extends System.Object {
    .method public hidebysig static void ThrowArgumentNullException() cil managed {
      .maxstack 1
      ldnull
      throw
    }
    .method public hidebysig static void ThrowInvalidOperationException() cil managed {
      .maxstack 1
      ldnull
      throw
    }
    .method public hidebysig static void ThrowIfNull(object o) cil managed {
      .maxstack 1
      ldarg.0
      brtrue.s DONE
      ldnull
      throw
    DONE:
      ret
    }
  }

  // Arrays use the native array layout; the class itself has no fields. It
  // implements the non-generic IEnumerable that the generic one extends. The
  // InternalArray__ methods implement the generic collection interfaces of
  // vectors: inflated with the element type, each has the signature of the
  // interface method its name names. A vector has a fixed size: the calls
  // that would change it raise NotSupportedException.
  .class public abstract auto ansi serializable beforefieldinit Array extends System.Object
         implements System.Collections.IEnumerable {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
    .method public hidebysig newslot virtual final instance class System.Collections.IEnumerator GetEnumerator() cil managed { ldnull throw }
    .method private hidebysig instance int32 GetLengthInternal(int32 dimension) cil managed internalcall {}
    .method private hidebysig instance int32 GetLowerBoundInternal(int32 dimension) cil managed internalcall {}
    .method assembly hidebysig instance object GetValueImpl(int32 pos) cil managed internalcall {}
    .method assembly hidebysig instance void SetValueImpl(object 'value', int32 pos) cil managed internalcall {}
    .method private hidebysig instance void SetValueRelaxedImpl(object 'value', int32 pos) cil managed internalcall {}
    .method assembly hidebysig static void InternalCreate(class System.Array& result, native int elementType, int32 rank, int32* lengths, int32* lowerBounds) cil managed internalcall {}
    .method private hidebysig static void InitializeInternal(class System.Array 'array') cil managed internalcall {}
    .method public hidebysig instance int32 GetLength(int32 dimension) cil managed {
      ldarg.0
      ldarg.1
      call instance int32 System.Array::GetLengthInternal(int32)
      ret
    }
    .method public hidebysig instance int32 GetLowerBound(int32 dimension) cil managed {
      ldarg.0
      ldarg.1
      call instance int32 System.Array::GetLowerBoundInternal(int32)
      ret
    }
    // The count of all elements (the product of the dimensions' lengths).
    .method public hidebysig specialname instance int32 get_Length() cil managed {
      ldarg.0
      ldlen
      conv.ovf.i4
      ret
    }
    .method public hidebysig specialname instance int32 get_Rank() cil managed {
      ldarg.0
      callvirt instance class System.Type System.Object::GetType()
      callvirt instance int32 System.Type::GetArrayRank()
      ret
    }
    // Bytes per element: a pointer's for references and pointers, the value's
    // size (Unsafe.SizeOf of the element type) for value types. The JIT
    // reads it from the array's class instead.
    .method public hidebysig instance int32 GetElementSize() cil managed {
      .locals init (class System.Type V_0)
      ldarg.0
      callvirt instance class System.Type System.Object::GetType()
      callvirt instance class System.Type System.Type::GetElementType()
      stloc.0
      ldloc.0
      callvirt instance bool System.Type::get_IsValueType()
      brtrue.s VALUE
      sizeof native int
      ret
    VALUE:
      ldtoken System.Runtime.CompilerServices.Unsafe
      call class System.Type System.Type::GetTypeFromHandle(valuetype System.RuntimeTypeHandle)
      ldstr "SizeOf"
      ldc.i4.s 24
      callvirt instance class System.Reflection.MethodInfo System.Type::GetMethod(string, valuetype System.Reflection.BindingFlags)
      ldc.i4.1
      newarr System.Type
      dup
      ldc.i4.0
      ldloc.0
      stelem.ref
      callvirt instance class System.Reflection.MethodInfo System.Reflection.MethodInfo::MakeGenericMethod(class System.Type[])
      ldnull
      ldnull
      callvirt instance object System.Reflection.MethodBase::Invoke(object, object[])
      unbox.any System.Int32
      ret
    }
    // The element at a flat position, read or written as a T without a
    // check of the position or of T (the callers check both). The JIT
    // writes them as the element's address and a load or store.
    .method public hidebysig instance void GetGenericValueImpl<T>(int32 pos, [out] !!T& 'value') cil managed {
      ldarg.2
      ldarg.0
      call !!0 System.Runtime.CompilerServices.Unsafe::As<!!T[]>(object)
      call !!0& System.Runtime.InteropServices.MemoryMarshal::GetArrayDataReference<!!T>(!!0[])
      ldarg.1
      call !!0& System.Runtime.CompilerServices.Unsafe::Add<!!T>(!!0&, int32)
      ldobj !!T
      stobj !!T
      ret
    }
    .method public hidebysig instance void SetGenericValueImpl<T>(int32 pos, !!T& 'value') cil managed {
      ldarg.0
      call !!0 System.Runtime.CompilerServices.Unsafe::As<!!T[]>(object)
      call !!0& System.Runtime.InteropServices.MemoryMarshal::GetArrayDataReference<!!T>(!!0[])
      ldarg.1
      call !!0& System.Runtime.CompilerServices.Unsafe::Add<!!T>(!!0&, int32)
      ldarg.2
      ldobj !!T
      stobj !!T
      ret
    }
    // One-dimensional arrays: a flat index is the element's position.
    .method public hidebysig instance object GetValue(int32 index) cil managed {
      ldarg.0
      ldarg.1
      call instance object System.Array::GetValueImpl(int32)
      ret
    }
    // One-dimensional arrays: stores the value at a flat index, converting a
    // boxed primitive by the widening rules (the store checks the value).
    .method public hidebysig instance void SetValue(object 'value', int32 index) cil managed {
      ldarg.2
      ldarg.0
      ldc.i4.0
      call instance int32 System.Array::GetLengthInternal(int32)
      blt.un.s STORE
      newobj instance void System.IndexOutOfRangeException::.ctor()
      throw
    STORE:
      ldarg.0
      ldarg.1
      ldarg.2
      call instance void System.Array::SetValueImpl(object, int32)
      ret
    }
    // Runs the element type's parameterless constructor on each element.
    .method public hidebysig instance void Initialize() cil managed {
      ldarg.0
      call void System.Array::InitializeInternal(class System.Array)
      ret
    }
    .method private hidebysig instance !!T InternalArray__get_Item<T>(int32 index) cil managed {
      ldarg.0
      ldarg.1
      call void System.ArrayItems::CheckIndex(class System.Array, int32)
      ldarg.0
      ldarg.1
      ldelem !!T
      ret
    }
    .method private hidebysig instance void InternalArray__set_Item<T>(int32 index, !!T item) cil managed {
      ldarg.0
      ldarg.1
      call void System.ArrayItems::CheckIndex(class System.Array, int32)
      ldarg.0
      ldarg.1
      ldarg.2
      stelem !!T
      ret
    }
    .method private hidebysig instance int32 InternalArray__IndexOf<T>(!!T item) cil managed {
      ldarg.0
      ldarg.1
      call int32 System.ArrayItems::IndexOf<!!T>(class System.Array, !!0)
      ret
    }
    .method private hidebysig instance void InternalArray__Insert<T>(int32 index, !!T item) cil managed {
      call void System.ArrayItems::ThrowFixedSize()
      ret
    }
    .method private hidebysig instance void InternalArray__RemoveAt(int32 index) cil managed {
      call void System.ArrayItems::ThrowFixedSize()
      ret
    }
    .method private hidebysig instance int32 InternalArray__ICollection_get_Count() cil managed {
      ldarg.0
      ldlen
      conv.i4
      ret
    }
    .method private hidebysig instance bool InternalArray__ICollection_get_IsReadOnly() cil managed { ldc.i4.1 ret }
    .method private hidebysig instance void InternalArray__ICollection_Add<T>(!!T item) cil managed {
      call void System.ArrayItems::ThrowFixedSize()
      ret
    }
    .method private hidebysig instance void InternalArray__ICollection_Clear() cil managed {
      call void System.ArrayItems::ThrowFixedSize()
      ret
    }
    .method private hidebysig instance bool InternalArray__ICollection_Contains<T>(!!T item) cil managed {
      ldarg.0
      ldarg.1
      call int32 System.ArrayItems::IndexOf<!!T>(class System.Array, !!0)
      ldc.i4.m1
      cgt
      ret
    }
    .method private hidebysig instance void InternalArray__ICollection_CopyTo<T>(!!T[] 'array', int32 arrayIndex) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      call void System.ArrayItems::CopyTo<!!T>(class System.Array, !!0[], int32)
      ret
    }
    .method private hidebysig instance bool InternalArray__ICollection_Remove<T>(!!T item) cil managed {
      call void System.ArrayItems::ThrowFixedSize()
      ldc.i4.0
      ret
    }
    .method private hidebysig instance class System.Collections.Generic.'IEnumerator`1'<!!T> InternalArray__IEnumerable_GetEnumerator<T>() cil managed {
      ldarg.0
      newobj instance void class System.'ArrayEnumerator`1'<!!T>::.ctor(class System.Array)
      ret
    }
    .method private hidebysig instance !!T InternalArray__IReadOnlyList_get_Item<T>(int32 index) cil managed {
      ldarg.0
      ldarg.1
      call void System.ArrayItems::CheckIndex(class System.Array, int32)
      ldarg.0
      ldarg.1
      ldelem !!T
      ret
    }
    .method private hidebysig instance int32 InternalArray__IReadOnlyCollection_get_Count<T>() cil managed {
      ldarg.0
      ldlen
      conv.i4
      ret
    }
  }

  .class public sequential ansi sealed beforefieldinit TypedReference extends System.ValueType {
    .field private native int _type
    .field private native int _value
    .field private native int _klass
    // The referenced object, or a box of the referenced value.
    .method assembly hidebysig static object InternalToObject(void* value) cil managed internalcall {}
  }
  .class public sequential ansi sealed beforefieldinit RuntimeArgumentHandle extends System.ValueType {
    .field assembly native int _args
  }

  .class public sequential ansi serializable sealed beforefieldinit 'Nullable`1'<valuetype .ctor ([System.Private.CoreLib]System.ValueType) T>
         extends System.ValueType {
    .field private bool hasValue
    .field private !T 'value'
    .method public hidebysig specialname instance bool get_HasValue() cil managed {
      ldarg.0
      ldfld bool valuetype System.'Nullable`1'<!T>::hasValue
      ret
    }
    .method public hidebysig instance !T GetValueOrDefault() cil managed {
      ldarg.0
      ldfld !T valuetype System.'Nullable`1'<!T>::'value'
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(!T 'value') cil managed {
      ldarg.0
      ldarg.1
      stfld !0 valuetype System.'Nullable`1'<!T>::'value'
      ldarg.0
      ldc.i4.1
      stfld bool valuetype System.'Nullable`1'<!T>::hasValue
      ret
    }
    // What compiled box and unbox of a Nullable call: null for an empty
    // value, the boxed value otherwise; and back.
    .method private static object Box(valuetype System.'Nullable`1'<!T> o) cil managed {
      .maxstack 1
      ldarga.s o
      ldfld bool valuetype System.'Nullable`1'<!T>::hasValue
      brtrue.s HAS
      ldnull
      ret
    HAS:
      ldarga.s o
      ldfld !0 valuetype System.'Nullable`1'<!T>::'value'
      box !T
      ret
    }
    .method private static valuetype System.'Nullable`1'<!T> Unbox(object o) cil managed {
      .maxstack 2
      .locals init (valuetype System.'Nullable`1'<!T> r)
      ldarg.0
      brfalse.s DONE
      ldloca.s r
      ldc.i4.1
      stfld bool valuetype System.'Nullable`1'<!T>::hasValue
      ldloca.s r
      ldarg.0
      unbox.any !T
      stfld !0 valuetype System.'Nullable`1'<!T>::'value'
    DONE:
      ldloc.0
      ret
    }
    .method private static valuetype System.'Nullable`1'<!T> UnboxExact(object o) cil managed {
      .maxstack 1
      ldarg.0
      call valuetype System.'Nullable`1'<!0> valuetype System.'Nullable`1'<!T>::Unbox(object)
      ret
    }
  }

  .class public sequential ansi serializable sealed beforefieldinit RuntimeTypeHandle extends System.ValueType {
    .field assembly native int _value
    // The type a reflection name names, searched from the calling assembly,
    // stored into the slot `res` points at (left alone when none is found).
    .method assembly hidebysig static void internal_from_name(native int name, valuetype System.Threading.StackCrawlMark& stackMark, native int res, bool throwOnError, bool ignoreCase) cil managed internalcall {}
    // Queries on the type a type object holds (its `_impl`).
    .method assembly hidebysig static int32 GetArrayRank(native int type) cil managed internalcall {}
    .method assembly hidebysig static void GetAssembly(native int type, class System.Reflection.Assembly& res) cil managed internalcall {}
    .method assembly hidebysig static int32 GetAttributes(native int type) cil managed internalcall {}
    .method assembly hidebysig static void GetBaseType(native int type, class System.Type& res) cil managed internalcall {}
    .method assembly hidebysig static int32 GetCorElementType(native int type) cil managed internalcall {}
    .method assembly hidebysig static class System.Type GetElementType(native int type) cil managed internalcall {}
    .method assembly hidebysig static void GetGenericTypeDefinition_impl(native int type, class System.Type& res) cil managed internalcall {}
    .method assembly hidebysig static int32 GetMetadataToken(native int type) cil managed internalcall {}
    .method assembly hidebysig static void GetModule(native int type, class System.Reflection.Module& res) cil managed internalcall {}
    .method assembly hidebysig static bool HasInstantiation(native int type) cil managed internalcall {}
    .method assembly hidebysig static bool HasReferences(native int type) cil managed internalcall {}
    .method assembly hidebysig static bool IsByRefLike(native int type) cil managed internalcall {}
    .method assembly hidebysig static bool IsComObject(native int type) cil managed internalcall {}
    .method assembly hidebysig static bool IsGenericTypeDefinition(native int type) cil managed internalcall {}
    .method assembly hidebysig static bool IsInstanceOfType(native int type, object o) cil managed internalcall {}
    .method assembly hidebysig static bool is_subclass_of(native int type, native int candidate) cil managed internalcall {}
    .method assembly hidebysig static bool type_is_assignable_from(native int type, native int candidate) cil managed internalcall {}
  }
  .class public sequential ansi serializable sealed beforefieldinit RuntimeFieldHandle extends System.ValueType {
    .field assembly native int _value
    // Stores `value` into the field of `obj` (static fields ignore `obj`).
    .method assembly hidebysig static void SetValueInternal(class System.Reflection.FieldInfo fi, object obj, object 'value') cil managed internalcall {}
  }
  .class public sequential ansi serializable sealed beforefieldinit RuntimeMethodHandle extends System.ValueType {
    .field assembly native int _value
    // The address ldftn gives for the method.
    .method public hidebysig instance native int GetFunctionPointer() cil managed {
      ldarg.0
      ldfld native int System.RuntimeMethodHandle::_value
      dup
      brtrue.s HAVE
      ldstr "handle"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    HAVE:
      call native int System.RuntimeMethodHandle::GetFunctionPointer(native int)
      ret
    }
    .method assembly hidebysig static native int GetFunctionPointer(native int 'method') cil managed internalcall {}
  }

  .class public abstract auto ansi serializable beforefieldinit Attribute extends System.Object {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
    // The attributes of `element` whose class is `attributeType` or derives from it.
    .method public hidebysig static class System.Attribute[] GetCustomAttributes(class System.Reflection.MemberInfo element, class System.Type attributeType) cil managed {
      ldarg.0
      brtrue.s HAS_ELEMENT
      ldstr "element"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    HAS_ELEMENT:
      ldarg.0
      ldarg.1
      call class System.Attribute[] System.Reflection.CustomAttribute::GetCustomAttributesInternal(object, class System.Type)
      ldarg.0
      call class System.Attribute System.Reflection.CustomAttribute::MarshalAsOf(object)
      ldarg.1
      call class System.Attribute[] System.Reflection.CustomAttribute::WithPseudo(class System.Attribute[], class System.Attribute, class System.Type)
      ret
    }
    // The attributes of a parameter (or of a method's return value) whose
    // class is `attributeType` or derives from it.
    .method public hidebysig static class System.Attribute[] GetCustomAttributes(class System.Reflection.ParameterInfo element, class System.Type attributeType) cil managed {
      ldarg.0
      brtrue.s HAS_ELEMENT
      ldstr "element"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    HAS_ELEMENT:
      ldarg.0
      ldarg.1
      call class System.Attribute[] System.Reflection.CustomAttribute::GetCustomAttributesInternal(object, class System.Type)
      ldarg.0
      call class System.Attribute System.Reflection.CustomAttribute::MarshalAsOf(object)
      ldarg.1
      call class System.Attribute[] System.Reflection.CustomAttribute::WithPseudo(class System.Attribute[], class System.Attribute, class System.Type)
      ret
    }
  }

  // Delegate fields in the order generated code reads them (16 … 112).
  .class public abstract sequential ansi serializable beforefieldinit Delegate extends System.Object {
    .field private native int method_ptr
    .field private native int invoke_impl
    .field private object _target
    .field private native int _method
    .field private native int extra_arg
    .field private native int native_ftnptr
    .field private native int tramp_info
    .field private native int interp_method
    .field private native int interp_invoke_method
    .field private object method_info
    .field private object original_method_info
    .field private object data
    .field private bool method_is_virtual
    .method assembly hidebysig static class System.Delegate CreateDelegate_internal(class System.RuntimeType 'type', object target, class System.Reflection.MethodInfo info, bool throwOnBindFailure) cil managed internalcall {}
    .method assembly hidebysig static class System.Delegate AllocDelegateLike_internal(class System.Delegate d) cil managed internalcall {}

    // Combining and removing delegates. A combined delegate is an empty
    // delegate of the same type whose `delegates` array lists the single
    // delegates it calls, in order; the Invoke wrapper walks that array.
    .method public hidebysig static class System.Delegate Combine(class System.Delegate a, class System.Delegate b) cil managed {
      .maxstack 6
      .locals init (class System.Delegate[] la, class System.Delegate[] lb, class System.Delegate[] all)
      ldarg.0
      brtrue.s HAVE_A
      ldarg.1
      ret
    HAVE_A:
      ldarg.1
      brtrue.s HAVE_B
      ldarg.0
      ret
    HAVE_B:
      ldarg.0
      ldarg.1
      call void System.Delegate::CheckSameType(class System.Delegate, class System.Delegate)
      ldarg.0
      call class System.Delegate[] System.Delegate::ListOf(class System.Delegate)
      stloc.0
      ldarg.1
      call class System.Delegate[] System.Delegate::ListOf(class System.Delegate)
      stloc.1
      ldloc.0
      ldlen
      conv.i4
      ldloc.1
      ldlen
      conv.i4
      add
      newarr System.Delegate
      stloc.2
      ldloc.0
      ldc.i4.0
      ldloc.2
      ldc.i4.0
      ldloc.0
      ldlen
      conv.i4
      call void System.Delegate::CopyList(class System.Delegate[], int32, class System.Delegate[], int32, int32)
      ldloc.1
      ldc.i4.0
      ldloc.2
      ldloc.0
      ldlen
      conv.i4
      ldloc.1
      ldlen
      conv.i4
      call void System.Delegate::CopyList(class System.Delegate[], int32, class System.Delegate[], int32, int32)
      ldarg.0
      ldloc.2
      call class System.Delegate System.Delegate::WithList(class System.Delegate, class System.Delegate[])
      ret
    }
    // The source without the last run of the value's delegates in its list;
    // null when nothing is left, the source itself when the run is absent.
    .method public hidebysig static class System.Delegate Remove(class System.Delegate source, class System.Delegate 'value') cil managed {
      .maxstack 6
      .locals init (class System.Delegate[] ls, class System.Delegate[] lv, int32 i, class System.Delegate[] rest)
      ldarg.0
      brfalse.s SOURCE
      ldarg.1
      brfalse.s SOURCE
      ldarg.0
      ldarg.1
      call void System.Delegate::CheckSameType(class System.Delegate, class System.Delegate)
      ldarg.0
      call class System.Delegate[] System.Delegate::ListOf(class System.Delegate)
      stloc.0
      ldarg.1
      call class System.Delegate[] System.Delegate::ListOf(class System.Delegate)
      stloc.1
      ldloc.0
      ldlen
      conv.i4
      ldloc.1
      ldlen
      conv.i4
      sub
      stloc.2
      br.s TEST
    LOOP:
      ldloc.0
      ldloc.2
      ldloc.1
      call bool System.Delegate::RunAt(class System.Delegate[], int32, class System.Delegate[])
      brtrue.s FOUND
      ldloc.2
      ldc.i4.1
      sub
      stloc.2
    TEST:
      ldloc.2
      ldc.i4.0
      bge.s LOOP
    SOURCE:
      ldarg.0
      ret
    FOUND:
      ldloc.0
      ldlen
      conv.i4
      ldloc.1
      ldlen
      conv.i4
      sub
      newarr System.Delegate
      stloc.3
      ldloc.0
      ldc.i4.0
      ldloc.3
      ldc.i4.0
      ldloc.2
      call void System.Delegate::CopyList(class System.Delegate[], int32, class System.Delegate[], int32, int32)
      ldloc.0
      ldloc.2
      ldloc.1
      ldlen
      conv.i4
      add
      ldloc.3
      ldloc.2
      ldloc.3
      ldlen
      conv.i4
      ldloc.2
      sub
      call void System.Delegate::CopyList(class System.Delegate[], int32, class System.Delegate[], int32, int32)
      ldarg.0
      ldloc.3
      call class System.Delegate System.Delegate::WithList(class System.Delegate, class System.Delegate[])
      ret
    }
    .method private hidebysig static void CheckSameType(class System.Delegate a, class System.Delegate b) cil managed {
      ldarg.0
      callvirt instance class System.Type System.Object::GetType()
      ldarg.1
      callvirt instance class System.Type System.Object::GetType()
      beq.s SAME
      ldstr "Delegates must be of the same type."
      newobj instance void System.ArgumentException::.ctor(string)
      throw
    SAME:
      ret
    }
    // The delegates this one calls, in order, in an array of the caller's own.
    .method public hidebysig virtual instance class System.Delegate[] GetInvocationList() cil managed {
      .maxstack 5
      .locals init (class System.Delegate[] list, class System.Delegate[] copy)
      ldarg.0
      call class System.Delegate[] System.Delegate::ListOf(class System.Delegate)
      stloc.0
      ldloc.0
      ldlen
      conv.i4
      newarr System.Delegate
      stloc.1
      ldloc.0
      ldc.i4.0
      ldloc.1
      ldc.i4.0
      ldloc.0
      ldlen
      conv.i4
      call void System.Delegate::CopyList(class System.Delegate[], int32, class System.Delegate[], int32, int32)
      ldloc.1
      ret
    }
    // The delegates a delegate calls: its list when combined, else itself alone.
    .method private hidebysig static class System.Delegate[] ListOf(class System.Delegate d) cil managed {
      .maxstack 4
      ldarg.0
      isinst System.MulticastDelegate
      brfalse.s SINGLE
      ldarg.0
      castclass System.MulticastDelegate
      ldfld class System.Delegate[] System.MulticastDelegate::delegates
      dup
      brfalse.s NONE
      ret
    NONE:
      pop
    SINGLE:
      ldc.i4.1
      newarr System.Delegate
      dup
      ldc.i4.0
      ldarg.0
      stelem.ref
      ret
    }
    // A delegate calling the listed delegates: null for none, the one itself,
    // else a new combined delegate of the type of `like`.
    .method private hidebysig static class System.Delegate WithList(class System.Delegate like, class System.Delegate[] list) cil managed {
      .maxstack 4
      .locals init (class System.Delegate d)
      ldarg.1
      ldlen
      conv.i4
      brtrue.s SOME
      ldnull
      ret
    SOME:
      ldarg.1
      ldlen
      conv.i4
      ldc.i4.1
      bne.un.s MANY
      ldarg.1
      ldc.i4.0
      ldelem.ref
      ret
    MANY:
      ldarg.0
      call class System.Delegate System.Delegate::AllocDelegateLike_internal(class System.Delegate)
      stloc.0
      ldloc.0
      castclass System.MulticastDelegate
      ldarg.1
      stfld class System.Delegate[] System.MulticastDelegate::delegates
      ldloc.0
      ret
    }
    .method private hidebysig static void CopyList(class System.Delegate[] from, int32 fromIndex, class System.Delegate[] to, int32 toIndex, int32 count) cil managed {
      .maxstack 5
      .locals init (int32 i)
      br.s TEST
    LOOP:
      ldarg.2
      ldarg.3
      ldloc.0
      add
      ldarg.0
      ldarg.1
      ldloc.0
      add
      ldelem.ref
      stelem.ref
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    TEST:
      ldloc.0
      ldarg.s count
      blt.s LOOP
      ret
    }
    // Whether list holds run's delegates from index `at` on.
    .method private hidebysig static bool RunAt(class System.Delegate[] list, int32 at, class System.Delegate[] run) cil managed {
      .maxstack 4
      .locals init (int32 i)
      br.s TEST
    LOOP:
      ldarg.0
      ldarg.1
      ldloc.0
      add
      ldelem.ref
      ldarg.2
      ldloc.0
      ldelem.ref
      call bool System.Delegate::SameCall(class System.Delegate, class System.Delegate)
      brfalse.s NO
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    TEST:
      ldloc.0
      ldarg.2
      ldlen
      conv.i4
      blt.s LOOP
      ldc.i4.1
      ret
    NO:
      ldc.i4.0
      ret
    }
    // Two single delegates call the same: the same method on the same target.
    .method private hidebysig static bool SameCall(class System.Delegate a, class System.Delegate b) cil managed {
      ldarg.0
      ldfld object System.Delegate::_target
      ldarg.1
      ldfld object System.Delegate::_target
      bne.un.s NO
      ldarg.0
      ldfld native int System.Delegate::_method
      ldarg.1
      ldfld native int System.Delegate::_method
      ceq
      ret
    NO:
      ldc.i4.0
      ret
    }
  }
  .class public abstract sequential ansi serializable beforefieldinit MulticastDelegate extends System.Delegate {
    .field assembly class System.Delegate[] delegates
  }

  .class public abstract sequential ansi serializable beforefieldinit Type extends System.Reflection.MemberInfo {
    // The VexaType* at 16 in every type object.
    .field assembly native int _impl
    // The JIT folds `ldtoken T; call GetTypeFromHandle` (and a following
    // get_IsValueType) to constants; the calls themselves are not built yet.
    .method public hidebysig static class System.Type GetTypeFromHandle(valuetype System.RuntimeTypeHandle handle) cil managed {
      ldarga.s handle
      ldfld native int System.RuntimeTypeHandle::_value
      call class System.Type System.Type::internal_from_handle(native int)
      ret
    }
    .method assembly hidebysig static class System.Type internal_from_handle(native int handle) cil managed internalcall {}
    // One type object stands for each type, so equality is identity. The
    // JIT folds the comparison of two typeof results where it can tell.
    .method public hidebysig specialname static bool op_Equality(class System.Type left, class System.Type right) cil managed {
      ldarg.0
      ldarg.1
      ceq
      ret
    }
    .method public hidebysig specialname static bool op_Inequality(class System.Type left, class System.Type right) cil managed {
      ldarg.0
      ldarg.1
      ceq
      ldc.i4.0
      ceq
      ret
    }
    // The type of a reflection name ("Ns.Outer+Inner[], Assembly"): the name
    // goes to the runtime as UTF-8 in a pinned byte array.
    .method public hidebysig static reqsecobj class System.Type GetType(string typeName, bool throwOnError, bool ignoreCase) cil managed {
      .maxstack 5
      .locals init (uint8[] bytes, uint8& pinned buf, class System.Type res, valuetype System.Threading.StackCrawlMark mark)
      ldarg.0
      brtrue.s HAVE_NAME
      ldstr "typeName"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    HAVE_NAME:
      ldarg.0
      call instance int32 System.String::get_Length()
      ldc.i4.3
      mul.ovf
      ldc.i4.1
      add.ovf
      newarr System.Byte
      stloc.0
      ldloc.0
      ldc.i4.0
      ldelema System.Byte
      stloc.1
      ldarg.0
      ldloc.1
      conv.u
      call instance void System.String::EncodeUtf8(uint8*)
      ldloc.1
      conv.u
      ldloca.s mark
      ldloca.s res
      conv.u
      ldarg.1
      ldarg.2
      call void System.RuntimeTypeHandle::internal_from_name(native int, valuetype System.Threading.StackCrawlMark&, native int, bool, bool)
      ldloc.2
      ret
    }
    .method public hidebysig newslot specialname virtual instance string get_FullName() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    // Whether the type derives from ValueType (ValueType and Enum themselves do not).
    .method public hidebysig specialname instance bool get_IsValueType() cil managed {
      ldarg.0
      ldtoken System.ValueType
      call class System.Type System.Type::GetTypeFromHandle(valuetype System.RuntimeTypeHandle)
      callvirt instance bool System.Type::IsSubclassOf(class System.Type)
      brfalse.s NO
      ldarg.0
      ldtoken System.Enum
      call class System.Type System.Type::GetTypeFromHandle(valuetype System.RuntimeTypeHandle)
      ceq
      ldc.i4.0
      ceq
      ret
    NO:
      ldc.i4.0
      ret
    }
    // The reflection queries; System.RuntimeType answers them.
    .method public hidebysig newslot specialname virtual instance string get_Namespace() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance class System.Type get_BaseType() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance bool get_IsByRef() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance bool get_IsPointer() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance bool get_IsArray() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance bool get_IsGenericType() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance bool get_IsGenericTypeDefinition() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance bool get_IsGenericParameter() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance int32 get_GenericParameterPosition() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance bool get_IsEnum() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance bool get_IsInterface() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance bool get_IsAbstract() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance bool get_IsFunctionPointer() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot specialname virtual instance bool get_IsUnmanagedFunctionPointer() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Type GetElementType() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance int32 GetArrayRank() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Type[] GetGenericArguments() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Type GetGenericTypeDefinition() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Type MakeGenericType(class System.Type[] typeArguments) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Type MakeByRefType() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Type MakePointerType() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Type MakeArrayType() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Type MakeArrayType(int32 rank) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance bool IsSubclassOf(class System.Type c) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance bool IsAssignableFrom(class System.Type c) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance bool IsInstanceOfType(object o) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Type[] GetInterfaces() cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Reflection.MethodInfo[] GetMethods(valuetype System.Reflection.BindingFlags bindingAttr) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Reflection.MethodInfo GetMethod(string name, valuetype System.Reflection.BindingFlags bindingAttr) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Reflection.FieldInfo[] GetFields(valuetype System.Reflection.BindingFlags bindingAttr) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Reflection.FieldInfo GetField(string name, valuetype System.Reflection.BindingFlags bindingAttr) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Reflection.ConstructorInfo[] GetConstructors(valuetype System.Reflection.BindingFlags bindingAttr) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Reflection.PropertyInfo[] GetProperties(valuetype System.Reflection.BindingFlags bindingAttr) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Reflection.EventInfo[] GetEvents(valuetype System.Reflection.BindingFlags bindingAttr) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
    .method public hidebysig newslot virtual instance class System.Type[] GetNestedTypes(valuetype System.Reflection.BindingFlags bindingAttr) cil managed {
      newobj instance void System.NotSupportedException::.ctor()
      throw
    }
  }
}
