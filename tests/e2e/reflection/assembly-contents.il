// What an assembly holds, read through reflection: its types (all of them,
// and one by name: missing, with an assembly part, in another letter case),
// its embedded resources (names and bytes), its display name and location,
// its entry point, tokens of its module resolved (a token of the wrong kind
// raises ArgumentException), its exported types (the private Program is
// not one) and its one module.
// expect-exit: 0
// expect-stdout: types ok
// expect-stdout: type by name ok
// expect-stdout: resources ok
// expect-stdout: AssemblyContents, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null
// expect-stdout: location ok
// expect-stdout: tokens ok
// expect-stdout: exported ok
.assembly extern System.Private.CoreLib {}
.assembly AssemblyContents { .ver 1:2:3:4 }
.mresource public greeting.txt = (68 69 21) { }
.class public auto ansi beforefieldinit Contents.Shape extends [System.Private.CoreLib]System.Object {
  .class nested public auto ansi beforefieldinit Corner extends [System.Private.CoreLib]System.Object { }
}
.class private abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static void Check(bool ok, string what) cil managed {
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ldarg.0
    brfalse.s bad
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  bad:
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method private hidebysig static class [System.Private.CoreLib]System.Reflection.Assembly Self() cil managed {
    call class [System.Private.CoreLib]System.Reflection.Assembly [System.Private.CoreLib]System.Reflection.Assembly::GetExecutingAssembly()
    ret
  }
  .method private hidebysig static class [System.Private.CoreLib]System.Type ShapeType() cil managed {
    ldtoken Contents.Shape
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    ret
  }

  // GetTypes lists Shape, its nested Corner and Program, each once.
  .method private hidebysig static bool Types() cil managed {
    .locals init (class [System.Private.CoreLib]System.Type[] types, int32 i, int32 seen)
    call class [System.Private.CoreLib]System.Reflection.Assembly Program::Self()
    callvirt instance class [System.Private.CoreLib]System.Type[] [System.Private.CoreLib]System.Reflection.Assembly::GetTypes()
    stloc.0
    br.s test
  next:
    ldloc.0
    ldloc.1
    ldelem.ref
    call class [System.Private.CoreLib]System.Type Program::ShapeType()
    call bool [System.Private.CoreLib]System.Type::op_Equality(class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type)
    brfalse.s not_shape
    ldloc.2
    ldc.i4.1
    add
    stloc.2
  not_shape:
    ldloc.0
    ldloc.1
    ldelem.ref
    ldtoken Contents.Shape/Corner
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call bool [System.Private.CoreLib]System.Type::op_Equality(class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type)
    brfalse.s not_corner
    ldloc.2
    ldc.i4.s 10
    add
    stloc.2
  not_corner:
    ldloc.0
    ldloc.1
    ldelem.ref
    ldtoken Program
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call bool [System.Private.CoreLib]System.Type::op_Equality(class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type)
    brfalse.s not_program
    ldloc.2
    ldc.i4.s 100
    add
    stloc.2
  not_program:
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  test:
    ldloc.1
    ldloc.0
    ldlen
    conv.i4
    blt.s next
    ldloc.2
    ldc.i4 111
    ceq
    ret
  }

  .method private hidebysig static bool TypeByName() cil managed {
    .locals init (bool ok, int32 raised)
    // Found by its full name, and regardless of case when asked.
    call class [System.Private.CoreLib]System.Reflection.Assembly Program::Self()
    ldstr "Contents.Shape"
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.Assembly::GetType(string)
    call class [System.Private.CoreLib]System.Type Program::ShapeType()
    call bool [System.Private.CoreLib]System.Type::op_Equality(class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type)
    call class [System.Private.CoreLib]System.Reflection.Assembly Program::Self()
    ldstr "contents.SHAPE"
    ldc.i4.0
    ldc.i4.1
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.Assembly::GetType(string, bool, bool)
    call class [System.Private.CoreLib]System.Type Program::ShapeType()
    call bool [System.Private.CoreLib]System.Type::op_Equality(class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type)
    and
    // Not found, or named with an assembly part: null without throwOnError.
    call class [System.Private.CoreLib]System.Reflection.Assembly Program::Self()
    ldstr "Contents.Missing"
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.Assembly::GetType(string)
    ldnull
    ceq
    and
    call class [System.Private.CoreLib]System.Reflection.Assembly Program::Self()
    ldstr "Contents.Shape, AssemblyContents"
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.Assembly::GetType(string)
    ldnull
    ceq
    and
    stloc.0
    // The same with throwOnError: TypeLoadException, ArgumentException.
    .try {
      call class [System.Private.CoreLib]System.Reflection.Assembly Program::Self()
      ldstr "Contents.Missing"
      ldc.i4.1
      callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.Assembly::GetType(string, bool)
      pop
      leave.s after_missing
    } catch [System.Private.CoreLib]System.TypeLoadException {
      pop
      ldloc.1
      ldc.i4.1
      add
      stloc.1
      leave.s after_missing
    }
  after_missing:
    .try {
      call class [System.Private.CoreLib]System.Reflection.Assembly Program::Self()
      ldstr "Contents.Shape, AssemblyContents"
      ldc.i4.1
      callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.Assembly::GetType(string, bool)
      pop
      leave.s after_assembly
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      ldloc.1
      ldc.i4.s 10
      add
      stloc.1
      leave.s after_assembly
    }
  after_assembly:
    ldloc.0
    ldloc.1
    ldc.i4.s 11
    ceq
    and
    ret
  }

  // One resource, "greeting.txt", holding "hi!"; none named otherwise.
  .method private hidebysig static bool Resources() cil managed {
    .locals init (string[] names, class [System.Private.CoreLib]System.IO.UnmanagedMemoryStream s, bool ok)
    call class [System.Private.CoreLib]System.Reflection.Assembly Program::Self()
    callvirt instance string[] [System.Private.CoreLib]System.Reflection.Assembly::GetManifestResourceNames()
    stloc.0
    ldloc.0
    ldlen
    ldc.i4.1
    ceq
    brfalse.s bad
    ldloc.0
    ldc.i4.0
    ldelem.ref
    ldstr "greeting.txt"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    brfalse.s bad
    call class [System.Private.CoreLib]System.Reflection.Assembly Program::Self()
    ldstr "greeting.txt"
    callvirt instance class [System.Private.CoreLib]System.IO.Stream [System.Private.CoreLib]System.Reflection.Assembly::GetManifestResourceStream(string)
    castclass [System.Private.CoreLib]System.IO.UnmanagedMemoryStream
    stloc.1
    ldloc.1
    callvirt instance int64 [System.Private.CoreLib]System.IO.UnmanagedMemoryStream::get_Length()
    ldc.i4.3
    conv.i8
    ceq
    ldloc.1
    callvirt instance int32 [System.Private.CoreLib]System.IO.UnmanagedMemoryStream::ReadByte()
    ldc.i4.s 104
    ceq
    and
    ldloc.1
    callvirt instance int32 [System.Private.CoreLib]System.IO.UnmanagedMemoryStream::ReadByte()
    ldc.i4.s 105
    ceq
    and
    ldloc.1
    callvirt instance int32 [System.Private.CoreLib]System.IO.UnmanagedMemoryStream::ReadByte()
    ldc.i4.s 33
    ceq
    and
    ldloc.1
    callvirt instance int32 [System.Private.CoreLib]System.IO.UnmanagedMemoryStream::ReadByte()
    ldc.i4.m1
    ceq
    and
    call class [System.Private.CoreLib]System.Reflection.Assembly Program::Self()
    ldstr "greeting"
    callvirt instance class [System.Private.CoreLib]System.IO.Stream [System.Private.CoreLib]System.Reflection.Assembly::GetManifestResourceStream(string)
    ldnull
    ceq
    and
    ret
  bad:
    ldc.i4.0
    ret
  }

  .method private hidebysig static bool Tokens() cil managed {
    .locals init (bool ok)
    call class [System.Private.CoreLib]System.Reflection.Assembly Program::Self()
    callvirt instance class [System.Private.CoreLib]System.Reflection.MethodInfo [System.Private.CoreLib]System.Reflection.Assembly::get_EntryPoint()
    callvirt instance string [System.Private.CoreLib]System.Reflection.MemberInfo::get_Name()
    ldstr "Main"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    // Contents.Shape is the first TypeDef row after the module's own.
    call class [System.Private.CoreLib]System.Reflection.Assembly Program::Self()
    callvirt instance class [System.Private.CoreLib]System.Reflection.Module [System.Private.CoreLib]System.Reflection.Assembly::get_ManifestModule()
    ldc.i4 0x02000002
    callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.Module::ResolveType(int32)
    call class [System.Private.CoreLib]System.Type Program::ShapeType()
    call bool [System.Private.CoreLib]System.Type::op_Equality(class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type)
    and
    stloc.0
    .try {
      call class [System.Private.CoreLib]System.Reflection.Assembly Program::Self()
      callvirt instance class [System.Private.CoreLib]System.Reflection.Module [System.Private.CoreLib]System.Reflection.Assembly::get_ManifestModule()
      ldc.i4 0x06000001
      callvirt instance class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Reflection.Module::ResolveType(int32)
      pop
      ldc.i4.0
      stloc.0
      leave.s done
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      leave.s done
    }
  done:
    ldloc.0
    ret
  }

  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    call bool Program::Types()
    ldstr "types"
    call void Program::Check(bool, string)
    call bool Program::TypeByName()
    ldstr "type by name"
    call void Program::Check(bool, string)
    call bool Program::Resources()
    ldstr "resources"
    call void Program::Check(bool, string)
    call class [System.Private.CoreLib]System.Reflection.Assembly Program::Self()
    callvirt instance string [System.Private.CoreLib]System.Reflection.Assembly::get_FullName()
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    // The location is the absolute path the program was loaded from.
    call class [System.Private.CoreLib]System.Reflection.Assembly Program::Self()
    callvirt instance string [System.Private.CoreLib]System.Reflection.Assembly::get_Location()
    ldc.i4.0
    callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
    ldc.i4.s 47
    ceq
    ldstr "location"
    call void Program::Check(bool, string)
    call bool Program::Tokens()
    ldstr "tokens"
    call void Program::Check(bool, string)
    // Shape, Shape/Corner and the host's TestHost are exported, the private
    // Program is not; one module.
    call class [System.Private.CoreLib]System.Reflection.Assembly Program::Self()
    callvirt instance class [System.Private.CoreLib]System.Type[] [System.Private.CoreLib]System.Reflection.Assembly::GetExportedTypes()
    ldlen
    ldc.i4.3
    ceq
    call class [System.Private.CoreLib]System.Reflection.Assembly Program::Self()
    callvirt instance class [System.Private.CoreLib]System.Reflection.Module[] [System.Private.CoreLib]System.Reflection.Assembly::GetModules()
    ldc.i4.0
    ldelem.ref
    call class [System.Private.CoreLib]System.Reflection.Assembly Program::Self()
    callvirt instance class [System.Private.CoreLib]System.Reflection.Module [System.Private.CoreLib]System.Reflection.Assembly::get_ManifestModule()
    ceq
    and
    ldstr "exported"
    call void Program::Check(bool, string)
    ldc.i4.0
    ret
  }
}
