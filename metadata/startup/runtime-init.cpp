// Runtime initialisation. vexa_init starts the collector and the metadata
// layers in a fixed order, creates and publishes the root domain (and, at
// once, the collector's filler vtable, so that no allocation can need a
// filler before it exists), loads the core library and fills
// `vexa_defaults`. vexa_runtime_init_checked then installs the assembly
// hooks, starts the managed-thread layer, creates the domain's managed
// object and preallocated objects, hands the application-context properties
// to managed code and reports the core library as loaded.
//
// Both run once, on the main thread, before any other thread exists. No
// object with a destructor lives on a path that may raise a managed
// exception.
#include "metadata/startup/runtime-init.h"
#include "metadata/startup/assembly-managed-calls.h"
#include "metadata/startup/entry-point.h"
#include "metadata/threads/unhandled-exception-report.h"

#include <atomic>

#include "eglib/glib.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/handles.h"
#include "metadata/services/icall.h"
#include "metadata/loader/image-storage.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/objects/object.h"
#include "metadata/diagnostics/profiler.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/loader/runtime-config.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/gc-client/sgen-runtime.h"
#include "metadata/objects/string-intern.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/loader/types.h"
#include "utils/assert-text.h"
#include "utils/collector-services.h"
#include "utils/counters.h"
#include "utils/thread-info.h"

namespace {

std::atomic<bool> init_done{false};
int max_hash_chain_length;

// Stops the process when creating a domain object failed.
void domain_objects_assert_ok(VexaError* error) {
  if (is_ok(error)) return;
  vexaeg_assertion_message("* Assertion at %s:%d, condition `%s' not met, function:%s, %s\n", __FILE__, __LINE__,
                           "is_ok (error)", "create_domain_objects", vexa_error_get_message(error));
}

// The preallocated exceptions and their messages, in creation order.
struct PreallocatedException {
  size_t slot;  // byte offset in VexaDomain
  const char* name;
  const char* message;
};
constexpr PreallocatedException kPreallocated[] = {
    {offsetof(VexaDomain, out_of_memory_ex), "OutOfMemoryException", "Out of memory"},
    {offsetof(VexaDomain, null_reference_ex), "NullReferenceException",
     "A null value was found where an object instance was required"},
    {offsetof(VexaDomain, stack_overflow_ex), "StackOverflowException",
     "The requested operation caused a stack overflow."},
};

VexaObject** domain_slot(VexaDomain* domain, size_t offset) {
  return reinterpret_cast<VexaObject**>(reinterpret_cast<char*>(domain) + offset);
}

// String.Empty and the domain's empty string, the preallocated exceptions,
// the ephemeron tombstone and the class System.IntPtr[]. Any failure stops
// the process.
void create_domain_objects(VexaDomain* domain) {
  VexaError error;
  error_init(&error);
  VexaClass* string_class = vexa_defaults.string_class;
  VexaClassField* string_empty_fld = vexa_class_get_field_from_name(string_class, "Empty");
  vexa_assert_text(string_empty_fld, "string_empty_fld");
  VexaString* empty = vexa_string_new_size_checked(0, &error);
  domain_objects_assert_ok(&error);
  // The pooled copy, so that a literal "" is String.Empty itself.
  VexaObjectHandle empty_handle =
      vexa_string_is_interned_lookup(vexa_handle_new(reinterpret_cast<VexaObject*>(empty), nullptr), true, &error);
  domain_objects_assert_ok(&error);
  VexaVTable* string_vtable = vexa_class_vtable_checked(string_class, &error);
  domain_objects_assert_ok(&error);
  vexa_field_static_set_value_internal(string_vtable, string_empty_fld, *empty_handle);
  domain->empty_string = *empty_handle;

  for (const PreallocatedException& p : kPreallocated) {
    VexaObjectHandle message = vexa_string_new_handle(p.message, &error);
    domain_objects_assert_ok(&error);
    VexaObjectHandle exc =
        vexa_exception_from_name_two_strings_checked(vexa_defaults.corlib, "System", p.name, message, nullptr, &error);
    domain_objects_assert_ok(&error);
    *domain_slot(domain, p.slot) = *exc;
  }

  domain->ephemeron_tombstone = vexa_object_new_pinned(vexa_defaults.object_class, &error);
  domain_objects_assert_ok(&error);

  VexaClass* intptr_array = vexa_class_create_array(vexa_defaults.int_class, 1);
  vexa_class_init_checked(intptr_array, &error);
  domain_objects_assert_ok(&error);
}

}  // namespace

