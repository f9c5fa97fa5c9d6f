// An assembly that no probe finds is loaded by a handler of the default load
// context's Resolving event, which the loader raises after its own probes
// fail; the handler sees the simple name asked for. The handlers are asked in
// the order they were added: one that answers null passes the request on, and
// none after the one that answers an assembly is asked.
// expect-exit: 0
// expect-stdout: declining ResolvedElsewhere
// expect-stdout: resolving ResolvedElsewhere
// expect-stdout: answer 42
.assembly extern System.Private.CoreLib {}
.assembly extern ResolvedElsewhere {}
.assembly ResolvingEvent {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    call class [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext::get_Default()
    ldnull
    ldftn class [System.Private.CoreLib]System.Reflection.Assembly Program::Decline(class [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext, class [System.Private.CoreLib]System.Reflection.AssemblyName)
    newobj instance void class [System.Private.CoreLib]System.'Func`3'<class [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext, class [System.Private.CoreLib]System.Reflection.AssemblyName, class [System.Private.CoreLib]System.Reflection.Assembly>::.ctor(object, native int)
    callvirt instance void [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext::add_Resolving(class [System.Private.CoreLib]System.'Func`3'<class [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext, class [System.Private.CoreLib]System.Reflection.AssemblyName, class [System.Private.CoreLib]System.Reflection.Assembly>)
    call class [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext::get_Default()
    ldnull
    ldftn class [System.Private.CoreLib]System.Reflection.Assembly Program::OnResolving(class [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext, class [System.Private.CoreLib]System.Reflection.AssemblyName)
    newobj instance void class [System.Private.CoreLib]System.'Func`3'<class [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext, class [System.Private.CoreLib]System.Reflection.AssemblyName, class [System.Private.CoreLib]System.Reflection.Assembly>::.ctor(object, native int)
    callvirt instance void [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext::add_Resolving(class [System.Private.CoreLib]System.'Func`3'<class [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext, class [System.Private.CoreLib]System.Reflection.AssemblyName, class [System.Private.CoreLib]System.Reflection.Assembly>)
    call class [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext::get_Default()
    ldnull
    ldftn class [System.Private.CoreLib]System.Reflection.Assembly Program::NeverAsked(class [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext, class [System.Private.CoreLib]System.Reflection.AssemblyName)
    newobj instance void class [System.Private.CoreLib]System.'Func`3'<class [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext, class [System.Private.CoreLib]System.Reflection.AssemblyName, class [System.Private.CoreLib]System.Reflection.Assembly>::.ctor(object, native int)
    callvirt instance void [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext::add_Resolving(class [System.Private.CoreLib]System.'Func`3'<class [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext, class [System.Private.CoreLib]System.Reflection.AssemblyName, class [System.Private.CoreLib]System.Reflection.Assembly>)
    call void Program::UseResolvedType()
    ldc.i4.0
    ret
  }
  // Compiled only when called, after the handler is in place.
  .method private hidebysig static void UseResolvedType() cil managed noinlining {
    ldstr "answer "
    call void Vexa.TestHost::Write(string)
    call string [ResolvedElsewhere]Elsewhere.Greeter::Answer()
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  // Answers null: the next handler is asked.
  .method private hidebysig static class [System.Private.CoreLib]System.Reflection.Assembly
          Decline(class [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext context,
                  class [System.Private.CoreLib]System.Reflection.AssemblyName name) cil managed {
    ldstr "declining "
    call void Vexa.TestHost::Write(string)
    ldarg.1
    callvirt instance string [System.Private.CoreLib]System.Reflection.AssemblyName::get_Name()
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ldnull
    ret
  }
  // Added after the handler that finds the assembly: never asked.
  .method private hidebysig static class [System.Private.CoreLib]System.Reflection.Assembly
          NeverAsked(class [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext context,
                     class [System.Private.CoreLib]System.Reflection.AssemblyName name) cil managed {
    ldstr "asked too late\n"
    call void Vexa.TestHost::Write(string)
    ldnull
    ret
  }
  // Loads the assembly from the folder "elsewhere" beside the program.
  .method private hidebysig static class [System.Private.CoreLib]System.Reflection.Assembly
          OnResolving(class [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext context,
                      class [System.Private.CoreLib]System.Reflection.AssemblyName name) cil managed {
    ldstr "resolving "
    call void Vexa.TestHost::Write(string)
    ldarg.1
    callvirt instance string [System.Private.CoreLib]System.Reflection.AssemblyName::get_Name()
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ldarg.0
    call string [System.Private.CoreLib]System.AppContext::get_BaseDirectory()
    ldstr "/elsewhere/ResolvedElsewhere.dll"
    call string [System.Private.CoreLib]System.String::Concat(string, string)
    callvirt instance class [System.Private.CoreLib]System.Reflection.Assembly [System.Private.CoreLib]System.Runtime.Loader.AssemblyLoadContext::LoadFromAssemblyPath(string)
    ret
  }
}
