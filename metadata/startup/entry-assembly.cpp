// The start-up services of the main thread and of threads entering managed
// code from native code: recording the entry assembly (first one wins, never
// in no-exec mode) and its AOT id, the apartment state of the calling thread, and the per-thread
// autorelease pool the core library opens when it declares one.
#include <stdint.h>
#include <string.h>

#include <atomic>

#include "metadata/diagnostics/runtime-services.h"
#include "metadata/image/image.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/reflection/type-resolve-event.h"
#include "metadata/services/startup-services.h"
#include "metadata/threads/thread-globals.h"
#include "metadata/types/class-queries.h"
#include "utils/assert-text.h"

namespace {

// CreateAutoreleasePool of the core library's AutoreleasePool class, looked
// up once; null when the class or the method is absent (no pool to open).
VexaMethod* create_pool_method() {
  static std::atomic<bool> looked_up{false};
  static std::atomic<VexaMethod*> cached{nullptr};
  if (looked_up.load(std::memory_order_acquire)) return cached.load(std::memory_order_acquire);
  VexaMethod* method = nullptr;
  if (VexaClass* pool_class = vexa_defaults.autoreleasepool_class) {
    VexaError error;
    error_init(&error);
    method = vexa_class_get_method_from_name_checked(pool_class, "CreateAutoreleasePool", 0, 0, &error);
    vexa_assert_text(is_ok(&error), "is_ok (error)");
  }
  cached.store(method, std::memory_order_release);
  looked_up.store(true, std::memory_order_release);
  return method;
}

}  // namespace

extern "C" {

void vexa_runtime_ensure_entry_assembly(VexaAssembly* assembly) {
  if (!assembly || vexa_runtime_get_no_exec()) return;
  vexa_runtime_record_entry_assembly(assembly);
}

char* vexa_runtime_get_aotid(void) {
  VexaAssembly* assembly = vexa_runtime_get_entry_assembly();
  if (!assembly || !assembly->image) return nullptr;
  static const uint8_t kZero[16] = {};
  const uint8_t* id = assembly->image->aot_id;
  if (memcmp(id, kZero, sizeof(kZero)) == 0) return nullptr;
  return vexa_guid_to_string(id);
}

void vexa_thread_set_apartment_state(uint8_t state) {
  if (VexaInternalThread* thread = vexa_thread_internal_current()) thread->apartment = state;
}

// Apartments have no meaning on this platform.
void vexa_thread_init_apartment_state(void) {}

void vexa_thread_init_from_native(void) {
  VexaMethod* method = create_pool_method();
  if (!method) return;
  VexaError error;
  error_init(&error);
  VexaObject* exc = nullptr;
  vexa_runtime_try_invoke(method, nullptr, nullptr, &exc, &error);
  vexa_error_cleanup(&error);
  if (VexaInternalThread* thread = vexa_thread_internal_current())
    thread->thread_flags |= VEXA_THREAD_FLAGS_AUTORELEASE_POOL;
}

}  // extern "C"
