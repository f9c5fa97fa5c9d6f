// Delegates native code calls with arguments and results in their native
// form: strings (UTF-8 by default, UTF-16 when the descriptor says so) by
// value, by reference and as results, bools by value and by reference, and
// custom-marshaled values through Tagger, which turns a native int n into
// the boxed int32 10n and back, counting its clean-ups; a structure and a
// formatted class with a string field by value, by reference and as a
// result; a delegate from a native function pointer; arrays whose length the
// descriptor gives, of integers and of strings, and a string array result;
// structure results with strings and bools, whose native form is returned;
// delegate types whose UnmanagedFunctionPointerAttribute makes strings UTF-16.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly ReverseConvExec { .ver 1:0:0:0 }

.namespace Exec {
  .class public auto ansi sealed Text extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(string s) runtime managed { }
  }
  .class public auto ansi sealed WideText extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(string marshal(lpwstr) s) runtime managed { }
  }
  .class public auto ansi sealed RefText extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance void Invoke(string& s) runtime managed { }
  }
  .class public auto ansi sealed MakeText extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance string Invoke(int32 n) runtime managed { }
  }
  .class public auto ansi sealed MakeWideText extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance string marshal(lpwstr) Invoke(int32 n) runtime managed { }
  }
  .class public auto ansi sealed Flag extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(bool b) runtime managed { }
  }
  .class public auto ansi sealed RefFlag extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance void Invoke(bool& marshal(variant bool) b) runtime managed { }
  }
  .class public auto ansi sealed Tagged extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(object marshal(custom("Exec.Tagger", "")) o) runtime managed { }
  }
  .class public auto ansi sealed TaggedRace extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(object marshal(custom("Exec.Tagger", "race")) o) runtime managed { }
  }
  .class public auto ansi sealed BuilderLength extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(class [System.Private.CoreLib]System.Text.StringBuilder sb) runtime managed { }
  }
  .class public auto ansi sealed MakeTagged extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance object marshal(custom("Exec.Tagger", "")) Invoke(int32 n) runtime managed { }
  }

  .class public sequential ansi sealed Named extends [System.Private.CoreLib]System.ValueType {
    .field public int32 n
    .field public string s
  }
  .class public sequential ansi beforefieldinit Person extends [System.Private.CoreLib]System.Object {
    .field public int32 age
    .field public string name
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
  }
  .class public auto ansi sealed BinOp extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(int32 a, int32 b) runtime managed { }
  }
  .class public auto ansi sealed StructIn extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(valuetype Exec.Named v) runtime managed { }
  }
  .class public auto ansi sealed StructRef extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance void Invoke(valuetype Exec.Named& v) runtime managed { }
  }
  .class public auto ansi sealed ClassIn extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(class Exec.Person p) runtime managed { }
  }
  .class public auto ansi sealed ClassInOut extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance void Invoke([in][out] class Exec.Person p) runtime managed { }
  }
  .class public auto ansi sealed ClassRef extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance void Invoke(class Exec.Person& p) runtime managed { }
  }
  .class public auto ansi sealed MakePerson extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance class Exec.Person Invoke(int32 age) runtime managed { }
  }
  .class public auto ansi sealed Apply extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(class Exec.BinOp op) runtime managed { }
  }

  .class public auto ansi sealed SumTwoMore extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(int32[] marshal(int32[2+1]) a, int32 n) runtime managed { }
  }
  .class public auto ansi sealed SumSized extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(int32[] marshal(int32[+1]) a, int32 n) runtime managed { }
  }
  .class public auto ansi sealed FillThree extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance void Invoke([out] int32[] marshal(int32[+1]) a, int32 n) runtime managed { }
  }
  .class public auto ansi sealed Lengths extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(string[] marshal(lpstr[+1]) a, int32 n) runtime managed { }
  }
  .class public auto ansi sealed Shout extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance void Invoke([in][out] string[] marshal(lpstr[+1]) a, int32 n) runtime managed { }
  }
  .class public auto ansi sealed Names extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance string[] Invoke(int32 n) runtime managed { }
  }
  .class public auto ansi sealed Unsized extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(int32[] a) runtime managed { }
  }

  .class public sequential ansi sealed Wrapped extends [System.Private.CoreLib]System.ValueType {
    .field public int32 v
  }
  .class public auto ansi sealed TaggedStruct extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(valuetype Exec.Wrapped marshal(custom("Exec.WrapTagger", "")) w) runtime managed { }
  }
  .class public auto ansi sealed TaggedStructRef extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance void Invoke(valuetype Exec.Wrapped& marshal(custom("Exec.WrapTagger", "")) w) runtime managed { }
  }
  // Turns a native int n into a boxed Wrapped { n + 1 } and back.
  .class public auto ansi beforefieldinit WrapTagger extends [System.Private.CoreLib]System.Object
      implements [System.Private.CoreLib]System.Runtime.InteropServices.ICustomMarshaler {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig static class [System.Private.CoreLib]System.Runtime.InteropServices.ICustomMarshaler
        GetInstance(string cookie) cil managed {
      newobj instance void Exec.WrapTagger::.ctor()
      ret
    }
    .method public hidebysig newslot virtual final instance native int MarshalManagedToNative(object o) cil managed {
      ldarg.1
      unbox Exec.Wrapped
      ldfld int32 Exec.Wrapped::v
      ldc.i4.1
      sub
      conv.i
      ret
    }
    .method public hidebysig newslot virtual final instance object MarshalNativeToManaged(native int p) cil managed {
      .locals init (valuetype Exec.Wrapped w)
      ldloca.s w
      ldarg.1
      conv.i4
      ldc.i4.1
      add
      stfld int32 Exec.Wrapped::v
      ldloc.0
      box Exec.Wrapped
      ret
    }
    .method public hidebysig newslot virtual final instance void CleanUpNativeData(native int p) cil managed { ret }
    .method public hidebysig newslot virtual final instance void CleanUpManagedData(object o) cil managed { ret }
  }

  .class public auto ansi beforefieldinit Tagger extends [System.Private.CoreLib]System.Object
      implements [System.Private.CoreLib]System.Runtime.InteropServices.ICustomMarshaler {
    .field public static int32 managedCleanUps
    .field public static int32 nativeCleanUps
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig static class [System.Private.CoreLib]System.Runtime.InteropServices.ICustomMarshaler
        GetInstance(string cookie) cil managed {
      newobj instance void Exec.Tagger::.ctor()
      ret
    }
    .method public hidebysig newslot virtual final instance native int MarshalManagedToNative(object o) cil managed {
      ldarg.1
      unbox [System.Private.CoreLib]System.Int32
      ldind.i4
      ldc.i4.s 10
      div
      conv.i
      ret
    }
    .method public hidebysig newslot virtual final instance object MarshalNativeToManaged(native int p) cil managed {
      ldarg.1
      conv.i4
      ldc.i4.s 10
      mul
      box [System.Private.CoreLib]System.Int32
      ret
    }
    .method public hidebysig newslot virtual final instance void CleanUpNativeData(native int p) cil managed {
      ldsfld int32 Exec.Tagger::nativeCleanUps
      ldc.i4.1
      add
      stsfld int32 Exec.Tagger::nativeCleanUps
      ret
    }
    .method public hidebysig newslot virtual final instance void CleanUpManagedData(object o) cil managed {
      ldsfld int32 Exec.Tagger::managedCleanUps
      ldc.i4.1
      add
      stsfld int32 Exec.Tagger::managedCleanUps
      ret
    }
  }

  // Structure results: native code receives the native form by value, in
  // registers (Verdict, Flags) or through its return buffer (Triple).
  .class public sequential ansi sealed Verdict extends [System.Private.CoreLib]System.ValueType {
    .field public string text
    .field public bool ok
  }
  .class public sequential ansi sealed Triple extends [System.Private.CoreLib]System.ValueType {
    .field public string a
    .field public bool b
    .field public string c
  }
  // Four bytes managed, sixteen native.
  .class public sequential ansi sealed Flags extends [System.Private.CoreLib]System.ValueType {
    .field public bool a
    .field public bool b
    .field public bool c
    .field public bool d
  }
  .class public auto ansi sealed MakeVerdict extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance valuetype Exec.Verdict Invoke(int32 n) runtime managed { }
  }
  .class public auto ansi sealed MakeTriple extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance valuetype Exec.Triple Invoke(int32 n) runtime managed { }
  }
  .class public auto ansi sealed MakeFlags extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance valuetype Exec.Flags Invoke(int32 bits) runtime managed { }
  }

  // UnmanagedFunctionPointer(CallingConvention.Cdecl, CharSet = CharSet.Unicode):
  // strings cross as UTF-16 both ways, from native code and to it.
  .class public auto ansi sealed UnicodeText extends [System.Private.CoreLib]System.MulticastDelegate {
    .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedFunctionPointerAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.InteropServices.CallingConvention)
        = ( 01 00 02 00 00 00 01 00 53 55 26 53 79 73 74 65 6D 2E 52 75 6E 74 69 6D 65 2E 49 6E 74 65 72 6F 70 53 65 72 76 69 63 65 73 2E 43 68 61 72 53 65 74 07 43 68 61 72 53 65 74 03 00 00 00 )
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(string s) runtime managed { }
  }
  .class public auto ansi sealed UnicodeMake extends [System.Private.CoreLib]System.MulticastDelegate {
    .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.UnmanagedFunctionPointerAttribute::.ctor(valuetype [System.Private.CoreLib]System.Runtime.InteropServices.CallingConvention)
        = ( 01 00 02 00 00 00 01 00 53 55 26 53 79 73 74 65 6D 2E 52 75 6E 74 69 6D 65 2E 49 6E 74 65 72 6F 70 53 65 72 76 69 63 65 73 2E 43 68 61 72 53 65 74 07 43 68 61 72 53 65 74 03 00 00 00 )
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance string Invoke(int32 n) runtime managed { }
  }
  .class public auto ansi sealed ApplyUnicode extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(class Exec.UnicodeText measure) runtime managed { }
  }

  .class public auto ansi abstract sealed beforefieldinit Calls extends [System.Private.CoreLib]System.Object {
    .field public static class [System.Private.CoreLib]System.Text.StringBuilder lastBuilder
    .method public hidebysig static int32 Length(string s) cil managed {
      ldarg.0
      brtrue.s HAVE
      ldc.i4.m1
      ret
    HAVE:
      ldarg.0
      call instance int32 [System.Private.CoreLib]System.String::get_Length()
      ret
    }
    // The same for the UTF-16 delegate: a reverse wrapper is kept per method.
    .method public hidebysig static int32 WideLength(string s) cil managed {
      ldarg.0
      call int32 Exec.Calls::Length(string)
      ret
    }
    // A two-character string becomes "replaced", anything else null.
    .method public hidebysig static void Replace(string& s) cil managed {
      ldarg.0
      ldind.ref
      brfalse.s CLEAR
      ldarg.0
      ldind.ref
      call instance int32 [System.Private.CoreLib]System.String::get_Length()
      ldc.i4.2
      bne.un.s CLEAR
      ldarg.0
      ldstr "replaced"
      stind.ref
      ret
    CLEAR:
      ldarg.0
      ldnull
      stind.ref
      ret
    }
    // "made" for 1, "gr\u00FC\u00DFe" for 2, null otherwise.
    .method public hidebysig static string Make(int32 n) cil managed {
      ldarg.0
      ldc.i4.1
      bne.un.s NOT_ONE
      ldstr "made"
      ret
    NOT_ONE:
      ldarg.0
      ldc.i4.2
      bne.un.s NONE
      ldstr bytearray (67 00 72 00 FC 00 DF 00 65 00)
      ret
    NONE:
      ldnull
      ret
    }
    .method public hidebysig static string MakeWide(int32 n) cil managed {
      ldarg.0
      call string Exec.Calls::Make(int32)
      ret
    }
    .method public hidebysig static int32 FlagValue(bool b) cil managed {
      ldarg.0
      ret
    }
    .method public hidebysig static void Toggle(bool& b) cil managed {
      ldarg.0
      ldarg.0
      ldind.u1
      ldc.i4.0
      ceq
      stind.i1
      ret
    }
    // The boxed int32 the marshaler made, plus one; -1 for null.
    .method public hidebysig static int32 Untag(object o) cil managed {
      ldarg.0
      brtrue.s HAVE
      ldc.i4.m1
      ret
    HAVE:
      ldarg.0
      unbox [System.Private.CoreLib]System.Int32
      ldind.i4
      ldc.i4.1
      add
      ret
    }
    .method public hidebysig static object Tag(int32 n) cil managed {
      ldarg.0
      box [System.Private.CoreLib]System.Int32
      ret
    }

    // n + the string's length.
    .method public hidebysig static int32 Weigh(valuetype Exec.Named v) cil managed {
      ldarga.s v
      ldfld int32 Exec.Named::n
      ldarga.s v
      ldfld string Exec.Named::s
      call int32 Exec.Calls::Length(string)
      add
      ret
    }
    // n doubled, s "changed".
    .method public hidebysig static void Change(valuetype Exec.Named& v) cil managed {
      ldarg.0
      ldarg.0
      ldfld int32 Exec.Named::n
      ldc.i4.2
      mul
      stfld int32 Exec.Named::n
      ldarg.0
      ldstr "changed"
      stfld string Exec.Named::s
      ret
    }
    // age + the name's length; -1 for null.
    .method public hidebysig static int32 Age(class Exec.Person p) cil managed {
      ldarg.0
      brtrue.s HAVE
      ldc.i4.m1
      ret
    HAVE:
      ldarg.0
      ldfld int32 Exec.Person::age
      ldarg.0
      ldfld string Exec.Person::name
      call int32 Exec.Calls::Length(string)
      add
      ret
    }
    .method public hidebysig static void Birthday(class Exec.Person p) cil managed {
      ldarg.0
      ldarg.0
      ldfld int32 Exec.Person::age
      ldc.i4.1
      add
      stfld int32 Exec.Person::age
      ret
    }
    // A new Person { 5, "five" } when the one given is older than 10, else null.
    .method public hidebysig static void Renew(class Exec.Person& p) cil managed {
      ldarg.0
      ldind.ref
      ldfld int32 Exec.Person::age
      ldc.i4.s 10
      ble.s CLEAR
      ldarg.0
      ldc.i4.5
      call class Exec.Person Exec.Calls::NewPerson(int32)
      stind.ref
      ret
    CLEAR:
      ldarg.0
      ldnull
      stind.ref
      ret
    }
    // Person { age, "five" }, or null for a negative age.
    .method public hidebysig static class Exec.Person NewPerson(int32 age) cil managed {
      .locals init (class Exec.Person p)
      ldarg.0
      ldc.i4.0
      bge.s MAKE
      ldnull
      ret
    MAKE:
      newobj instance void Exec.Person::.ctor()
      stloc.0
      ldloc.0
      ldarg.0
      stfld int32 Exec.Person::age
      ldloc.0
      ldstr "five"
      stfld string Exec.Person::name
      ldloc.0
      ret
    }
    .method public hidebysig static int32 ApplyOp(class Exec.BinOp op) cil managed {
      ldarg.0
      ldc.i4.s 20
      ldc.i4.3
      callvirt instance int32 Exec.BinOp::Invoke(int32, int32)
      ret
    }
    .method public hidebysig static class Exec.StructIn MakeStructInDelegate() cil managed {
      ldnull ldftn int32 Exec.Calls::Weigh(valuetype Exec.Named) newobj instance void Exec.StructIn::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.StructRef MakeStructRefDelegate() cil managed {
      ldnull ldftn void Exec.Calls::Change(valuetype Exec.Named&) newobj instance void Exec.StructRef::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.ClassIn MakeClassInDelegate() cil managed {
      ldnull ldftn int32 Exec.Calls::Age(class Exec.Person) newobj instance void Exec.ClassIn::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.ClassInOut MakeClassInOutDelegate() cil managed {
      ldnull ldftn void Exec.Calls::Birthday(class Exec.Person) newobj instance void Exec.ClassInOut::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.ClassRef MakeClassRefDelegate() cil managed {
      ldnull ldftn void Exec.Calls::Renew(class Exec.Person&) newobj instance void Exec.ClassRef::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.MakePerson MakeMakePersonDelegate() cil managed {
      ldnull ldftn class Exec.Person Exec.Calls::NewPerson(int32) newobj instance void Exec.MakePerson::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.Apply MakeApplyDelegate() cil managed {
      ldnull ldftn int32 Exec.Calls::ApplyOp(class Exec.BinOp) newobj instance void Exec.Apply::.ctor(object, native int) ret
    }

    .method public hidebysig static int32 Sum(int32[] a) cil managed {
      .locals init (int32 i, int32 sum)
      ldarg.0
      brtrue.s LOOP
      ldc.i4.m1
      ret
    LOOP:
      ldloc.0
      ldarg.0
      ldlen
      conv.i4
      bge.s DONE
      ldloc.1
      ldarg.0
      ldloc.0
      ldelem.i4
      add
      stloc.1
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s LOOP
    DONE:
      ldloc.1
      ret
    }
    .method public hidebysig static int32 SumWithCount(int32[] a, int32 n) cil managed {
      ldarg.0
      call int32 Exec.Calls::Sum(int32[])
      ldc.i4 1000
      ldarg.0
      ldlen
      conv.i4
      mul
      add
      ret
    }
    .method public hidebysig static int32 SumOfUnsized(int32[] a) cil managed {
      ldarg.0
      call int32 Exec.Calls::Sum(int32[])
      ret
    }
    .method public hidebysig static int32 SumTwoMore(int32[] a, int32 n) cil managed {
      ldarg.0
      call int32 Exec.Calls::Sum(int32[])
      ret
    }
    .method public hidebysig static void Fill(int32[] a, int32 n) cil managed {
      ldarg.0 ldc.i4.0 ldc.i4.7 stelem.i4
      ldarg.0 ldc.i4.1 ldc.i4.8 stelem.i4
      ldarg.0 ldc.i4.2 ldc.i4.s 9 stelem.i4
      ret
    }
    // The sum of the strings' lengths, a null one counting -1.
    .method public hidebysig static int32 TotalLength(string[] a, int32 n) cil managed {
      .locals init (int32 i, int32 sum)
    LOOP:
      ldloc.0
      ldarg.0
      ldlen
      conv.i4
      bge.s DONE
      ldloc.1
      ldarg.0
      ldloc.0
      ldelem.ref
      call int32 Exec.Calls::Length(string)
      add
      stloc.1
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s LOOP
    DONE:
      ldloc.1
      ret
    }
    // Replaces each element by "LOUD".
    .method public hidebysig static void Loud(string[] a, int32 n) cil managed {
      ldarg.0 ldc.i4.0 ldstr "LOUD" stelem.ref
      ldarg.0 ldc.i4.1 ldstr "LOUD" stelem.ref
      ret
    }
    // { "a", "bb" } for 2, null otherwise.
    .method public hidebysig static string[] NameList(int32 n) cil managed {
      .locals init (string[] a)
      ldarg.0
      ldc.i4.2
      beq.s MAKE
      ldnull
      ret
    MAKE:
      ldc.i4.2
      newarr [System.Private.CoreLib]System.String
      stloc.0
      ldloc.0 ldc.i4.0 ldstr "a" stelem.ref
      ldloc.0 ldc.i4.1 ldstr "bb" stelem.ref
      ldloc.0
      ret
    }
    .method public hidebysig static class Exec.SumTwoMore MakeSumTwoMoreDelegate() cil managed {
      ldnull ldftn int32 Exec.Calls::SumTwoMore(int32[], int32) newobj instance void Exec.SumTwoMore::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.SumSized MakeSumSizedDelegate() cil managed {
      ldnull ldftn int32 Exec.Calls::SumWithCount(int32[], int32) newobj instance void Exec.SumSized::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.FillThree MakeFillThreeDelegate() cil managed {
      ldnull ldftn void Exec.Calls::Fill(int32[], int32) newobj instance void Exec.FillThree::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.Lengths MakeLengthsDelegate() cil managed {
      ldnull ldftn int32 Exec.Calls::TotalLength(string[], int32) newobj instance void Exec.Lengths::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.Shout MakeShoutDelegate() cil managed {
      ldnull ldftn void Exec.Calls::Loud(string[], int32) newobj instance void Exec.Shout::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.Names MakeNamesDelegate() cil managed {
      ldnull ldftn string[] Exec.Calls::NameList(int32) newobj instance void Exec.Names::.ctor(object, native int) ret
    }

    .method public hidebysig static int32 Unwrap(valuetype Exec.Wrapped w) cil managed {
      ldarga.s w
      ldfld int32 Exec.Wrapped::v
      ret
    }
    .method public hidebysig static void Bump(valuetype Exec.Wrapped& w) cil managed {
      ldarg.0
      ldarg.0
      ldfld int32 Exec.Wrapped::v
      ldc.i4.s 10
      mul
      stfld int32 Exec.Wrapped::v
      ret
    }
    .method public hidebysig static class Exec.TaggedStruct MakeTaggedStructDelegate() cil managed {
      ldnull ldftn int32 Exec.Calls::Unwrap(valuetype Exec.Wrapped) newobj instance void Exec.TaggedStruct::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.TaggedStructRef MakeTaggedStructRefDelegate() cil managed {
      ldnull ldftn void Exec.Calls::Bump(valuetype Exec.Wrapped&) newobj instance void Exec.TaggedStructRef::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.TaggedRace MakeTaggedRaceDelegate() cil managed {
      ldnull ldftn int32 Exec.Calls::Untag(object) newobj instance void Exec.TaggedRace::.ctor(object, native int) ret
    }
    // Keeps the builder for the test to read; 1, or 0 for null.
    .method public hidebysig static int32 BuilderLen(class [System.Private.CoreLib]System.Text.StringBuilder sb) cil managed {
      ldarg.0
      stsfld class [System.Private.CoreLib]System.Text.StringBuilder Exec.Calls::lastBuilder
      ldarg.0
      ldnull
      cgt.un
      ret
    }
    .method public hidebysig static class Exec.BuilderLength MakeBuilderLengthDelegate() cil managed {
      ldnull ldftn int32 Exec.Calls::BuilderLen(class [System.Private.CoreLib]System.Text.StringBuilder) newobj instance void Exec.BuilderLength::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.Text MakeTextDelegate() cil managed {
      ldnull ldftn int32 Exec.Calls::Length(string) newobj instance void Exec.Text::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.WideText MakeWideTextDelegate() cil managed {
      ldnull ldftn int32 Exec.Calls::WideLength(string) newobj instance void Exec.WideText::.ctor(object, native int) ret
    }
    // The UTF-16 delegate over the method the UTF-8 one calls.
    .method public hidebysig static class Exec.WideText MakeWideTextOverLengthDelegate() cil managed {
      ldnull ldftn int32 Exec.Calls::Length(string) newobj instance void Exec.WideText::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.RefText MakeRefTextDelegate() cil managed {
      ldnull ldftn void Exec.Calls::Replace(string&) newobj instance void Exec.RefText::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.MakeText MakeMakeTextDelegate() cil managed {
      ldnull ldftn string Exec.Calls::Make(int32) newobj instance void Exec.MakeText::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.MakeWideText MakeMakeWideTextDelegate() cil managed {
      ldnull ldftn string Exec.Calls::MakeWide(int32) newobj instance void Exec.MakeWideText::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.Flag MakeFlagDelegate() cil managed {
      ldnull ldftn int32 Exec.Calls::FlagValue(bool) newobj instance void Exec.Flag::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.RefFlag MakeRefFlagDelegate() cil managed {
      ldnull ldftn void Exec.Calls::Toggle(bool&) newobj instance void Exec.RefFlag::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.Tagged MakeTaggedDelegate() cil managed {
      ldnull ldftn int32 Exec.Calls::Untag(object) newobj instance void Exec.Tagged::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.MakeTagged MakeMakeTaggedDelegate() cil managed {
      ldnull ldftn object Exec.Calls::Tag(int32) newobj instance void Exec.MakeTagged::.ctor(object, native int) ret
    }
    // { Make(n), n > 0 }
    .method public hidebysig static valuetype Exec.Verdict NewVerdict(int32 n) cil managed {
      .locals init (valuetype Exec.Verdict v)
      ldloca.s v
      ldarg.0
      call string Exec.Calls::Make(int32)
      stfld string Exec.Verdict::text
      ldloca.s v
      ldarg.0
      ldc.i4.0
      cgt
      stfld bool Exec.Verdict::ok
      ldloc.0
      ret
    }
    // { Make(n), n is odd, Make(n + 1) }
    .method public hidebysig static valuetype Exec.Triple NewTriple(int32 n) cil managed {
      .locals init (valuetype Exec.Triple v)
      ldloca.s v
      ldarg.0
      call string Exec.Calls::Make(int32)
      stfld string Exec.Triple::a
      ldloca.s v
      ldarg.0
      ldc.i4.1
      and
      stfld bool Exec.Triple::b
      ldloca.s v
      ldarg.0
      ldc.i4.1
      add
      call string Exec.Calls::Make(int32)
      stfld string Exec.Triple::c
      ldloc.0
      ret
    }
    // Bit i of the argument sets the i-th flag.
    .method public hidebysig static valuetype Exec.Flags NewFlags(int32 bits) cil managed {
      .locals init (valuetype Exec.Flags v)
      ldloca.s v
      ldarg.0
      ldc.i4.1
      and
      stfld bool Exec.Flags::a
      ldloca.s v
      ldarg.0
      ldc.i4.1
      shr
      ldc.i4.1
      and
      stfld bool Exec.Flags::b
      ldloca.s v
      ldarg.0
      ldc.i4.2
      shr
      ldc.i4.1
      and
      stfld bool Exec.Flags::c
      ldloca.s v
      ldarg.0
      ldc.i4.3
      shr
      ldc.i4.1
      and
      stfld bool Exec.Flags::d
      ldloc.0
      ret
    }
    .method public hidebysig static class Exec.MakeVerdict MakeMakeVerdictDelegate() cil managed {
      ldnull ldftn valuetype Exec.Verdict Exec.Calls::NewVerdict(int32) newobj instance void Exec.MakeVerdict::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.MakeTriple MakeMakeTripleDelegate() cil managed {
      ldnull ldftn valuetype Exec.Triple Exec.Calls::NewTriple(int32) newobj instance void Exec.MakeTriple::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.MakeFlags MakeMakeFlagsDelegate() cil managed {
      ldnull ldftn valuetype Exec.Flags Exec.Calls::NewFlags(int32) newobj instance void Exec.MakeFlags::.ctor(object, native int) ret
    }
    // The native measure of "gr\u00FC\u00DFe".
    .method public hidebysig static int32 MeasureUnicode(class Exec.UnicodeText measure) cil managed {
      ldarg.0
      ldstr bytearray (67 00 72 00 FC 00 DF 00 65 00)
      callvirt instance int32 Exec.UnicodeText::Invoke(string)
      ret
    }
    .method public hidebysig static class Exec.UnicodeText MakeUnicodeTextDelegate() cil managed {
      ldnull ldftn int32 Exec.Calls::Length(string) newobj instance void Exec.UnicodeText::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.UnicodeMake MakeUnicodeMakeDelegate() cil managed {
      ldnull ldftn string Exec.Calls::Make(int32) newobj instance void Exec.UnicodeMake::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.ApplyUnicode MakeApplyUnicodeDelegate() cil managed {
      ldnull ldftn int32 Exec.Calls::MeasureUnicode(class Exec.UnicodeText) newobj instance void Exec.ApplyUnicode::.ctor(object, native int) ret
    }
  }

  // Reference types native code cannot hold as they are: a SafeHandle
  // subclass (crossing as its handle), and the forms native code cannot pass
  // (System.Object, StringBuilders but UTF-8 ones by value, string arrays
  // without a length), whose wrappers are refused.
  .class public auto ansi beforefieldinit FileHandle
      extends [System.Private.CoreLib]System.Runtime.InteropServices.SafeHandle {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Runtime.InteropServices.SafeHandle::.ctor()
      ret
    }
    .method public hidebysig static class Exec.FileHandle Make(native int v) cil managed {
      .locals init (class Exec.FileHandle h)
      newobj instance void Exec.FileHandle::.ctor()
      stloc.0
      ldloc.0
      ldarg.0
      stfld native int [System.Private.CoreLib]System.Runtime.InteropServices.SafeHandle::handle
      ldloc.0
      ret
    }
    .method public hidebysig instance native int Value() cil managed {
      ldarg.0
      ldfld native int [System.Private.CoreLib]System.Runtime.InteropServices.SafeHandle::handle
      ret
    }
  }
  .class public auto ansi sealed HandlePeek extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance native int Invoke(class Exec.FileHandle h) runtime managed { }
  }
  .class public auto ansi sealed HandleSwap extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance void Invoke(class Exec.FileHandle& h) runtime managed { }
  }
  .class public auto ansi sealed HandleOpen extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance void Invoke([out] class Exec.FileHandle& h) runtime managed { }
  }
  .class public auto ansi sealed HandleMake extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance class Exec.FileHandle Invoke(native int v) runtime managed { }
  }
  .class public auto ansi sealed ObjectDescribe extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(object o) runtime managed { }
  }
  .class public auto ansi sealed ObjectFill extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance void Invoke(object& o) runtime managed { }
  }
  .class public auto ansi sealed ObjectMake extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance object Invoke(int32 n) runtime managed { }
  }
  .class public auto ansi sealed BuilderWideLength extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(class [System.Private.CoreLib]System.Text.StringBuilder marshal(lpwstr) sb) runtime managed { }
  }
  .class public auto ansi sealed BuilderTLength extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(class [System.Private.CoreLib]System.Text.StringBuilder marshal(lptstr) sb) runtime managed { }
  }
  .class public auto ansi sealed BuilderBang extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance void Invoke(class [System.Private.CoreLib]System.Text.StringBuilder& sb) runtime managed { }
  }
  .class public auto ansi sealed BuilderWideBang extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance void Invoke(class [System.Private.CoreLib]System.Text.StringBuilder& marshal(lpwstr) sb) runtime managed { }
  }
  .class public auto ansi sealed BuilderMake extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance class [System.Private.CoreLib]System.Text.StringBuilder Invoke(int32 n) runtime managed { }
  }
  .class public auto ansi sealed BuilderWideMake extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance class [System.Private.CoreLib]System.Text.StringBuilder marshal(lpwstr) Invoke(int32 n) runtime managed { }
  }
  .class public auto ansi sealed UnsizedNames extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(string[] a) runtime managed { }
  }
  .class public auto ansi sealed ArrayByRef extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(int32[]& marshal(int32[+1]) a, int32 n) runtime managed { }
  }
  .class public auto ansi sealed ArrayByValue extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(int32[] marshal(fixed array[4]) a, int32 n) runtime managed { }
  }
  .class public auto ansi sealed ArraySizeOutOfRange extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(int32[] marshal(int32[+5]) a, int32 n) runtime managed { }
  }
  .class public auto ansi sealed ArraySizeNotIntegral extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(int32[] marshal(int32[+1]) a, float64 n) runtime managed { }
  }
  .class public auto ansi sealed CharArray extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(char[] marshal(int16[+1]) a, int32 n) runtime managed { }
  }
  .class public auto ansi sealed UnsizedWideNames extends [System.Private.CoreLib]System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance int32 Invoke(string[] marshal(lpwstr[]) a) runtime managed { }
  }
  .class public auto ansi abstract sealed beforefieldinit RefCalls extends [System.Private.CoreLib]System.Object {
    // The handle + 1; -1 for null.
    .method public hidebysig static native int Peek(class Exec.FileHandle h) cil managed {
      ldarg.0
      brtrue.s HAVE
      ldc.i4.m1
      conv.i
      ret
    HAVE:
      ldarg.0
      call instance native int Exec.FileHandle::Value()
      ldc.i4.1
      conv.i
      add
      ret
    }
    // Null becomes a handle of 5; a handle of 0 stays the same object; any
    // other becomes a new one of ten times its value.
    .method public hidebysig static void Swap(class Exec.FileHandle& h) cil managed {
      ldarg.0
      ldind.ref
      brtrue.s HAVE
      ldarg.0
      ldc.i4.5
      conv.i
      call class Exec.FileHandle Exec.FileHandle::Make(native int)
      stind.ref
      ret
    HAVE:
      ldarg.0
      ldind.ref
      call instance native int Exec.FileHandle::Value()
      brtrue.s CHANGE
      ret
    CHANGE:
      ldarg.0
      ldarg.0
      ldind.ref
      call instance native int Exec.FileHandle::Value()
      ldc.i4.s 10
      conv.i
      mul
      call class Exec.FileHandle Exec.FileHandle::Make(native int)
      stind.ref
      ret
    }
    // A handle of the value; null for a negative one.
    .method public hidebysig static class Exec.FileHandle NewHandle(native int v) cil managed {
      ldarg.0
      ldc.i4.0
      conv.i
      bge.s MAKE
      ldnull
      ret
    MAKE:
      ldarg.0
      call class Exec.FileHandle Exec.FileHandle::Make(native int)
      ret
    }
    // A string's length; -1 for another object, -2 for null.
    .method public hidebysig static int32 Describe(object o) cil managed {
      ldarg.0
      brtrue.s HAVE
      ldc.i4.s -2
      ret
    HAVE:
      ldarg.0
      isinst [System.Private.CoreLib]System.String
      brtrue.s TEXT
      ldc.i4.m1
      ret
    TEXT:
      ldarg.0
      castclass [System.Private.CoreLib]System.String
      callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
      ret
    }
    // Null becomes the string "fresh"; anything else stays.
    .method public hidebysig static void Fill(object& o) cil managed {
      ldarg.0
      ldind.ref
      brfalse.s SET
      ret
    SET:
      ldarg.0
      ldstr "fresh"
      stind.ref
      ret
    }
    // The boxed int n; null for a negative n.
    .method public hidebysig static object NewObject(int32 n) cil managed {
      ldarg.0
      ldc.i4.0
      bge.s MAKE
      ldnull
      ret
    MAKE:
      ldarg.0
      box [System.Private.CoreLib]System.Int32
      ret
    }
    // The builder's length; -1 for null.
    .method public hidebysig static int32 BuilderLength(class [System.Private.CoreLib]System.Text.StringBuilder sb) cil managed {
      ldarg.0
      brtrue.s HAVE
      ldc.i4.m1
      ret
    HAVE:
      ldarg.0
      callvirt instance int32 [System.Private.CoreLib]System.Text.StringBuilder::get_Length()
      ret
    }
    // Appends "!" to the builder; null becomes a new builder holding "new".
    .method public hidebysig static void Bang(class [System.Private.CoreLib]System.Text.StringBuilder& sb) cil managed {
      ldarg.0
      ldind.ref
      brtrue.s HAVE
      ldarg.0
      ldstr "new"
      newobj instance void [System.Private.CoreLib]System.Text.StringBuilder::.ctor(string)
      stind.ref
      ret
    HAVE:
      ldarg.0
      ldind.ref
      ldstr "!"
      callvirt instance class [System.Private.CoreLib]System.Text.StringBuilder [System.Private.CoreLib]System.Text.StringBuilder::Append(string)
      pop
      ret
    }
    // A builder holding Make(n); null when that is null.
    .method public hidebysig static class [System.Private.CoreLib]System.Text.StringBuilder NewBuilder(int32 n) cil managed {
      .locals init (string s)
      ldarg.0
      call string Exec.Calls::Make(int32)
      dup
      stloc.0
      brtrue.s MAKE
      ldnull
      ret
    MAKE:
      ldloc.0
      newobj instance void [System.Private.CoreLib]System.Text.StringBuilder::.ctor(string)
      ret
    }
    // 1000 times the element count plus the strings' total length; -1 for null.
    .method public hidebysig static int32 CountNames(string[] a) cil managed {
      ldarg.0
      brtrue.s HAVE
      ldc.i4.m1
      ret
    HAVE:
      ldarg.0
      ldlen
      conv.i4
      ldc.i4 1000
      mul
      ldarg.0
      ldc.i4.0
      call int32 Exec.Calls::TotalLength(string[], int32)
      add
      ret
    }
    .method public hidebysig static class Exec.HandlePeek MakeHandlePeekDelegate() cil managed {
      ldnull ldftn native int Exec.RefCalls::Peek(class Exec.FileHandle) newobj instance void Exec.HandlePeek::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.HandleSwap MakeHandleSwapDelegate() cil managed {
      ldnull ldftn void Exec.RefCalls::Swap(class Exec.FileHandle&) newobj instance void Exec.HandleSwap::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.HandleOpen MakeHandleOpenDelegate() cil managed {
      ldnull ldftn void Exec.RefCalls::Swap(class Exec.FileHandle&) newobj instance void Exec.HandleOpen::.ctor(object, native int) ret
    }
    .method public hidebysig static class Exec.HandleMake MakeHandleMakeDelegate() cil managed {
      ldnull ldftn class Exec.FileHandle Exec.RefCalls::NewHandle(native int) newobj instance void Exec.HandleMake::.ctor(object, native int) ret
    }
  }
}
