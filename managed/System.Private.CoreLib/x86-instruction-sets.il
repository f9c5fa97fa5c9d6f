// The x86 instruction-set classes. Their bodies are what runs when a call is
// not turned into the instruction itself: IsSupported answers false (the JIT
// answers it from the processor for the classes it emits), and an
// instruction's method throws PlatformNotSupportedException where its class
// is not supported, else (LeadingZeroCount, PopCount) counts in software
// what the instruction counts. Each class has
// a nested X64 class for the 64-bit forms. (Named to sort after the older
// sources, so that their tokens stay as they were.)
.namespace System.Runtime.Intrinsics.X86 {
  .class public abstract auto ansi beforefieldinit X86Base extends System.Object {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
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
    }
  }
  .class public abstract auto ansi beforefieldinit Sse extends System.Runtime.Intrinsics.X86.X86Base {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.X86Base/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
    }
  }
  .class public abstract auto ansi beforefieldinit Sse2 extends System.Runtime.Intrinsics.X86.Sse {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.Sse/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
    }
  }
  .class public abstract auto ansi beforefieldinit Sse3 extends System.Runtime.Intrinsics.X86.Sse2 {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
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
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.Ssse3/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
    }
  }
  .class public abstract auto ansi beforefieldinit Sse42 extends System.Runtime.Intrinsics.X86.Sse41 {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.Sse41/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
    }
  }
  .class public abstract auto ansi beforefieldinit Avx extends System.Runtime.Intrinsics.X86.Sse42 {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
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
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.X86Base/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
    }
  }
  .class public abstract auto ansi beforefieldinit Bmi2 extends System.Runtime.Intrinsics.X86.X86Base {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.X86Base/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
    }
  }
  .class public abstract auto ansi beforefieldinit X86Serialize extends System.Runtime.Intrinsics.X86.X86Base {
    .method public hidebysig specialname static bool get_IsSupported() cil managed {
      ldc.i4.0
      ret
    }
    .class nested public abstract auto ansi beforefieldinit X64 extends System.Runtime.Intrinsics.X86.X86Base/X64 {
      .method public hidebysig specialname static bool get_IsSupported() cil managed {
        ldc.i4.0
        ret
      }
    }
  }
}
