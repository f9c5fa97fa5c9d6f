// The execution engine as the type system's tests meet it: installs both
// callback tables for its lifetime (restoring the previous ones after), hands
// out trampolines that are tagged values naming what they stand for, and
// records what the type system asked of it; an IMT thunk is a tagged value
// naming a copy of the search plan it was built from.
#pragma once

#include <stdint.h>

#include <functional>
#include <vector>

#include "metadata/objects/imt.h"
#include "metadata/types/runtime-callbacks.h"

namespace fake_engine {

// A tagged trampoline: the kind in the top byte, the slot in the low bits.
enum : uintptr_t {
  kVtableTrampoline = 0x71ull << 56,
  kImtTrampoline = 0x72ull << 56,
  kJitTrampoline = 0x73ull << 56,
  kCompiled = 0x74ull << 56,
  kThunk = 0x75ull << 56,  // low bits: the index of its plan
  kTagMask = 0xFFull << 56,
};
inline void* tagged(uintptr_t kind, uintptr_t value) { return reinterpret_cast<void*>(kind | value); }

class FakeEngine {
 public:
  FakeEngine();
  ~FakeEngine();
  FakeEngine(const FakeEngine&) = delete;
  FakeEngine& operator=(const FakeEngine&) = delete;

  // What the engine answers and what it was asked (by the current instance).
  bool interpreter_enabled = false;
  std::vector<VexaMethod*> compiled, freed;
  // Each thunk asked for: its vtable, a copy of its search plan, its fallback.
  struct Plan {
    VexaVTable* vtable;
    std::vector<VexaImtCheckItem> items;
    void* fallback;
  };
  std::vector<Plan> plans;

  // Runtime invoke: every call is recorded; `invoke`, when set, answers it.
  // Otherwise constructors run as bodies that do nothing, except that an
  // exception constructor whose only parameter is a string stores it in the
  // message field; any other method fails loudly (not-supported error).
  struct Invocation {
    VexaMethod* method;
    void* obj;
    std::vector<void*> args;
  };
  std::vector<Invocation> invocations;
  std::function<VexaObject*(VexaMethod*, void*, void**, VexaObject**, VexaError*)> invoke;

  // The exception trace walk: each frame is (method or null, native address);
  // a failed walk when `walk_fails`.
  struct Frame {
    VexaMethod* method;
    void* ip;
  };
  std::vector<Frame> trace;
  bool walk_fails = false;

  static FakeEngine* current();

 private:
  VexaRuntimeCallbacks saved_{};
  VexaEHCallbacks saved_eh_{};
  FakeEngine* previous_ = nullptr;
};

}  // namespace fake_engine
