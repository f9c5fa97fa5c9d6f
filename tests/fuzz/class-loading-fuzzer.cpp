// libFuzzer target: class loading on hostile metadata. Each input is an
// image (seeded with the core library and the type-system fixtures) that is
// opened as an assembly of its own beside the real core library; every class
// is created, laid out and given its vtable and runtime vtable, and every
// method's name and body are printed. A class that fails to load is an answer; a crash, hang, assertion or sanitizer report is
// a finding.
//
// The mutator changes what class loading reads: a cell of the tables that
// describe types (extends, field and method lists, flags, ClassLayout,
// FieldLayout, InterfaceImpl, MethodImpl, NestedClass, GenericParam and its
// constraints, TypeSpec and signature blob indexes) takes a value another
// row holds, a neighbouring value, a flipped bit or a small number; now and
// then a blob byte or plain bytes change instead.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "eglib/glib.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/image-storage.h"
#include "metadata/loader/loader-lock.h"
#include "support/class-walk.h"
#include "support/fake-engine.h"
#include "support/fake-sgen-client.h"
#include "support/image-patcher.h"
#include "utils/hazard-pointer.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace {

// The tables class loading reads, with their column counts.
struct Table {
  int id;
  int columns;
};
constexpr Table kTables[] = {
    {VEXA_TABLE_TYPEDEF, 6},      {VEXA_TABLE_FIELD, 3},         {VEXA_TABLE_METHOD, 6},
    {VEXA_TABLE_TYPEREF, 3},      {VEXA_TABLE_TYPESPEC, 1},      {VEXA_TABLE_INTERFACEIMPL, 2},
    {VEXA_TABLE_CLASSLAYOUT, 3},  {VEXA_TABLE_FIELDLAYOUT, 2},   {VEXA_TABLE_METHODIMPL, 3},
    {VEXA_TABLE_NESTEDCLASS, 2},  {VEXA_TABLE_GENERICPARAM, 4},  {VEXA_TABLE_GENERICPARAMCONSTRAINT, 2},
    {VEXA_TABLE_FIELDRVA, 2},     {VEXA_TABLE_CUSTOMATTRIBUTE, 3}, {VEXA_TABLE_MEMBERREF, 3},
    {VEXA_TABLE_METHODSPEC, 2},
};

// The number of rows of a table (the first row that cannot be read ends it).
uint32_t rows_of(const std::vector<uint8_t>& bytes, int table, int column) {
  uint32_t lo = 0, hi = 1;
  // Writing a cell's own value back changes nothing and tells whether the row exists.
  auto exists = [&](uint32_t row) {
    auto& same = const_cast<std::vector<uint8_t>&>(bytes);
    return image_patcher::patch_cell(same, table, row, column, image_patcher::read_cell(bytes, table, row, column));
  };
  while (hi < (1u << 20) && exists(hi)) {
    lo = hi;
    hi *= 2;
  }
  while (hi - lo > 1) {
    uint32_t mid = lo + (hi - lo) / 2;
    (exists(mid) ? lo : hi) = mid;
  }
  return lo;
}

// One meaningful change of a table cell; false when the image has no such cell.
bool mutate_cell(std::vector<uint8_t>& bytes, std::mt19937& rng) {
  const Table& t = kTables[rng() % std::size(kTables)];
  const int column = (int)(rng() % (uint32_t)t.columns);
  const uint32_t rows = rows_of(bytes, t.id, column);
  if (rows == 0) return false;
  const uint32_t row = 1 + rng() % rows;
  uint32_t value = image_patcher::read_cell(bytes, t.id, row, column);
  switch (rng() % 5) {
    case 0: value = image_patcher::read_cell(bytes, t.id, 1 + rng() % rows, column); break;  // another row's
    case 1: value += (rng() & 1) ? 1 : -1; break;
    case 2: value ^= 1u << (rng() % 16); break;
    case 3: value = rng() % 64; break;
    default: value = (value & ~3u) | (rng() % 4); break;  // another tag of a coded index
  }
  return image_patcher::patch_cell(bytes, t.id, row, column, value);
}

void start_runtime() {
  // The collector's internal allocator holds the descriptors of runtime vtables.
  fake_sgen::init_thread();
  vexa_threads_suspend_policy_init();
  vexa_loader_init();
  vexa_images_init();
  const char* dir = getenv("VEXA_PATH");
  vexa_set_assemblies_path(dir && *dir ? dir : VEXA_CORLIB_DIR);
  VexaAssembly* core = vexa_assembly_load_corlib();
  if (!core) abort();
  vexa_class_fill_defaults(core->image);
  // Rejections of damaged metadata are expected: no warnings on the output,
  // only the message of a stop.
  vexaeg_log_set_default_handler(
      [](const char*, GLogLevelFlags level, const char* message, void*) {
        if (level & (G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL)) fprintf(stderr, "%s\n", message);
      },
      nullptr);
  vexa_trace_set_log_handler([](const char*, const char*, const char*, int32_t, void*) {}, nullptr);
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int seed) {
  std::mt19937 rng(seed);
  if (rng() % 8 != 0) {
    std::vector<uint8_t> bytes(data, data + size);
    for (int changes = 1 + (int)(rng() % 3), done = 0; changes > 0; changes--) {
      if (!mutate_cell(bytes, rng)) continue;
      done++;
      if (changes == 1 && done && bytes.size() <= max_size) {
        memcpy(data, bytes.data(), bytes.size());
        return bytes.size();
      }
    }
  }
  return LLVMFuzzerMutate(data, size, max_size);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = (start_runtime(), true);
  static fake_engine::FakeEngine* engine = new fake_engine::FakeEngine();
  (void)started;
  (void)engine;
  if (size < 128 || size > (1u << 24)) return 0;
  // A folder of its own, so that the image's references are found beside the core library only; removed when the
  // fuzzer exits.
  static const std::string path = [] {
    static char folder[] = "/tmp/vexa-fuzz-classes-XXXXXX";
    if (!mkdtemp(folder)) return std::string("/tmp/vexa-fuzz-classes-Fuzzed.dll");
    atexit([] {
      unlink((std::string(folder) + "/Fuzzed.dll").c_str());
      rmdir(folder);
    });
    return std::string(folder) + "/Fuzzed.dll";
  }();
  image_patcher::write_file(path, std::vector<uint8_t>(data, data + size));
  VexaAssemblyOpenRequest req;
  vexa_assembly_request_prepare_open(&req, vexa_alc_create());
  req.request.force_new = 1;
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  VexaAssembly* assembly = vexa_assembly_request_open(path.c_str(), &req, &status);
  if (!assembly) return 0;
  class_walk::load_every_class(assembly->image);
  class_walk::print_every_method(assembly->image);
  return 0;
}
