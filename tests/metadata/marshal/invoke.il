// Methods for the runtime-invoke and internal-call wrappers: signatures that
// share a wrapper or do not, a structure and a Nullable receiver, virtual
// methods, a type initialiser and a finaliser, and internal calls (one no
// registration knows, one registered as foreign, handle-convention ones the
// tests register, a method of native code and one of the runtime kind).
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Invoke { .ver 1:0:0:0 }

.namespace Invoke {
  .class public sequential ansi sealed Point extends [System.Private.CoreLib]System.ValueType {
    .field public int32 X
    .field public int32 Y
    .method public hidebysig instance int32 Sum(int32 z) cil managed { ldarg.0 ldfld int32 Invoke.Point::X ldarg.1 add ret }
  }

  .class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname uint8 value__
  }

  .class public auto ansi beforefieldinit Calls extends [System.Private.CoreLib]System.Object {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
    .method private hidebysig specialname rtspecialname static void .cctor() cil managed { ret }
    .method family hidebysig virtual instance void Finalize() cil managed { ret }

    .method public hidebysig static int32 Five() cil managed { ldc.i4.5 ret }
    .method public hidebysig static void Nothing() cil managed { ret }
    .method public hidebysig static void TakesString(string s) cil managed { ret }
    .method public hidebysig static void TakesObject(object o) cil managed { ret }
    .method public hidebysig static int32 TakesBool(bool b) cil managed { ldc.i4.0 ret }
    .method public hidebysig static int32 TakesByte(uint8 b) cil managed { ldc.i4.0 ret }
    .method public hidebysig static int32 TakesSByte(int8 b) cil managed { ldc.i4.0 ret }
    .method public hidebysig static int32 TakesColor(valuetype Invoke.Color c) cil managed { ldc.i4.0 ret }
    .method public hidebysig instance int32 Sum(int32 z) cil managed { ldarg.1 ret }
    .method public hidebysig static int64 Mixed(int32 a, float64 b, string c, valuetype Invoke.Point d, int32& e) cil managed {
      ldc.i4.0 conv.i8 ret
    }
    .method public hidebysig static native int* Pointer() cil managed { ldnull ret }
    .method public hidebysig static valuetype Invoke.Point MakePoint(char c, uint64 u) cil managed {
      .locals init (valuetype Invoke.Point p)
      ldloc.0 ret
    }
    .method public hidebysig newslot virtual instance string Describe(object o, bool flag) cil managed { ldnull ret }
    .method public hidebysig newslot virtual instance void Touch() cil managed { ret }
  }

  .class public auto ansi beforefieldinit Natives extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static int32 Missing(int32 x) cil managed internalcall {}
    .method public hidebysig static int32 Foreign(int32 x) cil managed internalcall {}
    .method public hidebysig instance void Handles(object o, string& s, [out] object& result, int32& n) cil managed internalcall {}
    .method public hidebysig static int32 Quiet(int32 x) cil managed internalcall {}
    .method public hidebysig static int32 NativeCode(int32 x) cil native unmanaged {}
    .method public hidebysig static int32 RuntimeCode(int32 x) runtime managed {}
  }
}

// Two Nullable instances whose constructors normalise to one signature
// (an enum passes as its underlying type): their wrappers type the receiver
// as their own instance by reference.
.class public auto ansi beforefieldinit Invoke.Holder extends [System.Private.CoreLib]System.Object {
  .field public valuetype [System.Private.CoreLib]System.'Nullable`1'<uint8> bytes
  .field public valuetype [System.Private.CoreLib]System.'Nullable`1'<valuetype Invoke.Color> colors
}
