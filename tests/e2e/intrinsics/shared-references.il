// RuntimeHelpers.IsReferenceOrContainsReferences over a struct that holds a
// type parameter, asked by shared code: the answer of each instantiation
// comes from its runtime generic context (a reference, a struct holding
// one, a primitive, a struct of numbers), also with value types compiled
// shared.
// rows: plain gc-debug no-inline partial-sharing
// expect-exit: 0
// expect-stdout: shared references ok
.assembly extern System.Private.CoreLib {}
.assembly SharedReferences {}
.class public sequential ansi sealed beforefieldinit Wrap`1<T> extends [System.Private.CoreLib]System.ValueType {
  .field public !T 'value'
  .field public int32 tag
}
.class public sequential ansi sealed beforefieldinit Named extends [System.Private.CoreLib]System.ValueType {
  .field public string name
}
.class public sequential ansi sealed beforefieldinit Point extends [System.Private.CoreLib]System.ValueType {
  .field public int32 x
  .field public float64 y
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static bool Refs<T>() cil managed {
    call bool [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::IsReferenceOrContainsReferences<valuetype Wrap`1<!!T>>()
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .maxstack 3
    call bool Program::Refs<string>()
    call bool Program::Refs<class [System.Private.CoreLib]System.Object>()
    and
    call bool Program::Refs<valuetype Named>()
    and
    call bool Program::Refs<int32>()
    ldc.i4.0
    ceq
    and
    call bool Program::Refs<float64>()
    ldc.i4.0
    ceq
    and
    call bool Program::Refs<valuetype Point>()
    ldc.i4.0
    ceq
    and
    ldstr "shared references"
    call void Vexa.TestHost::Write(string)
    brfalse.s BAD
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  BAD:
    ldstr " bad\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
}
