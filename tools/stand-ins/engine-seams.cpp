// The tools' stand-in for the engine Parts not built yet
// (mini/engine/engine-seams.h), for a program that runs the real engine:
// no generic sharing, no trampolines (asking for one fails with a
// not-supported error, so a compile that needs one fails cleanly), no
// alternate signal stacks, no native-debugger registration. Each definition
// goes when its owner lands.
#include "mini/engine/engine-seams.h"

#include <stdlib.h>

namespace {
uint8_t no_card_table[16];
uint8_t no_nursery[16];
int64_t allocation_count;
int64_t clause_count;

void* not_built(VexaError* error, const char* what) {
  if (error) vexa_error_set_not_supported(error, "%s are not built yet", what);
  return nullptr;
}
}  // namespace

extern "C" {
int vexa_method_is_generic_sharable_full(VexaMethod*, int, int, int) { return 0; }
int mini_class_generic_sharing_enabled(VexaClass*) { return 0; }
VexaMethod* mini_get_shared_method_full(VexaMethod* method, int, VexaError*) { return method; }

void* vexa_create_jit_trampoline(VexaMethod*, VexaError* error) { return not_built(error, "JIT trampolines"); }
void* vexa_create_jump_trampoline(VexaMethod*, int, VexaError* error) { return not_built(error, "jump trampolines"); }
void* vexa_icall_get_wrapper_full(VexaJitICallInfo*, int) { return nullptr; }
void* vexa_create_specific_trampoline(VexaMemoryManager*, void*, int, uint32_t* code_len) {
  if (code_len) *code_len = 0;
  return nullptr;
}

void vexa_setup_altstack(void*) {}
void vexa_free_altstack(void*) {}
void vexa_thread_exit(void) { abort(); }
void vexa_thread_attach_external_native_thread(VexaDomain*, int) {}

void* vexa_create_delegate_trampoline_info(VexaClass*, VexaMethod*, int) { return nullptr; }
void* mini_method_get_rgctx(VexaMethod*) { return nullptr; }
void* mini_get_gsharedvt_wrapper_for_sig(VexaMethodSignature*) { return nullptr; }
void* vexa_arch_get_seq_point_info(uint8_t*) { return nullptr; }
// Code that reads these before the collector exposes them sees an empty region.
uint8_t* vexa_gc_get_card_table(int* shift_bits, uintptr_t* mask) {
  *shift_bits = 9;
  *mask = 0;
  return no_card_table;
}
uint8_t* vexa_gc_get_nursery(int* shift_bits, size_t* size) {
  *shift_bits = 22;
  *size = 0;
  return no_nursery;
}
void vexa_lldb_save_trampoline_info(void*) {}
void* vexa_profiler_allocation_count_address(void) { return &allocation_count; }
void* vexa_profiler_clause_count_address(void) { return &clause_count; }
}
