// Fake of the engine Parts and neighbours not built yet (see the header).
#include "fake-engine-seams.h"

#include <stdlib.h>
#include <string.h>

#include <map>
#include <set>

#include "mini/engine/gshare/generic-sharing.h"
#include "mini/engine/gshare/rgctx.h"
#include "mini/ir/compile-records.h"

#include "metadata/diagnostics/profiler.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/amd64/arch-services.h"
#include "mini/engine/frames/altstack.h"
#include "mini/engine/gshare/gsharedvt-wrappers.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "sgen/sgen-public.h"

namespace fake_engine_seams {
uint8_t card_table[16];
uint8_t nursery[16];
int nursery_bits = 22;
int64_t allocation_count;
int64_t clause_count;

namespace {
// Clears the payload's bits under kTagMask and puts the tag there, so one value tells which
// service answered and for which argument. The result is a marker to compare, not an address to
// dereference.
void* tagged(uintptr_t tag, const void* payload) { return reinterpret_cast<void*>(tag | (reinterpret_cast<uintptr_t>(payload) & ~kTagMask)); }
}  // namespace
}  // namespace fake_engine_seams

using namespace fake_engine_seams;

extern "C" {

void* mini_method_get_rgctx(VexaMethod* method) { return tagged(kMethodRgctx, method); }
void* mini_get_gsharedvt_wrapper_for_sig(VexaMethodSignature* sig) { return tagged(kGsharedvtWrapper, sig); }
void* vexa_arch_get_seq_point_info(uint8_t* code) { return tagged(kSeqPointInfo, code); }
// A shift of 9 gives one card per 512 bytes, so the 16 entries span 8192 bytes.
uint8_t* vexa_gc_get_card_table(int* shift_bits, uintptr_t* mask) {
  *shift_bits = 9;
  *mask = 0;
  return card_table;
}
// The reported size is that of the 16-byte array and does not follow nursery_bits, which a test
// may set separately (22 would mean 4 MiB).
uint8_t* vexa_gc_get_nursery(int* shift_bits, size_t* size) {
  *shift_bits = nursery_bits;
  *size = sizeof(nursery);
  return nursery;
}
void* vexa_profiler_allocation_count_address(void) { return &allocation_count; }
void* vexa_profiler_clause_count_address(void) { return &clause_count; }
}

// Generic sharing: methods a test marks sharable compile shared; the shared
// form is the method itself.
namespace fake_engine_seams {
// Guards both sharable and partly_shared.
std::mutex sharable_lock;
std::set<VexaMethod*> sharable;
std::map<VexaMethod*, VexaMethod*> partly_shared;
void set_sharable(VexaMethod* method, bool on) {
  std::lock_guard<std::mutex> guard(sharable_lock);
  if (on)
    sharable.insert(method);
  else
    sharable.erase(method);
}
// A null `shared` removes the entry, so the same call sets and clears.
void set_partly_shared(VexaMethod* method, VexaMethod* shared) {
  std::lock_guard<std::mutex> guard(sharable_lock);
  if (shared)
    partly_shared[method] = shared;
  else
    partly_shared.erase(method);
}
}  // namespace fake_engine_seams

extern "C" {
// A method found only in partly_shared answers 1 when allow_partial is nonzero and 0 otherwise;
// one in sharable answers 1 either way.
int vexa_method_is_generic_sharable_full(VexaMethod* method, int, int allow_partial, int) {
  std::lock_guard<std::mutex> guard(sharable_lock);
  return sharable.count(method) != 0 || (allow_partial && partly_shared.count(method) != 0);
}
int mini_class_generic_sharing_enabled(VexaClass*) { return 1; }
// Only mode 0 looks up the partly shared form; other modes, and methods without an entry, get the
// method itself back. The error argument is left untouched.
VexaMethod* mini_get_shared_method_full(VexaMethod* method, int mode, VexaError*) {
  std::lock_guard<std::mutex> guard(sharable_lock);
  auto found = partly_shared.find(method);
  return found != partly_shared.end() && mode == 0 ? found->second : method;
}
int vexa_method_needs_static_rgctx_invoke(VexaMethod*, int) { return 0; }
// No instantiation is compiled as gsharedvt code here.
void vexa_set_generic_sharing_vt_supported(int) {}
int mini_is_gsharedvt_sharable_method(VexaMethod*) { return 0; }
int mini_is_gsharedvt_inst(VexaGenericInst*) { return 0; }
// Hands the address back unchanged, so calls go straight to the code with no adaptation between
// the two signatures.
void* mini_get_gsharedvt_wrapper(int, void* addr, VexaMethodSignature*, VexaMethodSignature*, int, int) { return addr; }
}

// Slot trampolines: the slot index tagged; the thread services record what
// they were asked.
namespace fake_engine_seams {
// Nothing here sets these counters back to zero, so a test that runs after others should compare
// against a value read beforehand.
std::atomic<int> altstacks_set_up{0};
std::atomic<int> altstacks_freed{0};
std::atomic<int> native_attaches{0};
}  // namespace fake_engine_seams

extern "C" {
void vexa_setup_altstack(void*) { altstacks_set_up++; }
void vexa_free_altstack(void*) { altstacks_freed++; }
// Ends the process, so a test that reaches thread exit fails at once instead of running on.
void vexa_thread_exit(void) { abort(); }
// Attaching runs the engine's attach callback, as the thread services do.
void vexa_thread_attach_external_native_thread(VexaDomain*, int) {
  // Counted before the callback runs, so the attach is recorded whatever the callback does.
  native_attaches++;
  int stack_mark;
  // The local's address serves as a position on the attaching thread's stack; the variable itself
  // is gone once this function returns.
  vexa_thread_attach_cb(0, &stack_mark);
}
}
