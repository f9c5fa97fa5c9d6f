// Type initialisers.
//
// A class's constructor runs on the first thread that asks for the class.
// While it runs, a lock record in the lock table (keyed by runtime vtable)
// names that thread; other threads count themselves on the record, note in
// the blocked-thread table what they wait for, and wait on the record's
// condition in 500 ms slices, re-examining everything after each slice. Before
// waiting, a thread follows the chain "thread T waits on a lock initialised by
// thread U" and, when the chain comes back to itself, proceeds as though the
// class were initialised: two constructors touching each other's classes on
// two threads cannot deadlock. The running thread may re-enter its own class.
//
// The section (one recursive mutex) orders every change of the two tables and
// of the vtable's initialised byte and failed bit; a running constructor never
// holds it. Waiting threads wait inside GC-safe regions. A constructor that throws, or a thread that ends while running
// one, marks the class failed; every later request gets a
// TypeInitializationException for the class in its error. The thrown
// exception is kept per class, held by a GC handle, as the failure's inner
// exception.
//
// An image with a module initialiser sends every first use of its classes
// through the class-init path of its "<Module>" type, so a thread waits while
// another runs the module initialiser and its failure is remembered.
#include "metadata/type-initializer.h"

#include <pthread.h>
#include <string.h>

#include <atomic>

#include "metadata/assembly.h"
#include "metadata/class-internals.h"
#include "metadata/class-record.h"
#include "metadata/method-queries.h"
#include "metadata/runtime-callbacks.h"
#include "metadata/type-system.h"
#include "utils/collector-services.h"
#include "utils/os-mutex.h"
#include "utils/suspend-policy.h"

namespace {

constexpr uint32_t kWaitSliceMs = 500;

struct VexaTypeInitLock {
  uintptr_t initializing_tid;
  int32_t waiting_count;  // the initialising thread plus each waiter; under the section
  int32_t done;           // under `mutex`
  VexaOSMutex mutex;
  VexaOSCond cond;
};

// A failed class's inner exception (null when its thread ended).
struct StoredFailure {
  VexaGCHandle inner;
};

VexaOSMutex section;
GHashTable* lock_table;     // VexaVTable* -> VexaTypeInitLock*
GHashTable* blocked_table;  // thread id -> VexaTypeInitLock*
VexaOSMutex failures_lock;
GHashTable* failures;  // VexaClass* -> StoredFailure*
std::atomic<int> init_state{0};  // 0 not started, 1 starting, 2 ready

uintptr_t current_tid() { return (uintptr_t)pthread_self(); }
void* key_of(uintptr_t tid) { return reinterpret_cast<void*>(tid); }

void ensure_init() {
  if (init_state.load(std::memory_order_acquire) != 2) vexa_type_initialization_init();
}

bool vtable_initialized(VexaVTable* vt) { return __atomic_load_n(&vt->initialized, __ATOMIC_ACQUIRE) != 0; }
void set_initialized(VexaVTable* vt) { __atomic_store_n(&vt->initialized, (uint8_t)1, __ATOMIC_RELEASE); }
bool vtable_failed(VexaVTable* vt) { return (vexa_vtable_get_state(vt) & VEXA_VTABLE_STATE_INIT_FAILED) != 0; }

// "Ns.Name", or "Name" without a namespace.
char* class_full_name(VexaClass* klass) {
  const char* ns = m_class_get_name_space(klass);
  if (ns && *ns) return vexaeg_g_strdup_printf("%s.%s", ns, m_class_get_name(klass));
  return vexaeg_g_strdup(m_class_get_name(klass));
}

void set_type_init_error(VexaClass* klass, VexaError* error) {
  char* name = class_full_name(klass);
  vexa_error_set_generic_error(error, "System", "TypeInitializationException",
                               "The type initializer for '%s' threw an exception.", name);
  vexaeg_g_free(name);
}

void store_failure(VexaClass* klass, VexaObject* inner) {
  auto* failure = vexaeg_new0(StoredFailure, 1);
  failure->inner = inner ? vexa_gchandle_new_internal(inner, false) : nullptr;
  vexa_os_mutex_lock(&failures_lock);
  if (!vexaeg_g_hash_table_lookup(failures, klass)) {
    vexaeg_g_hash_table_insert(failures, klass, failure);
    failure = nullptr;
  }
  vexa_os_mutex_unlock(&failures_lock);
  if (failure) {
    if (failure->inner) vexa_gchandle_free_internal(failure->inner);
    vexaeg_g_free(failure);
  }
}

bool is_type_init_exception_class(VexaClass* klass) {
  VexaAssembly* core = vexa_assembly_get_corlib();
  return core && m_class_get_image(klass) == core->image &&
         strcmp(m_class_get_name_space(klass), "System") == 0 &&
         strcmp(m_class_get_name(klass), "TypeInitializationException") == 0;
}

// Runs the constructor; a thrown exception (or an error the engine reports) fails the class.
void run_cctor(VexaVTable* vt, VexaMethod* cctor) {
  VexaClass* klass = vt->klass;
  char* name = class_full_name(klass);
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_TYPE, "Running class .cctor for %s from '%s'", name,
             m_class_get_image(klass)->name);
  vexaeg_g_free(name);
  VexaError error;
  error_init(&error);
  VexaObject* exc = nullptr;
  auto invoke = vexa_get_runtime_callbacks()->runtime_invoke;
  bool failed;
  if (invoke) {
    invoke(cctor, nullptr, nullptr, &exc, &error);
    failed = exc != nullptr || !is_ok(&error);
  } else {
    failed = true;  // no execution engine to run it
  }
  vexa_error_cleanup(&error);
  if (failed && !is_type_init_exception_class(klass)) {
    vexa_vtable_set_state(vt, VEXA_VTABLE_STATE_INIT_FAILED);
    store_failure(klass, exc);
  }
}

