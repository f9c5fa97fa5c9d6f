// A formatted class with a fixed buffer of 8 characters between two ints,
// copied to native memory (a stack block) through Marshal and read back into
// a new object: natively each character takes one byte, so the int after the
// buffer lies at offset 12; the exit code is Marshal.SizeOf of the class
// (16), or the number of the check that failed.
// expect-exit: 16
.assembly extern System.Private.CoreLib {}
.assembly MarshalFixedBuffer {}
.class public sequential ansi beforefieldinit Record extends [System.Private.CoreLib]System.Object {
  .class nested public sequential ansi sealed Chars extends [System.Private.CoreLib]System.ValueType {
    .size 16
    .field public char FixedElementField
  }
  .field public int32 head
  .field public valuetype Record/Chars text
  .custom instance void [System.Private.CoreLib]System.Runtime.CompilerServices.FixedBufferAttribute::.ctor(class [System.Private.CoreLib]System.Type, int32) = (01 00 0B 53 79 73 74 65 6D 2E 43 68 61 72 08 00 00 00 00 00)
  .field public int32 tail
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed { ret }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .locals init (native int p, class Record written, class Record read)
    ldc.i4.s 32
    conv.u
    localloc
    stloc.0
    newobj instance void Record::.ctor()
    stloc.1
    ldloc.1
    ldc.i4.1
    stfld int32 Record::head
    // text[0] = 'F', text[4] = 'd'
    ldloc.1
    ldflda valuetype Record/Chars Record::text
    ldc.i4.s 70
    stind.i2
    ldloc.1
    ldflda valuetype Record/Chars Record::text
    ldc.i4.8
    add
    ldc.i4.s 100
    stind.i2
    ldloc.1
    ldc.i4.2
    stfld int32 Record::tail
    ldloc.1
    ldloc.0
    ldc.i4.0
    call void [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::StructureToPtr(object, native int, bool)
    // Natively: 'F' at 4, 'd' at 8, the tail at 12.
    ldloc.0
    ldc.i4.4
    add
    ldind.u1
    ldc.i4.s 70
    beq.s native_text
    ldc.i4.1
    ret
  native_text:
    ldloc.0
    ldc.i4.8
    add
    ldind.u1
    ldc.i4.s 100
    beq.s native_tail
    ldc.i4.2
    ret
  native_tail:
    ldloc.0
    ldc.i4.s 12
    add
    ldind.i4
    ldc.i4.2
    beq.s read_back
    ldc.i4.3
    ret
  read_back:
    newobj instance void Record::.ctor()
    stloc.2
    ldloc.0
    ldloc.2
    call void [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::PtrToStructure(native int, object)
    ldloc.2
    ldflda valuetype Record/Chars Record::text
    ldc.i4.8
    add
    ldind.u2
    ldc.i4.s 100
    beq.s managed_tail
    ldc.i4.4
    ret
  managed_tail:
    ldloc.2
    ldfld int32 Record::tail
    ldc.i4.2
    beq.s size
    ldc.i4.5
    ret
  size:
    ldtoken Record
    call class [System.Private.CoreLib]System.Type [System.Private.CoreLib]System.Type::GetTypeFromHandle(valuetype [System.Private.CoreLib]System.RuntimeTypeHandle)
    call int32 [System.Private.CoreLib]System.Runtime.InteropServices.Marshal::SizeOf(class [System.Private.CoreLib]System.Type)
    ret
  }
}
