// The x86 instruction-set classes. Their bodies are what runs when a call is
// not turned into the instruction itself: IsSupported answers false (the JIT
// answers it from the processor for the classes it emits), and an
// instruction's method throws PlatformNotSupportedException where its class
// is not supported, else (LeadingZeroCount, PopCount) counts in software
// what the instruction counts. The classes no engine emits declare their
// instructions' methods (one per operand type) only so that code written
// against them loads and binds: such code tests IsSupported first and takes
// its portable path, and a call that runs anyway throws. Each class has
// a nested X64 class for the 64-bit forms. (Named to sort after the older
// sources, so that their tokens stay as they were.)
.namespace System.Runtime.Intrinsics.X86 {
  .class public abstract auto ansi beforefieldinit X86Base extends System.Object {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static uint32 BitScanForward(uint32 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static uint32 BitScanReverse(uint32 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Pause() cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method assembly hidebysig static void ThrowNotSupported() cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    // CPUID with a leaf and sub-leaf: EAX, EBX, ECX and EDX into cpuInfo[0..3].
    .method assembly hidebysig static void __cpuidex(int32* cpuInfo, int32 functionId, int32 subFunctionId) cil managed internalcall {}
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Object {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
      .method public hidebysig static uint64 BitScanForward(uint64 'value') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static uint64 BitScanReverse(uint64 'value') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
    }
  }
  .class public abstract auto ansi beforefieldinit Sse extends System.Runtime.Intrinsics.X86.X86Base {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Add(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> AddScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> And(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> AndNot(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareGreaterThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareGreaterThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareLessThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareLessThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareNotEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareNotGreaterThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareNotGreaterThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareNotLessThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareNotLessThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareOrdered(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareScalarEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareScalarGreaterThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareScalarGreaterThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareScalarLessThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareScalarLessThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareScalarNotEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareScalarNotGreaterThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareScalarNotGreaterThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareScalarNotLessThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareScalarNotLessThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareScalarOrdered(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarOrderedEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarOrderedGreaterThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarOrderedGreaterThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarOrderedLessThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarOrderedLessThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarOrderedNotEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareScalarUnordered(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarUnorderedEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarUnorderedGreaterThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarUnorderedGreaterThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarUnorderedLessThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarUnorderedLessThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarUnorderedNotEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CompareUnordered(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> ConvertScalarToVector128Single(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'upper', int32 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static int32 ConvertToInt32(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static int32 ConvertToInt32WithTruncation(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Divide(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> DivideScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> LoadAlignedVector128(float32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> LoadHigh(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'lower', float32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> LoadLow(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'upper', float32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> LoadScalarVector128(float32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> LoadVector128(float32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Max(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> MaxScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Min(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> MinScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> MoveHighToLow(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> MoveLowToHigh(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static int32 MoveMask(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> MoveScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Multiply(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> MultiplyScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Or(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Prefetch0(void* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Prefetch1(void* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Prefetch2(void* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void PrefetchNonTemporal(void* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Reciprocal(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> ReciprocalScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> ReciprocalScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> ReciprocalSqrt(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> ReciprocalSqrtScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> ReciprocalSqrtScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Shuffle(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Sqrt(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> SqrtScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> SqrtScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(float32* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(float32* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAlignedNonTemporal(float32* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreFence() cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreHigh(float32* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreLow(float32* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreScalar(float32* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Subtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> SubtractScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Xor(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.X86Base/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
      .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> ConvertScalarToVector128Single(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'upper', int64 'value') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static int64 ConvertToInt64(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static int64 ConvertToInt64WithTruncation(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
    }
  }
  .class public abstract auto ansi beforefieldinit Sse2 extends System.Runtime.Intrinsics.X86.Sse {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> Add(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> Add(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> Add(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> Add(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> Add(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> Add(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> Add(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> Add(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> Add(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> AddSaturate(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> AddSaturate(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> AddSaturate(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> AddSaturate(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> AddScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> And(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> And(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> And(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> And(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> And(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> And(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> And(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> And(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> And(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> AndNot(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> AndNot(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> AndNot(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> AndNot(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> AndNot(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> AndNot(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> AndNot(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> AndNot(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> AndNot(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> Average(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> Average(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> CompareGreaterThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> CompareGreaterThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> CompareGreaterThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareGreaterThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareGreaterThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> CompareLessThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> CompareLessThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> CompareLessThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareLessThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareLessThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareNotEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareNotGreaterThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareNotGreaterThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareNotLessThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareNotLessThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareOrdered(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareScalarEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareScalarGreaterThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareScalarGreaterThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareScalarLessThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareScalarLessThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareScalarNotEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareScalarNotGreaterThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareScalarNotGreaterThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareScalarNotLessThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareScalarNotLessThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareScalarOrdered(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarOrderedEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarOrderedGreaterThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarOrderedGreaterThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarOrderedLessThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarOrderedLessThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarOrderedNotEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareScalarUnordered(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarUnorderedEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarUnorderedGreaterThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarUnorderedGreaterThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarUnorderedLessThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarUnorderedLessThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool CompareScalarUnorderedNotEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CompareUnordered(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> ConvertScalarToVector128Double(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'upper', int32 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> ConvertScalarToVector128Double(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ConvertScalarToVector128Int32(int32 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> ConvertScalarToVector128Single(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> ConvertScalarToVector128UInt32(uint32 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static int32 ConvertToInt32(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static int32 ConvertToInt32(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static int32 ConvertToInt32WithTruncation(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static uint32 ConvertToUInt32(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> ConvertToVector128Double(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> ConvertToVector128Double(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ConvertToVector128Int32(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ConvertToVector128Int32(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ConvertToVector128Int32WithTruncation(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ConvertToVector128Int32WithTruncation(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> ConvertToVector128Single(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> ConvertToVector128Single(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> Divide(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> DivideScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static uint16 Extract(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'value', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> Insert(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'value', int16 'data', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> Insert(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'value', uint16 'data', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> LoadAlignedVector128(int8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> LoadAlignedVector128(uint8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> LoadAlignedVector128(int16* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> LoadAlignedVector128(uint16* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> LoadAlignedVector128(int32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> LoadAlignedVector128(uint32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> LoadAlignedVector128(int64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> LoadAlignedVector128(uint64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> LoadAlignedVector128(float64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void LoadFence() cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> LoadHigh(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'lower', float64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> LoadLow(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'upper', float64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> LoadScalarVector128(int32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> LoadScalarVector128(uint32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> LoadScalarVector128(int64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> LoadScalarVector128(uint64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> LoadScalarVector128(float64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> LoadVector128(int8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> LoadVector128(uint8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> LoadVector128(int16* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> LoadVector128(uint16* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> LoadVector128(int32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> LoadVector128(uint32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> LoadVector128(int64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> LoadVector128(uint64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> LoadVector128(float64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void MaskMove(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'source', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'mask', int8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void MaskMove(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'source', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'mask', uint8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> Max(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> Max(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> Max(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> MaxScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void MemoryFence() cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> Min(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> Min(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> Min(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> MinScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static int32 MoveMask(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static int32 MoveMask(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static int32 MoveMask(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> MoveScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> MoveScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> MoveScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> Multiply(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> Multiply(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> MultiplyAddAdjacent(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> MultiplyHigh(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> MultiplyHigh(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> MultiplyLow(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> MultiplyLow(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> MultiplyScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> Or(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> Or(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> Or(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> Or(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> Or(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> Or(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> Or(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> Or(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> Or(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> PackSignedSaturate(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> PackSignedSaturate(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> PackUnsignedSaturate(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> ShiftLeftLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> ShiftLeftLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ShiftLeftLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> ShiftLeftLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ShiftLeftLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> ShiftLeftLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> ShiftLeftLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'value', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> ShiftLeftLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'value', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ShiftLeftLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'value', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> ShiftLeftLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'value', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ShiftLeftLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'value', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> ShiftLeftLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'value', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> ShiftLeftLogical128BitLane(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'value', uint8 'numBytes') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> ShiftLeftLogical128BitLane(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'value', uint8 'numBytes') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> ShiftLeftLogical128BitLane(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'value', uint8 'numBytes') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> ShiftLeftLogical128BitLane(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'value', uint8 'numBytes') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ShiftLeftLogical128BitLane(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'value', uint8 'numBytes') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> ShiftLeftLogical128BitLane(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'value', uint8 'numBytes') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ShiftLeftLogical128BitLane(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'value', uint8 'numBytes') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> ShiftLeftLogical128BitLane(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'value', uint8 'numBytes') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> ShiftRightArithmetic(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ShiftRightArithmetic(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> ShiftRightArithmetic(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'value', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ShiftRightArithmetic(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'value', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'value', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'value', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'value', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'value', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'value', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'value', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> ShiftRightLogical128BitLane(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'value', uint8 'numBytes') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> ShiftRightLogical128BitLane(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'value', uint8 'numBytes') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> ShiftRightLogical128BitLane(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'value', uint8 'numBytes') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> ShiftRightLogical128BitLane(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'value', uint8 'numBytes') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ShiftRightLogical128BitLane(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'value', uint8 'numBytes') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> ShiftRightLogical128BitLane(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'value', uint8 'numBytes') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ShiftRightLogical128BitLane(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'value', uint8 'numBytes') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> ShiftRightLogical128BitLane(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'value', uint8 'numBytes') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> Shuffle(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'value', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> Shuffle(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'value', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> Shuffle(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> ShuffleHigh(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'value', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> ShuffleHigh(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'value', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> ShuffleLow(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'value', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> ShuffleLow(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'value', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> Sqrt(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> SqrtScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> SqrtScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(int8* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(uint8* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(int16* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(uint16* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(int32* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(uint32* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(int64* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(uint64* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(float64* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(int8* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(uint8* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(int16* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(uint16* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(int32* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(uint32* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(int64* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(uint64* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(float64* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAlignedNonTemporal(int8* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAlignedNonTemporal(uint8* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAlignedNonTemporal(int16* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAlignedNonTemporal(uint16* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAlignedNonTemporal(int32* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAlignedNonTemporal(uint32* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAlignedNonTemporal(int64* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAlignedNonTemporal(uint64* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAlignedNonTemporal(float64* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreHigh(float64* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreLow(float64* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreNonTemporal(int32* 'address', int32 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreNonTemporal(uint32* 'address', uint32 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreScalar(int32* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreScalar(uint32* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreScalar(int64* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreScalar(uint64* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreScalar(float64* 'address', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> Subtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> Subtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> Subtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> Subtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> Subtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> Subtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> Subtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> Subtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> Subtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> SubtractSaturate(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> SubtractSaturate(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> SubtractSaturate(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> SubtractSaturate(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> SubtractScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> SumAbsoluteDifferences(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> Xor(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> Xor(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> Xor(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> Xor(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> Xor(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> Xor(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> Xor(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> Xor(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> Xor(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.Sse/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
      .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> ConvertScalarToVector128Double(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'upper', int64 'value') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ConvertScalarToVector128Int64(int64 'value') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> ConvertScalarToVector128UInt64(uint64 'value') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static int64 ConvertToInt64(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static int64 ConvertToInt64(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'value') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static int64 ConvertToInt64WithTruncation(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static uint64 ConvertToUInt64(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'value') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static void StoreNonTemporal(int64* 'address', int64 'value') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static void StoreNonTemporal(uint64* 'address', uint64 'value') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
    }
  }
  .class public abstract auto ansi beforefieldinit Sse3 extends System.Runtime.Intrinsics.X86.Sse2 {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> AddSubtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> AddSubtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> HorizontalAdd(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> HorizontalAdd(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> HorizontalSubtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> HorizontalSubtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> LoadAndDuplicateToVector128(float64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> LoadDquVector128(int8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> LoadDquVector128(uint8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> LoadDquVector128(int16* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> LoadDquVector128(uint16* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> LoadDquVector128(int32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> LoadDquVector128(uint32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> LoadDquVector128(int64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> LoadDquVector128(uint64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> MoveAndDuplicate(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> MoveHighAndDuplicate(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> MoveLowAndDuplicate(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.Sse2/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
    }
  }
  .class public abstract auto ansi beforefieldinit Ssse3 extends System.Runtime.Intrinsics.X86.Sse3 {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> Abs(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> Abs(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> Abs(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> AlignRight(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right', uint8 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> AlignRight(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right', uint8 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> AlignRight(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right', uint8 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> AlignRight(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right', uint8 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> AlignRight(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right', uint8 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> AlignRight(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'right', uint8 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> AlignRight(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'right', uint8 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> AlignRight(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'right', uint8 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> HorizontalAdd(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> HorizontalAdd(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> HorizontalAddSaturate(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> HorizontalSubtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> HorizontalSubtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> HorizontalSubtractSaturate(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> MultiplyAddAdjacent(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> MultiplyHighRoundScale(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> Shuffle(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> Shuffle(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> Sign(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> Sign(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> Sign(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.Sse3/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
    }
  }
  .class public abstract auto ansi beforefieldinit Sse41 extends System.Runtime.Intrinsics.X86.Ssse3 {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> Blend(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> Blend(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Blend(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> Blend(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'right', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'right', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'right', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Ceiling(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> Ceiling(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CeilingScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CeilingScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> CeilingScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> CeilingScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> ConvertToVector128Int16(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> ConvertToVector128Int16(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> ConvertToVector128Int16(int8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> ConvertToVector128Int16(uint8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ConvertToVector128Int32(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ConvertToVector128Int32(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ConvertToVector128Int32(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ConvertToVector128Int32(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ConvertToVector128Int32(int8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ConvertToVector128Int32(uint8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ConvertToVector128Int32(int16* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ConvertToVector128Int32(uint16* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ConvertToVector128Int64(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ConvertToVector128Int64(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ConvertToVector128Int64(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ConvertToVector128Int64(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ConvertToVector128Int64(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ConvertToVector128Int64(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ConvertToVector128Int64(int8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ConvertToVector128Int64(uint8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ConvertToVector128Int64(int16* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ConvertToVector128Int64(uint16* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ConvertToVector128Int64(int32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ConvertToVector128Int64(uint32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> DotProduct(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'right', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> DotProduct(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'right', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static uint8 Extract(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'value', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static int32 Extract(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'value', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static uint32 Extract(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'value', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static float32 Extract(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Floor(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> Floor(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> FloorScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> FloorScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> FloorScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> FloorScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> Insert(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'value', int8 'data', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> Insert(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'value', uint8 'data', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> Insert(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'value', int32 'data', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> Insert(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'value', uint32 'data', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Insert(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'data', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> LoadAlignedVector128NonTemporal(int8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> LoadAlignedVector128NonTemporal(uint8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> LoadAlignedVector128NonTemporal(int16* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> LoadAlignedVector128NonTemporal(uint16* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> LoadAlignedVector128NonTemporal(int32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> LoadAlignedVector128NonTemporal(uint32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> LoadAlignedVector128NonTemporal(int64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> LoadAlignedVector128NonTemporal(uint64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> Max(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> Max(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> Max(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> Max(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> Min(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> Min(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> Min(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> Min(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> MinHorizontal(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> MultipleSumAbsoluteDifferences(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right', uint8 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> Multiply(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> MultiplyLow(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> MultiplyLow(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> PackUnsignedSaturate(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> RoundCurrentDirection(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> RoundCurrentDirection(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> RoundCurrentDirectionScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> RoundCurrentDirectionScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> RoundCurrentDirectionScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> RoundCurrentDirectionScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> RoundToNearestInteger(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> RoundToNearestInteger(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> RoundToNearestIntegerScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> RoundToNearestIntegerScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> RoundToNearestIntegerScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> RoundToNearestIntegerScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> RoundToNegativeInfinity(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> RoundToNegativeInfinity(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> RoundToNegativeInfinityScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> RoundToNegativeInfinityScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> RoundToNegativeInfinityScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> RoundToNegativeInfinityScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> RoundToPositiveInfinity(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> RoundToPositiveInfinity(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> RoundToPositiveInfinityScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> RoundToPositiveInfinityScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> RoundToPositiveInfinityScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> RoundToPositiveInfinityScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> RoundToZero(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> RoundToZero(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> RoundToZeroScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> RoundToZeroScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> RoundToZeroScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> RoundToZeroScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'upper', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.Ssse3/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
      .method public hidebysig static int64 Extract(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'value', uint8 'index') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static uint64 Extract(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'value', uint8 'index') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> Insert(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'value', int64 'data', uint8 'index') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> Insert(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'value', uint64 'data', uint8 'index') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
    }
  }
  .class public abstract auto ansi beforefieldinit Sse42 extends System.Runtime.Intrinsics.X86.Sse41 {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> CompareGreaterThan(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static uint32 Crc32(uint32 'crc', uint8 'data') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static uint32 Crc32(uint32 'crc', uint16 'data') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static uint32 Crc32(uint32 'crc', uint32 'data') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.Sse41/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
      .method public hidebysig static uint64 Crc32(uint64 'crc', uint64 'data') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
    }
  }
  .class public abstract auto ansi beforefieldinit Avx extends System.Runtime.Intrinsics.X86.Sse42 {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> Add(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> Add(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> AddSubtract(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> AddSubtract(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> And(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> And(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> AndNot(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> AndNot(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> Divide(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> Divide(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> HorizontalAdd(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> HorizontalAdd(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> HorizontalSubtract(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> HorizontalSubtract(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> Max(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> Max(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> Min(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> Min(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> Multiply(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> Multiply(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> Or(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> Or(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> Subtract(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> Subtract(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> Xor(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> Xor(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> CompareGreaterThan(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> CompareGreaterThan(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> CompareGreaterThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> CompareGreaterThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> CompareLessThan(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> CompareLessThan(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> CompareLessThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> CompareLessThanOrEqual(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> CompareNotEqual(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> CompareNotEqual(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> CompareOrdered(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> CompareOrdered(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> CompareUnordered(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> CompareUnordered(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> Ceiling(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> Ceiling(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> Floor(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> Floor(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> Sqrt(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> Sqrt(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> RoundToNearestInteger(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> RoundToNearestInteger(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> RoundToNegativeInfinity(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> RoundToNegativeInfinity(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> RoundToPositiveInfinity(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> RoundToPositiveInfinity(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> RoundToZero(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> RoundToZero(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> DuplicateEvenIndexed(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> DuplicateEvenIndexed(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> Reciprocal(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> ReciprocalSqrt(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> DuplicateOddIndexed(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> Blend(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> Blend(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> Shuffle(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> Shuffle(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> DotProduct(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> Permute(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'a', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> Permute(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'a', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> Permute(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> Permute(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> Permute2x128(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'b', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> Permute2x128(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> Permute2x128(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> Permute2x128(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> Permute2x128(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> Permute2x128(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'b', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> Permute2x128(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'b', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> Permute2x128(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'b', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> Permute2x128(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> Permute2x128(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static int32 MoveMask(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static int32 MoveMask(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestC(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestZ(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static bool TestNotZAndNotC(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> ExtractVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> InsertVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'b', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> LoadVector256(int8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> LoadAlignedVector256(int8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(int8* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(int8* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> ExtractVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> InsertVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'b', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> LoadVector256(uint8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> LoadAlignedVector256(uint8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(uint8* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(uint8* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> ExtractVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> InsertVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'b', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> LoadVector256(int16* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> LoadAlignedVector256(int16* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(int16* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(int16* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> ExtractVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> InsertVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'b', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> LoadVector256(uint16* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> LoadAlignedVector256(uint16* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(uint16* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(uint16* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ExtractVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> InsertVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'b', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> LoadVector256(int32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> LoadAlignedVector256(int32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(int32* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(int32* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> ExtractVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> InsertVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'b', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> LoadVector256(uint32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> LoadAlignedVector256(uint32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(uint32* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(uint32* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> ExtractVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> InsertVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'b', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> LoadVector256(int64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> LoadAlignedVector256(int64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(int64* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(int64* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> ExtractVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'a', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> InsertVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'b', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> LoadVector256(uint64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> LoadAlignedVector256(uint64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(uint64* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(uint64* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> ExtractVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> InsertVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'b', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> LoadVector256(float32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> LoadAlignedVector256(float32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(float32* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(float32* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> ExtractVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> InsertVector128(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'b', uint8 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> LoadVector256(float64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> LoadAlignedVector256(float64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void Store(float64* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static void StoreAligned(float64* 'address', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> BroadcastScalarToVector256(float32* 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> BroadcastScalarToVector256(float64* 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> BroadcastScalarToVector128(float32* 'source') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> ConvertToVector256Double(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> ConvertToVector256Double(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> ConvertToVector128Single(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ConvertToVector128Int32(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> ConvertToVector128Int32WithTruncation(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> ConvertToVector256Int32(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> ConvertToVector256Int32WithTruncation(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> ConvertToVector256Single(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.Sse42/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
    }
  }
  .class public abstract auto ansi beforefieldinit Avx2 extends System.Runtime.Intrinsics.X86.Avx {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> Add(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> Add(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> Add(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> Add(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> Add(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> Add(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> Add(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> Add(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> Subtract(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> Subtract(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> Subtract(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> Subtract(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> Subtract(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> Subtract(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> Subtract(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> Subtract(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> And(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> And(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> And(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> And(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> And(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> And(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> And(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> And(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> AndNot(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> AndNot(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> AndNot(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> AndNot(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> AndNot(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> AndNot(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> AndNot(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> AndNot(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> Or(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> Or(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> Or(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> Or(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> Or(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> Or(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> Or(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> Or(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> Xor(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> Xor(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> Xor(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> Xor(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> Xor(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> Xor(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> Xor(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> Xor(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> CompareEqual(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> UnpackHigh(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> UnpackLow(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> AddSaturate(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> AddSaturate(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> AddSaturate(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> AddSaturate(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> SubtractSaturate(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> SubtractSaturate(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> SubtractSaturate(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> SubtractSaturate(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> Average(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> Average(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> CompareGreaterThan(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> CompareGreaterThan(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> CompareGreaterThan(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> CompareGreaterThan(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> Max(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> Max(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> Max(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> Max(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> Max(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> Max(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> Min(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> Min(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> Min(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> Min(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> Min(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> Min(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> MultiplyLow(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> MultiplyLow(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> MultiplyLow(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> MultiplyLow(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> MultiplyHigh(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> MultiplyHigh(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> Blend(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> Blend(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> Blend(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> Blend(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'b', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> BlendVariable(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> PackSignedSaturate(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> PackSignedSaturate(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> PackUnsignedSaturate(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> PackUnsignedSaturate(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> Abs(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> Abs(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> Abs(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> ShiftLeftLogical(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> ShiftLeftLogical(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> ShiftLeftLogical(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> ShiftLeftLogical(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> ShiftLeftLogical(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> ShiftLeftLogical(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'a', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> 'a', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> ShiftRightLogical(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'a', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> ShiftRightArithmetic(valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'a', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> ShiftRightArithmetic(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', uint8 'count') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static int32 MoveMask(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static int32 MoveMask(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> BroadcastScalarToVector128(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> BroadcastScalarToVector256(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> BroadcastScalarToVector128(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> BroadcastScalarToVector256(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> BroadcastScalarToVector128(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> BroadcastScalarToVector256(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> BroadcastScalarToVector128(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> BroadcastScalarToVector256(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> BroadcastScalarToVector128(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> BroadcastScalarToVector256(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> BroadcastScalarToVector128(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> BroadcastScalarToVector256(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> BroadcastScalarToVector128(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> BroadcastScalarToVector256(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> BroadcastScalarToVector128(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> BroadcastScalarToVector256(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> BroadcastScalarToVector128(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> BroadcastScalarToVector256(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> BroadcastScalarToVector128(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> BroadcastScalarToVector256(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> Permute4x64(valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> 'a', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> Permute4x64(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> 'a', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> Permute4x64(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> PermuteVar8x32(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> PermuteVar8x32(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> PermuteVar8x32(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> Shuffle(valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> Shuffle(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> Shuffle(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'a', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> Shuffle(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> 'a', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> SumAbsoluteDifferences(valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'b') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> ConvertToVector256Int16(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> ConvertToVector256Int16(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> ConvertToVector256Int32(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> ConvertToVector256Int32(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> ConvertToVector256Int32(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> ConvertToVector256Int32(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> ConvertToVector256Int64(valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> ConvertToVector256Int64(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> ConvertToVector256Int64(valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> ConvertToVector256Int64(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint16> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> ConvertToVector256Int64(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> ConvertToVector256Int64(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint32> 'a') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> LoadAlignedVector256NonTemporal(int8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> LoadAlignedVector256NonTemporal(uint8* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> LoadAlignedVector256NonTemporal(int16* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint16> LoadAlignedVector256NonTemporal(uint16* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> LoadAlignedVector256NonTemporal(int32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint32> LoadAlignedVector256NonTemporal(uint32* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int64> LoadAlignedVector256NonTemporal(int64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<uint64> LoadAlignedVector256NonTemporal(uint64* 'address') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.Avx/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
    }
  }
  .class public abstract auto ansi beforefieldinit AvxVnni extends System.Runtime.Intrinsics.X86.Avx2 {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> MultiplyWideningAndAdd(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'addend', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> MultiplyWideningAndAdd(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'addend', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> MultiplyWideningAndAdd(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'addend', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> MultiplyWideningAndAdd(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'addend', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> MultiplyWideningAndAddSaturate(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'addend', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> MultiplyWideningAndAddSaturate(valuetype System.Runtime.Intrinsics.'Vector128`1'<int32> 'addend', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> MultiplyWideningAndAddSaturate(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'addend', valuetype System.Runtime.Intrinsics.'Vector256`1'<uint8> 'left', valuetype System.Runtime.Intrinsics.'Vector256`1'<int8> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> MultiplyWideningAndAddSaturate(valuetype System.Runtime.Intrinsics.'Vector256`1'<int32> 'addend', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'left', valuetype System.Runtime.Intrinsics.'Vector256`1'<int16> 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.Avx2/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
    }
  }
  .class public abstract auto ansi beforefieldinit Fma extends System.Runtime.Intrinsics.X86.Avx {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> MultiplyAdd(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> MultiplyAdd(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> MultiplyAddNegated(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> MultiplyAddNegated(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> MultiplyAddSubtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> MultiplyAddSubtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> MultiplySubtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> MultiplySubtract(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> MultiplySubtractAdd(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> MultiplySubtractAdd(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> MultiplySubtractNegated(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> MultiplySubtractNegated(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> MultiplyAdd(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> MultiplyAdd(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> MultiplyAddNegated(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> MultiplyAddNegated(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> MultiplyAddSubtract(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> MultiplyAddSubtract(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> MultiplySubtract(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> MultiplySubtract(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> MultiplySubtractAdd(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> MultiplySubtractAdd(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> MultiplySubtractNegated(valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<float32> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> MultiplySubtractNegated(valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'b', valuetype System.Runtime.Intrinsics.'Vector256`1'<float64> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> MultiplyAddScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> MultiplyAddScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> MultiplyAddNegatedScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> MultiplyAddNegatedScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> MultiplySubtractScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> MultiplySubtractScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> MultiplySubtractNegatedScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float32> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> MultiplySubtractNegatedScalar(valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'a', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'b', valuetype System.Runtime.Intrinsics.'Vector128`1'<float64> 'c') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.Avx/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
    }
  }
  .class public abstract auto ansi beforefieldinit Aes extends System.Runtime.Intrinsics.X86.Sse2 {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> Decrypt(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'roundKey') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> DecryptLast(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'roundKey') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> Encrypt(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'roundKey') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> EncryptLast(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'value', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'roundKey') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> InverseMixColumns(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> KeygenAssist(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint8> 'value', uint8 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.Sse2/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
    }
  }
  .class public abstract auto ansi beforefieldinit Pclmulqdq extends System.Runtime.Intrinsics.X86.Sse2 {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> CarrylessMultiply(valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<int64> 'right', uint8 'imm8') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> CarrylessMultiply(valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'left', valuetype System.Runtime.Intrinsics.'Vector128`1'<uint64> 'right', uint8 'imm8') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.Sse2/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
    }
  }
  .class public abstract auto ansi beforefieldinit Popcnt extends System.Runtime.Intrinsics.X86.Sse42 {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static uint32 PopCount(uint32 'value') cil managed {
      .locals init (uint32 n)
      call bool System.Runtime.Intrinsics.X86.Popcnt::get_IsSupported()
      brtrue.s COUNT
      call void System.Runtime.Intrinsics.X86.X86Base::ThrowNotSupported()
    COUNT:
      ldarg.0
      brfalse.s DONE
      ldarg.0
      ldarg.0
      ldc.i4.1
      sub
      and
      starg.s 'value'
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s COUNT
    DONE:
      ldloc.0
      ret
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.Sse42/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
      .method public hidebysig static uint64 PopCount(uint64 'value') cil managed {
      .locals init (uint32 n)
      call bool System.Runtime.Intrinsics.X86.Popcnt/X64::get_IsSupported()
      brtrue.s COUNT
      call void System.Runtime.Intrinsics.X86.X86Base::ThrowNotSupported()
    COUNT:
      ldarg.0
      brfalse.s DONE
      ldarg.0
      ldarg.0
      ldc.i4.1
      conv.u8
      sub
      and
      starg.s 'value'
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s COUNT
    DONE:
      ldloc.0
      conv.u8
      ret
    }
    }
  }
  .class public abstract auto ansi beforefieldinit Lzcnt extends System.Runtime.Intrinsics.X86.X86Base {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static uint32 LeadingZeroCount(uint32 'value') cil managed {
      .locals init (uint32 n)
      call bool System.Runtime.Intrinsics.X86.Lzcnt::get_IsSupported()
      brtrue.s COUNT
      call void System.Runtime.Intrinsics.X86.X86Base::ThrowNotSupported()
    COUNT:
      ldc.i4.s 32
      stloc.0
    LOOP:
      ldarg.0
      brfalse.s DONE
      ldarg.0
      ldc.i4.1
      shr.un
      starg.s 'value'
      ldloc.0
      ldc.i4.1
      sub
      stloc.0
      br.s LOOP
    DONE:
      ldloc.0
      ret
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.X86Base/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
      .method public hidebysig static uint64 LeadingZeroCount(uint64 'value') cil managed {
      .locals init (uint32 n)
      call bool System.Runtime.Intrinsics.X86.Lzcnt/X64::get_IsSupported()
      brtrue.s COUNT
      call void System.Runtime.Intrinsics.X86.X86Base::ThrowNotSupported()
    COUNT:
      ldc.i4.s 64
      stloc.0
    LOOP:
      ldarg.0
      brfalse.s DONE
      ldarg.0
      ldc.i4.1
      shr.un
      starg.s 'value'
      ldloc.0
      ldc.i4.1
      sub
      stloc.0
      br.s LOOP
    DONE:
      ldloc.0
      conv.u8
      ret
    }
    }
  }
  .class public abstract auto ansi beforefieldinit Bmi1 extends System.Runtime.Intrinsics.X86.X86Base {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static uint32 AndNot(uint32 'left', uint32 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static uint32 BitFieldExtract(uint32 'value', uint8 'start', uint8 'length') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static uint32 BitFieldExtract(uint32 'value', uint16 'control') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static uint32 ExtractLowestSetBit(uint32 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static uint32 GetMaskUpToLowestSetBit(uint32 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static uint32 ResetLowestSetBit(uint32 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static uint32 TrailingZeroCount(uint32 'value') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.X86Base/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
      .method public hidebysig static uint64 AndNot(uint64 'left', uint64 'right') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static uint64 BitFieldExtract(uint64 'value', uint8 'start', uint8 'length') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static uint64 BitFieldExtract(uint64 'value', uint16 'control') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static uint64 ExtractLowestSetBit(uint64 'value') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static uint64 GetMaskUpToLowestSetBit(uint64 'value') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static uint64 ResetLowestSetBit(uint64 'value') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static uint64 TrailingZeroCount(uint64 'value') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
    }
  }
  .class public abstract auto ansi beforefieldinit Bmi2 extends System.Runtime.Intrinsics.X86.X86Base {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static uint32 MultiplyNoFlags(uint32 'left', uint32 'right') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static uint32 MultiplyNoFlags(uint32 'left', uint32 'right', uint32* 'low') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static uint32 ParallelBitDeposit(uint32 'value', uint32 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static uint32 ParallelBitExtract(uint32 'value', uint32 'mask') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .method public hidebysig static uint32 ZeroHighBits(uint32 'value', uint32 'index') cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.X86Base/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
      .method public hidebysig static uint64 MultiplyNoFlags(uint64 'left', uint64 'right') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static uint64 MultiplyNoFlags(uint64 'left', uint64 'right', uint64* 'low') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static uint64 ParallelBitDeposit(uint64 'value', uint64 'mask') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static uint64 ParallelBitExtract(uint64 'value', uint64 'mask') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
      .method public hidebysig static uint64 ZeroHighBits(uint64 'value', uint64 'index') cil managed {
        newobj instance void System.PlatformNotSupportedException::.ctor()
        throw
      }
    }
  }
  .class public abstract auto ansi beforefieldinit X86Serialize extends System.Runtime.Intrinsics.X86.X86Base {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .method public hidebysig static void Serialize() cil managed {
      newobj instance void System.PlatformNotSupportedException::.ctor()
      throw
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.X86Base/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
    }
  }
}
