// Every construct of the assembler's language, once. The test checks the rows it produces.
.assembly extern System.Private.CoreLib { .ver 4:0:0:0 .publickeytoken = (7C EC 85 D7 BE A7 79 8E) }
.assembly extern retargetable Other as OtherAlias {
  .ver 1:0:0:0
  .publickey = (00 24 00 00)
  .culture "fr"
  .hash = (01 02 03)
}
.assembly Features {
  .ver 1:2:3:4
  .publickey = (00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F)
  .hash algorithm 0x00008004
  .culture ""
  .custom instance void [System.Private.CoreLib]System.ObsoleteAttribute::.ctor(string) = ( 01 00 02 68 69 00 00 )
  .permissionset reqmin = (01 02)
}
.module Features.dll
.custom instance void [System.Private.CoreLib]System.CLSCompliantAttribute::.ctor(bool) = { bool(true) }
.module extern libc.so
.file nometadata 'data.bin' .hash = (AA BB)
.class extern public Fwd.Type { .assembly extern OtherAlias }
.class extern forwarder Fwd.Outer { .assembly extern OtherAlias }
.class extern nested public Inner { .class extern Fwd.Outer }
.mresource public 'res.txt' { }
.mresource private inline.bin = (01 02 03) { }
.corflags 0x00000001
.subsystem 3
.imagebase 0x10000000

.data D1 = bytearray (01 02 03 04)
.data D2 = { int32(7) [3], int8(1), float64(1.5) }
.tls T1 = int32(9)
.field public static int32 GlobalField at D1
.field static int32 GlobalTls at T1

.method public static void GlobalMethod() { ret }

