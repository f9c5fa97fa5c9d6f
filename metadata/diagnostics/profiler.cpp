// The profiler interface (see profiler.h). The raise functions, listener
// counts and callback setters come from one event table
// (profiler-events.def). Profiler modules are found by name: an init symbol
// "vexa_profiler_init_NAME" in the main executable, else a library named
// "vexa-profiler-NAME" in the dynamic linker's search path. A module name
// that could make that library name a path ("/" or "..") is refused like a
// profiler that is not found, so "VEXA_PROFILE" cannot load an arbitrary file.
#include "metadata/diagnostics/profiler.h"

#include <errno.h>
#include <semaphore.h>
#include <string.h>

#include <mutex>

#include "eglib/glib.h"
#include "utils/dl.h"

// Keeps a lock-free, push-only list of profiler handles in one global state and fans each runtime
// event out to them. Loading runs a module's init function with the description text; a handle
// made by vexa_profiler_create joins the list, and its setters fill in callbacks and adjust the
// listener counts. Raise functions stay silent until vexa_profiler_started sets the start-up flag,
// then walk the list from the newest handle to the oldest. The instrumentation and coverage
// queries walk the same list but don't look at that flag. The coverage table is guarded by a
// mutex, while handles, callbacks and counts are atomics.
VexaProfilerState vexa_profiler_state;

namespace {

// The legacy profiler of the Objective-C bridge.
struct LegacyProfiler {
  VexaProfilerHandle* handle;
  void* client;
  void* second;
  void* unused[2];
  std::atomic<VexaLegacyProfileGCFunc> gc_event;
  std::atomic<VexaLegacyProfileGCResizeFunc> gc_heap_resize;
};
// Set by vexa_profiler_install and asserted by vexa_profiler_install_gc, so the install call has
// to come first. A second install makes later GC registrations go to the newer record.
LegacyProfiler* current;

bool find_and_start(VexaDl* module, const char* name, const char* desc);

// The coverage mutex and the sampling semaphore are made once, at the
// start-up notice or at their first use, whichever comes first; they live for
// the life of the process, since coverage records and the sampler may be
// used until it ends.
void init_state_primitives() {
  // call_once also makes concurrent callers wait until the first has finished, so no thread can
  // lock the mutex or wait on the semaphore while it is half made.
  static std::once_flag once;
  std::call_once(once, [] {
    vexa_os_mutex_init(&vexa_profiler_state.coverage_mutex);
    vexa_os_sem_init(&vexa_profiler_state.sampling_semaphore, 0);
  });
}

// The acquire load pairs with the release exchange in vexa_profiler_create: whoever sees a handle
// also sees its prof and next fields filled in.
VexaProfilerHandle* first_handle() { return vexa_profiler_state.profilers.load(std::memory_order_acquire); }
VexaProfilerHandle* next_handle(VexaProfilerHandle* h) { return h->next.load(std::memory_order_acquire); }

// Makes a callback word point at cb and keeps the event's listener count.
template <typename Callback>
void update_callback(std::atomic<Callback>* word, Callback cb, std::atomic<int32_t>* count) {
  // The exchange returns the previous callback atomically, so two racing setters can't both count
  // the same old one. Null to cb adds 1, cb to null subtracts 1, and replacing one callback by
  // another nets 0.
  Callback old = word->exchange(cb, std::memory_order_acq_rel);
  if (old)
    count->fetch_sub(1, std::memory_order_acq_rel);
  if (cb)
    count->fetch_add(1, std::memory_order_acq_rel);
}

// The VexaProfiler data passed back is the LegacyProfiler that vexa_profiler_install registered,
// hence the cast. The function is called without a null test, so gc_event must hold one while this
// callback is registered.
void gc_event_cb(VexaProfiler* prof, uint32_t event, uint32_t generation, uint32_t is_serial) {
  auto* legacy = reinterpret_cast<LegacyProfiler*>(prof);
  legacy->gc_event.load(std::memory_order_acquire)(legacy->client, event, generation, is_serial);
}

void gc_resize_cb(VexaProfiler* prof, uintptr_t size) {
  auto* legacy = reinterpret_cast<LegacyProfiler*>(prof);
  legacy->gc_heap_resize.load(std::memory_order_acquire)(legacy->client, (int64_t)size);
}

// Modules whose profiler was started stay open for the life of the process.
std::atomic<VexaDl*> kept_modules[16];

// Looks for the profiler's init function in a module and calls it; the module
// is closed again when it has none.
bool load_profiler(VexaDl* module, const char* name, const char* desc) {
  bool found = find_and_start(module, name, desc);
  if (!found) {
    vexa_dl_close(module);
    return false;
  }
  for (auto& slot : kept_modules) {
    // Reset for each slot, because a failed exchange overwrites it with the slot's current
    // occupant. If all 16 slots are taken the module still stays open; only its pointer goes
    // unrecorded.
    VexaDl* empty = nullptr;
    if (slot.compare_exchange_strong(empty, module))
      break;
  }
  return true;
}

// Returns true only once the init function has been called. A module that exports the old startup
// symbol is turned down before its new-style symbol is even looked up, and the caller then closes
// it.
bool find_and_start(VexaDl* module, const char* name, const char* desc) {
  VexaError error;
  error_init(&error);
  void* old_init = vexa_dl_symbol(module, "vexa_profiler_startup", &error);
  vexa_error_cleanup(&error);
  if (old_init) {
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_PROFILER,
               "Found old-style startup symbol '%s' for the '%s' profiler; it has not been migrated to the new API.",
               "vexa_profiler_startup", name);
    return false;
  }
  char* symbol = vexaeg_g_strdup_printf("vexa_profiler_init_%s", name);
  error_init(&error);
  auto init = reinterpret_cast<void (*)(const char*)>(vexa_dl_symbol(module, symbol, &error));
  vexa_error_cleanup(&error);
  vexaeg_g_free(symbol);
  if (!init)
    return false;
  // The init function receives the whole description, name included, such as "log:report" rather
  // than just "report".
  init(desc);
  return true;
}

