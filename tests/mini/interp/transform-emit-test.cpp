// Code emission over hand-built IR: branches whose displacement does not fit
// 16 bits take the long form (forward ones through a relocation, backward
// ones at once), a frame that needs operand offsets beyond 16 bits is
// refused instead of being encoded with truncated offsets, and a method's
// sequence-point table counts in the transform's statistics.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/method.h"
#include "mini/base/jit-info.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/transform-emit.h"
#include "support/test-types.h"

namespace {

struct Context {
  TransformContext td;
  VexaMethod method{};
  InterpMethod imethod{};
  Context() {
    test_types::corlib();
    method.name = "Emitted";
    interp_transform_context_init(&td, &method, nullptr, &imethod);
    td.flags |= TD_FLAG_OPTIMIZED;  // offsets are set by hand
  }
  ~Context() {
    free(imethod.code);
    free(imethod.jinfo);
    interp_transform_context_free(&td);
  }
  InterpIrBlock* block() {
    InterpIrBlock* bb = interp_alloc_bb(&td);
    if (!td.entry_bb) td.entry_bb = bb;
    if (td.cbb) td.cbb->next_bb = bb;
    td.cbb = bb;
    return bb;
  }
};

TEST(TransformEmit, FarBranchesTakeTheLongForm) {
  Context c;
  int var = create_interp_local(&c.td, m_class_get_byval_arg(vexa_defaults.int32_class));
  c.td.vars[var].offset = 8;
  InterpIrBlock* entry = c.block();
  InterpIrBlock* loop = c.block();
  InterpIrBlock* exit = c.block();
  c.td.cbb = entry;
  interp_add_ins(&c.td, VINT_BR)->info.target_bb = exit;
  c.td.cbb = loop;
  for (int i = 0; i < 10000; i++) interp_add_ins(&c.td, VINT_LDC_I4)->dreg = var;
  interp_add_ins(&c.td, VINT_BR)->info.target_bb = loop;
  c.td.cbb = exit;
  interp_add_ins(&c.td, VINT_RET_VOID);

  VexaError error;
  error_init(&error);
  ASSERT_TRUE(interp_emit_code(&c.td, &c.imethod, &error));
  const uint16_t* code = c.td.new_code;
  EXPECT_EQ(c.td.new_code_end - code, 3 + 40000 + 3 + 1);
  EXPECT_EQ(code[0], VINT_BR);
  EXPECT_EQ(vint_read32(code + 1), 40006);
  EXPECT_EQ(code[3], VINT_LDC_I4);
  EXPECT_EQ(code[4], 8);
  EXPECT_EQ(code[40003], VINT_BR);
  EXPECT_EQ(vint_read32(code + 40004), 3 - 40003);
  EXPECT_EQ(code[40006], VINT_RET_VOID);
}

TEST(TransformEmit, NearBranchesAndFallThroughJumps) {
  Context c;
  InterpIrBlock* entry = c.block();
  InterpIrBlock* next = c.block();
  c.td.cbb = entry;
  interp_add_ins(&c.td, VINT_BR)->info.target_bb = next;  // to the next block: not emitted
  c.td.cbb = next;
  interp_add_ins(&c.td, VINT_SAFEPOINT);
  interp_add_ins(&c.td, VINT_BR)->info.target_bb = next;
  VexaError error;
  error_init(&error);
  ASSERT_TRUE(interp_emit_code(&c.td, &c.imethod, &error));
  const uint16_t* code = c.td.new_code;
  ASSERT_EQ(c.td.new_code_end - code, 3);
  EXPECT_EQ(code[0], VINT_SAFEPOINT);
  EXPECT_EQ(code[1], VINT_BR_S);
  EXPECT_EQ(static_cast<int16_t>(code[2]), -1);
}

TEST(TransformEmit, FrameBeyondSixteenBitOffsetsIsRefused) {
  Context c;
  c.block();
  interp_add_ins(&c.td, VINT_RET_VOID);
  c.td.total_locals_size = 65000;
  c.td.max_stack_size = 1024;
  VexaError error;
  error_init(&error);
  EXPECT_FALSE(interp_emit_code(&c.td, &c.imethod, &error));
  EXPECT_EQ(error.error_code, VEXA_ERROR_INVALID_PROGRAM);
  vexa_error_cleanup(&error);
}

// The encoded size of a method's sequence-point table is counted in the
// attempt's statistics; a method emitted without points adds nothing.
TEST(TransformEmit, SequencePointTablesAreCounted) {
  for (bool with_points : {true, false}) {
    SCOPED_TRACE(with_points);
    Context c;
    c.td.gen_seq_points = with_points;
    c.block();
    for (int il : {0, 2}) {
      interp_add_ins(&c.td, VINT_IL_SEQ_POINT)->il_offset = il;
      interp_add_ins(&c.td, VINT_SAFEPOINT);
    }
    interp_add_ins(&c.td, VINT_RET_VOID);
    VexaError error;
    error_init(&error);
    ASSERT_TRUE(interp_emit_code(&c.td, &c.imethod, &error));
    int32_t added = c.td.stats.seq_points_size;
    if (with_points) {
      ASSERT_NE(c.imethod.jinfo->seq_points, nullptr);
      EXPECT_GT(added, 0);
      free(c.imethod.jinfo->seq_points);
    } else {
      EXPECT_EQ(c.imethod.jinfo->seq_points, nullptr);
      EXPECT_EQ(added, 0);
    }
  }
}

}  // namespace
