// Recording wrappers over the real collector's entry points (see
// recording-collector.h), linked with -Wl,--wrap for each wrapped function
// (`recording_collector` in tests/metadata): each records, then the real
// function does the work, unless an allocation failure is due.
#include <atomic>
#include <mutex>

#include "tests/support/handle-ledger.h"
#include "tests/support/recording-collector.h"

extern "C" {
// With --wrap the linker resolves undefined references to a function f to __wrap_f, and __real_f
// to the collector's own f. Calls inside the object file that defines f are therefore not
// recorded. These declarations have C linkage, so the linker does not check them: each must keep
// the exact signature of the real function.
VexaGCHandle __real_vexa_gchandle_new_internal(VexaObject* obj, bool pinned);
VexaGCHandle __real_vexa_gchandle_new_weakref_internal(VexaObject* obj, bool track);
void __real_vexa_gchandle_free_internal(VexaGCHandle gchandle);
VexaObject* __real_vexa_gc_alloc_obj(VexaVTable* vtable, size_t size);
VexaObject* __real_vexa_gc_alloc_pinned_obj(VexaVTable* vtable, size_t size);
VexaObject* __real_vexa_gc_alloc_mature(VexaVTable* vtable, size_t size);
VexaObject* __real_vexa_gc_alloc_vector(VexaVTable* vtable, size_t size, uintptr_t max_length);
VexaObject* __real_vexa_gc_alloc_pinned_vector(VexaVTable* vtable, size_t size, uintptr_t max_length);
VexaObject* __real_vexa_gc_alloc_array(VexaVTable* vtable, size_t size, uintptr_t max_length, uintptr_t bounds_size);
VexaObject* __real_vexa_gc_alloc_string(VexaVTable* vtable, size_t size, int32_t len);
void __real_vexa_object_register_finalizer(VexaObject* obj);
void __real_vexa_gc_wbarrier_set_field_internal(VexaObject* obj, void* field_ptr, VexaObject* value);
void __real_vexa_gc_wbarrier_set_arrayref_internal(VexaObject* arr, void* slot_ptr, VexaObject* value);
void __real_vexa_gc_wbarrier_arrayref_copy_internal(void* dest_ptr, const void* src_ptr, int count);
void __real_vexa_gc_wbarrier_value_copy_internal(void* dest, const void* src, int count, VexaClass* klass);
void __real_vexa_gc_wbarrier_object_copy_internal(VexaObject* obj, VexaObject* src);
void __real_vexa_gc_wbarrier_generic_store_internal(void* ptr, VexaObject* value);
}

namespace {
using recording_collector::AllocKind;
using recording_collector::Barrier;
using recording_collector::HandleKind;
// Guards the allocation, finalizer and barrier logs and the two failure settings. It is not
// recursive, so it must not be held while a real collector function runs, which could come back
// into a wrapper.
std::mutex lock;
// The ledger and logs are allocated once and never destroyed, so a wrapped call made while the
// process exits still finds them alive.
auto& handles = *new HandleLedger<VexaGCHandle, HandleKind>();
auto& alloc_log = *new std::vector<recording_collector::Alloc>();
auto& finalizer_log = *new std::vector<VexaObject*>();
// Requests left until one fails; 0 means no failure is planned.
size_t fail_countdown = 0;
// Requests larger than this many bytes fail; 0 means no limit.
size_t fail_above = 0;
auto& barriers = *new std::vector<recording_collector::BarrierUse>();
std::atomic<size_t> stores{0};
std::atomic<bool> moving{true};

// A null handle is passed on but not entered, so a failed creation does not count as live.
VexaGCHandle record_handle(VexaGCHandle handle, HandleKind kind) {
  if (handle) handles.add(handle, kind);
  return handle;
}

// One logged request: null when a failure is due, else what `real` returns.
template <typename Real>
VexaObject* alloc(AllocKind kind, VexaVTable* vtable, size_t size, uintptr_t length, uintptr_t bounds_size,
                  Real&& real) {
  bool fail;
  {
    std::lock_guard<std::mutex> g(lock);
    // The size limit is tested first, so a request it refuses does not advance the countdown. A
    // countdown of 3 goes to 2, then 1, and the third request brings it to 0 and fails; at 0 it is
    // off again. The size limit stays in force until it is changed.
    fail = (fail_above != 0 && size > fail_above) || (fail_countdown != 0 && --fail_countdown == 0);
  }
  // A planned failure skips the real function altogether but is still logged, with a null object.
  // The lock is free during the call, so with several threads the log follows the order of
  // completion rather than of request.
  VexaObject* obj = fail ? nullptr : real();
  std::lock_guard<std::mutex> g(lock);
  alloc_log.push_back({kind, vtable, size, length, bounds_size, obj});
  return obj;
}

// Keeps the addresses, not the contents behind them. The wrappers call it before the real barrier,
// so an entry is present even if the real function does not return.
void log_barrier(Barrier kind, void* dest, const void* src, int count, VexaClass* klass) {
  std::lock_guard<std::mutex> g(lock);
  barriers.push_back({kind, dest, src, count, klass});
}
}  // namespace

