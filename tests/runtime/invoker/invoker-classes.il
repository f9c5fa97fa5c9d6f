// Classes the invoker, converter and block tests add to the platform binding
// assembly: a peer class whose methods the tests register for Objective-C
// selectors, the structures and enum the value converters know by name, a
// delegate type and a proxy that calls a native block through its invoke
// function.
.namespace InvokerTests {
  .class public sequential ansi sealed beforefieldinit Pair extends [System.Private.CoreLib]System.ValueType {
    .field public int64 A
    .field public int64 B
  }
  .class public sequential ansi sealed beforefieldinit Quad extends [System.Private.CoreLib]System.ValueType {
    .field public float64 X
    .field public float64 Y
    .field public float64 W
    .field public float64 H
  }
  // Ten bytes: one eightbyte and two bytes in registers, but ten 8-byte
  // units by the conservative size of its encoding.
  .class public sequential ansi sealed beforefieldinit Ten extends [System.Private.CoreLib]System.ValueType {
    .field public uint8 F0
    .field public uint8 F1
    .field public uint8 F2
    .field public uint8 F3
    .field public uint8 F4
    .field public uint8 F5
    .field public uint8 F6
    .field public uint8 F7
    .field public uint8 F8
    .field public uint8 F9
  }
  .class public auto ansi sealed Small extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname uint16 value__
  }
  .class public auto ansi sealed IntOp extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(int32 x) runtime managed { }
  }

  // Calls the native block it holds: its invoke function is at offset 16.
  .class public auto ansi beforefieldinit BlockProxy extends [System.Private.CoreLib]System.Object {
    .field public native int Block
    .method public hidebysig specialname rtspecialname instance void .ctor(native int block) cil managed {
      ldarg.0 call instance void [System.Private.CoreLib]System.Object::.ctor()
      ldarg.0 ldarg.1 stfld native int InvokerTests.BlockProxy::Block
      ret
    }
    .method public hidebysig instance int32 Invoke(int32 x) cil managed {
      ldarg.0 ldfld native int InvokerTests.BlockProxy::Block
      ldarg.1
      ldarg.0 ldfld native int InvokerTests.BlockProxy::Block ldc.i4.s 16 add ldind.i
      calli unmanaged cdecl int32(native int, int32)
      ret
    }
    .method public static class InvokerTests.IntOp Create(native int block) cil managed {
      ldarg.0 newobj instance void InvokerTests.BlockProxy::.ctor(native int)
      ldftn instance int32 InvokerTests.BlockProxy::Invoke(int32)
      newobj instance void InvokerTests.IntOp::.ctor(object, native int)
      ret
    }
  }

  .class public auto ansi beforefieldinit Tripler extends [System.Private.CoreLib]System.Object {
    .method public static int32 Triple(int32 x) cil managed { ldarg.0 ldc.i4.3 mul ret }
    .method public static class InvokerTests.IntOp Make() cil managed {
      ldnull ldftn int32 InvokerTests.Tripler::Triple(int32)
      newobj instance void InvokerTests.IntOp::.ctor(object, native int)
      ret
    }
  }

  .class public auto ansi beforefieldinit Target extends Foundation.NSObject {
    .field public static object LastClass
    .field public static object LastSelector
    .field public static object LastPeer
    .field public static int32 Constructed
    .method public hidebysig specialname rtspecialname instance void .ctor(native int handle) cil managed {
      ldarg.0 ldarg.1 call instance void Foundation.NSObject::.ctor(native int) ret
    }
    // The initialiser a native init runs on the peer made for the receiver.
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldsfld int32 InvokerTests.Target::Constructed ldc.i4.1 add stsfld int32 InvokerTests.Target::Constructed
      ret
    }
    .method public hidebysig instance int32 Add(int32 a, int32 b) cil managed { ldarg.1 ldarg.2 add ret }
    .method public hidebysig instance float64 Scale(float64 x, float32 f) cil managed { ldarg.1 ldarg.2 conv.r8 mul ret }
    .method public hidebysig instance valuetype InvokerTests.Pair Swap(valuetype InvokerTests.Pair p) cil managed {
      .locals init (valuetype InvokerTests.Pair r)
      ldloca.s r ldarga.s p ldfld int64 InvokerTests.Pair::B stfld int64 InvokerTests.Pair::A
      ldloca.s r ldarga.s p ldfld int64 InvokerTests.Pair::A stfld int64 InvokerTests.Pair::B
      ldloc.0 ret
    }
    .method public hidebysig instance valuetype InvokerTests.Quad Grow(valuetype InvokerTests.Quad q, float64 by) cil managed {
      .locals init (valuetype InvokerTests.Quad r)
      ldloca.s r ldarga.s q ldfld float64 InvokerTests.Quad::X ldarg.2 mul stfld float64 InvokerTests.Quad::X
      ldloca.s r ldarga.s q ldfld float64 InvokerTests.Quad::Y ldarg.2 mul stfld float64 InvokerTests.Quad::Y
      ldloca.s r ldarga.s q ldfld float64 InvokerTests.Quad::W ldarg.2 mul stfld float64 InvokerTests.Quad::W
      ldloca.s r ldarga.s q ldfld float64 InvokerTests.Quad::H ldarg.2 mul stfld float64 InvokerTests.Quad::H
      ldloc.0 ret
    }
    .method public hidebysig instance string Echo(string s) cil managed { ldarg.1 ret }
    .method public hidebysig instance int32 SumTens(valuetype InvokerTests.Ten a, valuetype InvokerTests.Ten b, int32 c) cil managed {
      ldarga.s a ldfld uint8 InvokerTests.Ten::F0
      ldarga.s a ldfld uint8 InvokerTests.Ten::F9 add
      ldarga.s b ldfld uint8 InvokerTests.Ten::F0 add
      ldarga.s b ldfld uint8 InvokerTests.Ten::F9 add
      ldarg.3 add
      ret
    }
    .method public hidebysig instance int64 Remember(object cls, object sel) cil managed {
      ldarg.1 stsfld object InvokerTests.Target::LastClass
      ldarg.2 stsfld object InvokerTests.Target::LastSelector
      ldc.i8 77 ret
    }
    .method public hidebysig instance object Same(object o) cil managed { ldarg.1 ret }
    .method public hidebysig instance class Foundation.NSObject Peer(class Foundation.NSObject o) cil managed {
      ldarg.1 stsfld object InvokerTests.Target::LastPeer
      ldarg.1 ret
    }
    .method public hidebysig instance void Both(class Foundation.NSObject a, class Foundation.NSObject b) cil managed { ret }
    .method public hidebysig static int32 Triple(int32 x) cil managed { ldarg.0 ldc.i4.3 mul ret }
    .method public hidebysig static int32 Receiver(class InvokerTests.Target self, int32 x) cil managed {
      ldarg.0 stsfld object InvokerTests.Target::LastPeer
      ldarg.1 ret
    }
    .method public hidebysig instance void Bump(int32& x) cil managed { ldarg.1 dup ldind.i4 ldc.i4.1 add stind.i4 ret }
    .method public hidebysig instance native int Address(native int p) cil managed { ldarg.1 ret }
    .method public hidebysig instance int32[] Numbers() cil managed { ldc.i4.2 newarr [System.Private.CoreLib]System.Int32 ret }
    .method public hidebysig instance void ProduceNumbers(object& o) cil managed {
      ldarg.1 ldc.i4.1 newarr [System.Private.CoreLib]System.Int32 stind.ref ret
    }
    .method public hidebysig instance void Produce(string& s) cil managed { ldarg.1 ldstr "made" stind.ref ret }
    .method public hidebysig instance void Replace(string& s) cil managed {
      // A four-letter text is kept.
      ldarg.1 ldind.ref call instance int32 [System.Private.CoreLib]System.String::get_Length()
      ldc.i4.4 beq.s KEEP
      ldarg.1 ldstr "replaced" stind.ref
    KEEP:
      ret
    }
    .method public hidebysig instance int32 Fail(int32 x) cil managed {
      ldstr "managed failure" newobj instance void [System.Private.CoreLib]System.Exception::.ctor(string) throw
    }
    .method public hidebysig instance int32 Bound(int32 x) cil managed { ldarg.1 ldc.i4.1 add ret }
    .method public hidebysig instance int32 NullableBound(valuetype [System.Private.CoreLib]System.'Nullable`1'<int32> x) cil managed {
      ldarg.1 box valuetype [System.Private.CoreLib]System.'Nullable`1'<int32>
      dup brfalse.s NONE
      unbox.any int32 ret
    NONE:
      pop ldc.i4.m1 ret
    }
    .method public hidebysig instance int32 CallBlock(class InvokerTests.IntOp f, int32 x) cil managed {
      ldarg.1 ldarg.2 callvirt instance int32 InvokerTests.IntOp::Invoke(int32) ret
    }
    .method public hidebysig instance class InvokerTests.IntOp MakeBlock() cil managed {
      call class InvokerTests.IntOp InvokerTests.Tripler::Make() ret
    }
  }
}

.namespace CoreGraphics {
  .class public sequential ansi sealed beforefieldinit CGRect extends [System.Private.CoreLib]System.ValueType {
    .field public float64 X
    .field public float64 Y
    .field public float64 W
    .field public float64 H
  }
}
.namespace CoreMedia {
  .class public sequential ansi sealed beforefieldinit CMTime extends [System.Private.CoreLib]System.ValueType {
    .field public int64 Value
    .field public int32 TimeScale
    .field public uint32 Flags
    .field public int64 Epoch
  }
}
.namespace SceneKit {
  .class public sequential ansi sealed beforefieldinit SCNVector3 extends [System.Private.CoreLib]System.ValueType {
    .field public float32 X
    .field public float32 Y
    .field public float32 Z
  }
}
.namespace Foundation {
  .class public sequential ansi sealed beforefieldinit NSRange extends [System.Private.CoreLib]System.ValueType {
    .field public int64 Location
    .field public int64 Length
  }
}
