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
// holds it. Waiting threads wait inside GC-safe regions.
//
// A constructor that throws fails its class: a TypeInitializationException
// with the thrown exception inside is stored in the class's memory manager
// (its GC-aware table keeps the object alive), and the thread that ran it,
// the threads that waited and every later request get that same object in
// their error, its trace cleared for each new throw. A class whose thread
// ended while running its constructor stores nothing: each request gets a new
// TypeInitializationException without an inner exception.
//
// An image with a module initialiser sends every first use of its classes
// through the class-init path of its "<Module>" type, so a thread waits while
// another runs the module initialiser and its failure is remembered.
#include "metadata/objects/type-initializer.h"

#include <pthread.h>
#include <string.h>

#include <atomic>

#include "metadata/loader/assembly.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/handles.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/types/method-queries.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/diagnostics/runtime-services.h"
#include "metadata/loader/type-system.h"
#include "utils/assert-text.h"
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

VexaOSMutex section;
GHashTable* lock_table;     // VexaVTable* -> VexaTypeInitLock*
GHashTable* blocked_table;  // thread id -> VexaTypeInitLock*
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

// The class's table of type-initialisation exceptions, or null (a
// collectible manager keeps none: its classes build a new one per request).
VexaGHashTable* exception_table(VexaMemoryManager* mm) {
  if (!mm) return nullptr;
  vexa_mem_manager_init_reflection_hashes(mm);
  return mm->type_init_exception_hash;
}

// Stores the class's TypeInitializationException under its manager's lock.
void store_exception(VexaClass* klass, VexaObjectHandle exc) {
  VexaMemoryManager* mm = vexa_class_get_mem_manager(klass);
  VexaGHashTable* table = exception_table(mm);
  if (!table) return;
  vexa_mem_manager_lock(mm);
  vexa_g_hash_table_insert(table, klass, vexa_handle_get(exc));
  vexa_mem_manager_unlock(mm);
}

// The exception of a failed class, its trace cleared: the stored one, else a
// new one without an inner exception (not stored); a null handle when it
// cannot be built. Threads that fail on one class share its stored object, so
// they clear its trace one at a time, under the manager's lock.
VexaObjectHandle failed_class_exception(VexaVTable* vt) {
  VexaClass* klass = vt->klass;
  char* name = class_full_name(klass);
  if (!vtable_failed(vt))
    vexaeg_g_error("Trying to get the init exception for a non-failed vtable of class %s", name);
  VexaMemoryManager* mm = vexa_class_get_mem_manager(klass);
  VexaObjectHandle exc = nullptr;
  if (VexaGHashTable* table = exception_table(mm)) {
    vexa_mem_manager_lock(mm);
    if (auto* stored = static_cast<VexaObject*>(vexa_g_hash_table_lookup(table, klass))) {
      exc = vexa_handle_new(stored, nullptr);
      vexa_exception_reset_trace(stored);
    }
    vexa_mem_manager_unlock(mm);
  }
  if (!exc) {
    VexaError error;
    exc = vexa_get_exception_type_initialization_handle(name, nullptr, &error);
    vexa_error_cleanup(&error);
  }
  vexaeg_g_free(name);
  return exc;
}

// Puts the failed class's exception in the error. Should no exception object
// be at hand, the error still names the failure.
void report_failure(VexaVTable* vt, VexaError* error) {
  VexaHandleFrame frame;
  VexaObjectHandle exc = failed_class_exception(vt);
  if (!VEXA_HANDLE_IS_NULL(exc)) {
    vexa_error_set_exception_instance(error, *exc);
  } else {
    char* name = class_full_name(vt->klass);
    vexa_error_set_generic_error(error, "System", "TypeInitializationException",
                                 "The type initializer for '%s' threw an exception.", name);
    vexaeg_g_free(name);
  }
}

bool is_type_init_exception_class(VexaClass* klass) {
  VexaAssembly* core = vexa_assembly_get_corlib();
  return core && m_class_get_image(klass) == core->image &&
         strcmp(m_class_get_name_space(klass), "System") == 0 &&
         strcmp(m_class_get_name(klass), "TypeInitializationException") == 0;
}

// Runs the constructor. A thrown exception (or an error the engine reports,
// as an exception) fails the class, with its TypeInitializationException
// stored before the failed bit is set, so that whoever sees the bit finds it.
// TypeInitializationException's own failure is not recorded.
void run_cctor(VexaVTable* vt, VexaMethod* cctor) {
  VexaClass* klass = vt->klass;
  char* name = class_full_name(klass);
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_TYPE, "Running class .cctor for %s from '%s'", name,
             m_class_get_image(klass)->name);
  vexaeg_g_free(name);  // nothing of this frame outlives a thread that ends inside the constructor
  // A mark popped by hand, not a handle frame: a thread that ends inside the
  // constructor may unwind this frame after its registration (and handle
  // stack) is gone, where a frame's end would pop a stack that no longer exists.
  HandleStackMark mark;
  vexa_stack_mark_record(nullptr, &mark);
  VexaError error;
  VexaObject* thrown = nullptr;
  vexa_threads_begin_abort_protected_block();
  vexa_runtime_try_invoke(cctor, nullptr, nullptr, &thrown, &error);
  vexa_threads_end_abort_protected_block();
  VexaObjectHandle exc = vexa_handle_new(thrown, nullptr);
  if (!thrown && !is_ok(&error))
    exc = vexa_error_convert_to_exception_handle(&error);  // releases the error
  else
    vexa_error_cleanup(&error);
  if (!VEXA_HANDLE_IS_NULL(exc) && !is_type_init_exception_class(klass)) {
    name = class_full_name(klass);
    VexaObjectHandle tie = vexa_get_exception_type_initialization_handle(name, exc, &error);
    vexaeg_g_free(name);
    vexa_assert_text(is_ok(&error), "is_ok (error)");
    store_exception(klass, tie);
    vexa_vtable_set_state(vt, VEXA_VTABLE_STATE_INIT_FAILED);
  }
  vexa_stack_mark_pop(nullptr, &mark);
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
  if (failed) report_failure(vt, error);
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

// Runs or waits for a class's initialiser, retaking the section at the top of
// each attempt: done or failed classes answer at once; the first thread
// creates the class's lock and runs the initialiser; the thread already
// running it (recursion) or one that would close a wait cycle proceeds; any
// other thread waits on the lock and tries again.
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
      report_failure(vt, error);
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
  lock_table = vexaeg_g_hash_table_new(vexaeg_g_direct_hash, vexaeg_g_direct_equal);
  blocked_table = vexaeg_g_hash_table_new(vexaeg_g_direct_hash, vexaeg_g_direct_equal);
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

}  // extern "C"
