// Running an assembly's entry point. Preparation records the arguments as
// UTF-8 (element 0 the entry assembly's absolute path), makes the calling
// thread the main thread and builds the managed string array Main receives
// (argc - 1 elements, without element 0). Execution invokes Main with that
// array and turns an int result into the recorded exit code; an exception
// escaping an int Main gives -1. Before each execution the calling thread's
// apartment state is set: single-threaded when Main carries
// System.STAThreadAttribute, else multi-threaded.
//
// The application-wide exception events are static delegate fields of the
// core library's AppContext, looked up once; a handler runs through the
// delegate's Invoke with the domain's managed object as sender. Startup hooks
// are the core library's StartupHookProvider.ProcessStartupHooks, when it
// exists.
//
// No object with a destructor lives on a path that may raise a managed
// exception.
#include "metadata/startup/entry-point.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>

#include "eglib/encoding.h"
#include "eglib/glib.h"
#include "metadata/loader/assembly.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/loader/custom-attr-foreach.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exception-text.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/field-access.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/types/method.h"
#include "metadata/objects/object.h"
#include "metadata/startup/runtime-init.h"
#include "metadata/diagnostics/runtime-services.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/services/main-args.h"
#include "metadata/services/startup-services.h"
#include "metadata/loader/type-system.h"
#include "utils/assert-text.h"
#include "utils/collector-services.h"