extern "C" {

VexaDomain* vexa_init(const char* name) {
  if (init_done.exchange(true)) vexa_assert_not_reached();

  vexa_w32handle_init();
  vexa_w32event_init();
  vexa_counters_init();
  vexa_counters_register("Max HashTable Chain Length", VEXA_COUNTER_INT | VEXA_COUNTER_METADATA,
                         &max_hash_chain_length);

  vexa_gc_base_init();
  vexa_thread_info_attach();

  vexa_metadata_init();
  vexa_images_init();
  vexa_assemblies_init();
  vexa_classes_init();
  vexa_loader_init();
  vexa_reflection_init();
  vexa_runtime_init_tls();
  vexa_icall_init();

  VexaDomain* domain = vexa_domain_create();
  vexa_profiler_raise_domain_loading(domain);
  vexa_profiler_raise_domain_loaded(domain);

  vexa_domain_set_root(domain);
  vexa_sgen_init_array_fill_vtable();
  vexa_alcs_init();
  vexa_jit_info_tables_init();
  vexa_domain_set_internal_with_options(domain, false);

  VexaAssembly* corlib = vexa_assembly_load_corlib();
  if (!corlib) vexaeg_g_error("Failed to load the core library");
  vexa_class_fill_defaults(corlib->image);

  domain->friendly_name = vexaeg_g_path_get_basename(name);
  vexa_profiler_raise_domain_name(domain, domain->friendly_name);
  return domain;
}

void vexa_runtime_init_checked(VexaDomain* domain, VexaThreadStartCB start_cb, VexaThreadAttachCB attach_cb,
                               VexaError* error) {
  HandleStackMark mark;
  vexa_stack_mark_record(nullptr, &mark);
  error_init(error);

  vexa_gc_base_init();
  vexa_monitor_init();
  vexa_marshal_init();
  vexa_gc_init_icalls();

  vexa_install_assembly_preload_hook_v2(vexa_domain_assembly_preload, nullptr, true);
  vexa_install_assembly_search_hook_v2(vexa_domain_assembly_search, nullptr, false, false);
  vexa_install_assembly_search_hook_v2(vexa_domain_assembly_postload_search, nullptr, true, false);
  vexa_install_assembly_load_hook_v2(vexa_domain_fire_assembly_load, nullptr, false);
  // What those hooks and the probing order run of managed code.
  vexa_install_assembly_managed_calls(vexa_runtime_assembly_managed_calls());

  vexa_thread_init(start_cb, attach_cb);
  // Exceptions escaping a finaliser are reported as the entry point's are.
  vexa_thread_set_unhandled_exception_report(vexa_unhandled_exception_internal);

  if (!vexa_runtime_get_no_exec()) {
    VexaObject* obj = vexa_object_new_pinned(vexa_defaults.object_class, error);
    if (!is_ok(error)) {
      vexa_stack_mark_pop(nullptr, &mark);
      return;
    }
    domain->domain = obj;
  }

  vexa_thread_internal_attach(domain);
  vexa_type_initialization_init();

  if (!vexa_runtime_get_no_exec()) create_domain_objects(domain);

  vexa_gc_init();

  if (!vexa_runtime_get_no_exec()) vexa_runtime_install_appctx_properties();

  vexa_domain_fire_assembly_load(vexa_alc_get_default(), vexa_defaults.corlib->assembly, nullptr, error);
  vexa_stack_mark_pop(nullptr, &mark);
}

}  // extern "C"
