// The soft-breakpoint record of a compiled method, which sequence points read
// through a patched-in address: the single-step trampoline variable's address
// followed by one breakpoint word per code byte. Kept by the default load
// context's memory manager, keyed by the code start, made on first request.
#include <stdint.h>

#include "eglib/glib.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/memory-manager.h"
#include "mini/amd64/arch-services.h"
#include "mini/amd64/prolog-epilog.h"
#include "mini/base/jit-info.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "utils/assert-text.h"

extern "C" void* vexa_arch_get_seq_point_info(uint8_t* code) {
  VexaMemoryManager* mem_manager = vexa_alc_get_default()->memory_manager;
  VexaJitMemoryManager* jit_mm = jit_mm_for(mem_manager);
  vexa_mem_manager_lock(mem_manager);
  void* info = vexaeg_g_hash_table_lookup(jit_mm->arch_seq_points, code);
  vexa_mem_manager_unlock(mem_manager);
  if (info) return info;
  VexaJitInfo* ji = vexa_jit_info_table_find_internal(code, 0, 0);
  vexa_assert_text(ji, "ji");
  // Built outside the lock: a record another thread published meanwhile is replaced.
  auto* words = static_cast<void**>(vexa_mem_manager_alloc0(mem_manager, 8 + 8 * static_cast<uint32_t>(ji->code_size)));
  words[0] = &ss_trampoline;
  vexa_mem_manager_lock(mem_manager);
  vexaeg_g_hash_table_insert(jit_mm->arch_seq_points, code, words);
  vexa_mem_manager_unlock(mem_manager);
  return words;
}
