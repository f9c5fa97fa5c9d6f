// Members to reflect on, in an assembly whose File table names two files: a
// class with fields, a property, an event, methods
// whose parameters have and lack defaults, bodies with tiny and fat headers
// and clauses, a generic method with a constraint; a derived class to see
// members through; an enumeration, a generic class and a type class of
// user code.
.assembly extern System.Private.CoreLib {}
.assembly ReflectionObjects { .ver 1:0:0:0 }
.module ReflectionObjects.dll
// A file without metadata and a module file that nothing loads.
.file nometadata 'notes.txt'
.file 'Part.netmodule'

.namespace Refl {
  .class public auto ansi sealed Color extends [System.Private.CoreLib]System.Enum {
    .field public specialname rtspecialname int32 value__
    .field public static literal valuetype Refl.Color Red = int32(1)
    .field public static literal valuetype Refl.Color Blue = int32(4)
  }

  .class public auto ansi beforefieldinit Members extends [System.Private.CoreLib]System.Object {
    .field public int32 count
    .field public static string label
    .field private class [System.Private.CoreLib]System.EventHandler changed

    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void [System.Private.CoreLib]System.Object::.ctor()
      ret
    }
    .method public hidebysig specialname instance int32 get_Count() cil managed {
      ldarg.0
      ldfld int32 Refl.Members::count
      ret
    }
    .property instance int32 Count() { .get instance int32 Refl.Members::get_Count() }
    .method public hidebysig specialname instance void add_Changed(class [System.Private.CoreLib]System.EventHandler a) cil managed { ret }
    .method public hidebysig specialname instance void remove_Changed(class [System.Private.CoreLib]System.EventHandler a) cil managed { ret }
    .event [System.Private.CoreLib]System.EventHandler Changed {
      .addon instance void Refl.Members::add_Changed(class [System.Private.CoreLib]System.EventHandler)
      .removeon instance void Refl.Members::remove_Changed(class [System.Private.CoreLib]System.EventHandler)
    }

    // Each kind of default: a number, a text, a null reference, an
    // enumeration, an optional parameter without one, a plain parameter.
    .method public hidebysig static void Defaults(int32 n, string s, object o, valuetype Refl.Color c,
                                                  [opt] int32 opt, int32 plain) cil managed {
      .param [1] = int32(5)
      .param [2] = "hi"
      .param [3] = nullref
      .param [4] = int32(4)
      ret
    }
    .method public hidebysig static void NoParams() cil managed { ret }

    // A tiny header: no locals, no clauses, a small stack.
    .method public hidebysig static int32 Tiny() cil managed {
      ldc.i4.7
      ret
    }
    // A fat header: locals (one pinned), a catch and a filter clause.
    .method public hidebysig static int32 Fat(int32 x) cil managed {
      .maxstack 3
      .locals init (int32 a, uint8& pinned b)
      .try {
        ldarg.0
        stloc.0
        leave.s AFTER
      } catch [System.Private.CoreLib]System.Exception {
        pop
        leave.s AFTER
      }
      .try {
        leave.s DONE
      } filter {
        pop
        ldc.i4.1
        endfilter
      } {
        pop
        leave.s DONE
      }
    AFTER:
      nop
    DONE:
      ldloc.0
      ret
    }
    .method public hidebysig static pinvokeimpl("libc" cdecl) int32 getpid() cil managed preservesig { }
    .method public hidebysig static !!T Pick<valuetype .ctor ([System.Private.CoreLib]System.ValueType) T>(!!T v) cil managed {
      ldarg.0
      ret
    }
  }

  .class public auto ansi beforefieldinit Derived extends Refl.Members {
    .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {
      ldarg.0
      call instance void Refl.Members::.ctor()
      ret
    }
  }

  // A type object of user code.
  .class public auto ansi beforefieldinit UserType extends [System.Private.CoreLib]System.Type { }

  .class public auto ansi beforefieldinit 'Box`1'<T> extends [System.Private.CoreLib]System.Object {
    .field public !T item
  }
}
