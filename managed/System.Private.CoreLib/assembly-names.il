// Assembly identities as managed code sees them: a version number and the
// name record an assembly or one of its references carries.
.namespace System {
  // Up to four numbers; build and revision are -1 when left out.
  .class public auto ansi sealed serializable beforefieldinit Version extends System.Object {
    .field private int32 _Major
    .field private int32 _Minor
    .field private int32 _Build
    .field private int32 _Revision
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 major, int32 minor) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      ldc.i4.m1
      ldc.i4.m1
      call instance void System.Version::Init(int32, int32, int32, int32)
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 major, int32 minor, int32 build) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      ldarg.3
      ldc.i4.m1
      call instance void System.Version::Init(int32, int32, int32, int32)
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 major, int32 minor, int32 build, int32 revision) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      ldarg.3
      ldarg.s revision
      call instance void System.Version::Init(int32, int32, int32, int32)
      ret
    }
    // Each given part must be at least 0; -1 stands only for a part left out.
    .method private hidebysig instance void Init(int32 major, int32 minor, int32 build, int32 revision) cil managed {
      ldarg.1
      ldc.i4.0
      blt.s BAD
      ldarg.2
      ldc.i4.0
      blt.s BAD
      ldarg.3
      ldc.i4.m1
      blt.s BAD
      ldarg.s revision
      ldc.i4.m1
      blt.s BAD
      ldarg.3
      ldc.i4.0
      bge.s STORE
      ldarg.s revision
      ldc.i4.0
      bge.s BAD
    STORE:
      ldarg.0
      call instance void System.Object::.ctor()
      ldarg.0
      ldarg.1
      stfld int32 System.Version::_Major
      ldarg.0
      ldarg.2
      stfld int32 System.Version::_Minor
      ldarg.0
      ldarg.3
      stfld int32 System.Version::_Build
      ldarg.0
      ldarg.s revision
      stfld int32 System.Version::_Revision
      ret
    BAD:
      ldstr "version"
      ldstr "A version number part cannot be negative."
      newobj instance void System.ArgumentOutOfRangeException::.ctor(string, string)
      throw
    }
    .method public hidebysig specialname instance int32 get_Major() cil managed {
      ldarg.0
      ldfld int32 System.Version::_Major
      ret
    }
    .method public hidebysig specialname instance int32 get_Minor() cil managed {
      ldarg.0
      ldfld int32 System.Version::_Minor
      ret
    }
    .method public hidebysig specialname instance int32 get_Build() cil managed {
      ldarg.0
      ldfld int32 System.Version::_Build
      ret
    }
    .method public hidebysig specialname instance int32 get_Revision() cil managed {
      ldarg.0
      ldfld int32 System.Version::_Revision
      ret
    }
    .property instance int32 Major() { .get instance int32 System.Version::get_Major() }
    .property instance int32 Minor() { .get instance int32 System.Version::get_Minor() }
    .property instance int32 Build() { .get instance int32 System.Version::get_Build() }
    .property instance int32 Revision() { .get instance int32 System.Version::get_Revision() }
    // "major.minor[.build[.revision]]".
    .method public hidebysig virtual instance string ToString() cil managed {
      .locals init (char[] text, int32 n)
      ldc.i4.s 48
      newarr System.Char
      stloc.0
      ldloc.0
      ldc.i4.0
      ldarg.0
      ldfld int32 System.Version::_Major
      call int32 System.Version::PutNumber(char[], int32, int32)
      stloc.1
      ldloc.0
      ldloc.1
      ldarg.0
      ldfld int32 System.Version::_Minor
      call int32 System.Version::PutPart(char[], int32, int32)
      stloc.1
      ldloc.0
      ldloc.1
      ldarg.0
      ldfld int32 System.Version::_Build
      call int32 System.Version::PutPart(char[], int32, int32)
      stloc.1
      ldloc.0
      ldloc.1
      ldarg.0
      ldfld int32 System.Version::_Revision
      call int32 System.Version::PutPart(char[], int32, int32)
      stloc.1
      ldloc.0
      ldc.i4.0
      ldloc.1
      call string System.String::Ctor(char[], int32, int32)
      ret
    }
    // A dot and the part at `pos` when the part is there; the new end.
    .method private hidebysig static int32 PutPart(char[] text, int32 pos, int32 part) cil managed {
      ldarg.2
      ldc.i4.0
      bge.s PUT
      ldarg.1
      ret
    PUT:
      ldarg.0
      ldarg.1
      ldc.i4.s 46
      stelem.i2
      ldarg.0
      ldarg.1
      ldc.i4.1
      add
      ldarg.2
      call int32 System.Version::PutNumber(char[], int32, int32)
      ret
    }
    // The decimal digits of a number of at least 0 at `pos`; the new end.
    .method private hidebysig static int32 PutNumber(char[] text, int32 pos, int32 number) cil managed {
      .locals init (int32 digits, int32 rest, int32 i)
      ldc.i4.1
      stloc.0
      ldarg.2
      stloc.1
    COUNT:
      ldloc.1
      ldc.i4.s 10
      blt.s WRITE
      ldloc.1
      ldc.i4.s 10
      div
      stloc.1
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s COUNT
    WRITE:
      ldarg.2
      stloc.1
      ldloc.0
      stloc.2
    DIGIT:
      ldloc.2
      ldc.i4.1
      sub
      stloc.2
      ldarg.0
      ldarg.1
      ldloc.2
      add
      ldloc.1
      ldc.i4.s 10
      rem
      ldc.i4.s 48
      add
      stelem.i2
      ldloc.1
      ldc.i4.s 10
      div
      stloc.1
      ldloc.2
      ldc.i4.0
      bgt.s DIGIT
      ldarg.1
      ldloc.0
      add
      ret
    }
  }
}

