// Exception marshalling (exception-marshalling-seam.h). Managed code answers
// the mode of each exception through callback slots 32 and 33; an exception a
// callback throws while another is being processed is printed and ignored,
// and processing goes on with the fallback of that step. A slot the managed
// initialiser left empty answers as a callback that returned nothing: mode 0,
// no rethrow exception, no wrapped NSException, no text.
#include "runtime/bridge/exception-marshalling-seam.h"

#include <stdlib.h>

#include <atomic>

#include "eglib/glib.h"
#include "metadata/objects/handles.h"
#include "metadata/startup/entry-point.h"
#include "metadata/threads/pending-exception.h"
#include "metadata/types/runtime-callbacks.h"
#include "mini/engine/frames/stack-trace.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "platform/foundation/application-main.h"
#include "platform/foundation/foundation.h"
#include "runtime/bridge/bridge-log.h"
#include "runtime/bridge/init-record.h"
#include "runtime/bridge/managed-callbacks.h"
#include "runtime/bridge/object-identity.h"

// The launcher's log level; programs without the launcher have none and
// print nothing optional.
extern "C" int32_t tavrine_log_level __attribute__((weak));

namespace {

// "TAVRINE_LOG_MARSHALLED_EXCEPTIONS", read once by the first logging call:
// 0 not read yet, 1 log, 2 do not log. Every thread that reads the variable
// stores the same value.
std::atomic<int32_t> tavrine_log_exceptions{0};

// 1 while the uncaught-exception handler runs managed code on this thread.
thread_local int32_t tavrine_handling_unhandled_exceptions = 0;

// The variable counts as set when it holds at least one character, so the text "0" switches
// logging on and an empty value leaves it off. Relaxed order is enough because no other data
// depends on this word.
bool log_exceptions() {
  int32_t value = tavrine_log_exceptions.load(std::memory_order_relaxed);
  if (value == 0) {
    const char* variable = getenv("TAVRINE_LOG_MARSHALLED_EXCEPTIONS");
    value = variable && *variable ? 1 : 2;
    tavrine_log_exceptions.store(value, std::memory_order_relaxed);
  }
  return value == 1;
}

// The symbol is weak, so its address is null when no launcher defines it. The address test must
// stay first: reading the level without a definition would read through a null address.
bool optional_logs() { return &tavrine_log_level != nullptr && tavrine_log_level > 0; }

template <typename F>
F slot(TavrineDelegateSlot index) {
  // Nothing checks that F matches the function the managed initialiser stored, so each caller must
  // spell out the callback's exact signature. An empty slot gives a null function pointer, which
  // callers test before the call.
  return reinterpret_cast<F>(bridge::delegates.slots[index]);
}

// Callbacks take handles as 32-bit numbers while the bridge's own functions take them
// pointer-sized. These two convert between the forms, and 0 and the null handle stand for each
// other.
uint32_t as_uint32(const void* handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }
VexaGCHandle as_gchandle(uint32_t handle) { return reinterpret_cast<VexaGCHandle>(static_cast<uintptr_t>(handle)); }

template <typename R = id, typename... A>
R send(id receiver, const char* selector, A... args) {
  // objc_msgSend has to be called with the signature of the method it reaches, so the cast is
  // built from the argument types as they are passed. A method that does not answer an object
  // needs R named, as carried_handle does for getHandle.
  return reinterpret_cast<R (*)(id, SEL, A...)>(&objc_msgSend)(receiver, sel_registerName(selector), args...);
}

id ns(const char* text) { return vexa_ns_string(text); }

// Answers false for a null object and for a class name the Objective-C runtime does not know, so
// callers can pass the result of an earlier message without a test of their own.
bool is_kind_of(id object, const char* class_name) {
  Class cls = objc_getClass(class_name);
  return object && cls && vexa_objc_is_kind_of_class(object, cls);
}

const char* utf8_or(id string, const char* fallback) {
  const char* text = vexa_objc_string_utf8(string);
  return text ? text : fallback;
}

// A temporary normal GC handle of a managed object (0 for null), freed at
// the end of the scope.
struct TemporaryHandle {
  uint32_t value;
  explicit TemporaryHandle(VexaObject* object) : value(tavrine_gchandle_new(object, false)) {}
  // A copy would free the same handle a second time when its scope ends.
  TemporaryHandle(const TemporaryHandle&) = delete;
  TemporaryHandle& operator=(const TemporaryHandle&) = delete;
  ~TemporaryHandle() { tavrine_gchandle_free(value); }
};

// Prints a message about an exception a callback threw, then that exception's
// string form, and frees its handle.
void print_ignored(const char* message, void* exception) {
  tavrine_printf("Brellicor.MacCatalyst: %s", message);
  // The handle is used for the text first and freed after it; the callers must not touch it again.
  NSLog(ns("%@"), tavrine_print_all_exceptions(static_cast<VexaGCHandle>(exception)));
  tavrine_gchandle_free(as_uint32(exception));
}

void print_no_rethrow() {
  tavrine_printf("Brellicor.MacCatalyst: Did not get a rethrow exception, will throw the original exception. The "
                 "original stack trace will be lost.");
}

// The GC handle of the exception to rethrow for the exception of `handle`
// (slot 3); 0 when managed code gives none.
uint32_t rethrow_exception(uint32_t handle) {
  // The caller owns the handle it gets: raise_through_native_frames frees it after reading the
  // target, managed_exception_for passes it on to its own caller.
  void* rethrow = nullptr;
  if (auto callback = slot<void (*)(uint32_t, void**)>(kTavrineRethrowException)) callback(handle, &rethrow);
  return as_uint32(rethrow);
}

// Asks slot 32 for the mode. An empty slot answers 0 and a callback that threw answers 2;
// tavrine_process_managed_exception turns 0 into 2 as well, so both cases end in an NSException.
int32_t managed_exception_mode(uint32_t handle) {
  auto callback = slot<int32_t (*)(uint32_t, void**)>(kTavrineOnMarshalManagedException);
  if (!callback) return 0;
  void* exception = nullptr;
  int32_t mode = callback(handle, &exception);
  if (!exception) return mode;
  print_ignored("Got an exception while executing the MarshalManagedException event (this exception will be "
                "ignored):",
                exception);
  return 2;
}

[[noreturn]] void raise_through_native_frames(VexaObject* exception) {
  VexaObject* to_raise = exception;
  uint32_t rethrow = 0;
  {
    // The block ends before the raise, because control does not come back from
    // vexa_raise_exception and the temporary handle would otherwise stay allocated.
    TemporaryHandle temporary(exception);
    rethrow = rethrow_exception(temporary.value);
  }
  if (rethrow) {
    // The target has to be read while the handle is still valid. From the free to the raise, this
    // local variable is what refers to the exception.
    to_raise = tavrine_gchandle_get_target(rethrow);
    tavrine_gchandle_free(rethrow);
  } else {
    print_no_rethrow();
  }
  // An exception raised out of the managed uncaught-exception handler must
  // not leave the handler's flag set.
  tavrine_handling_unhandled_exceptions = 0;
  vexa_raise_exception(to_raise);
  __builtin_unreachable();
}

// The name an NSException made from the managed exception of `handle` gets.
id exception_type_name(uint32_t handle) {
  // The answer is "Unknown type" in three cases: the slot is empty, the callback threw, or it gave
  // a null name. The name buffer belongs to this function and is released with free on each path.
  auto callback = slot<char* (*)(uint32_t, void**)>(kTavrineGetExceptionTypeName);
  if (!callback) return ns("Unknown type");
  void* exception = nullptr;
  char* name = callback(handle, &exception);
  if (exception) {
    free(name);
    print_ignored("Got an exception when trying to get the typename for an exception (this exception will be "
                  "ignored):",
                  exception);
    return ns("Unknown type");
  }
  id result = ns(name ? name : "Unknown type");
  free(name);
  return result;
}

// A managed exception that wraps an NSException is thrown as that NSException. For others a new
// one is built, with the type name as its name, the string form as its reason and the GC handle in
// its user info. carried_handle finds that handle again when the NSException comes back to managed
// code, so the round trip ends with the managed exception and not with a wrapper around a wrapper.
[[noreturn]] void throw_as_nsexception(VexaObject* exception) {
  vexa_foundation_initialize();
  VexaGCHandle handle = vexa_gchandle_new(exception, false);
  if (auto unwrap = slot<id (*)(uint32_t, void**)>(kTavrineUnwrapNSException)) {
    void* unwrap_exception = nullptr;
    id wrapped = unwrap(as_uint32(handle), &unwrap_exception);
    // A failed unwrap is not fatal: after the report the code goes on and builds a new NSException
    // for the same handle.
    if (unwrap_exception) {
      print_ignored("Got an exception while unwrapping a managed NSException wrapper (this exception will be "
                    "ignored):",
                    unwrap_exception);
    } else if (wrapped) {
      // Nothing after the throw runs, so the handle is released before it.
      vexa_gchandle_free(handle);
      objc_exception_throw(wrapped);
    }
  }
  vexa_jit_thread_attach(nullptr);
  id name = exception_type_name(as_uint32(handle));
  id reason = tavrine_print_all_exceptions(handle);
  // Has to come before TavrineGCHandle is looked up by name: for an unregistered class
  // objc_getClass answers nil, and a message to nil gives no holder for the dictionary.
  tavrine_identity_classes_init();
  // The TavrineGCHandle owns the handle from here on.
  id holder = send(reinterpret_cast<id>(objc_getClass("TavrineGCHandle")), "createWithHandle:", handle);
  id user_info = send(reinterpret_cast<id>(objc_getClass("NSDictionary")), "dictionaryWithObject:forKey:", holder,
                      ns(kTavrineManagedExceptionHandleKey));
  id created = send(reinterpret_cast<id>(objc_getClass("NSException")), "exceptionWithName:reason:userInfo:", name,
                    reason, user_info);
  objc_exception_throw(created);
}

// The managed exception's handle an NSException made from one carries, or 0.
VexaGCHandle carried_handle(id exception) {
  // User info can come from any code, so the exception, the dictionary and the value under the key
  // are each tested for their class before they are used. The answered handle still belongs to the
  // TavrineGCHandle object; callers read its target but must not free it.
  if (!is_kind_of(exception, "NSException")) return nullptr;
  id user_info = send(exception, "userInfo");
  if (!is_kind_of(user_info, "NSDictionary")) return nullptr;
  id holder = send(user_info, "objectForKey:", ns(kTavrineManagedExceptionHandleKey));
  if (!is_kind_of(holder, "TavrineGCHandle")) return nullptr;
  return send<VexaGCHandle>(holder, "getHandle");
}

// The managed exception an NSException becomes, as a GC handle the caller
// owns.
uint32_t managed_exception_for(id exception) {
  if (VexaGCHandle carried = carried_handle(exception)) {
    // The rethrow handle is a separate one that managed code made, so it can go to the caller
    // while the carried handle stays with its holder.
    if (uint32_t rethrow = rethrow_exception(as_uint32(carried))) return rethrow;
    print_no_rethrow();
    // A second handle to the same exception is needed here: the caller will free what it gets, and
    // the carried handle is not its to free.
    return tavrine_gchandle_new(vexa_gchandle_get_target(carried), false);
  }
  auto wrap = slot<uint32_t (*)(id, void**)>(kTavrineCreateNSException);
  if (!wrap) return 0;
  void* wrap_exception = nullptr;
  uint32_t wrapper = wrap(exception, &wrap_exception);
  if (!wrap_exception) return wrapper;
  // The callback may have given a wrapper as well as thrown. The thrown exception takes its place,
  // so the wrapper's handle is released.
  tavrine_gchandle_free(wrapper);
  tavrine_printf("Brellicor.MacCatalyst: Got an exception while creating a managed NSException wrapper (will throw "
                 "this exception instead):");
  NSLog(ns("%@"), tavrine_print_all_exceptions(static_cast<VexaGCHandle>(wrap_exception)));
  // Unlike in print_ignored, the handle is not freed after printing, because it is the result and
  // passes to the caller.
  return as_uint32(wrap_exception);
}

// Asks the class before sending debugDescription, since an object that does not respond to it
// would raise another exception in the middle of this one; description is the fallback.
id debug_description(id exception) {
  Class cls = object_getClass(exception);
  if (cls && class_respondsToSelector(cls, sel_registerName("debugDescription")))
    return send(exception, "debugDescription");
  return send(exception, "description");
}

}  // namespace

