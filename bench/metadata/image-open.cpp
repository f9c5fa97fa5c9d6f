// Image opening and row decoding on a generated image shaped like a large
// core library: ~10,000 types, ~100,000 methods with bodies, ~30,000 fields,
// ~60,000 member references and ~30,000 custom attributes (about 5 MB).
//
//   BM_OpenClose        open from memory (headers, streams, table bases and
//                       the validation pass) and close, per image
//   BM_Validate         the validation pass alone
//   BM_DecodeRows/T     every row of table T, all columns (ns per row)
//   BM_DecodeColumn     one column of random MethodDef rows
//   BM_MempoolAlloc/N   pool allocation of N bytes
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "metadata/image-fixture.h"
#include "metadata/image/image.h"

namespace {

using namespace imagewriter;

// Generates one synthetic metadata image in memory and times opening, validating and decoding it;
// the pool allocation benchmark needs no image. The bytes are built on the first call and kept in
// a function-local static, so later benchmarks reuse the same buffer. Opened holds an image open
// over that buffer for the benchmarks that only read it, while BM_OpenClose opens and closes its
// own in each iteration. Setup is done before the timed loops, so generating the image is not
// measured.
const Bytes& large_image() {
  static Bytes bytes = [] {
    ModuleBuilder mb("System.Private.CoreLib.dll");
    AssemblyRow a;
    a.name = "System.Private.CoreLib";
    a.major = 8;
    mb.set_assembly(a);
    uint32_t ext = mb.add_assembly_ref({4, 0, 0, 0, 0, {}, "System.Runtime", "", {}});
    uint32_t object = mb.intern_type_ref({ext, "Object", "System"});
    std::vector<uint32_t> refs;
    for (int i = 0; i < 2000; i++)
      refs.push_back(mb.add_type_ref({ext, "Ref" + std::to_string(i), "System.External"}));
    std::vector<uint32_t> member_refs;
    // Parents repeat every 2,000 rows and names every 5,000, so a parent and name pair recurs
    // every 10,000 rows.
    for (int i = 0; i < 60000; i++)
      member_refs.push_back(
          mb.add_member_ref({refs[i % refs.size()], "M" + std::to_string(i % 5000), Bytes{0x20, 1, 1, 0x08}}));
    uint32_t attr_ctor = member_refs[0];
    MethodBody body;
    body.il = {0x02, 0x28, 0, 0, 0, 0, 0x2A};  // ldarg.0; call <member ref>; ret
    for (int t = 0; t < 10000; t++) {
      uint32_t type = mb.add_type_def({0x100001, "Type" + std::to_string(t), "System.Generated", object});
      for (int f = 0; f < 3; f++)
        mb.add_field(type, {0x0001, "field" + std::to_string(f), Bytes{0x06, 0x08}});
      for (int m = 0; m < 10; m++) {
        // The template is copied because the call operand is patched separately for each method.
        MethodBody b = body;
        // Calls walk through the member references in order and wrap around: type 6000, method 0
        // gives 60000 % 60000 = 0, the first one again.
        uint32_t tok = member_refs[(t * 10 + m) % member_refs.size()];
        // Writes the token little-endian into the four operand bytes after the call opcode:
        // 0x0A000001 becomes 01 00 00 0A at offsets 2 to 5.
        for (int i = 0; i < 4; i++)
          b.il[2 + i] = (uint8_t)(tok >> (8 * i));
        // Has to match the operand's place in the IL above; it changes if the template does.
        b.token_offsets = {2};
        uint32_t method =
            mb.add_method(type, {0, 0x0086, "Method" + std::to_string(m), Bytes{0x20, 1, 1, 0x08}, mb.add_method_body(b)});
        mb.add_param(method, {0, 1, "value"});
        // True for m = 0, 4 and 8, so three methods in ten get an attribute, 30,000 in all.
        if (m % 4 == 0)
          mb.add_custom_attribute({method, attr_ctor, Bytes{1, 0, 0, 0}});
      }
    }
    return mb.build().bytes;
  }();
  return bytes;
}

// Keeps an image open for the length of one benchmark. ctx is declared first because the open call
// uses it, and the destructor's body closes the image before ctx is destroyed.
struct Opened {
  metadata_test::TestContext ctx;
  VexaImage* image = nullptr;
  Opened() {
    const Bytes& bytes = large_image();
    VexaImageOpenStatus status;
    image = vexa_image_open_from_data_internal(ctx.alc(), (char*)bytes.data(), (uint32_t)bytes.size(), 0, &status, 0,
                                               "large", nullptr);
  }
  ~Opened() { vexa_image_close(image); }
};

void BM_OpenClose(benchmark::State& state) {
  const Bytes& bytes = large_image();
  metadata_test::TestContext ctx;
  for (auto _ : state) {
    VexaImageOpenStatus status;
    VexaImage* image = vexa_image_open_from_data_internal(ctx.alc(), (char*)bytes.data(), (uint32_t)bytes.size(), 0,
                                                          &status, 0, nullptr, nullptr);
    if (!image) {
      // SkipWithError does not leave the loop by itself, so the break is needed to keep a null
      // image from reaching the close call.
      state.SkipWithError(vexa_image_last_load_error());
      break;
    }
    vexa_image_close(image);
  }
  state.counters["image_MB"] = (double)bytes.size() / 1e6;
  // Restates the generator's 10,000 types times 10 methods; change it together with those loops.
  state.counters["methods"] = 100000;
}
BENCHMARK(BM_OpenClose)->Unit(benchmark::kMillisecond);

void BM_Validate(benchmark::State& state) {
  Opened o;
  for (auto _ : state)
    benchmark::DoNotOptimize(vexa_image_validate_metadata(o.image));
}
BENCHMARK(BM_Validate)->Unit(benchmark::kMillisecond);

void BM_DecodeRows(benchmark::State& state) {
  Opened o;
  const VexaTableInfo* t = &o.image->tables[state.range(0)];
  uint32_t rows = vexa_table_info_get_rows(t);
  int ncols = (int)vexa_metadata_table_count(t->column_sizes);
  // Has to hold at least ncols cells for every table registered below.
  uint32_t cells[16];
  for (auto _ : state) {
    for (uint32_t r = 0; r < rows; r++) {
      vexa_metadata_decode_row(t, (int)r, cells, ncols);
      benchmark::DoNotOptimize(cells[0]);
    }
  }
  // Counting rows rather than passes turns the reported rate into one per row, comparable between
  // tables of different sizes.
  state.SetItemsProcessed((int64_t)state.iterations() * rows);
  state.SetLabel(vexa_meta_table_name((int)state.range(0)));
}
BENCHMARK(BM_DecodeRows)
    ->Arg(VEXA_TABLE_TYPEDEF)
    ->Arg(VEXA_TABLE_METHOD)
    ->Arg(VEXA_TABLE_MEMBERREF)
    ->Arg(VEXA_TABLE_CUSTOMATTRIBUTE);

void BM_DecodeColumn(benchmark::State& state) {
  Opened o;
  const VexaTableInfo* t = &o.image->tables[VEXA_TABLE_METHOD];
  uint32_t rows = vexa_table_info_get_rows(t);
  // The fixed seed repeats the same row order in each run, and drawing the indices beforehand
  // keeps the random generator out of the timing. The modulo keeps them in 0 to rows - 1.
  std::mt19937 rng(42);
  std::vector<int> order(4096);
  for (int& r : order)
    r = (int)(rng() % rows);
  for (auto _ : state)
    for (int r : order)
      benchmark::DoNotOptimize(vexa_metadata_decode_row_col(t, r, VEXA_METHOD_NAME));
  state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)order.size());
}
BENCHMARK(BM_DecodeColumn);

void BM_MempoolAlloc(benchmark::State& state) {
  uint32_t size = (uint32_t)state.range(0);
  for (auto _ : state) {
    // A fresh pool per iteration keeps memory from growing with the iteration count. Its creation
    // and destruction are timed too, spread over the 1,000 allocations.
    VexaMemPool* pool = vexa_mempool_new();
    for (int i = 0; i < 1000; i++)
      benchmark::DoNotOptimize(vexa_mempool_alloc(pool, size));
    vexa_mempool_destroy(pool);
  }
  state.SetItemsProcessed((int64_t)state.iterations() * 1000);
}
BENCHMARK(BM_MempoolAlloc)->Arg(16)->Arg(64)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
