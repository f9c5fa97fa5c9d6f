// An assembly that lies only in the application's base directory (here moved
// to the folder "probe" beside the program, which neither the trusted list
// nor the assembly path covers) is found by the runtime's preload hook, which
// probes AppContext.BaseDirectory first.
// expect-exit: 0
// expect-stdout: probed 7
.assembly extern System.Private.CoreLib {}
.assembly extern Probed {}
.assembly BaseDirectoryProbing {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldstr "APP_CONTEXT_BASE_DIRECTORY"
    call string [System.Private.CoreLib]System.AppContext::get_BaseDirectory()
    ldstr "/probe"
    call string [System.Private.CoreLib]System.String::Concat(string, string)
    call void [System.Private.CoreLib]System.AppContext::SetData(string, object)
    call void Program::UseProbedType()
    ldc.i4.0
    ret
  }
  // Compiled only when called, after the base directory has moved.
  .method private hidebysig static void UseProbedType() cil managed noinlining {
    ldstr "probed "
    call void Vexa.TestHost::Write(string)
    call string [Probed]Probed.Thing::Seven()
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
}