namespace recording_collector {
size_t live_handles() { return handles.live(); }
size_t bad_frees() { return handles.bad_frees(); }
bool handle_kind(VexaGCHandle handle, HandleKind* kind) { return handles.find(handle, kind); }
// Refers to the live log and takes no lock. A new entry can move the vector's storage, so read it
// only while no other thread allocates.
const std::vector<Alloc>& allocations() { return alloc_log; }
// Passing 1 fails the next request, and 0 cancels a planned failure.
void fail_allocation(size_t nth) {
  std::lock_guard<std::mutex> g(lock);
  fail_countdown = nth;
}
void fail_allocations_above(size_t max_size) {
  std::lock_guard<std::mutex> g(lock);
  fail_above = max_size;
}
// Live and unlocked, like allocations(). An object registered twice appears twice.
const std::vector<VexaObject*>& finalizers() { return finalizer_log; }
const std::vector<BarrierUse>& barrier_log() { return barriers; }
// Leaves the count of generic stores alone; tests of barrier_stores() have to compare against an
// earlier reading.
void clear_barrier_log() {
  std::lock_guard<std::mutex> g(lock);
  barriers.clear();
}
size_t barrier_stores() { return stores.load(); }
void set_moving(bool on) { moving = on; }
}  // namespace recording_collector

