.wrapper stelemref subtype 0
.name stelemref
.signature (object,intptr,object) returns void static
.maxstack 8
.local 0 intptr
.local 1 intptr
.local 2 object&
IL_0000: ldarg.0   
IL_0001: ldarg.1   
IL_0002: ldelema   class object
IL_0007: stloc.2   
IL_0008: ldarg.2   
IL_0009: brfalse   IL_0042
IL_000e: ldarg.0   
IL_000f: vexa_objaddr
IL_0011: ldind.i   
IL_0012: ldind.i   
IL_0013: ldind.i   
IL_0014: stloc.0   
IL_0015: ldarg.2   
IL_0016: vexa_objaddr
IL_0018: ldind.i   
IL_0019: ldind.i   
IL_001a: stloc.1   
IL_001b: ldloc.1   
IL_001c: ldc.i4.s  24
IL_001e: add       
IL_001f: ldind.u2  
IL_0020: ldloc.0   
IL_0021: ldc.i4.s  24
IL_0023: add       
IL_0024: ldind.u2  
IL_0025: blt.un    IL_0046
IL_002a: ldloc.1   
IL_002b: ldc.i4.s  16
IL_002d: add       
IL_002e: ldind.i   
IL_002f: ldloc.0   
IL_0030: ldc.i4.s  24
IL_0032: add       
IL_0033: ldind.u2  
IL_0034: ldc.i4.1  
IL_0035: sub       
IL_0036: conv.i    
IL_0037: ldc.i4.s  8
IL_0039: mul       
IL_003a: add       
IL_003b: ldind.i   
IL_003c: ldloc.0   
IL_003d: bne.un    IL_0046
IL_0042: ldloc.2   
IL_0043: ldarg.2   
IL_0044: stind.ref 
IL_0045: ret       
IL_0046: ldarg.2   
IL_0047: ldloc.0   
IL_0048: vexa_icall220
IL_004e: brtrue    IL_0042
IL_0053: newobj    method void System.ArrayTypeMismatchException:.ctor ()
IL_0058: throw     
IL_0059: ret       

.wrapper stelemref subtype 3
.name virt_stelemref_object
.signature (intptr,object) returns void instance
.maxstack 8
IL_0000: ldarg.0   
IL_0001: ldarg.1   
IL_0002: ldelema   class object
IL_0007: ldarg.2   
IL_0008: stind.ref 
IL_0009: ret       

.wrapper stelemref subtype 3
.name virt_stelemref_sealed_class
.signature (intptr,object) returns void instance
.maxstack 8
.local 0 object&
.local 1 intptr
.local 2 intptr
IL_0000: ldarg.0   
IL_0001: ldarg.1   
IL_0002: ldelema   class object
IL_0007: stloc.0   
IL_0008: ldarg.2   
IL_0009: brfalse   IL_0022
IL_000e: ldarg.0   
IL_000f: vexa_objaddr
IL_0011: ldind.i   
IL_0012: ldind.i   
IL_0013: ldind.i   
IL_0014: stloc.1   
IL_0015: ldarg.2   
IL_0016: vexa_objaddr
IL_0018: ldind.i   
IL_0019: ldind.i   
IL_001a: stloc.2   
IL_001b: ldloc.2   
IL_001c: ldloc.1   
IL_001d: bne.un    IL_0026
IL_0022: ldloc.0   
IL_0023: ldarg.2   
IL_0024: stind.ref 
IL_0025: ret       
IL_0026: newobj    method void System.ArrayTypeMismatchException:.ctor ()
IL_002b: throw     

.wrapper stelemref subtype 3
.name virt_stelemref_class
.signature (intptr,object) returns void instance
.maxstack 8
.local 0 object&
.local 1 intptr
.local 2 intptr
IL_0000: ldarg.0   
IL_0001: ldarg.1   
IL_0002: ldelema   class object
IL_0007: stloc.0   
IL_0008: ldarg.2   
IL_0009: brfalse   IL_0042
IL_000e: ldarg.0   
IL_000f: vexa_objaddr
IL_0011: ldind.i   
IL_0012: ldind.i   
IL_0013: ldind.i   
IL_0014: stloc.1   
IL_0015: ldarg.2   
IL_0016: vexa_objaddr
IL_0018: ldind.i   
IL_0019: ldind.i   
IL_001a: stloc.2   
IL_001b: ldloc.2   
IL_001c: ldc.i4.s  24
IL_001e: add       
IL_001f: ldind.u2  
IL_0020: ldloc.1   
IL_0021: ldc.i4.s  24
IL_0023: add       
IL_0024: ldind.u2  
IL_0025: blt.un    IL_0046
IL_002a: ldloc.2   
IL_002b: ldc.i4.s  16
IL_002d: add       
IL_002e: ldind.i   
IL_002f: ldloc.1   
IL_0030: ldc.i4.s  24
IL_0032: add       
IL_0033: ldind.u2  
IL_0034: ldc.i4.1  
IL_0035: sub       
IL_0036: conv.i    
IL_0037: ldc.i4.s  8
IL_0039: mul       
IL_003a: add       
IL_003b: ldind.i   
IL_003c: ldloc.1   
IL_003d: bne.un    IL_0046
IL_0042: ldloc.0   
IL_0043: ldarg.2   
IL_0044: stind.ref 
IL_0045: ret       
IL_0046: newobj    method void System.ArrayTypeMismatchException:.ctor ()
IL_004b: throw     

