// Inlined frames: emission notes each instruction's inline site and IL
// position and cuts the code into runs; a native offset (a byte of the
// instruction: the faulting one, or inside a call) gives the chain of inlined
// calls, innermost first, and the compiled method's IL offset of the
// outermost call.
#include <gtest/gtest.h>

#include <vector>

#include "eglib/glib.h"
#include "metadata/types/method.h"
#include "mini/engine/frames/inlined-frames.h"
#include "mini/ir/ir-services.h"

namespace {

constexpr int32_t kRoot = 1;

struct Emitted {
  int32_t native_offset;
  int32_t tag;  // 0: an instruction a later pass made
  int32_t il;   // in the tag's body
};

// The compiled method inlines A at its IL offset 5, and A inlines B at A's
// IL offset 3. Code: root 0-9, A 10-19 (IL 0, then 3 from 14), B 20-29 (a
// later pass's instruction at 25), root from 30, out-of-line code from 40.
struct Compiled {
  VexaCompile cfg{};
  VexaMethod a{}, b{};
  unsigned char a_il[8] = {}, b_il[12] = {};
  std::vector<uint8_t> code = std::vector<uint8_t>(50);
  VexaJitInfo ji{};

  Compiled() {
    cfg.mempool = vexa_mempool_new();
    int32_t tag_a = vexa_cfg_add_inline_site(&cfg, &a, kRoot, 5);
    vexa_cfg_set_inline_site_body(&cfg, tag_a, a_il, sizeof a_il);
    int32_t tag_b = vexa_cfg_add_inline_site(&cfg, &b, tag_a, 3);
    vexa_cfg_set_inline_site_body(&cfg, tag_b, b_il, sizeof b_il);
    const unsigned char* body[] = {nullptr, nullptr, a_il, b_il};
    for (Emitted e : std::vector<Emitted>{{0, kRoot, 0}, {4, kRoot, 2}, {10, tag_a, 0}, {12, tag_a, 0},
                                          {14, tag_a, 3}, {20, tag_b, 7}, {25, 0, 0}, {30, kRoot, 6}}) {
      VexaInst ins{};
      ins.inline_site = e.tag;
      ins.cil_code = e.tag > kRoot ? body[e.tag] + e.il : nullptr;
      vexa_cfg_note_inline_site(&cfg, &ins, e.native_offset);
    }
    vexa_cfg_end_inline_runs(&cfg, 40);
    ji.code_start = code.data();
    ji.code_size = (int32_t)code.size();
    vexa_inlined_frames_register(&cfg, &ji);
  }
  ~Compiled() {
    vexa_inlined_frames_unregister(&ji);
    vexa_mempool_destroy(cfg.mempool);
  }
};

struct Frame {
  VexaMethod* method;
  int32_t il;
};

TEST(InlinedFrames, ANativeOffsetGivesTheChainOfInlinedCalls) {
  Compiled c;
  struct Row {
    int32_t native_offset;
    std::vector<Frame> frames;
    int32_t caller_il;  // -1: the offset is in the compiled method's own code
  };
  const std::vector<Row> rows = {
      {5, {}, -1},
      {9, {}, -1},
      {10, {{&c.a, 0}}, 5},  // a fault at the inlined body's first instruction
      {13, {{&c.a, 0}}, 5},
      {14, {{&c.a, 3}}, 5},
      {20, {{&c.b, 7}, {&c.a, 3}}, 5},
      {27, {{&c.b, 7}, {&c.a, 3}}, 5},  // a later pass's instruction stays in B's run
      {30, {}, -1},
      {45, {}, -1},  // out-of-line code is the compiled method's
      {60, {}, -1},  // past the code
  };
  for (const Row& row : rows) {
    VexaInlinedFrame frames[4];
    int32_t caller_il = -1;
    int n = vexa_inlined_frames_at(&c.ji, row.native_offset, frames, 4, &caller_il);
    ASSERT_EQ(n, (int)row.frames.size()) << row.native_offset;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(frames[i].method, row.frames[i].method) << row.native_offset << " frame " << i;
      EXPECT_EQ(frames[i].il_offset, row.frames[i].il) << row.native_offset << " frame " << i;
    }
    EXPECT_EQ(caller_il, row.caller_il) << row.native_offset;
  }
}

TEST(InlinedFrames, AShortBufferKeepsTheInnermostCalls) {
  Compiled c;
  VexaInlinedFrame frames[1];
  int32_t caller_il = -1;
  ASSERT_EQ(vexa_inlined_frames_at(&c.ji, 21, frames, 1, &caller_il), 1);
  EXPECT_EQ(frames[0].method, &c.b);
  EXPECT_EQ(caller_il, 5);
}

TEST(InlinedFrames, CodeWithoutInlinedCallsOrFreedHasNoRecord) {
  VexaCompile cfg{};
  cfg.mempool = vexa_mempool_new();
  std::vector<uint8_t> code(16);
  VexaJitInfo ji{};
  ji.code_start = code.data();
  ji.code_size = 16;
  VexaInst ins{};
  ins.inline_site = kRoot;
  vexa_cfg_note_inline_site(&cfg, &ins, 0);  // nothing inlined: nothing noted
  vexa_inlined_frames_register(&cfg, &ji);
  VexaInlinedFrame frames[2];
  EXPECT_EQ(vexa_inlined_frames_at(&ji, 8, frames, 2, nullptr), 0);
  vexa_mempool_destroy(cfg.mempool);

  Compiled c;
  vexa_inlined_frames_unregister(&c.ji);
  EXPECT_EQ(vexa_inlined_frames_at(&c.ji, 21, frames, 2, nullptr), 0);
}

}  // namespace
