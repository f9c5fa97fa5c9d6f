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
    .method assembly hidebysig static void Setup(char** pNames, char** pValues, int32 count) cil managed { ret }
    // The process-exit notification, run once by the thread that starts
    // shutdown.
    .method assembly hidebysig static void OnProcessExit() cil managed { ret }
  }
}
