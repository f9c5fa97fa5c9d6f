// Environment.GetCommandLineArgs: the program's path (absolute) first, then
// the arguments Main receives, equal to them and in the same order. The
// arguments are printed in brackets after "args"; vexa_run.command_line runs
// the program with two of them.
// expect-exit: 0
// expect-stdout: args ok
.assembly extern System.Private.CoreLib {}
.assembly CommandLine {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (string[] all, int32 i, bool ok)
    call string[] [System.Private.CoreLib]System.Environment::GetCommandLineArgs()
    stloc.0
    ldloc.0
    ldlen
    conv.i4
    ldarg.0
    ldlen
    conv.i4
    ldc.i4.1
    add
    ceq
    stloc.2
    // Element 0 is the program's absolute path.
    ldloc.2
    brfalse.s summary
    ldloc.0
    ldc.i4.0
    ldelem.ref
    ldc.i4.0
    callvirt instance char [System.Private.CoreLib]System.String::get_Chars(int32)
    ldc.i4.s 47
    ceq
    stloc.2
    ldstr "args"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    stloc.1
    br.s test
  next:
    ldstr "["
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldloc.1
    ldelem.ref
    call void Vexa.TestHost::Write(string)
    ldstr "]"
    call void Vexa.TestHost::Write(string)
    // Equal to what Main received at the same position.
    ldloc.0
    ldloc.1
    ldelem.ref
    ldarg.0
    ldloc.1
    ldc.i4.1
    sub
    ldelem.ref
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ldloc.2
    and
    stloc.2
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
    br.s verdict
  summary:
    ldstr "args"
    call void Vexa.TestHost::Write(string)
  verdict:
    ldloc.2
    brfalse.s bad
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  bad:
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
}
