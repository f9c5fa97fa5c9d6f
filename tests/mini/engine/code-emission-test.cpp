// Code emission and the compiled-method record on scripted blocks with the
// fake back end (4 prolog bytes, 2 per instruction, 3 epilog bytes): block
// offsets, try ranges, holes, the finally end at the epilog, the filter
// address, the epilog size running to the code end, patches written through
// the back end, and a failing patch target failing the compile.
#include <gtest/gtest.h>

#include "engine-fixture.h"
#include "fake-codegen-backend.h"
#include "fake-front-end.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/types/method-queries.h"
#include "mini/engine/code-emission.h"

namespace {

using fake_front_end::Script;

// A unit for the fixture's method over its own pool.
struct EmitUnit {
  // Owned by this struct: allocated in the constructor and freed by vexa_destroy_compile in the
  // destructor, so a test must not destroy it itself.
  VexaCompile* cfg;
  explicit EmitUnit(const char* method_name = "Hello") {
    engine_test::runtime_tables();
    cfg = vexaeg_new0(VexaCompile, 1);
    cfg->mempool = vexa_mempool_new();
    cfg->method = vexa_class_get_method_from_name(engine_test::fixture_class("E.Natives"), method_name, 0);
    cfg->registered_method = cfg->method;
    cfg->mem_manager = vexa_alc_get_default()->memory_manager;
    // The error pointer has to lead to the unit's own error_value before anything can fail; the
    // failing patch test reads the resolver's error through it.
    cfg->error = &cfg->error_value;
    error_init(cfg->error);
    cfg->vreg_counter = VEXA_FIRST_VREG;
    cfg->run_cctors = 1;
  }
  ~EmitUnit() {
    cfg->header = nullptr;  // the script's header lives in the pool
    vexa_destroy_compile(cfg);
  }
  // Turns an absolute address from the compiled-method record into an offset from the code start.
  // The code is copied into code memory during emission, so the result means something only after
  // vexa_codegen has run.
  uint32_t off(void* address) const { return (uint32_t)(static_cast<uint8_t*>(address) - cfg->native_code); }
};

// try [IL 0, 12) with a finally [12, 16) running to the end of the IL; the
// try ends with a leave (BB2) right before the handler.
Script try_finally_script() {
  Script s;
  s.ir =
      "BB0: in() out(BB1)\n  R16 <- iconst 1\n  br BB1\n"
      "BB1: in(BB0) out(BB2)\n  R17 <- iconst 2\n  R18 <- iconst 3\n  br BB2\n"
      "BB2: in(BB1) out(BB3)\n  br BB3\n"
      "BB3: in(BB2) out(BB4)\n  R19 <- iconst 4\n  br BB4\n"
      "BB4: in(BB3) out()\n";
  s.il_size = 16;
  // Pairs of block number and IL offset. BB4 is given 16, which equals il_size, so that the end of
  // the handler has a block to map to although no IL is left there.
  s.il_start = {{1, 0}, {2, 10}, {3, 12}, {4, 16}};
  // The fields are flags, try offset and length, handler offset and length, and last the filter
  // offset, which a finally does not use.
  s.clauses = {{VEXA_EXCEPTION_CLAUSE_FINALLY, 0, 12, 12, 4, {0}}};
  // Block 2 leaves clause 0, an index into the clauses above.
  s.leaves = {{2, {0}}};
  return s;
}

TEST(CodeEmission, TryFinallyRangesHoleAtTheEndAndHandlerEndAtTheEpilog) {
  fake_backend::FakeBackend backend(5);
  EmitUnit u;
  ASSERT_EQ(fake_front_end::build(u.cfg, try_finally_script()), "");
  // The flag and the unwind operation are set before emission, so that the record built afterwards
  // carries the epilog size checked at the end.
  u.cfg->has_unwind_info_for_epilog = 1;
  vexa_emit_unwind_op(u.cfg, 1, DW_CFA_def_cfa_offset, 0, 16);
  vexa_codegen(u.cfg);
  ASSERT_EQ(u.cfg->exception_type, 0);

  int offsets[5];
  int i = 0;
  for (VexaBasicBlock* bb = u.cfg->bb_entry; bb; bb = bb->next_bb)
    offsets[i++] = bb->native_offset;
  // The 4 prolog bytes put BB0 at 4. At 2 bytes an instruction, its two end at 8, BB1's three at
  // 14, BB2's branch at 16 and BB3's two at 20, where the empty BB4 starts.
  EXPECT_EQ(std::vector<int>(offsets, offsets + 5), (std::vector<int>{4, 8, 14, 16, 20}));
  EXPECT_EQ(u.cfg->epilog_begin, 20);
  // The epilog starts at 20 and takes 3 bytes, and the 5 passed to the back end's constructor
  // follow it: 20 + 3 + 5 = 28.
  EXPECT_EQ(u.cfg->code_length, 28);
  EXPECT_EQ(u.cfg->native_code[0], 0xCC) << "the code was copied into code memory";

  VexaJitInfo* ji = create_jit_info(u.cfg, u.cfg->method);
  ASSERT_EQ(ji->num_clauses, 1);
  EXPECT_FALSE(ji->has_try_block_holes) << "a hole at the end of the try shortens it instead";
  VexaJitExceptionInfo* ei = &ji->clauses[0];
  EXPECT_EQ(ei->flags, (uint32_t)VEXA_EXCEPTION_CLAUSE_FINALLY);
  EXPECT_EQ(u.off(ei->try_start), 8u);
  // By IL the try ends where BB3 starts, at 16, but the leave in BB2 fills 14 to 16. A hole that
  // touches the end can be cut off, which leaves 14.
  EXPECT_EQ(u.off(ei->try_end), 14u) << "moved back to the start of the leave";
  EXPECT_EQ(u.off(ei->handler_start), 16u);
  EXPECT_EQ(u.off(ei->data.handler_end), 20u) << "epilog_begin";
  ASSERT_TRUE(ji->has_arch_eh_info);
  EXPECT_EQ(vexa_jit_info_get_arch_eh_info(ji)->epilog_size, 8u) << "from the epilog start to the code end";
  EXPECT_EQ(ji->code_start, u.cfg->native_code);
  EXPECT_EQ(ji->code_size, 28);
}

TEST(CodeEmission, FilterAddressAndAStoredHole) {
  fake_backend::FakeBackend backend;
  EmitUnit u;
  Script s;
  // Each block but the last is a single 2-byte branch, so BB1 to BB6 start at 6, 8, 10, 12, 14 and
  // 16.
  s.ir =
      "BB0: in() out(BB1)\n  br BB1\n"
      "BB1: in(BB0) out(BB2)\n  br BB2\n"
      "BB2: in(BB1) out(BB3)\n  br BB3\n"
      "BB3: in(BB2) out(BB4)\n  br BB4\n"
      "BB4: in(BB3) out(BB5)\n  br BB5\n"
      "BB5: in(BB4) out(BB6)\n  br BB6\n"
      "BB6: in(BB5) out()\n";
  s.il_size = 14;
  s.il_start = {{1, 0}, {2, 4}, {3, 6}, {4, 8}, {5, 10}, {6, 14}};
  // The last field is now the filter's IL offset: 8 is BB4, which lies between the end of the try
  // and the handler at 10.
  s.clauses = {{VEXA_EXCEPTION_CLAUSE_FILTER, 0, 8, 10, 4, {8}}};
  s.leaves = {{2, {0}}};
  ASSERT_EQ(fake_front_end::build(u.cfg, s), "");
  vexa_codegen(u.cfg);
  VexaJitInfo* ji = create_jit_info(u.cfg, u.cfg->method);
  VexaJitExceptionInfo* ei = &ji->clauses[0];
  EXPECT_EQ(u.off(ei->try_start), 6u);
  EXPECT_EQ(u.off(ei->try_end), 12u);
  EXPECT_EQ(u.off(ei->data.filter), 12u) << "the filter block's address, not a class";
  EXPECT_EQ(u.off(ei->handler_start), 14u);
  // BB2 leaves the try at 8 to 10, but BB3 is still protected from 10 to 12, so shortening the
  // range would lose it. The hole is stored instead, with its offset counted from the code start,
  // not from the try start at 6.
  ASSERT_TRUE(ji->has_try_block_holes);
  VexaTryBlockHoleTableJitInfo* holes = vexa_jit_info_get_try_block_hole_table_info(ji);
  ASSERT_EQ(holes->num_holes, 1u);
  EXPECT_EQ(holes->holes[0].offset, 8u);
  EXPECT_EQ(holes->holes[0].clause, 0);
  EXPECT_EQ(holes->holes[0].length, 2);
  EXPECT_EQ(ji->unwind_info, 0u) << "no unwind ops: the used registers (none)";
}

TEST(CodeEmission, PatchesAreResolvedAndWrittenThroughTheBackEnd) {
  fake_backend::FakeBackend backend;
  EmitUnit u;
  ASSERT_EQ(fake_front_end::build(u.cfg, try_finally_script()), "");
  int marker = 0;
  VexaBasicBlock* bb3 = u.cfg->bb_entry->next_bb->next_bb->next_bb;
  vexa_add_patch_info(u.cfg, 6, VEXA_PATCH_INFO_ABS, &marker);
  vexa_add_patch_info(u.cfg, 10, VEXA_PATCH_INFO_BB, bb3);
  // A NONE entry has nothing to write, so three added patches must give two writes.
  vexa_add_patch_info(u.cfg, 12, VEXA_PATCH_INFO_NONE, &marker);
  vexa_codegen(u.cfg);
  ASSERT_EQ(u.cfg->exception_type, 0);
  auto patches = backend.patches();
  ASSERT_EQ(patches.size(), 2u);
  // The writes come newest first: offset 10 was added after 6 and is seen before it. Its block
  // target resolves to the native start of BB3, 16.
  EXPECT_EQ(patches[0].address, u.cfg->native_code + 10);
  EXPECT_EQ(patches[0].target, u.cfg->native_code + 16);
  EXPECT_EQ(patches[1].address, u.cfg->native_code + 6);
  EXPECT_EQ(patches[1].target, &marker);
}

TEST(CodeEmission, AnUnresolvablePatchFailsWithTheResolversError) {
  fake_backend::FakeBackend backend;
  EmitUnit u;
  ASSERT_EQ(fake_front_end::build(u.cfg, try_finally_script()), "");
  VexaMethod* unknown = vexa_class_get_method_from_name(engine_test::fixture_class("E.Natives"), "Unknown", 0);
  vexa_add_patch_info(u.cfg, 6, VEXA_PATCH_INFO_ICALL_ADDR, unknown);
  vexa_codegen(u.cfg);
  // The failure is reported in two places: exception_type says that an error record holds the
  // details, and the record has the code. No patch may have been written by then.
  EXPECT_EQ(u.cfg->exception_type, VEXA_EXCEPTION_ERROR_RECORD);
  EXPECT_EQ(u.cfg->error->error_code, VEXA_ERROR_MISSING_METHOD);
  EXPECT_TRUE(backend.patches().empty());
}

}  // namespace
