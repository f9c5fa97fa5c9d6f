// Thread-static fields of every kind (int32, int64, float64, an object
// reference and a struct holding one): each of two started threads first
// sees the fields' zero values, stores its own, survives a collection (which
// moves the boxes its reference fields hold) and reads its own values back;
// the main thread's values, stored before the workers start, are unchanged
// after they are joined. The second worker starts after the first is joined:
// a thread starting while another collects can deadlock in the thread layer.
// expect-exit: 0
// expect-stdout: worker 2 ok
// expect-stdout: worker 3 ok
// expect-stdout: main ok
.assembly extern System.Private.CoreLib {}
.assembly ThreadStatics {}
.class public sequential ansi sealed beforefieldinit Pair extends [System.Private.CoreLib]System.ValueType {
  .field public int32 number
  .field public object box
}
.class public auto ansi beforefieldinit Worker extends [System.Private.CoreLib]System.Object {
  .field public int32 key
  .field public bool ok
  .method public hidebysig specialname rtspecialname instance void .ctor(int32 key) cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0
    ldarg.1
    stfld int32 Worker::key
    ret
  }
  .method public hidebysig instance void Run() cil managed {
    call bool Program::AllZero()
    brfalse.s DONE
    ldarg.0
    ldfld int32 Worker::key
    call void Program::Store(int32)
    call void [System.Private.CoreLib]System.GC::Collect()
    ldarg.0
    ldarg.0
    ldfld int32 Worker::key
    call bool Program::Holds(int32)
    stfld bool Worker::ok
  DONE:
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .field public static int32 number
  .custom instance void [System.Private.CoreLib]System.ThreadStaticAttribute::.ctor() = (01 00 00 00)
  .field public static int64 wide
  .custom instance void [System.Private.CoreLib]System.ThreadStaticAttribute::.ctor() = (01 00 00 00)
  .field public static float64 real
  .custom instance void [System.Private.CoreLib]System.ThreadStaticAttribute::.ctor() = (01 00 00 00)
  .field public static object box
  .custom instance void [System.Private.CoreLib]System.ThreadStaticAttribute::.ctor() = (01 00 00 00)
  .field public static valuetype Pair pair
  .custom instance void [System.Private.CoreLib]System.ThreadStaticAttribute::.ctor() = (01 00 00 00)

  // The values of thread `k`: k, k * 2^33, k + 0.5, a boxed k and {k, boxed -k}.
  .method public hidebysig static void Store(int32 k) cil managed noinlining {
    ldarg.0
    stsfld int32 Program::number
    ldarg.0
    conv.i8
    ldc.i4.s 33
    shl
    stsfld int64 Program::wide
    ldarg.0
    conv.r8
    ldc.r8 0.5
    add
    stsfld float64 Program::real
    ldarg.0
    box [System.Private.CoreLib]System.Int32
    stsfld object Program::box
    ldsflda valuetype Pair Program::pair
    ldarg.0
    stfld int32 Pair::number
    ldsflda valuetype Pair Program::pair
    ldarg.0
    neg
    box [System.Private.CoreLib]System.Int32
    stfld object Pair::box
    ret
  }

  .method public hidebysig static bool Holds(int32 k) cil managed noinlining {
    .locals init (valuetype Pair p)
    ldsfld int32 Program::number
    ldarg.0
    bne.un BAD
    ldsfld int64 Program::wide
    ldarg.0
    conv.i8
    ldc.i4.s 33
    shl
    bne.un BAD
    ldsfld float64 Program::real
    ldarg.0
    conv.r8
    ldc.r8 0.5
    add
    bne.un BAD
    ldsfld object Program::box
    unbox.any [System.Private.CoreLib]System.Int32
    ldarg.0
    bne.un BAD
    ldsfld valuetype Pair Program::pair
    stloc.0
    ldloc.0
    ldfld int32 Pair::number
    ldarg.0
    bne.un BAD
    ldloc.0
    ldfld object Pair::box
    unbox.any [System.Private.CoreLib]System.Int32
    ldarg.0
    neg
    bne.un BAD
    ldc.i4.1
    ret
  BAD:
    ldc.i4.0
    ret
  }

  .method public hidebysig static bool AllZero() cil managed noinlining {
    ldsfld int32 Program::number
    brtrue.s BAD
    ldsfld int64 Program::wide
    brtrue.s BAD
    ldsfld float64 Program::real
    ldc.r8 0.0
    bne.un.s BAD
    ldsfld object Program::box
    brtrue.s BAD
    ldsflda valuetype Pair Program::pair
    ldfld object Pair::box
    brtrue.s BAD
    ldc.i4.1
    ret
  BAD:
    ldc.i4.0
    ret
  }

  .method private hidebysig static class [System.Private.CoreLib]System.Threading.Thread Start(class Worker w) cil managed {
    .locals init (class [System.Private.CoreLib]System.Threading.Thread t)
    ldarg.0
    ldftn instance void Worker::Run()
    newobj instance void [System.Private.CoreLib]System.Threading.ThreadStart::.ctor(object, native int)
    newobj instance void [System.Private.CoreLib]System.Threading.Thread::.ctor(class [System.Private.CoreLib]System.Threading.ThreadStart)
    stloc.0
    ldloc.0
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Start()
    ldloc.0
    ret
  }

  .method private hidebysig static int32 Report(class Worker w, string text) cil managed {
    ldarg.0
    ldfld bool Worker::ok
    brfalse.s BAD
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  BAD:
    ldc.i4.1
    ret
  }

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (class Worker w2, class Worker w3, class [System.Private.CoreLib]System.Threading.Thread t2,
                  class [System.Private.CoreLib]System.Threading.Thread t3)
    call bool Program::AllZero()
    brfalse BAD
    ldc.i4.1
    call void Program::Store(int32)
    ldc.i4.2
    newobj instance void Worker::.ctor(int32)
    stloc.0
    ldc.i4.3
    newobj instance void Worker::.ctor(int32)
    stloc.1
    ldloc.0
    call class [System.Private.CoreLib]System.Threading.Thread Program::Start(class Worker)
    stloc.2
    ldloc.2
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Join()
    ldloc.1
    call class [System.Private.CoreLib]System.Threading.Thread Program::Start(class Worker)
    stloc.3
    ldloc.3
    callvirt instance void [System.Private.CoreLib]System.Threading.Thread::Join()
    ldloc.0
    ldstr "worker 2 ok\n"
    call int32 Program::Report(class Worker, string)
    brtrue.s BAD
    ldloc.1
    ldstr "worker 3 ok\n"
    call int32 Program::Report(class Worker, string)
    brtrue.s BAD
    call void [System.Private.CoreLib]System.GC::Collect()
    ldc.i4.1
    call bool Program::Holds(int32)
    brfalse.s BAD
    ldstr "main ok\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.0
    ret
  BAD:
    ldc.i4.1
    ret
  }
}