bool load_profiler_from_executable(const char* name, const char* desc) {
  VexaError error;
  error_init(&error);
  VexaDl* module = vexa_dl_open(nullptr, 0, &error);
  if (!module) {
    const char* message = vexa_error_get_message(&error);
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_PROFILER, "Could not open main executable: %s", message ? message : "");
    vexa_error_cleanup(&error);
    return false;
  }
  return load_profiler(module, name, desc);
}

bool load_profiler_from_library(const char* name, const char* libname, const char* desc) {
  // A name that would turn the library name into a path is refused.
  if (strchr(name, '/') || strstr(name, ".."))
    return false;
  // Holds the search position between calls of vexa_dl_build_path; the loop ends when that returns
  // null.
  int iter = 0;
  while (char* path = vexa_dl_build_path(nullptr, libname, &iter)) {
    VexaError error;
    error_init(&error);
    VexaDl* module = vexa_dl_open(path, VEXA_DL_LAZY, &error);
    if (module) {
      vexaeg_g_free(path);
      // The first candidate that opens settles the search: if it has no usable init function, the
      // result is false and later candidates aren't tried.
      return load_profiler(module, name, desc);
    }
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_PROFILER, "Could not open from directory \"%s\": %s", path,
               vexa_error_get_message(&error) ? vexa_error_get_message(&error) : "");
    vexa_error_cleanup(&error);
    vexaeg_g_free(path);
  }
  return false;
}

}  // namespace

