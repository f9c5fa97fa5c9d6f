// Valid methods over objects: arrays (creation, length, element addresses,
// loads and stores), casts, boxing and the exception-flow opcodes.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly objects { .ver 1:0:0:0 }

.namespace Obj {
  .class public sequential ansi sealed beforefieldinit Pair extends [System.Private.CoreLib]System.ValueType {
    .field public int32 a
    .field public int32 b
  }
  .class public auto ansi sealed beforefieldinit Arrays extends [System.Private.CoreLib]System.Object {
    .method public static int32 NewArrLen(int32 n) cil managed {
      .maxstack 1
      ldarg.0
      newarr [System.Private.CoreLib]System.Int32
      ldlen
      conv.i4
      ret
    }
    // A constant index folds into the load: element 3 of an int32 vector at byte 44.
    .method public static int32 LdelemConst(int32[] a) cil managed { .maxstack 2 ldarg.0 ldc.i4.3 ldelem.i4 ret }
    .method public static int32 LdelemVar(int32[] a, int32 i) cil managed {
      .maxstack 2 ldarg.0 ldarg.1 ldelem.i4 ret
    }
    // A native-int index is compared with the count in 64 bits.
    .method public static int32 LdelemNative(int32[] a, native int i) cil managed {
      .maxstack 2 ldarg.0 ldarg.1 ldelem.i4 ret
    }
    // 0x7fffffff * 8 + 32 does not fit a displacement: the address is computed.
    .method public static int64 LdelemFarConst(int64[] a) cil managed {
      .maxstack 2 ldarg.0 ldc.i4 0x7fffffff ldelem.i8 ret
    }
    .method public static valuetype Obj.Pair LdelemStruct(valuetype Obj.Pair[] a, int32 i) cil managed {
      .maxstack 2 ldarg.0 ldarg.1 ldelem Obj.Pair ret
    }
    .method public static void StelemI1(int8[] a, int32 i, int32 v) cil managed {
      .maxstack 3 ldarg.0 ldarg.1 ldarg.2 stelem.i1 ret
    }
    .method public static void StelemRefNullConst(object[] a) cil managed {
      .maxstack 3 ldarg.0 ldc.i4.1 ldnull stelem.ref ret
    }
    .method public static void StelemRefNull(object[] a, int32 i) cil managed {
      .maxstack 3 ldarg.0 ldarg.1 ldnull stelem.ref ret
    }
    .method public static void StelemRef(object[] a, int32 i, object v) cil managed {
      .maxstack 3 ldarg.0 ldarg.1 ldarg.2 stelem.ref ret
    }
    .method public static void StelemRefSealed(string[] a, int32 i, string v) cil managed {
      .maxstack 3 ldarg.0 ldarg.1 ldarg.2 stelem.ref ret
    }
    .method public static native int Ldelema(object[] a, int32 i) cil managed {
      .maxstack 2 ldarg.0 ldarg.1 ldelema [System.Private.CoreLib]System.Object conv.u ret
    }
    .method public static native int LdelemaReadonly(object[] a, int32 i) cil managed {
      .maxstack 2 ldarg.0 ldarg.1 readonly. ldelema [System.Private.CoreLib]System.Object conv.u ret
    }
    .method public static native int LdelemaStruct(valuetype Obj.Pair[] a, int32 i) cil managed {
      .maxstack 2 ldarg.0 ldarg.1 ldelema Obj.Pair conv.u ret
    }
    // The accessors of arrays that are not vectors.
    .method public static int32 Get2(int32[,] a, int32 i, int32 j) cil managed {
      .maxstack 3 ldarg.0 ldarg.1 ldarg.2 call instance int32 int32[,]::Get(int32, int32) ret
    }
    .method public static void Set2Ref(string[,] a, int32 i, string v) cil managed {
      .maxstack 4 ldarg.0 ldarg.1 ldc.i4.0 ldarg.2 call instance void string[,]::Set(int32, int32, string) ret
    }
    .method public static void Set2Null(string[,] a, int32 i) cil managed {
      .maxstack 4 ldarg.0 ldarg.1 ldc.i4.0 ldnull call instance void string[,]::Set(int32, int32, string) ret
    }
    .method public static float64 Get3(float64[,,] a, int32 i) cil managed {
      .maxstack 4 ldarg.0 ldarg.1 ldarg.1 ldarg.1 call instance float64 float64[,,]::Get(int32, int32, int32) ret
    }
    .method public static native int Address2(object[,] a) cil managed {
      .maxstack 3 ldarg.0 ldc.i4.0 ldc.i4.1 call instance object& object[,]::Address(int32, int32) conv.u ret
    }
    .method public static native int Address2Readonly(object[,] a) cil managed {
      .maxstack 3 ldarg.0 ldc.i4.0 ldc.i4.1 readonly. call instance object& object[,]::Address(int32, int32) conv.u ret
    }
    .method public static int32 GetBounded1(int32[1...] a, int32 i) cil managed {
      .maxstack 2 ldarg.0 ldarg.1 call instance int32 int32[1...]::Get(int32) ret
    }
    .method public static native int Localloc(int32 n) cil managed {
      .locals init (int32 unused)
      .maxstack 1 ldarg.0 localloc ret
    }
  }

  // A hierarchy deeper than the six supertypes every class holds.
  .class interface public abstract auto ansi IShape { }
  .class public auto ansi beforefieldinit D2 extends [System.Private.CoreLib]System.Object implements Obj.IShape { }
  .class public auto ansi beforefieldinit D3 extends Obj.D2 { }
  .class public auto ansi beforefieldinit D4 extends Obj.D3 { }
  .class public auto ansi beforefieldinit D5 extends Obj.D4 { }
  .class public auto ansi beforefieldinit D6 extends Obj.D5 { }
  .class public auto ansi beforefieldinit D7 extends Obj.D6 { }
  .class public auto ansi sealed beforefieldinit Leaf extends Obj.D2 { }
  .class public auto ansi sealed beforefieldinit Casts extends [System.Private.CoreLib]System.Object {
    .method public static object CastDeep(object o) cil managed { .maxstack 1 ldarg.0 castclass Obj.D7 ret }
    .method public static object CastShallow(object o) cil managed { .maxstack 1 ldarg.0 castclass Obj.D6 ret }
    .method public static object CastSealed(object o) cil managed { .maxstack 1 ldarg.0 castclass Obj.Leaf ret }
    .method public static object CastIface(object o) cil managed { .maxstack 1 ldarg.0 castclass Obj.IShape ret }
    .method public static object CastNull() cil managed { .maxstack 1 ldnull castclass Obj.D2 ret }
    .method public static object CastObjectArray(object o) cil managed {
      .maxstack 1 ldarg.0 castclass object[] ret
    }
    .method public static object CastShapeArray(object o) cil managed {
      .maxstack 1 ldarg.0 castclass class Obj.D3[] ret
    }
    .method public static object CastIntList(object o) cil managed {
      .maxstack 1 ldarg.0 castclass class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<int32> ret
    }
    .method public static object IsinstDeep(object o) cil managed { .maxstack 1 ldarg.0 isinst Obj.D7 ret }
    .method public static object IsinstShallow(object o) cil managed { .maxstack 1 ldarg.0 isinst Obj.D6 ret }
    .method public static object IsinstSealed(object o) cil managed { .maxstack 1 ldarg.0 isinst Obj.Leaf ret }
    .method public static object IsinstIface(object o) cil managed { .maxstack 1 ldarg.0 isinst Obj.IShape ret }
    .method public static object IsinstObjectArray(object o) cil managed {
      .maxstack 1 ldarg.0 isinst object[] ret
    }
    .method public static object IsinstRank2(object o) cil managed {
      .maxstack 1 ldarg.0 isinst int32[,] ret
    }
    .method public static object IsinstNullable(object o) cil managed {
      .maxstack 1 ldarg.0 isinst valuetype [System.Private.CoreLib]System.'Nullable`1'<int32> ret
    }
    .method public static object IsinstIntList(object o) cil managed {
      .maxstack 1 ldarg.0 isinst class [System.Private.CoreLib]System.Collections.Generic.'IList`1'<int32> ret
    }
    // A cast inside a loop: the expansion's blocks keep the loop's edges.
    .method public static int32 CountShapes(object[] a) cil managed {
      .maxstack 3
      .locals init (int32 n, int32 i)
      br.s TEST
    LOOP:
      ldarg.0 ldloc.1 ldelem.ref isinst Obj.IShape
      brfalse.s NEXT
      ldloc.0 ldc.i4.1 add stloc.0
    NEXT:
      ldloc.1 ldc.i4.1 add stloc.1
    TEST:
      ldloc.1 ldarg.0 ldlen conv.i4 blt.s LOOP
      ldloc.0
      ret
    }
  }
}