void drop_count_locked(VexaVTable* vt, VexaTypeInitLock* lock) {
  if (--lock->waiting_count > 0) return;
  vexaeg_g_hash_table_remove(lock_table, vt);
  vexa_os_mutex_destroy(&lock->mutex);
  vexa_os_cond_destroy(&lock->cond);
  vexaeg_g_free(lock);
}

void mark_done(VexaTypeInitLock* lock) {
  vexa_os_mutex_lock(&lock->mutex);
  lock->done = 1;
  vexa_os_cond_broadcast(&lock->cond);
  vexa_os_mutex_unlock(&lock->mutex);
}

// Finishing (section held): drop this thread's count, record success, report the outcome.
bool finish_locked(VexaVTable* vt, VexaTypeInitLock* lock, bool ran, VexaError* error) {
  drop_count_locked(vt, lock);
  if (ran && !vtable_failed(vt)) set_initialized(vt);
  bool failed = vtable_failed(vt);
  vexa_os_mutex_unlock(&section);
  if (failed) set_type_init_error(vt->klass, error);
  return !failed;
}

enum class WaitOutcome { kDone, kRetry };

// Waits one slice for the lock's constructor (section not held), inside a
// GC-safe region: a collection need not wait for a thread that waits here.
WaitOutcome wait_slice(VexaTypeInitLock* lock) {
  bool done;
  VEXA_ENTER_GC_SAFE;
  vexa_os_mutex_lock(&lock->mutex);
  if (!lock->done) vexa_os_cond_timedwait(&lock->cond, &lock->mutex, kWaitSliceMs);
  done = lock->done != 0;
  vexa_os_mutex_unlock(&lock->mutex);
  VEXA_EXIT_GC_SAFE;
  return done ? WaitOutcome::kDone : WaitOutcome::kRetry;
}

enum class ChainOutcome { kWait, kWaitUnrecorded, kProceed };