.wrapper stelemref subtype 3
.name virt_stelemref_class_small_idepth
.signature (intptr,object) returns void instance
.maxstack 8
.local 0 object&
.local 1 intptr
.local 2 intptr
IL_0000: ldarg.0   
IL_0001: ldarg.1   
IL_0002: ldelema   class object
IL_0007: stloc.0   
IL_0008: ldarg.2   
IL_0009: brfalse   IL_0033
IL_000e: ldarg.0   
IL_000f: vexa_objaddr
IL_0011: ldind.i   
IL_0012: ldind.i   
IL_0013: ldind.i   
IL_0014: stloc.1   
IL_0015: ldarg.2   
IL_0016: vexa_objaddr
IL_0018: ldind.i   
IL_0019: ldind.i   
IL_001a: stloc.2   
IL_001b: ldloc.2   
IL_001c: ldc.i4.s  16
IL_001e: add       
IL_001f: ldind.i   
IL_0020: ldloc.1   
IL_0021: ldc.i4.s  24
IL_0023: add       
IL_0024: ldind.u2  
IL_0025: ldc.i4.1  
IL_0026: sub       
IL_0027: conv.i    
IL_0028: ldc.i4.s  8
IL_002a: mul       
IL_002b: add       
IL_002c: ldind.i   
IL_002d: ldloc.1   
IL_002e: bne.un    IL_0037
IL_0033: ldloc.0   
IL_0034: ldarg.2   
IL_0035: stind.ref 
IL_0036: ret       
IL_0037: newobj    method void System.ArrayTypeMismatchException:.ctor ()
IL_003c: throw     

.wrapper stelemref subtype 3
.name virt_stelemref_interface
.signature (intptr,object) returns void instance
.maxstack 8
.local 0 object&
.local 1 intptr
.local 2 intptr
.local 3 int
IL_0000: ldarg.0   
IL_0001: ldarg.1   
IL_0002: ldelema   class object
IL_0007: stloc.0   
IL_0008: ldarg.2   
IL_0009: brfalse   IL_0040
IL_000e: ldarg.0   
IL_000f: vexa_objaddr
IL_0011: ldind.i   
IL_0012: ldind.i   
IL_0013: ldind.i   
IL_0014: stloc.1   
IL_0015: ldarg.2   
IL_0016: vexa_objaddr
IL_0018: ldind.i   
IL_0019: stloc.2   
IL_001a: ldloc.1   
IL_001b: ldc.i4.s  100
IL_001d: add       
IL_001e: ldind.u4  
IL_001f: stloc.3   
IL_0020: ldloc.3   
IL_0021: ldloc.2   
IL_0022: ldc.i4.s  48
IL_0024: add       
IL_0025: ldind.u4  
IL_0026: bgt.un    IL_0044
IL_002b: ldloc.2   
IL_002c: ldc.i4.s  32
IL_002e: add       
IL_002f: ldind.i   
IL_0030: ldloc.3   
IL_0031: ldc.i4.3  
IL_0032: shr.un    
IL_0033: add       
IL_0034: ldind.u1  
IL_0035: ldc.i4.1  
IL_0036: ldloc.3   
IL_0037: ldc.i4.7  
IL_0038: and       
IL_0039: shl       
IL_003a: and       
IL_003b: brfalse   IL_0044
IL_0040: ldloc.0   
IL_0041: ldarg.2   
IL_0042: stind.ref 
IL_0043: ret       
IL_0044: newobj    method void System.ArrayTypeMismatchException:.ctor ()
IL_0049: throw     

.wrapper stelemref subtype 3
.name virt_stelemref_complex
.signature (intptr,object) returns void instance
.maxstack 8
.local 0 object&
.local 1 intptr
.local 2 intptr
IL_0000: ldarg.0   
IL_0001: ldarg.1   
IL_0002: ldelema   class object
IL_0007: stloc.0   
IL_0008: ldarg.2   
IL_0009: brfalse   IL_002f
IL_000e: ldarg.0   
IL_000f: vexa_objaddr
IL_0011: ldind.i   
IL_0012: ldind.i   
IL_0013: ldind.i   
IL_0014: stloc.1   
IL_0015: ldarg.2   
IL_0016: vexa_objaddr
IL_0018: ldind.i   
IL_0019: ldind.i   
IL_001a: stloc.2   
IL_001b: ldloc.2   
IL_001c: ldloc.1   
IL_001d: beq       IL_002f
IL_0022: ldarg.2   
IL_0023: ldloc.1   
IL_0024: vexa_icall220
IL_002a: brfalse   IL_0033
IL_002f: ldloc.0   
IL_0030: ldarg.2   
IL_0031: stind.ref 
IL_0032: ret       
IL_0033: newobj    method void System.ArrayTypeMismatchException:.ctor ()
IL_0038: throw     
