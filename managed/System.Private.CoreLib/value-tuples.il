// Field-only value tuples the execution engine uses to stand for small
// structs by their fields' shared types when it builds calling-convention
// transition wrappers: one tuple per field count, 0 to 7.
.namespace Vexa {
  .class public sequential ansi sealed beforefieldinit ValueTuple extends System.ValueType {
  }
  .class public sequential ansi sealed beforefieldinit 'ValueTuple`1'<T1> extends System.ValueType {
    .field public !T1 Item1
  }
  .class public sequential ansi sealed beforefieldinit 'ValueTuple`2'<T1, T2> extends System.ValueType {
    .field public !T1 Item1
    .field public !T2 Item2
  }
  .class public sequential ansi sealed beforefieldinit 'ValueTuple`3'<T1, T2, T3> extends System.ValueType {
    .field public !T1 Item1
    .field public !T2 Item2
    .field public !T3 Item3
  }
  .class public sequential ansi sealed beforefieldinit 'ValueTuple`4'<T1, T2, T3, T4> extends System.ValueType {
    .field public !T1 Item1
    .field public !T2 Item2
    .field public !T3 Item3
    .field public !T4 Item4
  }
  .class public sequential ansi sealed beforefieldinit 'ValueTuple`5'<T1, T2, T3, T4, T5> extends System.ValueType {
    .field public !T1 Item1
    .field public !T2 Item2
    .field public !T3 Item3
    .field public !T4 Item4
    .field public !T5 Item5
  }
  .class public sequential ansi sealed beforefieldinit 'ValueTuple`6'<T1, T2, T3, T4, T5, T6> extends System.ValueType {
    .field public !T1 Item1
    .field public !T2 Item2
    .field public !T3 Item3
    .field public !T4 Item4
    .field public !T5 Item5
    .field public !T6 Item6
  }
  .class public sequential ansi sealed beforefieldinit 'ValueTuple`7'<T1, T2, T3, T4, T5, T6, T7> extends System.ValueType {
    .field public !T1 Item1
    .field public !T2 Item2
    .field public !T3 Item3
    .field public !T4 Item4
    .field public !T5 Item5
    .field public !T6 Item6
    .field public !T7 Item7
  }
}
// Last in the library, so that the tokens of the classes before it stay put.
.namespace System.Security {
  .class public auto ansi serializable beforefieldinit SecurityException extends System.SystemException {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void System.SystemException::.ctor()
      ret
    }
    .method public hidebysig specialname rtspecialname instance void .ctor(string message) cil managed {
      ldarg.0
      ldarg.1
      call instance void System.SystemException::.ctor(string)
      ret
    }
  }
}