extern "C" {

// Tries three sources in turn: the callback's text, a fixed text when the callback threw, and the
// runtime's own string form when the callback gave none or the slot is empty. The handle is only
// read and stays with the caller.
id tavrine_print_all_exceptions(VexaGCHandle exception_gchandle) {
  auto callback = slot<char* (*)(uint32_t, void**)>(kTavrineGetExceptionMessage);
  void* exception = nullptr;
  char* text = callback ? callback(as_uint32(exception_gchandle), &exception) : nullptr;
  if (exception) {
    free(text);
    // The second exception is dropped without being printed, because printing it would come back
    // to this function and to the callback that just failed.
    tavrine_gchandle_free(as_uint32(exception));
    char* fallback = tavrine_strdup_printf(
        "An exception occurred while trying to get a string representation for the exception %p (%p)",
        static_cast<void*>(exception_gchandle), static_cast<void*>(nullptr));
    id result = ns(fallback ? fallback : "");
    free(fallback);
    return result;
  }
  if (!text) {
    // The managed half gives no text (a binding assembly without it): the
    // runtime's own string form, so that no report of an exception is empty.
    char* own = vexa_exception_string_form(vexa_gchandle_get_target(exception_gchandle));
    id result = ns(own ? own : "");
    // This text comes from the runtime and goes back through its own release function, while the
    // callback's text is released with free. The two must not be swapped.
    vexaeg_g_free(own);
    return result;
  }
  id result = ns(text);
  free(text);
  return result;
}

void tavrine_process_managed_exception(VexaObject* exception) {
  if (!exception) return;
  int32_t mode;
  {
    // The handle lives just for the question and the log. It is gone before the switch, whose
    // branches do not return here and would leave it behind.
    TemporaryHandle temporary(exception);
    mode = managed_exception_mode(temporary.value);
    if (mode == 0) mode = 2;
    if (log_exceptions())
      NSLog(ns("Brellicor.MacCatalyst: Processing managed exception for exception marshalling (mode: %i):\n%@"),
            mode, tavrine_print_all_exceptions(as_gchandle(temporary.value)));
  }
  switch (mode) {
    // No break is needed after these branches, as both functions they call are declared noreturn.
    // Mode 0 no longer occurs here, having become 2 above; a mode such as 3 falls to the default
    // and stops the process.
    case 1:
    case 4:
      raise_through_native_frames(exception);
    case 2:
      throw_as_nsexception(exception);
    default: {
      TemporaryHandle temporary(exception);
      id text = tavrine_print_all_exceptions(as_gchandle(temporary.value));
      tavrine_assertion_message("Aborting due to trying to marshal managed exception:\n%s\n", utf8_or(text, ""));
    }
  }
}

void tavrine_process_managed_exception_gchandle(VexaGCHandle exception_gchandle) {
  if (!exception_gchandle) return;
  // The exception is taken out before the handle is freed, and the handle is freed before
  // processing, which does not return for an exception that is not null.
  VexaObject* exception = vexa_gchandle_get_target(exception_gchandle);
  vexa_gchandle_free(exception_gchandle);
  tavrine_process_managed_exception(exception);
}

void tavrine_ftnptr_exception_handler(VexaGCHandle exception_gchandle) {
  tavrine_process_managed_exception_gchandle(exception_gchandle);
}

void tavrine_process_nsexception_using_mode(id exception, bool throw_managed_as_default,
                                            VexaGCHandle* exception_gchandle) {
  vexa_foundation_initialize();
  int32_t mode = 0;
  if (auto callback = slot<int32_t (*)(id, bool, void**)>(kTavrineOnMarshalObjectiveCException)) {
    void* mode_exception = nullptr;
    mode = callback(exception, throw_managed_as_default, &mode_exception);
    // After a callback that threw, the mode it answered is still used; a 0 becomes 2 below, as it
    // does for an empty slot.
    if (mode_exception)
      print_ignored("Got an exception while executing the MarshalObjectiveCException event (this exception will be "
                    "ignored):",
                    mode_exception);
  }
  if (mode == 0) mode = 2;
  if (log_exceptions())
    NSLog(ns("Brellicor.MacCatalyst: Processing Objective-C exception for exception marshalling (mode: %i):\n%@"),
          mode, debug_description(exception));
  switch (mode) {
    case 2: {
      // The handle in result is owned here. It either moves to the caller's slot, which then owns
      // it, or is freed once its target has become the thread's pending exception.
      uint32_t result = managed_exception_for(exception);
      if (exception_gchandle) {
        *exception_gchandle = as_gchandle(result);
        return;
      }
      vexa_runtime_set_pending_exception(tavrine_gchandle_get_target(result), false);
      tavrine_gchandle_free(result);
      return;
    }
    case 1:
      // Throws the same object on, so its name, reason and user info stay as they were. The call
      // does not return and so cannot fall into the default.
      objc_exception_throw(exception);
    default:
      tavrine_assertion_message("Aborting due to unhandled Objective-C exception:\n%s\n",
                                utf8_or(send(exception, "description"), "(null)"));
  }
}

void tavrine_process_nsexception(id exception) { tavrine_process_nsexception_using_mode(exception, false, nullptr); }

int32_t tavrine_UIApplicationMain(int32_t argc, char** argv, id principal_class_name, id delegate_class_name,
                                  VexaGCHandle* exception_gchandle) {
  // The caller can look at the word afterwards whatever happens, so it must not hold an old value
  // when the application ends normally.
  if (exception_gchandle) *exception_gchandle = nullptr;
  try {
    return UIApplicationMain(argc, argv, principal_class_name, delegate_class_name);
  } catch (ObjcThrownException& thrown) {
    // A thrown object of another class is passed on unchanged; the marshalling below is for
    // NSException.
    if (!is_kind_of(thrown.object, "NSException")) throw;
    tavrine_process_nsexception_using_mode(thrown.object, false, exception_gchandle);
    // Reached when the exception was converted to a managed one (mode 2). In mode 1 the call above
    // throws out of this handler, and other modes stop the process.
    return 1;
  }
}

void tavrine_unhandled_exception_handler(VexaObject* exception, void*) {
  uint32_t handle = tavrine_gchandle_new(exception, false);
  NSLog(ns("Unhandled managed exception: %@"), tavrine_print_all_exceptions(as_gchandle(handle)));
  tavrine_gchandle_free(handle);
  abort();
}

void tavrine_bridge_raise_unhandled_exception_event(VexaGCHandle exception_gchandle) {
  // Reads the target and leaves the handle with its owner.
  vexa_unhandled_exception(vexa_gchandle_get_target(exception_gchandle));
}

bool tavrine_is_managed_exception_marshaling_disabled(void) { return false; }

void tavrine_uncaught_objc_exception_handler(id exception) {
  vexa_foundation_initialize();
  bool is_nsexception = is_kind_of(exception, "NSException");
  if (optional_logs() && is_nsexception)
    NSLog(ns("Brellicor.MacCatalyst: Received unhandled ObjectiveC exception: %@ %@"), send(exception, "name"),
          send(exception, "reason"));
  // This test comes before the recursion test, so an exception that began as a managed one is
  // reported as such even while the handler is already running on this thread.
  if (VexaGCHandle carried = carried_handle(exception)) {
    tavrine_bridge_raise_unhandled_exception_event(carried);
    NSLog(ns("Received unhandled Objective-C exception that was marshalled from a managed exception: %@"), exception);
    abort();
  }
  // The flag is 1 when managed code, called below on this thread, let another NSException go
  // uncaught. Calling it again could repeat that without end.
  if (tavrine_handling_unhandled_exceptions == 1) {
    NSLog(ns("Detected recursion when handling uncaught Objective-C exception: %@"), exception);
    abort();
  }
  auto handler = slot<void (*)(id)>(kTavrineThrowNSException);
  if (!handler) return;
  tavrine_handling_unhandled_exceptions = 1;
  handler(exception);
  // Reached when the handler returns normally. If it leaves by a raised managed exception instead,
  // raise_through_native_frames clears the flag.
  tavrine_handling_unhandled_exceptions = 0;
}
}
