// The execution-engine callbacks while no interpreter runs: a constant table
// whose operations that presuppose interpreted code stop the process with the
// unreachable-code assertion (each at its own line number, so a report names
// the operation), and whose few operations that JIT-only paths reach answer
// that nothing is interpreted.
#include "eglib/glib.h"
#include "mini/base/ee-callbacks.h"

namespace {

// The file the assertion line names (the stubs are generated from the .def).
constexpr const char kFile[] = "mini/base/interp-stubs.cpp";

// The stopping stubs ignore their (named) parameters.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define VEXA_EE_STOP(name, ret, params, line) \
  ret stub_##name params { vexa_assertion_message_unreachable(kFile, line); }
#define VEXA_EE_ANSWER(name, ret, params)
#include "mini/base/ee-callbacks.def"
#undef VEXA_EE_STOP
#undef VEXA_EE_ANSWER
#pragma GCC diagnostic pop

void stub_get_resume_state(const void*, int* has_resume_state, void**, void**) { *has_resume_state = 0; }
VexaJitInfo* stub_find_jit_info(VexaMethod*) { return nullptr; }
void stub_start_single_stepping(void) {}
void stub_stop_single_stepping(void) {}
void stub_set_optimizations(uint32_t) {}
void stub_invalidate_transformed(void) {}
void stub_cleanup(void) {}
void stub_mark_stack(void*, void*, void*, int) {}
void stub_jit_info_foreach(void*, void*) {}
int stub_jit_call_can_be_supported(VexaMethod*, VexaMethodSignature*, int) { return 1; }

void* interp_code_hash_key(void* record) { return static_cast<void**>(record)[0]; }
void** interp_code_hash_next(void* record) { return &static_cast<void**>(record)[1]; }
uint32_t interp_code_hash(const void* key) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key) >> 3); }

}  // namespace

extern "C" {
const VexaEECallbacks vexa_interp_stub_callbacks = {
#define VEXA_EE_STOP(name, ret, params, line) stub_##name,
#define VEXA_EE_ANSWER(name, ret, params) stub_##name,
#include "mini/base/ee-callbacks.def"
#undef VEXA_EE_STOP
#undef VEXA_EE_ANSWER
};

const VexaEECallbacks* vexa_interp_callbacks_pointer;
int vexa_use_interpreter;
const char* vexa_interp_opts_string;

int vexa_ee_api_version(void) { return VEXA_EE_API_VERSION; }
void mini_install_interp_callbacks(const VexaEECallbacks* callbacks) { vexa_interp_callbacks_pointer = callbacks; }

void vexa_interp_code_hash_init(VexaInternalHashTable* hash) {
  vexa_internal_hash_table_init(hash, interp_code_hash, interp_code_hash_key, interp_code_hash_next);
}

void vexa_interp_stub_init(void) {
  if (!vexa_interp_callbacks_pointer)
    mini_install_interp_callbacks(&vexa_interp_stub_callbacks);
}
}
