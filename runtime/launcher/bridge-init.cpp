// Bridge initialisation: the runtime logger's handlers, the finaliser
// callbacks, the call of the managed initialiser ObjCRuntime.Runtime.Initialize
// of the platform binding assembly with the initialisation record, the
// registration of that assembly, the bridge's profiler, the framework-peer
// lock and toggle references. A failure stops the process.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "eglib/glib.h"
#include "eglib/vexa-logger.h"
#include "metadata/image/image.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method-queries.h"
#include "runtime/bridge/bridge-log.h"
#include "runtime/bridge/exception-marshalling-seam.h"
#include "runtime/bridge/init-record.h"
#include "runtime/bridge/managed-callbacks.h"
#include "runtime/bridge/object-identity.h"
#include "runtime/launcher/assembly-location.h"
#include "runtime/launcher/bridge-init.h"
#include "runtime/launcher/launcher-settings.h"
#include "runtime/launcher/startup-sequence.h"

namespace {

// Brings up the managed half of the bridge and connects it to the native half. tavrine_initialize
// drives the sequence: it installs handlers, fills the shared initialisation record, has the
// product assembly opened and its initialiser invoked, registers that assembly, and then sets up
// the remaining services. The managed steps report failure through a GC handle slot, which is
// checked after each of them. The launcher settings copied into the record must be final before
// the sequence starts.
constexpr const char kProductAssembly[] = "Brellicor.MacCatalyst.dll";

// Set when the runtime initialiser is called and cleared once the assembly is registered, so it is
// valid only between those two steps.
VexaAssembly* product_assembly;
// Static, so the address handed to tavrine_set_well_known_classes stays valid for the life of the
// process.
TavrineWellKnownClasses well_known;

// A missing required class ends start-up here; a missing optional one comes back as null.
VexaClass* find_class(VexaImage* image, const char* name_space, const char* name, bool required) {
  VexaClass* klass = vexa_class_from_name(image, name_space, name);
  if (!klass && required)
    tavrine_assertion_message("Fatal error: failed to load the class '%s.%s'\n.", name_space, name);
  return klass;
}

}  // namespace

extern "C" {

void tavrine_bridge_call_runtime_initialize(TavrineInitializationOptions* record, VexaGCHandle* exception_gchandle) {
  product_assembly = tavrine_open_assembly(kProductAssembly);
  VexaImage* image = vexa_assembly_get_image(product_assembly);
  well_known.runtime = find_class(image, "ObjCRuntime", "Runtime", true);
  well_known.inativeobject = find_class(image, "ObjCRuntime", "INativeObject", true);
  well_known.nativehandle = find_class(image, "ObjCRuntime", "NativeHandle", true);
  well_known.nsobject = find_class(image, "Foundation", "NSObject", true);
  // These three may be absent from the assembly. Their fields are then null, which users of the
  // record must allow for.
  well_known.nsnumber = find_class(image, "Foundation", "NSNumber", false);
  well_known.nsvalue = find_class(image, "Foundation", "NSValue", false);
  well_known.nsstring = find_class(image, "Foundation", "NSString", false);
  // Published before the managed initialiser runs, so the classes are already in place if it calls
  // back into native code.
  tavrine_set_well_known_classes(&well_known);
  tavrine_set_nsobject_class(well_known.nsobject);

  VexaMethod* initialize = vexa_class_get_method_from_name(well_known.runtime, "Initialize", 1);
  if (!initialize) tavrine_assertion_message("Fatal error: failed to load the %s.%s method", "Runtime", "Initialize");

  // The argument array holds the address of each value, so the record's pointer is passed through
  // a local that must live until the invoke returns.
  void* record_address = record;
  void* args[] = {&record_address};
  VexaObject* exception = nullptr;
  VEXA_ENTER_GC_UNSAFE;
  vexa_runtime_invoke(initialize, nullptr, args, &exception);
  // The raw object reference is turned into a handle before the GC-unsafe region ends, because
  // afterwards the collector may move or free the object. The handle then belongs to the caller;
  // with a null slot the exception is dropped.
  if (exception && exception_gchandle) *exception_gchandle = vexa_gchandle_new(exception, false);
  VEXA_EXIT_GC_UNSAFE;
}

// The slot must not be null and must hold null on entry, since the result is read from it: true
// means that no exception was stored. When dynamic registration is off, the slot is left untouched
// and the result is true.
bool tavrine_register_vexaassembly(VexaAssembly* assembly, VexaGCHandle* exception_gchandle) {
  if (!tavrine_supports_dynamic_registration) {
    if (tavrine_log_level > 0)
      tavrine_printf("Brellicor.MacCatalyst: Skipping assembly registration for %s since it's not needed (dynamic "
                     "registration is not supported)",
                     vexa_assembly_name_get_name(vexa_assembly_get_name(assembly)));
    return true;
  }
  // Pinned while native code passes it on by its address.
  VexaGCHandle pinned = nullptr;
  VEXA_ENTER_GC_UNSAFE;
  pinned = vexa_gchandle_new_internal(vexa_assembly_get_object(vexa_domain_get(), assembly), true);
  VEXA_EXIT_GC_UNSAFE;
  tavrine_register_assembly(vexa_gchandle_get_target(pinned), exception_gchandle);
  // Released only after registration has returned, since the handle is what keeps the object in
  // place during the call.
  vexa_gchandle_free(pinned);
  return *exception_gchandle == nullptr;
}

// Works once, after tavrine_bridge_call_runtime_initialize has opened the assembly.
void tavrine_bridge_register_product_assembly(VexaGCHandle* exception_gchandle) {
  tavrine_register_vexaassembly(product_assembly, exception_gchandle);
  product_assembly = nullptr;
}

void tavrine_initialize(void) {
  // The handlers go in first so that output from the later steps already reaches the bridge's log.
  vexa_trace_set_log_handler(tavrine_log_handler, nullptr);
  vexa_trace_set_print_handler(tavrine_print_handler);
  vexa_trace_set_printerr_handler(tavrine_print_handler);
  tavrine_register_finalizer_callbacks();
  tavrine_identity_classes_init();
  NSSetUncaughtExceptionHandler(tavrine_uncaught_objc_exception_handler);

  TavrineInitializationOptions& record = bridge::options;
  // Zeroed first, so that the fields not set below read as zero or null on the managed side.
  memset(&record, 0, sizeof record);
  record.size = sizeof record;
  record.delegates = &bridge::delegates;
  record.trampolines = &bridge::trampolines;
  record.marshal_objectivec_exception_mode = tavrine_marshal_objectivec_exception_mode;
  record.marshal_managed_exception_mode = tavrine_marshal_managed_exception_mode;

  // The callee writes the slot only on failure, so it has to start as null for the check that
  // follows.
  VexaGCHandle exception = nullptr;
  tavrine_bridge_call_runtime_initialize(&record, &exception);
  tavrine_process_fatal_exception_gchandle(exception, "An exception occurred while calling Runtime.Initialize");
  // Cleared again because registration judges its own success by this slot.
  exception = nullptr;
  tavrine_bridge_register_product_assembly(&exception);
  tavrine_process_fatal_exception_gchandle(exception, "An exception occurred while registering the product assembly");

  tavrine_install_profiler();
  tavrine_create_framework_peer_lock();
  tavrine_enable_new_refcount();
}
}