namespace {


VexaObject* main_thread;
bool main_thread_rooted;

// A field record of AppContext looked up once (null when absent).
struct CachedField {
  std::atomic<bool> looked_up{false};
  VexaClassField* field = nullptr;
};
CachedField unhandled_field;
CachedField first_chance_field;
VexaMethod* first_chance_ctor;

void fatal_if_error(VexaError* error, const char* function) {
  if (is_ok(error)) return;
  vexaeg_assertion_message("* Assertion at %s:%d, condition `%s' not met, function:%s, %s\n", __FILE__, __LINE__,
                           "is_ok (error)", function, vexa_error_get_message(error));
}

VexaClassField* appcontext_field(CachedField* cached, const char* name) {
  if (!cached->looked_up.load(std::memory_order_acquire)) {
    VexaClass* appcontext = vexa_defaults.appcontext_class;
    cached->field = appcontext ? vexa_class_get_field_from_name(appcontext, name) : nullptr;
    cached->looked_up.store(true, std::memory_order_release);
  }
  return cached->field;
}

// The delegate an event field holds now, or null (with the error set when
// AppContext's vtable failed).
VexaObject* event_delegate(VexaClassField* field, VexaError* error) {
  VexaVTable* vt = vexa_class_vtable_checked(vexa_defaults.appcontext_class, error);
  if (!vt) return nullptr;
  VexaObject* value = nullptr;
  if (!vexa_field_static_get_value_checked(vt, field, &value, error)) return nullptr;
  return value;
}

// Runs a delegate with (the domain's managed object, event arguments); an
// exception thrown by a handler is left in the error.
void invoke_handler(VexaObject* delegate, VexaObject* event_args, VexaError* error) {
  VexaClass* klass = delegate->vtable->klass;
  VexaError lookup;
  error_init(&lookup);
  VexaMethod* invoke = vexa_class_has_failure(klass) ? nullptr
                                                     : vexa_class_get_method_from_name_checked(klass, "Invoke", -1, 0,
                                                                                               &lookup);
  vexa_error_cleanup(&lookup);
  if (!invoke) {
    char* name = vexa_type_get_full_name(klass);
    vexaeg_g_error("Could not lookup delegate invoke method for delegate %s", name);
  }
  VexaDomain* domain = vexa_domain_get();
  void* args[2] = {domain ? domain->domain : nullptr, event_args};
  vexa_runtime_invoke_checked(invoke, delegate, args, error);
}

// A new object of the core library's class, constructed with `params`.
VexaObject* new_event_args(const char* name_space, const char* name, int param_count, void** params,
                           VexaMethod** cached_ctor, VexaError* error) {
  VexaClass* klass = vexa_class_load_from_name(vexa_defaults.corlib, name_space, name);
  VexaMethod* ctor = cached_ctor ? *cached_ctor : nullptr;
  if (!ctor) ctor = vexa_class_get_method_from_name_checked(klass, ".ctor", param_count, 0, error);
  vexa_assert_text(ctor, "ctor");
  if (cached_ctor) *cached_ctor = ctor;
  VexaObject* obj = vexa_object_new_checked(klass, error);
  if (!obj) return nullptr;
  VexaObjectHandle held = vexa_handle_new(obj, nullptr);
  vexa_runtime_invoke_checked(ctor, obj, params, error);
  return *held;
}

// The event-argument class of an exception event: built from the exception
// alone, or (two parameters) from the exception and a terminating flag.
struct EventArgsClass {
  const char* name_space;
  const char* name;
  int param_count;
  VexaMethod** cached_ctor;  // null: looked up at each event
  const char* raiser;        // named when building the arguments fails
};
const EventArgsClass kUnhandledArgs = {"System", "UnhandledExceptionEventArgs", 2, nullptr,
                                       "vexa_unhandled_exception_checked"};
const EventArgsClass kFirstChanceArgs = {"System.Runtime.ExceptionServices", "FirstChanceExceptionEventArgs", 1,
                                         &first_chance_ctor, "vexa_first_chance_exception_checked"};

// Raises an exception event through its AppContext field: the delegate it
// holds runs with new event arguments for the exception; a handler's
// exception is left in the error. False when no handler is registered (or
// AppContext's vtable failed, with the error set).
bool raise_exception_event(VexaClassField* field, const EventArgsClass& args_class, VexaObjectHandle exc,
                           VexaError* error) {
  VexaObject* delegate = event_delegate(field, error);
  if (!delegate) return false;
  VexaObjectHandle held = vexa_handle_new(delegate, nullptr);
  VexaError ctor_error;
  error_init(&ctor_error);
  bool terminating = true;
  void* params[2] = {*exc, &terminating};
  VexaObject* event_args = new_event_args(args_class.name_space, args_class.name, args_class.param_count, params,
                                          args_class.cached_ctor, &ctor_error);
  fatal_if_error(&ctor_error, args_class.raiser);
  invoke_handler(*held, event_args, error);
  return true;
}

void set_main_thread(VexaObject* thread) {
  if (!main_thread_rooted) {
    vexa_gc_register_root_wbarrier(reinterpret_cast<char*>(&main_thread), sizeof main_thread,
                                   vexa_gc_make_vector_descr(), VEXA_ROOT_SOURCE_THREADING, nullptr, "Thread Main Object");
    main_thread_rooted = true;
  }
  vexa_gc_wbarrier_generic_store_internal(&main_thread, thread);
}

// argv[i] as UTF-8 (an absolute argv[0] as given, a relative one by its last
// component beside the entry assembly); a failure ends the process.
char* main_arg(VexaMethod* method, int i, const char* arg) {
  if (i > 0) {
    char* utf8 = vexa_utf8_from_external(arg);
    if (!utf8) {
      printf("\nCannot determine the text encoding for argument %d (%s).\n", i, arg);
      exit(-1);
    }
    return utf8;
  }
  char* path;
  if (vexaeg_g_path_is_absolute(arg)) {
    path = vexaeg_g_strdup(arg);
  } else {
    char* base = vexaeg_g_path_get_basename(arg);
    path = vexaeg_g_build_path("/", vexa_method_get_class(method)->image->assembly->basedir, base, nullptr);
    vexaeg_g_free(base);
  }
  char* utf8 = vexa_utf8_from_external(path);
  if (!utf8) {
    printf("\nCannot determine the text encoding for the assembly location: %s\n", path);
    exit(-1);
  }
  vexaeg_g_free(path);
  return utf8;
}

// A string array of texts[0 .. count); null with the error set on failure.
VexaArray* string_array(char** texts, int count, bool convert, VexaError* error) {
  VexaArray* array = vexa_array_new_checked(vexa_defaults.string_class, (uintptr_t)count, error);
  if (!array) return nullptr;
  VexaObjectHandle held = vexa_handle_new(&array->obj, nullptr);
  for (int i = 0; i < count; i++) {
    char* utf8 = convert ? vexa_utf8_from_external(texts[i]) : vexaeg_g_strdup(texts[i]);
    VexaString* s = vexa_string_new_checked(utf8 ? utf8 : "", error);
    vexaeg_g_free(utf8);
    if (!s) return nullptr;
    auto* arr = reinterpret_cast<VexaArray*>(*held);
    vexa_gc_wbarrier_set_arrayref_internal(&arr->obj, reinterpret_cast<VexaObject**>(arr->vector) + i,
                                           reinterpret_cast<VexaObject*>(s));
  }
  return reinterpret_cast<VexaArray*>(*held);
}

VexaArray* prepare_run(VexaMethod* method, int argc, char* argv[]) {
  vexa_assert_text(method != nullptr, "method != NULL");
  set_main_thread(vexa_thread_current());
  // A process runs one entry point; an embedder that prepares another replaces the recorded arguments.
  auto** recorded = static_cast<char**>(vexaeg_malloc0(sizeof(char*) * (size_t)(argc > 0 ? argc : 1)));
  for (int i = 0; i < argc; i++) recorded[i] = main_arg(method, i, argv[i]);
  vexa_main_args_set(recorded, argc);

  VexaError error;
  error_init(&error);
  VexaMethodSignature* sig = vexa_method_signature_checked(method, &error);
  if (!sig) {
    vexa_error_cleanup(&error);
    printf("Unable to load Main method.\n");
    exit(-1);
  }
  VexaArray* args = string_array(argv + 1, sig->param_count && argc > 1 ? argc - 1 : 0, true, &error);
  fatal_if_error(&error, "prepare_run");
  vexa_assembly_set_main(vexa_method_get_class(method)->image->assembly);
  return args;
}

// Stops the attribute walk at System.STAThreadAttribute.
int find_sta_thread_attribute(VexaImage*, uint32_t, const char* nspace, const char* name, uint32_t, uint32_t*,
                              void* user_data) {
  if (strcmp(nspace, "System") != 0 || strcmp(name, "STAThreadAttribute") != 0) return 0;
  *static_cast<bool*>(user_data) = true;
  return 1;
}

// Whether the method's custom attributes (its MethodDef row's) include
// System.STAThreadAttribute; unreadable attributes count as absent.
bool has_sta_thread_attribute(VexaMethod* method) {
  VexaImage* image = vexa_method_get_class(method)->image;
  uint32_t row = vexa_method_get_index(method);
  if (!image || row == 0) return false;
  uint32_t owner = row << 5;  // HasCustomAttribute coded index, tag 0: MethodDef
  bool found = false;
  if (vexa_metadata_custom_attrs_from_index(image, owner))
    metadata_foreach_custom_attr_from_index(image, owner, find_sta_thread_attribute, &found);
  return found;
}

void prepare_thread(VexaMethod* method) {
  vexa_runtime_ensure_entry_assembly(vexa_method_get_class(method)->image->assembly);
  vexa_thread_set_apartment_state(has_sta_thread_attribute(method) ? VEXA_APARTMENT_STATE_STA
                                                                    : VEXA_APARTMENT_STATE_MTA);
  vexa_thread_init_apartment_state();
  vexa_thread_init_from_native();
}

bool returns_int(VexaMethod* method) {
  VexaError error;
  error_init(&error);
  VexaMethodSignature* sig = vexa_method_signature_checked(method, &error);
  vexa_error_cleanup(&error);
  return sig && sig->ret && sig->ret->type == VEXA_TYPE_I4 && !vexa_type_is_byref_internal(sig->ret);
}

int32_t unboxed_int(VexaObject* boxed) {
  int32_t value = 0;
  if (boxed) memcpy(&value, reinterpret_cast<char*>(boxed) + sizeof(VexaObject), sizeof value);
  return value;
}

}  // namespace

