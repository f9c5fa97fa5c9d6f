// Concurrent symbol lookups on one PDB and concurrent method records in one
// memory manager: documents are decoded outside the debugger lock and
// published first-writer-wins, per-PDB method infos and per-memory-manager
// debug data are created once. Every thread must see the same records. Also
// run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "method-records.h"
#include "metadata/diagnostics/debug-method-records.h"
#include "metadata/pdb-fixture.h"

namespace {

using namespace pdb_test;

TEST(SymbolsStress, ThreadsShareDocumentsMethodInfosAndRecords) {
  ensure_debug_init();
  Opened opened(with_symbols(PdbKind::Embedded));
  ASSERT_NE(opened.image, nullptr);
  vexa_ppdb_close(opened.ppdb);
  opened.ppdb = nullptr;
  VexaDebugHandle* handle = vexa_debug_open_image(opened.image, nullptr, 0);
  ASSERT_NE(handle->ppdb, nullptr);
  VexaMethod* main = method_records::new_method(opened.image, 0x06000001);
  VexaMemoryManager* owner = reinterpret_cast<VexaMemoryManager*>(0x20);  // a memory manager of its own
  constexpr int kThreads = 8;
  std::vector<VexaMethod*> jitted;
  for (int t = 0; t < kThreads; t++) jitted.push_back(method_records::new_method(nullptr, 0x06000001, false, owner));
  std::vector<VexaDebugSourceInfo*> docs(kThreads);
  std::vector<VexaDebugMethodInfo*> infos(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++) {
    threads.emplace_back([&, t] {
      VexaDebugLineNumberEntry lines[] = {{0, 0}, {t, 8}};
      VexaDebugMethodJitInfo jit{};
      jit.num_line_numbers = 2;
      jit.line_numbers = lines;
      vexa_debug_add_method(jitted[t], &jit, nullptr);
      for (int i = 0; i < 50; i++) {
        docs[t] = vexa_ppdb_get_docinfo(handle->ppdb, handle->ppdb->image, 2);
        infos[t] = vexa_debug_lookup_method(main);
        vexa_debug_free_source_location(vexa_ppdb_lookup_location(infos[t], 6));
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; t++) {
    EXPECT_EQ(docs[t], docs[0]);
    EXPECT_EQ(infos[t], infos[0]);
    EXPECT_EQ(vexa_debug_il_offset_from_address(jitted[t], nullptr, 8), t);
  }
  EXPECT_STREQ(docs[0]->source_file, "b.il");
  vexa_debug_close_image(opened.image);
}

}  // namespace
