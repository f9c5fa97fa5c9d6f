// Vector arguments that start off a 16-byte boundary of the caller's
// evaluation stack (a value lies below them) reach the callee intact when
// it is called through a function pointer, and when it is the constructor
// of a class or of a struct: each callee sums its int and the vector's lanes.
// expect-exit: 100
// expect-stdout: calli ok
// expect-stdout: class ctor ok
// expect-stdout: struct ctor ok
.assembly extern System.Private.CoreLib {}
.assembly VectorArguments {}
.class public auto ansi beforefieldinit Holder extends [System.Private.CoreLib]System.Object {
  .field public int32 sum
  .method public hidebysig specialname rtspecialname instance void .ctor(int32 k, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> v) cil managed noinlining {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0
    ldarg.1
    ldarg.2
    call int32 Program::Lanes(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    add
    stfld int32 Holder::sum
    ret
  }
}
.class public sequential ansi sealed beforefieldinit Box2 extends [System.Private.CoreLib]System.ValueType {
  .field public int32 sum
  .method public hidebysig specialname rtspecialname instance void .ctor(int32 k, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> v) cil managed noinlining {
    ldarg.0
    ldarg.1
    ldarg.2
    call int32 Program::Lanes(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    add
    stfld int32 Box2::sum
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Report(string name, int32 got) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    ldc.i4 1111
    bne.un.s BAD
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
  .method public hidebysig static int32 Lanes(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> v) cil managed noinlining {
    ldarg.0
    ldc.i4.0
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    ldarg.0
    ldc.i4.1
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    add
    ldarg.0
    ldc.i4.2
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    add
    ldarg.0
    ldc.i4.3
    call !!0 [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::GetElement<int32>(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0>, int32)
    add
    ret
  }
  .method public hidebysig static int32 Sum(int32 k, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> v) cil managed noinlining {
    ldarg.0
    ldarg.1
    call int32 Program::Lanes(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    add
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (int32 bad, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> v)
    ldc.i4.1
    ldc.i4.s 10
    ldc.i4.s 100
    ldc.i4 1000
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    stloc.1
    // Each time the name lies below the arguments.
    ldstr "calli"
    ldc.i4.0
    ldloc.1
    ldftn int32 Program::Sum(int32, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    calli int32(int32, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    call int32 Program::Report(string, int32)
    ldloc.0
    add
    stloc.0
    ldstr "class ctor"
    ldc.i4.0
    ldloc.1
    newobj instance void Holder::.ctor(int32, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldfld int32 Holder::sum
    call int32 Program::Report(string, int32)
    ldloc.0
    add
    stloc.0
    ldstr "struct ctor"
    ldc.i4.0
    ldloc.1
    newobj instance void Box2::.ctor(int32, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldfld int32 Box2::sum
    call int32 Program::Report(string, int32)
    ldloc.0
    add
    stloc.0
    ldloc.0
    brtrue.s FAIL
    ldc.i4.s 100
    ret
  FAIL:
    ldc.i4.1
    ret
  }
}
