// System.Numerics.Vector<T> over arrays, for lanes of 1, 2, 4 and 8 bytes
// (integers and floats): the constructor from an array (with and without a
// start index, through newobj and through a call on an address) and CopyTo
// (with and without a start index), on a table of array lengths (null, empty,
// one lane short, exact, longer) and start indexes (negative, int.MinValue,
// int.MaxValue, the last start that fits, one past it, the length). Each
// case must end as the library's checks say, worked out here on their own:
// NullReferenceException for a null array; ArgumentOutOfRangeException for a
// start outside the array, and in the constructor for too few elements;
// ArgumentException in CopyTo for too few elements. A built vector must hold
// the array's bytes from the start; CopyTo must write the vector's 16 bytes
// at the start and nothing else (nothing at all when it throws). The JIT
// writes these members as vector instructions, the interpreter runs the
// bodies; both must meet the same expectations. The indexer reads every
// lane and refuses indexes outside them with ArgumentOutOfRangeException.
// Then the int/float lane
// conversions (truncating, NaN and out-of-range to int.MinValue) expanded
// against their bodies through a delegate, and Vector256<T>'s constants.
// rows: plain gc-debug no-inline interp interp-optimised cpu-baseline
// expect-exit: 0
// expect-stdout: arrays ok
// expect-stdout: conversions ok
// expect-stdout: wide counts ok
.assembly extern System.Private.CoreLib {}
.assembly NumericsVectorArrays {}
.class public auto ansi sealed ToInt extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>) runtime managed {}
}
.class public auto ansi sealed ToSingle extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>) runtime managed {}
}
.class public auto ansi sealed ToInt128 extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>) runtime managed {}
}
.class public auto ansi sealed ToSingle128 extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>) runtime managed {}
}
.class public auto ansi sealed Number extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object 'object', native int 'method') runtime managed {}
  .method public hidebysig newslot virtual instance int32 Invoke() runtime managed {}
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
  .method public hidebysig static void WriteNumber(int32 n) cil managed {
    ldarg.0
    ldc.i4.0
    bge.s POSITIVE
    ldstr "-"
    call void Vexa.TestHost::Write(string)
    ldarg.0
    neg
    starg.s n
    ldarg.0
    ldc.i4.0
    bge.s POSITIVE
    ldstr "2147483648"
    call void Vexa.TestHost::Write(string)
    ret
  POSITIVE:
    ldarg.0
    ldc.i4.s 10
    blt.s DIGIT
    ldarg.0
    ldc.i4.s 10
    div
    call void Program::WriteNumber(int32)
  DIGIT:
    ldc.i4.s 10
    newarr [System.Private.CoreLib]System.String
    dup ldc.i4.0 ldstr "0" stelem.ref
    dup ldc.i4.1 ldstr "1" stelem.ref
    dup ldc.i4.2 ldstr "2" stelem.ref
    dup ldc.i4.3 ldstr "3" stelem.ref
    dup ldc.i4.4 ldstr "4" stelem.ref
    dup ldc.i4.5 ldstr "5" stelem.ref
    dup ldc.i4.6 ldstr "6" stelem.ref
    dup ldc.i4.7 ldstr "7" stelem.ref
    dup ldc.i4.8 ldstr "8" stelem.ref
    dup ldc.i4.s 9 ldstr "9" stelem.ref
    ldarg.0
    ldc.i4.s 10
    rem
    ldelem.ref
    call void Vexa.TestHost::Write(string)
    ret
  }
  .method public hidebysig static void Fail(string what, string how, int32 length, int32 index) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ldstr " at length "
    call void Vexa.TestHost::Write(string)
    ldarg.2
    call void Program::WriteNumber(int32)
    ldstr ", start "
    call void Vexa.TestHost::Write(string)
    ldarg.3
    call void Program::WriteNumber(int32)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
  // The pattern byte i of an array or vector: distinct per seed and place.
  .method public hidebysig static uint8 Pattern(int32 i, int32 seed) cil managed {
    ldarg.0
    ldarg.1
    mul
    ldc.i4.s 11
    add
    conv.u1
    ret
  }
  .method public hidebysig static void Fill(uint8* p, int32 n, int32 seed) cil managed {
    .locals init (int32 i)
  LOOP:
    ldloc.0
    ldarg.1
    bge.s DONE
    ldarg.0
    ldloc.0
    add
    ldloc.0
    ldarg.2
    call uint8 Program::Pattern(int32, int32)
    stind.i1
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s LOOP
  DONE:
    ret
  }
  // How an action ended: 0 it ran, 1 NullReferenceException,
  // 2 ArgumentOutOfRangeException, 3 ArgumentException, 4 anything else.
  .method public hidebysig static int32 Build<T>(!!T[] a, int32 index, bool withIndex, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>& v) cil managed {
    .locals init (int32 how)
    .try {
      ldarg.2
      brfalse.s WHOLE
      ldarg.3
      ldarg.0
      ldarg.1
      call instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::.ctor(!0[], int32)
      leave.s DONE
    WHOLE:
      ldarg.3
      ldarg.0
      newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::.ctor(!0[])
      stobj valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldc.i4.1
      stloc.0
      leave.s DONE
    } catch [System.Private.CoreLib]System.ArgumentOutOfRangeException {
      pop
      ldc.i4.2
      stloc.0
      leave.s DONE
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      ldc.i4.3
      stloc.0
      leave.s DONE
    } catch [System.Private.CoreLib]System.Exception {
      pop
      ldc.i4.4
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }
  .method public hidebysig static int32 Copy<T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T> v, !!T[] a, int32 index, bool withIndex) cil managed {
    .locals init (int32 how)
    .try {
      ldarg.3
      brfalse.s WHOLE
      ldarga.s v
      ldarg.1
      ldarg.2
      call instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::CopyTo(!0[], int32)
      leave.s DONE
    WHOLE:
      ldarga.s v
      ldarg.1
      call instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::CopyTo(!0[])
      leave.s DONE
    } catch [System.Private.CoreLib]System.NullReferenceException {
      pop
      ldc.i4.1
      stloc.0
      leave.s DONE
    } catch [System.Private.CoreLib]System.ArgumentOutOfRangeException {
      pop
      ldc.i4.2
      stloc.0
      leave.s DONE
    } catch [System.Private.CoreLib]System.ArgumentException {
      pop
      ldc.i4.3
      stloc.0
      leave.s DONE
    } catch [System.Private.CoreLib]System.Exception {
      pop
      ldc.i4.4
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }
  // The ending the library's checks give (length -1 stands for null).
  .method public hidebysig static int32 ExpectBuild(int32 length, int32 index, int32 lanes) cil managed {
    ldarg.0
    ldc.i4.0
    bge.s HAVE
    ldc.i4.1
    ret
  HAVE:
    ldarg.1
    ldc.i4.0
    blt.s OUT
    ldarg.0
    ldarg.1
    sub
    ldarg.2
    blt.s OUT
    ldc.i4.0
    ret
  OUT:
    ldc.i4.2
    ret
  }
  .method public hidebysig static int32 ExpectCopy(int32 length, int32 index, int32 lanes) cil managed {
    ldarg.0
    ldc.i4.0
    bge.s HAVE
    ldc.i4.1
    ret
  HAVE:
    ldarg.1
    ldc.i4.0
    blt.s OUT
    ldarg.1
    ldarg.0
    bge.s OUT
    ldarg.0
    ldarg.1
    sub
    ldarg.2
    blt.s SHORT
    ldc.i4.0
    ret
  OUT:
    ldc.i4.2
    ret
  SHORT:
    ldc.i4.3
    ret
  }
  // One constructor case: 0 when it ends as expected with the right lanes.
  .method public hidebysig static int32 BuildCase<T>(string what, int32 length, int32 index, bool withIndex) cil managed {
    .locals init (!!T[] a, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T> v, int32 how, int32 start,
                  !!T& pinned p, int32 i)
    ldarg.2
    stloc.3
    ldarg.3
    brtrue.s STARTED
    ldc.i4.0
    stloc.3
  STARTED:
    ldarg.1
    ldc.i4.0
    blt.s MADE
    ldarg.1
    newarr !!T
    stloc.0
    ldarg.1
    brfalse.s MADE
    ldloc.0
    ldc.i4.0
    ldelema !!T
    stloc.s p
    ldloc.s p
    conv.u
    ldarg.1
    sizeof !!T
    mul
    ldc.i4.s 37
    call void Program::Fill(uint8*, int32, int32)
    ldc.i4.0
    conv.u
    stloc.s p
  MADE:
    ldloc.0
    ldloc.3
    ldarg.3
    ldloca.s v
    call int32 Program::Build<!!T>(!!0[], int32, bool, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>&)
    stloc.2
    ldloc.2
    ldarg.1
    ldloc.3
    call int32 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::get_Count()
    call int32 Program::ExpectBuild(int32, int32, int32)
    beq.s ENDED
    ldarg.0
    ldstr " constructor ends wrong"
    ldarg.1
    ldloc.3
    call void Program::Fail(string, string, int32, int32)
    ldc.i4.1
    ret
  ENDED:
    ldloc.2
    brfalse.s LANES
    ldc.i4.0
    ret
  LANES:
    // Byte i of the vector is byte start * sizeof(T) + i of the array.
    ldloc.s i
    ldc.i4.s 16
    bge.s GOOD
    ldloca.s v
    conv.u
    ldloc.s i
    add
    ldind.u1
    ldloc.3
    sizeof !!T
    mul
    ldloc.s i
    add
    ldc.i4.s 37
    call uint8 Program::Pattern(int32, int32)
    bne.un.s WRONG
    ldloc.s i
    ldc.i4.1
    add
    stloc.s i
    br.s LANES
  WRONG:
    ldarg.0
    ldstr " constructor lanes differ"
    ldarg.1
    ldloc.3
    call void Program::Fail(string, string, int32, int32)
    ldc.i4.1
    ret
  GOOD:
    ldc.i4.0
    ret
  }
  // One CopyTo case: 0 when it ends as expected and the array holds the
  // vector's bytes from the start (when it ran) and its own elsewhere.
  .method public hidebysig static int32 CopyCase<T>(string what, int32 length, int32 index, bool withIndex) cil managed {
    .locals init (!!T[] a, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T> v, int32 how, int32 start,
                  !!T& pinned p, int32 i, int32 at, uint8 want)
    ldarg.2
    stloc.3
    ldarg.3
    brtrue.s STARTED
    ldc.i4.0
    stloc.3
  STARTED:
    ldloca.s v
    conv.u
    ldc.i4.s 16
    ldc.i4.s 53
    call void Program::Fill(uint8*, int32, int32)
    ldarg.1
    ldc.i4.0
    blt.s MADE
    ldarg.1
    newarr !!T
    stloc.0
    ldarg.1
    brfalse.s MADE
    ldloc.0
    ldc.i4.0
    ldelema !!T
    stloc.s p
    ldloc.s p
    conv.u
    ldarg.1
    sizeof !!T
    mul
    ldc.i4.s 37
    call void Program::Fill(uint8*, int32, int32)
    ldc.i4.0
    conv.u
    stloc.s p
  MADE:
    ldloc.1
    ldloc.0
    ldloc.3
    ldarg.3
    call int32 Program::Copy<!!T>(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!0>, !!0[], int32, bool)
    stloc.2
    ldloc.2
    ldarg.1
    ldloc.3
    call int32 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::get_Count()
    call int32 Program::ExpectCopy(int32, int32, int32)
    beq.s ENDED
    ldarg.0
    ldstr " CopyTo ends wrong"
    ldarg.1
    ldloc.3
    call void Program::Fail(string, string, int32, int32)
    ldc.i4.1
    ret
  ENDED:
    ldarg.1
    ldc.i4.0
    bgt.s BYTES
    ldc.i4.0
    ret
  BYTES:
    ldloc.0
    ldc.i4.0
    ldelema !!T
    stloc.s p
  NEXT:
    ldloc.s i
    ldarg.1
    sizeof !!T
    mul
    bge.s GOOD
    // at = i - start * sizeof(T): inside [0, 16) the vector's byte, else the array's own.
    ldloc.s i
    ldloc.3
    sizeof !!T
    mul
    sub
    stloc.s at
    ldloc.s i
    ldc.i4.s 37
    call uint8 Program::Pattern(int32, int32)
    stloc.s want
    ldloc.2
    brtrue.s COMPARE
    ldloc.s at
    ldc.i4.0
    blt.s COMPARE
    ldloc.s at
    ldc.i4.s 16
    bge.s COMPARE
    ldloc.s at
    ldc.i4.s 53
    call uint8 Program::Pattern(int32, int32)
    stloc.s want
  COMPARE:
    ldloc.s p
    conv.u
    ldloc.s i
    add
    ldind.u1
    ldloc.s want
    bne.un.s WRONG
    ldloc.s i
    ldc.i4.1
    add
    stloc.s i
    br.s NEXT
  WRONG:
    ldarg.0
    ldstr " CopyTo leaves the array wrong"
    ldarg.1
    ldloc.3
    call void Program::Fail(string, string, int32, int32)
    ldc.i4.1
    ret
  GOOD:
    ldc.i4.0
    ret
  }
  // How reading lane `index` of a vector ends (codes as Build's); the lane
  // read must be byte index * sizeof(T) of the pattern the vector holds.
  .method public hidebysig static int32 Read<T>(int32 index) cil managed {
    .locals init (int32 how, valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T> v, !!T lane)
    ldloca.s v
    conv.u
    ldc.i4.s 16
    ldc.i4.s 29
    call void Program::Fill(uint8*, int32, int32)
    .try {
      ldloca.s v
      ldarg.0
      call instance !0 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::get_Item(int32)
      stloc.2
      leave.s READ
    } catch [System.Private.CoreLib]System.ArgumentOutOfRangeException {
      pop
      ldc.i4.2
      stloc.0
      leave.s DONE
    } catch [System.Private.CoreLib]System.Exception {
      pop
      ldc.i4.4
      stloc.0
      leave.s DONE
    }
  READ:
    ldloca.s lane
    conv.u
    ldind.u1
    ldarg.0
    sizeof !!T
    mul
    ldc.i4.s 29
    call uint8 Program::Pattern(int32, int32)
    beq.s DONE
    ldc.i4.5
    stloc.0
  DONE:
    ldloc.0
    ret
  }
  // The indexer reads every lane and refuses every index outside them with
  // ArgumentOutOfRangeException.
  .method public hidebysig static int32 Indexes<T>(string what) cil managed {
    .locals init (int32 bad, int32 lanes, int32 i, int32 want)
    call int32 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::get_Count()
    stloc.1
    ldc.i4 0x80000000
    stloc.2
  NEXT:
    ldc.i4.0
    stloc.3
    ldloc.2
    ldc.i4.0
    blt.s OUT
    ldloc.2
    ldloc.1
    blt.s CHECK
  OUT:
    ldc.i4.2
    stloc.3
  CHECK:
    ldloc.2
    call int32 Program::Read<!!T>(int32)
    ldloc.3
    beq.s STEP
    ldarg.0
    ldstr " indexer ends wrong"
    ldloc.1
    ldloc.2
    call void Program::Fail(string, string, int32, int32)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  STEP:
    // int.MinValue, then -2 .. lanes + 1, then int.MaxValue.
    ldloc.2
    ldc.i4 0x7FFFFFFF
    beq.s DONE
    ldloc.2
    ldc.i4 0x80000000
    bne.un.s STEP_ONE
    ldc.i4.s -2
    stloc.2
    br.s NEXT
  STEP_ONE:
    ldloc.2
    ldloc.1
    ldc.i4.1
    add
    bne.un.s INCREMENT
    ldc.i4 0x7FFFFFFF
    stloc.2
    br.s NEXT
  INCREMENT:
    ldloc.2
    ldc.i4.1
    add
    stloc.2
    br.s NEXT
  DONE:
    ldloc.0
    ret
  }
  // Every length of the table with every start of the table, both members,
  // with and without the start argument.
  .method public hidebysig static int32 Arrays<T>(string what) cil managed {
    .locals init (int32 bad, int32 lanes, int32[] lengths, int32[] starts, int32 li, int32 si, int32 length)
    call int32 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<!!T>::get_Count()
    stloc.1
    ldc.i4.6
    newarr [System.Private.CoreLib]System.Int32
    stloc.2
    ldloc.2 ldc.i4.0 ldc.i4.m1 stelem.i4
    ldloc.2 ldc.i4.1 ldc.i4.0 stelem.i4
    ldloc.2 ldc.i4.2 ldloc.1 ldc.i4.1 sub stelem.i4
    ldloc.2 ldc.i4.3 ldloc.1 stelem.i4
    ldloc.2 ldc.i4.4 ldloc.1 ldc.i4.3 add stelem.i4
    ldloc.2 ldc.i4.5 ldloc.1 ldc.i4.2 mul ldc.i4.1 add stelem.i4
  LENGTH:
    ldloc.s li
    ldloc.2
    ldlen
    conv.i4
    bge DONE
    ldloc.2
    ldloc.s li
    ldelem.i4
    stloc.s length
    ldc.i4.s 11
    newarr [System.Private.CoreLib]System.Int32
    stloc.3
    ldloc.3 ldc.i4.0 ldc.i4.0 stelem.i4
    ldloc.3 ldc.i4.1 ldc.i4.1 stelem.i4
    ldloc.3 ldc.i4.2 ldc.i4.3 stelem.i4
    ldloc.3 ldc.i4.3 ldloc.1 stelem.i4
    ldloc.3 ldc.i4.4 ldc.i4.m1 stelem.i4
    ldloc.3 ldc.i4.5 ldc.i4 0x80000000 stelem.i4
    ldloc.3 ldc.i4.6 ldc.i4 0x7FFFFFFF stelem.i4
    ldloc.3 ldc.i4.7 ldloc.s length ldloc.1 sub stelem.i4
    ldloc.3 ldc.i4.8 ldloc.s length ldloc.1 sub ldc.i4.1 add stelem.i4
    ldloc.3 ldc.i4.s 9 ldloc.s length ldc.i4.1 sub stelem.i4
    ldloc.3 ldc.i4.s 10 ldloc.s length stelem.i4
    // Without a start argument (the start is 0).
    ldarg.0
    ldloc.s length
    ldc.i4.0
    ldc.i4.0
    call int32 Program::BuildCase<!!T>(string, int32, int32, bool)
    ldarg.0
    ldloc.s length
    ldc.i4.0
    ldc.i4.0
    call int32 Program::CopyCase<!!T>(string, int32, int32, bool)
    add
    ldloc.0
    add
    stloc.0
    ldc.i4.0
    stloc.s si
  START:
    ldloc.s si
    ldloc.3
    ldlen
    conv.i4
    bge.s STARTS_DONE
    ldarg.0
    ldloc.s length
    ldloc.3
    ldloc.s si
    ldelem.i4
    ldc.i4.1
    call int32 Program::BuildCase<!!T>(string, int32, int32, bool)
    ldarg.0
    ldloc.s length
    ldloc.3
    ldloc.s si
    ldelem.i4
    ldc.i4.1
    call int32 Program::CopyCase<!!T>(string, int32, int32, bool)
    add
    ldloc.0
    add
    stloc.0
    ldloc.s si
    ldc.i4.1
    add
    stloc.s si
    br.s START
  STARTS_DONE:
    ldloc.s li
    ldc.i4.1
    add
    stloc.s li
    br LENGTH
  DONE:
    ldarg.0
    call int32 Program::Indexes<!!T>(string)
    ldloc.0
    add
    ret
  }
  .method public hidebysig static int32 AllArrays() cil managed {
    .locals init (int32 bad)
    ldstr "byte"
    call int32 Program::Arrays<uint8>(string)
    ldstr "short"
    call int32 Program::Arrays<int16>(string)
    add
    ldstr "int"
    call int32 Program::Arrays<int32>(string)
    add
    ldstr "float"
    call int32 Program::Arrays<float32>(string)
    add
    ldstr "long"
    call int32 Program::Arrays<int64>(string)
    add
    ldstr "double"
    call int32 Program::Arrays<float64>(string)
    add
    ldstr "nint"
    call int32 Program::Arrays<native int>(string)
    add
    stloc.0
    ldstr "arrays"
    ldloc.0
    call int32 Program::Report(string, int32)
    ret
  }
  // 1 (and the case named) unless the two 16-byte values are the same.
  .method public hidebysig static int32 Differ(string what, uint8* got, uint8* want) cil managed {
    ldarg.1
    ldind.i8
    ldarg.2
    ldind.i8
    bne.un.s BAD
    ldarg.1
    ldc.i4.8
    add
    ldind.i8
    ldarg.2
    ldc.i4.8
    add
    ldind.i8
    bne.un.s BAD
    ldc.i4.0
    ret
  BAD:
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldstr " differs\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.1
    ret
  }
  // The four conversions, expanded and through a delegate to the same
  // member (never expanded), on the 4-lane groups of a table of floats and
  // of ints.
  .method public hidebysig static int32 Conversions() cil managed {
    .locals init (int32 bad, float32[] floats, int32[] ints, int32 i,
                  valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> f,
                  valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> n,
                  valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> n2,
                  valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> f2,
                  class ToInt toInt, class ToSingle toSingle, class ToInt128 toInt128, class ToSingle128 toSingle128,
                  valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> m,
                  valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> m2,
                  valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> g,
                  valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> g2)
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> [System.Private.CoreLib]System.Numerics.Vector::ConvertToInt32(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>)
    newobj instance void ToInt::.ctor(object, native int)
    stloc.s toInt
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> [System.Private.CoreLib]System.Numerics.Vector::ConvertToSingle(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>)
    newobj instance void ToSingle::.ctor(object, native int)
    stloc.s toSingle
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConvertToInt32(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
    newobj instance void ToInt128::.ctor(object, native int)
    stloc.s toInt128
    ldnull
    ldftn valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConvertToSingle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    newobj instance void ToSingle128::.ctor(object, native int)
    stloc.s toSingle128
    ldc.i4.s 16
    newarr [System.Private.CoreLib]System.Single
    stloc.1
    // NaN, -NaN, +-0, +-infinity, +-2.5, +-1.5, 0.49999997, the largest
    // float below 2^31, 2^31, -2^31, the float below -2^31, a denormal.
    ldloc.1 ldc.i4.0 ldc.r4 (00 00 C0 7F) stelem.r4
    ldloc.1 ldc.i4.1 ldc.r4 (00 00 C0 FF) stelem.r4
    ldloc.1 ldc.i4.2 ldc.r4 (00 00 00 00) stelem.r4
    ldloc.1 ldc.i4.3 ldc.r4 (00 00 00 80) stelem.r4
    ldloc.1 ldc.i4.4 ldc.r4 (00 00 80 7F) stelem.r4
    ldloc.1 ldc.i4.5 ldc.r4 (00 00 80 FF) stelem.r4
    ldloc.1 ldc.i4.6 ldc.r4 2.5 stelem.r4
    ldloc.1 ldc.i4.7 ldc.r4 -2.5 stelem.r4
    ldloc.1 ldc.i4.8 ldc.r4 1.5 stelem.r4
    ldloc.1 ldc.i4.s 9 ldc.r4 -1.5 stelem.r4
    ldloc.1 ldc.i4.s 10 ldc.r4 (FF FF FF 3E) stelem.r4
    ldloc.1 ldc.i4.s 11 ldc.r4 2147483520 stelem.r4
    ldloc.1 ldc.i4.s 12 ldc.r4 2147483648 stelem.r4
    ldloc.1 ldc.i4.s 13 ldc.r4 -2147483648 stelem.r4
    ldloc.1 ldc.i4.s 14 ldc.r4 -2147483904 stelem.r4
    ldloc.1 ldc.i4.s 15 ldc.r4 (01 00 00 00) stelem.r4
    ldc.i4.s 12
    newarr [System.Private.CoreLib]System.Int32
    stloc.2
    // The bounds, odd values past 2^24 (which round), small ones.
    ldloc.2 ldc.i4.0 ldc.i4 0x80000000 stelem.i4
    ldloc.2 ldc.i4.1 ldc.i4 0x7FFFFFFF stelem.i4
    ldloc.2 ldc.i4.2 ldc.i4 16777217 stelem.i4
    ldloc.2 ldc.i4.3 ldc.i4 -16777219 stelem.i4
    ldloc.2 ldc.i4.4 ldc.i4.0 stelem.i4
    ldloc.2 ldc.i4.5 ldc.i4.m1 stelem.i4
    ldloc.2 ldc.i4.6 ldc.i4.3 stelem.i4
    ldloc.2 ldc.i4.7 ldc.i4 0x7FFFFFC0 stelem.i4
    ldloc.2 ldc.i4.8 ldc.i4 33554435 stelem.i4
    ldloc.2 ldc.i4.s 9 ldc.i4 -33554437 stelem.i4
    ldloc.2 ldc.i4.s 10 ldc.i4 123456789 stelem.i4
    ldloc.2 ldc.i4.s 11 ldc.i4.s -100 stelem.i4
  FLOATS:
    ldloc.3
    ldloc.1
    ldlen
    conv.i4
    bge INTS
    ldloca.s f
    ldloc.1
    ldloc.3
    call instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>::.ctor(!0[], int32)
    ldloc.s f
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> [System.Private.CoreLib]System.Numerics.Vector::ConvertToInt32(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>)
    stloc.s n
    ldloc.s toInt
    ldloc.s f
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> ToInt::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>)
    stloc.s n2
    ldstr "Vector.ConvertToInt32"
    ldloca.s n
    conv.u
    ldloca.s n2
    conv.u
    call int32 Program::Differ(string, uint8*, uint8*)
    ldloc.0
    add
    stloc.0
    ldloc.1
    ldloc.3
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<float32>(!!0[], int32)
    stloc.s g
    ldloc.s g
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConvertToInt32(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
    stloc.s m
    ldloc.s toInt128
    ldloc.s g
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32> ToInt128::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32>)
    stloc.s m2
    ldstr "Vector128.ConvertToInt32"
    ldloca.s m
    conv.u
    ldloca.s m2
    conv.u
    call int32 Program::Differ(string, uint8*, uint8*)
    ldloc.0
    add
    stloc.0
    ldloc.3
    ldc.i4.4
    add
    stloc.3
    br FLOATS
  INTS:
    ldc.i4.0
    stloc.3
  INT_LOOP:
    ldloc.3
    ldloc.2
    ldlen
    conv.i4
    bge CHECKED
    ldloca.s n
    ldloc.2
    ldloc.3
    call instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::.ctor(!0[], int32)
    ldloc.s n
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> [System.Private.CoreLib]System.Numerics.Vector::ConvertToSingle(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>)
    stloc.s f
    ldloc.s toSingle
    ldloc.s n
    callvirt instance valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32> ToSingle::Invoke(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>)
    stloc.s f2
    ldstr "Vector.ConvertToSingle"
    ldloca.s f
    conv.u
    ldloca.s f2
    conv.u
    call int32 Program::Differ(string, uint8*, uint8*)
    ldloc.0
    add
    stloc.0
    ldloc.2
    ldloc.3
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<!!0> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::Create<int32>(!!0[], int32)
    stloc.s m
    ldloc.s m
    call valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> [System.Private.CoreLib]System.Runtime.Intrinsics.Vector128::ConvertToSingle(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    stloc.s g
    ldloc.s toSingle128
    ldloc.s m
    callvirt instance valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<float32> ToSingle128::Invoke(valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector128`1'<int32>)
    stloc.s g2
    ldstr "Vector128.ConvertToSingle"
    ldloca.s g
    conv.u
    ldloca.s g2
    conv.u
    call int32 Program::Differ(string, uint8*, uint8*)
    ldloc.0
    add
    stloc.0
    ldloc.3
    ldc.i4.4
    add
    stloc.3
    br INT_LOOP
  CHECKED:
    // Truncation, not rounding: 2.5 and -1.5 give 2 and -1.
    ldloca.s f
    ldloc.1
    ldc.i4.4
    call instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>::.ctor(!0[], int32)
    ldloc.s f
    call valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> [System.Private.CoreLib]System.Numerics.Vector::ConvertToInt32(valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<float32>)
    stloc.s n
    ldloca.s n
    ldc.i4.2
    call instance !0 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::get_Item(int32)
    ldc.i4.2
    ceq
    ldloca.s n
    ldc.i4.1
    call instance !0 valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::get_Item(int32)
    ldc.i4 0x80000000
    ceq
    and
    brtrue.s TRUNCATES
    ldstr "ConvertToInt32 does not truncate\n"
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldc.i4.1
    add
    stloc.0
  TRUNCATES:
    ldstr "conversions"
    ldloc.0
    call int32 Program::Report(string, int32)
    ret
  }
  // Vector256<T>'s lane count and IsSupported, called (constants in the JIT)
  // and through a delegate to the same getter.
  .method public hidebysig static int32 WideCounts() cil managed {
    .locals init (int32 bad)
    call int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector256`1'<uint8>::get_Count()
    ldc.i4.s 32
    ceq
    call int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector256`1'<int16>::get_Count()
    ldc.i4.s 16
    ceq
    and
    call int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector256`1'<float32>::get_Count()
    ldc.i4.8
    ceq
    and
    call int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector256`1'<float64>::get_Count()
    ldc.i4.4
    ceq
    and
    call int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector256`1'<native int>::get_Count()
    ldc.i4.4
    ceq
    and
    call bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector256`1'<native uint>::get_IsSupported()
    and
    call bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector256`1'<float64>::get_IsSupported()
    and
    call bool valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector256`1'<bool>::get_IsSupported()
    ldc.i4.0
    ceq
    and
    ldnull
    ldftn int32 valuetype [System.Private.CoreLib]System.Runtime.Intrinsics.'Vector256`1'<int64>::get_Count()
    newobj instance void Number::.ctor(object, native int)
    callvirt instance int32 Number::Invoke()
    ldc.i4.4
    ceq
    and
    ldc.i4.0
    ceq
    stloc.0
    ldstr "wide counts"
    ldloc.0
    call int32 Program::Report(string, int32)
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    call int32 Program::AllArrays()
    call int32 Program::Conversions()
    add
    call int32 Program::WideCounts()
    add
    ret
  }
}
