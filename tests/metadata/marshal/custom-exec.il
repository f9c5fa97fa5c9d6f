// Platform invokes of custom-marshaled parameters and results. LogMarshaler
// converts a Box to its Value and back, a Num structure to its field and a
// string to its length, and reports every call it gets to the native
// function "custom_log" of the test, which records it beside the calls of
// the native functions themselves. The test resolves the library
// "custom-native" to its own functions.
.assembly extern System.Private.CoreLib {}
.assembly CustomExec {}
.namespace Exec {
  .class public auto ansi beforefieldinit Box extends [System.Private.CoreLib]System.Object {
    .field public native int Value
    .method public hidebysig specialname rtspecialname instance void .ctor(native int v) cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ldarg.0
      ldarg.1
      stfld native int Exec.Box::Value
      ret
    }
  }
  .class public sequential ansi sealed beforefieldinit Num extends [System.Private.CoreLib]System.ValueType {
    .field public native int V
  }

  // Events: 0 GetInstance (value: the cookie's length), 1 MarshalManagedToNative,
  // 2 MarshalNativeToManaged, 3 CleanUpNativeData, 4 CleanUpManagedData.
  // MarshalNativeToManaged makes a Box, or a boxed Num for an instance made
  // for a cookie of three characters ("num").
  .class public auto ansi beforefieldinit LogMarshaler extends [System.Private.CoreLib]System.Object
      implements [System.Private.CoreLib]System.Runtime.InteropServices.ICustomMarshaler {
    .field private static int32 made
    .field private int32 id
    .field private bool nums
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig static class [System.Private.CoreLib]System.Runtime.InteropServices.ICustomMarshaler
        GetInstance(string cookie) cil managed {
      .locals init (class Exec.LogMarshaler m)
      newobj instance void Exec.LogMarshaler::.ctor()
      stloc.0
      ldsfld int32 Exec.LogMarshaler::made
      ldc.i4.1
      add
      stsfld int32 Exec.LogMarshaler::made
      ldloc.0
      ldsfld int32 Exec.LogMarshaler::made
      stfld int32 Exec.LogMarshaler::id
      ldloc.0
      ldarg.0
      callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
      ldc.i4.3
      ceq
      stfld bool Exec.LogMarshaler::nums
      ldc.i4.0
      ldloc.0
      ldfld int32 Exec.LogMarshaler::id
      ldarg.0
      callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
      conv.i
      call void Exec.Natives::Log(int32, int32, native int)
      ldloc.0
      ret
    }
    // The native value of a Box, a boxed Num or a string.
    .method private hidebysig static native int ValueOf(object o) cil managed {
      ldarg.0
      isinst Exec.Box
      brfalse.s NOT_BOX
      ldarg.0
      castclass Exec.Box
      ldfld native int Exec.Box::Value
      ret
    NOT_BOX:
      ldarg.0
      isinst Exec.Num
      brfalse.s NOT_NUM
      ldarg.0
      unbox Exec.Num
      ldfld native int Exec.Num::V
      ret
    NOT_NUM:
      ldarg.0
      castclass [System.Private.CoreLib]System.String
      callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
      conv.i
      ret
    }
    .method private hidebysig instance void Log(int32 e, native int v) cil managed {
      ldarg.1
      ldarg.0
      ldfld int32 Exec.LogMarshaler::id
      ldarg.2
      call void Exec.Natives::Log(int32, int32, native int)
      ret
    }
    .method public hidebysig newslot virtual final instance native int MarshalManagedToNative(object o) cil managed {
      ldarg.0
      ldc.i4.1
      ldarg.1
      call native int Exec.LogMarshaler::ValueOf(object)
      call instance void Exec.LogMarshaler::Log(int32, native int)
      ldarg.1
      call native int Exec.LogMarshaler::ValueOf(object)
      ret
    }
    .method public hidebysig newslot virtual final instance object MarshalNativeToManaged(native int p) cil managed {
      .locals init (valuetype Exec.Num n)
      ldarg.0
      ldc.i4.2
      ldarg.1
      call instance void Exec.LogMarshaler::Log(int32, native int)
      ldarg.0
      ldfld bool Exec.LogMarshaler::nums
      brtrue.s NUM
      ldarg.1
      newobj instance void Exec.Box::.ctor(native int)
      ret
    NUM:
      ldloca.s n
      ldarg.1
      stfld native int Exec.Num::V
      ldloc.0
      box Exec.Num
      ret
    }
    .method public hidebysig newslot virtual final instance void CleanUpNativeData(native int p) cil managed {
      ldarg.0
      ldc.i4.3
      ldarg.1
      call instance void Exec.LogMarshaler::Log(int32, native int)
      ret
    }
    .method public hidebysig newslot virtual final instance void CleanUpManagedData(object o) cil managed {
      ldarg.0
      ldc.i4.4
      ldarg.1
      call native int Exec.LogMarshaler::ValueOf(object)
      call instance void Exec.LogMarshaler::Log(int32, native int)
      ret
    }
  }

  // Marshaler classes that cannot serve: no GetInstance, one that gives
  // null, and one that gives an object that is no marshaler.
  .class public auto ansi beforefieldinit NoGetInstance extends [System.Private.CoreLib]System.Object {
  }
  .class public auto ansi beforefieldinit NullInstance extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static class [System.Private.CoreLib]System.Runtime.InteropServices.ICustomMarshaler
        GetInstance(string cookie) cil managed {
      ldnull
      ret
    }
  }
  .class public auto ansi beforefieldinit WrongInstance extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static object GetInstance(string cookie) cil managed {
      ldc.i4.0
      conv.i
      newobj instance void Exec.Box::.ctor(native int)
      ret
    }
  }
  .class public auto ansi beforefieldinit Outer extends [System.Private.CoreLib]System.Object {
    .class nested public auto ansi beforefieldinit Inner extends Exec.LogMarshaler {
      .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
        ldarg.0
        call instance void Exec.LogMarshaler::.ctor()
        ret
      }
    }
  }

  .class public auto ansi abstract sealed beforefieldinit Natives extends [System.Private.CoreLib]System.Object {
    .method public static pinvokeimpl("custom-native" as "custom_log" cdecl)
        void Log(int32 e, int32 id, native int v) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_echo" cdecl)
        native int Pass(class Exec.Box marshal(custom("Exec.LogMarshaler", "c1")) b) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_echo" cdecl)
        native int PassOtherCookie(class Exec.Box marshal(custom("Exec.LogMarshaler", "cookie2")) b) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_echo" cdecl)
        native int PassOut([out] class Exec.Box marshal(custom("Exec.LogMarshaler", "c1")) b) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_echo" cdecl)
        native int PassInOut([in][out] class Exec.Box marshal(custom("Exec.LogMarshaler", "c1")) b) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_replace" cdecl)
        void Ref(class Exec.Box& marshal(custom("Exec.LogMarshaler", "c1")) b) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_replace" cdecl)
        void RefOut([out] class Exec.Box& marshal(custom("Exec.LogMarshaler", "c1")) b) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_echo" cdecl)
        class Exec.Box marshal(custom("Exec.LogMarshaler", "c1")) Make(native int v) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_echo" cdecl)
        native int PassNum(valuetype Exec.Num marshal(custom("Exec.LogMarshaler", "c1")) n) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_replace" cdecl)
        void RefNum(valuetype Exec.Num& marshal(custom("Exec.LogMarshaler", "num")) n) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_echo" cdecl)
        valuetype Exec.Num marshal(custom("Exec.LogMarshaler", "num")) MakeNum(native int v) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_echo" cdecl)
        string marshal(custom("Exec.LogMarshaler", "c1")) MakeString(native int v) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_replace" cdecl)
        void RefString(string& marshal(custom("Exec.LogMarshaler", "c1")) s) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_echo" cdecl)
        native int PassString(string marshal(custom("Exec.LogMarshaler", "c1")) s) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_echo" cdecl)
        native int PassQualified(class Exec.Box marshal(custom("Exec.LogMarshaler, CustomExec", "c1")) b) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_echo" cdecl)
        native int PassNested(class Exec.Box marshal(custom("Exec.Outer+Inner", "c1")) b) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_echo" cdecl)
        native int PassMissing(class Exec.Box marshal(custom("Exec.Missing", "")) b) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_echo" cdecl)
        native int PassNoGetInstance(class Exec.Box marshal(custom("Exec.NoGetInstance", "")) b) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_echo" cdecl)
        native int PassNullInstance(class Exec.Box marshal(custom("Exec.NullInstance", "")) b) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_echo" cdecl)
        native int PassWrongInstance(class Exec.Box marshal(custom("Exec.WrongInstance", "")) b) preservesig {}
    .method public static pinvokeimpl("custom-native" as "custom_echo" cdecl)
        class Exec.Box marshal(custom("Exec.Missing", "")) MakeMissing(native int v) preservesig {}
  }
}
