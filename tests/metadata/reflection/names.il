// Types to find by name: a class with two levels of nested classes, a
// struct and a two-parameter generic class in a namespace, and a class
// without one.
.assembly extern System.Private.CoreLib {}
.assembly ReflectionNames { .ver 1:2:3:4 }
.module ReflectionNames.dll

.namespace Names.Deep {
  .class public auto ansi beforefieldinit Outer extends [System.Private.CoreLib]System.Object {
    .class nested public auto ansi beforefieldinit Inner extends [System.Private.CoreLib]System.Object {
      .class nested public auto ansi beforefieldinit Deepest extends [System.Private.CoreLib]System.Object { }
    }
  }
  .class public sequential ansi sealed beforefieldinit Point extends [System.Private.CoreLib]System.ValueType {
    .field public int32 x
  }
  .class public auto ansi beforefieldinit 'Pair`2'<K, V> extends [System.Private.CoreLib]System.Object { }
}
.class public auto ansi beforefieldinit TopLevel extends [System.Private.CoreLib]System.Object { }
