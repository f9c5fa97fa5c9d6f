// Value types of 1 to 32 bytes with mixed integer and floating-point fields,
// passed and returned whole: built by Make, returned through Pass, Self (a
// result buffer after `this`) and a virtual Get, summed by Sum, passed behind
// five integer arguments (register or stack) by Spill, and stored into and
// loaded from an object's field. Run combines them into one double that the
// test compares with the same computation compiled by g++.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly VtFixture { .ver 1:0:0:0 }

.namespace V {
  .class public sequential ansi sealed B1 extends [System.Private.CoreLib]System.ValueType {
    .field public uint8 f0
    .method public hidebysig instance valuetype V.B1 Self() cil managed {
      ldarg.0
      ldobj V.B1
      ret
    }
  }
  .class public auto ansi HolderB1 extends [System.Private.CoreLib]System.Object {
    .field public valuetype V.B1 s
    .method public specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig newslot virtual instance valuetype V.B1 Get() cil managed {
      ldarg.0
      ldfld valuetype V.B1 V.HolderB1::s
      ret
    }
  }
  .class public sequential ansi sealed H2 extends [System.Private.CoreLib]System.ValueType {
    .field public int16 f0
    .method public hidebysig instance valuetype V.H2 Self() cil managed {
      ldarg.0
      ldobj V.H2
      ret
    }
  }
  .class public auto ansi HolderH2 extends [System.Private.CoreLib]System.Object {
    .field public valuetype V.H2 s
    .method public specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig newslot virtual instance valuetype V.H2 Get() cil managed {
      ldarg.0
      ldfld valuetype V.H2 V.HolderH2::s
      ret
    }
  }
  .class public sequential ansi sealed B3 extends [System.Private.CoreLib]System.ValueType {
    .field public uint8 f0
    .field public uint8 f1
    .field public uint8 f2
    .method public hidebysig instance valuetype V.B3 Self() cil managed {
      ldarg.0
      ldobj V.B3
      ret
    }
  }
  .class public auto ansi HolderB3 extends [System.Private.CoreLib]System.Object {
    .field public valuetype V.B3 s
    .method public specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig newslot virtual instance valuetype V.B3 Get() cil managed {
      ldarg.0
      ldfld valuetype V.B3 V.HolderB3::s
      ret
    }
  }
  .class public sequential ansi sealed F4 extends [System.Private.CoreLib]System.ValueType {
    .field public float32 f0
    .method public hidebysig instance valuetype V.F4 Self() cil managed {
      ldarg.0
      ldobj V.F4
      ret
    }
  }
  .class public auto ansi HolderF4 extends [System.Private.CoreLib]System.Object {
    .field public valuetype V.F4 s
    .method public specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig newslot virtual instance valuetype V.F4 Get() cil managed {
      ldarg.0
      ldfld valuetype V.F4 V.HolderF4::s
      ret
    }
  }
  .class public sequential ansi sealed H6 extends [System.Private.CoreLib]System.ValueType {
    .field public int16 f0
    .field public int16 f1
    .field public int16 f2
    .method public hidebysig instance valuetype V.H6 Self() cil managed {
      ldarg.0
      ldobj V.H6
      ret
    }
  }
  .class public auto ansi HolderH6 extends [System.Private.CoreLib]System.Object {
    .field public valuetype V.H6 s
    .method public specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig newslot virtual instance valuetype V.H6 Get() cil managed {
      ldarg.0
      ldfld valuetype V.H6 V.HolderH6::s
      ret
    }
  }
  .class public sequential ansi sealed IF8 extends [System.Private.CoreLib]System.ValueType {
    .field public int32 f0
    .field public float32 f1
    .method public hidebysig instance valuetype V.IF8 Self() cil managed {
      ldarg.0
      ldobj V.IF8
      ret
    }
  }
  .class public auto ansi HolderIF8 extends [System.Private.CoreLib]System.Object {
    .field public valuetype V.IF8 s
    .method public specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig newslot virtual instance valuetype V.IF8 Get() cil managed {
      ldarg.0
      ldfld valuetype V.IF8 V.HolderIF8::s
      ret
    }
  }
  .class public sequential ansi sealed D8 extends [System.Private.CoreLib]System.ValueType {
    .field public float64 f0
    .method public hidebysig instance valuetype V.D8 Self() cil managed {
      ldarg.0
      ldobj V.D8
      ret
    }
  }
  .class public auto ansi HolderD8 extends [System.Private.CoreLib]System.Object {
    .field public valuetype V.D8 s
    .method public specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig newslot virtual instance valuetype V.D8 Get() cil managed {
      ldarg.0
      ldfld valuetype V.D8 V.HolderD8::s
      ret
    }
  }
  .class public sequential ansi sealed IFI12 extends [System.Private.CoreLib]System.ValueType {
    .field public int32 f0
    .field public float32 f1
    .field public int32 f2
    .method public hidebysig instance valuetype V.IFI12 Self() cil managed {
      ldarg.0
      ldobj V.IFI12
      ret
    }
  }
  .class public auto ansi HolderIFI12 extends [System.Private.CoreLib]System.Object {
    .field public valuetype V.IFI12 s
    .method public specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig newslot virtual instance valuetype V.IFI12 Get() cil managed {
      ldarg.0
      ldfld valuetype V.IFI12 V.HolderIFI12::s
      ret
    }
  }
  .class public sequential ansi sealed DL16 extends [System.Private.CoreLib]System.ValueType {
    .field public float64 f0
    .field public int64 f1
    .method public hidebysig instance valuetype V.DL16 Self() cil managed {
      ldarg.0
      ldobj V.DL16
      ret
    }
  }
  .class public auto ansi HolderDL16 extends [System.Private.CoreLib]System.Object {
    .field public valuetype V.DL16 s
    .method public specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig newslot virtual instance valuetype V.DL16 Get() cil managed {
      ldarg.0
      ldfld valuetype V.DL16 V.HolderDL16::s
      ret
    }
  }
  .class public sequential ansi sealed IID16 extends [System.Private.CoreLib]System.ValueType {
    .field public int32 f0
    .field public int32 f1
    .field public float64 f2
    .method public hidebysig instance valuetype V.IID16 Self() cil managed {
      ldarg.0
      ldobj V.IID16
      ret
    }
  }
  .class public auto ansi HolderIID16 extends [System.Private.CoreLib]System.Object {
    .field public valuetype V.IID16 s
    .method public specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig newslot virtual instance valuetype V.IID16 Get() cil managed {
      ldarg.0
      ldfld valuetype V.IID16 V.HolderIID16::s
      ret
    }
  }
  .class public sequential ansi sealed FF16 extends [System.Private.CoreLib]System.ValueType {
    .field public float32 f0
    .field public float32 f1
    .field public float32 f2
    .field public float32 f3
    .method public hidebysig instance valuetype V.FF16 Self() cil managed {
      ldarg.0
      ldobj V.FF16
      ret
    }
  }
  .class public auto ansi HolderFF16 extends [System.Private.CoreLib]System.Object {
    .field public valuetype V.FF16 s
    .method public specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig newslot virtual instance valuetype V.FF16 Get() cil managed {
      ldarg.0
      ldfld valuetype V.FF16 V.HolderFF16::s
      ret
    }
  }
  .class public sequential ansi sealed FIIFI20 extends [System.Private.CoreLib]System.ValueType {
    .field public float32 f0
    .field public int32 f1
    .field public int32 f2
    .field public float32 f3
    .field public int32 f4
    .method public hidebysig instance valuetype V.FIIFI20 Self() cil managed {
      ldarg.0
      ldobj V.FIIFI20
      ret
    }
  }
  .class public auto ansi HolderFIIFI20 extends [System.Private.CoreLib]System.Object {
    .field public valuetype V.FIIFI20 s
    .method public specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig newslot virtual instance valuetype V.FIIFI20 Get() cil managed {
      ldarg.0
      ldfld valuetype V.FIIFI20 V.HolderFIIFI20::s
      ret
    }
  }
  .class public sequential ansi sealed DIL24 extends [System.Private.CoreLib]System.ValueType {
    .field public float64 f0
    .field public int32 f1
    .field public int64 f2
    .method public hidebysig instance valuetype V.DIL24 Self() cil managed {
      ldarg.0
      ldobj V.DIL24
      ret
    }
  }
  .class public auto ansi HolderDIL24 extends [System.Private.CoreLib]System.Object {
    .field public valuetype V.DIL24 s
    .method public specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig newslot virtual instance valuetype V.DIL24 Get() cil managed {
      ldarg.0
      ldfld valuetype V.DIL24 V.HolderDIL24::s
      ret
    }
  }
  .class public sequential ansi sealed LDLD32 extends [System.Private.CoreLib]System.ValueType {
    .field public int64 f0
    .field public float64 f1
    .field public int64 f2
    .field public float64 f3
    .method public hidebysig instance valuetype V.LDLD32 Self() cil managed {
      ldarg.0
      ldobj V.LDLD32
      ret
    }
  }
  .class public auto ansi HolderLDLD32 extends [System.Private.CoreLib]System.Object {
    .field public valuetype V.LDLD32 s
    .method public specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig newslot virtual instance valuetype V.LDLD32 Get() cil managed {
      ldarg.0
      ldfld valuetype V.LDLD32 V.HolderLDLD32::s
      ret
    }
  }
  .class public auto ansi abstract sealed Calls extends [System.Private.CoreLib]System.Object {
    .method public static valuetype V.B1 MakeB1(int32 seed) cil managed {
      .locals init (valuetype V.B1 v)
      ldloca.s v
      ldarg.0
      ldc.i4 2
      mul
      ldc.i4 1
      add
      conv.u1
      stfld uint8 V.B1::f0
      ldloc.0
      ret
    }
    .method public static valuetype V.B1 PassB1(valuetype V.B1 v) cil managed {
      ldarg.0
      ret
    }
    .method public static float64 SumB1(valuetype V.B1 v, int32 w) cil managed {
      ldarga.s v
      ldfld uint8 V.B1::f0
      conv.r8
      ldc.r8 1.0
      mul
      ldarg.1
      conv.r8
      ldc.r8 1000.0
      mul
      add
      ret
    }
    .method public static float64 SpillB1(int64 a, int64 b, int64 c, int64 d, int64 e, valuetype V.B1 x, valuetype V.B1 y, float64 z) cil managed {
      ldarg.s x
      ldc.i4.1
      call float64 V.Calls::SumB1(valuetype V.B1, int32)
      ldarg.s y
      ldc.i4.2
      call float64 V.Calls::SumB1(valuetype V.B1, int32)
      add
      ldarg.s z
      add
      ldarg.s a
      conv.r8
      add
      ldarg.s b
      conv.r8
      add
      ldarg.s c
      conv.r8
      add
      ldarg.s d
      conv.r8
      add
      ldarg.s e
      conv.r8
      add
      ret
    }
    .method public static float64 RunB1(int32 seed) cil managed {
      .maxstack 16
      .locals init (valuetype V.B1 v, class V.HolderB1 h)
      ldarg.0
      call valuetype V.B1 V.Calls::MakeB1(int32)
      call valuetype V.B1 V.Calls::PassB1(valuetype V.B1)
      ldc.i4.3
      call float64 V.Calls::SumB1(valuetype V.B1, int32)
      ldc.i8 1
      ldc.i8 2
      ldc.i8 3
      ldc.i8 4
      ldc.i8 5
      ldarg.0
      call valuetype V.B1 V.Calls::MakeB1(int32)
      ldarg.0
      ldc.i4.1
      add
      call valuetype V.B1 V.Calls::MakeB1(int32)
      ldc.r8 0.5
      call float64 V.Calls::SpillB1(int64, int64, int64, int64, int64, valuetype V.B1, valuetype V.B1, float64)
      add
      newobj instance void V.HolderB1::.ctor()
      stloc.1
      ldloc.1
      ldarg.0
      ldc.i4.2
      add
      call valuetype V.B1 V.Calls::MakeB1(int32)
      stfld valuetype V.B1 V.HolderB1::s
      ldloc.1
      ldfld valuetype V.B1 V.HolderB1::s
      ldc.i4.4
      call float64 V.Calls::SumB1(valuetype V.B1, int32)
      add
      ldloc.1
      callvirt instance valuetype V.B1 V.HolderB1::Get()
      ldc.i4.6
      call float64 V.Calls::SumB1(valuetype V.B1, int32)
      add
      ldarg.0
      ldc.i4.3
      add
      call valuetype V.B1 V.Calls::MakeB1(int32)
      stloc.0
      ldloca.s v
      call instance valuetype V.B1 V.B1::Self()
      ldc.i4.5
      call float64 V.Calls::SumB1(valuetype V.B1, int32)
      add
      ret
    }
    .method public static valuetype V.H2 MakeH2(int32 seed) cil managed {
      .locals init (valuetype V.H2 v)
      ldloca.s v
      ldarg.0
      ldc.i4 2
      mul
      ldc.i4 1
      add
      conv.i2
      stfld int16 V.H2::f0
      ldloc.0
      ret
    }
    .method public static valuetype V.H2 PassH2(valuetype V.H2 v) cil managed {
      ldarg.0
      ret
    }
    .method public static float64 SumH2(valuetype V.H2 v, int32 w) cil managed {
      ldarga.s v
      ldfld int16 V.H2::f0
      conv.r8
      ldc.r8 1.0
      mul
      ldarg.1
      conv.r8
      ldc.r8 1000.0
      mul
      add
      ret
    }
    .method public static float64 SpillH2(int64 a, int64 b, int64 c, int64 d, int64 e, valuetype V.H2 x, valuetype V.H2 y, float64 z) cil managed {
      ldarg.s x
      ldc.i4.1
      call float64 V.Calls::SumH2(valuetype V.H2, int32)
      ldarg.s y
      ldc.i4.2
      call float64 V.Calls::SumH2(valuetype V.H2, int32)
      add
      ldarg.s z
      add
      ldarg.s a
      conv.r8
      add
      ldarg.s b
      conv.r8
      add
      ldarg.s c
      conv.r8
      add
      ldarg.s d
      conv.r8
      add
      ldarg.s e
      conv.r8
      add
      ret
    }
    .method public static float64 RunH2(int32 seed) cil managed {
      .maxstack 16
      .locals init (valuetype V.H2 v, class V.HolderH2 h)
      ldarg.0
      call valuetype V.H2 V.Calls::MakeH2(int32)
      call valuetype V.H2 V.Calls::PassH2(valuetype V.H2)
      ldc.i4.3
      call float64 V.Calls::SumH2(valuetype V.H2, int32)
      ldc.i8 1
      ldc.i8 2
      ldc.i8 3
      ldc.i8 4
      ldc.i8 5
      ldarg.0
      call valuetype V.H2 V.Calls::MakeH2(int32)
      ldarg.0
      ldc.i4.1
      add
      call valuetype V.H2 V.Calls::MakeH2(int32)
      ldc.r8 0.5
      call float64 V.Calls::SpillH2(int64, int64, int64, int64, int64, valuetype V.H2, valuetype V.H2, float64)
      add
      newobj instance void V.HolderH2::.ctor()
      stloc.1
      ldloc.1
      ldarg.0
      ldc.i4.2
      add
      call valuetype V.H2 V.Calls::MakeH2(int32)
      stfld valuetype V.H2 V.HolderH2::s
      ldloc.1
      ldfld valuetype V.H2 V.HolderH2::s
      ldc.i4.4
      call float64 V.Calls::SumH2(valuetype V.H2, int32)
      add
      ldloc.1
      callvirt instance valuetype V.H2 V.HolderH2::Get()
      ldc.i4.6
      call float64 V.Calls::SumH2(valuetype V.H2, int32)
      add
      ldarg.0
      ldc.i4.3
      add
      call valuetype V.H2 V.Calls::MakeH2(int32)
      stloc.0
      ldloca.s v
      call instance valuetype V.H2 V.H2::Self()
      ldc.i4.5
      call float64 V.Calls::SumH2(valuetype V.H2, int32)
      add
      ret
    }
    .method public static valuetype V.B3 MakeB3(int32 seed) cil managed {
      .locals init (valuetype V.B3 v)
      ldloca.s v
      ldarg.0
      ldc.i4 2
      mul
      ldc.i4 1
      add
      conv.u1
      stfld uint8 V.B3::f0
      ldloca.s v
      ldarg.0
      ldc.i4 3
      mul
      ldc.i4 2
      add
      conv.u1
      stfld uint8 V.B3::f1
      ldloca.s v
      ldarg.0
      ldc.i4 4
      mul
      ldc.i4 3
      add
      conv.u1
      stfld uint8 V.B3::f2
      ldloc.0
      ret
    }
    .method public static valuetype V.B3 PassB3(valuetype V.B3 v) cil managed {
      ldarg.0
      ret
    }
    .method public static float64 SumB3(valuetype V.B3 v, int32 w) cil managed {
      ldarga.s v
      ldfld uint8 V.B3::f0
      conv.r8
      ldc.r8 1.0
      mul
      ldarga.s v
      ldfld uint8 V.B3::f1
      conv.r8
      ldc.r8 2.0
      mul
      add
      ldarga.s v
      ldfld uint8 V.B3::f2
      conv.r8
      ldc.r8 3.0
      mul
      add
      ldarg.1
      conv.r8
      ldc.r8 1000.0
      mul
      add
      ret
    }
    .method public static float64 SpillB3(int64 a, int64 b, int64 c, int64 d, int64 e, valuetype V.B3 x, valuetype V.B3 y, float64 z) cil managed {
      ldarg.s x
      ldc.i4.1
      call float64 V.Calls::SumB3(valuetype V.B3, int32)
      ldarg.s y
      ldc.i4.2
      call float64 V.Calls::SumB3(valuetype V.B3, int32)
      add
      ldarg.s z
      add
      ldarg.s a
      conv.r8
      add
      ldarg.s b
      conv.r8
      add
      ldarg.s c
      conv.r8
      add
      ldarg.s d
      conv.r8
      add
      ldarg.s e
      conv.r8
      add
      ret
    }
    .method public static float64 RunB3(int32 seed) cil managed {
      .maxstack 16
      .locals init (valuetype V.B3 v, class V.HolderB3 h)
      ldarg.0
      call valuetype V.B3 V.Calls::MakeB3(int32)
      call valuetype V.B3 V.Calls::PassB3(valuetype V.B3)
      ldc.i4.3
      call float64 V.Calls::SumB3(valuetype V.B3, int32)
      ldc.i8 1
      ldc.i8 2
      ldc.i8 3
      ldc.i8 4
      ldc.i8 5
      ldarg.0
      call valuetype V.B3 V.Calls::MakeB3(int32)
      ldarg.0
      ldc.i4.1
      add
      call valuetype V.B3 V.Calls::MakeB3(int32)
      ldc.r8 0.5
      call float64 V.Calls::SpillB3(int64, int64, int64, int64, int64, valuetype V.B3, valuetype V.B3, float64)
      add
      newobj instance void V.HolderB3::.ctor()
      stloc.1
      ldloc.1
      ldarg.0
      ldc.i4.2
      add
      call valuetype V.B3 V.Calls::MakeB3(int32)
      stfld valuetype V.B3 V.HolderB3::s
      ldloc.1
      ldfld valuetype V.B3 V.HolderB3::s
      ldc.i4.4
      call float64 V.Calls::SumB3(valuetype V.B3, int32)
      add
      ldloc.1
      callvirt instance valuetype V.B3 V.HolderB3::Get()
      ldc.i4.6
      call float64 V.Calls::SumB3(valuetype V.B3, int32)
      add
      ldarg.0
      ldc.i4.3
      add
      call valuetype V.B3 V.Calls::MakeB3(int32)
      stloc.0
      ldloca.s v
      call instance valuetype V.B3 V.B3::Self()
      ldc.i4.5
      call float64 V.Calls::SumB3(valuetype V.B3, int32)
      add
      ret
    }
    .method public static valuetype V.F4 MakeF4(int32 seed) cil managed {
      .locals init (valuetype V.F4 v)
      ldloca.s v
      ldarg.0
      ldc.i4 2
      mul
      ldc.i4 1
      add
      conv.r4
      stfld float32 V.F4::f0
      ldloc.0
      ret
    }
    .method public static valuetype V.F4 PassF4(valuetype V.F4 v) cil managed {
      ldarg.0
      ret
    }
    .method public static float64 SumF4(valuetype V.F4 v, int32 w) cil managed {
      ldarga.s v
      ldfld float32 V.F4::f0
      conv.r8
      ldc.r8 1.0
      mul
      ldarg.1
      conv.r8
      ldc.r8 1000.0
      mul
      add
      ret
    }
    .method public static float64 SpillF4(int64 a, int64 b, int64 c, int64 d, int64 e, valuetype V.F4 x, valuetype V.F4 y, float64 z) cil managed {
      ldarg.s x
      ldc.i4.1
      call float64 V.Calls::SumF4(valuetype V.F4, int32)
      ldarg.s y
      ldc.i4.2
      call float64 V.Calls::SumF4(valuetype V.F4, int32)
      add
      ldarg.s z
      add
      ldarg.s a
      conv.r8
      add
      ldarg.s b
      conv.r8
      add
      ldarg.s c
      conv.r8
      add
      ldarg.s d
      conv.r8
      add
      ldarg.s e
      conv.r8
      add
      ret
    }
    .method public static float64 RunF4(int32 seed) cil managed {
      .maxstack 16
      .locals init (valuetype V.F4 v, class V.HolderF4 h)
      ldarg.0
      call valuetype V.F4 V.Calls::MakeF4(int32)
      call valuetype V.F4 V.Calls::PassF4(valuetype V.F4)
      ldc.i4.3
      call float64 V.Calls::SumF4(valuetype V.F4, int32)
      ldc.i8 1
      ldc.i8 2
      ldc.i8 3
      ldc.i8 4
      ldc.i8 5
      ldarg.0
      call valuetype V.F4 V.Calls::MakeF4(int32)
      ldarg.0
      ldc.i4.1
      add
      call valuetype V.F4 V.Calls::MakeF4(int32)
      ldc.r8 0.5
      call float64 V.Calls::SpillF4(int64, int64, int64, int64, int64, valuetype V.F4, valuetype V.F4, float64)
      add
      newobj instance void V.HolderF4::.ctor()
      stloc.1
      ldloc.1
      ldarg.0
      ldc.i4.2
      add
      call valuetype V.F4 V.Calls::MakeF4(int32)
      stfld valuetype V.F4 V.HolderF4::s
      ldloc.1
      ldfld valuetype V.F4 V.HolderF4::s
      ldc.i4.4
      call float64 V.Calls::SumF4(valuetype V.F4, int32)
      add
      ldloc.1
      callvirt instance valuetype V.F4 V.HolderF4::Get()
      ldc.i4.6
      call float64 V.Calls::SumF4(valuetype V.F4, int32)
      add
      ldarg.0
      ldc.i4.3
      add
      call valuetype V.F4 V.Calls::MakeF4(int32)
      stloc.0
      ldloca.s v
      call instance valuetype V.F4 V.F4::Self()
      ldc.i4.5
      call float64 V.Calls::SumF4(valuetype V.F4, int32)
      add
      ret
    }
    .method public static valuetype V.H6 MakeH6(int32 seed) cil managed {
      .locals init (valuetype V.H6 v)
      ldloca.s v
      ldarg.0
      ldc.i4 2
      mul
      ldc.i4 1
      add
      conv.i2
      stfld int16 V.H6::f0
      ldloca.s v
      ldarg.0
      ldc.i4 3
      mul
      ldc.i4 2
      add
      conv.i2
      stfld int16 V.H6::f1
      ldloca.s v
      ldarg.0
      ldc.i4 4
      mul
      ldc.i4 3
      add
      conv.i2
      stfld int16 V.H6::f2
      ldloc.0
      ret
    }
    .method public static valuetype V.H6 PassH6(valuetype V.H6 v) cil managed {
      ldarg.0
      ret
    }
    .method public static float64 SumH6(valuetype V.H6 v, int32 w) cil managed {
      ldarga.s v
      ldfld int16 V.H6::f0
      conv.r8
      ldc.r8 1.0
      mul
      ldarga.s v
      ldfld int16 V.H6::f1
      conv.r8
      ldc.r8 2.0
      mul
      add
      ldarga.s v
      ldfld int16 V.H6::f2
      conv.r8
      ldc.r8 3.0
      mul
      add
      ldarg.1
      conv.r8
      ldc.r8 1000.0
      mul
      add
      ret
    }
    .method public static float64 SpillH6(int64 a, int64 b, int64 c, int64 d, int64 e, valuetype V.H6 x, valuetype V.H6 y, float64 z) cil managed {
      ldarg.s x
      ldc.i4.1
      call float64 V.Calls::SumH6(valuetype V.H6, int32)
      ldarg.s y
      ldc.i4.2
      call float64 V.Calls::SumH6(valuetype V.H6, int32)
      add
      ldarg.s z
      add
      ldarg.s a
      conv.r8
      add
      ldarg.s b
      conv.r8
      add
      ldarg.s c
      conv.r8
      add
      ldarg.s d
      conv.r8
      add
      ldarg.s e
      conv.r8
      add
      ret
    }
    .method public static float64 RunH6(int32 seed) cil managed {
      .maxstack 16
      .locals init (valuetype V.H6 v, class V.HolderH6 h)
      ldarg.0
      call valuetype V.H6 V.Calls::MakeH6(int32)
      call valuetype V.H6 V.Calls::PassH6(valuetype V.H6)
      ldc.i4.3
      call float64 V.Calls::SumH6(valuetype V.H6, int32)
      ldc.i8 1
      ldc.i8 2
      ldc.i8 3
      ldc.i8 4
      ldc.i8 5
      ldarg.0
      call valuetype V.H6 V.Calls::MakeH6(int32)
      ldarg.0
      ldc.i4.1
      add
      call valuetype V.H6 V.Calls::MakeH6(int32)
      ldc.r8 0.5
      call float64 V.Calls::SpillH6(int64, int64, int64, int64, int64, valuetype V.H6, valuetype V.H6, float64)
      add
      newobj instance void V.HolderH6::.ctor()
      stloc.1
      ldloc.1
      ldarg.0
      ldc.i4.2
      add
      call valuetype V.H6 V.Calls::MakeH6(int32)
      stfld valuetype V.H6 V.HolderH6::s
      ldloc.1
      ldfld valuetype V.H6 V.HolderH6::s
      ldc.i4.4
      call float64 V.Calls::SumH6(valuetype V.H6, int32)
      add
      ldloc.1
      callvirt instance valuetype V.H6 V.HolderH6::Get()
      ldc.i4.6
      call float64 V.Calls::SumH6(valuetype V.H6, int32)
      add
      ldarg.0
      ldc.i4.3
      add
      call valuetype V.H6 V.Calls::MakeH6(int32)
      stloc.0
      ldloca.s v
      call instance valuetype V.H6 V.H6::Self()
      ldc.i4.5
      call float64 V.Calls::SumH6(valuetype V.H6, int32)
      add
      ret
    }
    .method public static valuetype V.IF8 MakeIF8(int32 seed) cil managed {
      .locals init (valuetype V.IF8 v)
      ldloca.s v
      ldarg.0
      ldc.i4 2
      mul
      ldc.i4 1
      add
      stfld int32 V.IF8::f0
      ldloca.s v
      ldarg.0
      ldc.i4 3
      mul
      ldc.i4 2
      add
      conv.r4
      stfld float32 V.IF8::f1
      ldloc.0
      ret
    }
    .method public static valuetype V.IF8 PassIF8(valuetype V.IF8 v) cil managed {
      ldarg.0
      ret
    }
    .method public static float64 SumIF8(valuetype V.IF8 v, int32 w) cil managed {
      ldarga.s v
      ldfld int32 V.IF8::f0
      conv.r8
      ldc.r8 1.0
      mul
      ldarga.s v
      ldfld float32 V.IF8::f1
      conv.r8
      ldc.r8 2.0
      mul
      add
      ldarg.1
      conv.r8
      ldc.r8 1000.0
      mul
      add
      ret
    }
    .method public static float64 SpillIF8(int64 a, int64 b, int64 c, int64 d, int64 e, valuetype V.IF8 x, valuetype V.IF8 y, float64 z) cil managed {
      ldarg.s x
      ldc.i4.1
      call float64 V.Calls::SumIF8(valuetype V.IF8, int32)
      ldarg.s y
      ldc.i4.2
      call float64 V.Calls::SumIF8(valuetype V.IF8, int32)
      add
      ldarg.s z
      add
      ldarg.s a
      conv.r8
      add
      ldarg.s b
      conv.r8
      add
      ldarg.s c
      conv.r8
      add
      ldarg.s d
      conv.r8
      add
      ldarg.s e
      conv.r8
      add
      ret
    }
    .method public static float64 RunIF8(int32 seed) cil managed {
      .maxstack 16
      .locals init (valuetype V.IF8 v, class V.HolderIF8 h)
      ldarg.0
      call valuetype V.IF8 V.Calls::MakeIF8(int32)
      call valuetype V.IF8 V.Calls::PassIF8(valuetype V.IF8)
      ldc.i4.3
      call float64 V.Calls::SumIF8(valuetype V.IF8, int32)
      ldc.i8 1
      ldc.i8 2
      ldc.i8 3
      ldc.i8 4
      ldc.i8 5
      ldarg.0
      call valuetype V.IF8 V.Calls::MakeIF8(int32)
      ldarg.0
      ldc.i4.1
      add
      call valuetype V.IF8 V.Calls::MakeIF8(int32)
      ldc.r8 0.5
      call float64 V.Calls::SpillIF8(int64, int64, int64, int64, int64, valuetype V.IF8, valuetype V.IF8, float64)
      add
      newobj instance void V.HolderIF8::.ctor()
      stloc.1
      ldloc.1
      ldarg.0
      ldc.i4.2
      add
      call valuetype V.IF8 V.Calls::MakeIF8(int32)
      stfld valuetype V.IF8 V.HolderIF8::s
      ldloc.1
      ldfld valuetype V.IF8 V.HolderIF8::s
      ldc.i4.4
      call float64 V.Calls::SumIF8(valuetype V.IF8, int32)
      add
      ldloc.1
      callvirt instance valuetype V.IF8 V.HolderIF8::Get()
      ldc.i4.6
      call float64 V.Calls::SumIF8(valuetype V.IF8, int32)
      add
      ldarg.0
      ldc.i4.3
      add
      call valuetype V.IF8 V.Calls::MakeIF8(int32)
      stloc.0
      ldloca.s v
      call instance valuetype V.IF8 V.IF8::Self()
      ldc.i4.5
      call float64 V.Calls::SumIF8(valuetype V.IF8, int32)
      add
      ret
    }
    .method public static valuetype V.D8 MakeD8(int32 seed) cil managed {
      .locals init (valuetype V.D8 v)
      ldloca.s v
      ldarg.0
      ldc.i4 2
      mul
      ldc.i4 1
      add
      conv.r8
      stfld float64 V.D8::f0
      ldloc.0
      ret
    }
    .method public static valuetype V.D8 PassD8(valuetype V.D8 v) cil managed {
      ldarg.0
      ret
    }
    .method public static float64 SumD8(valuetype V.D8 v, int32 w) cil managed {
      ldarga.s v
      ldfld float64 V.D8::f0
      conv.r8
      ldc.r8 1.0
      mul
      ldarg.1
      conv.r8
      ldc.r8 1000.0
      mul
      add
      ret
    }
    .method public static float64 SpillD8(int64 a, int64 b, int64 c, int64 d, int64 e, valuetype V.D8 x, valuetype V.D8 y, float64 z) cil managed {
      ldarg.s x
      ldc.i4.1
      call float64 V.Calls::SumD8(valuetype V.D8, int32)
      ldarg.s y
      ldc.i4.2
      call float64 V.Calls::SumD8(valuetype V.D8, int32)
      add
      ldarg.s z
      add
      ldarg.s a
      conv.r8
      add
      ldarg.s b
      conv.r8
      add
      ldarg.s c
      conv.r8
      add
      ldarg.s d
      conv.r8
      add
      ldarg.s e
      conv.r8
      add
      ret
    }
    .method public static float64 RunD8(int32 seed) cil managed {
      .maxstack 16
      .locals init (valuetype V.D8 v, class V.HolderD8 h)
      ldarg.0
      call valuetype V.D8 V.Calls::MakeD8(int32)
      call valuetype V.D8 V.Calls::PassD8(valuetype V.D8)
      ldc.i4.3
      call float64 V.Calls::SumD8(valuetype V.D8, int32)
      ldc.i8 1
      ldc.i8 2
      ldc.i8 3
      ldc.i8 4
      ldc.i8 5
      ldarg.0
      call valuetype V.D8 V.Calls::MakeD8(int32)
      ldarg.0
      ldc.i4.1
      add
      call valuetype V.D8 V.Calls::MakeD8(int32)
      ldc.r8 0.5
      call float64 V.Calls::SpillD8(int64, int64, int64, int64, int64, valuetype V.D8, valuetype V.D8, float64)
      add
      newobj instance void V.HolderD8::.ctor()
      stloc.1
      ldloc.1
      ldarg.0
      ldc.i4.2
      add
      call valuetype V.D8 V.Calls::MakeD8(int32)
      stfld valuetype V.D8 V.HolderD8::s
      ldloc.1
      ldfld valuetype V.D8 V.HolderD8::s
      ldc.i4.4
      call float64 V.Calls::SumD8(valuetype V.D8, int32)
      add
      ldloc.1
      callvirt instance valuetype V.D8 V.HolderD8::Get()
      ldc.i4.6
      call float64 V.Calls::SumD8(valuetype V.D8, int32)
      add
      ldarg.0
      ldc.i4.3
      add
      call valuetype V.D8 V.Calls::MakeD8(int32)
      stloc.0
      ldloca.s v
      call instance valuetype V.D8 V.D8::Self()
      ldc.i4.5
      call float64 V.Calls::SumD8(valuetype V.D8, int32)
      add
      ret
    }
    .method public static valuetype V.IFI12 MakeIFI12(int32 seed) cil managed {
      .locals init (valuetype V.IFI12 v)
      ldloca.s v
      ldarg.0
      ldc.i4 2
      mul
      ldc.i4 1
      add
      stfld int32 V.IFI12::f0
      ldloca.s v
      ldarg.0
      ldc.i4 3
      mul
      ldc.i4 2
      add
      conv.r4
      stfld float32 V.IFI12::f1
      ldloca.s v
      ldarg.0
      ldc.i4 4
      mul
      ldc.i4 3
      add
      stfld int32 V.IFI12::f2
      ldloc.0
      ret
    }
    .method public static valuetype V.IFI12 PassIFI12(valuetype V.IFI12 v) cil managed {
      ldarg.0
      ret
    }
    .method public static float64 SumIFI12(valuetype V.IFI12 v, int32 w) cil managed {
      ldarga.s v
      ldfld int32 V.IFI12::f0
      conv.r8
      ldc.r8 1.0
      mul
      ldarga.s v
      ldfld float32 V.IFI12::f1
      conv.r8
      ldc.r8 2.0
      mul
      add
      ldarga.s v
      ldfld int32 V.IFI12::f2
      conv.r8
      ldc.r8 3.0
      mul
      add
      ldarg.1
      conv.r8
      ldc.r8 1000.0
      mul
      add
      ret
    }
    .method public static float64 SpillIFI12(int64 a, int64 b, int64 c, int64 d, int64 e, valuetype V.IFI12 x, valuetype V.IFI12 y, float64 z) cil managed {
      ldarg.s x
      ldc.i4.1
      call float64 V.Calls::SumIFI12(valuetype V.IFI12, int32)
      ldarg.s y
      ldc.i4.2
      call float64 V.Calls::SumIFI12(valuetype V.IFI12, int32)
      add
      ldarg.s z
      add
      ldarg.s a
      conv.r8
      add
      ldarg.s b
      conv.r8
      add
      ldarg.s c
      conv.r8
      add
      ldarg.s d
      conv.r8
      add
      ldarg.s e
      conv.r8
      add
      ret
    }
    .method public static float64 RunIFI12(int32 seed) cil managed {
      .maxstack 16
      .locals init (valuetype V.IFI12 v, class V.HolderIFI12 h)
      ldarg.0
      call valuetype V.IFI12 V.Calls::MakeIFI12(int32)
      call valuetype V.IFI12 V.Calls::PassIFI12(valuetype V.IFI12)
      ldc.i4.3
      call float64 V.Calls::SumIFI12(valuetype V.IFI12, int32)
      ldc.i8 1
      ldc.i8 2
      ldc.i8 3
      ldc.i8 4
      ldc.i8 5
      ldarg.0
      call valuetype V.IFI12 V.Calls::MakeIFI12(int32)
      ldarg.0
      ldc.i4.1
      add
      call valuetype V.IFI12 V.Calls::MakeIFI12(int32)
      ldc.r8 0.5
      call float64 V.Calls::SpillIFI12(int64, int64, int64, int64, int64, valuetype V.IFI12, valuetype V.IFI12, float64)
      add
      newobj instance void V.HolderIFI12::.ctor()
      stloc.1
      ldloc.1
      ldarg.0
      ldc.i4.2
      add
      call valuetype V.IFI12 V.Calls::MakeIFI12(int32)
      stfld valuetype V.IFI12 V.HolderIFI12::s
      ldloc.1
      ldfld valuetype V.IFI12 V.HolderIFI12::s
      ldc.i4.4
      call float64 V.Calls::SumIFI12(valuetype V.IFI12, int32)
      add
      ldloc.1
      callvirt instance valuetype V.IFI12 V.HolderIFI12::Get()
      ldc.i4.6
      call float64 V.Calls::SumIFI12(valuetype V.IFI12, int32)
      add
      ldarg.0
      ldc.i4.3
      add
      call valuetype V.IFI12 V.Calls::MakeIFI12(int32)
      stloc.0
      ldloca.s v
      call instance valuetype V.IFI12 V.IFI12::Self()
      ldc.i4.5
      call float64 V.Calls::SumIFI12(valuetype V.IFI12, int32)
      add
      ret
    }
    .method public static valuetype V.DL16 MakeDL16(int32 seed) cil managed {
      .locals init (valuetype V.DL16 v)
      ldloca.s v
      ldarg.0
      ldc.i4 2
      mul
      ldc.i4 1
      add
      conv.r8
      stfld float64 V.DL16::f0
      ldloca.s v
      ldarg.0
      ldc.i4 3
      mul
      ldc.i4 2
      add
      conv.i8
      stfld int64 V.DL16::f1
      ldloc.0
      ret
    }
    .method public static valuetype V.DL16 PassDL16(valuetype V.DL16 v) cil managed {
      ldarg.0
      ret
    }
    .method public static float64 SumDL16(valuetype V.DL16 v, int32 w) cil managed {
      ldarga.s v
      ldfld float64 V.DL16::f0
      conv.r8
      ldc.r8 1.0
      mul
      ldarga.s v
      ldfld int64 V.DL16::f1
      conv.r8
      ldc.r8 2.0
      mul
      add
      ldarg.1
      conv.r8
      ldc.r8 1000.0
      mul
      add
      ret
    }
    .method public static float64 SpillDL16(int64 a, int64 b, int64 c, int64 d, int64 e, valuetype V.DL16 x, valuetype V.DL16 y, float64 z) cil managed {
      ldarg.s x
      ldc.i4.1
      call float64 V.Calls::SumDL16(valuetype V.DL16, int32)
      ldarg.s y
      ldc.i4.2
      call float64 V.Calls::SumDL16(valuetype V.DL16, int32)
      add
      ldarg.s z
      add
      ldarg.s a
      conv.r8
      add
      ldarg.s b
      conv.r8
      add
      ldarg.s c
      conv.r8
      add
      ldarg.s d
      conv.r8
      add
      ldarg.s e
      conv.r8
      add
      ret
    }
    .method public static float64 RunDL16(int32 seed) cil managed {
      .maxstack 16
      .locals init (valuetype V.DL16 v, class V.HolderDL16 h)
      ldarg.0
      call valuetype V.DL16 V.Calls::MakeDL16(int32)
      call valuetype V.DL16 V.Calls::PassDL16(valuetype V.DL16)
      ldc.i4.3
      call float64 V.Calls::SumDL16(valuetype V.DL16, int32)
      ldc.i8 1
      ldc.i8 2
      ldc.i8 3
      ldc.i8 4
      ldc.i8 5
      ldarg.0
      call valuetype V.DL16 V.Calls::MakeDL16(int32)
      ldarg.0
      ldc.i4.1
      add
      call valuetype V.DL16 V.Calls::MakeDL16(int32)
      ldc.r8 0.5
      call float64 V.Calls::SpillDL16(int64, int64, int64, int64, int64, valuetype V.DL16, valuetype V.DL16, float64)
      add
      newobj instance void V.HolderDL16::.ctor()
      stloc.1
      ldloc.1
      ldarg.0
      ldc.i4.2
      add
      call valuetype V.DL16 V.Calls::MakeDL16(int32)
      stfld valuetype V.DL16 V.HolderDL16::s
      ldloc.1
      ldfld valuetype V.DL16 V.HolderDL16::s
      ldc.i4.4
      call float64 V.Calls::SumDL16(valuetype V.DL16, int32)
      add
      ldloc.1
      callvirt instance valuetype V.DL16 V.HolderDL16::Get()
      ldc.i4.6
      call float64 V.Calls::SumDL16(valuetype V.DL16, int32)
      add
      ldarg.0
      ldc.i4.3
      add
      call valuetype V.DL16 V.Calls::MakeDL16(int32)
      stloc.0
      ldloca.s v
      call instance valuetype V.DL16 V.DL16::Self()
      ldc.i4.5
      call float64 V.Calls::SumDL16(valuetype V.DL16, int32)
      add
      ret
    }
    .method public static valuetype V.IID16 MakeIID16(int32 seed) cil managed {
      .locals init (valuetype V.IID16 v)
      ldloca.s v
      ldarg.0
      ldc.i4 2
      mul
      ldc.i4 1
      add
      stfld int32 V.IID16::f0
      ldloca.s v
      ldarg.0
      ldc.i4 3
      mul
      ldc.i4 2
      add
      stfld int32 V.IID16::f1
      ldloca.s v
      ldarg.0
      ldc.i4 4
      mul
      ldc.i4 3
      add
      conv.r8
      stfld float64 V.IID16::f2
      ldloc.0
      ret
    }
    .method public static valuetype V.IID16 PassIID16(valuetype V.IID16 v) cil managed {
      ldarg.0
      ret
    }
    .method public static float64 SumIID16(valuetype V.IID16 v, int32 w) cil managed {
      ldarga.s v
      ldfld int32 V.IID16::f0
      conv.r8
      ldc.r8 1.0
      mul
      ldarga.s v
      ldfld int32 V.IID16::f1
      conv.r8
      ldc.r8 2.0
      mul
      add
      ldarga.s v
      ldfld float64 V.IID16::f2
      conv.r8
      ldc.r8 3.0
      mul
      add
      ldarg.1
      conv.r8
      ldc.r8 1000.0
      mul
      add
      ret
    }
    .method public static float64 SpillIID16(int64 a, int64 b, int64 c, int64 d, int64 e, valuetype V.IID16 x, valuetype V.IID16 y, float64 z) cil managed {
      ldarg.s x
      ldc.i4.1
      call float64 V.Calls::SumIID16(valuetype V.IID16, int32)
      ldarg.s y
      ldc.i4.2
      call float64 V.Calls::SumIID16(valuetype V.IID16, int32)
      add
      ldarg.s z
      add
      ldarg.s a
      conv.r8
      add
      ldarg.s b
      conv.r8
      add
      ldarg.s c
      conv.r8
      add
      ldarg.s d
      conv.r8
      add
      ldarg.s e
      conv.r8
      add
      ret
    }
    .method public static float64 RunIID16(int32 seed) cil managed {
      .maxstack 16
      .locals init (valuetype V.IID16 v, class V.HolderIID16 h)
      ldarg.0
      call valuetype V.IID16 V.Calls::MakeIID16(int32)
      call valuetype V.IID16 V.Calls::PassIID16(valuetype V.IID16)
      ldc.i4.3
      call float64 V.Calls::SumIID16(valuetype V.IID16, int32)
      ldc.i8 1
      ldc.i8 2
      ldc.i8 3
      ldc.i8 4
      ldc.i8 5
      ldarg.0
      call valuetype V.IID16 V.Calls::MakeIID16(int32)
      ldarg.0
      ldc.i4.1
      add
      call valuetype V.IID16 V.Calls::MakeIID16(int32)
      ldc.r8 0.5
      call float64 V.Calls::SpillIID16(int64, int64, int64, int64, int64, valuetype V.IID16, valuetype V.IID16, float64)
      add
      newobj instance void V.HolderIID16::.ctor()
      stloc.1
      ldloc.1
      ldarg.0
      ldc.i4.2
      add
      call valuetype V.IID16 V.Calls::MakeIID16(int32)
      stfld valuetype V.IID16 V.HolderIID16::s
      ldloc.1
      ldfld valuetype V.IID16 V.HolderIID16::s
      ldc.i4.4
      call float64 V.Calls::SumIID16(valuetype V.IID16, int32)
      add
      ldloc.1
      callvirt instance valuetype V.IID16 V.HolderIID16::Get()
      ldc.i4.6
      call float64 V.Calls::SumIID16(valuetype V.IID16, int32)
      add
      ldarg.0
      ldc.i4.3
      add
      call valuetype V.IID16 V.Calls::MakeIID16(int32)
      stloc.0
      ldloca.s v
      call instance valuetype V.IID16 V.IID16::Self()
      ldc.i4.5
      call float64 V.Calls::SumIID16(valuetype V.IID16, int32)
      add
      ret
    }
    .method public static valuetype V.FF16 MakeFF16(int32 seed) cil managed {
      .locals init (valuetype V.FF16 v)
      ldloca.s v
      ldarg.0
      ldc.i4 2
      mul
      ldc.i4 1
      add
      conv.r4
      stfld float32 V.FF16::f0
      ldloca.s v
      ldarg.0
      ldc.i4 3
      mul
      ldc.i4 2
      add
      conv.r4
      stfld float32 V.FF16::f1
      ldloca.s v
      ldarg.0
      ldc.i4 4
      mul
      ldc.i4 3
      add
      conv.r4
      stfld float32 V.FF16::f2
      ldloca.s v
      ldarg.0
      ldc.i4 5
      mul
      ldc.i4 4
      add
      conv.r4
      stfld float32 V.FF16::f3
      ldloc.0
      ret
    }
    .method public static valuetype V.FF16 PassFF16(valuetype V.FF16 v) cil managed {
      ldarg.0
      ret
    }
    .method public static float64 SumFF16(valuetype V.FF16 v, int32 w) cil managed {
      ldarga.s v
      ldfld float32 V.FF16::f0
      conv.r8
      ldc.r8 1.0
      mul
      ldarga.s v
      ldfld float32 V.FF16::f1
      conv.r8
      ldc.r8 2.0
      mul
      add
      ldarga.s v
      ldfld float32 V.FF16::f2
      conv.r8
      ldc.r8 3.0
      mul
      add
      ldarga.s v
      ldfld float32 V.FF16::f3
      conv.r8
      ldc.r8 4.0
      mul
      add
      ldarg.1
      conv.r8
      ldc.r8 1000.0
      mul
      add
      ret
    }
    .method public static float64 SpillFF16(int64 a, int64 b, int64 c, int64 d, int64 e, valuetype V.FF16 x, valuetype V.FF16 y, float64 z) cil managed {
      ldarg.s x
      ldc.i4.1
      call float64 V.Calls::SumFF16(valuetype V.FF16, int32)
      ldarg.s y
      ldc.i4.2
      call float64 V.Calls::SumFF16(valuetype V.FF16, int32)
      add
      ldarg.s z
      add
      ldarg.s a
      conv.r8
      add
      ldarg.s b
      conv.r8
      add
      ldarg.s c
      conv.r8
      add
      ldarg.s d
      conv.r8
      add
      ldarg.s e
      conv.r8
      add
      ret
    }
    .method public static float64 RunFF16(int32 seed) cil managed {
      .maxstack 16
      .locals init (valuetype V.FF16 v, class V.HolderFF16 h)
      ldarg.0
      call valuetype V.FF16 V.Calls::MakeFF16(int32)
      call valuetype V.FF16 V.Calls::PassFF16(valuetype V.FF16)
      ldc.i4.3
      call float64 V.Calls::SumFF16(valuetype V.FF16, int32)
      ldc.i8 1
      ldc.i8 2
      ldc.i8 3
      ldc.i8 4
      ldc.i8 5
      ldarg.0
      call valuetype V.FF16 V.Calls::MakeFF16(int32)
      ldarg.0
      ldc.i4.1
      add
      call valuetype V.FF16 V.Calls::MakeFF16(int32)
      ldc.r8 0.5
      call float64 V.Calls::SpillFF16(int64, int64, int64, int64, int64, valuetype V.FF16, valuetype V.FF16, float64)
      add
      newobj instance void V.HolderFF16::.ctor()
      stloc.1
      ldloc.1
      ldarg.0
      ldc.i4.2
      add
      call valuetype V.FF16 V.Calls::MakeFF16(int32)
      stfld valuetype V.FF16 V.HolderFF16::s
      ldloc.1
      ldfld valuetype V.FF16 V.HolderFF16::s
      ldc.i4.4
      call float64 V.Calls::SumFF16(valuetype V.FF16, int32)
      add
      ldloc.1
      callvirt instance valuetype V.FF16 V.HolderFF16::Get()
      ldc.i4.6
      call float64 V.Calls::SumFF16(valuetype V.FF16, int32)
      add
      ldarg.0
      ldc.i4.3
      add
      call valuetype V.FF16 V.Calls::MakeFF16(int32)
      stloc.0
      ldloca.s v
      call instance valuetype V.FF16 V.FF16::Self()
      ldc.i4.5
      call float64 V.Calls::SumFF16(valuetype V.FF16, int32)
      add
      ret
    }
    .method public static valuetype V.FIIFI20 MakeFIIFI20(int32 seed) cil managed {
      .locals init (valuetype V.FIIFI20 v)
      ldloca.s v
      ldarg.0
      ldc.i4 2
      mul
      ldc.i4 1
      add
      conv.r4
      stfld float32 V.FIIFI20::f0
      ldloca.s v
      ldarg.0
      ldc.i4 3
      mul
      ldc.i4 2
      add
      stfld int32 V.FIIFI20::f1
      ldloca.s v
      ldarg.0
      ldc.i4 4
      mul
      ldc.i4 3
      add
      stfld int32 V.FIIFI20::f2
      ldloca.s v
      ldarg.0
      ldc.i4 5
      mul
      ldc.i4 4
      add
      conv.r4
      stfld float32 V.FIIFI20::f3
      ldloca.s v
      ldarg.0
      ldc.i4 6
      mul
      ldc.i4 5
      add
      stfld int32 V.FIIFI20::f4
      ldloc.0
      ret
    }
    .method public static valuetype V.FIIFI20 PassFIIFI20(valuetype V.FIIFI20 v) cil managed {
      ldarg.0
      ret
    }
    .method public static float64 SumFIIFI20(valuetype V.FIIFI20 v, int32 w) cil managed {
      ldarga.s v
      ldfld float32 V.FIIFI20::f0
      conv.r8
      ldc.r8 1.0
      mul
      ldarga.s v
      ldfld int32 V.FIIFI20::f1
      conv.r8
      ldc.r8 2.0
      mul
      add
      ldarga.s v
      ldfld int32 V.FIIFI20::f2
      conv.r8
      ldc.r8 3.0
      mul
      add
      ldarga.s v
      ldfld float32 V.FIIFI20::f3
      conv.r8
      ldc.r8 4.0
      mul
      add
      ldarga.s v
      ldfld int32 V.FIIFI20::f4
      conv.r8
      ldc.r8 5.0
      mul
      add
      ldarg.1
      conv.r8
      ldc.r8 1000.0
      mul
      add
      ret
    }
    .method public static float64 SpillFIIFI20(int64 a, int64 b, int64 c, int64 d, int64 e, valuetype V.FIIFI20 x, valuetype V.FIIFI20 y, float64 z) cil managed {
      ldarg.s x
      ldc.i4.1
      call float64 V.Calls::SumFIIFI20(valuetype V.FIIFI20, int32)
      ldarg.s y
      ldc.i4.2
      call float64 V.Calls::SumFIIFI20(valuetype V.FIIFI20, int32)
      add
      ldarg.s z
      add
      ldarg.s a
      conv.r8
      add
      ldarg.s b
      conv.r8
      add
      ldarg.s c
      conv.r8
      add
      ldarg.s d
      conv.r8
      add
      ldarg.s e
      conv.r8
      add
      ret
    }
    .method public static float64 RunFIIFI20(int32 seed) cil managed {
      .maxstack 16
      .locals init (valuetype V.FIIFI20 v, class V.HolderFIIFI20 h)
      ldarg.0
      call valuetype V.FIIFI20 V.Calls::MakeFIIFI20(int32)
      call valuetype V.FIIFI20 V.Calls::PassFIIFI20(valuetype V.FIIFI20)
      ldc.i4.3
      call float64 V.Calls::SumFIIFI20(valuetype V.FIIFI20, int32)
      ldc.i8 1
      ldc.i8 2
      ldc.i8 3
      ldc.i8 4
      ldc.i8 5
      ldarg.0
      call valuetype V.FIIFI20 V.Calls::MakeFIIFI20(int32)
      ldarg.0
      ldc.i4.1
      add
      call valuetype V.FIIFI20 V.Calls::MakeFIIFI20(int32)
      ldc.r8 0.5
      call float64 V.Calls::SpillFIIFI20(int64, int64, int64, int64, int64, valuetype V.FIIFI20, valuetype V.FIIFI20, float64)
      add
      newobj instance void V.HolderFIIFI20::.ctor()
      stloc.1
      ldloc.1
      ldarg.0
      ldc.i4.2
      add
      call valuetype V.FIIFI20 V.Calls::MakeFIIFI20(int32)
      stfld valuetype V.FIIFI20 V.HolderFIIFI20::s
      ldloc.1
      ldfld valuetype V.FIIFI20 V.HolderFIIFI20::s
      ldc.i4.4
      call float64 V.Calls::SumFIIFI20(valuetype V.FIIFI20, int32)
      add
      ldloc.1
      callvirt instance valuetype V.FIIFI20 V.HolderFIIFI20::Get()
      ldc.i4.6
      call float64 V.Calls::SumFIIFI20(valuetype V.FIIFI20, int32)
      add
      ldarg.0
      ldc.i4.3
      add
      call valuetype V.FIIFI20 V.Calls::MakeFIIFI20(int32)
      stloc.0
      ldloca.s v
      call instance valuetype V.FIIFI20 V.FIIFI20::Self()
      ldc.i4.5
      call float64 V.Calls::SumFIIFI20(valuetype V.FIIFI20, int32)
      add
      ret
    }
    .method public static valuetype V.DIL24 MakeDIL24(int32 seed) cil managed {
      .locals init (valuetype V.DIL24 v)
      ldloca.s v
      ldarg.0
      ldc.i4 2
      mul
      ldc.i4 1
      add
      conv.r8
      stfld float64 V.DIL24::f0
      ldloca.s v
      ldarg.0
      ldc.i4 3
      mul
      ldc.i4 2
      add
      stfld int32 V.DIL24::f1
      ldloca.s v
      ldarg.0
      ldc.i4 4
      mul
      ldc.i4 3
      add
      conv.i8
      stfld int64 V.DIL24::f2
      ldloc.0
      ret
    }
    .method public static valuetype V.DIL24 PassDIL24(valuetype V.DIL24 v) cil managed {
      ldarg.0
      ret
    }
    .method public static float64 SumDIL24(valuetype V.DIL24 v, int32 w) cil managed {
      ldarga.s v
      ldfld float64 V.DIL24::f0
      conv.r8
      ldc.r8 1.0
      mul
      ldarga.s v
      ldfld int32 V.DIL24::f1
      conv.r8
      ldc.r8 2.0
      mul
      add
      ldarga.s v
      ldfld int64 V.DIL24::f2
      conv.r8
      ldc.r8 3.0
      mul
      add
      ldarg.1
      conv.r8
      ldc.r8 1000.0
      mul
      add
      ret
    }
    .method public static float64 SpillDIL24(int64 a, int64 b, int64 c, int64 d, int64 e, valuetype V.DIL24 x, valuetype V.DIL24 y, float64 z) cil managed {
      ldarg.s x
      ldc.i4.1
      call float64 V.Calls::SumDIL24(valuetype V.DIL24, int32)
      ldarg.s y
      ldc.i4.2
      call float64 V.Calls::SumDIL24(valuetype V.DIL24, int32)
      add
      ldarg.s z
      add
      ldarg.s a
      conv.r8
      add
      ldarg.s b
      conv.r8
      add
      ldarg.s c
      conv.r8
      add
      ldarg.s d
      conv.r8
      add
      ldarg.s e
      conv.r8
      add
      ret
    }
    .method public static float64 RunDIL24(int32 seed) cil managed {
      .maxstack 16
      .locals init (valuetype V.DIL24 v, class V.HolderDIL24 h)
      ldarg.0
      call valuetype V.DIL24 V.Calls::MakeDIL24(int32)
      call valuetype V.DIL24 V.Calls::PassDIL24(valuetype V.DIL24)
      ldc.i4.3
      call float64 V.Calls::SumDIL24(valuetype V.DIL24, int32)
      ldc.i8 1
      ldc.i8 2
      ldc.i8 3
      ldc.i8 4
      ldc.i8 5
      ldarg.0
      call valuetype V.DIL24 V.Calls::MakeDIL24(int32)
      ldarg.0
      ldc.i4.1
      add
      call valuetype V.DIL24 V.Calls::MakeDIL24(int32)
      ldc.r8 0.5
      call float64 V.Calls::SpillDIL24(int64, int64, int64, int64, int64, valuetype V.DIL24, valuetype V.DIL24, float64)
      add
      newobj instance void V.HolderDIL24::.ctor()
      stloc.1
      ldloc.1
      ldarg.0
      ldc.i4.2
      add
      call valuetype V.DIL24 V.Calls::MakeDIL24(int32)
      stfld valuetype V.DIL24 V.HolderDIL24::s
      ldloc.1
      ldfld valuetype V.DIL24 V.HolderDIL24::s
      ldc.i4.4
      call float64 V.Calls::SumDIL24(valuetype V.DIL24, int32)
      add
      ldloc.1
      callvirt instance valuetype V.DIL24 V.HolderDIL24::Get()
      ldc.i4.6
      call float64 V.Calls::SumDIL24(valuetype V.DIL24, int32)
      add
      ldarg.0
      ldc.i4.3
      add
      call valuetype V.DIL24 V.Calls::MakeDIL24(int32)
      stloc.0
      ldloca.s v
      call instance valuetype V.DIL24 V.DIL24::Self()
      ldc.i4.5
      call float64 V.Calls::SumDIL24(valuetype V.DIL24, int32)
      add
      ret
    }
    .method public static valuetype V.LDLD32 MakeLDLD32(int32 seed) cil managed {
      .locals init (valuetype V.LDLD32 v)
      ldloca.s v
      ldarg.0
      ldc.i4 2
      mul
      ldc.i4 1
      add
      conv.i8
      stfld int64 V.LDLD32::f0
      ldloca.s v
      ldarg.0
      ldc.i4 3
      mul
      ldc.i4 2
      add
      conv.r8
      stfld float64 V.LDLD32::f1
      ldloca.s v
      ldarg.0
      ldc.i4 4
      mul
      ldc.i4 3
      add
      conv.i8
      stfld int64 V.LDLD32::f2
      ldloca.s v
      ldarg.0
      ldc.i4 5
      mul
      ldc.i4 4
      add
      conv.r8
      stfld float64 V.LDLD32::f3
      ldloc.0
      ret
    }
    .method public static valuetype V.LDLD32 PassLDLD32(valuetype V.LDLD32 v) cil managed {
      ldarg.0
      ret
    }
    .method public static float64 SumLDLD32(valuetype V.LDLD32 v, int32 w) cil managed {
      ldarga.s v
      ldfld int64 V.LDLD32::f0
      conv.r8
      ldc.r8 1.0
      mul
      ldarga.s v
      ldfld float64 V.LDLD32::f1
      conv.r8
      ldc.r8 2.0
      mul
      add
      ldarga.s v
      ldfld int64 V.LDLD32::f2
      conv.r8
      ldc.r8 3.0
      mul
      add
      ldarga.s v
      ldfld float64 V.LDLD32::f3
      conv.r8
      ldc.r8 4.0
      mul
      add
      ldarg.1
      conv.r8
      ldc.r8 1000.0
      mul
      add
      ret
    }
    .method public static float64 SpillLDLD32(int64 a, int64 b, int64 c, int64 d, int64 e, valuetype V.LDLD32 x, valuetype V.LDLD32 y, float64 z) cil managed {
      ldarg.s x
      ldc.i4.1
      call float64 V.Calls::SumLDLD32(valuetype V.LDLD32, int32)
      ldarg.s y
      ldc.i4.2
      call float64 V.Calls::SumLDLD32(valuetype V.LDLD32, int32)
      add
      ldarg.s z
      add
      ldarg.s a
      conv.r8
      add
      ldarg.s b
      conv.r8
      add
      ldarg.s c
      conv.r8
      add
      ldarg.s d
      conv.r8
      add
      ldarg.s e
      conv.r8
      add
      ret
    }
    .method public static float64 RunLDLD32(int32 seed) cil managed {
      .maxstack 16
      .locals init (valuetype V.LDLD32 v, class V.HolderLDLD32 h)
      ldarg.0
      call valuetype V.LDLD32 V.Calls::MakeLDLD32(int32)
      call valuetype V.LDLD32 V.Calls::PassLDLD32(valuetype V.LDLD32)
      ldc.i4.3
      call float64 V.Calls::SumLDLD32(valuetype V.LDLD32, int32)
      ldc.i8 1
      ldc.i8 2
      ldc.i8 3
      ldc.i8 4
      ldc.i8 5
      ldarg.0
      call valuetype V.LDLD32 V.Calls::MakeLDLD32(int32)
      ldarg.0
      ldc.i4.1
      add
      call valuetype V.LDLD32 V.Calls::MakeLDLD32(int32)
      ldc.r8 0.5
      call float64 V.Calls::SpillLDLD32(int64, int64, int64, int64, int64, valuetype V.LDLD32, valuetype V.LDLD32, float64)
      add
      newobj instance void V.HolderLDLD32::.ctor()
      stloc.1
      ldloc.1
      ldarg.0
      ldc.i4.2
      add
      call valuetype V.LDLD32 V.Calls::MakeLDLD32(int32)
      stfld valuetype V.LDLD32 V.HolderLDLD32::s
      ldloc.1
      ldfld valuetype V.LDLD32 V.HolderLDLD32::s
      ldc.i4.4
      call float64 V.Calls::SumLDLD32(valuetype V.LDLD32, int32)
      add
      ldloc.1
      callvirt instance valuetype V.LDLD32 V.HolderLDLD32::Get()
      ldc.i4.6
      call float64 V.Calls::SumLDLD32(valuetype V.LDLD32, int32)
      add
      ldarg.0
      ldc.i4.3
      add
      call valuetype V.LDLD32 V.Calls::MakeLDLD32(int32)
      stloc.0
      ldloca.s v
      call instance valuetype V.LDLD32 V.LDLD32::Self()
      ldc.i4.5
      call float64 V.Calls::SumLDLD32(valuetype V.LDLD32, int32)
      add
      ret
    }
  }
}
