// The compile pipeline over the fake front end and back end: which passes
// run for an option set and unit flags, the limits for huge methods,
// unreachable blocks, safepoint placement, branch fix-up, the unshared retry
// after a sharing failure, debugger-friendly code for a profiler that reads
// call contexts, and publication of the first finished body.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>

#include "engine-fixture.h"
#include "fake-codegen-backend.h"
#include "fake-engine-invoke.h"
#include "fake-engine-seams.h"
#include "fake-front-end.h"
#include "metadata/diagnostics/profiler.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "metadata/typesystem/attached-thread.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/seams/compile-pipeline.h"

namespace {

using fake_front_end::Script;

// Finds methods without parameters only, as the count passed is 0.
VexaMethod* fixture_method(const char* cls, const char* name) {
  return vexa_class_get_method_from_name(engine_test::fixture_class(cls), name, 0);
}

// The smallest useful graph: a straight line with no call and no loop, so tests can rely on it
// getting no safepoints.
Script two_blocks() {
  Script s;
  s.ir = "BB0: in() out(BB1)\n  R16 <- iconst 1\n  br BB1\nBB1: in(BB0) out()\n";
  return s;
}

bool has(const std::vector<std::string>& v, const char* name) { return std::find(v.begin(), v.end(), name) != v.end(); }

int count_opcode(VexaBasicBlock* bb, int opcode) {
  int n = 0;
  for (VexaInst* ins = bb->code; ins; ins = ins->next)
    n += ins->opcode == opcode;
  return n;
}

// Walks the unit's block list, which keeps unreachable blocks too. It returns null for an unknown
// number, and callers use the result unchecked, so they must ask for blocks their script defines.
VexaBasicBlock* block(VexaCompile* cfg, int number) {
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    if (bb->block_number == number)
      return bb;
  return nullptr;
}

// Each test gets its own back end and scripts, since the framework constructs the fixture anew
// every time. The method is looked up in SetUp because it needs the runtime tables, and because
// ASSERT_ macros cannot be used in a constructor.
struct PipelineTest : ::testing::Test {
  fake_backend::FakeBackend backend;
  fake_front_end::Scripts scripts;
  VexaMethod* method = nullptr;
  void SetUp() override {
    engine_test::runtime_tables();
    method = fixture_method("E.Natives", "Hello");
    ASSERT_NE(method, nullptr);
  }
  // Returns the finished unit so that a test can inspect its blocks and flags. The caller owns it
  // and has to pass it to vexa_destroy_compile.
  VexaCompile* compile(const Script& script, uint32_t opts) {
    scripts.set(method, script);
    return mini_method_compile(method, opts, VEXA_JIT_FLAG_RUN_CCTORS | VEXA_JIT_FLAG_DISCARD_RESULTS, 0, -1);
  }
};

TEST_F(PipelineTest, PassesFollowTheOptionSetAndUnitFlags) {
  // A pass can depend on an option, on a unit flag or on both. Type-check decomposition appears
  // with the TYPE_CHECKS flag and array-access decomposition with NEEDS_DECOMPOSE. The last row
  // sets SSA without DEADCE, so ssa_compute runs but ssa_deadce does not.
  struct Row {
    uint32_t opts;
    uint32_t unit_flags;
    std::vector<const char*> present, absent;
  } rows[] = {
      {0, 0, {"handle_global_vregs", "bb_ordering", "codegen", "spill_global_vars"},
       {"local_cprop", "optimize_branches", "local_deadce", "decompose_typechecks", "linear_scan"}},
      {VEXA_OPT_CONSPROP | VEXA_OPT_BRANCH | VEXA_OPT_DEADCE | VEXA_OPT_LINEARS, VEXA_CFG_FLAG_TYPE_CHECKS,
       {"local_cprop", "optimize_branches", "local_deadce", "decompose_typechecks", "linear_scan"},
       {"ssa_compute", "decompose_array_access_opts"}},
      {VEXA_OPT_SSA, VEXA_CFG_FLAG_NEEDS_DECOMPOSE, {"ssa_compute", "decompose_array_access_opts"}, {"ssa_deadce"}},
  };
  for (const Row& row : rows) {
    // A new set of scripts for each row keeps passes recorded for an earlier row out of this row's
    // list, which matters most for the names that must be absent.
    fake_front_end::Scripts fresh;
    Script s = two_blocks();
    s.unit_flags = row.unit_flags;
    fresh.set(method, s);
    VexaCompile* cfg = mini_method_compile(method, row.opts, VEXA_JIT_FLAG_DISCARD_RESULTS, 0, -1);
    ASSERT_EQ(cfg->exception_type, 0);
    auto passes = fresh.passes(method);
    for (const char* name : row.present)
      EXPECT_TRUE(has(passes, name)) << name << " with opts " << row.opts;
    for (const char* name : row.absent)
      EXPECT_FALSE(has(passes, name)) << name << " with opts " << row.opts;
    // Emission has to be last, as a pass that ran after it could no longer change the code.
    EXPECT_EQ(passes.back(), "codegen");
    vexa_destroy_compile(cfg);
  }
}

TEST_F(PipelineTest, ThePrintedPassListMarksIdentityPasses) {
  char* list = mini_pipeline_pass_list();
  // The returned text is heap memory owned by the caller, so it is copied before being freed.
  std::string text = list;
  vexaeg_g_free(list);
  EXPECT_NE(text.find("\ngsharedvt_llvm_only_calls (identity)\n"), std::string::npos);
  EXPECT_NE(text.find("\ninit_got_var (identity)\n"), std::string::npos);
  // The newlines on both sides make this match a whole line. It therefore also shows that the pass
  // is not marked as identity, since "(identity)" would stand before the line end.
  EXPECT_NE(text.find("\ncheck_pending_suspend\n"), std::string::npos);
  EXPECT_NE(text.find("\ngsharedvt_locals_layout\n"), std::string::npos);
  EXPECT_NE(text.find("\nssa_compute\n"), std::string::npos);
  EXPECT_NE(text.find("\nlinear_scan\n"), std::string::npos);
  EXPECT_NE(text.find("\nhandle_global_vregs\n"), std::string::npos);
  EXPECT_NE(text.find("\napply_limits\n"), std::string::npos);
  EXPECT_LT(text.find("bb_ordering"), text.find("insert_safepoints"));
  // Every line is a pass name: no step numbers, no nameless rows.
  EXPECT_EQ(text.find("(driver)"), std::string::npos);
  // The first and last names are checked from the ends of the text, as the first line has no
  // newline before it.
  EXPECT_TRUE(text.ends_with("\ncodegen\n"));
  EXPECT_TRUE(text.starts_with("liveness_handle_exception_clauses\n"));
}

TEST_F(PipelineTest, HugeMethodsDropTheGlobalPasses) {
  const uint32_t opts = VEXA_OPT_LINEARS | VEXA_OPT_COPYPROP | VEXA_OPT_CONSPROP | VEXA_OPT_SSA;
  Script many_vars = two_blocks();
  // Variables and blocks are limited separately, so each script exceeds one limit and stays far
  // below the other.
  many_vars.extra_vars = 2001;
  Script many_blocks;
  // Builds a chain in which each block branches to the next. For i = 0 the text is "BB0: in()
  // out(BB1)" with a branch to BB1; for i = 1000 it is "BB1000: in(BB999) out()" with no branch,
  // as nothing follows.
  for (int i = 0; i < 1001; ++i) {
    many_blocks.ir += "BB" + std::to_string(i) + ": in(" + (i ? "BB" + std::to_string(i - 1) : "") + ") out(" +
                      (i < 1000 ? "BB" + std::to_string(i + 1) : "") + ")\n";
    if (i < 1000)
      many_blocks.ir += "  br BB" + std::to_string(i + 1) + "\n";
  }
  Script small = two_blocks();
  // The control row: large, but with room left below 2001 for variables the unit has besides the
  // script's.
  small.extra_vars = 1900;
  struct Row {
    const char* name;
    const Script* script;
    bool limited;
  } rows[] = {{"2001 variables", &many_vars, true}, {"1001 blocks", &many_blocks, true}, {"small", &small, false}};
  for (const Row& row : rows) {
    fake_front_end::Scripts fresh;
    fresh.set(method, *row.script);
    VexaCompile* cfg = mini_method_compile(method, opts, VEXA_JIT_FLAG_DISCARD_RESULTS, 0, -1);
    ASSERT_EQ(cfg->exception_type, 0) << row.name;
    EXPECT_EQ(cfg->disable_ssa != 0, row.limited) << row.name;
    // A limited unit must have lost all three options. SSA is left out of the mask because it is
    // switched off through disable_ssa, checked above, and not judged by its option bit.
    EXPECT_EQ((cfg->opt & (VEXA_OPT_LINEARS | VEXA_OPT_COPYPROP | VEXA_OPT_CONSPROP)) == 0, row.limited) << row.name;
    EXPECT_EQ(has(fresh.passes(method), "ssa_compute"), !row.limited) << row.name;
    vexa_destroy_compile(cfg);
  }
}

TEST_F(PipelineTest, UnreachableBlocksAreEmptiedAndUnlinked) {
  Script s;
  s.ir =
      "BB0: in() out(BB1)\n  br BB1\n"
      "BB1: in(BB0) out()\n"
      "BB2: in() out(BB3)\n  R16 <- iconst 1\n  br BB3\n"
      "BB3: in(BB2) out()\n";
  // The exit has to be named, because the last block in the list, BB3, is not the end of the
  // reachable path.
  s.exit_block = 1;
  VexaCompile* cfg = compile(s, 0);
  ASSERT_EQ(cfg->exception_type, 0);
  // Only BB0 and BB1 count. BB2 has no predecessor, and BB3 is reached from BB2 alone, so both go;
  // they stay in the block list, which is why they can still be looked up below.
  EXPECT_EQ(cfg->num_bblocks, 2);
  EXPECT_EQ(block(cfg, 2)->code, nullptr);
  EXPECT_EQ(block(cfg, 2)->out_count, 0);
  EXPECT_EQ(block(cfg, 3)->in_count, 0);
  vexa_destroy_compile(cfg);
}

TEST_F(PipelineTest, SafepointsOnLoopHeadsAndHandlers) {
  Script loop;
  loop.ir =
      "BB0: in() out(BB1)\n  br BB1\n"
      "BB1: in(BB0 BB1) out(BB1 BB2)\n  icompare R16 R17\n  int_beq BB2 BB1\n"
      "BB2: in(BB1) out(BB3)\n  br BB3\n"
      "BB3: in(BB2) out() flags=0x10\n  start_handler\n";
  // The loop head is stated by the script. BB1 is its own predecessor and successor, so without a
  // safepoint there a thread could circle without ever polling.
  loop.loop_heads = {1};
  loop.exit_block = 2;
  VexaCompile* cfg = compile(loop, 0);
  ASSERT_EQ(cfg->exception_type, 0);
  EXPECT_EQ(count_opcode(block(cfg, 1), OP_GC_SAFE_POINT), 1) << "loop head";
  EXPECT_EQ(count_opcode(block(cfg, 3), OP_GC_SAFE_POINT), 1) << "handler";
  // The handler's first instruction is still its start marker, so the one safepoint counted above
  // must come after it.
  EXPECT_EQ(block(cfg, 3)->code->opcode, OP_START_HANDLER) << "after the handler's start";
  EXPECT_EQ(count_opcode(block(cfg, 0), OP_GC_SAFE_POINT), 1) << "the entry too";
  EXPECT_EQ(count_opcode(block(cfg, 2), OP_GC_SAFE_POINT), 0);
  vexa_destroy_compile(cfg);

  // The counterpart for the entry block: it got a safepoint in the method with a loop, but must
  // get none in a plain straight line.
  cfg = compile(two_blocks(), 0);
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    EXPECT_EQ(count_opcode(bb, OP_GC_SAFE_POINT), 0) << "no calls, no loops: none";
  vexa_destroy_compile(cfg);
}

TEST_F(PipelineTest, BranchFixUpReversesIntBranchesAndExtendsFloatOnes) {
  Script s;
  // Both conditional branches have their true target as the next block in the list, so it is the
  // false target that cannot be reached by falling through.
  s.ir =
      "BB0: in() out(BB1 BB2)\n  icompare R16 R17\n  int_blt BB1 BB2\n"
      "BB1: in(BB0) out(BB2 BB3)\n  float_beq BB2 BB3\n"
      "BB2: in(BB0 BB1) out(BB3)\n  br BB3\n"
      "BB3: in(BB1 BB2) out()\n";
  VexaCompile* cfg = compile(s, 0);
  ASSERT_EQ(cfg->exception_type, 0);
  VexaInst* int_branch = block(cfg, 0)->last_ins;
  // The check relies on the bge opcode directly following beq in the opcode list. Once the
  // condition is reversed, the targets swap: BB2 is jumped to and BB1, the next block, is reached
  // by falling through.
  EXPECT_EQ(int_branch->opcode, OP_IBEQ + 1) << "blt reversed to bge";
  EXPECT_EQ(int_branch->inst_true_bb, block(cfg, 2));
  EXPECT_EQ(int_branch->inst_false_bb, block(cfg, 1));
  VexaInst* last = block(cfg, 1)->last_ins;
  // The float branch keeps its condition, and a jump to the false target BB3 is added behind it.
  // Reversal is not valid for float comparisons in general: with a NaN operand both "less" and
  // "greater or equal" are false, so one is not the negation of the other.
  EXPECT_EQ(last->opcode, OP_BR);
  EXPECT_EQ(last->inst_target_bb, block(cfg, 3));
  EXPECT_EQ(last->prev->opcode, OP_FBEQ) << "a float branch is never reversed";
  vexa_destroy_compile(cfg);
}

// A profiler that asks for call contexts on entry of E.Natives::Traced only
// (no other test compiles it), installed once for the process.
uint32_t contexts_for_traced(VexaProfiler*, VexaMethod* method) {
  // The filter stays installed for the rest of the process and is asked about other tests' methods
  // too, so it must return 0 for every name but Traced.
  return strcmp(vexa_method_get_name(method), "Traced") == 0 ? 4 : 0;
}

TEST_F(PipelineTest, CallContextsMakeDebuggerFriendlyCodeWithRangesToTheEnd) {
  // A static initialised by a lambda runs once, so repeating the test in one process does not add
  // a second profiler.
  static VexaProfilerHandle* profiler = [] {
    VexaProfilerHandle* h = vexa_profiler_create(nullptr);
    vexa_profiler_set_call_instrumentation_filter_callback(h, contexts_for_traced);
    return h;
  }();
  ASSERT_NE(profiler, nullptr);
  const uint32_t opts = VEXA_OPT_INLINE | VEXA_OPT_CONSPROP | VEXA_OPT_COPYPROP | VEXA_OPT_DEADCE | VEXA_OPT_BRANCH;
  Script s = two_blocks();
  // Gives the loop over variables at the end something to check; with no variables it would pass
  // without testing anything.
  s.extra_vars = 3;
  struct Row {
    const char* name;
    bool traced;
  } rows[] = {{"Traced", true}, {"Hello", false}};
  for (const Row& row : rows) {
    VexaMethod* m = fixture_method("E.Natives", row.name);
    ASSERT_NE(m, nullptr);
    fake_front_end::Scripts fresh;
    fresh.set(m, s);
    VexaCompile* cfg = mini_method_compile(m, opts, VEXA_JIT_FLAG_DISCARD_RESULTS, 0, -1);
    ASSERT_EQ(cfg->exception_type, 0) << row.name;
    EXPECT_EQ(cfg->extend_live_ranges != 0, row.traced) << row.name;
    // Branch optimisation is the only one of the five options that survives for the traced method.
    // Hello is compiled with the same profiler installed and keeps them all.
    uint32_t kept = row.traced ? (uint32_t)VEXA_OPT_BRANCH : opts;
    EXPECT_EQ(cfg->opt & opts, kept) << row.name << ": inlining, propagation and dead-code removal off";
    for (uint8_t flag : {cfg->disable_reuse_registers, cfg->disable_reuse_stack_slots, cfg->disable_initlocals_opt,
                         cfg->disable_vreg_to_lvreg, cfg->disable_deadce_vars, cfg->disable_out_of_line_bblocks})
      EXPECT_EQ(flag != 0, row.traced) << row.name;
    ASSERT_GE(cfg->var_count, 3);
    // A zero code length would make the two expected range ends equal, and the traced and plain
    // rows could not be told apart.
    ASSERT_GT(cfg->code_length, 0);
    for (int32_t i = 0; i < cfg->var_count; i++)
      EXPECT_EQ(cfg->vars[i].live_range_end, row.traced ? cfg->code_length : 0) << row.name << " variable " << i;
    vexa_destroy_compile(cfg);
  }
}

TEST_F(PipelineTest, ASharingFailureIsRetriedUnshared) {
  Script s = two_blocks();
  s.fail_only_shared = true;
  fake_engine_seams::set_sharable(method, true);
  VexaCompile* cfg = compile(s, VEXA_OPT_GSHARED);
  // The setting lives outside the fixture and other tests compile the same method, so it is reset
  // right after the compile, before any check.
  fake_engine_seams::set_sharable(method, false);
  EXPECT_EQ(cfg->exception_type, 0);
  EXPECT_FALSE(cfg->gshared);
  // One translation for the shared attempt that fails and one for the unshared retry, both within
  // a single call of the pipeline.
  EXPECT_EQ(scripts.translations(method), 2);
  vexa_destroy_compile(cfg);
}

// The verbosity three compiles get under "VEXA_VERBOSE_METHOD" with a bare
// name (every method so named) and a class-and-method description: a
// .cctor, Natives.Hello, and Natives.Quiet, which neither names.
bool verbose_levels_follow_the_variable() {
  // Must come before the first compile in the process, because the variable is not read again
  // afterwards.
  setenv("VEXA_VERBOSE_METHOD", ".cctor;E.Natives:Hello", 1);
  engine_test::runtime_tables();
  fake_backend::FakeBackend backend;
  fake_front_end::Scripts scripts;
  VexaMethod* methods[] = {vexa_class_get_method_from_name(engine_test::fixture_class("E.Counted"), ".cctor", 0),
                           fixture_method("E.Natives", "Hello"), fixture_method("E.Natives", "Quiet")};
  int levels[3];
  for (int i = 0; i < 3; ++i) {
    scripts.set(methods[i], two_blocks());
    VexaCompile* cfg = mini_method_compile(methods[i], 0, VEXA_JIT_FLAG_DISCARD_RESULTS, 0, -1);
    levels[i] = cfg->verbosity;
    vexa_destroy_compile(cfg);
  }
  // Level 4 for the two methods that the variable names and 0 for Quiet, which shows that naming
  // Hello does not affect the rest of its class.
  return levels[0] == 4 && levels[1] == 4 && levels[2] == 0;
}

// The variable is read once per process: checked in a child.
TEST(PipelineDeathTest, VerboseMethodsByNameAndByDescription) {
  // The threadsafe style starts the test program afresh for the child instead of continuing from a
  // fork, so a value already read by the parent is not inherited.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reports through its exit status alone: 0 if the levels were right, 1 if not. _exit
  // ends it without running exit handlers or static destructors.
  EXPECT_EXIT(_exit(verbose_levels_follow_the_variable() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(CompileEntry, FailureKindsBecomeTheirExceptions) {
  struct Row {
    int kind;
    const char* name_space;
    const char* name;
  } rows[] = {
      {VEXA_EXCEPTION_INVALID_PROGRAM, "System", "InvalidProgramException"},
      {VEXA_EXCEPTION_MISSING_METHOD, "System", "MissingMethodException"},
      {VEXA_EXCEPTION_MISSING_FIELD, "System", "MissingFieldException"},
      {VEXA_EXCEPTION_TYPE_LOAD, "System", "TypeLoadException"},
      {VEXA_EXCEPTION_FILE_NOT_FOUND, "System.IO", "FileNotFoundException"},
      {VEXA_EXCEPTION_BAD_IMAGE, "System", "BadImageFormatException"},
  };
  for (const Row& row : rows) {
    // A zeroed unit on the stack is enough, as the conversion is given only a kind and a message.
    // It must not go to vexa_destroy_compile: neither it nor the literal message is heap memory.
    VexaCompile cfg{};
    cfg.exception_type = row.kind;
    cfg.exception_message = const_cast<char*>("broken");
    VexaError error;
    error_init(&error);
    ASSERT_TRUE(mini_compile_failure_to_error(&cfg, &error));
    EXPECT_STREQ(vexa_error_get_exception_name_space(&error), row.name_space);
    EXPECT_STREQ(vexa_error_get_exception_name(&error), row.name);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and allows further text after the message.
    EXPECT_EQ(std::string(vexa_error_get_message(&error)).rfind("broken", 0), 0u) << row.name;
    vexa_error_cleanup(&error);
  }
  VexaCompile ok{};
  VexaError error;
  error_init(&error);
  // A unit without a failure gives false and leaves the error unset, so the same error can be used
  // for the next conversion.
  EXPECT_FALSE(mini_compile_failure_to_error(&ok, &error));

  VexaCompile with_record{};
  with_record.error = &with_record.error_value;
  // For this kind the unit's own error record is the source, and exception_message stays null.
  with_record.exception_type = VEXA_EXCEPTION_ERROR_RECORD;
  vexa_error_set_invalid_program(with_record.error, "bad %s", "il");
  ASSERT_TRUE(mini_compile_failure_to_error(&with_record, &error));
  EXPECT_EQ(std::string(vexa_error_get_message(&error)).rfind("bad il", 0), 0u);
  vexa_error_cleanup(&error);
}

TEST(CompileEntry, TwoCompilesPublishOneBody) {
  engine_test::runtime_tables();
  ts_test::attached([] {
    fake_backend::FakeBackend backend;
    fake_front_end::Scripts scripts;
    VexaImage* image = ts_test::test_fixture("EngineFixture.dll");
    VexaMethod* method = vexa_class_get_method_from_name(ts_test::find(image, "E.Natives"), "Hello", 0);
    scripts.set(method, two_blocks());
    // The counter belongs to the whole process, so the test compares against its value at the
    // start and not against a fixed number.
    int32_t discarded = vexa_jit_stats.discarded_code;
    VexaError error;
    void* first = vexa_jit_compile_method_inner(method, 0, &error);
    ASSERT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
    // The inner entry compiles again even though a body exists, as the translation count of 2
    // shows. The first published body wins: the second call returns its address and counts its own
    // code as discarded.
    void* second = vexa_jit_compile_method_inner(method, 0, &error);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(vexa_jit_stats.discarded_code, discarded + 1);
    EXPECT_EQ(scripts.translations(method), 2) << "both compiled";
  }).join();
}

}  // namespace
