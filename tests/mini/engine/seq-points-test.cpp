// Sequence points over scripted blocks: a run of IL sequence points
// separated by no-ops keeps its last; with debugger sequence points a
// block's first point follows the last points of its predecessors (looking
// through blocks without points) and a finally block's last point leads to
// every later block's first; a method keeps one table over two compiles.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine-fixture.h"
#include "fake-front-end.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/types/method-queries.h"
#include "mini/engine/seams/seq-points.h"
#include "mini/ir/ir-opcodes.h"

namespace {

// Builds a compile unit from a textual block script, records sequence points for it and reads the
// saved table back as a map of IL offsets. Unit owns the hand-made VexaCompile and the VexaJitInfo
// that receives the table. The order matters: set the gen flags on cfg, call emit_points, then
// vexa_save_seq_point_info, and only then decode ji->seq_points with successor_map. The
// deduplication test works on the instructions alone and needs no emission.
struct Unit {
  VexaCompile* cfg;
  VexaJitInfo* ji;
  explicit Unit(const char* ir, const char* method_name = "Hello") {
    engine_test::runtime_tables();
    cfg = vexaeg_new0(VexaCompile, 1);
    cfg->mempool = vexa_mempool_new();
    // A fresh image: no other test kept a table for the method.
    VexaImage* image = ts_test::fresh_fixture("EngineFixture.dll");
    cfg->method = vexa_class_get_method_from_name(ts_test::find(image, "E.Natives"), method_name, 0);
    // Saved tables are looked up by this method, so a test can make two units share a table by
    // overwriting it.
    cfg->registered_method = cfg->method;
    cfg->mem_manager = vexa_alc_get_default()->memory_manager;
    cfg->error = &cfg->error_value;
    error_init(cfg->error);
    cfg->vreg_counter = VEXA_FIRST_VREG;
    fake_front_end::Script s;
    s.ir = ir;
    EXPECT_EQ(fake_front_end::build(cfg, s), "");
    // Zeroed, so seq_points is null until a save fills it.
    ji = static_cast<VexaJitInfo*>(calloc(1, vexa_jit_info_size(0, 0, 0)));
  }
  ~Unit() {
    // Detached first, so vexa_destroy_compile finds no header on the unit.
    cfg->header = nullptr;
    vexa_destroy_compile(cfg);
    // Frees the record alone; the table it points to may also be held by another unit.
    free(ji);
  }
  // Emission's part: every IL sequence point gets native offset 10 x its IL offset.
  void emit_points() {
    for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
      for (VexaInst* ins = bb->code; ins; ins = ins->next)
        if (ins->opcode == OP_IL_SEQ_POINT)
          vexa_add_seq_point(cfg, bb, ins, 10 * (int)ins->inst_imm);
  }
};

std::vector<int> il_points_of(VexaBasicBlock* bb) {
  std::vector<int> il;
  for (VexaInst* ins = bb->code; ins; ins = ins->next)
    if (ins->opcode == OP_IL_SEQ_POINT)
      il.push_back((int)ins->inst_imm);
  return il;
}

// Decodes one ULEB128 number, low seven bits first, and moves p past it, so repeated calls read
// consecutive values. The bytes 0x85 0x01 give 5 + (1 << 7) = 133.
uint32_t read_uleb(const uint8_t*& p) {
  uint32_t value = 0;
  for (int shift = 0;; shift += 7) {
    uint8_t b = *p++;
    value |= (uint32_t)(b & 0x7f) << shift;
    if (!(b & 0x80))
      return value;
  }
}

// IL offset -> IL offsets of its successors, from the saved table.
std::map<int, std::vector<int>> successor_map(const VexaSeqPointInfo* info) {
  std::vector<VexaSeqPoint> points;
  std::vector<std::vector<uint32_t>> next;
  VexaSeqPointIterator it;
  vexa_seq_point_iterator_init(&it, info);
  while (vexa_seq_point_iterator_next(&it)) {
    points.push_back(it.seq_point);
    // next_offset counts from the iterator's begin, and next_len is the number of encoded indexes
    // there, not of bytes.
    const uint8_t* p = it.begin + it.seq_point.next_offset;
    std::vector<uint32_t> indexes;
    for (int i = 0; i < it.seq_point.next_len; ++i)
      indexes.push_back(read_uleb(p));
    next.push_back(indexes);
  }
  // Successors are stored as indexes into the table and may point forward, so they are resolved
  // only after the whole table is read. A point without successors gets no entry.
  std::map<int, std::vector<int>> map;
  for (size_t i = 0; i < points.size(); ++i)
    for (uint32_t n : next[i])
      map[points[i].il_offset].push_back(points[n].il_offset);
  return map;
}

// The no-ops let il 0, 1 and 2 form one run, which keeps 2; the iconst ends that run, so 3
// survives on its own.
TEST(SeqPoints, NoOpSeparatedIlSequencePointsKeepTheLast) {
  Unit u("BB0: in() out(BB1)\n  il_seq_point il=0\n  nop\n  il_seq_point il=1\n  nop\n  nop\n  il_seq_point il=2\n"
         "  R16 <- iconst 1\n  il_seq_point il=3\n  br BB1\nBB1: in(BB0) out()\n");
  vexa_bb_deduplicate_op_il_seq_points(u.cfg, u.cfg->bb_entry);
  EXPECT_EQ(il_points_of(u.cfg->bb_entry), (std::vector<int>{2, 3}));
}

TEST(SeqPoints, SuccessorsFollowPredecessorsThroughEmptyBlocks) {
  Unit u("BB0: in() out(BB1 BB2)\n  il_seq_point il=0\n  R16 <- iconst 1\n  br BB1\n"
         "BB1: in(BB0) out(BB2)\n  R17 <- iconst 2\n  br BB2\n"
         "BB2: in(BB0 BB1) out(BB3)\n  il_seq_point il=4\n  il_seq_point il=6\n  br BB3\n"
         "BB3: in(BB2) out()\n");
  // Both flags are set before the points are emitted and saved, because the successor lists are
  // under test here.
  u.cfg->gen_seq_points = 1;
  u.cfg->gen_sdb_seq_points = 1;
  u.emit_points();
  vexa_save_seq_point_info(u.cfg, u.ji);
  ASSERT_NE(u.ji->seq_points, nullptr);
  // The save leaves no pending points on the compile.
  EXPECT_EQ(u.cfg->seq_points, nullptr);
  auto map = successor_map(u.ji->seq_points);
  EXPECT_EQ(map[0], (std::vector<int>{4})) << "once, though reached directly and through BB1";
  EXPECT_EQ(map[4], (std::vector<int>{6}));
  EXPECT_TRUE(map[6].empty());
  // The table maps native offsets back to IL.
  VexaSeqPoint sp;
  VexaSeqPointInfo* table = nullptr;
  // IL 4 was emitted at native offset 40 and IL 6 at 60, so the closest point at or before 55 is
  // IL 4.
  ASSERT_TRUE(vexa_find_prev_seq_point_for_native_offset(u.cfg->registered_method, 55, &table, &sp));
  EXPECT_EQ(table, u.ji->seq_points);
  EXPECT_EQ(sp.il_offset, 4);
}

// BB1 has no out edge in the script, so the successors 8 and 10 of il 2 can come only from its
// endfinally.
TEST(SeqPoints, FinallyEndLeadsToEveryLaterBlock) {
  Unit u("BB0: in() out(BB1)\n  il_seq_point il=0\n  br BB1\n"
         "BB1: in(BB0) out()\n  il_seq_point il=2\n  endfinally\n"
         "BB2: in() out(BB3)\n  il_seq_point il=8\n  br BB3\n"
         "BB3: in(BB2) out()\n  il_seq_point il=10\n",
         "Quiet");
  u.cfg->gen_seq_points = 1;
  u.cfg->gen_sdb_seq_points = 1;
  u.emit_points();
  vexa_save_seq_point_info(u.cfg, u.ji);
  auto map = successor_map(u.ji->seq_points);
  EXPECT_EQ(map[0], (std::vector<int>{2}));
  EXPECT_EQ(map[2], (std::vector<int>{8, 10}));
}

TEST(SeqPoints, TwoCompilesOfOneMethodShareOneTable) {
  VexaImage* image = ts_test::fresh_fixture("EngineFixture.dll");
  VexaMethod* method = vexa_class_get_method_from_name(ts_test::find(image, "E.Natives"), "Quiet", 0);
  const char* ir = "BB0: in() out(BB1)\n  il_seq_point il=0\n  br BB1\nBB1: in(BB0) out()\n";
  // Each Unit loads its own image, so the two start with different methods; the loop gives both
  // the same registered_method before saving.
  Unit first(ir), second(ir);
  for (Unit* u : {&first, &second}) {
    u->cfg->registered_method = method;
    u->cfg->gen_seq_points = 1;
    u->emit_points();
    vexa_save_seq_point_info(u->cfg, u->ji);
  }
  ASSERT_NE(first.ji->seq_points, nullptr);
  // Pointer equality: the second save takes over the first table instead of keeping an equal copy.
  EXPECT_EQ(second.ji->seq_points, first.ji->seq_points);
  EXPECT_EQ(vexa_get_seq_points(method), first.ji->seq_points);
}

}  // namespace
