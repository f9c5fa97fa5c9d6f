// Vectors through the generic collection interfaces: an int32[] as IList<int32>
// (indexer read and write, Count, IsReadOnly, Contains, IndexOf, CopyTo,
// enumeration), the calls that would change its size refused with
// NotSupportedException and an index past the end with
// ArgumentOutOfRangeException; a string[] as IReadOnlyList<object> and as
// IList<string>.
// expect-exit: 0
// expect-stdout: get_Item ok
// expect-stdout: set_Item ok
// expect-stdout: Count ok
// expect-stdout: IsReadOnly ok
// expect-stdout: Contains ok
// expect-stdout: IndexOf ok
// expect-stdout: CopyTo ok
// expect-stdout: enumeration ok
// expect-stdout: Add refused ok
// expect-stdout: RemoveAt refused ok
// expect-stdout: index past the end ok
// expect-stdout: read-only list of objects ok
// expect-stdout: list of strings ok
.assembly extern System.Private.CoreLib {}
.assembly ArrayInterfaces {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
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

  .method private hidebysig static class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<int32> Numbers() cil managed {
    .locals init (int32[] a)
    ldc.i4.3
    newarr [System.Private.CoreLib]System.Int32
    stloc.0
    ldloc.0
    ldc.i4.0
    ldc.i4.1
    stelem.i4
    ldloc.0
    ldc.i4.1
    ldc.i4.2
    stelem.i4
    ldloc.0
    ldc.i4.2
    ldc.i4.3
    stelem.i4
    ldloc.0
    ret
  }

  // 1 when the call throws the exception named by `kind` (0: NotSupported, 1: ArgumentOutOfRange).
  .method private hidebysig static bool Refuses(class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<int32> l, int32 kind) cil managed {
    .locals init (bool right_kind)
    .try {
      ldarg.1
      brtrue.s past_end
      ldarg.0
      ldc.i4.4
      callvirt instance void class [System.Private.CoreLib]System.Collections.Generic.'ICollection`1'<int32>::Add(!0)
      leave.s none
    past_end:
      ldarg.0
      ldc.i4.3
      callvirt instance !0 class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<int32>::get_Item(int32)
      pop
      leave.s none
    } catch [System.Private.CoreLib]System.NotSupportedException {
      pop
      ldarg.1
      ldc.i4.0
      ceq
      stloc.0
      leave.s done
    } catch [System.Private.CoreLib]System.ArgumentOutOfRangeException {
      pop
      ldarg.1
      ldc.i4.1
      ceq
      stloc.0
      leave.s done
    }
  none:
    ldc.i4.0
    ret
  done:
    ldloc.0
    ret
  }

  .method private hidebysig static bool RemoveAtRefused(class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<int32> l) cil managed {
    .try {
      ldarg.0
      ldc.i4.0
      callvirt instance void class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<int32>::RemoveAt(int32)
      leave.s none
    } catch [System.Private.CoreLib]System.NotSupportedException {
      pop
      leave.s refused
    }
  none:
    ldc.i4.0
    ret
  refused:
    ldc.i4.1
    ret
  }

  .method private hidebysig static int32 Sum(class [System.Private.CoreLib]System.Collections.Generic.'IEnumerable`1'<int32> items) cil managed {
    .locals init (class [System.Private.CoreLib]System.Collections.Generic.'IEnumerator`1'<int32> e, int32 sum)
    ldarg.0
    callvirt instance class [System.Private.CoreLib]System.Collections.Generic.'IEnumerator`1'<!0> class [System.Private.CoreLib]System.Collections.Generic.'IEnumerable`1'<int32>::GetEnumerator()
    stloc.0
  loop:
    ldloc.0
    callvirt instance bool [System.Private.CoreLib]System.Collections.IEnumerator::MoveNext()
    brfalse.s done
    ldloc.1
    ldloc.0
    callvirt instance !0 class [System.Private.CoreLib]System.Collections.Generic.'IEnumerator`1'<int32>::get_Current()
    add
    stloc.1
    br.s loop
  done:
    ldloc.1
    ret
  }

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<int32> l, int32[] copy,
                  string[] words, class [System.Private.CoreLib]System.Collections.Generic.'IReadOnlyList`1'<object> objects)
    call class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<int32> Program::Numbers()
    stloc.0

    ldloc.0
    ldc.i4.1
    callvirt instance !0 class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<int32>::get_Item(int32)
    ldc.i4.2
    ceq
    ldstr "get_Item"
    call void Program::Check(bool, string)

    ldloc.0
    ldc.i4.0
    ldc.i4.s 10
    callvirt instance void class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<int32>::set_Item(int32, !0)
    ldloc.0
    castclass int32[]
    ldc.i4.0
    ldelem.i4
    ldc.i4.s 10
    ceq
    ldstr "set_Item"
    call void Program::Check(bool, string)

    ldloc.0
    callvirt instance int32 class [System.Private.CoreLib]System.Collections.Generic.'ICollection`1'<int32>::get_Count()
    ldc.i4.3
    ceq
    ldstr "Count"
    call void Program::Check(bool, string)

    ldloc.0
    callvirt instance bool class [System.Private.CoreLib]System.Collections.Generic.'ICollection`1'<int32>::get_IsReadOnly()
    ldstr "IsReadOnly"
    call void Program::Check(bool, string)

    ldloc.0
    ldc.i4.3
    callvirt instance bool class [System.Private.CoreLib]System.Collections.Generic.'ICollection`1'<int32>::Contains(!0)
    ldloc.0
    ldc.i4.7
    callvirt instance bool class [System.Private.CoreLib]System.Collections.Generic.'ICollection`1'<int32>::Contains(!0)
    ldc.i4.0
    ceq
    and
    ldstr "Contains"
    call void Program::Check(bool, string)

    ldloc.0
    ldc.i4.3
    callvirt instance int32 class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<int32>::IndexOf(!0)
    ldc.i4.2
    ceq
    ldloc.0
    ldc.i4.1
    callvirt instance int32 class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<int32>::IndexOf(!0)
    ldc.i4.m1
    ceq
    and
    ldstr "IndexOf"
    call void Program::Check(bool, string)

    ldc.i4.5
    newarr [System.Private.CoreLib]System.Int32
    stloc.1
    ldloc.0
    ldloc.1
    ldc.i4.1
    callvirt instance void class [System.Private.CoreLib]System.Collections.Generic.'ICollection`1'<int32>::CopyTo(!0[], int32)
    ldloc.1
    ldc.i4.1
    ldelem.i4
    ldc.i4.s 10
    ceq
    ldloc.1
    ldc.i4.3
    ldelem.i4
    ldc.i4.3
    ceq
    and
    ldloc.1
    ldc.i4.4
    ldelem.i4
    ldc.i4.0
    ceq
    and
    ldstr "CopyTo"
    call void Program::Check(bool, string)

    ldloc.0
    call int32 Program::Sum(class [System.Private.CoreLib]System.Collections.Generic.'IEnumerable`1'<int32>)
    ldc.i4.s 15
    ceq
    ldstr "enumeration"
    call void Program::Check(bool, string)

    ldloc.0
    ldc.i4.0
    call bool Program::Refuses(class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<int32>, int32)
    ldstr "Add refused"
    call void Program::Check(bool, string)

    ldloc.0
    call bool Program::RemoveAtRefused(class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<int32>)
    ldstr "RemoveAt refused"
    call void Program::Check(bool, string)

    ldloc.0
    ldc.i4.1
    call bool Program::Refuses(class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<int32>, int32)
    ldstr "index past the end"
    call void Program::Check(bool, string)

    ldc.i4.2
    newarr [System.Private.CoreLib]System.String
    stloc.2
    ldloc.2
    ldc.i4.0
    ldstr "first"
    stelem.ref
    ldloc.2
    ldc.i4.1
    ldstr "second"
    stelem.ref
    ldloc.2
    castclass class [System.Private.CoreLib]System.Collections.Generic.'IReadOnlyList`1'<object>
    stloc.3
    ldloc.3
    callvirt instance int32 class [System.Private.CoreLib]System.Collections.Generic.'IReadOnlyCollection`1'<object>::get_Count()
    ldc.i4.2
    ceq
    ldloc.3
    ldc.i4.1
    callvirt instance !0 class [System.Private.CoreLib]System.Collections.Generic.'IReadOnlyList`1'<object>::get_Item(int32)
    ldstr "second"
    callvirt instance bool [System.Private.CoreLib]System.Object::Equals(object)
    and
    ldstr "read-only list of objects"
    call void Program::Check(bool, string)

    ldloc.2
    ldstr "second"
    callvirt instance bool class [System.Private.CoreLib]System.Collections.Generic.'ICollection`1'<string>::Contains(!0)
    ldloc.2
    ldstr "third"
    callvirt instance int32 class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<string>::IndexOf(!0)
    ldc.i4.m1
    ceq
    and
    ldstr "list of strings"
    call void Program::Check(bool, string)
    ldc.i4.0
    ret
  }
}
