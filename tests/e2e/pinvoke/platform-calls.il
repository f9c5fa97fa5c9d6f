// Platform invokes into a small native library beside the program: scalars
// of every width (also called through the pointer of the method's handle), bools in their three native forms (by value and by
// reference; a native result of 256 reads as true), a char, UTF-8 and UTF-16 strings in and out (a result and an
// [out] argument the wrapper frees), as-any, SetLastError kept for
// Marshal.GetLastPInvokeError, a call without the GC transition, native
// function pointers called with `calli` and through delegates (and a
// delegate of a platform invoke handing out its entry point), structures
// by value, as results and by reference (converted through their native
// layout, a string field replaced by the callee, one passed by value in its
// native form, one wider in native form, and one returned), a formatted class in
// place (and one the callee leaves unfilled), a delegate as a callback,
// arrays of ints and strings (one staged beyond the stack's size), [out]
// int arrays by reference whose length the callee reports (its own buffer,
// and the caller's storage left in place with a larger length), and the
// exceptions of a missing entry point and of a missing library (raised again
// at the second call: resolution is retried).
// expect-exit: 42
// expect-stdout: sum ok
// expect-stdout: sum by handle ok
// expect-stdout: scale ok
// expect-stdout: bool ok
// expect-stdout: bool result ok
// expect-stdout: byte bool ok
// expect-stdout: variant bool ok
// expect-stdout: utf8 ok
// expect-stdout: utf16 ok
// expect-stdout: unicode charset ok
// expect-stdout: null string ok
// expect-stdout: as-any ok
// expect-stdout: char ok
// expect-stdout: string result ok
// expect-stdout: filled
// expect-stdout: ABC abc
// expect-stdout: no transition ok
// expect-stdout: calli sum ok
// expect-stdout: calli string ok
// expect-stdout: foreign delegate ok
// expect-stdout: platform-invoke delegate ok
// expect-stdout: struct by value ok
// expect-stdout: struct result ok
// expect-stdout: struct by reference ok
// expect-stdout: renamed
// expect-stdout: converted struct by value ok
// expect-stdout: made
// expect-stdout: wider native struct ok
// expect-stdout: class in place ok
// expect-stdout: callback ok
// expect-stdout: int array ok
// expect-stdout: string array ok
// expect-stdout: large string array ok
// expect-stdout: sized out array ok
// expect-stdout: sized out array in place ok
// expect-stdout: unfilled class ok
// expect-stdout: entry point: e2e_missing
// expect-stdout: library: e2e-no-such-library
// expect-stdout: library: e2e-no-such-library
.assembly extern System.Private.CoreLib {}
.assembly PlatformCalls {}
.class public auto ansi sealed Summer extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
  .method public hidebysig newslot virtual instance int64 Invoke(int32 a, int64 b, int8 c, uint16 d) runtime managed { }
}
.class public auto ansi sealed Measurer extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
  .method public hidebysig newslot virtual instance int32 Invoke(string s) runtime managed { }
}
.class public sequential ansi sealed beforefieldinit Pair extends [System.Private.CoreLib]System.ValueType {
  .field public int32 a
  .field public float64 b
}
.class public sequential ansi sealed beforefieldinit Named extends [System.Private.CoreLib]System.ValueType {
  .field public string name
  .field public int32 n
}
.class public sequential ansi sealed beforefieldinit Flags extends [System.Private.CoreLib]System.ValueType {
  .field public bool a
  .field public bool b
  .field public int32 c
}
.class public sequential ansi beforefieldinit Box extends [System.Private.CoreLib]System.Object {
  .field public int32 w
  .field public int32 h
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public sequential ansi beforefieldinit Labelled extends [System.Private.CoreLib]System.Object {
  .field public string label
  .field public int32 n
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi sealed Transform extends [System.Private.CoreLib]System.MulticastDelegate {
  .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
  .method public hidebysig newslot virtual instance int32 Invoke(int32 x) runtime managed { }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public static pinvokeimpl("e2enative" as "e2e_sum" cdecl) int64 Sum(int32 a, int64 b, int8 c, uint16 d) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_sum" cdecl) int64 SumQuick(int32 a, int64 b, int8 c, uint16 d) preservesig {
    .custom instance void [System.Private.CoreLib]System.Runtime.InteropServices.SuppressGCTransitionAttribute::.ctor() = ( 01 00 00 00 )
  }
  .method public static pinvokeimpl("e2enative" as "e2e_scale" cdecl) float64 Scale(float64 x, float32 y, int32 n) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_not" cdecl) bool Not(bool v) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_bool_256" cdecl) bool True256() preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_bool_0" cdecl) bool False0() preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_flip_byte" cdecl) void FlipByte(bool& marshal(unsigned int8) v) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_flip_variant" cdecl) int32 FlipVariant(bool& marshal(variant bool) v) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_utf8_length" cdecl) int32 Utf8Length(string marshal(lpstr) s) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_utf16_length" cdecl) int32 Utf16Length(string marshal(lpwstr) s) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_utf16_length" unicode cdecl) int32 Utf16LengthCharset(string s) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_utf8_length" cdecl) int32 AnyLength(object marshal(asany) o) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_upper" cdecl) char Upper(char c) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_greeting" cdecl) string Greeting() preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_fill" cdecl) void Fill([out] string& marshal(lpstr) s) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_upper_in_place" cdecl) void UpperInPlace(string& marshal(lpwstr) s) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_function" cdecl) native int Function(int32 which) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_pair_sum" cdecl) float64 PairSum(valuetype Pair p) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_make_pair" cdecl) valuetype Pair MakePair(int32 a, float64 b) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_rename" cdecl) int32 Rename(valuetype Named& n) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_named_value" cdecl) int32 NamedValue(valuetype Named n) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_make_named" cdecl) valuetype Named MakeNamed(int32 n) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_flags_value" cdecl) int32 FlagsValue(valuetype Flags f) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_grow" cdecl) void Grow([in][out] class Box b) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_apply" cdecl) int32 Apply(class Transform f, int32 x) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_array_sum" cdecl) int64 ArraySum(int32[] xs, int32 n) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_squares" cdecl) void Squares([out] int32[]& marshal(int32[+1]) xs, [out] int32& n) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_claim_more" cdecl) void ClaimMore([out] int32[]& marshal(int32[+1]) xs, [out] int32& n) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_strings_length" cdecl) int32 StringsLength(string[] texts) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_leave_alone" cdecl) void LeaveAlone([in][out] class Labelled& l) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_set_errno" lasterr cdecl) void SetErrno(int32 v) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_set_errno" cdecl) void SetErrnoQuietly(int32 v) preservesig {}
  .method public static pinvokeimpl("e2enative" as "e2e_missing" cdecl) void Missing() preservesig {}
  .method public static pinvokeimpl("e2e-no-such-library" as "e2e_sum" cdecl) void NoLibrary() preservesig {}

  .method static int32 Triple(int32 x) cil managed {
    ldarg.0
    ldc.i4.3
    mul
    ret
  }

  .method static void Check(bool ok, string name) cil managed {
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ldarg.0
    brfalse BAD
    ldstr " ok\n"
    call void Vexa.TestHost::Write(string)
    ret
  BAD:
    ldstr " wrong\n"
    call void Vexa.TestHost::Write(string)
    ret
  }

  .method static void WriteLine(string prefix, string text) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ret
  }

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (valuetype Flags flags, bool flag, string filled, string msg, int32 i, valuetype Pair pair, valuetype Named named, class Box box, int32[] xs, string[] texts, class Labelled labelled, int32 n, valuetype [System.Private.CoreLib]System.RuntimeMethodHandle handle)
    ldc.i4.s -5
    ldc.i8 10000000000
    ldc.i4.s -3
    ldc.i4 65535
    call int64 Program::Sum(int32, int64, int8, uint16)
    ldc.i8 10000065527
    ceq
    ldstr "sum"
    call void Program::Check(bool, string)

    ldc.i4.s -5
    ldc.i8 10000000000
    ldc.i4.s -3
    ldc.i4 65535
    ldtoken method int64 Program::Sum(int32, int64, int8, uint16)
    stloc handle
    ldloca handle
    call instance native int [System.Private.CoreLib]System.RuntimeMethodHandle::GetFunctionPointer()
    calli int64(int32, int64, int8, uint16)
    ldc.i8 10000065527
    ceq
    ldstr "sum by handle"
    call void Program::Check(bool, string)

    ldc.r8 1.5
    ldc.r4 2.0
    ldc.i4.3
    call float64 Program::Scale(float64, float32, int32)
    ldc.r8 9.0
    ceq
    ldstr "scale"
    call void Program::Check(bool, string)

    // true crosses as 1 and comes back as 0; false crosses as 0.
    ldc.i4.1
    call bool Program::Not(bool)
    ldc.i4.0
    ceq
    ldc.i4.0
    call bool Program::Not(bool)
    and
    ldstr "bool"
    call void Program::Check(bool, string)

    // A native 256 is true (and exactly 1), a native 0 false.
    call bool Program::True256()
    ldc.i4.1
    ceq
    call bool Program::False0()
    ldc.i4.0
    ceq
    and
    ldstr "bool result"
    call void Program::Check(bool, string)

    ldc.i4.1
    stloc flag
    ldloca flag
    call void Program::FlipByte(bool&)
    ldloc flag
    ldc.i4.0
    ceq
    ldstr "byte bool"
    call void Program::Check(bool, string)

    // The native side sees -1 for true, writes 0; then sees 0, writes -1.
    ldc.i4.1
    stloc flag
    ldloca flag
    call int32 Program::FlipVariant(bool&)
    ldc.i4.m1
    ceq
    ldloc flag
    ldc.i4.0
    ceq
    and
    ldloca flag
    call int32 Program::FlipVariant(bool&)
    ldc.i4.0
    ceq
    and
    ldloc flag
    and
    ldstr "variant bool"
    call void Program::Check(bool, string)

    ldstr "grüß"
    call int32 Program::Utf8Length(string)
    ldc.i4.6
    ceq
    ldstr "utf8"
    call void Program::Check(bool, string)

    ldstr "grüß"
    call int32 Program::Utf16Length(string)
    ldc.i4.4
    ceq
    ldstr "utf16"
    call void Program::Check(bool, string)

    ldstr "abc€"
    call int32 Program::Utf16LengthCharset(string)
    ldc.i4.4
    ceq
    ldstr "unicode charset"
    call void Program::Check(bool, string)

    ldnull
    call int32 Program::Utf8Length(string)
    ldc.i4.m1
    ceq
    ldstr "null string"
    call void Program::Check(bool, string)

    ldstr "abcde"
    call int32 Program::AnyLength(object)
    ldc.i4.5
    ceq
    ldstr "as-any"
    call void Program::Check(bool, string)

    ldc.i4.s 113
    call char Program::Upper(char)
    ldc.i4.s 81
    ceq
    ldstr "char"
    call void Program::Check(bool, string)

    // Eleven UTF-8 bytes make nine characters.
    call string Program::Greeting()
    callvirt instance int32 [System.Private.CoreLib]System.String::get_Length()
    ldc.i4.s 9
    ceq
    ldstr "string result"
    call void Program::Check(bool, string)

    ldloca filled
    call void Program::Fill(string&)
    ldloc filled
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)

    // The callee writes into the buffer it got; the caller's string stays as it was.
    ldstr "abc"
    dup
    stloc msg
    stloc filled
    ldloca filled
    call void Program::UpperInPlace(string&)
    ldloc filled
    call void Vexa.TestHost::Write(string)
    ldstr " "
    ldloc msg
    call void Program::WriteLine(string, string)

    ldc.i4.s -5
    ldc.i8 10000000000
    ldc.i4.s -3
    ldc.i4 65535
    call int64 Program::SumQuick(int32, int64, int8, uint16)
    ldc.i8 10000065527
    ceq
    ldstr "no transition"
    call void Program::Check(bool, string)

    // Function pointers from native code, called through their unmanaged signatures.
    ldc.i4.s -5
    ldc.i8 10000000000
    ldc.i4.s -3
    ldc.i4 65535
    ldc.i4.0
    call native int Program::Function(int32)
    calli unmanaged cdecl int64(int32, int64, int8, uint16)
    ldc.i8 10000065527
    ceq
    ldstr "calli sum"
    call void Program::Check(bool, string)

    ldstr "grüß"
    ldc.i4.1
    call native int Program::Function(int32)
    calli unmanaged cdecl int32(string)
    ldc.i4.6
    ceq
    ldstr "calli string"
    call void Program::Check(bool, string)

    // A delegate over a pointer native code made; the string argument is
    // marshalled by the delegate's signature.
    ldc.i4.1
    call native int Program::Function(int32)
    ldtoken Measurer
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call class [System.Private.CoreLib]System.Delegate [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::GetDelegateForFunctionPointer(native int, class [System.Private.CoreLib]System.Type)
    castclass Measurer
    ldstr "grüß"
    callvirt instance int32 Measurer::Invoke(string)
    ldc.i4.6
    ceq
    ldstr "foreign delegate"
    call void Program::Check(bool, string)

    // A delegate of a platform invoke hands out the entry point itself.
    ldnull
    ldftn int64 Program::Sum(int32, int64, int8, uint16)
    newobj instance void Summer::.ctor(object, native int)
    call native int [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::GetFunctionPointerForDelegate(class [System.Private.CoreLib]System.Delegate)
    ldc.i4.0
    call native int Program::Function(int32)
    ceq
    ldstr "platform-invoke delegate"
    call void Program::Check(bool, string)

    ldloca pair
    ldc.i4.s 40
    stfld int32 Pair::a
    ldloca pair
    ldc.r8 2.5
    stfld float64 Pair::b
    ldloc pair
    call float64 Program::PairSum(valuetype Pair)
    ldc.r8 42.5
    ceq
    ldstr "struct by value"
    call void Program::Check(bool, string)

    ldc.i4.7
    ldc.r8 0.25
    call valuetype Pair Program::MakePair(int32, float64)
    stloc pair
    ldloc pair
    ldfld int32 Pair::a
    ldc.i4.7
    ceq
    ldloc pair
    ldfld float64 Pair::b
    ldc.r8 0.25
    ceq
    and
    ldstr "struct result"
    call void Program::Check(bool, string)

    // The string field crosses as UTF-8 and comes back as the callee's new text.
    ldloca named
    ldstr "grüß"
    stfld string Named::name
    ldloca named
    call int32 Program::Rename(valuetype Named&)
    ldc.i4.6
    ceq
    ldloc named
    ldfld int32 Named::n
    ldc.i4.s 60
    ceq
    and
    ldstr "struct by reference"
    call void Program::Check(bool, string)
    ldloc named
    ldfld string Named::name
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)

    // By value its native form is passed: a UTF-8 pointer and the int.
    ldloca named
    ldc.i4.7
    stfld int32 Named::n
    ldloc named
    call int32 Program::NamedValue(valuetype Named)
    ldc.i4 707
    ceq
    ldstr "converted struct by value"
    call void Program::Check(bool, string)

    ldc.i4.3
    call valuetype Named Program::MakeNamed(int32)
    stloc named
    ldloc named
    ldfld string Named::name
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)

    // Its bools widen to 4 bytes each: 12 native bytes from 8 managed ones.
    ldloca flags
    ldc.i4.1
    stfld bool Flags::a
    ldloca flags
    ldc.i4.0
    stfld bool Flags::b
    ldloca flags
    ldc.i4.7
    stfld int32 Flags::c
    ldloc flags
    call int32 Program::FlagsValue(valuetype Flags)
    ldc.i4 107
    ceq
    ldstr "wider native struct"
    call void Program::Check(bool, string)

    newobj instance void Box::.ctor()
    stloc box
    ldloc box
    ldc.i4.5
    stfld int32 Box::w
    ldloc box
    ldc.i4.7
    stfld int32 Box::h
    ldloc box
    call void Program::Grow(class Box)
    ldloc box
    ldfld int32 Box::w
    ldc.i4.s 10
    ceq
    ldloc box
    ldfld int32 Box::h
    ldc.i4.s 21
    ceq
    and
    ldstr "class in place"
    call void Program::Check(bool, string)

    ldnull
    ldftn int32 Program::Triple(int32)
    newobj instance void Transform::.ctor(object, native int)
    ldc.i4.5
    call int32 Program::Apply(class Transform, int32)
    ldc.i4.s 16
    ceq
    ldstr "callback"
    call void Program::Check(bool, string)

    // Ints cross in place: the callee's store is seen.
    ldc.i4.3
    newarr [System.Private.CoreLib]System.Int32
    stloc xs
    ldloc xs
    ldc.i4.0
    ldc.i4.s 10
    stelem.i4
    ldloc xs
    ldc.i4.1
    ldc.i4.s 20
    stelem.i4
    ldloc xs
    ldc.i4.2
    ldc.i4.s 30
    stelem.i4
    ldloc xs
    ldc.i4.3
    call int64 Program::ArraySum(int32[], int32)
    ldc.i8 60
    ceq
    ldloc xs
    ldc.i4.0
    ldelem.i4
    ldc.i4.m1
    ceq
    and
    ldstr "int array"
    call void Program::Check(bool, string)

    ldc.i4.2
    newarr [System.Private.CoreLib]System.String
    stloc texts
    ldloc texts
    ldc.i4.0
    ldstr "abc"
    stelem.ref
    ldloc texts
    ldc.i4.1
    ldstr "grüß"
    stelem.ref
    ldloc texts
    call int32 Program::StringsLength(string[])
    ldc.i4.s 9
    ceq
    ldstr "string array"
    call void Program::Check(bool, string)

    // Staged in native memory larger than the thread's stack.
    ldc.i4 1100000
    newarr [System.Private.CoreLib]System.String
    stloc texts
    ldc.i4.0
    stloc i
  FILL:
    ldloc texts
    ldloc i
    ldstr "abc"
    stelem.ref
    ldloc i
    ldc.i4.1
    add
    dup
    stloc i
    ldc.i4 1100000
    blt FILL
    ldloc texts
    call int32 Program::StringsLength(string[])
    ldc.i4 3300000
    ceq
    ldstr "large string array"
    call void Program::Check(bool, string)

    // The callee's own buffer of four squares: copied, then freed.
    ldnull
    stloc xs
    ldloca xs
    ldloca n
    call void Program::Squares(int32[]&, int32&)
    ldloc xs
    ldlen
    conv.i4
    ldc.i4.4
    ceq
    ldloc xs
    ldc.i4.0
    ldelem.i4
    ldc.i4.1
    ceq
    and
    ldloc xs
    ldc.i4.3
    ldelem.i4
    ldc.i4.s 16
    ceq
    and
    ldstr "sized out array"
    call void Program::Check(bool, string)

    // The caller's two elements left in place, with a length of 1000: the
    // copy stops after the two.
    ldc.i4.2
    newarr [System.Private.CoreLib]System.Int32
    stloc xs
    ldloc xs
    ldc.i4.1
    ldc.i4.7
    stelem.i4
    ldloca xs
    ldloca n
    call void Program::ClaimMore(int32[]&, int32&)
    ldloc xs
    ldlen
    conv.i4
    ldc.i4 1000
    ceq
    ldloc xs
    ldc.i4.0
    ldelem.i4
    ldc.i4.s 11
    ceq
    and
    ldloc xs
    ldc.i4.1
    ldelem.i4
    ldc.i4.7
    ceq
    and
    ldloc xs
    ldc.i4.2
    ldelem.i4
    ldc.i4.0
    ceq
    and
    ldstr "sized out array in place"
    call void Program::Check(bool, string)

    // The callee fills nothing: the argument becomes a new, empty object.
    ldnull
    stloc labelled
    ldloca labelled
    call void Program::LeaveAlone(class Labelled&)
    ldloc labelled
    ldnull
    cgt.un
    ldloc labelled
    ldfld string Labelled::label
    ldnull
    ceq
    and
    ldstr "unfilled class"
    call void Program::Check(bool, string)

    .try {
      call void Program::Missing()
      leave AFTER_ENTRY
    } catch [System.Private.CoreLib]System.EntryPointNotFoundException {
      callvirt instance string [System.Private.CoreLib]System.Exception::get_Message()
      stloc msg
      ldstr "entry point: "
      ldloc msg
      call void Program::WriteLine(string, string)
      leave AFTER_ENTRY
    }
  AFTER_ENTRY:
    ldc.i4.0
    stloc i
  AGAIN:
    .try {
      call void Program::NoLibrary()
      leave NEXT
    } catch [System.Private.CoreLib]System.DllNotFoundException {
      callvirt instance string [System.Private.CoreLib]System.Exception::get_Message()
      stloc msg
      ldstr "library: "
      ldloc msg
      call void Program::WriteLine(string, string)
      leave NEXT
    }
  NEXT:
    ldloc i
    ldc.i4.1
    add
    dup
    stloc i
    ldc.i4.2
    blt AGAIN

    // The last error is errno right after the call that asked for it; a
    // call that did not ask leaves it alone.
    ldc.i4.s 42
    call void Program::SetErrno(int32)
    ldc.i4.7
    call void Program::SetErrnoQuietly(int32)
    call int32 [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::GetLastPInvokeError()
    ret
  }
}
