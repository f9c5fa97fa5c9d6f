// The marshalling start-up and the internal calls that live with it.
//
// `vexa_marshal_init` runs once (start-up is single-threaded): it creates the
// marshal mutex and registers, by their fixed ids, the JIT internal calls the
// wrappers call. Rows whose implementation is not built yet point at one stub
// that raises NotImplementedException in the calling thread, so a wrapper
// that reaches one fails when it runs. The table is the MARSHAL rows of the
// id list (metadata/services/jit-icall-ids.def): id, name, whether compiled
// code calls it without a wrapper, and the function.
#include <pthread.h>

#include <atomic>

#include "metadata/loader/domain.h"
#include "metadata/marshal/delegate-wrappers.h"
#include "metadata/marshal/jit-icall-registration.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/marshal/pinvoke-wrapper.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/marshal-icalls.h"
#include "metadata/objects/icall-wrappers.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/string-convert.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/services/startup-services.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "utils/assert-text.h"
#include "utils/collector-services.h"
#include "utils/counters.h"

namespace {

bool module_initialized = false;
pthread_key_t load_type_info_tls_id;

// The one function behind every row not built yet. (Rows of handle-convention
// helpers point at their wrapper, which fails the same way until its
// implementation is built.)
void* icall_not_built() {
  VexaError error;
  error_init(&error);
  vexa_icall::set_not_implemented(&error);
  vexa_error_set_pending_exception_slow(&error);
  return nullptr;
}

struct MarshalIcall {
  int id;
  const char* name;
  bool direct;
  const void* func;
};

const void* const kNotBuilt = reinterpret_cast<const void*>(&icall_not_built);

// The id list's MARSHAL rows. The BSTR conversions are among them: there is
// no COM here, so BSTRs are plain heap blocks and their helpers plain calls.
const MarshalIcall kMarshalIcalls[] = {
#define MARSHAL_ROW(id, name, func, no_wrapper) {id, #name, no_wrapper != 0, reinterpret_cast<const void*>(&func)},
#define SKIP VEXA_JIT_ICALL_SKIP
#define VEXA_JIT_ICALL(id, name, func, sig, no_wrapper, symbol, registrar) \
  VEXA_JIT_ICALL_BY_##registrar(SKIP, SKIP, SKIP, SKIP, MARSHAL_ROW, SKIP, SKIP)(id, name, func, no_wrapper)
#include "metadata/services/jit-icall-ids.def"
#undef VEXA_JIT_ICALL
#undef SKIP
#undef MARSHAL_ROW
};

std::atomic<VexaClass*> stringbuilder_class{nullptr};
std::atomic<bool> stringbuilder_class_looked_up{false};

}  // namespace

extern "C" {

const void* vexa_marshal_icall_not_built(void) { return kNotBuilt; }

// The last platform-invoke error is a thread-local of its own
// (metadata/objects/marshal-last-error.cpp); the layout recursion guard is a key.
void vexa_marshal_init_tls(void) {
  pthread_key_create(&load_type_info_tls_id, nullptr);
}

void vexa_marshal_init(void) {
  if (module_initialized) return;
  module_initialized = true;
  vexa_marshal_mutex_init();
  for (const MarshalIcall& row : kMarshalIcalls)
    vexa_marshal_register_jit_icall(row.id, row.func, row.name, row.direct ? 1 : 0);
  vexa_counters_register("VexaClass::class_marshal_info_count count", VEXA_COUNTER_METADATA | VEXA_COUNTER_INT,
                         &class_marshal_info_count);
}

// The finaliser's hook for COM-callable wrappers: there are none here, so
// every object is finalised normally.
bool vexa_marshal_free_ccw(VexaObject*) { return false; }

VexaObject* vexa_marshal_get_type_object(VexaClass* klass) {
  VexaError error;
  error_init(&error);
  VexaObject* res = vexa_type_get_object_checked(m_class_get_byval_arg(klass), &error);
  if (!is_ok(&error)) {
    vexa_error_set_pending_exception_slow(&error);
    return nullptr;
  }
  return res;
}

VexaType* vexa_get_object_type(void) { return m_class_get_byval_arg(vexa_defaults.object_class); }
VexaType* vexa_get_int_type(void) { return m_class_get_byval_arg(vexa_defaults.int_class); }
void vexa_memory_barrier(void) { std::atomic_thread_fence(std::memory_order_seq_cst); }

VexaClass* vexa_class_try_get_stringbuilder_class(void) {
  if (stringbuilder_class_looked_up.load(std::memory_order_acquire))
    return stringbuilder_class.load(std::memory_order_relaxed);
  VexaClass* klass = vexa_class_try_load_from_name(vexa_defaults.corlib, "System.Text", "StringBuilder");
  stringbuilder_class.store(klass, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  stringbuilder_class_looked_up.store(true, std::memory_order_release);
  return klass;
}

}  // extern "C"