// Follows "waits on a lock initialised by" from the lock's thread; a chain
// back to this thread is a cycle. Section held.
ChainOutcome follow_chain(VexaTypeInitLock* lock, uintptr_t self) {
  uintptr_t tid = lock->initializing_tid;
  // Each recorded waiter appears at most once on a chain.
  for (uint32_t steps = vexaeg_g_hash_table_size(blocked_table) + 1; steps > 0; steps--) {
    auto* waited = static_cast<VexaTypeInitLock*>(vexaeg_g_hash_table_lookup(blocked_table, key_of(tid)));
    if (!waited) return ChainOutcome::kWait;
    if (waited->initializing_tid == self) {
      vexa_os_mutex_lock(&waited->mutex);
      bool done = waited->done != 0;
      vexa_os_mutex_unlock(&waited->mutex);
      return done ? ChainOutcome::kWaitUnrecorded : ChainOutcome::kProceed;
    }
    tid = waited->initializing_tid;
  }
  return ChainOutcome::kWait;
}

void trace_deadlock(VexaClass* klass) {
  char* name = class_full_name(klass);
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_TYPE, "Detected deadlock for class .cctor for %s from '%s'", name,
             m_class_get_image(klass)->name);
  vexaeg_g_free(name);
}

// Steps 4 to 9 with the section taken at the top of each attempt.
bool init_with_section(VexaVTable* vt, VexaMethod* cctor, VexaError* error) {
  const uintptr_t self = current_tid();
  for (;;) {
    vexa_os_mutex_lock(&section);
    if (vtable_initialized(vt)) {
      vexa_os_mutex_unlock(&section);
      return true;
    }
    if (vtable_failed(vt)) {
      vexa_os_mutex_unlock(&section);
      set_type_init_error(vt->klass, error);
      return false;
    }
    auto* lock = static_cast<VexaTypeInitLock*>(vexaeg_g_hash_table_lookup(lock_table, vt));
    if (!lock) {
      lock = vexaeg_new0(VexaTypeInitLock, 1);
      lock->initializing_tid = self;
      lock->waiting_count = 1;
      vexa_os_mutex_init_recursive(&lock->mutex);
      vexa_os_cond_init(&lock->cond);
      vexaeg_g_hash_table_insert(lock_table, vt, lock);
      vexa_os_mutex_unlock(&section);
      run_cctor(vt, cctor);
      mark_done(lock);
      vexa_os_mutex_lock(&section);
      return finish_locked(vt, lock, true, error);
    }
    if (lock->initializing_tid == self) {
      vexa_os_mutex_unlock(&section);
      return true;
    }
    ChainOutcome chain = follow_chain(lock, self);
    if (chain == ChainOutcome::kProceed) {
      trace_deadlock(vt->klass);
      vexa_os_mutex_unlock(&section);
      return true;
    }
    lock->waiting_count++;
    bool recorded = chain == ChainOutcome::kWait;
    if (recorded) vexaeg_g_hash_table_insert(blocked_table, key_of(self), lock);
    vexa_os_mutex_unlock(&section);

    WaitOutcome outcome = wait_slice(lock);
    vexa_os_mutex_lock(&section);
    if (recorded) vexaeg_g_hash_table_remove(blocked_table, key_of(self));
    if (outcome == WaitOutcome::kDone) return finish_locked(vt, lock, false, error);
    drop_count_locked(vt, lock);
    vexa_os_mutex_unlock(&section);
  }
}

bool is_module_type(VexaClass* klass) { return klass->type_token == 0x02000001u; }

// The image's module-initialiser flags are read and set under the section.
bool module_cctor_present(VexaImage* image) {
  vexa_os_mutex_lock(&section);
  if (!image->module_cctor_checked) vexa_image_check_for_module_cctor(image);
  bool present = image->module_cctor_present != 0;
  vexa_os_mutex_unlock(&section);
  return present;
}

