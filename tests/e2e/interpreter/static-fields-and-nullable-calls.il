// Forms both engines run that the interpreter once refused: stfld, ldfld
// and ldflda naming a static field (the object is evaluated and ignored),
// and a constrained call on a Nullable, which boxes the value it holds (an
// empty one boxes to null, so the call throws NullReferenceException).
// expect-exit: 100
// expect-stdout: static through object ok
// expect-stdout: nullable with value ok
// expect-stdout: empty nullable NullReferenceException
.assembly extern System.Private.CoreLib {}
.assembly StaticFieldsAndNullableCalls {}
.class public auto ansi beforefieldinit Holder extends [System.Private.CoreLib]System.Object {
  .field public static int32 count
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // Stores 40 through stfld, adds 2 through ldflda, reads it with ldfld.
  .method public hidebysig static int32 StaticThroughObject() cil managed noinlining {
    .locals init (class Holder h)
    newobj instance void Holder::.ctor()
    stloc.0
    ldloc.0
    ldc.i4.s 40
    stfld int32 Holder::count
    ldloc.0
    ldflda int32 Holder::count
    dup
    ldind.i4
    ldc.i4.2
    add
    stind.i4
    ldloc.0
    ldfld int32 Holder::count
    ldsfld int32 Holder::count
    add
    ret
  }
  .method public hidebysig static int32 HashOf(valuetype [System.Private.CoreLib]System.'Nullable`1'<int32> n) cil managed noinlining {
    ldarga.s n
    constrained. valuetype [System.Private.CoreLib]System.'Nullable`1'<int32>
    callvirt instance int32 [System.Private.CoreLib]System.Object::GetHashCode()
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (valuetype [System.Private.CoreLib]System.'Nullable`1'<int32> n,
                  valuetype [System.Private.CoreLib]System.'Nullable`1'<int32> empty)
    call int32 Program::StaticThroughObject()
    ldc.i4.s 84
    beq.s STATIC_OK
    ldc.i4.1
    ret
  STATIC_OK:
    ldstr "static through object ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.7
    box [System.Private.CoreLib]System.Int32
    unbox.any valuetype [System.Private.CoreLib]System.'Nullable`1'<int32>
    stloc.0
    ldloc.0
    call int32 Program::HashOf(valuetype [System.Private.CoreLib]System.'Nullable`1'<int32>)
    pop
    ldstr "nullable with value ok\n"
    call void Vexa.TestHost::Write(string)
    .try {
      ldloc.1
      call int32 Program::HashOf(valuetype [System.Private.CoreLib]System.'Nullable`1'<int32>)
      pop
      ldstr "empty nullable no exception\n"
      call void Vexa.TestHost::Write(string)
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldstr "empty nullable NullReferenceException\n"
      call void Vexa.TestHost::Write(string)
      leave.s DONE
    }
  DONE:
    ldc.i4.s 100
    ret
  }
}
