// Assembly names read through reflection: the entry assembly's own name
// (parts, and a full name that matches the assembly's display name), the
// names of the assemblies it references in row order (the core library;
// one with a culture, a token and flags that is never loaded), and a
// dynamic assembly defined from an AssemblyName keeping that name's parts.
// Defining one from a null name or a name without a simple name is refused.
// expect-exit: 0
// expect-stdout: AssemblyNames, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null
// expect-stdout: own parts ok
// expect-stdout: matches display name ok
// expect-stdout: System.Private.CoreLib, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null
// expect-stdout: Far.Away, Version=5.6.7.8, Culture=fr-FR, PublicKeyToken=0123456789abcdef
// expect-stdout: reference parts ok
// expect-stdout: Dyn.Named, Version=3.1.4.1, Culture=neutral, PublicKeyToken=00ff10a0b0c0d0e0
// expect-stdout: Dyn.Short, Version=2.7.0.0, Culture=neutral, PublicKeyToken=null
// expect-stdout: dynamic parts ok
// expect-stdout: refused ok
.assembly extern System.Private.CoreLib {}
.assembly extern retargetable Far.Away {
  .publickeytoken = (01 23 45 67 89 AB CD EF)
  .ver 5:6:7:8
  .locale "fr-FR"
}
.assembly AssemblyNames { .ver 1:2:3:4 }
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
  .method private hidebysig static void Line(class [System.Private.CoreLib]System.Reflection.AssemblyName name) cil managed {
    ldarg.0
    callvirt instance string [System.Private.CoreLib]System.Object::ToString()
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  // Each part of a name against the expected ones.
  .method private hidebysig static bool Parts(class [System.Private.CoreLib]System.Reflection.AssemblyName name, string simple,
                                              int32 major, int32 minor, int32 build, int32 revision, string culture,
                                              int32 tokenLength, int32 flags) cil managed {
    ldarg.0
    callvirt instance string [System.Private.CoreLib]System.Reflection.AssemblyName::get_Name()
    ldarg.1
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    brfalse.s no
    ldarg.0
    callvirt instance class [System.Private.CoreLib]System.Version [System.Private.CoreLib]System.Reflection.AssemblyName::get_Version()
    callvirt instance int32 [System.Private.CoreLib]System.Version::get_Major()
    ldarg.2
    bne.un.s no
    ldarg.0
    callvirt instance class [System.Private.CoreLib]System.Version [System.Private.CoreLib]System.Reflection.AssemblyName::get_Version()
    callvirt instance int32 [System.Private.CoreLib]System.Version::get_Minor()
    ldarg.3
    bne.un.s no
    ldarg.0
    callvirt instance class [System.Private.CoreLib]System.Version [System.Private.CoreLib]System.Reflection.AssemblyName::get_Version()
    callvirt instance int32 [System.Private.CoreLib]System.Version::get_Build()
    ldarg.s build
    bne.un.s no
    ldarg.0
    callvirt instance class [System.Private.CoreLib]System.Version [System.Private.CoreLib]System.Reflection.AssemblyName::get_Version()
    callvirt instance int32 [System.Private.CoreLib]System.Version::get_Revision()
    ldarg.s revision
    bne.un.s no
    ldarg.0
    callvirt instance string [System.Private.CoreLib]System.Reflection.AssemblyName::get_CultureName()
    ldarg.s culture
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    brfalse.s no
    ldarg.0
    callvirt instance uint8[] [System.Private.CoreLib]System.Reflection.AssemblyName::GetPublicKeyToken()
    ldlen
    conv.i4
    ldarg.s tokenLength
    bne.un.s no
    ldarg.0
    callvirt instance valuetype [System.Private.CoreLib]System.Reflection.AssemblyNameFlags [System.Private.CoreLib]System.Reflection.AssemblyName::get_Flags()
    ldarg.s flags
    ceq
    ret
  no:
    ldc.i4.0
    ret
  }

  .method private hidebysig static void Own() cil managed {
    .maxstack 10
    .locals init (class [System.Private.CoreLib]System.Reflection.Assembly self, class [System.Private.CoreLib]System.Reflection.AssemblyName name)
    call class [System.Private.CoreLib]System.Reflection.Assembly [System.Private.CoreLib]System.Reflection.Assembly::GetEntryAssembly()
    stloc.0
    ldloc.0
    callvirt instance class [System.Private.CoreLib]System.Reflection.AssemblyName [System.Private.CoreLib]System.Reflection.Assembly::GetName()
    stloc.1
    ldloc.1
    call void Program::Line(class [System.Private.CoreLib]System.Reflection.AssemblyName)
    ldloc.1
    ldstr "AssemblyNames"
    ldc.i4.1
    ldc.i4.2
    ldc.i4.3
    ldc.i4.4
    ldstr ""
    ldc.i4.0
    ldc.i4.0
    call bool Program::Parts(class [System.Private.CoreLib]System.Reflection.AssemblyName, string, int32, int32, int32, int32, string, int32, int32)
    ldstr "own parts"
    call void Program::Check(bool, string)
    ldloc.1
    callvirt instance string [System.Private.CoreLib]System.Reflection.AssemblyName::get_FullName()
    ldloc.0
    callvirt instance string [System.Private.CoreLib]System.Reflection.Assembly::get_FullName()
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ldstr "matches display name"
    call void Program::Check(bool, string)
    ret
  }

  // Two references, in the order of the AssemblyRef rows.
  .method private hidebysig static void References() cil managed {
    .maxstack 10
    .locals init (class [System.Private.CoreLib]System.Reflection.AssemblyName[] names, bool ok)
    call class [System.Private.CoreLib]System.Reflection.Assembly [System.Private.CoreLib]System.Reflection.Assembly::GetEntryAssembly()
    callvirt instance class [System.Private.CoreLib]System.Reflection.AssemblyName[] [System.Private.CoreLib]System.Reflection.Assembly::GetReferencedAssemblies()
    stloc.0
    ldloc.0
    ldlen
    conv.i4
    ldc.i4.2
    bne.un.s done
    ldloc.0
    ldc.i4.0
    ldelem.ref
    call void Program::Line(class [System.Private.CoreLib]System.Reflection.AssemblyName)
    ldloc.0
    ldc.i4.1
    ldelem.ref
    call void Program::Line(class [System.Private.CoreLib]System.Reflection.AssemblyName)
    ldloc.0
    ldc.i4.1
    ldelem.ref
    ldstr "Far.Away"
    ldc.i4.5
    ldc.i4.6
    ldc.i4.7
    ldc.i4.8
    ldstr "fr-FR"
    ldc.i4.8
    ldc.i4 0x100
    call bool Program::Parts(class [System.Private.CoreLib]System.Reflection.AssemblyName, string, int32, int32, int32, int32, string, int32, int32)
    stloc.1
  done:
    ldloc.1
    ldstr "reference parts"
    call void Program::Check(bool, string)
    ret
  }

  // A dynamic assembly named by `name`; its name as the assembly reports it.
  .method private hidebysig static class [System.Private.CoreLib]System.Reflection.AssemblyName Define(class [System.Private.CoreLib]System.Reflection.AssemblyName name) cil managed {
    ldarg.0
    ldc.i4.1
    call class [System.Private.CoreLib]System.Reflection.Emit.AssemblyBuilder [System.Private.CoreLib]System.Reflection.Emit.AssemblyBuilder::DefineDynamicAssembly(class [System.Private.CoreLib]System.Reflection.AssemblyName, valuetype [System.Private.CoreLib]System.Reflection.Emit.AssemblyBuilderAccess)
    callvirt instance class [System.Private.CoreLib]System.Reflection.AssemblyName [System.Private.CoreLib]System.Reflection.Assembly::GetName()
    ret
  }
  .method private hidebysig static class [System.Private.CoreLib]System.Reflection.AssemblyName Named(string simple, class [System.Private.CoreLib]System.Version version) cil managed {
    .locals init (class [System.Private.CoreLib]System.Reflection.AssemblyName name)
    newobj instance void [System.Private.CoreLib]System.Reflection.AssemblyName::.ctor()
    stloc.0
    ldloc.0
    ldarg.0
    callvirt instance void [System.Private.CoreLib]System.Reflection.AssemblyName::set_Name(string)
    ldloc.0
    ldarg.1
    callvirt instance void [System.Private.CoreLib]System.Reflection.AssemblyName::set_Version(class [System.Private.CoreLib]System.Version)
    ldloc.0
    ret
  }

  // A name with every part, and one with a two-part version and no token.
  .method private hidebysig static void Dynamic() cil managed {
    .maxstack 10
    .locals init (class [System.Private.CoreLib]System.Reflection.AssemblyName name, class [System.Private.CoreLib]System.Reflection.AssemblyName got, bool ok)
    ldstr "Dyn.Named"
    ldc.i4.3
    ldc.i4.1
    ldc.i4.4
    ldc.i4.1
    newobj instance void [System.Private.CoreLib]System.Version::.ctor(int32, int32, int32, int32)
    call class [System.Private.CoreLib]System.Reflection.AssemblyName Program::Named(string, class [System.Private.CoreLib]System.Version)
    stloc.0
    ldloc.0
    ldc.i4.8
    newarr [System.Private.CoreLib]System.Byte
    dup
    ldc.i4.1
    ldc.i4 0xff
    stelem.i1
    dup
    ldc.i4.2
    ldc.i4.s 0x10
    stelem.i1
    dup
    ldc.i4.3
    ldc.i4 0xa0
    stelem.i1
    dup
    ldc.i4.4
    ldc.i4 0xb0
    stelem.i1
    dup
    ldc.i4.5
    ldc.i4 0xc0
    stelem.i1
    dup
    ldc.i4.6
    ldc.i4 0xd0
    stelem.i1
    dup
    ldc.i4.7
    ldc.i4 0xe0
    stelem.i1
    callvirt instance void [System.Private.CoreLib]System.Reflection.AssemblyName::SetPublicKeyToken(uint8[])
    ldloc.0
    call class [System.Private.CoreLib]System.Reflection.AssemblyName Program::Define(class [System.Private.CoreLib]System.Reflection.AssemblyName)
    dup
    stloc.1
    call void Program::Line(class [System.Private.CoreLib]System.Reflection.AssemblyName)
    ldloc.1
    ldstr "Dyn.Named"
    ldc.i4.3
    ldc.i4.1
    ldc.i4.4
    ldc.i4.1
    ldstr ""
    ldc.i4.8
    ldc.i4.0
    call bool Program::Parts(class [System.Private.CoreLib]System.Reflection.AssemblyName, string, int32, int32, int32, int32, string, int32, int32)
    stloc.2
    ldstr "Dyn.Short"
    ldc.i4.2
    ldc.i4.7
    newobj instance void [System.Private.CoreLib]System.Version::.ctor(int32, int32)
    call class [System.Private.CoreLib]System.Reflection.AssemblyName Program::Named(string, class [System.Private.CoreLib]System.Version)
    call class [System.Private.CoreLib]System.Reflection.AssemblyName Program::Define(class [System.Private.CoreLib]System.Reflection.AssemblyName)
    dup
    stloc.1
    call void Program::Line(class [System.Private.CoreLib]System.Reflection.AssemblyName)
    ldloc.2
    brfalse.s done
    ldloc.1
    ldstr "Dyn.Short"
    ldc.i4.2
    ldc.i4.7
    ldc.i4.0
    ldc.i4.0
    ldstr ""
    ldc.i4.0
    ldc.i4.0
    call bool Program::Parts(class [System.Private.CoreLib]System.Reflection.AssemblyName, string, int32, int32, int32, int32, string, int32, int32)
    stloc.2
  done:
    ldloc.2
    ldstr "dynamic parts"
    call void Program::Check(bool, string)
    ret
  }

  // True when defining from `name` raises an ArgumentException.
  .method private hidebysig static bool Refuses(class [System.Private.CoreLib]System.Reflection.AssemblyName name) cil managed {
    .locals init (bool refused)
    .try {
      ldarg.0
      call class [System.Private.CoreLib]System.Reflection.AssemblyName Program::Define(class [System.Private.CoreLib]System.Reflection.AssemblyName)
      pop
      leave.s done
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      ldc.i4.1
      stloc.0
      leave.s done
    }
  done:
    ldloc.0
    ret
  }

  .method private hidebysig static int32 Main() cil managed {
    .entrypoint
    call void Program::Own()
    call void Program::References()
    call void Program::Dynamic()
    ldnull
    call bool Program::Refuses(class [System.Private.CoreLib]System.Reflection.AssemblyName)
    newobj instance void [System.Private.CoreLib]System.Reflection.AssemblyName::.ctor()
    call bool Program::Refuses(class [System.Private.CoreLib]System.Reflection.AssemblyName)
    and
    ldstr "refused"
    call void Program::Check(bool, string)
    ldc.i4.0
    ret
  }
}
