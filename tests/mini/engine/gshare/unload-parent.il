// The generic parents that stay loaded while the unload tests open and close
// a second image whose classes derive from them.
.assembly extern System.Private.CoreLib {}
.assembly UnloadParent {}
.class public auto ansi beforefieldinit 'Base`1'<T> extends [System.Private.CoreLib]System.Object {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void [System.Private.CoreLib]System.Object::.ctor()
    ret
  }
}
.class public auto ansi beforefieldinit 'Kept`1'<T> extends class 'Base`1'<!T> {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void class 'Base`1'<!T>::.ctor()
    ret
  }
}
.class public auto ansi beforefieldinit 'AlsoKept`1'<T> extends class 'Base`1'<!T[]> {
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
    ldarg.0
    call instance void class 'Base`1'<!T[]>::.ctor()
    ret
  }
}
