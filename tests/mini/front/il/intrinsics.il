// Calls of core-library members that the front end may write in line:
// strings, objects, Math (folded constants and the back end's instructions),
// Interlocked, Volatile and the memory barriers, and the static fields that
// load as constants.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly intrinsics { .ver 1:0:0:0 }

.namespace Intr {
  .class public auto ansi sealed beforefieldinit Strings extends [System.Private.CoreLib]System.Object {
    .method public static char Chars(string s, int32 i) cil managed {
      .maxstack 2 ldarg.0 ldarg.1 call instance char [System.Private.CoreLib]System.String::get_Chars(int32) ret
    }
    .method public static int32 Length(string s) cil managed {
      .maxstack 1 ldarg.0 callvirt instance int32 [System.Private.CoreLib]System.String::get_Length() ret
    }
    // String.op_Equality has no rule: the call stays.
    .method public static bool Same(string a, string b) cil managed {
      .maxstack 2 ldarg.0 ldarg.1
      call bool [System.Private.CoreLib]System.String::op_Equality(string, string)
      ret
    }
  }
  .class public auto ansi beforefieldinit Objects extends [System.Private.CoreLib]System.Object {
    // The root constructor call disappears.
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      .maxstack 1 ldarg.0 call instance void [System.Private.CoreLib]System.Object::.ctor() ret
    }
    .method public static native int Zero() cil managed {
      .maxstack 1 ldsfld native int [System.Private.CoreLib]System.IntPtr::Zero ret
    }
  }
  .class public auto ansi sealed beforefieldinit Maths extends [System.Private.CoreLib]System.Object {
    .method public static float64 Sqrt(float64 x) cil managed {
      .maxstack 1 ldarg.0 call float64 [System.Private.CoreLib]System.Math::Sqrt(float64) ret
    }
    .method public static float64 SqrtTwo() cil managed {
      .maxstack 1 ldc.r8 2.0 call float64 [System.Private.CoreLib]System.Math::Sqrt(float64) ret
    }
    // Outside the domain: not folded, the back end's sqrt.
    .method public static float64 SqrtMinusOne() cil managed {
      .maxstack 1 ldc.r8 -1.0 call float64 [System.Private.CoreLib]System.Math::Sqrt(float64) ret
    }
    .method public static float64 RoundTwoAndAHalf() cil managed {
      .maxstack 1 ldc.r8 2.5 call float64 [System.Private.CoreLib]System.Math::Round(float64) ret
    }
    .method public static float64 CosInfinity() cil managed {
      .maxstack 1 ldc.r8 (00 00 00 00 00 00 F0 7F) call float64 [System.Private.CoreLib]System.Math::Cos(float64) ret
    }
    // No rule for Pow: the call stays.
    .method public static float64 Pow(float64 x) cil managed {
      .maxstack 2 ldarg.0 ldc.r8 2.0 call float64 [System.Private.CoreLib]System.Math::Pow(float64, float64) ret
    }
  }
  .class public auto ansi sealed beforefieldinit Threads extends [System.Private.CoreLib]System.Object {
    .method public static int32 IncrementInt(int32& p) cil managed {
      .maxstack 1 ldarg.0 call int32 [System.Private.CoreLib]System.Threading.Interlocked::Increment(int32&) ret
    }
    .method public static int64 DecrementLong(int64& p) cil managed {
      .maxstack 1 ldarg.0 call int64 [System.Private.CoreLib]System.Threading.Interlocked::Decrement(int64&) ret
    }
    .method public static int32 AddInt(int32& p, int32 v) cil managed {
      .maxstack 2 ldarg.0 ldarg.1 call int32 [System.Private.CoreLib]System.Threading.Interlocked::Add(int32&, int32) ret
    }
    .method public static int64 ExchangeLong(int64& p, int64 v) cil managed {
      .maxstack 2 ldarg.0 ldarg.1
      call int64 [System.Private.CoreLib]System.Threading.Interlocked::Exchange(int64&, int64)
      ret
    }
    .method public static int32 CompareExchangeInt(int32& p, int32 v, int32 c) cil managed {
      .maxstack 3 ldarg.0 ldarg.1 ldarg.2
      call int32 [System.Private.CoreLib]System.Threading.Interlocked::CompareExchange(int32&, int32, int32)
      ret
    }
    .method public static int32 CompareExchangeSuccess(int32& p, int32 v, int32 c, bool& ok) cil managed {
      .maxstack 4 ldarg.0 ldarg.1 ldarg.2 ldarg.3
      call int32 [System.Private.CoreLib]System.Threading.Interlocked::CompareExchange(int32&, int32, int32, bool&)
      ret
    }
    // The object overloads pass their values by reference: they stay calls.
    .method public static void ExchangeObject(object& p, object& v, object& r) cil managed {
      .maxstack 3 ldarg.0 ldarg.1 ldarg.2
      call void [System.Private.CoreLib]System.Threading.Interlocked::Exchange(object&, object&, object&)
      ret
    }
    .method public static int64 ReadLong(int64& p) cil managed {
      .maxstack 1 ldarg.0 call int64 [System.Private.CoreLib]System.Threading.Interlocked::Read(int64&) ret
    }
    .method public static void Barriers() cil managed {
      .maxstack 0
      call void [System.Private.CoreLib]System.Threading.Interlocked::MemoryBarrier()
      call void [System.Private.CoreLib]System.Threading.Thread::MemoryBarrier()
      ret
    }
    .method public static int32 VolatileReadInt(int32& p) cil managed {
      .maxstack 1 ldarg.0 call int32 [System.Private.CoreLib]System.Threading.Volatile::Read(int32&) ret
    }
    .method public static void VolatileWriteObject(object& p, object v) cil managed {
      .maxstack 2 ldarg.0 ldarg.1 call void [System.Private.CoreLib]System.Threading.Volatile::Write(object&, object) ret
    }
    // Thread's volatile accesses: a plain access and a full fence.
    .method public static int32 ThreadVolatileReadInt(int32& p) cil managed {
      .maxstack 1 ldarg.0 call int32 [System.Private.CoreLib]System.Threading.Thread::VolatileRead(int32&) ret
    }
    .method public static void ThreadVolatileWriteObject(object& p, object v) cil managed {
      .maxstack 2 ldarg.0 ldarg.1 call void [System.Private.CoreLib]System.Threading.Thread::VolatileWrite(object&, object) ret
    }
    // Floats travel through the atomic instructions as their bits.
    .method public static float32 ExchangeFloat(float32& p, float32 v) cil managed {
      .maxstack 2 ldarg.0 ldarg.1 call float32 [System.Private.CoreLib]System.Threading.Interlocked::Exchange(float32&, float32) ret
    }
    .method public static float64 CompareExchangeDouble(float64& p, float64 v, float64 c) cil managed {
      .maxstack 3 ldarg.0 ldarg.1 ldarg.2
      call float64 [System.Private.CoreLib]System.Threading.Interlocked::CompareExchange(float64&, float64, float64)
      ret
    }
    .method public static object ExchangeObjectValue(object& p, object v) cil managed {
      .maxstack 2 ldarg.0 ldarg.1 call object [System.Private.CoreLib]System.Threading.Interlocked::Exchange(object&, object) ret
    }
  }
  .class public sequential ansi sealed beforefieldinit Triple extends [System.Private.CoreLib]System.ValueType {
    .field public int32 a
    .field public int32 b
    .field public int32 c
  }
  .class public auto ansi sealed beforefieldinit Unsafes extends [System.Private.CoreLib]System.Object {
    .method public static int32& AddInt(int32& p) cil managed {
      .maxstack 2 ldarg.0 ldc.i4.3 call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::Add<int32>(!!0&, int32) ret
    }
    .method public static valuetype Intr.Triple& AddTriple(valuetype Intr.Triple& p, int32 i) cil managed {
      .maxstack 2 ldarg.0 ldarg.1 call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::Add<valuetype Intr.Triple>(!!0&, int32) ret
    }
    .method public static native int ByteOffset(int32& a, int32& b) cil managed {
      .maxstack 2 ldarg.0 ldarg.1 call native int [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::ByteOffset<int32>(!!0&, !!0&) ret
    }
    .method public static int32 SizeOfTriple() cil managed {
      .maxstack 1 call int32 [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::SizeOf<valuetype Intr.Triple>() ret
    }
    .method public static bool IsNull(int64& p) cil managed {
      .maxstack 1 ldarg.0 call bool [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::IsNullRef<int64>(!!0&) ret
    }
    .method public static string AsString(object o) cil managed {
      .maxstack 1 ldarg.0 call !!0 [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::As<string>(object) ret
    }
    .method public static void CopyBlock(void* d, void* s, uint32 n) cil managed {
      .maxstack 3 ldarg.0 ldarg.1 ldarg.2
      call void [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::CopyBlock(void*, void*, uint32)
      ret
    }
    .method public static void ClearSixteen(uint8& d) cil managed {
      .maxstack 3 ldarg.0 ldc.i4.0 ldc.i4.s 16
      call void [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::InitBlockUnaligned(uint8&, uint8, uint32)
      ret
    }
    .method public static void CopyTriple(void* d, valuetype Intr.Triple& s) cil managed {
      .maxstack 2 ldarg.0 ldarg.1
      call void [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::Copy<valuetype Intr.Triple>(void*, !!0&)
      ret
    }
    .method public static int32& UnboxInt(object o) cil managed {
      .maxstack 1 ldarg.0 call !!0& [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::Unbox<int32>(object) ret
    }
    .method public static int64 ReadUnaligned(void* p) cil managed {
      .maxstack 1 ldarg.0 call !!0 [System.Private.CoreLib]System.Runtime.CompilerServices.Unsafe::ReadUnaligned<int64>(void*) ret
    }
  }
  // Span indexers and lengths, over a value type and over T of a shared
  // generic method.
  .class public auto ansi sealed beforefieldinit Spans extends [System.Private.CoreLib]System.Object {
    .method public static int32& Item(valuetype [System.Private.CoreLib]System.'Span`1'<int32>& s, int32 i) cil managed {
      .maxstack 2 ldarg.0 ldarg.1
      call instance !0& valuetype [System.Private.CoreLib]System.'Span`1'<int32>::get_Item(int32)
      ret
    }
    .method public static valuetype Intr.Triple& ReadOnlyItem(valuetype [System.Private.CoreLib]System.'ReadOnlySpan`1'<valuetype Intr.Triple>& s, int32 i) cil managed {
      .maxstack 2 ldarg.0 ldarg.1
      call instance !0& valuetype [System.Private.CoreLib]System.'ReadOnlySpan`1'<valuetype Intr.Triple>::get_Item(int32)
      ret
    }
    .method public static int32 Length(valuetype [System.Private.CoreLib]System.'Span`1'<uint8>& s) cil managed {
      .maxstack 1 ldarg.0
      call instance int32 valuetype [System.Private.CoreLib]System.'Span`1'<uint8>::get_Length()
      ret
    }
    // IsEmpty has no rule: the call stays.
    .method public static bool Empty(valuetype [System.Private.CoreLib]System.'Span`1'<uint8>& s) cil managed {
      .maxstack 1 ldarg.0
      call instance bool valuetype [System.Private.CoreLib]System.'Span`1'<uint8>::get_IsEmpty()
      ret
    }
  }
  .class public auto ansi sealed beforefieldinit Arrays extends [System.Private.CoreLib]System.Object {
    .method public static int32 Length(class [System.Private.CoreLib]System.Array a) cil managed {
      .maxstack 1 ldarg.0 callvirt instance int32 [System.Private.CoreLib]System.Array::get_Length() ret
    }
    .method public static void GetGeneric(class [System.Private.CoreLib]System.Array a, int32 i, int32& v) cil managed {
      .maxstack 3 ldarg.0 ldarg.1 ldarg.2
      callvirt instance void [System.Private.CoreLib]System.Array::GetGenericValueImpl<int32>(int32, !!0&)
      ret
    }
    .method public static void SetGenericObject(class [System.Private.CoreLib]System.Array a, int32 i, object& v) cil managed {
      .maxstack 3 ldarg.0 ldarg.1 ldarg.2
      callvirt instance void [System.Private.CoreLib]System.Array::SetGenericValueImpl<object>(int32, !!0&)
      ret
    }
    .method public static int32 Rank(class [System.Private.CoreLib]System.Array a) cil managed {
      .maxstack 1 ldarg.0 callvirt instance int32 [System.Private.CoreLib]System.Array::get_Rank() ret
    }
    .method public static int32 ElementSize(class [System.Private.CoreLib]System.Array a) cil managed {
      .maxstack 1 ldarg.0 callvirt instance int32 [System.Private.CoreLib]System.Array::GetElementSize() ret
    }
  }
  .class public auto ansi sealed beforefieldinit Debuggers extends [System.Private.CoreLib]System.Object {
    .method public static void Break() cil managed {
      .maxstack 0 call void [System.Private.CoreLib]System.Diagnostics.Debugger::Break() ret
    }
    .method public static void BreakInstruction() cil managed {
      .maxstack 0 break ret
    }
  }
  .class public auto ansi sealed beforefieldinit Monitors extends [System.Private.CoreLib]System.Object {
    .method public static void Enter(object o) cil managed {
      .maxstack 1 ldarg.0 call void [System.Private.CoreLib]System.Threading.Monitor::Enter(object) ret
    }
    .method public static void EnterFlag(object o, bool& taken) cil managed {
      .maxstack 2 ldarg.0 ldarg.1
      call void [System.Private.CoreLib]System.Threading.Monitor::Enter(object, bool&)
      ret
    }
    // Exit has no rule: the call stays.
    .method public static void Exit(object o) cil managed {
      .maxstack 1 ldarg.0 call void [System.Private.CoreLib]System.Threading.Monitor::Exit(object) ret
    }
  }
  // Comparisons of typeof results: folded where the types decide it.
  .class public auto ansi sealed beforefieldinit Types extends [System.Private.CoreLib]System.Object {
    .method public static bool IntIsInt() cil managed {
      .maxstack 2
      ldtoken [System.Private.CoreLib]System.Int32
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      ldtoken [System.Private.CoreLib]System.Int32
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      call bool [System.Private.CoreLib]System.Type::op_Equality(class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type)
      ret
    }
    .method public static bool IntIsLong() cil managed {
      .maxstack 2
      ldtoken [System.Private.CoreLib]System.Int32
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      ldtoken [System.Private.CoreLib]System.Int64
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      call bool [System.Private.CoreLib]System.Type::op_Equality(class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type)
      ret
    }
    .method public static bool IntIsNotTriple() cil managed {
      .maxstack 2
      ldtoken [System.Private.CoreLib]System.Int32
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      ldtoken Intr.Triple
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      call bool [System.Private.CoreLib]System.Type::op_Inequality(class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type)
      ret
    }
    .method public static bool StringIsObject() cil managed {
      .maxstack 2
      ldtoken [System.Private.CoreLib]System.String
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      ldtoken [System.Private.CoreLib]System.Object
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      call bool [System.Private.CoreLib]System.Type::op_Equality(class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type)
      ret
    }
    .method public static bool TripleIsTriple() cil managed {
      .maxstack 2
      ldtoken Intr.Triple
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      ldtoken Intr.Triple
      call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
      call bool [System.Private.CoreLib]System.Type::op_Equality(class [System.Private.CoreLib]System.Type, class [System.Private.CoreLib]System.Type)
      ret
    }
  }
  .class public auto ansi sealed beforefieldinit Helpers extends [System.Private.CoreLib]System.Object {
    .method public static bool RefsOfString() cil managed {
      .maxstack 1 call bool [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::IsReferenceOrContainsReferences<string>() ret
    }
    .method public static bool RefsOfTriple() cil managed {
      .maxstack 1 call bool [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::IsReferenceOrContainsReferences<valuetype Intr.Triple>() ret
    }
    .method public static bool BitwiseDouble() cil managed {
      .maxstack 1 call bool [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::IsBitwiseEquatable<float64>() ret
    }
    .method public static int32& Data(int32[] a) cil managed {
      .maxstack 1 ldarg.0
      call !!0& [System.Private.CoreLib]System.Runtime.InteropServices.MemoryMarshal::GetArrayDataReference<int32>(!!0[])
      ret
    }
    .method public static uint8& RawData(object o) cil managed {
      .maxstack 1 ldarg.0 call uint8& [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::GetRawData(object) ret
    }
    .method public static bool HasComponentSize(object o) cil managed {
      .maxstack 1 ldarg.0 call bool [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::ObjectHasComponentSize(object) ret
    }
    .method public static bool HasReferences(object o) cil managed {
      .maxstack 1 ldarg.0 call bool [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::ObjectHasReferences(object) ret
    }
    // GetHashCode has no rule: the call stays.
    .method public static int32 Hash(object o) cil managed {
      .maxstack 1 ldarg.0 call int32 [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::GetHashCode(object) ret
    }
  }
  .class public auto ansi sealed Bits extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int32 value__
  }
  .class public auto ansi sealed OtherBits extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int32 value__
  }
  .class public auto ansi sealed WideBits extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int64 value__
  }
  .class public auto ansi sealed ByteBits extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname uint8 value__
  }
  .class public auto ansi sealed UIntBits extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname uint32 value__
  }
  // A struct with a parameterless constructor, and one whose native layout
  // differs from its managed one.
  .class public sequential ansi sealed beforefieldinit Counted extends [System.Private.CoreLib]System.ValueType {
    .field public int32 n
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      .maxstack 2 ldarg.0 ldc.i4.1 stfld int32 Intr.Counted::n ret
    }
  }
  .class public sequential ansi sealed beforefieldinit Named extends [System.Private.CoreLib]System.ValueType {
    .field public string name
  }
  .class public explicit ansi sealed beforefieldinit Data12 extends [System.Private.CoreLib]System.ValueType {
    .pack 1
    .size 12
  }
  .class public auto ansi sealed beforefieldinit Helpers2 extends [System.Private.CoreLib]System.Object {
    .field assembly static valuetype Intr.Data12 Three at D_THREE
    // A span over a field's data; a handle that is not a token stays a call.
    .method public static valuetype [System.Private.CoreLib]System.'ReadOnlySpan`1'<int32> SpanOfThree() cil managed {
      .maxstack 1
      ldtoken field valuetype Intr.Data12 Intr.Helpers2::Three
      call valuetype [System.Private.CoreLib]System.'ReadOnlySpan`1'<!!0> [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::CreateSpan<int32>(valuetype [System.Private.CoreLib]System.RuntimeFieldHandle)
      ret
    }
    .method public static valuetype [System.Private.CoreLib]System.'ReadOnlySpan`1'<int32> SpanOf(valuetype [System.Private.CoreLib]System.RuntimeFieldHandle h) cil managed {
      .maxstack 1
      ldarg.0
      call valuetype [System.Private.CoreLib]System.'ReadOnlySpan`1'<!!0> [System.Private.CoreLib]System.Runtime.CompilerServices.RuntimeHelpers::CreateSpan<int32>(valuetype [System.Private.CoreLib]System.RuntimeFieldHandle)
      ret
    }
    .method public static bool EnumEquals(valuetype Intr.Bits a, valuetype Intr.Bits b) cil managed {
      .maxstack 2 ldarg.0 ldarg.1
      call bool [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::EnumEquals<valuetype Intr.Bits>(!!0, !!0)
      ret
    }
    .method public static int32 CompareBytes(valuetype Intr.ByteBits a, valuetype Intr.ByteBits b) cil managed {
      .maxstack 2 ldarg.0 ldarg.1
      call int32 [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::EnumCompareTo<valuetype Intr.ByteBits>(!!0, !!0)
      ret
    }
    .method public static int32 CompareUInts(valuetype Intr.UIntBits a, valuetype Intr.UIntBits b) cil managed {
      .maxstack 2 ldarg.0 ldarg.1
      call int32 [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::EnumCompareTo<valuetype Intr.UIntBits>(!!0, !!0)
      ret
    }
    .method public static int32 CompareWide(valuetype Intr.WideBits a, valuetype Intr.WideBits b) cil managed {
      .maxstack 2 ldarg.0 ldarg.1
      call int32 [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::EnumCompareTo<valuetype Intr.WideBits>(!!0, !!0)
      ret
    }
    .method public static int32 CreateInt() cil managed {
      .maxstack 1 call !!0 [System.Private.CoreLib]System.Activator::CreateInstance<int32>() ret
    }
    .method public static valuetype Intr.Bits CreateEnum() cil managed {
      .maxstack 1 call !!0 [System.Private.CoreLib]System.Activator::CreateInstance<valuetype Intr.Bits>() ret
    }
    .method public static valuetype Intr.Triple CreateTriple() cil managed {
      .maxstack 1 call !!0 [System.Private.CoreLib]System.Activator::CreateInstance<valuetype Intr.Triple>() ret
    }
    // A class, or a struct with a parameterless constructor: the call stays.
    .method public static object CreateObject() cil managed {
      .maxstack 1 call !!0 [System.Private.CoreLib]System.Activator::CreateInstance<object>() ret
    }
    .method public static valuetype Intr.Counted CreateCounted() cil managed {
      .maxstack 1 call !!0 [System.Private.CoreLib]System.Activator::CreateInstance<valuetype Intr.Counted>() ret
    }
    .method public static valuetype Intr.Triple ReadTriple(native int p) cil managed {
      .maxstack 1 ldarg.0
      call !!0 [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::PtrToStructure<valuetype Intr.Triple>(native int)
      ret
    }
    .method public static int64 ReadLong(native int p) cil managed {
      .maxstack 1 ldarg.0
      call !!0 [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::PtrToStructure<int64>(native int)
      ret
    }
    // A string field is marshalled, not copied: the call stays.
    .method public static valuetype Intr.Named ReadNamed(native int p) cil managed {
      .maxstack 1 ldarg.0
      call !!0 [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::PtrToStructure<valuetype Intr.Named>(native int)
      ret
    }
    // After DisableInline the small callee stays a call.
    .method public static int32 NoInline() cil managed {
      .maxstack 1
      call void [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::DisableInline()
      call int32 Intr.Helpers2::CreateInt()
      ret
    }
    .method public static int32 Inline() cil managed {
      .maxstack 1
      call int32 Intr.Helpers2::CreateInt()
      ret
    }
    // A callee marked for inlining at any cost stays a call too.
    .method public static int32 NoInlineAggressive() cil managed {
      .maxstack 1
      call void [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::DisableInline()
      call int32 Intr.Helpers2::Seven()
      ret
    }
    .method public static int32 InlineAggressive() cil managed {
      .maxstack 1
      call int32 Intr.Helpers2::Seven()
      ret
    }
    .method public static int32 Seven() cil managed aggressiveinlining {
      .maxstack 1 ldc.i4.7 ret
    }
    // DisableInline inside an inlined callee holds for the rest of that
    // callee only: the caller goes on inlining after it.
    .method public static int32 DisablesThenSeven() cil managed {
      .maxstack 1
      call void [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::DisableInline()
      call int32 Intr.Helpers2::Seven()
      ret
    }
    .method public static void Disables() cil managed {
      .maxstack 1
      call void [System.Private.CoreLib]System.Runtime.CompilerServices.JitHelpers::DisableInline()
      ret
    }
    .method public static int32 InlinedCalleeDisables() cil managed {
      .maxstack 2
      call void Intr.Helpers2::Disables()
      call int32 Intr.Helpers2::Seven()
      ret
    }
    .method public static int32 InlinedCalleeDisablesItsOwnCalls() cil managed {
      .maxstack 2
      call int32 Intr.Helpers2::DisablesThenSeven()
      call int32 Intr.Helpers2::Seven()
      add
      ret
    }
  }
  .class public auto ansi sealed beforefieldinit Enums extends [System.Private.CoreLib]System.Object {
    .method public static bool HasFlag(valuetype Intr.Bits b) cil managed {
      .maxstack 2
      ldarg.0 box Intr.Bits ldc.i4.2 box Intr.Bits
      call instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
      ret
    }
    // A flag that is not a boxed constant, or one of another enum: the call stays.
    .method public static bool HasFlagOfValue(valuetype Intr.Bits b, class [System.Private.CoreLib]System.Enum f) cil managed {
      .maxstack 2
      ldarg.0 box Intr.Bits ldarg.1
      call instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
      ret
    }
    .method public static bool HasFlagOfOtherEnum(valuetype Intr.Bits b) cil managed {
      .maxstack 2
      ldarg.0 box Intr.Bits ldc.i4.2 box Intr.OtherBits
      call instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
      ret
    }
    // A 64-bit flag is a plain box of a constant: the call stays.
    .method public static bool HasFlagWide(valuetype Intr.WideBits w) cil managed {
      .maxstack 2
      ldarg.0 box Intr.WideBits ldc.i8 2 box Intr.WideBits
      call instance bool [System.Private.CoreLib]System.Enum::HasFlag(class [System.Private.CoreLib]System.Enum)
      ret
    }
  }
  // A vector built by `newobj` and by a constructor call on its address:
  // with the "simd" optimisation both are one broadcast stored into the value.
  .class public auto ansi sealed beforefieldinit Vectors extends [System.Private.CoreLib]System.Object {
    .method public static valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>
        NewBroadcast(int32 x) cil managed {
      .maxstack 1
      ldarg.0
      newobj instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::.ctor(!0)
      ret
    }
    .method public static valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>
        CallBroadcast(int32 x) cil managed {
      .maxstack 2
      .locals init (valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32> v)
      ldloca.s v
      ldarg.0
      call instance void valuetype [System.Private.CoreLib]System.Numerics.'Vector`1'<int32>::.ctor(!0)
      ldloc.0
      ret
    }
  }
}
.data D_THREE = bytearray (01 00 00 00 02 00 00 00 03 00 00 00)
