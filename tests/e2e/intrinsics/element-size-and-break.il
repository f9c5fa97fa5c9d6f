// Array.GetElementSize, read from the array's class by the JIT, against the
// same member called through a function pointer (its plain body): one byte
// for bool and byte, two for char, four for int, eight for long (also as a
// 2×3 array), a pointer's for strings, twelve for a struct of three ints
// and one for an enum over a byte, empty arrays included; a null array
// throws NullReferenceException both ways. Debugger.Break, in line and
// plain, returns without a debugger attached.
// expect-exit: 0
// expect-stdout: sizes ok
// expect-stdout: null ok
// expect-stdout: break ok
.assembly extern System.Private.CoreLib {}
.assembly ElementSizeAndBreak {}
.class public sequential ansi sealed beforefieldinit Triple extends [System.Private.CoreLib]System.ValueType {
  .field public int32 A
  .field public int32 B
  .field public int32 C
}
.class public auto ansi sealed Small extends [System.Private.CoreLib]System.Enum {
  .field public specialname rtspecialname uint8 value__
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Report(string name, int32 bad) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brtrue.s BAD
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

  // 0 when the element size of `a` is `size` in line and plain.
  .method public hidebysig static int32 Size(class [System.Private.CoreLib]System.Array a, int32 size) cil managed {
    ldarg.0
    callvirt instance int32 [System.Private.CoreLib]System.Array::GetElementSize()
    ldarg.1
    bne.un.s BAD
    ldarg.0
    ldftn instance int32 [System.Private.CoreLib]System.Array::GetElementSize()
    calli instance int32 ()
    ldarg.1
    bne.un.s BAD
    ldc.i4.0
    ret
  BAD:
    ldc.i4.1
    ret
  }

  .method public hidebysig static int32 Sizes() cil managed {
    ldc.i4.3
    newarr [System.Private.CoreLib]System.Boolean
    ldc.i4.1
    call int32 Program::Size(class [System.Private.CoreLib]System.Array, int32)
    ldc.i4.0
    newarr [System.Private.CoreLib]System.Byte
    ldc.i4.1
    call int32 Program::Size(class [System.Private.CoreLib]System.Array, int32)
    or
    ldc.i4.2
    newarr [System.Private.CoreLib]System.Char
    ldc.i4.2
    call int32 Program::Size(class [System.Private.CoreLib]System.Array, int32)
    or
    ldc.i4.5
    newarr [System.Private.CoreLib]System.Int32
    ldc.i4.4
    call int32 Program::Size(class [System.Private.CoreLib]System.Array, int32)
    or
    ldc.i4.1
    newarr [System.Private.CoreLib]System.Int64
    ldc.i4.8
    call int32 Program::Size(class [System.Private.CoreLib]System.Array, int32)
    or
    ldc.i4.2
    ldc.i4.3
    newobj instance void int64[,]::.ctor(int32, int32)
    ldc.i4.8
    call int32 Program::Size(class [System.Private.CoreLib]System.Array, int32)
    or
    ldc.i4.0
    newarr [System.Private.CoreLib]System.String
    sizeof native int
    call int32 Program::Size(class [System.Private.CoreLib]System.Array, int32)
    or
    ldc.i4.4
    newarr Triple
    ldc.i4.s 12
    call int32 Program::Size(class [System.Private.CoreLib]System.Array, int32)
    or
    ldc.i4.4
    newarr Small
    ldc.i4.1
    call int32 Program::Size(class [System.Private.CoreLib]System.Array, int32)
    or
    ret
  }

  // 1 when GetElementSize of null, in line or plain, throws
  // NullReferenceException, else 0.
  .method public hidebysig static int32 Throws(bool plain) cil managed {
    .try {
      ldarg.0
      brtrue.s PLAIN
      ldnull
      callvirt instance int32 [System.Private.CoreLib]System.Array::GetElementSize()
      pop
      leave.s MISSED
    PLAIN:
      ldnull
      ldftn instance int32 [System.Private.CoreLib]System.Array::GetElementSize()
      calli instance int32 ()
      pop
      leave.s MISSED
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      leave.s CAUGHT
    }
  CAUGHT:
    ldc.i4.1
    ret
  MISSED:
    ldc.i4.0
    ret
  }

  .method public hidebysig static int32 NullArray() cil managed {
    ldc.i4.0
    call int32 Program::Throws(bool)
    ldc.i4.1
    call int32 Program::Throws(bool)
    and
    ldc.i4.1
    xor
    ret
  }

  .method public hidebysig static int32 Break() cil managed {
    call void [System.Private.CoreLib]System.Diagnostics.Debugger::Break()
    ldftn void [System.Private.CoreLib]System.Diagnostics.Debugger::Break()
    calli void ()
    ldc.i4.0
    ret
  }

  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    ldstr "sizes"
    call int32 Program::Sizes()
    call int32 Program::Report(string, int32)
    ldstr "null"
    call int32 Program::NullArray()
    call int32 Program::Report(string, int32)
    or
    ldstr "break"
    call int32 Program::Break()
    call int32 Program::Report(string, int32)
    or
    ret
  }
}
