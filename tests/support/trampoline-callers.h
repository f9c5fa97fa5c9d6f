// The engine with its real trampolines, for tests and benchmarks that run
// calls through them before the front end emits calls: start-up's runtime
// callbacks and default optimisations, the x86-64 back end and the generic trampolines (once per
// process), threads with JIT state, and hand-built callers in managed code
// memory, recorded in the JIT-info table so that their call sites are
// patched as compiled code's are; a helper's wrapper set for one scope.
#pragma once

#include <stdint.h>

#include <functional>

#include "metadata/loader/types.h"
#include "mini/engine/seams/jit-icall.h"
#include "tests/support/jit-icall-override.h"

namespace callers {

void engine_once();

// Runs the body on a thread attached as a managed thread is, with JIT state.
void on_managed_thread(const std::function<void()>& body);

struct Caller {
  uint8_t* code;
  uint8_t* ret;  // the return address of its call
  template <typename F>
  F as() const {
    return reinterpret_cast<F>(code);
  }
};

// call rel32 target (displacement 4-aligned, so that patching is one store).
Caller direct_caller(VexaMethod* owner, void* target);
// this in RDI; call [vtable + slot].
Caller virtual_caller(VexaMethod* owner, int slot);
// this in RDI, the interface method in R10; call [IMT slot].
Caller imt_caller(VexaMethod* owner, VexaMethod* imt_method);

// A JIT internal call's wrapper set for one scope (jit-icall-override.h).
using HelperWrapper = ::HelperWrapper;

}  // namespace callers
