// Classes for the tests of the layers over the type system (the JIT's IR,
// back end and frames): value types of several layouts, a reference type,
// methods with and without the require-security-object bit, and a pool of
// distinct value types whose sizes a test's layout provider answers.
.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly TestTypes { .ver 1:0:0:0 }

.namespace T {
  .class public sequential ansi sealed Vector16 extends [System.Private.CoreLib]System.ValueType {
    .field public int64 low
    .field public int64 high
  }
  .class public sequential ansi sealed PairWithRef extends [System.Private.CoreLib]System.ValueType {
    .field public object first
    .field public int64 second
  }
  .class public sequential ansi sealed PlainPair extends [System.Private.CoreLib]System.ValueType {
    .field public int64 first
    .field public int64 second
  }
  .class public sequential ansi sealed Word extends [System.Private.CoreLib]System.ValueType {
    .field public int64 'value'
  }
  .class public auto ansi Reference extends [System.Private.CoreLib]System.Object {
  }
  .class public abstract auto ansi sealed Methods extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static void Plain() cil managed { ret }
    .method public hidebysig static reqsecobj void Marked() cil managed { ret }
  }
  .class public sequential ansi sealed S0 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S1 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S2 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S3 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S4 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S5 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S6 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S7 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S8 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S9 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S10 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S11 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S12 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S13 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S14 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S15 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S16 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S17 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S18 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S19 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S20 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S21 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S22 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S23 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S24 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S25 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S26 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S27 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S28 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S29 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S30 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S31 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S32 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S33 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S34 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S35 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S36 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S37 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S38 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S39 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S40 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S41 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S42 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S43 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S44 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S45 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S46 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S47 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S48 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S49 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S50 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S51 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S52 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S53 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S54 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S55 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S56 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S57 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S58 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S59 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S60 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S61 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S62 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
  .class public sequential ansi sealed S63 extends [System.Private.CoreLib]System.ValueType { .field public int32 a }
}
