// Native-debugger registration, read back as a debugger reads it: the entries
// after the descriptor's current one, their records parsed field by field.
#include "mini/engine/native-debugger.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "dynamic-method.h"
#include "engine-fixture.h"
#include "fake-codegen-backend.h"
#include "fake-front-end.h"
#include "metadata/loader/method-body.h"
#include "metadata/types/method-queries.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/ir/compile-records.h"
#include "mini/unwind/unwind.h"

namespace {

// A record as the debugger decodes it.
class Reader {
 public:
  // Keeps pointers into the entry's own bytes and copies nothing, so the entry must outlive the
  // reader.
  explicit Reader(const VexaLldbEntry* e) : p_(e->addr), end_(e->addr + e->size) {}
  template <typename T>
  T native() {
    // Copied bytewise, because a field that follows a string or a single byte may be unaligned for
    // its type.
    T v;
    take(&v, sizeof v);
    return v;
  }
  // Header fields are in host byte order, but the unwind ops, counts and string lengths are
  // big-endian. Shifting gives the same result on any host: bytes 00 00 01 02 read as 258.
  uint32_t be32() {
    uint8_t b[4];
    take(b, 4);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
  }
  uint8_t byte() { return native<uint8_t>(); }
  std::string string() {
    // The length comes first and sizes the buffer; no terminator is read from the record.
    std::string s(be32(), '\0');
    take(s.data(), s.size());
    return s;
  }
  bool at_end() const { return p_ == end_; }

 private:
  // Returns void because ASSERT_LE needs that, so data leaves through `out`. A failed check
  // returns from here alone: the cursor stays put and the caller carries on in a test already
  // marked as failed.
  void take(void* out, size_t n) {
    ASSERT_LE(n, size_t(end_ - p_)) << "record ends early";
    memcpy(out, p_, n);
    p_ += n;
  }
  const uint8_t* p_;
  const uint8_t* end_;
};

// The front shared by method and trampoline records: an 8-byte address, three 4-byte fields and a
// reserved word, 24 bytes in all.
struct Header {
  uint64_t code;
  uint32_t id, region, size;
};
Header header(Reader& r) {
  // Braces matter here: initialisers in a braced list run left to right, so the reads follow the
  // record's order.
  Header h{r.native<uint64_t>(), r.native<uint32_t>(), r.native<uint32_t>(), r.native<uint32_t>()};
  r.native<uint32_t>();  // reserved
  return h;
}

struct UnwindOp {
  uint32_t op, when, reg;
  int32_t val;
  bool operator==(const UnwindOp&) const = default;
};
// Parses one register byte, a count, then 16 bytes per op. The ops must be consumed even when the
// caller ignores them, since the name comes straight after.
std::vector<UnwindOp> unwind_block(Reader& r) {
  EXPECT_EQ(r.byte(), vexa_unwind_get_dwarf_pc_reg());
  std::vector<UnwindOp> ops(r.be32());
  for (UnwindOp& op : ops)
    op = {r.be32(), r.be32(), r.be32(), (int32_t)r.be32()};
  return ops;
}

struct MethodRecord {
  Header h;
  std::string name;
  uint32_t files, points;
};
// Suits methods without debug information: nothing is parsed after the two counts, so a record
// with file or sequence point data would fail the at_end check.
MethodRecord method_record(const VexaLldbEntry* e) {
  EXPECT_EQ(e->type, (uint32_t)VEXA_LLDB_ENTRY_METHOD);
  Reader r(e);
  MethodRecord m{header(r), "", 0, 0};
  unwind_block(r);
  m.name = r.string();
  m.files = r.be32();
  m.points = r.be32();
  EXPECT_TRUE(r.at_end());
  return m;
}

// The id is the last four bytes of a 48-byte record: offset 44 plus 4. The string check also needs
// a terminator after the magic.
uint32_t region_id(const VexaLldbEntry* e) {
  EXPECT_EQ(e->size, 48u);
  EXPECT_STREQ(reinterpret_cast<const char*>(e->addr), "VEXA_JIT_OBJECT_FILE");
  uint32_t id;
  memcpy(&id, e->addr + 44, 4);
  return id;
}

// Every entry since `mark` (the descriptor's current entry before the test acted).
std::vector<const VexaLldbEntry*> entries_after(const VexaLldbEntry* mark) {
  std::vector<const VexaLldbEntry*> out;
  // A null mark walks the list from its head, which serves both an empty list at SetUp and a
  // caller wanting the entire list. Results come oldest first, so tests can index them by order of
  // registration.
  for (const VexaLldbEntry* e = mark ? mark->next : __vexa_jit_debug_descriptor.all_entries; e; e = e->next)
    out.push_back(e);
  return out;
}
std::vector<const VexaLldbEntry*> of_type(const std::vector<const VexaLldbEntry*>& all, uint32_t type) {
  std::vector<const VexaLldbEntry*> out;
  for (const VexaLldbEntry* e : all)
    if (e->type == type)
      out.push_back(e);
  return out;
}

class NativeDebugger : public testing::Test {
 protected:
  void SetUp() override {
    engine_test::runtime_tables();
    vexa_lldb_init("");
    // Taken after init, so anything init itself appends is not counted as the test's. The list can
    // hold entries from earlier tests, hence a mark instead of an empty list.
    mark_ = __vexa_jit_debug_descriptor.entry;
  }
  void TearDown() override { vexa_lldb_cleanup(); }