// Gives up a constructor the ending thread runs; true to remove its entry. Section held.
bool give_up_lock(void* key, void* value, void* user_data) {
  auto* vt = static_cast<VexaVTable*>(key);
  auto* lock = static_cast<VexaTypeInitLock*>(value);
  if (lock->initializing_tid != *static_cast<uintptr_t*>(user_data)) return false;
  vexa_os_mutex_lock(&lock->mutex);
  bool was_done = lock->done != 0;
  if (!was_done) {
    lock->done = 1;
    vexa_vtable_set_state(vt, VEXA_VTABLE_STATE_INIT_FAILED);
    vexa_os_cond_broadcast(&lock->cond);
  }
  vexa_os_mutex_unlock(&lock->mutex);
  if (was_done) return false;
  store_failure(vt->klass, nullptr);
  if (--lock->waiting_count > 0) return false;
  vexa_os_mutex_destroy(&lock->mutex);
  vexa_os_cond_destroy(&lock->cond);
  vexaeg_g_free(lock);
  return true;
}

}  // namespace

extern "C" {

void vexa_type_initialization_init(void) {
  int expected = 0;
  if (!init_state.compare_exchange_strong(expected, 1)) {
    while (init_state.load(std::memory_order_acquire) != 2) {
    }
    return;
  }
  vexa_os_mutex_init_recursive(&section);
  vexa_os_mutex_init(&failures_lock);
  lock_table = vexaeg_g_hash_table_new(vexaeg_g_direct_hash, vexaeg_g_direct_equal);
  blocked_table = vexaeg_g_hash_table_new(vexaeg_g_direct_hash, vexaeg_g_direct_equal);
  failures = vexaeg_g_hash_table_new(vexaeg_g_direct_hash, vexaeg_g_direct_equal);
  init_state.store(2, std::memory_order_release);
}

uintptr_t vexa_type_init_current_thread_id(void) { return current_tid(); }

bool vexa_runtime_run_module_cctor(VexaImage* image, VexaError* error) {
  error_init(error);
  ensure_init();
  if (!module_cctor_present(image)) return true;
  VexaClass* module_class = vexa_class_get_checked(image, 0x02000001u, error);
  if (!module_class) return false;
  VexaVTable* vt = vexa_class_vtable_checked(module_class, error);
  if (!vt) return false;
  if (vtable_initialized(vt)) return true;
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_TYPE, "Running module .cctor for '%s'", image->name);
  return vexa_runtime_class_init_full(vt, error);
}

bool vexa_runtime_class_init_full(VexaVTable* vt, VexaError* error) {
  error_init(error);
  if (vtable_initialized(vt)) return true;
  ensure_init();
  VexaClass* klass = vt->klass;
  if (!is_module_type(klass) && !vexa_runtime_run_module_cctor(m_class_get_image(klass), error)) return false;
  VexaMethod* cctor = vexa_class_get_cctor(klass);
  if (!cctor) {
    set_initialized(vt);
    return true;
  }
  return init_with_section(vt, cctor, error);
}

void vexa_release_type_locks(uintptr_t native_thread_id) {
  if (init_state.load(std::memory_order_acquire) != 2) return;
  vexa_os_mutex_lock(&section);
  vexaeg_g_hash_table_foreach_remove(lock_table, give_up_lock, &native_thread_id);
  vexa_os_mutex_unlock(&section);
}

VexaObject* vexa_type_init_stored_inner_exception(VexaVTable* vt) {
  if (!vtable_failed(vt) || init_state.load(std::memory_order_acquire) != 2) return nullptr;
  vexa_os_mutex_lock(&failures_lock);
  auto* failure = static_cast<StoredFailure*>(vexaeg_g_hash_table_lookup(failures, vt->klass));
  VexaObject* inner = failure && failure->inner ? vexa_gchandle_get_target_internal(failure->inner) : nullptr;
  vexa_os_mutex_unlock(&failures_lock);
  return inner;
}

}  // extern "C"
