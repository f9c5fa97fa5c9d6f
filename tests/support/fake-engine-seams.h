// The fake of what the engine calls of its generic sharing, the back end's
// sequence points, the profiler's counters and the thread services (their
// owners' headers: mini/engine/gshare/, mini/amd64/arch-services.h,
// metadata/diagnostics/profiler.h, metadata/threads/thread-attach.h): each
// entry answers a tagged value
// naming the entry and its argument, so that a test sees which entry a patch
// kind reached and with what.
#pragma once

#include <stdint.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "metadata/loader/types.h"
#include "mini/ir/engine-services.h"

namespace fake_engine_seams {

enum : uintptr_t {
  kJitTrampoline = 0x61ull << 56,
  kJumpTrampoline = 0x62ull << 56,
  kIcallWrapper = 0x63ull << 56,
  kDelegateInfo = 0x64ull << 56,
  kMethodRgctx = 0x65ull << 56,
  kGsharedvtWrapper = 0x66ull << 56,
  kSeqPointInfo = 0x67ull << 56,
  kSpecificTrampoline = 0x68ull << 56,  // bits 32-39 the kind, low 32 bits the argument
  kTagMask = 0xFFull << 56,
};

// Tag of a value and the low bits naming the argument.
inline uintptr_t tag_of(const void* value) { return reinterpret_cast<uintptr_t>(value) & kTagMask; }
inline uintptr_t payload_of(const void* value) { return reinterpret_cast<uintptr_t>(value) & ~kTagMask; }

// The stand-ins' own cells for card table, nursery, flags and counters.
extern uint8_t card_table[16];
extern uint8_t nursery[16];
extern int nursery_bits;
extern int64_t allocation_count;
extern int64_t clause_count;
// Every unwind encoding cached, by index.
extern std::mutex unwind_cache_lock;
extern std::vector<std::vector<uint8_t>> unwind_cache;
extern std::atomic<int> altstacks_set_up;
extern std::atomic<int> altstacks_freed;
extern std::atomic<int> native_attaches;
// Runtime-invoke wrappers: the wrapper code vexa_marshal_get_runtime_invoke
// gives for a method (a template of fake-invoke-wrappers.h); unregistered
// methods have none.
void set_runtime_invoke_wrapper(VexaMethod* method, void* wrapper_code);
// The wrapper vexa_marshal_get_icall_wrapper gives for an internal call's record.
void set_icall_wrapper(VexaJitICallInfo* callinfo, VexaMethod* wrapper);
// Marks a method as compiled shared (generic sharing is otherwise off).
void set_sharable(VexaMethod* method, bool on);
// Marks a method as partly sharable with `shared` as its shared form (null forgets it).
void set_partly_shared(VexaMethod* method, VexaMethod* shared);

}  // namespace fake_engine_seams
