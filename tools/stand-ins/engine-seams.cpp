// The tools' stand-in for the engine Parts not built yet
// (mini/engine/engine-seams.h), for a program that runs the real engine:
// no native-debugger registration. Generic sharing and its gsharedvt
// transitions are the engine's own (mini_gshare). The trampolines, the
// internal-call wrappers and the alternate signal stacks are the engine's
// own. Each definition goes when
// its owner lands.
#include "metadata/diagnostics/profiler.h"
#include "metadata/threads/thread-attach.h"
#include "mini/amd64/arch-services.h"
#include "mini/engine/native-debugger.h"

#include <stdlib.h>

namespace {
int64_t allocation_count;
int64_t clause_count;
}  // namespace

extern "C" {
void vexa_thread_exit(void) { abort(); }
void vexa_thread_attach_external_native_thread(VexaDomain*, int) {}

void* vexa_arch_get_seq_point_info(uint8_t*) { return nullptr; }
void vexa_lldb_save_trampoline_info(void*) {}
void* vexa_profiler_allocation_count_address(void) { return &allocation_count; }
void* vexa_profiler_clause_count_address(void) { return &clause_count; }
}