.namespace System.Reflection {
  .class public auto ansi sealed serializable AssemblyNameFlags extends System.Enum {
    .field public specialname rtspecialname int32 value__
    .field public static literal valuetype System.Reflection.AssemblyNameFlags None = int32(0x0)
    .field public static literal valuetype System.Reflection.AssemblyNameFlags PublicKey = int32(0x1)
    .field public static literal valuetype System.Reflection.AssemblyNameFlags Retargetable = int32(0x100)
    .field public static literal valuetype System.Reflection.AssemblyNameFlags EnableJITcompileOptimizer = int32(0x4000)
    .field public static literal valuetype System.Reflection.AssemblyNameFlags EnableJITcompileTracking = int32(0x8000)
  }

  // The name of an assembly: simple name, version, culture, public key token
  // and flags. Names handed out by the runtime are copied out of its native
  // name records, so an AssemblyName never points into native memory.
  .class public auto ansi sealed serializable beforefieldinit AssemblyName extends System.Object {
    .field private string _name
    .field private class System.Version _version
    .field private string _cultureName
    .field private uint8[] _publicKeyToken
    .field private valuetype System.Reflection.AssemblyNameFlags _flags
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
    .method public hidebysig specialname instance string get_Name() cil managed {
      ldarg.0
      ldfld string System.Reflection.AssemblyName::_name
      ret
    }
    .method public hidebysig specialname instance void set_Name(string 'value') cil managed {
      ldarg.0
      ldarg.1
      stfld string System.Reflection.AssemblyName::_name
      ret
    }
    .method public hidebysig specialname instance class System.Version get_Version() cil managed {
      ldarg.0
      ldfld class System.Version System.Reflection.AssemblyName::_version
      ret
    }
    .method public hidebysig specialname instance void set_Version(class System.Version 'value') cil managed {
      ldarg.0
      ldarg.1
      stfld class System.Version System.Reflection.AssemblyName::_version
      ret
    }
    // "" for the neutral culture.
    .method public hidebysig specialname instance string get_CultureName() cil managed {
      ldarg.0
      ldfld string System.Reflection.AssemblyName::_cultureName
      ret
    }
    .method public hidebysig specialname instance void set_CultureName(string 'value') cil managed {
      ldarg.0
      ldarg.1
      stfld string System.Reflection.AssemblyName::_cultureName
      ret
    }
    .method public hidebysig specialname instance valuetype System.Reflection.AssemblyNameFlags get_Flags() cil managed {
      ldarg.0
      ldfld valuetype System.Reflection.AssemblyNameFlags System.Reflection.AssemblyName::_flags
      ret
    }
    .method public hidebysig specialname instance void set_Flags(valuetype System.Reflection.AssemblyNameFlags 'value') cil managed {
      ldarg.0
      ldarg.1
      stfld valuetype System.Reflection.AssemblyNameFlags System.Reflection.AssemblyName::_flags
      ret
    }
    .property instance string Name() {
      .get instance string System.Reflection.AssemblyName::get_Name()
      .set instance void System.Reflection.AssemblyName::set_Name(string)
    }
    .property instance class System.Version Version() {
      .get instance class System.Version System.Reflection.AssemblyName::get_Version()
      .set instance void System.Reflection.AssemblyName::set_Version(class System.Version)
    }
    .property instance string CultureName() {
      .get instance string System.Reflection.AssemblyName::get_CultureName()
      .set instance void System.Reflection.AssemblyName::set_CultureName(string)
    }
    .property instance valuetype System.Reflection.AssemblyNameFlags Flags() {
      .get instance valuetype System.Reflection.AssemblyNameFlags System.Reflection.AssemblyName::get_Flags()
      .set instance void System.Reflection.AssemblyName::set_Flags(valuetype System.Reflection.AssemblyNameFlags)
    }
    // The eight token bytes; empty when the name has none, null when unset.
    .method public hidebysig instance uint8[] GetPublicKeyToken() cil managed {
      ldarg.0
      ldfld uint8[] System.Reflection.AssemblyName::_publicKeyToken
      ret
    }
    .method public hidebysig instance void SetPublicKeyToken(uint8[] publicKeyToken) cil managed {
      ldarg.0
      ldarg.1
      stfld uint8[] System.Reflection.AssemblyName::_publicKeyToken
      ret
    }
    // "Name, Version=1.2.3.4, Culture=neutral, PublicKeyToken=0123456789abcdef":
    // the simple name, then each part that is set (a token of no bytes reads
    // null); null when the name has no simple name.
    .method public hidebysig specialname instance string get_FullName() cil managed {
      .locals init (class System.Text.StringBuilder text, uint8[] token, int32 i)
      ldarg.0
      ldfld string System.Reflection.AssemblyName::_name
      brtrue.s NAMED
      ldnull
      ret
    NAMED:
      newobj instance void System.Text.StringBuilder::.ctor()
      ldarg.0
      ldfld string System.Reflection.AssemblyName::_name
      call instance class System.Text.StringBuilder System.Text.StringBuilder::Append(string)
      stloc.0
      ldarg.0
      ldfld class System.Version System.Reflection.AssemblyName::_version
      brfalse.s CULTURE
      ldloc.0
      ldstr ", Version="
      call instance class System.Text.StringBuilder System.Text.StringBuilder::Append(string)
      ldarg.0
      ldfld class System.Version System.Reflection.AssemblyName::_version
      callvirt instance string System.Object::ToString()
      call instance class System.Text.StringBuilder System.Text.StringBuilder::Append(string)
      pop
    CULTURE:
      ldarg.0
      ldfld string System.Reflection.AssemblyName::_cultureName
      brfalse.s TOKEN
      ldloc.0
      ldstr ", Culture="
      call instance class System.Text.StringBuilder System.Text.StringBuilder::Append(string)
      pop
      ldarg.0
      ldfld string System.Reflection.AssemblyName::_cultureName
      call instance int32 System.String::get_Length()
      brtrue.s NAMED_CULTURE
      ldloc.0
      ldstr "neutral"
      call instance class System.Text.StringBuilder System.Text.StringBuilder::Append(string)
      pop
      br.s TOKEN
    NAMED_CULTURE:
      ldloc.0
      ldarg.0
      ldfld string System.Reflection.AssemblyName::_cultureName
      call instance class System.Text.StringBuilder System.Text.StringBuilder::Append(string)
      pop
    TOKEN:
      ldarg.0
      ldfld uint8[] System.Reflection.AssemblyName::_publicKeyToken
      stloc.1
      ldloc.1
      brfalse.s DONE
      ldloc.0
      ldstr ", PublicKeyToken="
      call instance class System.Text.StringBuilder System.Text.StringBuilder::Append(string)
      pop
      ldloc.1
      ldlen
      brtrue.s HEX
      ldloc.0
      ldstr "null"
      call instance class System.Text.StringBuilder System.Text.StringBuilder::Append(string)
      pop
      br.s DONE
    HEX:
      ldloc.0
      ldstr "0123456789abcdef"
      ldloc.1
      ldloc.2
      ldelem.u1
      ldc.i4.4
      shr.un
      call instance char System.String::get_Chars(int32)
      call instance class System.Text.StringBuilder System.Text.StringBuilder::Append(char)
      ldstr "0123456789abcdef"
      ldloc.1
      ldloc.2
      ldelem.u1
      ldc.i4.s 15
      and
      call instance char System.String::get_Chars(int32)
      call instance class System.Text.StringBuilder System.Text.StringBuilder::Append(char)
      pop
      ldloc.2
      ldc.i4.1
      add
      dup
      stloc.2
      ldloc.1
      ldlen
      conv.i4
      blt.s HEX
    DONE:
      ldloc.0
      callvirt instance string System.Object::ToString()
      ret
    }
    .property instance string FullName() { .get instance string System.Reflection.AssemblyName::get_FullName() }
    .method public hidebysig virtual instance string ToString() cil managed {
      ldarg.0
      call instance string System.Reflection.AssemblyName::get_FullName()
      dup
      brtrue.s DONE
      pop
      ldarg.0
      call instance string System.Object::ToString()
    DONE:
      ret
    }

    // The runtime's name record of an assembly (owned by the assembly).
    .method assembly hidebysig static native int GetNativeName(native int 'assembly') cil managed internalcall {}
    // Frees a name record the runtime made for managed code.
    .method assembly hidebysig static void FreeAssemblyName(native int name, bool freeRecord) cil managed internalcall {}

    // A managed copy of a native name record. The record's layout: name and
    // culture pointers at 0 and 8, the token as 16 hex characters and a zero
    // at 32, flags at 60, then major, minor, build and revision from 64.
    .method assembly hidebysig static class System.Reflection.AssemblyName FromNative(native int record) cil managed {
      .locals init (class System.Reflection.AssemblyName name, native int text, int32 build, int32 revision)
      newobj instance void System.Reflection.AssemblyName::.ctor()
      stloc.0
      ldloc.0
      ldarg.0
      ldind.i
      call string System.Reflection.AssemblyName::Text(native int)
      stfld string System.Reflection.AssemblyName::_name
      ldloc.0
      ldarg.0
      ldc.i4.8
      add
      ldind.i
      call string System.Reflection.AssemblyName::Text(native int)
      stfld string System.Reflection.AssemblyName::_cultureName
      ldloc.0
      ldarg.0
      ldc.i4.s 32
      add
      call uint8[] System.Reflection.AssemblyName::TokenBytes(native int)
      stfld uint8[] System.Reflection.AssemblyName::_publicKeyToken
      ldloc.0
      ldarg.0
      ldc.i4.s 60
      add
      ldind.i4
      stfld valuetype System.Reflection.AssemblyNameFlags System.Reflection.AssemblyName::_flags
      ldarg.0
      ldc.i4.s 72
      add
      ldind.i4
      stloc.2
      ldarg.0
      ldc.i4.s 76
      add
      ldind.i4
      stloc.3
      // A part left out reads -1; without a build there is no revision.
      ldloc.2
      ldc.i4.0
      bge.s HAS_BUILD
      ldc.i4.m1
      stloc.2
      ldc.i4.m1
      stloc.3
    HAS_BUILD:
      ldloc.3
      ldc.i4.0
      bge.s HAS_REVISION
      ldc.i4.m1
      stloc.3
    HAS_REVISION:
      ldloc.0
      ldarg.0
      ldc.i4.s 64
      add
      ldind.i4
      ldarg.0
      ldc.i4.s 68
      add
      ldind.i4
      ldloc.2
      ldloc.3
      newobj instance void System.Version::.ctor(int32, int32, int32, int32)
      stfld class System.Version System.Reflection.AssemblyName::_version
      ldloc.0
      ret
    }
    // A native zero-terminated text as a string; "" for a null pointer.
    .method private hidebysig static string Text(native int text) cil managed {
      ldarg.0
      brtrue.s SOME
      ldstr ""
      ret
    SOME:
      ldarg.0
      newobj instance void System.String::.ctor(int8*)
      ret
    }
    // The token's 16 hex characters as 8 bytes; empty when there is none.
    .method private hidebysig static uint8[] TokenBytes(native int hex) cil managed {
      .locals init (uint8[] bytes, int32 i)
      ldarg.0
      ldind.u1
      brtrue.s SOME
      ldc.i4.0
      newarr System.Byte
      ret
    SOME:
      ldc.i4.8
      newarr System.Byte
      stloc.0
    NEXT:
      ldloc.0
      ldloc.1
      ldarg.0
      ldloc.1
      ldc.i4.2
      mul
      add
      ldind.u1
      call int32 System.Reflection.AssemblyName::HexDigit(int32)
      ldc.i4.4
      shl
      ldarg.0
      ldloc.1
      ldc.i4.2
      mul
      ldc.i4.1
      add
      add
      ldind.u1
      call int32 System.Reflection.AssemblyName::HexDigit(int32)
      or
      conv.u1
      stelem.i1
      ldloc.1
      ldc.i4.1
      add
      dup
      stloc.1
      ldc.i4.8
      blt.s NEXT
      ldloc.0
      ret
    }
    .method private hidebysig static int32 HexDigit(int32 c) cil managed {
      ldarg.0
      ldc.i4.s 97
      blt.s DECIMAL
      ldarg.0
      ldc.i4.s 87
      sub
      ret
    DECIMAL:
      ldarg.0
      ldc.i4.s 48
      sub
      ret
    }
    // The name of a loaded assembly (its VexaAssembly*).
    .method assembly hidebysig static class System.Reflection.AssemblyName OfAssembly(native int 'assembly') cil managed {
      ldarg.0
      call native int System.Reflection.AssemblyName::GetNativeName(native int)
      call class System.Reflection.AssemblyName System.Reflection.AssemblyName::FromNative(native int)
      ret
    }
    // The names of the assemblies an assembly references, in row order. The
    // runtime's list and its records are freed here, also when the list
    // came back with an error raised after it.
    .method assembly hidebysig static class System.Reflection.AssemblyName[] OfReferences(class System.Reflection.RuntimeAssembly 'assembly') cil managed {
      .locals init (native int list, class System.Reflection.AssemblyName[] names, int32 i, native int record)
      ldarg.0
      call native int System.Reflection.RuntimeAssembly::InternalGetReferencedAssemblies(class System.Reflection.RuntimeAssembly)
      stloc.0
      .try {
        ldloc.0
        ldc.i4.8
        add
        ldind.u4
        newarr System.Reflection.AssemblyName
        stloc.1
        br.s TEST
      NEXT:
        ldloc.0
        ldind.i
        ldloc.2
        conv.i
        ldc.i4.8
        mul
        add
        ldind.i
        stloc.3
        ldloc.1
        ldloc.2
        ldloc.3
        call class System.Reflection.AssemblyName System.Reflection.AssemblyName::FromNative(native int)
        stelem.ref
        ldloc.2
        ldc.i4.1
        add
        stloc.2
      TEST:
        ldloc.2
        ldloc.1
        ldlen
        conv.i4
        blt.s NEXT
        leave.s DONE
      } finally {
        ldloc.0
        call void System.Reflection.AssemblyName::FreeList(native int)
        endfinally
      }
    DONE:
      ldloc.1
      ret
    }
    .method private hidebysig static void FreeList(native int list) cil managed {
      .locals init (int32 i, int32 count)
      ldarg.0
      brfalse.s DONE
      ldarg.0
      ldc.i4.8
      add
      ldind.u4
      stloc.1
      br.s TEST
    NEXT:
      ldarg.0
      ldind.i
      ldloc.0
      conv.i
      ldc.i4.8
      mul
      add
      ldind.i
      ldc.i4.1
      call void System.Reflection.AssemblyName::FreeAssemblyName(native int, bool)
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    TEST:
      ldloc.0
      ldloc.1
      blt.s NEXT
      ldarg.0
      call void Vexa.RuntimeGPtrArrayHandle::GPtrArrayFree(native int)
    DONE:
      ret
    }
  }
}