.namespace Ns {
  .class public sequential ansi sealed beforefieldinit Point extends [System.Private.CoreLib]System.ValueType {
    .pack 4
    .size 16
    .field public int32 X
    .field public int32 Y
  }
  .class public explicit Union extends [System.Private.CoreLib]System.ValueType {
    .field [0] public int32 A
    .field [0] public float32 B
  }
  .class public value sealed Color extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int32 value__
    .field public static literal valuetype Ns.Color Red = int32(0)
  }
  .class interface public abstract IShape`1<-T> {
    .method public abstract virtual instance int32 Area(!T x) {}
    .method public abstract virtual instance void Gen<M>(!!M y) {}
  }
  .class public Base`2<+T, class .ctor (Ns.IShape`1<!T>) U> extends [System.Private.CoreLib]System.Object {
    .param type U
    .custom instance void [System.Private.CoreLib]System.ObsoleteAttribute::.ctor() = (01 00 00 00)
    .method public specialname rtspecialname instance void .ctor() {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
  }
  .class public Shape extends class Ns.Base`2<int32, class Ns.Shape> implements class Ns.IShape`1<int32> {
    .class nested public Inner extends [System.Private.CoreLib]System.Object {
      .class nested private Deeper { }
    }
    .field private int32 side
    .field public static literal string Name = "shape"
    .field public static literal float64 F = float64(1.5)
    .field public static literal float32 G = float32(0x3FC00000)
    .field public static literal bool Flag = bool(true)
    .field public static literal char C = char(65)
    .field public static literal int64 L = int64(-1)
    .field public static literal object N = nullref
    .field public static literal int8 I8 = int8(-2)
    .field public static literal uint16 U16 = uint16(65535)
    .field public static literal string BA = bytearray (41 00)
    .field public marshal(lpwstr) string Text
    .custom instance void [System.Private.CoreLib]System.ObsoleteAttribute::.ctor() = (01 00 00 00)
    .field public static int32 modreq([System.Private.CoreLib]System.Runtime.CompilerServices.IsVolatile) Vol

    .method public virtual final hidebysig newslot instance int32 Area(int32 x) cil managed {
      .override method instance int32 class Ns.IShape`1<int32>::Area(!0)
      .maxstack 3
      ldarg.0
      ldfld int32 Ns.Shape::side
      ldarg.1
      mul
      ret
    }
    .method public virtual instance void Gen<M>(!!M y) {
      .override class Ns.IShape`1<int32>::Gen
      ret
    }
    .method public hidebysig specialname instance int32 get_Side() { ldarg.0 ldfld int32 Ns.Shape::side ret }
    .method public hidebysig specialname instance void set_Side(int32 'value') { ldarg.0 ldarg.1 stfld int32 Ns.Shape::side ret }
    .method public hidebysig specialname instance void add_Changed(class [System.Private.CoreLib]System.EventHandler h) { ret }
    .method public hidebysig specialname instance void remove_Changed(class [System.Private.CoreLib]System.EventHandler h) { ret }
    .property instance int32 Side() {
      .get instance int32 Ns.Shape::get_Side()
      .set instance void Ns.Shape::set_Side(int32)
      .custom instance void [System.Private.CoreLib]System.ObsoleteAttribute::.ctor() = (01 00 00 00)
    }
    .property int32 Const() = int32(3) { }
    .event [System.Private.CoreLib]System.EventHandler Changed {
      .addon instance void Ns.Shape::add_Changed(class [System.Private.CoreLib]System.EventHandler)
      .removeon instance void Ns.Shape::remove_Changed(class [System.Private.CoreLib]System.EventHandler)
    }
    .method public specialname rtspecialname instance void .ctor() {
      ldarg.0
      call instance void class Ns.Base`2<int32, class Ns.Shape>::.ctor()
      ret
    }
    .method public static pinvokeimpl("libc.so" as "getpid" cdecl lasterr) int32 GetPid() preservesig {}
    .method public static pinvokeimpl("libc.so" winapi) void Sleep([in] uint32 marshal(int32) ms) {}
    .method public static int32 Params([in] int32 a, [out] int32& b, [opt] int32 c, string marshal(lpstr) d) {
      .param [3] = int32(5)
      .param [1]
      .custom instance void [System.Private.CoreLib]System.ObsoleteAttribute::.ctor() = (01 00 00 00)
      .param [0]
      .custom instance void [System.Private.CoreLib]System.ObsoleteAttribute::.ctor() = (01 00 00 00)
      ldc.i4.0
      ret
    }
    .method public static vararg void VA(int32 a) { ret }
    .method public static void Internal() internalcall {}
    .method public static void Sync() synchronized noinlining aggressiveinlining forwardref { ret }
    .method public static void Runtime() runtime managed {}
    .method public static int32 FnTarget(int32 a) { ldarg.0 ret }
    .method public static !!T Id<valuetype .ctor ([System.Private.CoreLib]System.IComparable) T>(!!T x) { ldarg.0 ret }
    .method public static void Everything() cil managed {
      .maxstack 8
      .locals init (int32 i, int64 l, float32 f, float64 d, object o, int32[0...,0...] arr, int32& pinned p,
                    method explicit instance int32 *(int32) fp, typedref tr, native int ni, native unsigned int nu,
                    uint8* ptr, valuetype Ns.Point pt, class [System.Private.CoreLib]System.Collections.Generic.List`1<int32> lst,
                    int32[,] two, int32[5] five, int32[1...5] oneb, int32[...] anyb, string[][] jag)
      nop
      ldc.i4.m1 ldc.i4.M1 ldc.i4.0 ldc.i4.8 ldc.i4.s -128 ldc.i4 0x7FFFFFFF ldc.i4 -2147483648
      ldc.i8 0x7FFFFFFFFFFFFFFF ldc.r4 1.5 ldc.r4 float32(0x3FC00000) ldc.r8 -2.5e10 ldc.r8 float64(0x7FF0000000000000)
      ldc.r8 inf ldc.r8 -inf ldc.r8 nan ldc.r4 (00 00 C0 3F) pop pop pop pop pop pop pop pop pop pop pop pop pop pop pop pop
      ldstr "esc \t \\ \" \101 \x41 unicode ü"
      ldstr "con" + "cat"
      ldstr bytearray (41 00 42 00)
      pop pop pop
      ldloca.s i ldloca 1 ldarga.s 0 pop pop pop
      ldtoken Ns.Shape ldtoken method void Ns.Shape::Everything() ldtoken field int32 Ns.Shape::side
      ldtoken int32[0...,0...] ldtoken !!0 pop pop pop pop pop
      ldftn int32 Ns.Shape::FnTarget(int32) stloc fp
      ldc.i4.1 ldloc fp calli int32(int32) pop ldc.i4.1 ldloc fp calli unmanaged stdcall int32(int32) pop
      ldc.i4.1 ldc.i4.2 call vararg void Ns.Shape::VA(int32, ..., int32)
      ldc.i4.1 ldc.i4.2 newobj instance void int32[0...,0...]::.ctor(int32, int32) stloc arr
      ldloc arr ldc.i4.0 ldc.i4.0 call instance int32 int32[0...,0...]::Get(int32, int32) pop
      ldc.i4.3 call !!0 Ns.Shape::Id<int32>(!!0) pop
      newobj instance void class [System.Private.CoreLib]System.Collections.Generic.List`1<int32>::.ctor()
      dup ldc.i4.1 callvirt instance void class [System.Private.CoreLib]System.Collections.Generic.List`1<int32>::Add(!0)
      ldvirtftn instance void [System.Private.CoreLib]System.Object::Finalize() pop
      ldloca pt constrained. Ns.Point callvirt instance string [System.Private.CoreLib]System.Object::ToString() pop
      ldnull tail. call void GlobalMethod() 
      volatile. ldsfld int32 GlobalField pop
      unaligned. 1 ldsfld int32 modreq([System.Private.CoreLib]System.Runtime.CompilerServices.IsVolatile) Ns.Shape::Vol pop
      ldc.i4.1 newarr int32 readonly. ldelema int32 pop
      no. 1 nop
      ldloc.0 switch (L1, L2, L3)
    L1: br L2
    L2: br.s L3
    L3: ldloc.0 brtrue.s 2 nop nop
      ldloc.0 brzero L4 ldloc.0 brnull.s L4 ldloc.0 brinst L4
    L4: sizeof Ns.Point pop arglist pop
      ldloc.0 box int32 unbox.any int32 pop ldloc.0 box int32 unbox int32 ldobj int32 pop
      ldc.i4.1 newarr string dup ldc.i4.0 ldelem.any string pop ldc.i4.0 ldnull stelem.any string
      ldnull isinst Ns.Shape castclass Ns.Shape pop
      ldloc.0 conv.ovf.i1.un conv.r.un ckfinite pop
      ldloca tr pop
      .try {
        .try {
          newobj instance void [System.Private.CoreLib]System.Exception::.ctor()
          throw
        } filter {
          pop ldc.i4.1 endfilter
        } {
          pop rethrow
        }
      } fault {
        endfault
      }
      .try T1 to T2 catch [System.Private.CoreLib]System.Exception handler H1 to H2
      .try T1 to T2 finally handler H2 to H3
    T1: leave T2
    T2: ret
    H1: pop leave.s T2
    H2: endfinally
    H3: ret
    }
  }
}
.class public auto ansi Ns.Dotted.Name extends [System.Private.CoreLib]System.Object {
  .permissionset demand = (01 02 03)
  .method public static void M() { .permissionset linkcheck = bytearray (04) ret }
}
.class interface public abstract INonGen { .method public abstract virtual instance void Run() {} }
.class public abstract sealed Impl extends [System.Private.CoreLib]System.Object implements Ns.IShape`1<int32>, INonGen {
  .method private virtual final instance void RunImpl() { ret }
  .override INonGen::Run with instance void Impl::RunImpl()
  .method private virtual final instance int32 AreaImpl(int32 x) { ldc.i4.0 ret }
  .method private virtual final instance void GenImpl<M>(!!M y) { ret }
  .override method instance int32 class Ns.IShape`1<int32>::Area(!0) with method instance int32 Impl::AreaImpl(int32)
  .method public static void Main() { .entrypoint ret }
}
