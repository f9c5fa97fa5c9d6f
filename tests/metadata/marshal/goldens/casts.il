.wrapper castclass subtype 9
.name __castclass_with_cache
.signature (object,intptr,intptr) returns object static
.maxstack 8
.local 0 intptr
.local 1 intptr
IL_0000: ldarg.0   
IL_0001: brfalse   IL_003d
IL_0006: ldarg.0   
IL_0007: vexa_objaddr
IL_0009: ldind.i   
IL_000a: stloc.0   
IL_000b: ldarg.2   
IL_000c: ldind.i   
IL_000d: stloc.1   
IL_000e: ldloc.1   
IL_000f: ldc.i4.s  -2
IL_0011: conv.i    
IL_0012: and       
IL_0013: ldloc.0   
IL_0014: bne.un    IL_0027
IL_0019: ldloc.1   
IL_001a: ldc.i4.1  
IL_001b: conv.u    
IL_001c: and       
IL_001d: brtrue    IL_0037
IL_0022: br        IL_0035
IL_0027: ldarg.0   
IL_0028: ldarg.1   
IL_0029: ldarg.2   
IL_002a: vexa_icall201
IL_0030: brfalse   IL_0037
IL_0035: ldarg.0   
IL_0036: ret       
IL_0037: newobj    method void System.InvalidCastException:.ctor ()
IL_003c: throw     
IL_003d: ldnull    
IL_003e: ret       

.wrapper castclass subtype 10
.name __isinst_with_cache
.signature (object,intptr,intptr) returns object static
.maxstack 8
.local 0 intptr
.local 1 intptr
IL_0000: ldarg.0   
IL_0001: brfalse   IL_0031
IL_0006: ldarg.0   
IL_0007: vexa_objaddr
IL_0009: ldind.i   
IL_000a: stloc.0   
IL_000b: ldarg.2   
IL_000c: ldind.i   
IL_000d: stloc.1   
IL_000e: ldloc.1   
IL_000f: ldc.i4.s  -2
IL_0011: conv.i    
IL_0012: and       
IL_0013: ldloc.0   
IL_0014: bne.un    IL_0027
IL_0019: ldloc.1   
IL_001a: ldc.i4.1  
IL_001b: conv.u    
IL_001c: and       
IL_001d: brtrue    IL_0031
IL_0022: br        IL_0033
IL_0027: ldarg.0   
IL_0028: ldarg.1   
IL_0029: ldarg.2   
IL_002a: vexa_icall201
IL_0030: ret       
IL_0031: ldnull    
IL_0032: ret       
IL_0033: ldarg.0   
IL_0034: ret       
