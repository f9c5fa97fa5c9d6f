// Entry points of every shape the runtime tells apart: int or void result,
// with or without the string[] parameter, marked as single-threaded
// apartment or not. The start-up test's engine decides
// what each body does (return a value or throw), by class name.
.assembly extern System.Private.CoreLib {}
.assembly Entry {}
.module Entry.exe

.namespace Entry {
  .class public abstract auto ansi sealed beforefieldinit ReturnsThree extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int32 Main(string[] args) cil managed { .entrypoint ldc.i4.3 ret }
  }
  .class public abstract auto ansi sealed beforefieldinit ReturnsSevenNoArgs extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int32 Main() cil managed { ldc.i4.7 ret }
  }
  .class public abstract auto ansi sealed beforefieldinit VoidMain extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static void Main(string[] args) cil managed { ret }
  }
  .class public abstract auto ansi sealed beforefieldinit StaMain extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static void Main(string[] args) cil managed {
      .custom instance void [System.Private.CoreLib]System.STAThreadAttribute::.ctor() = (01 00 00 00)
      ret
    }
  }
  .class public abstract auto ansi sealed beforefieldinit IntThrows extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int32 Main(string[] args) cil managed {
      newobj instance void [System.Private.CoreLib]System.Exception::.ctor()
      throw
    }
  }
  .class public abstract auto ansi sealed beforefieldinit VoidThrows extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static void Main(string[] args) cil managed {
      newobj instance void [System.Private.CoreLib]System.Exception::.ctor()
      throw
    }
  }
}