extern "C" {

// Splits the description at its first colon. Null or "default" becomes "log:report", which gives
// the name "log", the library "vexa-profiler-log" and the init symbol "vexa_profiler_init_log".
// The executable is tried first, and a profiler found there keeps the library search from running.
// Failure is only logged, as nothing is returned to the caller.
void vexa_profiler_load(const char* desc) {
  if (!desc || strcmp(desc, "default") == 0)
    desc = "log:report";
  const char* colon = strchr(desc, ':');
  char* name = colon ? vexaeg_g_strndup(desc, (size_t)(colon - desc)) : vexaeg_g_strdup(desc);
  char* libname = vexaeg_g_strdup_printf("vexa-profiler-%s", name);
  if (!load_profiler_from_executable(name, desc) && !load_profiler_from_library(name, libname, desc))
    vexa_trace(G_LOG_LEVEL_CRITICAL, VEXA_TRACE_PROFILER,
               "The '%s' profiler wasn't found in the main executable nor could it be loaded from '%s'.", name,
               libname);
  vexaeg_g_free(name);
  vexaeg_g_free(libname);
}

void vexa_profiler_started(void) {
  // Made before the flag is published, so a thread that sees start-up done also sees the mutex and
  // semaphore ready.
  init_state_primitives();
  vexa_profiler_state.startup_done.store(1, std::memory_order_release);
}

// The handle starts zeroed, so it has no callbacks and is skipped by each walk until a setter
// runs.
VexaProfilerHandle* vexa_profiler_create(VexaProfiler* prof) {
  auto* handle = static_cast<VexaProfilerHandle*>(vexaeg_malloc0(sizeof(VexaProfilerHandle)));
  handle->prof = prof;
  VexaProfilerHandle* head = vexa_profiler_state.profilers.load(std::memory_order_relaxed);
  // A failed exchange reloads head, so next must be stored again in every round; otherwise handles
  // pushed meanwhile would drop off the list. With A at the head, adding B gives B -> A.
  do
    handle->next.store(head, std::memory_order_relaxed);
  while (!vexa_profiler_state.profilers.compare_exchange_weak(head, handle, std::memory_order_release,
                                                              std::memory_order_relaxed));
  return handle;
}

void vexa_profiler_set_coverage_filter_callback(VexaProfilerHandle* handle, VexaProfilerCoverageFilterCallback cb) {
  handle->coverage_filter.store(cb, std::memory_order_release);
}

void vexa_profiler_set_call_instrumentation_filter_callback(VexaProfilerHandle* handle,
                                                            VexaProfilerCallInstrumentationFilterCallback cb) {
  handle->call_instrumentation_filter.store(cb, std::memory_order_release);
}

#define VEXA_PROFILER_PARAMS(...) __VA_ARGS__
// Expands to a setter and a raise function per event. Raise loads each callback once into a local,
// so clearing it concurrently can't turn it null between the test and the call. __VA_OPT__ drops
// the comma for events without arguments.
#define VEXA_PROFILER_EVENT(word, name, params, ...)                                                          \
  void vexa_profiler_set_##name##_callback(VexaProfilerHandle* handle, VexaProfiler_##name##_Callback cb) {   \
    update_callback(&handle->name##_cb, cb, &vexa_profiler_state.name##_count);                              \
  }                                                                                                          \
  void vexa_profiler_raise_##name params {                                                                   \
    if (!vexa_profiler_state.startup_done.load(std::memory_order_acquire))                                  \
      return;                                                                                                \
    for (VexaProfilerHandle* h = first_handle(); h; h = next_handle(h))                                      \
      if (VexaProfiler_##name##_Callback cb = h->name##_cb.load(std::memory_order_acquire))                  \
        cb(h->prof __VA_OPT__(, ) __VA_ARGS__);                                                              \
  }
// Words without an event get no functions here, though the header still reserves their slots in
// the handle and the counts.
#define VEXA_PROFILER_NO_EVENT(word)
#include "metadata/diagnostics/profiler-events.def"
#undef VEXA_PROFILER_EVENT
#undef VEXA_PROFILER_NO_EVENT

void vexa_profiler_install(void* client, void* second) {
  auto* legacy = static_cast<LegacyProfiler*>(vexaeg_malloc0(sizeof(LegacyProfiler)));
  current = legacy;
  legacy->handle = vexa_profiler_create(reinterpret_cast<VexaProfiler*>(legacy));
  legacy->client = client;
  legacy->second = second;
}

void vexa_profiler_install_gc(VexaLegacyProfileGCFunc callback, VexaLegacyProfileGCResizeFunc heap_resize_callback) {
  vexa_assert(current);
  // The client's functions are stored before the callbacks are registered, since gc_event_cb and
  // gc_resize_cb call them as soon as an event arrives.
  current->gc_event.store(callback, std::memory_order_release);
  current->gc_heap_resize.store(heap_resize_callback, std::memory_order_release);
  if (callback)
    vexa_profiler_set_gc_event_callback(current->handle, gc_event_cb);
  if (heap_resize_callback)
    vexa_profiler_set_gc_resize_callback(current->handle, gc_resize_cb);
}

// The result is the union of what the filters ask for: answers of 1 and 4 give 5. No filter means
// 0.
uint32_t vexa_profiler_get_call_instrumentation_flags(VexaMethod* method) {
  uint32_t flags = 0;
  for (VexaProfilerHandle* h = first_handle(); h; h = next_handle(h))
    if (auto cb = h->call_instrumentation_filter.load(std::memory_order_acquire))
      flags |= cb(h->prof, method);
  return flags;
}

// One accepting filter is enough, but the walk doesn't stop there, so each installed filter is
// asked about the method.
int vexa_profiler_coverage_instrumentation_enabled(VexaMethod* method) {
  int enabled = 0;
  for (VexaProfilerHandle* h = first_handle(); h; h = next_handle(h))
    if (auto cb = h->coverage_filter.load(std::memory_order_acquire))
      enabled |= cb(h->prof, method) ? 1 : 0;
  return enabled;
}

void* vexa_profiler_coverage_alloc(VexaMethod* method, uint32_t entries) {
  if (!vexa_profiler_state.code_coverage || !first_handle() || !vexa_profiler_coverage_instrumentation_enabled(method))
    return nullptr;
  init_state_primitives();
  vexa::OSMutexGuard lock(&vexa_profiler_state.coverage_mutex);
  // An 8-byte header plus 16 zeroed bytes per entry, so 3 entries take 56 bytes. Widening entries
  // first keeps the product from wrapping at 32 bits.
  auto* record = static_cast<uint32_t*>(vexaeg_malloc0(8 + (size_t)entries * 16));
  record[0] = entries;
  // The table is created on first use, under the lock. Null hash and equality functions mean
  // methods are keyed by pointer identity.
  if (!vexa_profiler_state.coverage_hash)
    vexa_profiler_state.coverage_hash = vexaeg_g_hash_table_new(nullptr, nullptr);
  vexaeg_g_hash_table_replace(static_cast<GHashTable*>(vexa_profiler_state.coverage_hash), method, record);
  return record;
}

// Mode and frequency are filled in for any handle, and either pointer may be null; the return
// value tells whether this handle owns sampling.
int vexa_profiler_get_sample_mode(VexaProfilerHandle* handle, int32_t* mode, uint32_t* frequency) {
  if (mode)
    *mode = vexa_profiler_state.sample_mode;
  if (frequency)
    *frequency = vexa_profiler_state.sample_freq;
  return vexa_profiler_state.sampling_owner == handle;
}

int vexa_profiler_sampling_enabled(void) { return vexa_profiler_state.sampling_owner != nullptr; }

void vexa_profiler_sampling_thread_wait(void) {
  init_state_primitives();
  // A post made before the wait is kept in the semaphore's count, so that wake-up isn't lost. An
  // interrupting signal (EINTR) just restarts the wait.
  while (sem_wait(&vexa_profiler_state.sampling_semaphore) != 0) {
    if (errno != EINTR)
      vexaeg_g_error("%s: semaphore_wait failed with error %d", __func__, errno);
  }
}

void vexa_profiler_sampling_thread_post(void) {
  init_state_primitives();
  sem_post(&vexa_profiler_state.sampling_semaphore);
}
}

// Relaxed loads suffice because the count is only a hint: the raise functions load each callback
// again with acquire and skip null ones. An unknown kind counts as having no listeners.
bool vexa_profiler_gc_listens(int kind) {
  switch (kind) {
    case VEXA_PROFILER_GC_EVENTS:
      return vexa_profiler_state.gc_event_count.load(std::memory_order_relaxed) != 0;
    case VEXA_PROFILER_GC_MOVES:
      return vexa_profiler_state.gc_moves_count.load(std::memory_order_relaxed) != 0;
    case VEXA_PROFILER_GC_RESIZE:
      return vexa_profiler_state.gc_resize_count.load(std::memory_order_relaxed) != 0;
    case VEXA_PROFILER_GC_ROOTS:
      return vexa_profiler_state.gc_roots_count.load(std::memory_order_relaxed) != 0;
    case VEXA_PROFILER_GC_ROOT_REGISTER:
      return vexa_profiler_state.gc_root_register_count.load(std::memory_order_relaxed) != 0;
    default:
      return false;
  }
}
