// What the runtime calls when an application starts and when an exception
// reaches the top: the application context (its properties and its
// application-wide exception events), the events' arguments and handler
// delegate, and the startup-hook runner.
.namespace System {
  .class public auto ansi serializable beforefieldinit UnhandledExceptionEventArgs extends System.EventArgs {
    .field private object _exception
    .field private bool _isTerminating
    .method public hidebysig specialname rtspecialname instance void .ctor(object exception, bool isTerminating) cil managed {
      ldarg.0
      call instance void System.EventArgs::.ctor()
      ldarg.0
      ldarg.1
      stfld object System.UnhandledExceptionEventArgs::_exception
      ldarg.0
      ldarg.2
      stfld bool System.UnhandledExceptionEventArgs::_isTerminating
      ret
    }
  }
  .class public auto ansi sealed serializable UnhandledExceptionEventHandler extends System.MulticastDelegate {
    .method public hidebysig specialname rtspecialname instance void .ctor(object target, native int method) runtime managed { }
    .method public hidebysig newslot virtual instance void Invoke(object sender, class System.UnhandledExceptionEventArgs e) runtime managed { }
  }
  .class private abstract auto ansi sealed beforefieldinit StartupHookProvider extends System.Object {
    // Runs the startup hooks the application names (none in this library).
    .method private hidebysig static void ProcessStartupHooks(string diagnosticStartupHooks) cil managed { ret }
  }
}

.namespace System.Runtime.ExceptionServices {
  .class public sealed auto ansi beforefieldinit FirstChanceExceptionEventArgs extends System.EventArgs {
    .field private class System.Exception _exception
    .method public hidebysig specialname rtspecialname instance void .ctor(class System.Exception exception) cil managed {
      ldarg.0
      call instance void System.EventArgs::.ctor()
      ldarg.0
      ldarg.1
      stfld class System.Exception System.Runtime.ExceptionServices.FirstChanceExceptionEventArgs::_exception
      ret
    }
  }
}

.namespace System {
  .class public abstract auto ansi sealed beforefieldinit AppContext extends System.Object {
    // The application-wide exception events (null while nobody listens).
    .field private static class System.UnhandledExceptionEventHandler UnhandledException
    .field private static class System.'EventHandler`1'<class System.Runtime.ExceptionServices.FirstChanceExceptionEventArgs> FirstChanceException
    // Receives the start-up and runtime-configuration properties as arrays of
    // UTF-16 texts.
    // The properties: names and values at the same index (null until Setup).
    .field private static string[] s_names
    .field private static object[] s_values
    .method assembly hidebysig static void Setup(char** pNames, char** pValues, int32 count) cil managed {
      .locals init (int32 i)
      ldarg.2
      newarr System.String
      stsfld string[] System.AppContext::s_names
      ldarg.2
      newarr System.Object
      stsfld object[] System.AppContext::s_values
    NEXT:
      ldloc.0
      ldarg.2
      bge.s DONE
      ldsfld string[] System.AppContext::s_names
      ldloc.0
      ldarg.0
      ldloc.0
      call string System.AppContext::TextAt(char**, int32)
      stelem.ref
      ldsfld object[] System.AppContext::s_values
      ldloc.0
      ldarg.1
      ldloc.0
      call string System.AppContext::TextAt(char**, int32)
      stelem.ref
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s NEXT
    DONE:
      ret
    }
    // The index-th text of an array of UTF-16 texts; null for a null entry.
    .method private hidebysig static string TextAt(char** texts, int32 index) cil managed {
      .locals init (char* text)
      ldarg.0
      ldarg.1
      conv.i
      sizeof native int
      mul
      add
      ldind.i
      stloc.0
      ldloc.0
      brtrue.s SOME
      ldnull
      ret
    SOME:
      ldloc.0
      newobj instance void System.String::.ctor(char*)
      ret
    }
    // The index of the property `name` (the last one given wins), or -1.
    .method private hidebysig static int32 IndexOf(string name) cil managed {
      .locals init (string[] names, int32 i)
      ldsfld string[] System.AppContext::s_names
      stloc.0
      ldloc.0
      brfalse.s NONE
      ldloc.0
      ldlen
      conv.i4
      stloc.1
    NEXT:
      ldloc.1
      ldc.i4.1
      sub
      stloc.1
      ldloc.1
      ldc.i4.0
      blt.s NONE
      ldloc.0
      ldloc.1
      ldelem.ref
      ldarg.0
      call bool System.String::op_Equality(string, string)
      brfalse.s NEXT
      ldloc.1
      ret
    NONE:
      ldc.i4.m1
      ret
    }
    .method public hidebysig static object GetData(string name) cil managed {
      .locals init (int32 i)
      ldarg.0
      brtrue.s NAMED
      ldstr "name"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    NAMED:
      ldarg.0
      call int32 System.AppContext::IndexOf(string)
      stloc.0
      ldloc.0
      ldc.i4.0
      bge.s FOUND
      ldnull
      ret
    FOUND:
      ldsfld object[] System.AppContext::s_values
      ldloc.0
      ldelem.ref
      ret
    }
    // Sets a property, adding it when it is new.
    .method public hidebysig static void SetData(string name, object data) cil managed {
      .locals init (int32 i, int32 n, string[] names, object[] values)
      ldarg.0
      brtrue.s NAMED
      ldstr "name"
      newobj instance void System.ArgumentNullException::.ctor(string)
      throw
    NAMED:
      ldarg.0
      call int32 System.AppContext::IndexOf(string)
      stloc.0
      ldloc.0
      ldc.i4.0
      blt.s ADD
      ldsfld object[] System.AppContext::s_values
      ldloc.0
      ldarg.1
      stelem.ref
      ret
    ADD:
      ldsfld string[] System.AppContext::s_names
      brfalse.s COUNTED
      ldsfld string[] System.AppContext::s_names
      ldlen
      conv.i4
      stloc.1
    COUNTED:
      ldloc.1
      ldc.i4.1
      add
      newarr System.String
      stloc.2
      ldloc.1
      ldc.i4.1
      add
      newarr System.Object
      stloc.3
      ldc.i4.0
      stloc.0
    COPY:
      ldloc.0
      ldloc.1
      bge.s COPIED
      ldloc.2
      ldloc.0
      ldsfld string[] System.AppContext::s_names
      ldloc.0
      ldelem.ref
      stelem.ref
      ldloc.3
      ldloc.0
      ldsfld object[] System.AppContext::s_values
      ldloc.0
      ldelem.ref
      stelem.ref
      ldloc.0
      ldc.i4.1
      add
      stloc.0
      br.s COPY
    COPIED:
      ldloc.2
      ldloc.1
      ldarg.0
      stelem.ref
      ldloc.3
      ldloc.1
      ldarg.1
      stelem.ref
      ldloc.3
      stsfld object[] System.AppContext::s_values
      ldloc.2
      stsfld string[] System.AppContext::s_names
      ret
    }
    // The directory the application's assemblies are probed in first.
    .method public hidebysig specialname static string get_BaseDirectory() cil managed {
      ldstr "APP_CONTEXT_BASE_DIRECTORY"
      call object System.AppContext::GetData(string)
      isinst System.String
      ret
    }
    .property string BaseDirectory() {
      .get string System.AppContext::get_BaseDirectory()
    }
    // The process-exit notification, run once by the thread that starts
    // shutdown.
    .method assembly hidebysig static void OnProcessExit() cil managed { ret }
  }
}
