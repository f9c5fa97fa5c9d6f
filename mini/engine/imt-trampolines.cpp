// Making an IMT thunk: size the plan, take the memory, emit, account for it
// and register its descriptor (no name; the call-frame program every stub
// starts with, since the thunk leaves by a jump without touching the stack).
#include "mini/engine/imt-trampolines.h"

#include "metadata/types/class-record.h"
#include "mini/amd64/imt-thunks.h"
#include "mini/amd64/trampolines.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/unwind/unwind.h"

extern "C" void* vexa_arch_build_imt_trampoline(VexaVTable* vtable, VexaImtCheckItem** items, int count,
                                                void* fail_target) {
  const int size = vexa_amd64_imt_thunk_size(vtable, items, count, fail_target);
  VexaMemoryManager* mm = vexa_class_get_mem_manager(vtable->klass);
  auto* code = static_cast<uint8_t*>(fail_target ? mini_alloc_generic_virtual_trampoline(vtable, size)
                                                 : vexa_mem_manager_code_reserve(mm, size));
  const size_t length = vexa_amd64_emit_imt_thunk(code, (size_t)size, vtable, items, count, fail_target);
  if (!fail_target) __atomic_fetch_add(&vexa_jit_stats.imt_trampolines_size, (int32_t)length, __ATOMIC_RELAXED);
  vexa_amd64_report_code_buffer(code, length, VEXA_PROFILER_CODE_BUFFER_IMT_TRAMPOLINE, nullptr);
  VexaTrampInfo* info = vexa_tramp_info_create(nullptr, code, (uint32_t)length, nullptr, vexa_arch_get_cie_program());
  vexa_tramp_info_register(info, mm);
  return code;
}
