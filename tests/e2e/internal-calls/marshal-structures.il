// A formatted class copied to native memory (a stack block) through Marshal
// and read back into a new object: the string by pointer and the string by
// value come back; DestroyStructure releases the native string; the exit
// code is Marshal.SizeOf of the class.
// expect-exit: 24
// expect-stdout: Ada
// expect-stdout: tagged
.assembly extern System.Private.CoreLib {}
.assembly MarshalStructures {}
.class public sequential ansi beforefieldinit Person extends [System.Private.CoreLib]System.Object {
  .field public int32 age
  .field public string name
  .field public marshal(fixed sysstring[8]) string tag
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (native int p, class Person written, class Person read)
    ldc.i4.s 64
    conv.u
    localloc
    stloc.0
    newobj instance void Person::.ctor()
    stloc.1
    ldloc.1
    ldc.i4.s 36
    stfld int32 Person::age
    ldloc.1
    ldstr "Ada"
    stfld string Person::name
    ldloc.1
    ldstr "tagged"
    stfld string Person::tag
    ldloc.1
    ldloc.0
    ldc.i4.0
    call void [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::StructureToPtr(object, native int, bool)
    newobj instance void Person::.ctor()
    stloc.2
    ldloc.0
    ldloc.2
    call void [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::PtrToStructure(native int, object)
    ldloc.2
    ldfld string Person::name
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ldloc.2
    ldfld string Person::tag
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldtoken Person
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call void [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::DestroyStructure(native int, class [System.Private.CoreLib]System.Type)
    ldtoken Person
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call int32 [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::SizeOf(class [System.Private.CoreLib]System.Type)
    ret
  }
}
