// Delegates over generic code that runs shared, built from method pointers
// (`ldftn`) and invoked both through `callvirt Invoke` and through a method
// pointer to Invoke itself (`ldftn Invoke; calli`): a generic method over
// int32 and over a 24-byte struct (returned through a hidden buffer), and an
// instance method of a generic class over that struct (the delegate's target
// is its receiver). On the gsharedvt row the struct instantiations run one
// gsharedvt body, which the method pointers reach through the transition
// from the ordinary convention. Over string (code shared by every reference
// type) a method pointer is taken in one block and the delegate built from it
// in another, by the delegate type's runtime constructor, which finds the
// method from the code: a generic method, a static and an instance method of
// a generic class.
// rows: plain gc-debug no-inline gsharedvt interp
// expect-exit: 42
.assembly extern System.Private.CoreLib {}
.assembly SharedTargets {}

.class public sequential ansi sealed beforefieldinit Big extends [System.Private.CoreLib]System.ValueType {
  .field public int64 a
  .field public int64 b
  .field public int64 c
}

.class public auto ansi sealed IntFn extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object o, native int m) runtime managed {}
  .method public hidebysig newslot virtual instance int32 Invoke(int32 x) runtime managed {}
}

.class public auto ansi sealed BigFn extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object o, native int m) runtime managed {}
  .method public hidebysig newslot virtual instance valuetype Big Invoke(valuetype Big x) runtime managed {}
}

.class public auto ansi sealed StrFn extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object o, native int m) runtime managed {}
  .method public hidebysig newslot virtual instance string Invoke(string x) runtime managed {}
}

