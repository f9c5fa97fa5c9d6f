// Helpers of the JIT-info table tests and benchmarks: start-up of the table's
// mutex and hazard pointers (once per process), a private table, and records
// over made-up code addresses (never executed, never dereferenced).
#pragma once

#include <stdint.h>

#include <mutex>
#include <vector>

#include "eglib/glib.h"
#include "mini/base/jit-info-table.h"
#include "utils/critical-region.h"
#include "utils/hazard-pointer.h"

namespace jit_info_test {

inline void init_once() {
  static std::once_flag once;
  std::call_once(once, [] {
    vexa_thread_smr_init();
    vexa_jit_info_tables_init();
  });
  vexa_thread_info_register_small_id();
}

inline VexaMethod* fake_method() { return reinterpret_cast<VexaMethod*>(uintptr_t{0x1000}); }

inline VexaJitInfo* make_record(uintptr_t start, int size) {
  auto* ji = static_cast<VexaJitInfo*>(vexaeg_malloc0(vexa_jit_info_size(0, 0, 0)));
  vexa_jit_info_init(ji, fake_method(), reinterpret_cast<void*>(start), size, 0, 0, 0);
  return ji;
}

// A table of its own; frees its snapshot and the records still in it.
struct PrivateTable {
  VexaJitInfoTableRef ref{vexa_jit_info_table_new()};
  std::vector<VexaJitInfo*> live;

  VexaJitInfo* add(uintptr_t start, int size) {
    VexaJitInfo* ji = make_record(start, size);
    vexa_jit_info_table_insert_into(&ref, ji);
    live.push_back(ji);
    return ji;
  }
  void remove(VexaJitInfo* ji) {
    for (auto it = live.begin(); it != live.end(); ++it)
      if (*it == ji) {
        live.erase(it);
        break;
      }
    vexa_jit_info_table_remove_from(&ref, ji);
  }
  VexaJitInfo* find(uintptr_t addr) { return vexa_jit_info_table_lookup(&ref, reinterpret_cast<void*>(addr)); }
  VexaJitInfoTable* table() { return ref.load(); }
  ~PrivateTable() {
    vexa_thread_hazardous_try_free_all();
    vexa_jit_info_table_free_now(ref.load());
    for (VexaJitInfo* ji : live) vexaeg_g_free(ji);
  }
};

}  // namespace jit_info_test
