// The runtime's object and array queries seen from managed code: a shallow
// copy of an object with references and of one that holds a struct (the
// copy has its own fields, the referenced objects are shared); array lengths
// and lower bounds (a dimension beyond the rank raises
// IndexOutOfRangeException), element reads that box a struct afresh each
// time, element stores (a reference, a widened primitive, a struct; a
// narrowing primitive raises ArgumentException and an index past the end
// IndexOutOfRangeException), Initialize running a struct's parameterless
// constructor on every element; the identity hash (stable, independent of GetHashCode); copies of
// boxed values from GetObjectValue; the exit code property; and the
// executing, calling and entry assemblies.
// expect-exit: 0
// expect-stdout: clone with references ok
// expect-stdout: clone with struct ok
// expect-stdout: lengths ok
// expect-stdout: lower bounds ok
// expect-stdout: dimension out of range ok
// expect-stdout: values ok
// expect-stdout: set values ok
// expect-stdout: narrowing store refused ok
// expect-stdout: store past the end refused ok
// expect-stdout: initialize ok
// expect-stdout: identity hash ok
// expect-stdout: object value ok
// expect-stdout: exit code ok
// expect-stdout: assemblies ok
.assembly extern System.Private.CoreLib {}
.assembly CloneAndArrays {}
.class public sequential ansi sealed beforefieldinit Pair extends [System.Private.CoreLib]System.ValueType {
  .field public int32 a
  .field public object b
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    ldc.i4.s 77
    stfld int32 Pair::a
    ret
  }
}
.class public auto ansi beforefieldinit Node extends [System.Private.CoreLib]System.Object {
  .field public object first
  .field public string name
  .field public valuetype Pair pair
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig instance class Node Copy() cil managed {
    ldarg.0
    call instance object [System.Private.CoreLib]System.Object::MemberwiseClone()
    castclass Node
    ret
  }
  // Every node answers the same GetHashCode: the identity hash must not use it.
  .method public hidebysig virtual instance int32 GetHashCode() cil managed { ldc.i4.7 ret }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method private hidebysig static void Check(bool ok, string what) cil managed {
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

  .method private hidebysig static class [System.Private.CoreLib]System.Reflection.Assembly Caller() cil managed noinlining {
    call class [System.Private.CoreLib]System.Reflection.Assembly [System.Private.CoreLib]System.Reflection.Assembly::GetCallingAssembly()
    ret
  }

  // Array.SetValue(value, index): 0 when it stored, 1 for ArgumentException,
  // 2 for IndexOutOfRangeException.
  .method private hidebysig static int32 TrySetValue(class [System.Private.CoreLib]System.Array a, object v, int32 i) cil managed {
    .locals init (int32 raised)
    .try {
      ldarg.0
      ldarg.1
      ldarg.2
      callvirt instance void [System.Private.CoreLib]System.Array::SetValue(object, int32)
      leave.s done
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      ldc.i4.1
      stloc.0
      leave.s done
    } catch [System.Private.CoreLib]System.IndexOutOfRangeException {
      pop
      ldc.i4.2
      stloc.0
      leave.s done
    }
  done:
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (class Node n, class Node c, int32[] grid, valuetype Pair[] pairs, object v1, object v2,
                  object boxed, bool raised, class [System.Private.CoreLib]System.Reflection.Assembly here,
                  object[] objects, int64[] longs, int32[] ints)
    newobj instance void Node::.ctor()
    stloc n
    ldloc n
    newobj instance void [System.Private.CoreLib]System.Object::.ctor()
    stfld object Node::first
    ldloc n
    ldstr "node"
    stfld string Node::name
    ldloc n
    ldflda valuetype Pair Node::pair
    ldc.i4.5
    stfld int32 Pair::a
    ldloc n
    ldflda valuetype Pair Node::pair
    ldstr "inner"
    stfld object Pair::b
    ldloc n
    callvirt instance class Node Node::Copy()
    stloc c
    // References shared, the object itself new.
    ldloc c
    ldloc n
    ceq
    ldc.i4.0
    ceq
    ldloc c
    ldfld object Node::first
    ldloc n
    ldfld object Node::first
    ceq
    and
    ldloc c
    ldfld string Node::name
    ldstr "node"
    ceq
    and
    ldstr "clone with references"
    call void Program::Check(bool, string)
    // The struct is copied: changing the copy's leaves the original's.
    ldloc c
    ldflda valuetype Pair Node::pair
    ldc.i4.s 9
    stfld int32 Pair::a
    ldloc n
    ldflda valuetype Pair Node::pair
    ldfld int32 Pair::a
    ldc.i4.5
    ceq
    ldloc c
    ldflda valuetype Pair Node::pair
    ldfld object Pair::b
    ldstr "inner"
    ceq
    and
    ldstr "clone with struct"
    call void Program::Check(bool, string)

    ldc.i4.6
    newarr [System.Private.CoreLib]System.Int32
    stloc grid
    ldloc grid
    ldc.i4.0
    callvirt instance int32 [System.Private.CoreLib]System.Array::GetLength(int32)
    ldc.i4.6
    ceq
    ldc.i4.0
    newarr [System.Private.CoreLib]System.String
    ldc.i4.0
    callvirt instance int32 [System.Private.CoreLib]System.Array::GetLength(int32)
    ldc.i4.0
    ceq
    and
    ldstr "lengths"
    call void Program::Check(bool, string)
    ldloc grid
    ldc.i4.0
    callvirt instance int32 [System.Private.CoreLib]System.Array::GetLowerBound(int32)
    ldc.i4.0
    ceq
    ldstr "lower bounds"
    call void Program::Check(bool, string)
    .try {
      ldloc grid
      ldc.i4.1
      callvirt instance int32 [System.Private.CoreLib]System.Array::GetLength(int32)
      pop
      leave.s after_range
    } catch [System.Private.CoreLib]System.IndexOutOfRangeException {
      pop
      ldc.i4.1
      stloc raised
      leave.s after_range
    }
  after_range:
    ldloc raised
    ldstr "dimension out of range"
    call void Program::Check(bool, string)

    ldc.i4.2
    newarr Pair
    stloc pairs
    ldloc pairs
    ldc.i4.1
    ldelema Pair
    ldc.i4.s 42
    stfld int32 Pair::a
    ldloc pairs
    ldc.i4.1
    callvirt instance object [System.Private.CoreLib]System.Array::GetValue(int32)
    stloc v1
    ldloc pairs
    ldc.i4.1
    callvirt instance object [System.Private.CoreLib]System.Array::GetValue(int32)
    stloc v2
    ldloc v1
    ldloc v2
    ceq
    ldc.i4.0
    ceq
    ldloc v1
    unbox Pair
    ldfld int32 Pair::a
    ldc.i4.s 42
    ceq
    and
    ldstr "values"
    call void Program::Check(bool, string)
    // A string into object[], an int widened into long[], a struct into Pair[].
    ldc.i4.2
    newarr [System.Private.CoreLib]System.Object
    stloc objects
    ldc.i4.1
    newarr [System.Private.CoreLib]System.Int64
    stloc longs
    ldloc objects
    ldstr "kept"
    ldc.i4.1
    call int32 Program::TrySetValue(class [System.Private.CoreLib]System.Array, object, int32)
    ldloc longs
    ldc.i4.s -5
    box [System.Private.CoreLib]System.Int32
    ldc.i4.0
    call int32 Program::TrySetValue(class [System.Private.CoreLib]System.Array, object, int32)
    or
    ldloc pairs
    ldloc pairs
    ldc.i4.1
    ldelem Pair
    box Pair
    ldc.i4.0
    call int32 Program::TrySetValue(class [System.Private.CoreLib]System.Array, object, int32)
    or
    ldc.i4.0
    ceq
    ldloc objects
    ldc.i4.1
    ldelem.ref
    ldstr "kept"
    ceq
    and
    ldloc longs
    ldc.i4.0
    ldelem.i8
    ldc.i8 -5
    ceq
    and
    ldloc pairs
    ldc.i4.0
    ldelema Pair
    ldfld int32 Pair::a
    ldc.i4.s 42
    ceq
    and
    ldstr "set values"
    call void Program::Check(bool, string)
    // A long does not narrow into int[]; the element keeps its value.
    ldc.i4.1
    newarr [System.Private.CoreLib]System.Int32
    stloc ints
    ldloc ints
    ldc.i8 5
    box [System.Private.CoreLib]System.Int64
    ldc.i4.0
    call int32 Program::TrySetValue(class [System.Private.CoreLib]System.Array, object, int32)
    ldc.i4.1
    ceq
    ldloc ints
    ldc.i4.0
    ldelem.i4
    ldc.i4.0
    ceq
    and
    ldstr "narrowing store refused"
    call void Program::Check(bool, string)
    ldloc objects
    ldnull
    ldc.i4.2
    call int32 Program::TrySetValue(class [System.Private.CoreLib]System.Array, object, int32)
    ldloc objects
    ldnull
    ldc.i4.m1
    call int32 Program::TrySetValue(class [System.Private.CoreLib]System.Array, object, int32)
    and
    ldc.i4.2
    ceq
    ldstr "store past the end refused"
    call void Program::Check(bool, string)
    ldloc pairs
    callvirt instance void [System.Private.CoreLib]System.Array::Initialize()
    ldloc pairs
    ldc.i4.0
    ldelema Pair
    ldfld int32 Pair::a
    ldc.i4.s 77
    ceq
    ldloc pairs
    ldc.i4.1
    ldelema Pair
    ldfld int32 Pair::a
    ldc.i4.s 77
    ceq
    and
    ldstr "initialize"
    call void Program::Check(bool, string)

    ldloc n
    call int32 [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::GetHashCode(object)
    ldloc n
    call int32 [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::GetHashCode(object)
    ceq
    ldnull
    call int32 [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::GetHashCode(object)
    ldc.i4.0
    ceq
    and
    ldstr "identity hash"
    call void Program::Check(bool, string)

    ldc.i4.s 12
    box [System.Private.CoreLib]System.Int32
    stloc boxed
    ldloc boxed
    call object [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::GetObjectValue(object)
    stloc v1
    ldloc v1
    ldloc boxed
    ceq
    ldc.i4.0
    ceq
    ldloc v1
    unbox.any [System.Private.CoreLib]System.Int32
    ldc.i4.s 12
    ceq
    and
    ldloc n
    call object [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::GetObjectValue(object)
    ldloc n
    ceq
    and
    ldstr "object value"
    call void Program::Check(bool, string)

    ldc.i4.s 23
    call void [System.Private.CoreLib]System.Environment::set_ExitCode(int32)
    call int32 [System.Private.CoreLib]System.Environment::get_ExitCode()
    ldc.i4.s 23
    ceq
    ldstr "exit code"
    call void Program::Check(bool, string)
    ldc.i4.0
    call void [System.Private.CoreLib]System.Environment::set_ExitCode(int32)

    call class [System.Private.CoreLib]System.Reflection.Assembly [System.Private.CoreLib]System.Reflection.Assembly::GetExecutingAssembly()
    stloc here
    ldloc here
    brfalse.s no_assembly
    ldloc here
    call class [System.Private.CoreLib]System.Reflection.Assembly [System.Private.CoreLib]System.Reflection.Assembly::GetEntryAssembly()
    ceq
    ldloc here
    call class [System.Private.CoreLib]System.Reflection.Assembly Program::Caller()
    ceq
    and
    br.s assemblies
  no_assembly:
    ldc.i4.0
  assemblies:
    ldstr "assemblies"
    call void Program::Check(bool, string)
    ldc.i4.0
    ret
  }
}
