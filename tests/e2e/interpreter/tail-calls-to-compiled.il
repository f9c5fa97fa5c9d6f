// Tail calls and jmp whose target calls would reach as compiled code: under
// the interp-jit row the class Compiled is named with "jit=", so its methods
// run compiled when called, yet a tail call or a jump into them must take
// the caller's frame over like any other. Two static methods, one of each
// kind, count down by calling each other with tail. call; two overrides,
// one of each kind, count down through the vtable with tail. callvirt; a
// method jumps to one of Compiled's. Neither recursion may grow the stack
// with the count.
// rows: plain interp interp-jit
// expect-exit: 100
// expect-stdout: static 200000
// expect-stdout: virtual 200000
// expect-stdout: jumped 84
.assembly extern System.Private.CoreLib {}
.assembly TailCallsToCompiled {}
.class public abstract auto ansi beforefieldinit Node extends [System.Private.CoreLib]System.Object {
  .field public class Node next
  .method family hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
  .method public hidebysig newslot abstract virtual instance int64 Down(int32 n, int64 acc) cil managed {}
}
// Each step hands the rest of the count to the other node.
.class public auto ansi beforefieldinit Compiled extends Node {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void Node::.ctor()
    ret
  }
  .method public hidebysig virtual instance int64 Down(int32 n, int64 acc) cil managed noinlining {
    ldarg.1
    brtrue.s MORE
    ldarg.2
    ret
  MORE:
    ldarg.0
    ldfld class Node Node::next
    ldarg.1
    ldc.i4.1
    sub
    ldarg.2
    ldc.i8 1
    add
    tail.
    callvirt instance int64 Node::Down(int32, int64)
    ret
  }
  .method public hidebysig static int64 Count(int32 n, int64 acc) cil managed noinlining {
    ldarg.0
    brtrue.s MORE
    ldarg.1
    ret
  MORE:
    ldarg.0
    ldc.i4.1
    sub
    ldarg.1
    ldc.i8 1
    add
    tail.
    call int64 Program::Count(int32, int64)
    ret
  }
  .method public hidebysig static int32 Twice(int32 v) cil managed noinlining {
    ldarg.0
    ldc.i4.2
    mul
    ret
  }
}
.class public auto ansi beforefieldinit Interpreted extends Node {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void Node::.ctor()
    ret
  }
  .method public hidebysig virtual instance int64 Down(int32 n, int64 acc) cil managed noinlining {
    ldarg.1
    brtrue.s MORE
    ldarg.2
    ret
  MORE:
    ldarg.0
    ldfld class Node Node::next
    ldarg.1
    ldc.i4.1
    sub
    ldarg.2
    ldc.i8 1
    add
    tail.
    callvirt instance int64 Node::Down(int32, int64)
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  .method public hidebysig static int64 Count(int32 n, int64 acc) cil managed noinlining {
    ldarg.0
    brtrue.s MORE
    ldarg.1
    ret
  MORE:
    ldarg.0
    ldc.i4.1
    sub
    ldarg.1
    ldc.i8 1
    add
    tail.
    call int64 Compiled::Count(int32, int64)
    ret
  }
  .method public hidebysig static int32 Jump(int32 v) cil managed noinlining {
    ldarg.0
    ldc.i4.2
    mul
    starg.s v
    jmp int32 Compiled::Twice(int32)
  }
  .method public hidebysig static int32 Main() cil managed {
    .entrypoint
    .locals init (class Node a, class Node b)
    ldc.i4 200000
    ldc.i8 0
    call int64 Program::Count(int32, int64)
    ldc.i8 200000
    bne.un BAD
    ldstr "static 200000\n"
    call void Vexa.TestHost::Write(string)
    newobj instance void Interpreted::.ctor()
    stloc.0
    newobj instance void Compiled::.ctor()
    stloc.1
    ldloc.0
    ldloc.1
    stfld class Node Node::next
    ldloc.1
    ldloc.0
    stfld class Node Node::next
    ldloc.0
    ldc.i4 200000
    ldc.i8 0
    callvirt instance int64 Node::Down(int32, int64)
    ldc.i8 200000
    bne.un BAD
    ldstr "virtual 200000\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.s 21
    call int32 Program::Jump(int32)
    ldc.i4.s 84
    bne.un.s BAD
    ldstr "jumped 84\n"
    call void Vexa.TestHost::Write(string)
    ldc.i4.s 100
    ret
  BAD:
    ldc.i4.1
    ret
  }
}
