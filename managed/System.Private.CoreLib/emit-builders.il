// The public face of reflection emit: assembly, module and type builders,
// method, constructor and field builders, and the IL generator that writes a
// method body. Each public class is an abstract base of the builder object the
// runtime reads (type-builders.il); its methods fill that object's fields.
.namespace System.Reflection {
  .class public auto ansi sealed TypeAttributes extends System.Enum {
    .field public specialname rtspecialname int32 value__
    .field public static literal valuetype System.Reflection.TypeAttributes Public = int32(0x1)
    .field public static literal valuetype System.Reflection.TypeAttributes Sealed = int32(0x100)
    .field public static literal valuetype System.Reflection.TypeAttributes Interface = int32(0x20)
  }
  .class public auto ansi sealed MethodAttributes extends System.Enum {
    .field public specialname rtspecialname int32 value__
    .field public static literal valuetype System.Reflection.MethodAttributes Public = int32(0x6)
    .field public static literal valuetype System.Reflection.MethodAttributes Static = int32(0x10)
    .field public static literal valuetype System.Reflection.MethodAttributes Virtual = int32(0x40)
    .field public static literal valuetype System.Reflection.MethodAttributes HideBySig = int32(0x80)
    .field public static literal valuetype System.Reflection.MethodAttributes SpecialName = int32(0x800)
    .field public static literal valuetype System.Reflection.MethodAttributes RTSpecialName = int32(0x1000)
  }
  .class public auto ansi sealed FieldAttributes extends System.Enum {
    .field public specialname rtspecialname int32 value__
    .field public static literal valuetype System.Reflection.FieldAttributes Private = int32(0x1)
    .field public static literal valuetype System.Reflection.FieldAttributes Public = int32(0x6)
    .field public static literal valuetype System.Reflection.FieldAttributes Static = int32(0x10)
  }
  .class public auto ansi sealed CallingConventions extends System.Enum {
    .field public specialname rtspecialname int32 value__
    .field public static literal valuetype System.Reflection.CallingConventions Standard = int32(0x1)
    .field public static literal valuetype System.Reflection.CallingConventions HasThis = int32(0x20)
  }
}
.namespace System.Reflection.Emit {
  .class public auto ansi sealed AssemblyBuilderAccess extends System.Enum {
    .field public specialname rtspecialname int32 value__
    .field public static literal valuetype System.Reflection.Emit.AssemblyBuilderAccess Run = int32(1)
    .field public static literal valuetype System.Reflection.Emit.AssemblyBuilderAccess RunAndCollect = int32(9)
  }

  // An instruction: its code (two-byte codes start with 0xFE) and the size
  // of its inline operand in bytes.
  .class public sequential ansi sealed beforefieldinit OpCode extends System.ValueType {
    .field assembly int32 code
    .field assembly int32 operand_size
    .method assembly hidebysig static valuetype System.Reflection.Emit.OpCode Make(int32 code, int32 operandSize) cil managed {
      .locals init (valuetype System.Reflection.Emit.OpCode op)
      ldloca.s op
      ldarg.0
      stfld int32 System.Reflection.Emit.OpCode::code
      ldloca.s op
      ldarg.1
      stfld int32 System.Reflection.Emit.OpCode::operand_size
      ldloc.0
      ret
    }
    .method public hidebysig specialname instance int16 get_Value() cil managed {
      ldarg.0
      ldfld int32 System.Reflection.Emit.OpCode::code
      conv.i2
      ret
    }
    .method public hidebysig specialname instance int32 get_Size() cil managed {
      ldarg.0
      ldfld int32 System.Reflection.Emit.OpCode::code
      ldc.i4 0xFF
      bgt.s TWO
      ldc.i4.1
      ret
    TWO:
      ldc.i4.2
      ret
    }
  }

  .class public abstract auto ansi sealed beforefieldinit OpCodes extends System.Object {
    .field public static initonly valuetype System.Reflection.Emit.OpCode Nop
    .field public static initonly valuetype System.Reflection.Emit.OpCode Ldarg_0
    .field public static initonly valuetype System.Reflection.Emit.OpCode Ldarg_1
    .field public static initonly valuetype System.Reflection.Emit.OpCode Ldarg_2
    .field public static initonly valuetype System.Reflection.Emit.OpCode Ldarg_3
    .field public static initonly valuetype System.Reflection.Emit.OpCode Ldarg_S
    .field public static initonly valuetype System.Reflection.Emit.OpCode Ldloc_S
    .field public static initonly valuetype System.Reflection.Emit.OpCode Stloc_S
    .field public static initonly valuetype System.Reflection.Emit.OpCode Ldnull
    .field public static initonly valuetype System.Reflection.Emit.OpCode Ldc_I4_0
    .field public static initonly valuetype System.Reflection.Emit.OpCode Ldc_I4_1
    .field public static initonly valuetype System.Reflection.Emit.OpCode Ldc_I4_S
    .field public static initonly valuetype System.Reflection.Emit.OpCode Ldc_I4
    .field public static initonly valuetype System.Reflection.Emit.OpCode Dup
    .field public static initonly valuetype System.Reflection.Emit.OpCode Pop
    .field public static initonly valuetype System.Reflection.Emit.OpCode Call
    .field public static initonly valuetype System.Reflection.Emit.OpCode Ret
    .field public static initonly valuetype System.Reflection.Emit.OpCode Br_S
    .field public static initonly valuetype System.Reflection.Emit.OpCode Brfalse_S
    .field public static initonly valuetype System.Reflection.Emit.OpCode Brtrue_S
    .field public static initonly valuetype System.Reflection.Emit.OpCode Br
    .field public static initonly valuetype System.Reflection.Emit.OpCode Brfalse
    .field public static initonly valuetype System.Reflection.Emit.OpCode Brtrue
    .field public static initonly valuetype System.Reflection.Emit.OpCode Blt
    .field public static initonly valuetype System.Reflection.Emit.OpCode Add
    .field public static initonly valuetype System.Reflection.Emit.OpCode Sub
    .field public static initonly valuetype System.Reflection.Emit.OpCode Mul
    .field public static initonly valuetype System.Reflection.Emit.OpCode Callvirt
    .field public static initonly valuetype System.Reflection.Emit.OpCode Ldstr
    .field public static initonly valuetype System.Reflection.Emit.OpCode Newobj
    .field public static initonly valuetype System.Reflection.Emit.OpCode Throw
    .field public static initonly valuetype System.Reflection.Emit.OpCode Ldfld
    .field public static initonly valuetype System.Reflection.Emit.OpCode Stfld
    .field public static initonly valuetype System.Reflection.Emit.OpCode Ldsfld
    .field public static initonly valuetype System.Reflection.Emit.OpCode Stsfld
    .field public static initonly valuetype System.Reflection.Emit.OpCode Box
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      ldc.i4 0x00
      ldc.i4.0
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Nop
      ldc.i4 0x02
      ldc.i4.0
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Ldarg_0
      ldc.i4 0x03
      ldc.i4.0
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Ldarg_1
      ldc.i4 0x04
      ldc.i4.0
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Ldarg_2
      ldc.i4 0x05
      ldc.i4.0
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Ldarg_3
      ldc.i4 0x0E
      ldc.i4.1
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Ldarg_S
      ldc.i4 0x11
      ldc.i4.1
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Ldloc_S
      ldc.i4 0x13
      ldc.i4.1
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Stloc_S
      ldc.i4 0x14
      ldc.i4.0
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Ldnull
      ldc.i4 0x16
      ldc.i4.0
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Ldc_I4_0
      ldc.i4 0x17
      ldc.i4.0
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Ldc_I4_1
      ldc.i4 0x1F
      ldc.i4.1
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Ldc_I4_S
      ldc.i4 0x20
      ldc.i4.4
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Ldc_I4
      ldc.i4 0x25
      ldc.i4.0
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Dup
      ldc.i4 0x26
      ldc.i4.0
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Pop
      ldc.i4 0x28
      ldc.i4.4
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Call
      ldc.i4 0x2A
      ldc.i4.0
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Ret
      ldc.i4 0x2B
      ldc.i4.1
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Br_S
      ldc.i4 0x2C
      ldc.i4.1
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Brfalse_S
      ldc.i4 0x2D
      ldc.i4.1
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Brtrue_S
      ldc.i4 0x38
      ldc.i4.4
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Br
      ldc.i4 0x39
      ldc.i4.4
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Brfalse
      ldc.i4 0x3A
      ldc.i4.4
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Brtrue
      ldc.i4 0x3F
      ldc.i4.4
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Blt
      ldc.i4 0x58
      ldc.i4.0
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Add
      ldc.i4 0x59
      ldc.i4.0
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Sub
      ldc.i4 0x5A
      ldc.i4.0
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Mul
      ldc.i4 0x6F
      ldc.i4.4
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Callvirt
      ldc.i4 0x72
      ldc.i4.4
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Ldstr
      ldc.i4 0x73
      ldc.i4.4
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Newobj
      ldc.i4 0x7A
      ldc.i4.0
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Throw
      ldc.i4 0x7B
      ldc.i4.4
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Ldfld
      ldc.i4 0x7D
      ldc.i4.4
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Stfld
      ldc.i4 0x7E
      ldc.i4.4
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Ldsfld
      ldc.i4 0x80
      ldc.i4.4
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Stsfld
      ldc.i4 0x8C
      ldc.i4.4
      call valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCode::Make(int32, int32)
      stsfld valuetype System.Reflection.Emit.OpCode System.Reflection.Emit.OpCodes::Box
      ret
    }
  }

  // A branch target of one IL generator: its number there.
  .class public sequential ansi sealed beforefieldinit Label extends System.ValueType {
    .field assembly int32 id
  }

  // Growing the builders' arrays: a copy of the first `n` items into the
  // larger array the caller made.
  .class private abstract auto ansi sealed beforefieldinit EmitArrays extends System.Object {
    .method assembly hidebysig static void CopyRefs(object[] from, object[] 'to', int32 n) cil managed {
      .locals init (int32 i)
      br.s COND
    LOOP:
      ldarg.1
      ldloc.0
      ldarg.0
      ldloc.0
      ldelem.ref
      stelem.ref
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    COND:
      ldloc.0
      ldarg.2
      blt.s LOOP
      ret
    }
    .method assembly hidebysig static int32[] GrowInts(int32[] from, int32 need, int32 fill) cil managed {
      .locals init (int32[] 'to', int32 i)
      ldarg.0
      brfalse.s NEW
      ldarg.0
      ldlen
      conv.i4
      ldarg.1
      blt.s NEW
      ldarg.0
      ret
    NEW:
      ldarg.1
      ldc.i4.2
      mul
      ldc.i4.8
      add
      newarr System.Int32
      stloc.0
      br.s COND
    LOOP:
      ldloc.0
      ldloc.1
      ldarg.0
      brfalse.s FILL
      ldloc.1
      ldarg.0
      ldlen
      conv.i4
      bge.s FILL
      ldarg.0
      ldloc.1
      ldelem.i4
      br.s PUT
    FILL:
      ldarg.2
    PUT:
      stelem.i4
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    COND:
      ldloc.1
      ldloc.0
      ldlen
      conv.i4
      blt.s LOOP
      ldloc.0
      ret
    }
    .method assembly hidebysig static uint8[] GrowBytes(uint8[] from, int32 need) cil managed {
      .locals init (uint8[] 'to', int32 i)
      ldarg.0
      brfalse.s NEW
      ldarg.0
      ldlen
      conv.i4
      ldarg.1
      blt.s NEW
      ldarg.0
      ret
    NEW:
      ldarg.1
      ldc.i4.2
      mul
      ldc.i4.s 16
      add
      newarr System.Byte
      stloc.0
      ldarg.0
      brfalse.s DONE
      br.s COND
    LOOP:
      ldloc.0
      ldloc.1
      ldarg.0
      ldloc.1
      ldelem.u1
      stelem.i1
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    COND:
      ldloc.1
      ldarg.0
      ldlen
      conv.i4
      blt.s LOOP
    DONE:
      ldloc.0
      ret
    }
    // "Ns.Name" split at its last dot: the namespace ("" without a dot).
    .method assembly hidebysig static int32 LastDot(string name) cil managed {
      .locals init (int32 i)
      ldarg.0
      callvirt instance int32 System.String::get_Length()
      stloc.0
    LOOP:
      ldloc.0
      ldc.i4.1
      sub
      stloc.0
      ldloc.0
      ldc.i4.0
      blt.s DONE
      ldarg.0
      ldloc.0
      callvirt instance char System.String::get_Chars(int32)
      ldc.i4.s 46
      bne.un.s LOOP
    DONE:
      ldloc.0
      ret
    }
    .method assembly hidebysig static string Part(string s, int32 start, int32 length) cil managed {
      .locals init (char[] chars, int32 i)
      ldarg.2
      newarr System.Char
      stloc.0
      br.s COND
    LOOP:
      ldloc.0
      ldloc.1
      ldarg.0
      ldarg.1
      ldloc.1
      add
      callvirt instance char System.String::get_Chars(int32)
      stelem.i2
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    COND:
      ldloc.1
      ldarg.2
      blt.s LOOP
      ldloc.0
      ldc.i4.0
      ldarg.2
      call string System.String::Ctor(char[], int32, int32)
      ret
    }
  }

  .class public abstract auto ansi beforefieldinit AssemblyBuilder extends System.Reflection.Assembly {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Reflection.Assembly::.ctor()
      ret
    }
    // A new assembly that lives only in memory, named `name`.
    .method public hidebysig static class System.Reflection.Emit.AssemblyBuilder DefineDynamicAssembly(string name, valuetype System.Reflection.Emit.AssemblyBuilderAccess access) cil managed {
      .locals init (class System.Reflection.Emit.RuntimeAssemblyBuilder ab)
      ldarg.0
      brtrue.s NAMED
      ldstr "name"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    NAMED:
      newobj instance void System.Reflection.Emit.RuntimeAssemblyBuilder::.ctor()
      stloc.0
      ldloc.0
      ldarg.0
      stfld string System.Reflection.Emit.RuntimeAssemblyBuilder::name
      ldloc.0
      call void System.Reflection.Emit.RuntimeAssemblyBuilder::basic_init(class System.Reflection.Emit.RuntimeAssemblyBuilder)
      ldloc.0
      ret
    }
    // A new assembly that lives only in memory, with the simple name,
    // version, culture and public key token of `name`.
    .method public hidebysig static class System.Reflection.Emit.AssemblyBuilder DefineDynamicAssembly(class System.Reflection.AssemblyName name, valuetype System.Reflection.Emit.AssemblyBuilderAccess access) cil managed {
      .locals init (class System.Reflection.Emit.RuntimeAssemblyBuilder ab, class System.Version version)
      ldarg.0
      brfalse.s MISSING
      ldarg.0
      call instance string System.Reflection.AssemblyName::get_Name()
      brtrue.s NAMED
      ldstr "The assembly name has no simple name."
      ldstr "name"
      newobj instance void System.ArgumentException::.ctor(string, string)
      throw
    MISSING:
      ldstr "name"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    NAMED:
      newobj instance void System.Reflection.Emit.RuntimeAssemblyBuilder::.ctor()
      stloc.0
      ldloc.0
      ldarg.0
      call instance string System.Reflection.AssemblyName::get_Name()
      stfld string System.Reflection.Emit.RuntimeAssemblyBuilder::name
      ldarg.0
      call instance class System.Version System.Reflection.AssemblyName::get_Version()
      stloc.1
      ldloc.1
      brfalse.s NO_VERSION
      ldloc.0
      ldloc.1
      callvirt instance string System.Object::ToString()
      stfld string System.Reflection.Emit.RuntimeAssemblyBuilder::version
    NO_VERSION:
      ldloc.0
      ldarg.0
      call instance string System.Reflection.AssemblyName::get_CultureName()
      stfld string System.Reflection.Emit.RuntimeAssemblyBuilder::culture
      ldloc.0
      ldarg.0
      call instance uint8[] System.Reflection.AssemblyName::GetPublicKeyToken()
      stfld uint8[] System.Reflection.Emit.RuntimeAssemblyBuilder::public_key_token
      ldloc.0
      call void System.Reflection.Emit.RuntimeAssemblyBuilder::basic_init(class System.Reflection.Emit.RuntimeAssemblyBuilder)
      ldloc.0
      ret
    }
    // The name the assembly was defined with.
    .method public hidebysig virtual instance class System.Reflection.AssemblyName GetName() cil managed {
      ldarg.0
      castclass System.Reflection.Emit.RuntimeAssemblyBuilder
      ldfld native int System.Reflection.Emit.RuntimeAssemblyBuilder::dynamic_assembly
      call class System.Reflection.AssemblyName System.Reflection.AssemblyName::OfAssembly(native int)
      ret
    }
    // A module of this assembly; its global type is created at once, so the
    // types defined later start at the second TypeDef row.
    .method public hidebysig instance class System.Reflection.Emit.ModuleBuilder DefineDynamicModule(string name) cil managed {
      .locals init (class System.Reflection.Emit.RuntimeModuleBuilder mb, int32[] rows, int32 i)
      ldarg.1
      brtrue.s NAMED
      ldstr "name"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    NAMED:
      newobj instance void System.Reflection.Emit.RuntimeModuleBuilder::.ctor()
      stloc.0
      ldloc.0
      ldarg.1
      stfld string System.Reflection.Emit.RuntimeModuleBuilder::name
      ldloc.0
      ldarg.0
      castclass System.Reflection.Emit.RuntimeAssemblyBuilder
      stfld class System.Reflection.Emit.RuntimeAssemblyBuilder System.Reflection.Emit.RuntimeModuleBuilder::assemblyb
      ldnull
      ldc.i4.s 64
      ldc.i4.1
      call int32[] System.Reflection.Emit.EmitArrays::GrowInts(int32[], int32, int32)
      stloc.1
      ldloc.0
      ldloc.1
      stfld int32[] System.Reflection.Emit.RuntimeModuleBuilder::table_indexes
      ldloc.0
      call void System.Reflection.Emit.RuntimeModuleBuilder::basic_init(class System.Reflection.Emit.RuntimeModuleBuilder)
      ldloc.0
      ldstr "<Module>"
      ldc.i4.0
      ldnull
      call instance class System.Reflection.Emit.TypeBuilder System.Reflection.Emit.ModuleBuilder::NewType(string, int32, class System.Type)
      callvirt instance class System.Type System.Reflection.Emit.TypeBuilder::CreateType()
      pop
      ldloc.0
      ret
    }
  }

  .class public abstract auto ansi beforefieldinit ModuleBuilder extends System.Reflection.Module {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
    // The next row of metadata table `table` in this module.
    .method assembly hidebysig instance int32 NextRow(int32 table) cil managed {
      .locals init (int32[] rows, int32 row)
      ldarg.0
      castclass System.Reflection.Emit.RuntimeModuleBuilder
      ldfld int32[] System.Reflection.Emit.RuntimeModuleBuilder::table_indexes
      stloc.0
      ldloc.0
      ldarg.1
      ldelem.i4
      stloc.1
      ldloc.0
      ldarg.1
      ldloc.1
      ldc.i4.1
      add
      stelem.i4
      ldloc.1
      ret
    }
    .method assembly hidebysig instance class System.Reflection.Emit.TypeBuilder NewType(string name, int32 attrs, class System.Type parent) cil managed {
      .locals init (class System.Reflection.Emit.RuntimeTypeBuilder tb, int32 dot)
      newobj instance void System.Reflection.Emit.RuntimeTypeBuilder::.ctor()
      stloc.0
      ldarg.1
      call int32 System.Reflection.Emit.EmitArrays::LastDot(string)
      stloc.1
      ldloc.1
      ldc.i4.0
      bge.s SPLIT
      ldloc.0
      ldarg.1
      stfld string System.Reflection.Emit.RuntimeTypeBuilder::tname
      ldloc.0
      ldstr ""
      stfld string System.Reflection.Emit.RuntimeTypeBuilder::nspace
      br.s NAMED
    SPLIT:
      ldloc.0
      ldarg.1
      ldc.i4.0
      ldloc.1
      call string System.Reflection.Emit.EmitArrays::Part(string, int32, int32)
      stfld string System.Reflection.Emit.RuntimeTypeBuilder::nspace
      ldloc.0
      ldarg.1
      ldloc.1
      ldc.i4.1
      add
      ldarg.1
      callvirt instance int32 System.String::get_Length()
      ldloc.1
      sub
      ldc.i4.1
      sub
      call string System.Reflection.Emit.EmitArrays::Part(string, int32, int32)
      stfld string System.Reflection.Emit.RuntimeTypeBuilder::tname
    NAMED:
      ldloc.0
      ldarg.2
      stfld int32 System.Reflection.Emit.RuntimeTypeBuilder::attrs
      ldloc.0
      ldarg.3
      stfld class System.Type System.Reflection.Emit.RuntimeTypeBuilder::parent
      ldloc.0
      ldarg.0
      castclass System.Reflection.Emit.RuntimeModuleBuilder
      stfld class System.Reflection.Emit.RuntimeModuleBuilder System.Reflection.Emit.RuntimeTypeBuilder::pmodule
      ldloc.0
      ldarg.0
      ldc.i4.2
      call instance int32 System.Reflection.Emit.ModuleBuilder::NextRow(int32)
      stfld int32 System.Reflection.Emit.RuntimeTypeBuilder::table_idx
      ldloc.0
      ldc.i4.0
      newarr System.Reflection.Emit.RuntimeMethodBuilder
      stfld class System.Reflection.Emit.RuntimeMethodBuilder[] System.Reflection.Emit.RuntimeTypeBuilder::methods
      ldloc.0
      ldc.i4.0
      newarr System.Reflection.Emit.RuntimeConstructorBuilder
      stfld class System.Reflection.Emit.RuntimeConstructorBuilder[] System.Reflection.Emit.RuntimeTypeBuilder::ctors
      ldloc.0
      ldc.i4.0
      newarr System.Reflection.Emit.RuntimeFieldBuilder
      stfld class System.Reflection.Emit.RuntimeFieldBuilder[] System.Reflection.Emit.RuntimeTypeBuilder::fields
      ldloc.0
      ret
    }
    .method public hidebysig instance class System.Reflection.Emit.TypeBuilder DefineType(string name, valuetype System.Reflection.TypeAttributes attr) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      ldarg.2
      ldc.i4.s 0x20
      and
      brtrue.s NO_PARENT
      ldtoken System.Object
      call class System.Type System.Type::GetTypeFromHandle(valuetype System.RuntimeTypeHandle)
      br.s DEFINE
    NO_PARENT:
      ldnull
    DEFINE:
      call instance class System.Reflection.Emit.TypeBuilder System.Reflection.Emit.ModuleBuilder::DefineType(string, valuetype System.Reflection.TypeAttributes, class System.Type)
      ret
    }
    .method public hidebysig instance class System.Reflection.Emit.TypeBuilder DefineType(string name, valuetype System.Reflection.TypeAttributes attr, class System.Type parent) cil managed {
      ldarg.1
      brtrue.s NAMED
      ldstr "name"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    NAMED:
      ldarg.0
      ldarg.1
      ldarg.2
      ldarg.3
      call instance class System.Reflection.Emit.TypeBuilder System.Reflection.Emit.ModuleBuilder::NewType(string, int32, class System.Type)
      ret
    }
  }

  .class public abstract auto ansi beforefieldinit TypeBuilder extends System.Type {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Reflection.MemberInfo::.ctor()
      ret
    }
    .method assembly hidebysig instance class System.Reflection.Emit.RuntimeTypeBuilder Open() cil managed {
      ldarg.0
      castclass System.Reflection.Emit.RuntimeTypeBuilder
      dup
      ldfld class System.Type System.Reflection.Emit.RuntimeTypeBuilder::created
      brtrue.s CREATED
      ret
    CREATED:
      ldstr "Unable to change after type has been created."
      newobj instance void System.InvalidOperationException::.ctor(string)
      throw
    }
    .method public hidebysig instance class System.Reflection.Emit.MethodBuilder DefineMethod(string name, valuetype System.Reflection.MethodAttributes attributes, class System.Type returnType, class System.Type[] parameterTypes) cil managed {
      .locals init (class System.Reflection.Emit.RuntimeTypeBuilder tb, class System.Reflection.Emit.RuntimeMethodBuilder mb, class System.Reflection.Emit.RuntimeMethodBuilder[] grown)
      ldarg.0
      call instance class System.Reflection.Emit.RuntimeTypeBuilder System.Reflection.Emit.TypeBuilder::Open()
      stloc.0
      ldarg.1
      brtrue.s NAMED
      ldstr "name"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    NAMED:
      newobj instance void System.Reflection.Emit.RuntimeMethodBuilder::.ctor()
      stloc.1
      ldloc.1
      ldarg.1
      stfld string System.Reflection.Emit.RuntimeMethodBuilder::name
      ldloc.1
      ldarg.2
      stfld int32 System.Reflection.Emit.RuntimeMethodBuilder::attrs
      ldloc.1
      ldarg.3
      stfld class System.Type System.Reflection.Emit.RuntimeMethodBuilder::rtype
      ldloc.1
      ldarg.s parameterTypes
      stfld class System.Type[] System.Reflection.Emit.RuntimeMethodBuilder::parameters
      ldloc.1
      ldarg.0
      stfld class System.Type System.Reflection.Emit.RuntimeMethodBuilder::'type'
      ldloc.1
      ldc.i4.1
      stfld bool System.Reflection.Emit.RuntimeMethodBuilder::init_locals
      // Standard, with HasThis for an instance method.
      ldloc.1
      ldarg.2
      ldc.i4.s 0x10
      and
      brtrue.s STATIC
      ldc.i4.s 0x21
      br.s CONV
    STATIC:
      ldc.i4.1
    CONV:
      stfld int32 System.Reflection.Emit.RuntimeMethodBuilder::call_conv
      ldloc.1
      ldloc.0
      ldfld class System.Reflection.Emit.RuntimeModuleBuilder System.Reflection.Emit.RuntimeTypeBuilder::pmodule
      ldc.i4.6
      call instance int32 System.Reflection.Emit.ModuleBuilder::NextRow(int32)
      stfld int32 System.Reflection.Emit.RuntimeMethodBuilder::table_idx
      ldloc.0
      ldfld int32 System.Reflection.Emit.RuntimeTypeBuilder::num_methods
      ldc.i4.1
      add
      newarr System.Reflection.Emit.RuntimeMethodBuilder
      stloc.2
      ldloc.0
      ldfld class System.Reflection.Emit.RuntimeMethodBuilder[] System.Reflection.Emit.RuntimeTypeBuilder::methods
      ldloc.2
      ldloc.0
      ldfld int32 System.Reflection.Emit.RuntimeTypeBuilder::num_methods
      call void System.Reflection.Emit.EmitArrays::CopyRefs(object[], object[], int32)
      ldloc.2
      ldloc.0
      ldfld int32 System.Reflection.Emit.RuntimeTypeBuilder::num_methods
      ldloc.1
      stelem.ref
      ldloc.0
      ldloc.2
      stfld class System.Reflection.Emit.RuntimeMethodBuilder[] System.Reflection.Emit.RuntimeTypeBuilder::methods
      ldloc.0
      dup
      ldfld int32 System.Reflection.Emit.RuntimeTypeBuilder::num_methods
      ldc.i4.1
      add
      stfld int32 System.Reflection.Emit.RuntimeTypeBuilder::num_methods
      ldloc.1
      ret
    }
    .method public hidebysig instance class System.Reflection.Emit.ConstructorBuilder DefineConstructor(valuetype System.Reflection.MethodAttributes attributes, valuetype System.Reflection.CallingConventions callingConvention, class System.Type[] parameterTypes) cil managed {
      .locals init (class System.Reflection.Emit.RuntimeTypeBuilder tb, class System.Reflection.Emit.RuntimeConstructorBuilder cb, class System.Reflection.Emit.RuntimeConstructorBuilder[] grown, int32 n)
      ldarg.0
      call instance class System.Reflection.Emit.RuntimeTypeBuilder System.Reflection.Emit.TypeBuilder::Open()
      stloc.0
      newobj instance void System.Reflection.Emit.RuntimeConstructorBuilder::.ctor()
      stloc.1
      ldloc.1
      ldarg.1
      ldc.i4 0x1800
      or
      stfld int32 System.Reflection.Emit.RuntimeConstructorBuilder::attrs
      ldloc.1
      ldarg.2
      stfld int32 System.Reflection.Emit.RuntimeConstructorBuilder::call_conv
      ldloc.1
      ldarg.3
      stfld class System.Type[] System.Reflection.Emit.RuntimeConstructorBuilder::parameters
      ldloc.1
      ldarg.0
      stfld class System.Type System.Reflection.Emit.RuntimeConstructorBuilder::'type'
      ldloc.1
      ldc.i4.1
      stfld bool System.Reflection.Emit.RuntimeConstructorBuilder::init_locals
      ldloc.1
      ldloc.0
      ldfld class System.Reflection.Emit.RuntimeModuleBuilder System.Reflection.Emit.RuntimeTypeBuilder::pmodule
      ldc.i4.6
      call instance int32 System.Reflection.Emit.ModuleBuilder::NextRow(int32)
      stfld int32 System.Reflection.Emit.RuntimeConstructorBuilder::table_idx
      ldloc.0
      ldfld class System.Reflection.Emit.RuntimeConstructorBuilder[] System.Reflection.Emit.RuntimeTypeBuilder::ctors
      ldlen
      conv.i4
      stloc.3
      ldloc.3
      ldc.i4.1
      add
      newarr System.Reflection.Emit.RuntimeConstructorBuilder
      stloc.2
      ldloc.0
      ldfld class System.Reflection.Emit.RuntimeConstructorBuilder[] System.Reflection.Emit.RuntimeTypeBuilder::ctors
      ldloc.2
      ldloc.3
      call void System.Reflection.Emit.EmitArrays::CopyRefs(object[], object[], int32)
      ldloc.2
      ldloc.3
      ldloc.1
      stelem.ref
      ldloc.0
      ldloc.2
      stfld class System.Reflection.Emit.RuntimeConstructorBuilder[] System.Reflection.Emit.RuntimeTypeBuilder::ctors
      ldloc.1
      ret
    }
    .method public hidebysig instance class System.Reflection.Emit.FieldBuilder DefineField(string fieldName, class System.Type 'type', valuetype System.Reflection.FieldAttributes attributes) cil managed {
      .locals init (class System.Reflection.Emit.RuntimeTypeBuilder tb, class System.Reflection.Emit.RuntimeFieldBuilder fb, class System.Reflection.Emit.RuntimeFieldBuilder[] grown)
      ldarg.0
      call instance class System.Reflection.Emit.RuntimeTypeBuilder System.Reflection.Emit.TypeBuilder::Open()
      stloc.0
      ldarg.1
      brfalse.s MISSING
      ldarg.2
      brtrue.s GIVEN
    MISSING:
      ldstr "A field needs a name and a type."
      newobj instance void System.ArgumentException::.ctor(string)
      throw
    GIVEN:
      newobj instance void System.Reflection.Emit.RuntimeFieldBuilder::.ctor()
      stloc.1
      ldloc.1
      ldarg.1
      stfld string System.Reflection.Emit.RuntimeFieldBuilder::name
      ldloc.1
      ldarg.2
      stfld class System.Type System.Reflection.Emit.RuntimeFieldBuilder::'type'
      ldloc.1
      ldarg.3
      stfld int32 System.Reflection.Emit.RuntimeFieldBuilder::attrs
      ldloc.1
      ldc.i4.m1
      stfld int32 System.Reflection.Emit.RuntimeFieldBuilder::offset
      ldloc.0
      ldfld int32 System.Reflection.Emit.RuntimeTypeBuilder::num_fields
      ldc.i4.1
      add
      newarr System.Reflection.Emit.RuntimeFieldBuilder
      stloc.2
      ldloc.0
      ldfld class System.Reflection.Emit.RuntimeFieldBuilder[] System.Reflection.Emit.RuntimeTypeBuilder::fields
      ldloc.2
      ldloc.0
      ldfld int32 System.Reflection.Emit.RuntimeTypeBuilder::num_fields
      call void System.Reflection.Emit.EmitArrays::CopyRefs(object[], object[], int32)
      ldloc.2
      ldloc.0
      ldfld int32 System.Reflection.Emit.RuntimeTypeBuilder::num_fields
      ldloc.1
      stelem.ref
      ldloc.0
      ldloc.2
      stfld class System.Reflection.Emit.RuntimeFieldBuilder[] System.Reflection.Emit.RuntimeTypeBuilder::fields
      ldloc.0
      dup
      ldfld int32 System.Reflection.Emit.RuntimeTypeBuilder::num_fields
      ldc.i4.1
      add
      stfld int32 System.Reflection.Emit.RuntimeTypeBuilder::num_fields
      ldloc.1
      ret
    }
    // The runtime type completed from this builder. A second call answers
    // the same type.
    .method public hidebysig instance class System.Type CreateType() cil managed {
      .locals init (class System.Reflection.Emit.RuntimeTypeBuilder tb)
      ldarg.0
      castclass System.Reflection.Emit.RuntimeTypeBuilder
      stloc.0
      ldloc.0
      ldfld class System.Type System.Reflection.Emit.RuntimeTypeBuilder::created
      brtrue.s DONE
      ldloc.0
      ldloc.0
      call instance class System.Type System.Reflection.Emit.RuntimeTypeBuilder::create_runtime_class()
      stfld class System.Type System.Reflection.Emit.RuntimeTypeBuilder::created
    DONE:
      ldloc.0
      ldfld class System.Type System.Reflection.Emit.RuntimeTypeBuilder::created
      ret
    }
    .method public hidebysig specialname virtual instance string get_Name() cil managed {
      ldarg.0
      castclass System.Reflection.Emit.RuntimeTypeBuilder
      ldfld string System.Reflection.Emit.RuntimeTypeBuilder::tname
      ret
    }
  }

  .class public abstract auto ansi beforefieldinit MethodBuilder extends System.Reflection.MethodInfo {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Reflection.MemberInfo::.ctor()
      ret
    }
    .method public hidebysig instance class System.Reflection.Emit.ILGenerator GetILGenerator() cil managed {
      .locals init (class System.Reflection.Emit.RuntimeMethodBuilder mb)
      ldarg.0
      castclass System.Reflection.Emit.RuntimeMethodBuilder
      stloc.0
      ldloc.0
      ldfld object System.Reflection.Emit.RuntimeMethodBuilder::ilgen
      brtrue.s DONE
      ldloc.0
      ldfld class System.Type System.Reflection.Emit.RuntimeMethodBuilder::'type'
      castclass System.Reflection.Emit.RuntimeTypeBuilder
      call instance class System.Reflection.Emit.RuntimeTypeBuilder System.Reflection.Emit.TypeBuilder::Open()
      pop
      ldloc.0
      ldloc.0
      ldfld class System.Type System.Reflection.Emit.RuntimeMethodBuilder::'type'
      castclass System.Reflection.Emit.RuntimeTypeBuilder
      ldfld class System.Reflection.Emit.RuntimeModuleBuilder System.Reflection.Emit.RuntimeTypeBuilder::pmodule
      newobj instance void System.Reflection.Emit.RuntimeILGenerator::.ctor(object)
      stfld object System.Reflection.Emit.RuntimeMethodBuilder::ilgen
    DONE:
      ldloc.0
      ldfld object System.Reflection.Emit.RuntimeMethodBuilder::ilgen
      castclass System.Reflection.Emit.ILGenerator
      ret
    }
    .method public hidebysig specialname virtual instance string get_Name() cil managed {
      ldarg.0
      castclass System.Reflection.Emit.RuntimeMethodBuilder
      ldfld string System.Reflection.Emit.RuntimeMethodBuilder::name
      ret
    }
    // The method runs only once its type is created, as the created type's method.
    .method public hidebysig virtual instance object Invoke(object obj, object[] parameters) cil managed {
      ldstr "The invoked member is not supported before the type is created."
      newobj instance void System.NotSupportedException::.ctor(string)
      throw
    }
  }

  .class public abstract auto ansi beforefieldinit ConstructorBuilder extends System.Reflection.ConstructorInfo {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Reflection.MemberInfo::.ctor()
      ret
    }
    .method public hidebysig instance class System.Reflection.Emit.ILGenerator GetILGenerator() cil managed {
      .locals init (class System.Reflection.Emit.RuntimeConstructorBuilder cb)
      ldarg.0
      castclass System.Reflection.Emit.RuntimeConstructorBuilder
      stloc.0
      ldloc.0
      ldfld object System.Reflection.Emit.RuntimeConstructorBuilder::ilgen
      brtrue.s DONE
      ldloc.0
      ldfld class System.Type System.Reflection.Emit.RuntimeConstructorBuilder::'type'
      castclass System.Reflection.Emit.RuntimeTypeBuilder
      call instance class System.Reflection.Emit.RuntimeTypeBuilder System.Reflection.Emit.TypeBuilder::Open()
      pop
      ldloc.0
      ldloc.0
      ldfld class System.Type System.Reflection.Emit.RuntimeConstructorBuilder::'type'
      castclass System.Reflection.Emit.RuntimeTypeBuilder
      ldfld class System.Reflection.Emit.RuntimeModuleBuilder System.Reflection.Emit.RuntimeTypeBuilder::pmodule
      newobj instance void System.Reflection.Emit.RuntimeILGenerator::.ctor(object)
      stfld object System.Reflection.Emit.RuntimeConstructorBuilder::ilgen
    DONE:
      ldloc.0
      ldfld object System.Reflection.Emit.RuntimeConstructorBuilder::ilgen
      castclass System.Reflection.Emit.ILGenerator
      ret
    }
    .method public hidebysig virtual instance object Invoke(object obj, object[] parameters) cil managed {
      ldstr "The invoked member is not supported before the type is created."
      newobj instance void System.NotSupportedException::.ctor(string)
      throw
    }
  }

  .class public abstract auto ansi beforefieldinit FieldBuilder extends System.Reflection.FieldInfo {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Reflection.MemberInfo::.ctor()
      ret
    }
    .method public hidebysig specialname virtual instance string get_Name() cil managed {
      ldarg.0
      castclass System.Reflection.Emit.RuntimeFieldBuilder
      ldfld string System.Reflection.Emit.RuntimeFieldBuilder::name
      ret
    }
  }

  .class public abstract auto ansi beforefieldinit LocalBuilder extends System.Object {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
    .method public hidebysig specialname instance int32 get_LocalIndex() cil managed {
      ldarg.0
      castclass System.Reflection.Emit.RuntimeLocalBuilder
      ldfld int32 System.Reflection.Emit.RuntimeLocalBuilder::index
      ret
    }
  }

  // Writes a method body: instructions with their operands, locals, and
  // branches to labels (a branch emitted before its label is marked is
  // patched when the label is marked). Tokens come from the module of the
  // method's type, or, for a DynamicMethod, are slots of its references.
  .class public abstract auto ansi beforefieldinit ILGenerator extends System.Object {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.Object::.ctor()
      ret
    }
    .method assembly hidebysig instance void Put(int32 b) cil managed {
      .locals init (class System.Reflection.Emit.RuntimeILGenerator g)
      ldarg.0
      castclass System.Reflection.Emit.RuntimeILGenerator
      stloc.0
      ldloc.0
      ldloc.0
      ldfld uint8[] System.Reflection.Emit.RuntimeILGenerator::code
      ldloc.0
      ldfld int32 System.Reflection.Emit.RuntimeILGenerator::code_len
      ldc.i4.1
      add
      call uint8[] System.Reflection.Emit.EmitArrays::GrowBytes(uint8[], int32)
      stfld uint8[] System.Reflection.Emit.RuntimeILGenerator::code
      ldloc.0
      ldfld uint8[] System.Reflection.Emit.RuntimeILGenerator::code
      ldloc.0
      ldfld int32 System.Reflection.Emit.RuntimeILGenerator::code_len
      ldarg.1
      stelem.i1
      ldloc.0
      dup
      ldfld int32 System.Reflection.Emit.RuntimeILGenerator::code_len
      ldc.i4.1
      add
      stfld int32 System.Reflection.Emit.RuntimeILGenerator::code_len
      ret
    }
    // `size` bytes of `value` at `pos`, little-endian.
    .method assembly hidebysig instance void WriteAt(int32 pos, int32 size, int32 'value') cil managed {
      .locals init (uint8[] code, int32 i)
      ldarg.0
      castclass System.Reflection.Emit.RuntimeILGenerator
      ldfld uint8[] System.Reflection.Emit.RuntimeILGenerator::code
      stloc.0
      br.s COND
    LOOP:
      ldloc.0
      ldarg.1
      ldloc.1
      add
      ldarg.3
      ldloc.1
      ldc.i4.8
      mul
      shr
      stelem.i1
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    COND:
      ldloc.1
      ldarg.2
      blt.s LOOP
      ret
    }
    // Room for an operand of `size` bytes; its position.
    .method assembly hidebysig instance int32 PutOperand(int32 size, int32 'value') cil managed {
      .locals init (int32 pos, int32 i)
      ldarg.0
      castclass System.Reflection.Emit.RuntimeILGenerator
      ldfld int32 System.Reflection.Emit.RuntimeILGenerator::code_len
      stloc.0
      br.s COND
    LOOP:
      ldarg.0
      ldc.i4.0
      call instance void System.Reflection.Emit.ILGenerator::Put(int32)
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    COND:
      ldloc.1
      ldarg.1
      blt.s LOOP
      ldarg.0
      ldloc.0
      ldarg.1
      ldarg.2
      call instance void System.Reflection.Emit.ILGenerator::WriteAt(int32, int32, int32)
      ldloc.0
      ret
    }
    // The opcode's bytes; every instruction may push one more value, so the
    // stack bound grows with each.
    .method assembly hidebysig instance void PutOp(valuetype System.Reflection.Emit.OpCode op) cil managed {
      .locals init (class System.Reflection.Emit.RuntimeILGenerator g)
      ldarg.1
      ldfld int32 System.Reflection.Emit.OpCode::code
      ldc.i4 0xFF
      ble.s ONE
      ldarg.0
      ldarg.1
      ldfld int32 System.Reflection.Emit.OpCode::code
      ldc.i4.8
      shr
      call instance void System.Reflection.Emit.ILGenerator::Put(int32)
    ONE:
      ldarg.0
      ldarg.1
      ldfld int32 System.Reflection.Emit.OpCode::code
      call instance void System.Reflection.Emit.ILGenerator::Put(int32)
      ldarg.0
      castclass System.Reflection.Emit.RuntimeILGenerator
      stloc.0
      ldloc.0
      ldfld int32 System.Reflection.Emit.RuntimeILGenerator::max_stack
      ldc.i4 0x7FFF
      bge.s DONE
      ldloc.0
      dup
      ldfld int32 System.Reflection.Emit.RuntimeILGenerator::max_stack
      ldc.i4.1
      add
      stfld int32 System.Reflection.Emit.RuntimeILGenerator::max_stack
    DONE:
      ret
    }
    .method public hidebysig newslot virtual instance void Emit(valuetype System.Reflection.Emit.OpCode opcode) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.Reflection.Emit.ILGenerator::PutOp(valuetype System.Reflection.Emit.OpCode)
      ret
    }
    // The operand takes the opcode's operand size (one byte for the short forms).
    .method public hidebysig newslot virtual instance void Emit(valuetype System.Reflection.Emit.OpCode opcode, int32 arg) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.Reflection.Emit.ILGenerator::PutOp(valuetype System.Reflection.Emit.OpCode)
      ldarg.0
      ldarg.1
      ldfld int32 System.Reflection.Emit.OpCode::operand_size
      ldarg.2
      call instance int32 System.Reflection.Emit.ILGenerator::PutOperand(int32, int32)
      pop
      ret
    }
    .method assembly hidebysig instance void EmitToken(valuetype System.Reflection.Emit.OpCode opcode, object member) cil managed {
      .locals init (object source, int32 token)
      ldarg.2
      brtrue.s GIVEN
      ldstr "member"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    GIVEN:
      ldarg.0
      castclass System.Reflection.Emit.RuntimeILGenerator
      ldfld object System.Reflection.Emit.RuntimeILGenerator::token_source
      stloc.0
      ldloc.0
      isinst System.Reflection.Emit.DynamicMethod
      brfalse.s MODULE
      ldloc.0
      castclass System.Reflection.Emit.DynamicMethod
      ldarg.2
      call instance int32 System.Reflection.Emit.DynamicMethod::AddRef(object)
      stloc.1
      br.s PUT
    MODULE:
      ldarg.2
      isinst System.String
      brfalse.s MEMBER
      ldloc.0
      castclass System.Reflection.Emit.RuntimeModuleBuilder
      ldarg.2
      castclass System.String
      call int32 System.Reflection.Emit.RuntimeModuleBuilder::getUSIndex(class System.Reflection.Emit.RuntimeModuleBuilder, string)
      stloc.1
      br.s PUT
    MEMBER:
      ldloc.0
      castclass System.Reflection.Emit.RuntimeModuleBuilder
      ldarg.2
      call int32 System.Reflection.Emit.ILGenerator::BuilderToken(class System.Reflection.Emit.RuntimeModuleBuilder, object)
      dup
      stloc.1
      brtrue.s PUT
      ldloc.0
      castclass System.Reflection.Emit.RuntimeModuleBuilder
      ldarg.2
      ldc.i4.1
      call int32 System.Reflection.Emit.RuntimeModuleBuilder::getToken(class System.Reflection.Emit.RuntimeModuleBuilder, object, bool)
      stloc.1
    PUT:
      ldarg.0
      ldarg.1
      call instance void System.Reflection.Emit.ILGenerator::PutOp(valuetype System.Reflection.Emit.OpCode)
      ldarg.0
      ldc.i4.4
      ldloc.1
      call instance int32 System.Reflection.Emit.ILGenerator::PutOperand(int32, int32)
      pop
      ret
    }
    // The token of a builder of this module: its own TypeDef or MethodDef
    // row, or a field builder's token of its own; registered, so the runtime
    // finds the builder when it compiles the IL. 0 for any other object.
    .method assembly hidebysig static int32 BuilderToken(class System.Reflection.Emit.RuntimeModuleBuilder mb, object member) cil managed {
      .locals init (int32 token)
      ldarg.1
      isinst System.Reflection.Emit.RuntimeMethodBuilder
      brfalse.s NOT_METHOD
      ldarg.1
      castclass System.Reflection.Emit.RuntimeMethodBuilder
      ldfld class System.Type System.Reflection.Emit.RuntimeMethodBuilder::'type'
      castclass System.Reflection.Emit.RuntimeTypeBuilder
      ldfld class System.Reflection.Emit.RuntimeModuleBuilder System.Reflection.Emit.RuntimeTypeBuilder::pmodule
      ldarg.0
      bne.un NONE
      ldarg.1
      castclass System.Reflection.Emit.RuntimeMethodBuilder
      ldfld int32 System.Reflection.Emit.RuntimeMethodBuilder::table_idx
      ldc.i4 0x06000000
      or
      stloc.0
      br REGISTER
    NOT_METHOD:
      ldarg.1
      isinst System.Reflection.Emit.RuntimeConstructorBuilder
      brfalse.s NOT_CTOR
      ldarg.1
      castclass System.Reflection.Emit.RuntimeConstructorBuilder
      ldfld class System.Type System.Reflection.Emit.RuntimeConstructorBuilder::'type'
      castclass System.Reflection.Emit.RuntimeTypeBuilder
      ldfld class System.Reflection.Emit.RuntimeModuleBuilder System.Reflection.Emit.RuntimeTypeBuilder::pmodule
      ldarg.0
      bne.un NONE
      ldarg.1
      castclass System.Reflection.Emit.RuntimeConstructorBuilder
      ldfld int32 System.Reflection.Emit.RuntimeConstructorBuilder::table_idx
      ldc.i4 0x06000000
      or
      stloc.0
      br.s REGISTER
    NOT_CTOR:
      ldarg.1
      isinst System.Reflection.Emit.RuntimeTypeBuilder
      brfalse.s NOT_TYPE
      ldarg.1
      castclass System.Reflection.Emit.RuntimeTypeBuilder
      ldfld class System.Reflection.Emit.RuntimeModuleBuilder System.Reflection.Emit.RuntimeTypeBuilder::pmodule
      ldarg.0
      bne.un.s NONE
      ldarg.1
      castclass System.Reflection.Emit.RuntimeTypeBuilder
      ldfld int32 System.Reflection.Emit.RuntimeTypeBuilder::table_idx
      ldc.i4 0x02000000
      or
      stloc.0
      br.s REGISTER
    NOT_TYPE:
      ldarg.1
      isinst System.Reflection.Emit.RuntimeFieldBuilder
      brfalse.s NONE
      ldarg.0
      dup
      ldfld int32 System.Reflection.Emit.RuntimeModuleBuilder::field_tokens
      ldc.i4.1
      add
      stfld int32 System.Reflection.Emit.RuntimeModuleBuilder::field_tokens
      ldarg.0
      ldfld int32 System.Reflection.Emit.RuntimeModuleBuilder::field_tokens
      ldc.i4 0x04800000
      or
      stloc.0
    REGISTER:
      ldarg.0
      ldarg.1
      ldloc.0
      call void System.Reflection.Emit.RuntimeModuleBuilder::RegisterToken(class System.Reflection.Emit.RuntimeModuleBuilder, object, int32)
      ldloc.0
      ret
    NONE:
      ldc.i4.0
      ret
    }
    .method public hidebysig newslot virtual instance void Emit(valuetype System.Reflection.Emit.OpCode opcode, class System.Reflection.MethodInfo meth) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      call instance void System.Reflection.Emit.ILGenerator::EmitToken(valuetype System.Reflection.Emit.OpCode, object)
      ret
    }
    .method public hidebysig newslot virtual instance void Emit(valuetype System.Reflection.Emit.OpCode opcode, class System.Reflection.ConstructorInfo con) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      call instance void System.Reflection.Emit.ILGenerator::EmitToken(valuetype System.Reflection.Emit.OpCode, object)
      ret
    }
    .method public hidebysig newslot virtual instance void Emit(valuetype System.Reflection.Emit.OpCode opcode, class System.Reflection.FieldInfo 'field') cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      call instance void System.Reflection.Emit.ILGenerator::EmitToken(valuetype System.Reflection.Emit.OpCode, object)
      ret
    }
    .method public hidebysig newslot virtual instance void Emit(valuetype System.Reflection.Emit.OpCode opcode, class System.Type cls) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      call instance void System.Reflection.Emit.ILGenerator::EmitToken(valuetype System.Reflection.Emit.OpCode, object)
      ret
    }
    .method public hidebysig newslot virtual instance void Emit(valuetype System.Reflection.Emit.OpCode opcode, string str) cil managed {
      ldarg.0
      ldarg.1
      ldarg.2
      call instance void System.Reflection.Emit.ILGenerator::EmitToken(valuetype System.Reflection.Emit.OpCode, object)
      ret
    }
    .method public hidebysig newslot virtual instance void Emit(valuetype System.Reflection.Emit.OpCode opcode, class System.Reflection.Emit.LocalBuilder 'local') cil managed {
      ldarg.2
      brtrue.s GIVEN
      ldstr "local"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    GIVEN:
      ldarg.0
      ldarg.1
      ldarg.2
      call instance int32 System.Reflection.Emit.LocalBuilder::get_LocalIndex()
      call instance void System.Reflection.Emit.ILGenerator::Emit(valuetype System.Reflection.Emit.OpCode, int32)
      ret
    }
    .method public hidebysig newslot virtual instance class System.Reflection.Emit.LocalBuilder DeclareLocal(class System.Type localType) cil managed {
      .locals init (class System.Reflection.Emit.RuntimeILGenerator g, class System.Reflection.Emit.RuntimeLocalBuilder[] grown, int32 n, class System.Reflection.Emit.RuntimeLocalBuilder lb)
      ldarg.1
      brtrue.s GIVEN
      ldstr "localType"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    GIVEN:
      ldarg.0
      castclass System.Reflection.Emit.RuntimeILGenerator
      stloc.0
      ldloc.0
      ldfld class System.Reflection.Emit.RuntimeLocalBuilder[] System.Reflection.Emit.RuntimeILGenerator::locals
      brfalse.s EMPTY
      ldloc.0
      ldfld class System.Reflection.Emit.RuntimeLocalBuilder[] System.Reflection.Emit.RuntimeILGenerator::locals
      ldlen
      conv.i4
      stloc.2
    EMPTY:
      ldloc.2
      ldc.i4.1
      add
      newarr System.Reflection.Emit.RuntimeLocalBuilder
      stloc.1
      ldloc.0
      ldfld class System.Reflection.Emit.RuntimeLocalBuilder[] System.Reflection.Emit.RuntimeILGenerator::locals
      ldloc.1
      ldloc.2
      call void System.Reflection.Emit.EmitArrays::CopyRefs(object[], object[], int32)
      ldarg.1
      ldloc.2
      newobj instance void System.Reflection.Emit.RuntimeLocalBuilder::.ctor(class System.Type, int32)
      stloc.3
      ldloc.1
      ldloc.2
      ldloc.3
      stelem.ref
      ldloc.0
      ldloc.1
      stfld class System.Reflection.Emit.RuntimeLocalBuilder[] System.Reflection.Emit.RuntimeILGenerator::locals
      ldloc.3
      ret
    }
    .method public hidebysig newslot virtual instance valuetype System.Reflection.Emit.Label DefineLabel() cil managed {
      .locals init (class System.Reflection.Emit.RuntimeILGenerator g, valuetype System.Reflection.Emit.Label l)
      ldarg.0
      castclass System.Reflection.Emit.RuntimeILGenerator
      stloc.0
      ldloc.0
      ldloc.0
      ldfld int32[] System.Reflection.Emit.RuntimeILGenerator::labels
      ldloc.0
      ldfld int32 System.Reflection.Emit.RuntimeILGenerator::nlabels
      ldc.i4.1
      add
      ldc.i4.m1
      call int32[] System.Reflection.Emit.EmitArrays::GrowInts(int32[], int32, int32)
      stfld int32[] System.Reflection.Emit.RuntimeILGenerator::labels
      ldloca.s l
      ldloc.0
      ldfld int32 System.Reflection.Emit.RuntimeILGenerator::nlabels
      stfld int32 System.Reflection.Emit.Label::id
      ldloc.0
      dup
      ldfld int32 System.Reflection.Emit.RuntimeILGenerator::nlabels
      ldc.i4.1
      add
      stfld int32 System.Reflection.Emit.RuntimeILGenerator::nlabels
      ldloc.1
      ret
    }
    // The label's slot; ArgumentException for a label of another generator.
    .method assembly hidebysig instance int32 LabelSlot(valuetype System.Reflection.Emit.Label 'label') cil managed {
      ldarga.s 'label'
      ldfld int32 System.Reflection.Emit.Label::id
      ldarg.0
      castclass System.Reflection.Emit.RuntimeILGenerator
      ldfld int32 System.Reflection.Emit.RuntimeILGenerator::nlabels
      blt.un.s OK
      ldstr "The label does not belong to this generator."
      ldstr "label"
      newobj instance void System.ArgumentException::.ctor(string, string)
      throw
    OK:
      ldarga.s 'label'
      ldfld int32 System.Reflection.Emit.Label::id
      ret
    }
    // The branch offset from the end of the operand at `pos` to `target`;
    // a short branch that cannot reach is refused.
    .method assembly hidebysig instance void PatchBranch(int32 pos, int32 size, int32 target) cil managed {
      .locals init (int32 delta)
      ldarg.3
      ldarg.1
      ldarg.2
      add
      sub
      stloc.0
      ldarg.2
      ldc.i4.1
      bne.un.s WRITE
      ldloc.0
      ldloc.0
      conv.i1
      beq.s WRITE
      ldstr "A short branch cannot reach its label."
      newobj instance void System.NotSupportedException::.ctor(string)
      throw
    WRITE:
      ldarg.0
      ldarg.1
      ldarg.2
      ldloc.0
      call instance void System.Reflection.Emit.ILGenerator::WriteAt(int32, int32, int32)
      ret
    }
    .method public hidebysig newslot virtual instance void MarkLabel(valuetype System.Reflection.Emit.Label loc) cil managed {
      .locals init (class System.Reflection.Emit.RuntimeILGenerator g, int32 slot, int32 i, int32[] fixups)
      ldarg.0
      ldarg.1
      call instance int32 System.Reflection.Emit.ILGenerator::LabelSlot(valuetype System.Reflection.Emit.Label)
      stloc.1
      ldarg.0
      castclass System.Reflection.Emit.RuntimeILGenerator
      stloc.0
      ldloc.0
      ldfld int32[] System.Reflection.Emit.RuntimeILGenerator::labels
      ldloc.1
      ldloc.0
      ldfld int32 System.Reflection.Emit.RuntimeILGenerator::code_len
      stelem.i4
      ldloc.0
      ldfld int32[] System.Reflection.Emit.RuntimeILGenerator::fixups
      stloc.3
      br.s COND
    LOOP:
      ldloc.3
      ldloc.2
      ldc.i4.1
      add
      ldelem.i4
      ldloc.1
      bne.un.s NEXT
      ldarg.0
      ldloc.3
      ldloc.2
      ldelem.i4
      ldloc.3
      ldloc.2
      ldc.i4.2
      add
      ldelem.i4
      ldloc.0
      ldfld int32 System.Reflection.Emit.RuntimeILGenerator::code_len
      call instance void System.Reflection.Emit.ILGenerator::PatchBranch(int32, int32, int32)
    NEXT:
      ldloc.2
      ldc.i4.3
      add
      stloc.2
    COND:
      ldloc.2
      ldloc.0
      ldfld int32 System.Reflection.Emit.RuntimeILGenerator::nfixups
      blt.s LOOP
      ret
    }
    .method public hidebysig newslot virtual instance void Emit(valuetype System.Reflection.Emit.OpCode opcode, valuetype System.Reflection.Emit.Label 'label') cil managed {
      .locals init (class System.Reflection.Emit.RuntimeILGenerator g, int32 slot, int32 size, int32 pos, int32 n)
      ldarg.0
      ldarg.2
      call instance int32 System.Reflection.Emit.ILGenerator::LabelSlot(valuetype System.Reflection.Emit.Label)
      stloc.1
      ldarg.0
      castclass System.Reflection.Emit.RuntimeILGenerator
      stloc.0
      ldarg.1
      ldfld int32 System.Reflection.Emit.OpCode::operand_size
      stloc.2
      ldarg.0
      ldarg.1
      call instance void System.Reflection.Emit.ILGenerator::PutOp(valuetype System.Reflection.Emit.OpCode)
      ldarg.0
      ldloc.2
      ldc.i4.0
      call instance int32 System.Reflection.Emit.ILGenerator::PutOperand(int32, int32)
      stloc.3
      ldloc.0
      ldfld int32[] System.Reflection.Emit.RuntimeILGenerator::labels
      ldloc.1
      ldelem.i4
      ldc.i4.0
      blt.s LATER
      ldarg.0
      ldloc.3
      ldloc.2
      ldloc.0
      ldfld int32[] System.Reflection.Emit.RuntimeILGenerator::labels
      ldloc.1
      ldelem.i4
      call instance void System.Reflection.Emit.ILGenerator::PatchBranch(int32, int32, int32)
      ret
    LATER:
      ldloc.0
      ldfld int32 System.Reflection.Emit.RuntimeILGenerator::nfixups
      stloc.s n
      ldloc.0
      ldloc.0
      ldfld int32[] System.Reflection.Emit.RuntimeILGenerator::fixups
      ldloc.s n
      ldc.i4.3
      add
      ldc.i4.0
      call int32[] System.Reflection.Emit.EmitArrays::GrowInts(int32[], int32, int32)
      stfld int32[] System.Reflection.Emit.RuntimeILGenerator::fixups
      ldloc.0
      ldfld int32[] System.Reflection.Emit.RuntimeILGenerator::fixups
      dup
      ldloc.s n
      ldloc.3
      stelem.i4
      dup
      ldloc.s n
      ldc.i4.1
      add
      ldloc.1
      stelem.i4
      ldloc.s n
      ldc.i4.2
      add
      ldloc.2
      stelem.i4
      ldloc.0
      ldloc.s n
      ldc.i4.3
      add
      stfld int32 System.Reflection.Emit.RuntimeILGenerator::nfixups
      ret
    }
  }
}
