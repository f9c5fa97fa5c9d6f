// Vector arguments that start off a 16-byte boundary of the caller's
// evaluation stack (a value lies below them), in methods run optimised from
// their first call, where each call's arguments lie in an area of its own
// with the vector 16-byte aligned: a direct call, a virtual call, a delegate
// call, and the constructors of a class and of a struct. Each callee sums
// its int and the vector's lanes (1111); the value below the arguments is
// added after the call.
// rows: plain interp interp-optimised interp-no-inline
// expect-stdout: vector arguments ok
// expect-exit: 100
.assembly extern System.Private.CoreLib {}
.assembly OptimisedVectorArguments {}
.class public auto ansi sealed VecFn extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed {}
  .method public hidebysig newslot virtual instance int32 Invoke(int32 k, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> v) runtime managed {}
}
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
  .method public hidebysig newslot virtual instance int32 Sum(int32 k, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> v) cil managed noinlining {
    ldarg.1
    ldarg.2
    call int32 Program::Lanes(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    add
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
  .method public hidebysig static valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> Make() cil managed noinlining {
    ldc.i4.1
    ldc.i4.s 10
    ldc.i4.s 100
    ldc.i4 1000
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create(int32, int32, int32, int32)
    ret
  }
  // Each call's result is 1111 + 2 * below.
  .method public hidebysig static int32 Direct(int32 below) cil managed {
    ldarg.0
    ldc.i4.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> Program::Make()
    call int32 Program::Sum(int32, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldarg.0
    add
    add
    ret
  }
  .method public hidebysig static int32 Virtual(class Holder h, int32 below) cil managed {
    ldarg.1
    ldarg.0
    ldc.i4.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> Program::Make()
    callvirt instance int32 Holder::Sum(int32, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldarg.1
    add
    add
    ret
  }
  .method public hidebysig static int32 Delegate(class VecFn f, int32 below) cil managed {
    ldarg.1
    ldarg.0
    ldc.i4.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> Program::Make()
    callvirt instance int32 VecFn::Invoke(int32, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldarg.1
    add
    add
    ret
  }
  .method public hidebysig static int32 ClassCtor(int32 below) cil managed {
    ldarg.0
    ldc.i4.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> Program::Make()
    newobj instance void Holder::.ctor(int32, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldfld int32 Holder::sum
    ldarg.0
    add
    add
    ret
  }
  .method public hidebysig static int32 StructCtor(int32 below) cil managed {
    ldarg.0
    ldc.i4.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> Program::Make()
    newobj instance void Box2::.ctor(int32, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldfld int32 Box2::sum
    ldarg.0
    add
    add
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    ldc.i4.7
    call int32 Program::Direct(int32)
    ldc.i4 1125
    beq.s c2
    ldc.i4.1
    ret
  c2:
    ldc.i4.0
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> Program::Make()
    newobj instance void Holder::.ctor(int32, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    ldc.i4.7
    call int32 Program::Virtual(class Holder, int32)
    ldc.i4 1125
    beq.s c3
    ldc.i4.2
    ret
  c3:
    ldnull
    ldftn int32 Program::Sum(int32, valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    newobj instance void VecFn::.ctor(object, native int)
    ldc.i4.7
    call int32 Program::Delegate(class VecFn, int32)
    ldc.i4 1125
    beq.s c4
    ldc.i4.3
    ret
  c4:
    ldc.i4.7
    call int32 Program::ClassCtor(int32)
    ldc.i4 1125
    beq.s c5
    ldc.i4.4
    ret
  c5:
    ldc.i4.7
    call int32 Program::StructCtor(int32)
    ldc.i4 1125
    beq.s c6
    ldc.i4.5
    ret
  c6:
    ldstr "vector arguments ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.s 100
    ret
  }
}
