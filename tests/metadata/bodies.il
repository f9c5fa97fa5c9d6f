// Method bodies for the basic-block splitter: branches, a switch, loops,
// exception clauses of every kind and locals.
.assembly extern System.Private.CoreLib { .ver 8:0:0:0 }
.assembly Bodies { .ver 0:0:0:0 }
.module Bodies.dll

.class public auto ansi abstract sealed Bodies.Flow extends [System.Private.CoreLib]System.Object
{
  .method public static int32 Straight() cil managed
  {
    ldc.i4.1
    ret
  }

  .method public static int32 DeadAfterBranch(int32 x) cil managed
  {
    br.s L_end
    ldc.i4.5
    pop
  L_end:
    ldarg.0
    ret
  }

  .method public static int32 Loop(int32 n) cil managed
  {
    .maxstack 2
    .locals init (int32 i, int32 sum)
  L_head:
    ldloc.0
    ldarg.0
    bge.s L_done
    ldloc.1
    ldloc.0
    add
    stloc.1
    ldloc.0
    ldc.i4.1
    add
    stloc.0
    br.s L_head
  L_done:
    ldloc.1
    ret
  }

  .method public static int32 Switch(int32 x) cil managed
  {
    ldarg.0
    switch (L_a, L_b, L_a)
    ldc.i4.0
    ret
  L_a:
    ldc.i4.1
    ret
  L_b:
    ldc.i4.2
    ret
  }

  .method public static void Handlers() cil managed
  {
    .maxstack 2
    .try
    {
      .try
      {
        nop
        leave.s L_after_catch
      }
      catch [System.Private.CoreLib]System.Exception
      {
        pop
        leave.s L_after_catch
      }
    L_after_catch:
      leave.s L_end
    }
    finally
    {
      endfinally
    }
  L_end:
    ret
  }

  .method public static void Filtered() cil managed
  {
    .maxstack 2
    .try
    {
      leave.s L_end
    }
    filter
    {
      pop
      ldc.i4.1
      endfilter
    }
    {
      pop
      leave.s L_end
    }
  L_end:
    ret
  }
}
