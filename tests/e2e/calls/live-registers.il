// Locals and arguments that live in callee-saved registers: values kept
// across calls to methods that use the same registers, more live values in a
// loop than there are registers, arguments that arrive in registers and on
// the stack, a caller's registers after an exception
// thrown through frames that saved and reused them, an accumulator read by a
// finally block, and object references held across allocating calls (the
// gc-debug row collects while they are only in registers or save slots).
// expect-exit: 0
// expect-stdout: across calls 1
// expect-stdout: many live 1
// expect-stdout: arguments 1
// expect-stdout: after a throw 1
// expect-stdout: in finally 1
// expect-stdout: references 1
.assembly extern System.Private.CoreLib {}
.assembly LiveRegisters {}
.class public auto ansi beforefieldinit Node extends [System.Private.CoreLib]System.Object {
  .field public int32 v
  .field public class Node next
  .method public hidebysig specialname rtspecialname instance void .ctor(int32 v, class Node next) cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ldarg.0
    ldarg.1
    stfld int32 Node::v
    ldarg.0
    ldarg.2
    stfld class Node Node::next
    ret
  }
}
.class public abstract auto ansi sealed beforefieldinit Program extends [System.Private.CoreLib]System.Object {
  // Prints the caption and 1 when the value is the expected one, else 0.
  .method public hidebysig static void Check(string caption, int32 actual, int32 expected) cil managed {
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldarg.1
    ldarg.2
    beq.s OK
    ldstr " 0\n"
    call void Vexa.TestHost::Write(string)
    ret
  OK:
    ldstr " 1\n"
    call void Vexa.TestHost::Write(string)
    ret
  }

  // A small loop of its own, so that it uses the callee-saved registers too.
  .method public hidebysig static int32 Mix(int32 x) cil managed {
    .locals init (int32 s, int32 t, int32 u, int32 k)
    ldc.i4.7
    stloc.1
    ldc.i4.1
    stloc.2
    br.s TEST
  LOOP:
    ldloc.0
    ldarg.0
    ldloc.3
    mul
    add
    stloc.0
    ldloc.1
    ldloc.0
    xor
    stloc.1
    ldloc.2
    ldloc.1
    add
    stloc.2
    ldloc.3
    ldc.i4.1
    add
    stloc.3
  TEST:
    ldloc.3
    ldc.i4.4
    blt.s LOOP
    ldloc.2
    ldloc.0
    add
    ret
  }

  .method public hidebysig static int32 AcrossCalls(int32 n) cil managed {
    .locals init (int32 a, int32 b, int32 c, int32 d, int32 e, int64 w, int32 i)
    ldc.i4.1
    stloc.0
    ldc.i4.2
    stloc.1
    ldc.i4.3
    stloc.2
    ldc.i4.4
    stloc.3
    ldc.i4.5
    stloc.s e
    ldc.i8 6
    stloc.s w
    br.s TEST
  LOOP:
    ldloc.0
    ldloc.s i
    call int32 Program::Mix(int32)
    add
    stloc.0
    ldloc.1
    ldloc.0
    xor
    stloc.1
    ldloc.2
    ldloc.1
    ldc.i4.3
    mul
    add
    stloc.2
    ldloc.3
    ldloc.2
    add
    ldloc.s i
    sub
    stloc.3
    ldloc.s e
    ldloc.3
    call int32 Program::Mix(int32)
    add
    stloc.s e
    ldloc.s w
    ldc.i8 3
    mul
    ldloc.s e
    conv.i8
    add
    stloc.s w
    ldloc.s i
    ldc.i4.1
    add
    stloc.s i
  TEST:
    ldloc.s i
    ldarg.0
    blt.s LOOP
    ldloc.0
    ldloc.1
    add
    ldloc.2
    add
    ldloc.3
    add
    ldloc.s e
    add
    ldloc.s w
    ldloc.s w
    ldc.i4.s 32
    shr
    xor
    conv.i4
    add
    ret
  }

  // Ten values live around the loop: more than the callee-saved registers.
  .method public hidebysig static int32 ManyLive(int32 n) cil managed {
    .locals init (int32 v0, int32 v1, int32 v2, int32 v3, int32 v4, int32 v5, int32 v6, int32 v7, int32 v8,
                  int32 v9, int32 i)
    ldc.i4.1
    stloc.0
    ldc.i4.2
    stloc.1
    ldc.i4.3
    stloc.2
    ldc.i4.4
    stloc.3
    ldc.i4.5
    stloc.s v4
    ldc.i4.6
    stloc.s v5
    ldc.i4.7
    stloc.s v6
    ldc.i4.8
    stloc.s v7
    ldc.i4.s 9
    stloc.s v8
    ldc.i4.s 10
    stloc.s v9
    br LOOPTEST
  LOOP:
    ldloc.0
    ldloc.1
    add
    stloc.0
    ldloc.1
    ldloc.2
    xor
    stloc.1
    ldloc.2
    ldloc.3
    ldc.i4.3
    mul
    add
    stloc.2
    ldloc.3
    ldloc.s v4
    sub
    stloc.3
    ldloc.s v4
    ldloc.s v5
    ldloc.s i
    xor
    add
    stloc.s v4
    ldloc.s v5
    ldloc.s v6
    add
    stloc.s v5
    ldloc.s v6
    ldloc.s v7
    ldloc.s i
    add
    xor
    stloc.s v6
    ldloc.s v7
    ldloc.s v8
    add
    stloc.s v7
    ldloc.s v8
    ldloc.s v9
    sub
    stloc.s v8
    ldloc.s v9
    ldloc.0
    add
    stloc.s v9
    ldloc.s i
    ldc.i4.1
    add
    stloc.s i
  LOOPTEST:
    ldloc.s i
    ldarg.0
    blt LOOP
    ldloc.0
    ldloc.1
    xor
    ldloc.2
    xor
    ldloc.3
    xor
    ldloc.s v4
    xor
    ldloc.s v5
    xor
    ldloc.s v6
    xor
    ldloc.s v7
    xor
    ldloc.s v8
    xor
    ldloc.s v9
    xor
    ret
  }

  // Eight arguments, the last two on the stack and read most, all read around calls.
  .method public hidebysig static int32 Arguments(int32 a, int32 b, int32 c, int32 d, int32 e, int32 f, int32 g,
                                                  int32 h) cil managed {
    .locals init (int32 s, int32 i)
    br.s TEST
  LOOP:
    ldloc.0
    ldloc.1
    call int32 Program::Mix(int32)
    ldarg.0
    mul
    add
    ldarg.1
    add
    ldarg.2
    sub
    ldarg.3
    ldarg.s e
    mul
    add
    ldarg.s f
    ldarg.s g
    xor
    add
    ldarg.s g
    sub
    ldarg.s h
    ldloc.1
    mul
    add
    ldarg.s h
    add
    stloc.0
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  TEST:
    ldloc.1
    ldc.i4.s 20
    blt.s LOOP
    ldloc.0
    ret
  }

  // Fills the callee-saved registers, then throws when k is a multiple of 3.
  .method public hidebysig static int32 Deep(int32 k) cil managed {
    .locals init (int32 p, int32 q, int32 r, int32 s, int32 j)
    ldarg.0
    stloc.0
    ldarg.0
    ldc.i4.2
    mul
    stloc.1
    ldarg.0
    ldc.i4.3
    mul
    stloc.2
    br.s TEST
  LOOP:
    ldloc.3
    ldloc.0
    add
    ldloc.1
    add
    ldloc.2
    add
    ldloc.s j
    add
    stloc.3
    ldloc.0
    ldloc.3
    xor
    stloc.0
    ldloc.1
    ldloc.0
    add
    stloc.1
    ldloc.2
    ldloc.1
    sub
    stloc.2
    ldloc.s j
    ldc.i4.1
    add
    stloc.s j
  TEST:
    ldloc.s j
    ldc.i4.4
    blt.s LOOP
    ldarg.0
    ldc.i4.3
    rem
    brtrue.s KEEP
    newobj instance void [System.Private.CoreLib]System.Exception::.ctor()
    throw
  KEEP:
    ldloc.3
    ldarg.0
    add
    ldloc.0
    add
    ldloc.1
    add
    ldloc.2
    add
    ret
  }

  .method public hidebysig static int32 Catcher(int32 k) cil managed {
    .locals init (int32 result)
    .try {
      ldarg.0
      call int32 Program::Deep(int32)
      stloc.0
      leave.s DONE
    } catch [System.Private.CoreLib]System.Exception {
      pop
      ldarg.0
      neg
      stloc.0
      leave.s DONE
    }
  DONE:
    ldloc.0
    ret
  }

  // Its values stay in registers around calls that throw and are caught below it.
  .method public hidebysig static int32 Outer(int32 n) cil managed {
    .locals init (int32 x, int32 y, int32 z, int64 m, int32 i, int32 c)
    ldc.i4.1
    stloc.1
    ldc.i4.2
    stloc.2
    ldc.i8 3
    stloc.3
    br.s TEST
  LOOP:
    ldloc.s i
    call int32 Program::Catcher(int32)
    stloc.s c
    ldloc.0
    ldloc.s c
    add
    stloc.0
    ldloc.1
    ldloc.0
    ldloc.s i
    add
    xor
    stloc.1
    ldloc.2
    ldloc.1
    add
    stloc.2
    ldloc.3
    ldc.i8 5
    mul
    ldloc.2
    conv.i8
    add
    stloc.3
    ldloc.s i
    ldc.i4.1
    add
    stloc.s i
  TEST:
    ldloc.s i
    ldarg.0
    blt.s LOOP
    ldloc.0
    ldloc.1
    add
    ldloc.2
    add
    ldloc.3
    conv.i4
    add
    ret
  }

  // The finally block reads and writes what the loop in the try left.
  .method public hidebysig static int32 InFinally(int32 n) cil managed {
    .locals init (int32 s, int32 t, int32 i)
    .try {
      br.s TEST
    LOOP:
      ldloc.0
      ldloc.2
      ldloc.2
      mul
      add
      stloc.0
      ldloc.1
      ldloc.2
      call int32 Program::Mix(int32)
      add
      stloc.1
      ldloc.2
      ldc.i4.1
      add
      stloc.2
    TEST:
      ldloc.2
      ldarg.0
      blt.s LOOP
      leave.s AFTER
    } finally {
      ldloc.0
      ldloc.1
      add
      stloc.0
      endfinally
    }
  AFTER:
    ldloc.0
    ldloc.2
    add
    ret
  }

  // A list of k fresh nodes.
  .method public hidebysig static class Node Churn(int32 k) cil managed {
    .locals init (class Node head, int32 j)
    br.s TEST
  LOOP:
    ldloc.1
    ldloc.0
    newobj instance void Node::.ctor(int32, class Node)
    stloc.0
    ldloc.1
    ldc.i4.1
    add
    stloc.1
  TEST:
    ldloc.1
    ldarg.0
    blt.s LOOP
    ldloc.0
    ret
  }

  .method public hidebysig static int32 KeepReferences(int32 n) cil managed {
    .locals init (class Node a, class Node b, int32 sum, int32 i, class Node t)
    ldc.i4.1
    ldnull
    newobj instance void Node::.ctor(int32, class Node)
    stloc.0
    ldc.i4.2
    ldloc.0
    newobj instance void Node::.ctor(int32, class Node)
    stloc.1
    br TEST
  LOOP:
    ldc.i4.s 10
    call class Node Program::Churn(int32)
    stloc.s t
    ldloc.2
    ldloc.s t
    ldfld int32 Node::v
    add
    ldloc.0
    ldfld int32 Node::v
    add
    ldloc.1
    ldfld class Node Node::next
    ldfld int32 Node::v
    add
    stloc.2
    ldloc.0
    ldloc.0
    ldfld int32 Node::v
    ldc.i4.1
    add
    stfld int32 Node::v
    ldloc.3
    ldc.i4.3
    and
    brtrue.s NEXT
    ldloc.3
    ldloc.0
    newobj instance void Node::.ctor(int32, class Node)
    stloc.1
  NEXT:
    ldloc.3
    ldc.i4.1
    add
    stloc.3
  TEST:
    ldloc.3
    ldarg.0
    blt LOOP
    ldloc.2
    ldloc.0
    ldfld int32 Node::v
    add
    ldloc.1
    ldfld int32 Node::v
    add
    ret
  }

  .method public hidebysig static int32 Main(string[] args) cil managed {
    .entrypoint
    .maxstack 10
    ldstr "across calls"
    ldc.i4.s 100
    call int32 Program::AcrossCalls(int32)
    ldc.i4 -1262143030
    call void Program::Check(string, int32, int32)
    ldstr "many live"
    ldc.i4 1000
    call int32 Program::ManyLive(int32)
    ldc.i4 -2005187970
    call void Program::Check(string, int32, int32)
    ldstr "arguments"
    ldc.i4.3
    ldc.i4.5
    ldc.i4.7
    ldc.i4.s 11
    ldc.i4.s 13
    ldc.i4.s 17
    ldc.i4.s 19
    ldc.i4.s 23
    call int32 Program::Arguments(int32, int32, int32, int32, int32, int32, int32, int32)
    ldc.i4 17024
    call void Program::Check(string, int32, int32)
    ldstr "after a throw"
    ldc.i4.s 40
    call int32 Program::Outer(int32)
    ldc.i4 1059484272
    call void Program::Check(string, int32, int32)
    ldstr "in finally"
    ldc.i4.s 20
    call int32 Program::InFinally(int32)
    ldc.i4 5728
    call void Program::Check(string, int32, int32)
    ldstr "references"
    ldc.i4.s 50
    call int32 Program::KeepReferences(int32)
    ldc.i4 3099
    call void Program::Check(string, int32, int32)
    ldc.i4.0
    ret
  }
}
