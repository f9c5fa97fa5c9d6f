// Type-initialiser fixture. The test's fake engine runs the constructors, so
// their bodies only show what each stands for; each test uses classes of its
// own, since a class is initialised once per process.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Cctor { .ver 1:0:0:0 }

.namespace C {
  .class public auto ansi Plain extends [System.Private.CoreLib]System.Object {
    .field public static int32 value
  }
  // Reads its own static field while it runs.
  .class public auto ansi Reenter extends [System.Private.CoreLib]System.Object {
    .field public static int32 value
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      ldsfld int32 C.Reenter::value
      ldc.i4.1
      add
      stsfld int32 C.Reenter::value
      ret
    }
  }
  .class public auto ansi Throws extends [System.Private.CoreLib]System.Object {
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      newobj instance void [System.Private.CoreLib]System.InvalidOperationException::.ctor()
      throw
    }
  }
  // Each constructor touches the other class.
  .class public auto ansi CycleA extends [System.Private.CoreLib]System.Object {
    .field public static int32 value
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      ldsfld int32 C.CycleB::value
      stsfld int32 C.CycleA::value
      ret
    }
  }
  .class public auto ansi CycleB extends [System.Private.CoreLib]System.Object {
    .field public static int32 value
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      ldsfld int32 C.CycleA::value
      stsfld int32 C.CycleB::value
      ret
    }
  }
  // Runs longer than one wait slice.
  .class public auto ansi SafeWait extends [System.Private.CoreLib]System.Object {
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      ret
    }
  }
  .class public auto ansi Slow extends [System.Private.CoreLib]System.Object {
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed {
      ret
    }
  }
  // Its thread ends while it runs.
  .class public auto ansi ThreadEnds extends [System.Private.CoreLib]System.Object {
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed { ret }
  }
  // Waited for by several threads.
  .class public auto ansi Shared extends [System.Private.CoreLib]System.Object {
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed { ret }
  }
}