extern "C" {

int vexa_runtime_exec_main_checked(VexaMethod* method, VexaArray* args, VexaError* error) {
  prepare_thread(method);
  vexa_assert_text(args, "args");
  void* pa[1] = {args};
  VexaObject* res = vexa_runtime_invoke_checked(method, nullptr, pa, error);
  if (!returns_int(method)) return is_ok(error) ? 0 : -1;
  int rval = is_ok(error) ? unboxed_int(res) : -1;
  vexa_environment_exitcode_set(rval);
  return rval;
}

int vexa_runtime_run_main_checked(VexaMethod* method, int argc, char* argv[], VexaError* error) {
  error_init(error);
  HandleStackMark mark;
  vexa_stack_mark_record(nullptr, &mark);
  VexaArray* args = prepare_run(method, argc, argv);
  int rval = vexa_runtime_exec_main_checked(method, args, error);
  vexa_stack_mark_pop(nullptr, &mark);
  return rval;
}

int vexa_runtime_try_run_main(VexaMethod* method, int argc, char* argv[], VexaObject** exc) {
  vexa_assert_text(exc, "exc");
  HandleStackMark mark;
  vexa_stack_mark_record(nullptr, &mark);
  VexaArray* args = prepare_run(method, argc, argv);
  prepare_thread(method);
  vexa_assert_text(args, "args");
  VexaError error;
  error_init(&error);
  void* pa[1] = {args};
  VexaObject* res = vexa_runtime_invoke_checked(method, nullptr, pa, &error);
  *exc = is_ok(&error) ? nullptr : vexa_error_convert_to_exception(&error);
  int rval;
  if (returns_int(method)) {
    rval = *exc ? -1 : unboxed_int(res);
    vexa_environment_exitcode_set(rval);
  } else {
    rval = *exc ? -1 : 0;
    if (*exc) vexa_environment_exitcode_set(-1);
  }
  vexa_stack_mark_pop(nullptr, &mark);
  return rval;
}

VexaObject* vexa_thread_get_main(void) { return main_thread; }

void vexa_unhandled_exception_checked(VexaObject* exc, VexaError* error) {
  error_init(error);
  VexaClassField* field = appcontext_field(&unhandled_field, "UnhandledException");
  if (field) {
    HandleStackMark mark;
    vexa_stack_mark_record(nullptr, &mark);
    VexaObjectHandle held_exc = vexa_handle_new(exc, nullptr);
    if (!raise_exception_event(field, kUnhandledArgs, held_exc, error) && is_ok(error))
      vexa_print_unhandled_exception_internal(*held_exc);
    vexa_stack_mark_pop(nullptr, &mark);
  }
  vexa_environment_exitcode_set(1);
}

void vexa_unhandled_exception_internal(VexaObject* exc) {
  VexaError error;
  vexa_unhandled_exception_checked(exc, &error);
  fatal_if_error(&error, "vexa_unhandled_exception_internal");
}

void vexa_unhandled_exception(VexaObject* exc) {
  VEXA_ENTER_GC_UNSAFE;
  vexa_unhandled_exception_internal(exc);
  VEXA_EXIT_GC_UNSAFE;
}

void vexa_first_chance_exception_checked(VexaObject* exc, VexaError* error) {
  error_init(error);
  VexaClassField* field = appcontext_field(&first_chance_field, "FirstChanceException");
  if (!field) return;
  HandleStackMark mark;
  vexa_stack_mark_record(nullptr, &mark);
  raise_exception_event(field, kFirstChanceArgs, vexa_handle_new(exc, nullptr), error);
  vexa_stack_mark_pop(nullptr, &mark);
}

void vexa_first_chance_exception_internal(VexaObject* exc) {
  VexaError error;
  vexa_first_chance_exception_checked(exc, &error);
  if (!is_ok(&error)) {
    vexaeg_g_warning("Invoking the FirstChanceException event failed: %s", vexa_error_get_message(&error));
    vexa_error_cleanup(&error);
  }
}

void vexa_runtime_run_startup_hooks(void) {
  if (vexa_runtime_get_no_exec()) return;
  VexaClass* klass = vexa_class_try_load_from_name(vexa_defaults.corlib, "System", "StartupHookProvider");
  if (!klass) return;
  VexaError error;
  error_init(&error);
  VexaMethod* method = vexa_class_get_method_from_name_checked(klass, "ProcessStartupHooks", -1, 0, &error);
  vexa_error_cleanup(&error);
  if (!method) return;
  VexaDomain* domain = vexa_domain_get();
  vexa_assert_text(domain, "domain");
  vexa_assert_text(domain->empty_string, "domain->empty_string");
  void* args[1] = {domain->empty_string};
  vexa_runtime_invoke_checked(method, nullptr, args, &error);
  vexa_error_raise_exception_deprecated(&error);
}

}  // extern "C"