.class public auto ansi beforefieldinit Cell`1<T> extends [System.Private.CoreLib]System.Object {
  .field public !T held
  .method public specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  // Keeps x and answers what it held before.
  .method public hidebysig instance !T Swap(!T x) cil managed noinlining {
    ldarg.0
    ldfld !0 class Cell`1<!T>::held
    ldarg.0
    ldarg.1
    stfld !0 class Cell`1<!T>::held
    ret
  }

  // Its argument, after asking the context for T (so that shared code needs it).
  .method public hidebysig static !T Same(!T x) cil managed noinlining {
    ldtoken !T
    pop
    ldarg.0
    ret
  }
}

.class public abstract sealed Program extends [System.Private.CoreLib]System.Object {
  .method public static !!T Id<T>(!!T x) cil managed noinlining {
    ldarg.0
    ret
  }

  .method public static !!T Named<T>(!!T x) cil managed noinlining {
    ldtoken !!T
    pop
    ldarg.0
    ret
  }

  // Invokes the delegate over "s" and answers whether "s" came back.
  .method static bool echoes(class StrFn f) cil managed {
    ldarg.0
    ldstr "s"
    callvirt instance string StrFn::Invoke(string)
    ldstr "s"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    ret
  }

  .method static valuetype Big make(int64 k) cil managed {
    .locals init (valuetype Big v)
    ldloca v
    ldarg.0
    stfld int64 Big::a
    ldloca v
    ldarg.0
    ldc.i4.1
    conv.i8
    add
    stfld int64 Big::b
    ldloca v
    ldarg.0
    ldc.i4.2
    conv.i8
    add
    stfld int64 Big::c
    ldloc v
    ret
  }

  // a + b + c of the struct.
  .method static int64 sum(valuetype Big v) cil managed {
    ldarga v
    ldfld int64 Big::a
    ldarga v
    ldfld int64 Big::b
    add
    ldarga v
    ldfld int64 Big::c
    add
    ret
  }

  .method public static int32 Main() cil managed {
    .entrypoint
    .maxstack 4
    .locals init (class IntFn ints, class BigFn bigs, class Cell`1<valuetype Big> cell, native int pointer,
                  class Cell`1<string> strings)
    // Id<int32>, through callvirt Invoke and through a pointer to Invoke.
    ldnull
    ldftn !!0 Program::Id<int32>(!!0)
    newobj instance void IntFn::.ctor(object, native int)
    stloc ints
    ldloc ints
    ldc.i4.s 21
    callvirt instance int32 IntFn::Invoke(int32)
    ldc.i4.s 21
    bne.un FAIL
    ldloc ints
    ldc.i4.s 22
    ldftn instance int32 IntFn::Invoke(int32)
    calli instance int32(int32)
    ldc.i4.s 22
    bne.un FAIL
    // Id<Big>: 10 + 11 + 12, both ways.
    ldnull
    ldftn !!0 Program::Id<valuetype Big>(!!0)
    newobj instance void BigFn::.ctor(object, native int)
    stloc bigs
    ldloc bigs
    ldc.i4.s 10
    conv.i8
    call valuetype Big Program::make(int64)
    callvirt instance valuetype Big BigFn::Invoke(valuetype Big)
    call int64 Program::sum(valuetype Big)
    ldc.i4.s 33
    conv.i8
    bne.un FAIL
    ldloc bigs
    ldc.i4.s 20
    conv.i8
    call valuetype Big Program::make(int64)
    ldftn instance valuetype Big BigFn::Invoke(valuetype Big)
    calli instance valuetype Big(valuetype Big)
    call int64 Program::sum(valuetype Big)
    ldc.i4.s 63
    conv.i8
    bne.un FAIL
    // Cell<Big>.Swap bound to its cell: the first call answers the zeroed
    // struct, the second the first call's argument.
    newobj instance void class Cell`1<valuetype Big>::.ctor()
    stloc cell
    ldloc cell
    ldftn instance !0 class Cell`1<valuetype Big>::Swap(!0)
    newobj instance void BigFn::.ctor(object, native int)
    stloc bigs
    ldloc bigs
    ldc.i4.3
    conv.i8
    call valuetype Big Program::make(int64)
    callvirt instance valuetype Big BigFn::Invoke(valuetype Big)
    call int64 Program::sum(valuetype Big)
    brtrue FAIL
    ldloc bigs
    ldc.i4.5
    conv.i8
    call valuetype Big Program::make(int64)
    ldftn instance valuetype Big BigFn::Invoke(valuetype Big)
    calli instance valuetype Big(valuetype Big)
    call int64 Program::sum(valuetype Big)
    ldc.i4.s 12
    conv.i8
    bne.un FAIL
    ldloc cell
    ldfld !0 class Cell`1<valuetype Big>::held
    call int64 Program::sum(valuetype Big)
    ldc.i4.s 18
    conv.i8
    bne.un FAIL
    // Named<string>, Cell<string>.Same and Cell<string>.Swap (bound to a
    // cell), each built by the runtime constructor.
    ldftn !!0 Program::Named<string>(!!0)
    stloc pointer
    br NAMED
  NAMED:
    ldnull
    ldloc pointer
    newobj instance void StrFn::.ctor(object, native int)
    call bool Program::echoes(class StrFn)
    brfalse FAIL
    ldftn !0 class Cell`1<string>::Same(!0)
    stloc pointer
    br SAME
  SAME:
    ldnull
    ldloc pointer
    newobj instance void StrFn::.ctor(object, native int)
    call bool Program::echoes(class StrFn)
    brfalse FAIL
    newobj instance void class Cell`1<string>::.ctor()
    stloc strings
    ldftn instance !0 class Cell`1<string>::Swap(!0)
    stloc pointer
    br SWAP
  SWAP:
    ldloc strings
    ldloc pointer
    newobj instance void StrFn::.ctor(object, native int)
    call bool Program::echoes(class StrFn)
    brtrue FAIL
    ldloc strings
    ldfld !0 class Cell`1<string>::held
    ldstr "s"
    call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
    brfalse FAIL
    ldc.i4.s 42
    ret
  FAIL:
    ldc.i4.1
    ret
  }
}
