// Fake of the engine Parts and neighbours not built yet (see the header).
#include "fake-engine-seams.h"

#include <stdlib.h>
#include <string.h>

#include <map>
#include <set>

#include "mini/ir/compile-records.h"

#include "metadata/threads/interruption.h"
#include "mini/engine/engine-seams.h"
#include "mini/engine/jit-thread-state.h"
#include "mini/engine/jit-memory-manager.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"

namespace fake_engine_seams {
uint8_t card_table[16];
uint8_t nursery[16];
int nursery_bits = 22;
int64_t allocation_count;
int64_t clause_count;

namespace {
void* tagged(uintptr_t tag, const void* payload) { return reinterpret_cast<void*>(tag | (reinterpret_cast<uintptr_t>(payload) & ~kTagMask)); }
}  // namespace
}  // namespace fake_engine_seams

using namespace fake_engine_seams;

extern "C" {

// No native wrappers: a platform invoke or wrapped internal call fails to compile.
VexaMethod* vexa_marshal_get_native_wrapper(VexaMethod*, int, int) { return nullptr; }
// No delegate Invoke wrappers: a delegate that needs one fails its first invocation.
VexaMethod* vexa_marshal_get_delegate_invoke(VexaMethod*, VexaObject*) { return nullptr; }
VexaMethod* vexa_marshal_get_delegate_begin_invoke(VexaMethod*) { return nullptr; }
VexaMethod* vexa_marshal_get_delegate_end_invoke(VexaMethod*) { return nullptr; }
void* mini_method_get_rgctx(VexaMethod* method) { return tagged(kMethodRgctx, method); }
void* mini_get_gsharedvt_wrapper_for_sig(VexaMethodSignature* sig) { return tagged(kGsharedvtWrapper, sig); }
void* vexa_arch_get_seq_point_info(uint8_t* code) { return tagged(kSeqPointInfo, code); }
uint8_t* vexa_gc_get_card_table(int* shift_bits, uintptr_t* mask) {
  *shift_bits = 9;
  *mask = 0;
  return card_table;
}
uint8_t* vexa_gc_get_nursery(int* shift_bits, size_t* size) {
  *shift_bits = nursery_bits;
  *size = sizeof(nursery);
  return nursery;
}
void vexa_lldb_save_trampoline_info(void*) {}
// The threads room's request counter, which compiled code polls.
int32_t vexa_thread_interruption_request_flag = 0;
void* vexa_profiler_allocation_count_address(void) { return &allocation_count; }
void* vexa_profiler_clause_count_address(void) { return &clause_count; }
}

// Generic sharing: methods a test marks sharable compile shared; the shared
// form is the method itself.
namespace fake_engine_seams {
std::mutex sharable_lock;
std::set<VexaMethod*> sharable;
void set_sharable(VexaMethod* method, bool on) {
  std::lock_guard<std::mutex> guard(sharable_lock);
  if (on)
    sharable.insert(method);
  else
    sharable.erase(method);
}
}  // namespace fake_engine_seams

extern "C" {
int vexa_method_is_generic_sharable_full(VexaMethod* method, int, int, int) {
  std::lock_guard<std::mutex> guard(sharable_lock);
  return sharable.count(method) != 0;
}
int mini_class_generic_sharing_enabled(VexaClass*) { return 1; }
VexaMethod* mini_get_shared_method_full(VexaMethod* method, int, VexaError*) { return method; }
}

// Slot trampolines: the slot index tagged; the thread services record what
// they were asked.
namespace fake_engine_seams {
std::atomic<int> altstacks_set_up{0};
std::atomic<int> altstacks_freed{0};
std::atomic<int> native_attaches{0};
}  // namespace fake_engine_seams

extern "C" {
void vexa_setup_altstack(void*) { altstacks_set_up++; }
void vexa_free_altstack(void*) { altstacks_freed++; }
void vexa_thread_exit(void) { abort(); }
// Attaching runs the engine's attach callback, as the thread services do.
void vexa_thread_attach_external_native_thread(VexaDomain*, int) {
  native_attaches++;
  int stack_mark;
  vexa_thread_attach_cb(0, &stack_mark);
}
}

// Runtime-invoke wrappers: per target method a wrapper method record whose
// published body is the registered code.
namespace fake_engine_seams {
namespace {
std::mutex wrapper_lock;
std::map<VexaMethod*, void*>* wrapper_code;
std::map<VexaMethod*, VexaMethod*>* wrappers;
}  // namespace
void set_runtime_invoke_wrapper(VexaMethod* method, void* code) {
  std::lock_guard<std::mutex> guard(wrapper_lock);
  if (!wrapper_code)
    wrapper_code = new std::map<VexaMethod*, void*>();
  (*wrapper_code)[method] = code;
}
}  // namespace fake_engine_seams

extern "C" VexaMethod* vexa_marshal_get_runtime_invoke(VexaMethod* method, int) {
  std::lock_guard<std::mutex> guard(wrapper_lock);
  if (!wrapper_code || !wrapper_code->count(method))
    return nullptr;
  if (!wrappers)
    wrappers = new std::map<VexaMethod*, VexaMethod*>();
  VexaMethod*& wrapper = (*wrappers)[method];
  if (!wrapper) {
    wrapper = static_cast<VexaMethod*>(calloc(1, sizeof(VexaMethod)));
    wrapper->klass = method->klass;
    wrapper->name = "runtime_invoke";
    VexaJitMemoryManager* jit_mm = jit_mm_for(vexa_class_get_mem_manager(method->klass));
    auto* ji = static_cast<VexaJitInfo*>(mini_alloc_jinfo(jit_mm, (int)vexa_jit_info_size(0, 0, 0)));
    vexa_jit_info_init(ji, wrapper, (*wrapper_code)[method], 1, 0, 0, 0);
    mini_jit_code_hash_insert(jit_mm, ji);
  }
  return wrapper;
}

// Internal-call wrappers: the method a test registers for a record.
namespace fake_engine_seams {
namespace {
std::map<VexaJitICallInfo*, VexaMethod*>* icall_wrappers;
}  // namespace
void set_icall_wrapper(VexaJitICallInfo* callinfo, VexaMethod* wrapper) {
  std::lock_guard<std::mutex> guard(wrapper_lock);
  if (!icall_wrappers)
    icall_wrappers = new std::map<VexaJitICallInfo*, VexaMethod*>();
  (*icall_wrappers)[callinfo] = wrapper;
}
}  // namespace fake_engine_seams

extern "C" VexaMethod* vexa_marshal_get_icall_wrapper(VexaJitICallInfo* callinfo, int) {
  std::lock_guard<std::mutex> guard(wrapper_lock);
  if (!icall_wrappers || !icall_wrappers->count(callinfo))
    return nullptr;
  return (*icall_wrappers)[callinfo];
}