.namespace Obj {
  .class public auto ansi beforefieldinit Point extends [System.Private.CoreLib]System.Object {
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 x) cil managed { ret }
  }
  .class public abstract auto ansi beforefieldinit Shape extends [System.Private.CoreLib]System.Object {
    .method family hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
  }
  .class public sequential ansi sealed beforefieldinit Vec extends [System.Private.CoreLib]System.ValueType {
    .field public int32 a
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 a) cil managed { ret }
  }
  .class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int32 value__
  }
  .class public auto ansi sealed beforefieldinit Objects extends [System.Private.CoreLib]System.Object {
    .method public static object NewPoint(int32 x) cil managed {
      .maxstack 1 ldarg.0 newobj instance void Obj.Point::.ctor(int32) ret
    }
    .method public static valuetype Obj.Vec NewVec(int32 a) cil managed {
      .maxstack 1 ldarg.0 newobj instance void Obj.Vec::.ctor(int32) ret
    }
    .method public static object NewShape() cil managed {
      .maxstack 1 newobj instance void Obj.Shape::.ctor() ret
    }
    .method public static object NewMatrix(int32 a, int32 b) cil managed {
      .maxstack 2 ldarg.0 ldarg.1 newobj instance void int32[,]::.ctor(int32, int32) ret
    }
    .method public static object NewMatrixWithBounds(int32 a, int32 b) cil managed {
      .maxstack 4 ldc.i4.1 ldarg.0 ldc.i4.m1 ldarg.1 newobj instance void int32[,]::.ctor(int32, int32, int32, int32) ret
    }
    .method public static object NewRank5(int32 a) cil managed {
      .maxstack 5
      ldarg.0 ldarg.0 ldarg.0 ldarg.0 ldarg.0
      newobj instance void int32[,,,,]::.ctor(int32, int32, int32, int32, int32)
      ret
    }
    .method public static object BoxInt(int32 v) cil managed { .maxstack 1 ldarg.0 box [System.Private.CoreLib]System.Int32 ret }
    .method public static object BoxEnum(valuetype Obj.Color c) cil managed { .maxstack 1 ldarg.0 box Obj.Color ret }
    .method public static object BoxString(string v) cil managed {
      .maxstack 1 ldarg.0 box [System.Private.CoreLib]System.String ret
    }
    .method public static object BoxNullable(valuetype [System.Private.CoreLib]System.'Nullable`1'<int32> v) cil managed {
      .maxstack 1 ldarg.0 box valuetype [System.Private.CoreLib]System.'Nullable`1'<int32> ret
    }
    .method public static native int UnboxInt(object o) cil managed {
      .maxstack 1 ldarg.0 unbox [System.Private.CoreLib]System.Int32 conv.u ret
    }
    .method public static int32 UnboxAnyInt(object o) cil managed {
      .maxstack 1 ldarg.0 unbox.any [System.Private.CoreLib]System.Int32 ret
    }
    .method public static string UnboxAnyString(object o) cil managed {
      .maxstack 1 ldarg.0 unbox.any [System.Private.CoreLib]System.String ret
    }
    .method public static string UnboxAnyNull() cil managed {
      .maxstack 1 ldnull unbox.any [System.Private.CoreLib]System.String ret
    }
    .method public static valuetype [System.Private.CoreLib]System.'Nullable`1'<int32> UnboxAnyNullable(object o) cil managed {
      .maxstack 1 ldarg.0 unbox.any valuetype [System.Private.CoreLib]System.'Nullable`1'<int32> ret
    }
    .method public static bool UnboxNullableHasValue(object o) cil managed {
      .maxstack 1 ldarg.0 unbox valuetype [System.Private.CoreLib]System.'Nullable`1'<int32>
      call instance bool valuetype [System.Private.CoreLib]System.'Nullable`1'<int32>::get_HasValue() ret
    }
  }
}

