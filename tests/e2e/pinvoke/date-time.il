// System.DateTime through platform invoke: by value it reaches native code
// as an OLE automation date (2000-01-01 is 36526; 1899-12-29 06:00 is
// -1.25), by reference it is converted both ways, and by reference [Out]
// only the native side sees 0 and its value comes back.
// expect-exit: 0
// expect-stdout: by value ok
// expect-stdout: before 1899 ok
// expect-stdout: by reference ok
// expect-stdout: out only ok
.assembly extern System.Private.CoreLib {}
.assembly DateTimeCalls {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public static pinvokeimpl("e2enative" as "e2e_date_echo" cdecl) float64 Echo(valuetype [System.Private.CoreLib]System.DateTime d) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_date_next_day" cdecl) void NextDay(valuetype [System.Private.CoreLib]System.DateTime& d) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_date_noon" cdecl) int32 Noon([out] valuetype [System.Private.CoreLib]System.DateTime& d) preservesig {}

  .method private hidebysig static void Check(bool ok, string label) cil managed {
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ldarg.0
    brfalse.s bad
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  bad:
    ldstr " FAILED\n"
    call void Vexa.TestHost::Write(string)
    ret
  }

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (valuetype [System.Private.CoreLib]System.DateTime d, valuetype [System.Private.CoreLib]System.DateTime e)
    ldloca.s d
    ldc.i8 630822816000000000
    call instance void [System.Private.CoreLib]System.DateTime::.ctor(int64)
    ldloc.0
    call float64 Program::Echo(valuetype [System.Private.CoreLib]System.DateTime)
    ldc.r8 36526.0
    ceq
    ldstr "by value"
    call void Program::Check(bool, string)

    ldloca.s e
    ldc.i8 599263704000000000
    call instance void [System.Private.CoreLib]System.DateTime::.ctor(int64)
    ldloc.1
    call float64 Program::Echo(valuetype [System.Private.CoreLib]System.DateTime)
    ldc.r8 -1.25
    ceq
    ldstr "before 1899"
    call void Program::Check(bool, string)

    ldloca.s d
    call void Program::NextDay(valuetype [System.Private.CoreLib]System.DateTime&)
    ldloca.s d
    call instance int64 [System.Private.CoreLib]System.DateTime::get_Ticks()
    ldc.i8 630823680000000000
    ceq
    ldstr "by reference"
    call void Program::Check(bool, string)

    ldloca.s e
    call int32 Program::Noon(valuetype [System.Private.CoreLib]System.DateTime&)
    ldloca.s e
    call instance int64 [System.Private.CoreLib]System.DateTime::get_Ticks()
    ldc.i8 599266512000000000
    ceq
    and
    ldstr "out only"
    call void Program::Check(bool, string)
    ldc.i4.0
    ret
  }
}
