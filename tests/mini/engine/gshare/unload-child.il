// The image the unload tests open and close: subclasses of instances of the
// parent fixture's generic class, and a parent of its own with a subclass.
// Its classes have no type parameters of their own: instantiations over this
// image's parameters would be interned in the process-wide generic caches,
// which outlive the image.
.assembly extern System.Private.CoreLib {}
.assembly extern UnloadParent {}
.assembly UnloadChild {}
.class public auto ansi beforefieldinit Leaving extends class [UnloadParent]'Base`1'<string> {}
.class public auto ansi beforefieldinit AlsoLeaving extends class [UnloadParent]'Base`1'<object> {}
.class public auto ansi beforefieldinit Own extends [System.Private.CoreLib]System.Object {}
.class public auto ansi beforefieldinit OwnSub extends Own {}
