// Arrays that are not vectors and stack blocks: an int32[,] matrix product
// (accessors addressed in line), a float64[,,] filled, summed and updated in
// place through Address (the element-address wrapper), lower bounds,
// (in line for rank 2, through the wrapper for rank 3),
// IndexOutOfRangeException for indexes outside each dimension, a covariant
// store refused by an object[,] of strings, and localloc'ed buffers: zeroed,
// written, null for size 0, and larger than a page.
// expect-exit: 42
// expect-stdout: product 1
// expect-stdout: sum 1
// expect-stdout: address 1
// expect-stdout: lower bounds 1
// expect-stdout: index errors 1
// expect-stdout: covariance 1
// expect-stdout: localloc 1
.assembly extern System.Private.CoreLib {}
.assembly Matrices {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static void Report(string what, bool ok) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    brfalse.s bad
    ldstr " 1\n"
    br.s out
  bad:
    ldstr " 0\n"
  out:
    call void Vexa.TestHost::Write(string)
    ret
  }

  // a[i, j] = i * cols + j + 1
  .method public hidebysig static int32[,] Counting(int32 rows, int32 cols) cil managed noinlining {
    .locals init (int32[,] a, int32 i, int32 j)
    ldarg.0
    ldarg.1
    newobj instance void int32[,]::.ctor(int32, int32)
    stloc.0
    ldc.i4.0
    stloc.1
  row:
    ldc.i4.0
    stloc.2
  col:
    ldloc.0
    ldloc.1
    ldloc.2
    ldloc.1
    ldarg.1
    mul
    ldloc.2
    add
    ldc.i4.1
    add
    call instance void int32[,]::Set(int32, int32, int32)
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldarg.1
    blt.s col
    ldloc.1
    ldc.i4.1
    add
    dup
    stloc.1
    ldarg.0
    blt.s row
    ldloc.0
    ret
  }

  // c = a * b for a (n x m) and b (m x p).
  .method public hidebysig static int32[,] Multiply(int32[,] a, int32[,] b, int32 n, int32 m, int32 p) cil managed noinlining {
    .locals init (int32[,] c, int32 i, int32 j, int32 k, int32 sum)
    ldarg.2
    ldarg.s p
    newobj instance void int32[,]::.ctor(int32, int32)
    stloc.0
    ldc.i4.0
    stloc.1
  rows:
    ldc.i4.0
    stloc.2
  cols:
    ldc.i4.0
    stloc.s sum
    ldc.i4.0
    stloc.3
  inner:
    ldloc.s sum
    ldarg.0
    ldloc.1
    ldloc.3
    call instance int32 int32[,]::Get(int32, int32)
    ldarg.1
    ldloc.3
    ldloc.2
    call instance int32 int32[,]::Get(int32, int32)
    mul
    add
    stloc.s sum
    ldloc.3
    ldc.i4.1
    add
    dup
    stloc.3
    ldarg.3
    blt.s inner
    ldloc.0
    ldloc.1
    ldloc.2
    ldloc.s sum
    call instance void int32[,]::Set(int32, int32, int32)
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldarg.s p
    blt.s cols
    ldloc.1
    ldc.i4.1
    add
    dup
    stloc.1
    ldarg.2
    blt.s rows
    ldloc.0
    ret
  }

  // [[1 2 3] [4 5 6]] x [[1 2] [3 4] [5 6]] = [[22 28] [49 64]]
  .method public hidebysig static bool Product() cil managed {
    .locals init (int32[,] c)
    ldc.i4.2
    ldc.i4.3
    call int32[,] Program::Counting(int32, int32)
    ldc.i4.3
    ldc.i4.2
    call int32[,] Program::Counting(int32, int32)
    ldc.i4.2
    ldc.i4.3
    ldc.i4.2
    call int32[,] Program::Multiply(int32[,], int32[,], int32, int32, int32)
    stloc.0
    ldloc.0
    ldc.i4.0
    ldc.i4.0
    call instance int32 int32[,]::Get(int32, int32)
    ldc.i4.s 22
    bne.un.s bad
    ldloc.0
    ldc.i4.0
    ldc.i4.1
    call instance int32 int32[,]::Get(int32, int32)
    ldc.i4.s 28
    bne.un.s bad
    ldloc.0
    ldc.i4.1
    ldc.i4.0
    call instance int32 int32[,]::Get(int32, int32)
    ldc.i4.s 49
    bne.un.s bad
    ldloc.0
    ldc.i4.1
    ldc.i4.1
    call instance int32 int32[,]::Get(int32, int32)
    ldc.i4.s 64
    bne.un.s bad
    ldc.i4.1
    ret
  bad:
    ldc.i4.0
    ret
  }

  // a[i, j, k] = 100 i + 10 j + k over 2 x 3 x 4.
  .method public hidebysig static float64[,,] Cube() cil managed noinlining {
    .locals init (float64[,,] a, int32 i, int32 j, int32 k)
    ldc.i4.2
    ldc.i4.3
    ldc.i4.4
    newobj instance void float64[,,]::.ctor(int32, int32, int32)
    stloc.0
    ldc.i4.0
    stloc.1
  li:
    ldc.i4.0
    stloc.2
  lj:
    ldc.i4.0
    stloc.3
  lk:
    ldloc.0
    ldloc.1
    ldloc.2
    ldloc.3
    ldloc.1
    ldc.i4.s 100
    mul
    ldloc.2
    ldc.i4.s 10
    mul
    add
    ldloc.3
    add
    conv.r8
    call instance void float64[,,]::Set(int32, int32, int32, float64)
    ldloc.3
    ldc.i4.1
    add
    dup
    stloc.3
    ldc.i4.4
    blt.s lk
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4.3
    blt.s lj
    ldloc.1
    ldc.i4.1
    add
    dup
    stloc.1
    ldc.i4.2
    blt.s li
    ldloc.0
    ret
  }

  .method public hidebysig static float64 SumCube(float64[,,] a) cil managed noinlining {
    .locals init (float64 sum, int32 i, int32 j, int32 k)
    ldc.i4.0
    stloc.1
  li:
    ldc.i4.0
    stloc.2
  lj:
    ldc.i4.0
    stloc.3
  lk:
    ldloc.0
    ldarg.0
    ldloc.1
    ldloc.2
    ldloc.3
    call instance float64 float64[,,]::Get(int32, int32, int32)
    add
    stloc.0
    ldloc.3
    ldc.i4.1
    add
    dup
    stloc.3
    ldc.i4.4
    blt.s lk
    ldloc.2
    ldc.i4.1
    add
    dup
    stloc.2
    ldc.i4.3
    blt.s lj
    ldloc.1
    ldc.i4.1
    add
    dup
    stloc.1
    ldc.i4.2
    blt.s li
    ldloc.0
    ret
  }

  // 1200 + 240 + 36
  .method public hidebysig static bool Sum() cil managed {
    call float64[,,] Program::Cube()
    call float64 Program::SumCube(float64[,,])
    ldc.r8 1476
    ceq
    ret
  }

  // a[1, 2, 3] += 0.5 through its address: the sum grows by 0.5, the
  // neighbours keep their values.
  .method public hidebysig static bool Address() cil managed {
    .locals init (float64[,,] a)
    call float64[,,] Program::Cube()
    stloc.0
    ldloc.0
    ldc.i4.1
    ldc.i4.2
    ldc.i4.3
    call instance float64& float64[,,]::Address(int32, int32, int32)
    dup
    ldind.r8
    ldc.r8 0.5
    add
    stind.r8
    ldloc.0
    call float64 Program::SumCube(float64[,,])
    ldc.r8 1476.5
    bne.un.s bad
    ldloc.0
    ldc.i4.1
    ldc.i4.2
    ldc.i4.3
    call instance float64 float64[,,]::Get(int32, int32, int32)
    ldc.r8 123.5
    bne.un.s bad
    ldloc.0
    ldc.i4.1
    ldc.i4.2
    ldc.i4.2
    call instance float64 float64[,,]::Get(int32, int32, int32)
    ldc.r8 122
    ceq
    ret
  bad:
    ldc.i4.0
    ret
  }

  // An int32[,] with lower bounds (1, 1) and lengths (2, 3): (1, 1) is the
  // first element, (0, 1) is outside.
  .method public hidebysig static bool LowerBounds() cil managed {
    .locals init (int32[,] a, bool thrown)
    ldc.i4.1
    ldc.i4.2
    ldc.i4.1
    ldc.i4.3
    newobj instance void int32[,]::.ctor(int32, int32, int32, int32)
    stloc.0
    ldloc.0
    ldc.i4.1
    ldc.i4.1
    ldc.i4.7
    call instance void int32[,]::Set(int32, int32, int32)
    ldloc.0
    ldc.i4.2
    ldc.i4.3
    ldc.i4.s 9
    call instance void int32[,]::Set(int32, int32, int32)
    .try {
      ldloc.0
      ldc.i4.0
      ldc.i4.1
      call instance int32 int32[,]::Get(int32, int32)
      pop
      leave.s after
    } catch [System.Private.CoreLib]System.IndexOutOfRangeException {
      pop
      ldc.i4.1
      stloc.1
      leave.s after
    }
  after:
    ldloc.1
    brfalse.s bad
    ldloc.0
    ldc.i4.1
    ldc.i4.1
    call instance int32 int32[,]::Get(int32, int32)
    ldloc.0
    ldc.i4.2
    ldc.i4.3
    call instance int32 int32[,]::Get(int32, int32)
    add
    ldc.i4.s 16
    bne.un.s bad
    call bool Program::LowerBounds3()
    ret
  bad:
    ldc.i4.0
    ret
  }

  // The same through the element-address wrapper: a float64[,,] with lower
  // bounds (1, -1, 5) and lengths (2, 2, 2); (1, -1, 5) is the first element,
  // (2, 0, 6) the last, (1, -2, 5) is outside.
  .method public hidebysig static bool LowerBounds3() cil managed noinlining {
    .locals init (float64[,,] a, bool thrown)
    ldc.i4.1
    ldc.i4.2
    ldc.i4.m1
    ldc.i4.2
    ldc.i4.5
    ldc.i4.2
    newobj instance void float64[,,]::.ctor(int32, int32, int32, int32, int32, int32)
    stloc.0
    ldloc.0
    ldc.i4.1
    ldc.i4.m1
    ldc.i4.5
    ldc.r8 0.25
    call instance void float64[,,]::Set(int32, int32, int32, float64)
    ldloc.0
    ldc.i4.2
    ldc.i4.0
    ldc.i4.6
    ldc.r8 8
    call instance void float64[,,]::Set(int32, int32, int32, float64)
    .try {
      ldloc.0
      ldc.i4.1
      ldc.i4.s -2
      ldc.i4.5
      call instance float64 float64[,,]::Get(int32, int32, int32)
      pop
      leave.s after
    } catch [System.Private.CoreLib]System.IndexOutOfRangeException {
      pop
      ldc.i4.1
      stloc.1
      leave.s after
    }
  after:
    ldloc.1
    brfalse.s bad
    ldloc.0
    ldc.i4.1
    ldc.i4.m1
    ldc.i4.5
    call instance float64 float64[,,]::Get(int32, int32, int32)
    ldloc.0
    ldc.i4.2
    ldc.i4.0
    ldc.i4.6
    call instance float64 float64[,,]::Get(int32, int32, int32)
    add
    ldc.r8 8.25
    ceq
    ret
  bad:
    ldc.i4.0
    ret
  }

  .method public hidebysig static bool Get2Throws(int32[,] a, int32 i, int32 j) cil managed noinlining {
    .try {
      ldarg.0
      ldarg.1
      ldarg.2
      call instance int32 int32[,]::Get(int32, int32)
      pop
      leave.s no
    } catch [System.Private.CoreLib]System.IndexOutOfRangeException {
      pop
      leave.s yes
    }
  no:
    ldc.i4.0
    ret
  yes:
    ldc.i4.1
    ret
  }

  .method public hidebysig static bool Set3Throws(float64[,,] a, int32 i, int32 j, int32 k) cil managed noinlining {
    .try {
      ldarg.0
      ldarg.1
      ldarg.2
      ldarg.3
      ldc.r8 1
      call instance void float64[,,]::Set(int32, int32, int32, float64)
      leave.s no
    } catch [System.Private.CoreLib]System.IndexOutOfRangeException {
      pop
      leave.s yes
    }
  no:
    ldc.i4.0
    ret
  yes:
    ldc.i4.1
    ret
  }

  // Each index outside its dimension throws, negative ones included; the
  // last element of each dimension does not.
  .method public hidebysig static bool IndexErrors() cil managed {
    .locals init (int32[,] m, float64[,,] c)
    ldc.i4.2
    ldc.i4.3
    newobj instance void int32[,]::.ctor(int32, int32)
    stloc.0
    call float64[,,] Program::Cube()
    stloc.1
    ldloc.0
    ldc.i4.2
    ldc.i4.0
    call bool Program::Get2Throws(int32[,], int32, int32)
    brfalse bad
    ldloc.0
    ldc.i4.0
    ldc.i4.3
    call bool Program::Get2Throws(int32[,], int32, int32)
    brfalse bad
    ldloc.0
    ldc.i4.m1
    ldc.i4.0
    call bool Program::Get2Throws(int32[,], int32, int32)
    brfalse bad
    ldloc.0
    ldc.i4.1
    ldc.i4.2
    call bool Program::Get2Throws(int32[,], int32, int32)
    brtrue bad
    ldloc.1
    ldc.i4.0
    ldc.i4.0
    ldc.i4.4
    call bool Program::Set3Throws(float64[,,], int32, int32, int32)
    brfalse bad
    ldloc.1
    ldc.i4.0
    ldc.i4.3
    ldc.i4.0
    call bool Program::Set3Throws(float64[,,], int32, int32, int32)
    brfalse bad
    ldloc.1
    ldc.i4.m1
    ldc.i4.0
    ldc.i4.0
    call bool Program::Set3Throws(float64[,,], int32, int32, int32)
    brfalse bad
    ldloc.1
    ldc.i4.1
    ldc.i4.2
    ldc.i4.3
    call bool Program::Set3Throws(float64[,,], int32, int32, int32)
    brtrue bad
    ldc.i4.1
    ret
  bad:
    ldc.i4.0
    ret
  }

  // An object[,] that is really a string[,] takes strings and null, and
  // refuses another object with ArrayTypeMismatchException.
  .method public hidebysig static bool Covariance() cil managed {
    .locals init (object[,] a, bool thrown)
    ldc.i4.2
    ldc.i4.2
    newobj instance void string[,]::.ctor(int32, int32)
    stloc.0
    ldloc.0
    ldc.i4.1
    ldc.i4.0
    ldstr "kept"
    call instance void object[,]::Set(int32, int32, object)
    ldloc.0
    ldc.i4.0
    ldc.i4.0
    ldnull
    call instance void object[,]::Set(int32, int32, object)
    .try {
      ldloc.0
      ldc.i4.1
      ldc.i4.1
      newobj instance void [System.Private.CoreLib]System.Object::.ctor()
      call instance void object[,]::Set(int32, int32, object)
      leave.s after
    } catch [System.Private.CoreLib]System.ArrayTypeMismatchException {
      pop
      ldc.i4.1
      stloc.1
      leave.s after
    }
  after:
    ldloc.1
    brfalse.s bad
    ldloc.0
    ldc.i4.1
    ldc.i4.0
    call instance object object[,]::Get(int32, int32)
    ldstr "kept"
    ceq
    ret
  bad:
    ldc.i4.0
    ret
  }

  // The sum of the bytes of a fresh block of n bytes, after checking that
  // it is zeroed: byte i is set to i + 1, so the sum is n (n + 1) / 2.
  .method public hidebysig static int32 FillAndSum(int32 n) cil managed noinlining {
    .locals init (native int p, int32 i, int32 sum)
    ldarg.0
    conv.u
    localloc
    stloc.0
  zeroed:
    ldloc.1
    ldarg.0
    bge.s fill
    ldloc.0
    ldloc.1
    add
    ldind.u1
    brtrue.s dirty
    ldloc.1
    ldc.i4.1
    add
    stloc.1
    br.s zeroed
  fill:
    ldc.i4.0
    stloc.1
  write:
    ldloc.1
    ldarg.0
    bge.s sum
    ldloc.0
    ldloc.1
    add
    ldloc.1
    ldc.i4.1
    add
    stind.i1
    ldloc.1
    ldc.i4.1
    add
    stloc.1
    br.s write
  sum:
    ldc.i4.0
    stloc.1
  next:
    ldloc.1
    ldarg.0
    bge.s done
    ldloc.2
    ldloc.0
    ldloc.1
    add
    ldind.u1
    add
    stloc.2
    ldloc.1
    ldc.i4.1
    add
    stloc.1
    br.s next
  done:
    ldloc.2
    ret
  dirty:
    ldc.i4.m1
    ret
  }

  // Dirties the stack below the caller's frame, so that a later block that
  // is not zeroed would show it.
  .method public hidebysig static void Scribble() cil managed noinlining {
    .locals init (native int p, int32 i)
    ldc.i4 4096
    localloc
    stloc.0
  next:
    ldloc.1
    ldc.i4 4096
    bge.s done
    ldloc.0
    ldloc.1
    add
    ldc.i4.s 85
    stind.i1
    ldloc.1
    ldc.i4.1
    add
    stloc.1
    br.s next
  done:
    ret
  }

  .method public hidebysig static native int Zero() cil managed noinlining {
    .locals init (int32 unused)
    ldc.i4.0
    localloc
    ret
  }

  .method public hidebysig static bool Localloc() cil managed {
    call void Program::Scribble()
    ldc.i4.s 64
    call int32 Program::FillAndSum(int32)
    ldc.i4 2080
    bne.un.s bad
    call void Program::Scribble()
    ldc.i4.s 13
    call int32 Program::FillAndSum(int32)
    ldc.i4.s 91
    bne.un.s bad
    // Byte i of 20000 is (i + 1) mod 256: the page walk reaches every page.
    ldc.i4 20000
    call int32 Program::FillAndSum(int32)
    ldc.i4 2546448
    bne.un.s bad
    call native int Program::Zero()
    ldc.i4.0
    conv.i
    ceq
    ret
  bad:
    ldc.i4.0
    ret
  }

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (int32 failures)
    ldstr "product"
    call bool Program::Product()
    call void Program::Report(string, bool)
    ldstr "sum"
    call bool Program::Sum()
    call void Program::Report(string, bool)
    ldstr "address"
    call bool Program::Address()
    call void Program::Report(string, bool)
    ldstr "lower bounds"
    call bool Program::LowerBounds()
    call void Program::Report(string, bool)
    ldstr "index errors"
    call bool Program::IndexErrors()
    call void Program::Report(string, bool)
    ldstr "covariance"
    call bool Program::Covariance()
    call void Program::Report(string, bool)
    ldstr "localloc"
    call bool Program::Localloc()
    call void Program::Report(string, bool)
    ldc.i4.s 42
    ret
  }
}
