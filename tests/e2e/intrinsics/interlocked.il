// Interlocked and Volatile, written in line by the JIT, against plain
// arithmetic: add, increment and decrement wrap on overflow (32 and 64 bits),
// exchange and compare-exchange answer the old value and store only on a
// match (also with one value as both new value and comparand); then four
// threads hammer shared counters with Increment, Add, Decrement and a
// compare-exchange retry loop, and no update is lost.
// expect-exit: 0
// expect-stdout: overflow table ok
// expect-stdout: exchange ok
// expect-stdout: volatile ok
// expect-stdout: contention ok
.assembly extern System.Private.CoreLib {}
.assembly InterlockedIntrinsics {}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .field public static int32 counter
  .field public static int64 wide
  .field public static int32 down
  .field public static int32 cas_counter
  .field public static object last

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
  // 1 when a != b.
  .method public hidebysig static int32 Differ32(int32 a, int32 b) cil managed { ldarg.0 ldarg.1 ceq ldc.i4.0 ceq ret }
  .method public hidebysig static int32 Differ64(int64 a, int64 b) cil managed { ldarg.0 ldarg.1 ceq ldc.i4.0 ceq ret }

  // Add, Increment and Decrement of v (result and stored value) against v + d, v + 1, v - 1.
  .method public hidebysig static int32 Check32(int32 v, int32 d) cil managed {
    .maxstack 4
    .locals init (int32 cell, int32 bad)
    ldarg.0
    stloc.0
    ldloca.s cell
    ldarg.1
    call int32 [System.Private.CoreLib]System.Threading.Interlocked::Add(int32&, int32)
    ldarg.0
    ldarg.1
    add
    call int32 Program::Differ32(int32, int32)
    ldloc.0
    ldarg.0
    ldarg.1
    add
    call int32 Program::Differ32(int32, int32)
    or
    stloc.1
    ldarg.0
    stloc.0
    ldloca.s cell
    call int32 [System.Private.CoreLib]System.Threading.Interlocked::Increment(int32&)
    ldarg.0
    ldc.i4.1
    add
    call int32 Program::Differ32(int32, int32)
    ldloc.1
    or
    stloc.1
    ldarg.0
    stloc.0
    ldloca.s cell
    call int32 [System.Private.CoreLib]System.Threading.Interlocked::Decrement(int32&)
    ldloc.0
    call int32 Program::Differ32(int32, int32)
    ldloc.0
    ldarg.0
    ldc.i4.1
    sub
    call int32 Program::Differ32(int32, int32)
    or
    ldloc.1
    or
    ret
  }
  .method public hidebysig static int32 Check64(int64 v, int64 d) cil managed {
    .maxstack 4
    .locals init (int64 cell, int32 bad)
    ldarg.0
    stloc.0
    ldloca.s cell
    ldarg.1
    call int64 [System.Private.CoreLib]System.Threading.Interlocked::Add(int64&, int64)
    ldarg.0
    ldarg.1
    add
    call int32 Program::Differ64(int64, int64)
    stloc.1
    ldarg.0
    stloc.0
    ldloca.s cell
    call int64 [System.Private.CoreLib]System.Threading.Interlocked::Increment(int64&)
    ldarg.0
    ldc.i8 1
    add
    call int32 Program::Differ64(int64, int64)
    ldloc.1
    or
    stloc.1
    ldarg.0
    stloc.0
    ldloca.s cell
    call int64 [System.Private.CoreLib]System.Threading.Interlocked::Decrement(int64&)
    ldarg.0
    ldc.i8 1
    sub
    call int32 Program::Differ64(int64, int64)
    ldloc.0
    ldarg.0
    ldc.i8 1
    sub
    call int32 Program::Differ64(int64, int64)
    or
    ldloc.1
    or
    ldloca.s cell
    call int64 [System.Private.CoreLib]System.Threading.Interlocked::Read(int64&)
    ldloc.0
    call int32 Program::Differ64(int64, int64)
    or
    ret
  }
  .method public hidebysig static int32 OverflowTable() cil managed {
    .maxstack 3
    ldc.i4.0
    ldc.i4 0
    ldc.i4 1
    call int32 Program::Check32(int32, int32)
    or
    ldc.i4 2147483647
    ldc.i4 1
    call int32 Program::Check32(int32, int32)
    or
    ldc.i4 -2147483648
    ldc.i4 -1
    call int32 Program::Check32(int32, int32)
    or
    ldc.i4 -1
    ldc.i4 1
    call int32 Program::Check32(int32, int32)
    or
    ldc.i4 123456
    ldc.i4 -654321
    call int32 Program::Check32(int32, int32)
    or
    ldc.i4 2147483647
    ldc.i4 2147483647
    call int32 Program::Check32(int32, int32)
    or
    ldc.i8 0
    ldc.i8 1
    call int32 Program::Check64(int64, int64)
    or
    ldc.i8 9223372036854775807
    ldc.i8 1
    call int32 Program::Check64(int64, int64)
    or
    ldc.i8 -9223372036854775808
    ldc.i8 -1
    call int32 Program::Check64(int64, int64)
    or
    ldc.i8 -1
    ldc.i8 1
    call int32 Program::Check64(int64, int64)
    or
    ldc.i8 4294967295
    ldc.i8 1
    call int32 Program::Check64(int64, int64)
    or
    ldc.i8 1099511627776
    ldc.i8 -2199023255552
    call int32 Program::Check64(int64, int64)
    or
    ret
  }
  // Exchange answers the old value; CompareExchange stores only on a match
  // and its four-argument form says whether it did.
  .method public hidebysig static int32 Exchanges() cil managed {
    .maxstack 5
    .locals init (int32 cell, int64 wcell, bool ok, int32 bad)
    ldc.i4.7
    stloc.0
    ldloca.s cell
    ldc.i4.s 9
    call int32 [System.Private.CoreLib]System.Threading.Interlocked::Exchange(int32&, int32)
    ldc.i4.7
    call int32 Program::Differ32(int32, int32)
    ldloc.0
    ldc.i4.s 9
    call int32 Program::Differ32(int32, int32)
    or
    stloc.3
    ldc.i8 0x100000000
    stloc.1
    ldloca.s wcell
    ldc.i8 -5
    call int64 [System.Private.CoreLib]System.Threading.Interlocked::Exchange(int64&, int64)
    ldc.i8 0x100000000
    call int32 Program::Differ64(int64, int64)
    ldloc.1
    ldc.i8 -5
    call int32 Program::Differ64(int64, int64)
    or
    ldloc.3
    or
    stloc.3
    // no match: nothing stored
    ldloca.s cell
    ldc.i4.1
    ldc.i4.2
    call int32 [System.Private.CoreLib]System.Threading.Interlocked::CompareExchange(int32&, int32, int32)
    ldc.i4.s 9
    call int32 Program::Differ32(int32, int32)
    ldloc.0
    ldc.i4.s 9
    call int32 Program::Differ32(int32, int32)
    or
    ldloc.3
    or
    stloc.3
    // match
    ldloca.s cell
    ldc.i4.1
    ldc.i4.s 9
    call int32 [System.Private.CoreLib]System.Threading.Interlocked::CompareExchange(int32&, int32, int32)
    ldc.i4.s 9
    call int32 Program::Differ32(int32, int32)
    ldloc.0
    ldc.i4.1
    call int32 Program::Differ32(int32, int32)
    or
    ldloc.3
    or
    stloc.3
    ldloca.s wcell
    ldc.i8 0x7fffffffffffffff
    ldc.i8 -5
    call int64 [System.Private.CoreLib]System.Threading.Interlocked::CompareExchange(int64&, int64, int64)
    ldc.i8 -5
    call int32 Program::Differ64(int64, int64)
    ldloc.1
    ldc.i8 0x7fffffffffffffff
    call int32 Program::Differ64(int64, int64)
    or
    ldloc.3
    or
    stloc.3
    // one value as both the new value and the comparand
    ldloca.s cell
    ldloc.0
    ldloc.0
    call int32 [System.Private.CoreLib]System.Threading.Interlocked::CompareExchange(int32&, int32, int32)
    ldc.i4.1
    call int32 Program::Differ32(int32, int32)
    ldloc.0
    ldc.i4.1
    call int32 Program::Differ32(int32, int32)
    or
    ldloc.3
    or
    stloc.3
    // the success flag: a miss, then a hit
    ldloca.s cell
    ldc.i4.5
    ldc.i4.s 42
    ldloca.s ok
    call int32 [System.Private.CoreLib]System.Threading.Interlocked::CompareExchange(int32&, int32, int32, bool&)
    ldc.i4.1
    call int32 Program::Differ32(int32, int32)
    ldloc.2
    or
    ldloc.3
    or
    stloc.3
    ldloca.s cell
    ldc.i4.5
    ldc.i4.1
    ldloca.s ok
    call int32 [System.Private.CoreLib]System.Threading.Interlocked::CompareExchange(int32&, int32, int32, bool&)
    ldc.i4.1
    call int32 Program::Differ32(int32, int32)
    ldloc.2
    ldc.i4.0
    ceq
    or
    ldloc.0
    ldc.i4.5
    call int32 Program::Differ32(int32, int32)
    or
    ldloc.3
    or
    ret
  }
  // Volatile reads see the plain writes and the reverse; a reference
  // written through Volatile survives a collection (the write barrier).
  .method public hidebysig static int32 Volatiles() cil managed {
    .maxstack 3
    .locals init (int32 cell, int64 wcell, float64 dcell, bool bcell, int32 bad)
    ldloca.s cell
    ldc.i4 -17
    call void [System.Private.CoreLib]System.Threading.Volatile::Write(int32&, int32)
    ldloc.0
    ldc.i4 -17
    call int32 Program::Differ32(int32, int32)
    ldloca.s cell
    call int32 [System.Private.CoreLib]System.Threading.Volatile::Read(int32&)
    ldc.i4 -17
    call int32 Program::Differ32(int32, int32)
    or
    stloc.s bad
    ldloca.s wcell
    ldc.i8 0x123456789abcdef
    call void [System.Private.CoreLib]System.Threading.Volatile::Write(int64&, int64)
    ldloca.s wcell
    call int64 [System.Private.CoreLib]System.Threading.Volatile::Read(int64&)
    ldc.i8 0x123456789abcdef
    call int32 Program::Differ64(int64, int64)
    ldloc.s bad
    or
    stloc.s bad
    ldloca.s dcell
    ldc.r8 -0.5
    call void [System.Private.CoreLib]System.Threading.Volatile::Write(float64&, float64)
    ldloca.s dcell
    call float64 [System.Private.CoreLib]System.Threading.Volatile::Read(float64&)
    ldc.r8 -0.5
    ceq
    ldc.i4.0
    ceq
    ldloc.s bad
    or
    stloc.s bad
    ldloca.s bcell
    ldc.i4.1
    call void [System.Private.CoreLib]System.Threading.Volatile::Write(bool&, bool)
    ldloca.s bcell
    call bool [System.Private.CoreLib]System.Threading.Volatile::Read(bool&)
    ldc.i4.0
    ceq
    ldloc.s bad
    or
    stloc.s bad
    ldsflda object Program::last
    ldstr "kept"
    newobj instance void [System.Private.CoreLib]System.Text.StringBuilder::.ctor(string)
    call void [System.Private.CoreLib]System.Threading.Volatile::Write(object&, object)
    call void [System.Private.CoreLib]System.GC::Collect()
    call void [System.Private.CoreLib]System.Threading.Interlocked::MemoryBarrier()
    call void [System.Private.CoreLib]System.Threading.Thread::MemoryBarrier()
    ldsflda object Program::last
    call object [System.Private.CoreLib]System.Threading.Volatile::Read(object&)
    isinst [System.Private.CoreLib]System.Text.StringBuilder
    callvirt instance int32 [System.Private.CoreLib]System.Text.StringBuilder::get_Length()
    ldc.i4.4
    call int32 Program::Differ32(int32, int32)
    ldloc.s bad
    or
    ret
  }
  .method public hidebysig static void Work() cil managed {
    .maxstack 3
    .locals init (int32 i, int32 seen)
  LOOP:
    ldsflda int32 Program::counter
    call int32 [System.Private.CoreLib]System.Threading.Interlocked::Increment(int32&)
    pop
    ldsflda int64 Program::wide
    ldc.i8 3
    call int64 [System.Private.CoreLib]System.Threading.Interlocked::Add(int64&, int64)
    pop
    ldsflda int32 Program::down
    call int32 [System.Private.CoreLib]System.Threading.Interlocked::Decrement(int32&)
    pop
  RETRY:
    ldsfld int32 Program::cas_counter
    stloc.1
    ldsflda int32 Program::cas_counter
    ldloc.1
    ldc.i4.1
    add
    ldloc.1
    call int32 [System.Private.CoreLib]System.Threading.Interlocked::CompareExchange(int32&, int32, int32)
    ldloc.1
    bne.un.s RETRY
    ldloc.0
    ldc.i4.1
    add
    dup
    stloc.0
    ldc.i4 5000
    blt.s LOOP
    ret
  }
  .method public hidebysig static class [System.Private.CoreLib]System.Threading.Thread Start() cil managed {
    .locals init (class [System.Private.CoreLib]System.Threading.Thread t)
    ldnull
    ldftn void Program::Work()
    newobj instance void [System.Private.CoreLib]System.Threading.ThreadStart::.ctor(object, native int)
    newobj instance void [System.Private.CoreLib]System.Threading.Thread::.ctor(class [System.Private.CoreLib]System.Threading.ThreadStart)
    dup
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Start()
    ret
  }
  .method public hidebysig static int32 Contention() cil managed {
    .maxstack 4
    .locals init (class [System.Private.CoreLib]System.Threading.Thread a, class [System.Private.CoreLib]System.Threading.Thread b,
                  class [System.Private.CoreLib]System.Threading.Thread c)
    call class [System.Private.CoreLib]System.Threading.Thread Program::Start()
    stloc.0
    call class [System.Private.CoreLib]System.Threading.Thread Program::Start()
    stloc.1
    call class [System.Private.CoreLib]System.Threading.Thread Program::Start()
    stloc.2
    call void Program::Work()
    ldloc.0
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Join()
    ldloc.1
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Join()
    ldloc.2
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Join()
    ldsfld int32 Program::counter
    ldc.i4 20000
    call int32 Program::Differ32(int32, int32)
    ldsfld int64 Program::wide
    ldc.i8 60000
    call int32 Program::Differ64(int64, int64)
    or
    ldsfld int32 Program::down
    ldc.i4 -20000
    call int32 Program::Differ32(int32, int32)
    or
    ldsfld int32 Program::cas_counter
    ldc.i4 20000
    call int32 Program::Differ32(int32, int32)
    or
    ret
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .maxstack 3
    ldstr "overflow table"
    call int32 Program::OverflowTable()
    call int32 Program::Report(string, int32)
    ldstr "exchange"
    call int32 Program::Exchanges()
    call int32 Program::Report(string, int32)
    add
    ldstr "volatile"
    call int32 Program::Volatiles()
    call int32 Program::Report(string, int32)
    add
    ldstr "contention"
    call int32 Program::Contention()
    call int32 Program::Report(string, int32)
    add
    ret
  }
}
