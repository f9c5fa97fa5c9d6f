// Methods the transform tests translate: each shows one rule of the
// translation of values and control flow.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly InterpTransform { .ver 1:0:0:0 }

.namespace T {
  .class public sequential ansi sealed Pair extends [System.Private.CoreLib]System.ValueType {
    .field public int64 a
    .field public int32 b
  }
  .class public sequential ansi sealed Small extends [System.Private.CoreLib]System.ValueType {
    .field public int32 x
  }
  .class public auto ansi beforefieldinit Node extends [System.Private.CoreLib]System.Object {
    .field public int32 v
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 a, int32 b) cil managed {
      ret
    }
    .method public hidebysig newslot virtual instance int32 Get() cil managed {
      ldc.i4.0
      ret
    }
  }
  .class public auto ansi sealed beforefieldinit Leaf extends T.Node {
    .method public hidebysig specialname rtspecialname instance void .ctor(int32 a, int32 b) cil managed {
      ret
    }
    .method public hidebysig virtual instance int32 Get() cil managed {
      ldc.i4.1
      ret
    }
  }
  .class public abstract auto ansi sealed Cases extends [System.Private.CoreLib]System.Object {
    // The object takes the slot below the constructor's arguments, which
    // move up one slot (the highest first); it is also the result.
    .method public static int32 NewNode(int32 x) cil managed {
      ldc.i4.7
      ldarg.0
      ldc.i4.2
      newobj instance void T.Node::.ctor(int32, int32)
      ldfld int32 T.Node::v
      add
      ret
    }
    // A virtual method of an open class goes through its vtable slot; of a
    // sealed class it is called directly after a null check of `this`.
    .method public static int32 Dispatch(class T.Node n, class T.Leaf l) cil managed {
      ldarg.0
      callvirt instance int32 T.Node::Get()
      ldarg.1
      callvirt instance int32 T.Leaf::Get()
      add
      ret
    }
    // An int64 index is used as it is (its low 32 bits); an int32 stored into
    // a native-int element is widened first.
    .method public static int32 Elements(int32[] a, int64 i, native int[] b) cil managed {
      ldarg.2
      ldc.i4.0
      ldc.i4.m1
      stelem.i
      ldarg.0
      ldarg.1
      ldelem.i4
      ret
    }
    // The address of a value-type element is computed by size; of a reference
    // element through the array's class check.
    .method public static void ElementAddresses(valuetype T.Pair[] a, object[] b) cil managed {
      ldarg.0
      ldc.i4.1
      ldelema T.Pair
      pop
      ldarg.1
      ldc.i4.1
      ldelema [System.Private.CoreLib]System.Object
      pop
      ret
    }
    // The accessors of a vector address its element by size; of an array
    // with bounds, through its bounds.
    .method public static void ArrayAccessors(int32[] a, int32[1...] b) cil managed {
      ldarg.0
      ldc.i4.1
      call instance int32& int32[]::Address(int32)
      pop
      ldarg.1
      ldc.i4.1
      call instance int32& int32[1...]::Address(int32)
      pop
      ret
    }
    // A 16-byte value stored as a 4-byte one would run past its destination.
    .method public static void StoreOfWrongSize() cil managed {
      .locals init (valuetype T.Pair p, valuetype T.Small s)
      ldloca.s 1
      ldloc.0
      stobj T.Small
      ret
    }
    // unbox names a value type: of a class it would hand out the object's
    // header as the value's address.
    .method public static int32 UnboxOfClass(object o) cil managed {
      ldarg.0
      unbox T.Node
      ldind.i4
      ret
    }
    .method public static int32 BoxUnbox(int32 x) cil managed {
      ldarg.0
      box [System.Private.CoreLib]System.Int32
      unbox.any [System.Private.CoreLib]System.Int32
      ret
    }
    // conv.u8 of a 32-bit constant folds into one 64-bit constant.
    .method public static int64 ConvU8OfMinusOne() cil managed {
      ldc.i4.m1
      conv.u8
      ret
    }
    // A null reference is tested as a 64-bit value.
    .method public static int32 NullIsTrue() cil managed {
      ldnull
      brtrue.s yes
      ldc.i4.0
      ret
    yes:
      ldc.i4.1
      ret
    }
    // A byte local is stored unextended and read back zero-extended.
    .method public static int32 ByteLocal() cil managed {
      .locals init (uint8 b)
      ldc.i4 300
      stloc.0
      ldloc.0
      ret
    }
    // A counting loop: the backward branch polls for suspension.
    .method public static int32 Sum(int32 n) cil managed {
      .locals init (int32 i, int32 s)
      br.s test
    body:
      ldloc.1
      ldloc.0
      add
      stloc.1
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    test:
      ldloc.0
      ldarg.0
      blt.s body
      ldloc.1
      ret
    }
    .method public static int32 Pick(int32 k) cil managed {
      ldarg.0
      switch (zero, one)
      ldc.i4.m1
      ret
    zero:
      ldc.i4.s 10
      ret
    one:
      ldc.i4.s 20
      ret
    }
    // int32 + int64 widens the first; float64 + float32 widens the second.
    .method public static float64 Mixed(int32 a, int64 b, float32 c) cil managed {
      ldarg.0
      ldarg.1
      add
      conv.r8
      ldarg.2
      add
      ret
    }
    .method public static int32 SizeOfPair() cil managed {
      sizeof T.Pair
      ret
    }
    .method public static int32 Underflow() cil managed {
      pop
      ldc.i4.0
      ret
    }
    .method public static int32 ExtraOnStack() cil managed {
      ldc.i4.0
      ldc.i4.1
      ret
    }
    // A float cannot be tested as a boolean.
    .method public static int32 FloatCondition() cil managed {
      ldc.r8 1.5
      brtrue.s done
    done:
      ldc.i4.0
      ret
    }
    // Leaving two nested try blocks calls both finally handlers, inner first.
    .method public static int32 NestedFinally() cil managed {
      .locals init (int32 r)
      .try {
        .try {
          ldc.i4.1
          stloc.0
          leave.s done
        } finally {
          ldloc.0
          ldc.i4.2
          add
          stloc.0
          endfinally
        }
      } finally {
        ldloc.0
        ldc.i4.3
        mul
        stloc.0
        endfinally
      }
    done:
      ldloc.0
      ret
    }
    // A catch handler takes the exception from its clause variable; rethrow
    // names that variable.
    .method public static void CatchAndRethrow(object o) cil managed {
      .try {
        ldarg.0
        throw
      } catch [System.Private.CoreLib]System.Object {
        pop
        rethrow
      }
      ret
    }
    .method public static void Calls() cil managed {
      call void T.Cases::Calls()
      ret
    }
  }
}
