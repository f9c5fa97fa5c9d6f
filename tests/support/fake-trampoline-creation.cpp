// Fake of the trampoline creation (mini/engine/trampoline-creation.cpp) and
// of the internal-call wrappers (mini/engine/icall-wrappers.cpp): a JIT or
// jump trampoline is its method tagged, a slot trampoline its kind and slot
// index tagged, an internal call's wrapper its record tagged (see
// fake-engine-seams.h). Tests that run real trampolines link the engine's
// own instead.
#include "fake-engine-seams.h"

#include "mini/engine/icall-wrappers.h"
#include "mini/engine/seams/trampoline-creation.h"
#include "mini/engine/seams/trampolines.h"

using namespace fake_engine_seams;

namespace {
void* tagged(uintptr_t tag, const void* payload) {
  return reinterpret_cast<void*>(tag | (reinterpret_cast<uintptr_t>(payload) & ~kTagMask));
}
}  // namespace

extern "C" {
void* vexa_create_jit_trampoline(VexaMethod* method, VexaError*) { return tagged(kJitTrampoline, method); }
void* vexa_create_jump_trampoline(VexaMethod* method, int, VexaError*) { return tagged(kJumpTrampoline, method); }
// An AOT trampoline from a token: a specific trampoline of the AOT kind.
void* vexa_create_jit_trampoline_from_token(VexaImage*, uint32_t token) {
  return vexa_create_specific_trampoline(nullptr, reinterpret_cast<void*>((uintptr_t)token), VEXA_TRAMPOLINE_AOT,
                                         nullptr);
}
// A test that installs a JIT icall's wrapper (a function of its own) gets it called.
void* vexa_icall_get_wrapper_full(VexaJitICallInfo* callinfo, int) {
  return callinfo->wrapper ? const_cast<void*>(callinfo->wrapper) : tagged(kIcallWrapper, callinfo);
}
void* vexa_create_specific_trampoline(VexaMemoryManager*, void* arg, int tramp_type, uint32_t* code_len) {
  if (code_len)
    *code_len = 16;  // a length, as a real stub has one
  return reinterpret_cast<void*>(kSpecificTrampoline | ((uintptr_t)tramp_type << 32) |
                                 (static_cast<uint32_t>(reinterpret_cast<intptr_t>(arg))));
}
}
