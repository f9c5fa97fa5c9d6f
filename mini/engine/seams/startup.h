// JIT start-up: the host's one call that starts the managed runtime, run as
// two tables of steps (preparing the engine, then starting the runtime
// services), and the runtime callbacks it installs.
// A seam: the engine's sub-rooms (frames, generic sharing, AOT) call these and
// sit below the engine, so the declarations live here; `mini/engine/startup.cpp` defines them.
#pragma once

#include "metadata/loader/domain.h"
#include "mini/base/optimization-flags.h"

extern "C" {

typedef struct MiniInitStep {
  int number;
  const char* what;
  void (*run)(void);
} MiniInitStep;

// The steps in order: preparation (1-39), then the runtime services (40-45).
const MiniInitStep* mini_init_prepare_steps(int* count);
const MiniInitStep* mini_init_service_steps(int* count);

VexaDomain* mini_init(const char* root_domain_name);
VexaDomain* vexa_jit_init_version(const char* root_domain_name, const char* runtime_version);

// The default optimisation set computed by start-up.
VexaOptimizationFlags mini_get_default_opt(void);
// Called by a host before start-up: every compilation uses these flags
// instead of the default set.
void mini_set_default_opt(VexaOptimizationFlags flags);

// Runtime callbacks of the engine. init_class marks the core library's
// vector classes as SIMD types.
void init_class(VexaClass* klass);
char* vexa_get_runtime_build_info(void);
const char* vexa_get_runtime_build_version(void);
// The debugger agent's option text, handed to the debugger component at
// start-up: nothing in this system sets one, so it is null.
const char* vexa_debugger_agent_get_sdb_options(void);
}