.namespace Obj {
  .class public auto ansi sealed beforefieldinit Flow extends [System.Private.CoreLib]System.Object {
    .method public static int32 LeaveNoFinally(int32 a) cil managed {
      .maxstack 1
      .try {
        ldarg.0
        pop
        leave.s OUT
      } catch [System.Private.CoreLib]System.Object {
        pop
        leave.s OUT
      }
    OUT:
      ldc.i4.1
      ret
    }
    .method public static int32 LeaveOneFinally(int32 a) cil managed {
      .maxstack 1
      .try {
        ldarg.0
        pop
        leave.s OUT
      } finally {
        endfinally
      }
    OUT:
      ldc.i4.1
      ret
    }
    .method public static int32 LeaveTwoFinally(int32 a) cil managed {
      .maxstack 1
      .try {
        .try {
          ldarg.0
          pop
          leave.s OUT
        } finally {
          endfinally
        }
      } finally {
        endfinally
      }
    OUT:
      ldc.i4.1
      ret
    }
    // Leaving the inner block only, to a target inside the outer one: one call.
    .method public static int32 LeaveInner(int32 a) cil managed {
      .maxstack 1
      .try {
        .try {
          ldarg.0
          pop
          leave.s MID
        } finally {
          endfinally
        }
      MID:
        leave.s OUT
      } finally {
        endfinally
      }
    OUT:
      ldc.i4.1
      ret
    }
    .method public static int32 LeaveFault(int32 a) cil managed {
      .maxstack 1
      .try {
        ldarg.0
        pop
        leave.s OUT
      } fault {
        endfinally
      }
    OUT:
      ldc.i4.1
      ret
    }
    .method public static void RethrowInCatch() cil managed {
      .maxstack 1
      .try {
        ldnull
        throw
      } catch [System.Private.CoreLib]System.Object {
        pop
        rethrow
      }
    }
    .method public static void RethrowInFilter() cil managed {
      .maxstack 1
      .try {
        ldnull
        throw
      } filter {
        pop
        ldc.i4.1
        endfilter
      } {
        pop
        rethrow
      }
    }
    // Only the top value is thrown; the stack is empty after the throw.
    .method public static void ThrowDeep() cil managed {
      .maxstack 3
      ldc.i4.1
      ldc.i4.2
      ldnull
      throw
    }
  }

  // Stand-ins for the collector's managed allocators, with their signatures.
  .class public auto ansi sealed beforefieldinit Allocators extends [System.Private.CoreLib]System.Object {
    .method public static object Small(native int vtable, native int size) cil managed { .maxstack 1 ldnull ret }
    .method public static object Plain(native int vtable) cil managed { .maxstack 1 ldnull ret }
    .method public static object Vector(native int vtable, native int length) cil managed { .maxstack 1 ldnull ret }
    .method public static string Text(native int vtable, int32 length) cil managed { .maxstack 1 ldnull ret }
    .method public static string NewText(int32 n) cil managed {
      .maxstack 1 ldarg.0 call string [System.Private.CoreLib]System.String::FastAllocateString(int32) ret
    }
    .method public static object NewVector(native int n) cil managed {
      .maxstack 1 ldarg.0 newarr [System.Private.CoreLib]System.Object ret
    }
  }
}