  // Scripts a two-block body for the method, so its real IL plays no part. The caller owns the
  // result and must pass it to vexa_destroy_compile.
  VexaCompile* compile(VexaMethod* method) {
    fake_front_end::Script s;
    s.ir = "BB0: in() out(BB1)\n  br BB1\nBB1: in(BB0) out()\n";
    scripts_.set(method, s);
    VexaCompile* cfg = mini_method_compile(method, 0, VEXA_JIT_FLAG_RUN_CCTORS, 0, -1);
    EXPECT_EQ(cfg->exception_type, 0);
    return cfg;
  }
  std::vector<const VexaLldbEntry*> added() const { return entries_after(mark_); }

  fake_backend::FakeBackend backend_;
  fake_front_end::Scripts scripts_;
  const VexaLldbEntry* mark_ = nullptr;
};

// Two methods whose code shares a chunk: one region record in the whole
// list (this test's, or an earlier one's for the same chunk) and two method
// records naming it; no debug information gives two zero counts.
TEST_F(NativeDebugger, MethodsOfOneChunkShareItsRegion) {
  VexaClass* klass = engine_test::fixture_class("E.Invoked");
  VexaCompile* first = compile(vexa_class_get_method_from_name(klass, "Quiet", 0));
  VexaCompile* second = compile(vexa_class_get_method_from_name(klass, "Boom", 0));
  std::vector<const VexaLldbEntry*> methods = of_type(added(), VEXA_LLDB_ENTRY_METHOD);
  // Fatal, because the next line indexes both elements.
  ASSERT_EQ(methods.size(), 2u);
  MethodRecord a = method_record(methods[0]), b = method_record(methods[1]);
  EXPECT_EQ(a.h.code, reinterpret_cast<uintptr_t>(first->native_code));
  EXPECT_EQ(a.h.size, (uint32_t)first->code_size);
  EXPECT_EQ(b.h.code, reinterpret_cast<uintptr_t>(second->native_code));
  EXPECT_NE(a.h.id, b.h.id);
  EXPECT_EQ(a.h.region, b.h.region);
  EXPECT_NE(a.name.find("Quiet"), std::string::npos) << a.name;
  EXPECT_EQ(a.files, 0u);
  EXPECT_EQ(a.points, 0u);
  // The descriptor has to name the newest entry, and its addr must match that entry's addr.
  EXPECT_EQ(__vexa_jit_debug_descriptor.entry, methods[1]);
  EXPECT_EQ(__vexa_jit_debug_descriptor.addr, methods[1]->addr);

  int regions_with_id = 0;
  // Searches from the list's head, since the shared region may have been recorded before mark_.
  for (const VexaLldbEntry* e : of_type(entries_after(nullptr), VEXA_LLDB_ENTRY_CODE_REGION))
    regions_with_id += region_id(e) == a.h.region;
  EXPECT_EQ(regions_with_id, 1);
  vexa_destroy_compile(first);
  vexa_destroy_compile(second);
}

// A dynamic method gets a private region before its record, and freeing it
// adds a removal record with that region's id.
TEST_F(NativeDebugger, DynamicMethodHasPrivateRegionAndRemoval) {
  VexaMethod* method = engine_test::dynamic_copy();
  VexaCompile* cfg = compile(method);
  auto* jit_mm = static_cast<VexaJitMemoryManager*>(cfg->jit_mem_manager);
  // Needs cfg->jit_info, so it has to come before cfg is destroyed; the method is freed by its own
  // pointer later.
  mini_jit_code_hash_insert(jit_mm, cfg->jit_info);
  vexa_destroy_compile(cfg);
  std::vector<const VexaLldbEntry*> compiled = added();
  // Exactly two, region first, so a debugger reading in order knows the region before a method
  // names it.
  ASSERT_EQ(compiled.size(), 2u);
  ASSERT_EQ(compiled[0]->type, (uint32_t)VEXA_LLDB_ENTRY_CODE_REGION);
  uint32_t region = region_id(compiled[0]);
  EXPECT_EQ(method_record(compiled[1]).h.region, region);

  vexa_jit_free_method(method);
  std::vector<const VexaLldbEntry*> all = added();
  // Still counted from the same mark: the two earlier entries remain and the removal is appended
  // as the third.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2]->type, (uint32_t)VEXA_LLDB_ENTRY_METHOD_REMOVED);
  // The payload is just the region id, without the usual header.
  ASSERT_EQ(all[2]->size, 4u);
  uint32_t removed;
  memcpy(&removed, all[2]->addr, 4);
  EXPECT_EQ(removed, region);
  auto* dynamic = reinterpret_cast<VexaDynamicMethod*>(method);
  // The header is reached through `dynamic`, so it is freed before the object that points to it.
  vexa_metadata_free_mh(dynamic->method.header);
  delete dynamic;
}

// A stub: its unwind ops stop at the first private op; one in no known chunk
// is left out.
TEST_F(NativeDebugger, TrampolineRecordedOnlyInAKnownChunk) {
  static uint8_t outside[16];
  GSList* ops = nullptr;
  vexa_unwind_ops_append(&ops, vexa_unwind_op_new(DW_CFA_def_cfa, 4, 8, 0));
  vexa_unwind_ops_append(&ops, vexa_unwind_op_new(DW_CFA_def_cfa_offset, 4, 16, 1));
  // The private op sits third of four. The op after it is a standard one, yet it must be missing
  // from the record too, which shows that conversion stops here and does not merely skip.
  vexa_unwind_ops_append(&ops, vexa_unwind_op_new(DW_CFA_vexa_mark_location, 0, 0, 5));
  vexa_unwind_ops_append(&ops, vexa_unwind_op_new(DW_CFA_def_cfa_offset, 4, 8, 6));
  VexaTrampInfo info{};
  info.code = outside;
  info.code_size = sizeof(outside);
  info.name = const_cast<char*>("test_stub");
  info.unwind_ops = ops;
  vexa_lldb_save_trampoline_info(&info);
  EXPECT_TRUE(added().empty());

  // Only the address changes, so the chunk lookup alone decides between no entry and one. The 16
  // bytes reserved match code_size.
  info.code = static_cast<uint8_t*>(vexa_global_codeman_reserve(16));
  vexa_lldb_save_trampoline_info(&info);
  std::vector<const VexaLldbEntry*> stubs = of_type(added(), VEXA_LLDB_ENTRY_TRAMPOLINE);
  ASSERT_EQ(stubs.size(), 1u);
  Reader r(stubs[0]);
  Header h = header(r);
  EXPECT_EQ(h.code, reinterpret_cast<uintptr_t>(info.code));
  EXPECT_EQ(h.size, 16u);
  // The ops were built with hardware register 4, while the record holds DWARF numbers, so the
  // expectation goes through the same mapping.
  uint32_t dwarf_sp = (uint32_t)vexa_hw_reg_to_dwarf_reg(4);
  std::vector<UnwindOp> expected = {{DW_CFA_def_cfa, 0, dwarf_sp, 8}, {DW_CFA_def_cfa_offset, 1, dwarf_sp, 16}};
  EXPECT_EQ(unwind_block(r), expected);
  EXPECT_EQ(r.string(), "test_stub");
  EXPECT_TRUE(r.at_end());
  // The test owns the op list, which both save calls read through info, so it is freed last.
  vexa_unwind_ops_free(ops);
}

// Off, nothing is appended and the descriptor stays as it was.
TEST_F(NativeDebugger, DisabledAppendsNothing) {
  // Switches recording off after SetUp took its mark; TearDown then calls cleanup a second time.
  // Both the stub path and the compile path are tried below.
  vexa_lldb_cleanup();
  VexaTrampInfo info{};
  info.code = static_cast<uint8_t*>(vexa_global_codeman_reserve(16));
  info.code_size = 16;
  vexa_lldb_save_trampoline_info(&info);
  VexaCompile* cfg = compile(vexa_class_get_method_from_name(engine_test::fixture_class("E.Invoked"), "Quiet", 0));
  vexa_destroy_compile(cfg);
  EXPECT_TRUE(added().empty());
  EXPECT_EQ(__vexa_jit_debug_descriptor.entry, mark_);
  EXPECT_EQ(__vexa_jit_debug_descriptor.version, 1u);
}

}  // namespace
