// Symbols: sequence-point decoding and source locations per stack frame.
//
// The PDB is generated in memory: 100,000 methods in 1,000 types, four
// sequence points each, in ten documents. The peer is libdw answering the
// same question for native code: a `g++ -g -O0` shared library generated
// with 100,000 four-statement functions in ten source files (built at
// configure time when libdw is present).
//
//   BM_SeqPointTableIteration   a 1,000-point sequence-point table, iterated (points/s)
//   BM_PdbSequencePoints        all points of random methods from the PDB (points/s)
//   BM_PdbLocationLookup        source location of a random IL offset of a random method (per frame)
//   BM_LibdwGetsrc              dwfl_module_getsrc + dwfl_lineinfo of a random address in a
//                               random function of the peer (per frame)
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "metadata/diagnostics/debug-registry.h"
#include "metadata/image-fixture.h"
#include "metadata/image/image.h"
#include "metadata/diagnostics/portable-pdb.h"
#include "metadata/diagnostics/sequence-points.h"
#include "utils/string-join.h"

#ifdef VEXA_BENCH_LIBDW_PEER
#include <elfutils/libdwfl.h>
#endif

namespace {

using namespace imagewriter;

constexpr int kMethods = 100000;
constexpr int kTypes = 1000;
constexpr int kDocuments = 10;

struct Symbols {
  metadata_test::TestContext ctx;
  VexaImage* image = nullptr;
  VexaPPDBFile* ppdb = nullptr;
  Symbols() {
    vexa_debug_init(VEXA_DEBUG_FORMAT_ON);
    ModuleBuilder mb("Generated.dll");
    AssemblyRow a;
    a.name = "Generated";
    mb.set_assembly(a);
    MethodBody body;
    body.il.assign(16, 0x00);  // nop x 16 (IL offsets 0, 4, 8, 12 carry the points)
    body.il.back() = 0x2A;
    int method = 0;
    for (int t = 0; t < kTypes; t++) {
      uint32_t type = mb.add_type_def({0x100001, string_join("Type", std::to_string(t)), "Generated", 0});
      for (int m = 0; m < kMethods / kTypes; m++, method++) {
        MethodBody b = body;
        const std::string doc = string_join("src/file", std::to_string(method / (kMethods / kDocuments)), ".cs");
        const uint32_t line = 2 + 6 * (uint32_t)(method % (kMethods / kDocuments));
        for (uint32_t k = 0; k < 4; k++) b.lines.push_back({4 * k, line + k, 3, line + k, 20, doc});
        mb.add_method(type, {0, 0x0096, string_join("M", std::to_string(m)), Bytes{0, 0, 1}, mb.add_method_body(b)});
      }
    }
    WriteOptions o;
    o.pdb = PdbKind::Sibling;
    Image img = mb.build(o);
    VexaImageOpenStatus status;
    image = metadata_test::open_bytes(ctx, img.bytes, &status);
    ppdb = vexa_ppdb_load_file(image, img.pdb.data(), (int)img.pdb.size());
    if (!ppdb) abort();
  }
};

Symbols& symbols() {
  static Symbols s;
  return s;
}

void BM_SeqPointTableIteration(benchmark::State& state) {
  GByteArray* array = vexaeg_g_byte_array_new();
  VexaSeqPoint last{};
  for (int i = 0; i < 1000; i++) {
    VexaSeqPoint sp{i * 3, i * 11, 0, 0, 0};
    vexa_seq_point_info_add_seq_point(array, &sp, &last, nullptr, true);
    last = sp;
  }
  VexaSeqPointInfo* info = vexa_seq_point_info_new((int)array->len, true, (const uint8_t*)array->data, true, nullptr);
  vexaeg_g_byte_array_free(array, true);
  int64_t points = 0;
  for (auto _ : state) {
    VexaSeqPointIterator it;
    vexa_seq_point_iterator_init(&it, info);
    while (vexa_seq_point_iterator_next(&it)) points++;
    benchmark::DoNotOptimize(it.seq_point);
  }
  state.SetItemsProcessed(points);
  vexa_seq_point_info_free(info);
}
BENCHMARK(BM_SeqPointTableIteration);

void BM_PdbSequencePoints(benchmark::State& state) {
  Symbols& s = symbols();
  std::mt19937 rng(1);
  int64_t points = 0;
  for (auto _ : state) {
    VexaSymSeqPoint* sp = nullptr;
    int n = 0;
    vexa_ppdb_get_seq_points_by_row(s.ppdb, 1 + rng() % kMethods, "M", nullptr, nullptr, nullptr, &sp, &n);
    points += n;
    vexaeg_g_free(sp);
  }
  state.SetItemsProcessed(points);
}
BENCHMARK(BM_PdbSequencePoints);

void BM_PdbLocationLookup(benchmark::State& state) {
  Symbols& s = symbols();
  std::mt19937 rng(2);
  for (auto _ : state) {
    VexaDebugSourceLocation* loc = vexa_ppdb_lookup_location_by_row(s.ppdb, 1 + rng() % kMethods, "M", rng() % 16);
    benchmark::DoNotOptimize(loc->row);
    vexa_debug_free_source_location(loc);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PdbLocationLookup);

#ifdef VEXA_BENCH_LIBDW_PEER
struct Peer {
  Dwfl* dwfl = nullptr;
  Dwfl_Module* module = nullptr;
  std::vector<std::pair<Dwarf_Addr, Dwarf_Addr>> functions;  // start, size
  Peer() {
    static const Dwfl_Callbacks callbacks = {dwfl_build_id_find_elf, dwfl_standard_find_debuginfo,
                                             dwfl_offline_section_address, nullptr};
    dwfl = dwfl_begin(&callbacks);
    module = dwfl_report_offline(dwfl, "peer", VEXA_BENCH_LIBDW_PEER, -1);
    dwfl_report_end(dwfl, nullptr, nullptr);
    if (!module) abort();
    const int n = dwfl_module_getsymtab(module);
    for (int i = 0; i < n; i++) {
      GElf_Sym sym;
      GElf_Addr addr;
      const char* name = dwfl_module_getsym_info(module, i, &sym, &addr, nullptr, nullptr, nullptr);
      if (name && GELF_ST_TYPE(sym.st_info) == STT_FUNC && sym.st_size && std::string(name).rfind("peer_f", 0) == 0)
        functions.push_back({addr, sym.st_size});
    }
    if (functions.size() < kMethods) abort();
  }
  ~Peer() { dwfl_end(dwfl); }
};

void BM_LibdwGetsrc(benchmark::State& state) {
  static Peer peer;
  std::mt19937 rng(2);
  for (auto _ : state) {
    const auto& f = peer.functions[rng() % peer.functions.size()];
    Dwfl_Line* line = dwfl_module_getsrc(peer.module, f.first + rng() % f.second);
    int row = 0, column = 0;
    const char* file = dwfl_lineinfo(line, nullptr, &row, &column, nullptr, nullptr);
    benchmark::DoNotOptimize(file);
    benchmark::DoNotOptimize(row);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LibdwGetsrc);
#endif

}  // namespace

BENCHMARK_MAIN();
