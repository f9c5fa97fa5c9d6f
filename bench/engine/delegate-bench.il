// Targets of the delegate and interface-dispatch benchmarks. Each loop
// method calls its targets n times from compiled code, so that one runtime
// call from C++ times n managed calls. Every target is noinlining, so each
// call stays a call. The interfaces' method names are chosen so that all
// methods of one interface share one IMT slot: IOne has one entry there,
// IFour four and ISixteen sixteen; IFourApart's four methods have four
// slots (the benchmark checks the slots).
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly DelegateBench { .ver 1:0:0:0 }

.namespace Bench {
  .class public auto ansi sealed IntFn extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed {}
    .method public hidebysig newslot virtual instance int32 Invoke(int32 x) runtime managed {}
  }
  .class public auto ansi beforefieldinit Adder extends [System.Private.CoreLib]System.Object {
    .field public int32 k
    .method public hidebysig instance int32 Add(int32 x) cil managed noinlining { ldarg.1 ldarg.0 ldfld int32 Bench.Adder::k add ret }
    .method public hidebysig static int32 Twice(int32 x) cil managed noinlining { ldarg.0 ldc.i4.2 mul ret }
  }
  // The virtual peer: four overridden methods, each x + its number.
  .class public abstract auto ansi beforefieldinit Shape extends [System.Private.CoreLib]System.Object {
    .method public hidebysig newslot virtual abstract instance int32 V0(int32 x) cil managed {}
    .method public hidebysig newslot virtual abstract instance int32 V1(int32 x) cil managed {}
    .method public hidebysig newslot virtual abstract instance int32 V2(int32 x) cil managed {}
    .method public hidebysig newslot virtual abstract instance int32 V3(int32 x) cil managed {}
  }
  .class public auto ansi beforefieldinit Square extends Bench.Shape {
    .method public hidebysig virtual instance int32 V0(int32 x) cil managed noinlining { ldarg.1 ldc.i4 0 add ret }
    .method public hidebysig virtual instance int32 V1(int32 x) cil managed noinlining { ldarg.1 ldc.i4 1 add ret }
    .method public hidebysig virtual instance int32 V2(int32 x) cil managed noinlining { ldarg.1 ldc.i4 2 add ret }
    .method public hidebysig virtual instance int32 V3(int32 x) cil managed noinlining { ldarg.1 ldc.i4 3 add ret }
  }
  .class interface public abstract auto ansi IOne {
    .method public hidebysig newslot abstract virtual instance int32 M0(int32 x) cil managed {}
  }
  // Each method returns x + its number.
  .class public auto ansi beforefieldinit One extends [System.Private.CoreLib]System.Object implements Bench.IOne {
    .method public hidebysig newslot virtual final instance int32 M0(int32 x) cil managed noinlining { ldarg.1 ldc.i4 0 add ret }
  }
  .class interface public abstract auto ansi IFour {
    .method public hidebysig newslot abstract virtual instance int32 M0(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M1(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M19(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M21(int32 x) cil managed {}
  }
  // Each method returns x + its number.
  .class public auto ansi beforefieldinit Four extends [System.Private.CoreLib]System.Object implements Bench.IFour {
    .method public hidebysig newslot virtual final instance int32 M0(int32 x) cil managed noinlining { ldarg.1 ldc.i4 0 add ret }
    .method public hidebysig newslot virtual final instance int32 M1(int32 x) cil managed noinlining { ldarg.1 ldc.i4 1 add ret }
    .method public hidebysig newslot virtual final instance int32 M19(int32 x) cil managed noinlining { ldarg.1 ldc.i4 19 add ret }
    .method public hidebysig newslot virtual final instance int32 M21(int32 x) cil managed noinlining { ldarg.1 ldc.i4 21 add ret }
  }
  .class interface public abstract auto ansi ISixteen {
    .method public hidebysig newslot abstract virtual instance int32 M3(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M4(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M7(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M13(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M14(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M24(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M29(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M30(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M33(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M37(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M91(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M94(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M103(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M108(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M116(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M159(int32 x) cil managed {}
  }
  // Each method returns x + its number.
  .class public auto ansi beforefieldinit Sixteen extends [System.Private.CoreLib]System.Object implements Bench.ISixteen {
    .method public hidebysig newslot virtual final instance int32 M3(int32 x) cil managed noinlining { ldarg.1 ldc.i4 3 add ret }
    .method public hidebysig newslot virtual final instance int32 M4(int32 x) cil managed noinlining { ldarg.1 ldc.i4 4 add ret }
    .method public hidebysig newslot virtual final instance int32 M7(int32 x) cil managed noinlining { ldarg.1 ldc.i4 7 add ret }
    .method public hidebysig newslot virtual final instance int32 M13(int32 x) cil managed noinlining { ldarg.1 ldc.i4 13 add ret }
    .method public hidebysig newslot virtual final instance int32 M14(int32 x) cil managed noinlining { ldarg.1 ldc.i4 14 add ret }
    .method public hidebysig newslot virtual final instance int32 M24(int32 x) cil managed noinlining { ldarg.1 ldc.i4 24 add ret }
    .method public hidebysig newslot virtual final instance int32 M29(int32 x) cil managed noinlining { ldarg.1 ldc.i4 29 add ret }
    .method public hidebysig newslot virtual final instance int32 M30(int32 x) cil managed noinlining { ldarg.1 ldc.i4 30 add ret }
    .method public hidebysig newslot virtual final instance int32 M33(int32 x) cil managed noinlining { ldarg.1 ldc.i4 33 add ret }
    .method public hidebysig newslot virtual final instance int32 M37(int32 x) cil managed noinlining { ldarg.1 ldc.i4 37 add ret }
    .method public hidebysig newslot virtual final instance int32 M91(int32 x) cil managed noinlining { ldarg.1 ldc.i4 91 add ret }
    .method public hidebysig newslot virtual final instance int32 M94(int32 x) cil managed noinlining { ldarg.1 ldc.i4 94 add ret }
    .method public hidebysig newslot virtual final instance int32 M103(int32 x) cil managed noinlining { ldarg.1 ldc.i4 103 add ret }
    .method public hidebysig newslot virtual final instance int32 M108(int32 x) cil managed noinlining { ldarg.1 ldc.i4 108 add ret }
    .method public hidebysig newslot virtual final instance int32 M116(int32 x) cil managed noinlining { ldarg.1 ldc.i4 116 add ret }
    .method public hidebysig newslot virtual final instance int32 M159(int32 x) cil managed noinlining { ldarg.1 ldc.i4 159 add ret }
  }
  .class public auto ansi beforefieldinit OneDirect extends [System.Private.CoreLib]System.Object implements Bench.IOne {
    .method public hidebysig newslot virtual final instance int32 M0(int32 x) cil managed noinlining { ldarg.1 ldc.i4.0 add ret }
  }
  // Four methods in four slots of their own, each x + its number.
  .class interface public abstract auto ansi IFourApart {
    .method public hidebysig newslot abstract virtual instance int32 M0(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M1(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M2(int32 x) cil managed {}
    .method public hidebysig newslot abstract virtual instance int32 M3(int32 x) cil managed {}
  }
  .class public auto ansi beforefieldinit FourApart extends [System.Private.CoreLib]System.Object implements Bench.IFourApart {
    .method public hidebysig newslot virtual final instance int32 M0(int32 x) cil managed noinlining { ldarg.1 ldc.i4 0 add ret }
    .method public hidebysig newslot virtual final instance int32 M1(int32 x) cil managed noinlining { ldarg.1 ldc.i4 1 add ret }
    .method public hidebysig newslot virtual final instance int32 M2(int32 x) cil managed noinlining { ldarg.1 ldc.i4 2 add ret }
    .method public hidebysig newslot virtual final instance int32 M3(int32 x) cil managed noinlining { ldarg.1 ldc.i4 3 add ret }
  }
  .class public abstract auto ansi sealed beforefieldinit Loops extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static class Bench.IntFn Closed(class Bench.Adder a) cil managed {
      ldarg.0 ldftn instance int32 Bench.Adder::Add(int32) newobj instance void Bench.IntFn::.ctor(object, native int) ret
    }
    .method public hidebysig static class Bench.IntFn Static() cil managed {
      ldnull ldftn int32 Bench.Adder::Twice(int32) newobj instance void Bench.IntFn::.ctor(object, native int) ret
    }
    // Sum of Twice(i), i < n, called directly.
    .method public hidebysig static int32 DirectStatic(int32 n) cil managed {
      .locals init (int32 i, int32 sum)
      br TEST
    BODY:
      ldloc.1 ldloc.0 call int32 Bench.Adder::Twice(int32) add stloc.1
      ldloc.0 ldc.i4.1 add stloc.0
    TEST:
      ldloc.0 ldarg.0 blt BODY
      ldloc.1 ret
    }
    // Sum of a.Add(i), i < n, called directly.
    .method public hidebysig static int32 DirectInstance(class Bench.Adder a, int32 n) cil managed {
      .locals init (int32 i, int32 sum)
      br TEST
    BODY:
      ldloc.1 ldarg.0 ldloc.0 call instance int32 Bench.Adder::Add(int32) add stloc.1
      ldloc.0 ldc.i4.1 add stloc.0
    TEST:
      ldloc.0 ldarg.1 blt BODY
      ldloc.1 ret
    }
    // Sum of d(i), i < n.
    .method public hidebysig static int32 Delegate(class Bench.IntFn d, int32 n) cil managed {
      .locals init (int32 i, int32 sum)
      br TEST
    BODY:
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.IntFn::Invoke(int32) add stloc.1
      ldloc.0 ldc.i4.1 add stloc.0
    TEST:
      ldloc.0 ldarg.1 blt BODY
      ldloc.1 ret
    }
    // Sum of s.V0(i), i < n.
    .method public hidebysig static int32 Virtual1(class Bench.Shape s, int32 n) cil managed {
      .locals init (int32 i, int32 sum)
      br TEST
    BODY:
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.Shape::V0(int32) add stloc.1
      ldloc.0 ldc.i4.1 add stloc.0
    TEST:
      ldloc.0 ldarg.1 blt BODY
      ldloc.1 ret
    }
    // Sum of s.V0(i) ... s.V3(i), i < n.
    .method public hidebysig static int32 Virtual4(class Bench.Shape s, int32 n) cil managed {
      .locals init (int32 i, int32 sum)
      br TEST
    BODY:
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.Shape::V0(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.Shape::V1(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.Shape::V2(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.Shape::V3(int32) add stloc.1
      ldloc.0 ldc.i4.1 add stloc.0
    TEST:
      ldloc.0 ldarg.1 blt BODY
      ldloc.1 ret
    }
    // Every method of IOne once per i < n, summed.
    .method public hidebysig static int32 ViaIOne(class Bench.IOne o, int32 n) cil managed {
      .locals init (int32 i, int32 sum)
      br TEST
    BODY:
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.IOne::M0(int32) add stloc.1
      ldloc.0 ldc.i4.1 add stloc.0
    TEST:
      ldloc.0 ldarg.1 blt BODY
      ldloc.1 ret
    }
    // Every method of IFour once per i < n, summed.
    .method public hidebysig static int32 ViaIFour(class Bench.IFour o, int32 n) cil managed {
      .locals init (int32 i, int32 sum)
      br TEST
    BODY:
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.IFour::M0(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.IFour::M1(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.IFour::M19(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.IFour::M21(int32) add stloc.1
      ldloc.0 ldc.i4.1 add stloc.0
    TEST:
      ldloc.0 ldarg.1 blt BODY
      ldloc.1 ret
    }
    // Every method of ISixteen once per i < n, summed.
    .method public hidebysig static int32 ViaISixteen(class Bench.ISixteen o, int32 n) cil managed {
      .locals init (int32 i, int32 sum)
      br TEST
    BODY:
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.ISixteen::M3(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.ISixteen::M4(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.ISixteen::M7(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.ISixteen::M13(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.ISixteen::M14(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.ISixteen::M24(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.ISixteen::M29(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.ISixteen::M30(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.ISixteen::M33(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.ISixteen::M37(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.ISixteen::M91(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.ISixteen::M94(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.ISixteen::M103(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.ISixteen::M108(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.ISixteen::M116(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.ISixteen::M159(int32) add stloc.1
      ldloc.0 ldc.i4.1 add stloc.0
    TEST:
      ldloc.0 ldarg.1 blt BODY
      ldloc.1 ret
    }
    // The results of M(0) for every method of IOne in order, folded by
    // sum * 31 + result, so that two swapped targets change the result.
    .method public hidebysig static int32 RouteIOne(class Bench.IOne o) cil managed {
      ldc.i4.0
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.IOne::M0(int32) add
      ret
    }
    // The results of M(0) for every method of IFour in order, folded by
    // sum * 31 + result, so that two swapped targets change the result.
    .method public hidebysig static int32 RouteIFour(class Bench.IFour o) cil managed {
      ldc.i4.0
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.IFour::M0(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.IFour::M1(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.IFour::M19(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.IFour::M21(int32) add
      ret
    }
    // The results of M(0) for every method of ISixteen in order, folded by
    // sum * 31 + result, so that two swapped targets change the result.
    .method public hidebysig static int32 RouteISixteen(class Bench.ISixteen o) cil managed {
      ldc.i4.0
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.ISixteen::M3(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.ISixteen::M4(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.ISixteen::M7(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.ISixteen::M13(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.ISixteen::M14(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.ISixteen::M24(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.ISixteen::M29(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.ISixteen::M30(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.ISixteen::M33(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.ISixteen::M37(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.ISixteen::M91(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.ISixteen::M94(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.ISixteen::M103(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.ISixteen::M108(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.ISixteen::M116(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.ISixteen::M159(int32) add
      ret
    }
    // Every method of IFourApart once per i < n, summed.
    .method public hidebysig static int32 ViaIFourApart(class Bench.IFourApart o, int32 n) cil managed {
      .locals init (int32 i, int32 sum)
      br TEST
    BODY:
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.IFourApart::M0(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.IFourApart::M1(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.IFourApart::M2(int32) add stloc.1
      ldloc.1 ldarg.0 ldloc.0 callvirt instance int32 Bench.IFourApart::M3(int32) add stloc.1
      ldloc.0 ldc.i4.1 add stloc.0
    TEST:
      ldloc.0 ldarg.1 blt BODY
      ldloc.1 ret
    }
    // The results of M(0) for every method of IFourApart in order, folded
    // by sum * 31 + result.
    .method public hidebysig static int32 RouteIFourApart(class Bench.IFourApart o) cil managed {
      ldc.i4.0
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.IFourApart::M0(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.IFourApart::M1(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.IFourApart::M2(int32) add
      ldc.i4.s 31 mul ldarg.0 ldc.i4.0 callvirt instance int32 Bench.IFourApart::M3(int32) add
      ret
    }
  }
}