extern "C" {
VexaGCHandle __wrap_vexa_gchandle_new_internal(VexaObject* obj, bool pinned) {
  return record_handle(__real_vexa_gchandle_new_internal(obj, pinned), pinned ? HandleKind::Pinned : HandleKind::Normal);
}
VexaGCHandle __wrap_vexa_gchandle_new_weakref_internal(VexaObject* obj, bool track) {
  return record_handle(__real_vexa_gchandle_new_weakref_internal(obj, track),
                       track ? HandleKind::WeakTrack : HandleKind::Weak);
}
// The ledger is updated first: after the real call the same handle value could be given out again
// and recorded by another thread, and this removal would then hit the new entry.
void __wrap_vexa_gchandle_free_internal(VexaGCHandle gchandle) {
  handles.free(gchandle);
  __real_vexa_gchandle_free_internal(gchandle);
}

// The allocation wrappers differ only in the kind and the lengths they log, with 0 where a length
// does not apply. The lambda delays the real call until alloc() has decided whether the request
// fails.
VexaObject* __wrap_vexa_gc_alloc_obj(VexaVTable* vtable, size_t size) {
  return alloc(AllocKind::Object, vtable, size, 0, 0, [&] { return __real_vexa_gc_alloc_obj(vtable, size); });
}
VexaObject* __wrap_vexa_gc_alloc_pinned_obj(VexaVTable* vtable, size_t size) {
  return alloc(AllocKind::Pinned, vtable, size, 0, 0, [&] { return __real_vexa_gc_alloc_pinned_obj(vtable, size); });
}
VexaObject* __wrap_vexa_gc_alloc_mature(VexaVTable* vtable, size_t size) {
  return alloc(AllocKind::Mature, vtable, size, 0, 0, [&] { return __real_vexa_gc_alloc_mature(vtable, size); });
}
VexaObject* __wrap_vexa_gc_alloc_vector(VexaVTable* vtable, size_t size, uintptr_t max_length) {
  return alloc(AllocKind::Vector, vtable, size, max_length, 0,
               [&] { return __real_vexa_gc_alloc_vector(vtable, size, max_length); });
}
VexaObject* __wrap_vexa_gc_alloc_pinned_vector(VexaVTable* vtable, size_t size, uintptr_t max_length) {
  return alloc(AllocKind::PinnedVector, vtable, size, max_length, 0,
               [&] { return __real_vexa_gc_alloc_pinned_vector(vtable, size, max_length); });
}
VexaObject* __wrap_vexa_gc_alloc_array(VexaVTable* vtable, size_t size, uintptr_t max_length, uintptr_t bounds_size) {
  return alloc(AllocKind::Array, vtable, size, max_length, bounds_size,
               [&] { return __real_vexa_gc_alloc_array(vtable, size, max_length, bounds_size); });
}
VexaObject* __wrap_vexa_gc_alloc_string(VexaVTable* vtable, size_t size, int32_t len) {
  // The signed length is widened for the log, so a negative one would show as a very large number.
  return alloc(AllocKind::String, vtable, size, (uintptr_t)len, 0,
               [&] { return __real_vexa_gc_alloc_string(vtable, size, len); });
}
void __wrap_vexa_object_register_finalizer(VexaObject* obj) {
  {
    // The scope ends the lock before the real function is called.
    std::lock_guard<std::mutex> g(lock);
    finalizer_log.push_back(obj);
  }
  __real_vexa_object_register_finalizer(obj);
}

void __wrap_vexa_gc_wbarrier_set_field_internal(VexaObject* obj, void* field_ptr, VexaObject* value) {
  // The source recorded is the stored reference itself, not the place it was read from, and the
  // object holding the field is not recorded.
  log_barrier(Barrier::SetField, field_ptr, value, 1, nullptr);
  __real_vexa_gc_wbarrier_set_field_internal(obj, field_ptr, value);
}
void __wrap_vexa_gc_wbarrier_set_arrayref_internal(VexaObject* arr, void* slot_ptr, VexaObject* value) {
  log_barrier(Barrier::SetArrayRef, slot_ptr, value, 1, nullptr);
  __real_vexa_gc_wbarrier_set_arrayref_internal(arr, slot_ptr, value);
}
void __wrap_vexa_gc_wbarrier_arrayref_copy_internal(void* dest_ptr, const void* src_ptr, int count) {
  log_barrier(Barrier::ArrayRefCopy, dest_ptr, src_ptr, count, nullptr);
  __real_vexa_gc_wbarrier_arrayref_copy_internal(dest_ptr, src_ptr, count);
}
void __wrap_vexa_gc_wbarrier_value_copy_internal(void* dest, const void* src, int count, VexaClass* klass) {
  // The one barrier that logs a class; the others pass null.
  log_barrier(Barrier::ValueCopy, dest, src, count, klass);
  __real_vexa_gc_wbarrier_value_copy_internal(dest, src, count, klass);
}
void __wrap_vexa_gc_wbarrier_object_copy_internal(VexaObject* obj, VexaObject* src) {
  log_barrier(Barrier::ObjectCopy, obj, src, 1, nullptr);
  __real_vexa_gc_wbarrier_object_copy_internal(obj, src);
}
void __wrap_vexa_gc_wbarrier_generic_store_internal(void* ptr, VexaObject* value) {
  // Generic stores are only counted, without an entry in the barrier log. The counter is atomic,
  // so this path takes no lock.
  stores++;
  __real_vexa_gc_wbarrier_generic_store_internal(ptr, value);
}
// Answers from the test's setting without asking the real collector. The setting starts as moving,
// so code that asks takes its moving-collector path unless a test calls set_moving(false).
int __wrap_vexa_gc_is_moving(void) { return moving.load() ? 1 : 0; }
}
