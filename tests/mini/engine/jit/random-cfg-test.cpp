// Compiled code against the IR interpreter on random methods: a fixed seed
// range, stopped early when its time box runs out (VEXA_JIT_SEEDS and
// VEXA_JIT_SECONDS widen it for runs by hand; 0 seconds = no box;
// VEXA_JIT_SHOW prints each method). Both run the decomposed IR of the same
// text over copies of the same data array. Further rows give the methods
// variables that live across blocks and calls to a function that overwrites
// every caller-saved register, compiled with the variables in frame slots
// and with linear scan putting them in callee-saved registers (also with
// more live variables than registers, so that some stay in memory).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <random>

#include "mini/engine/decompose.h"
#include "mini/ir/ir-services.h"
#include "tests/support/ir-interpreter.h"
#include "tests/support/jit-fixture.h"
#include "tests/support/random-cfg.h"
#include "tests/support/random-seeds.h"

namespace {

long env_or(const char* name, long fallback) {
  const char* v = getenv(name);
  return v && *v ? strtol(v, nullptr, 10) : fallback;
}


struct Outcome {
  bool thrown;
  std::string exception;
  int64_t value;
  std::vector<int64_t> cells;
};

std::vector<int64_t> initial_cells(uint64_t seed) {
  std::mt19937_64 rng(seed * 7919 + 1);
  static const int64_t specials[] = {0, 1, -1, 2, 127, 128, 255, 0x7FFFFFFF, -0x80000000LL, 0xFFFFFFFF,
                                     INT64_MAX, INT64_MIN, 1000, -1000, 65535, 0x100000000LL};
  std::vector<int64_t> cells(vexa_test::kRandomCfgCells);
  for (auto& c : cells)
    c = rng() % 3 == 0 ? specials[rng() % 16] : (int64_t)(rng() % 4 == 0 ? rng() : rng() % 5000) - 2500;
  cells[vexa_test::kRandomCfgBudgetCell] = 4;
  return cells;
}

std::string describe(const Outcome& o) {
  std::string s = o.thrown ? "throws " + o.exception : "returns " + std::to_string(o.value);
  for (int64_t c : o.cells)
    s += " " + std::to_string(c);
  return s;
}

// What the compiled side of a seed used: registers linear scan handed out
// and variables left in frame slots.
struct Allocation {
  uint64_t used_int_regs = 0;
  int vars_in_memory = 0;
};

// Runs one seed; an empty string when both agree.
std::string check_seed(uint64_t seed, const vexa_test::RandomCfgOptions& options,
                       const vexa_test::JitOptions& jit = {}, Allocation* allocation = nullptr) {
  std::string text = vexa_test::random_cfg(seed, options);
  if (getenv("VEXA_JIT_SHOW"))
    printf("seed %llu\n%s\n", (unsigned long long)seed, text.c_str());
  Outcome want, got;
  {
    vexa_test::JitUnit u;
    std::string error = u.parse(text);
    if (!error.empty())
      return "parse: " + error + "\n" + text;
    vexa_test::decompose_all(&u.cfg);
    vexa_test::mark_jump_tables(&u.cfg);
    want.cells = initial_cells(seed);
    vexa_test::InterpArgs args;
    args.ints[0] = (int64_t)(intptr_t)want.cells.data();
    vexa_test::InterpResult r = vexa_test::interpret(&u.cfg, args);
    if (!r.finished)
      return "interpreter: " + r.error + "\n" + text;
    want.thrown = r.thrown;
    want.exception = r.exception;
    want.value = r.value;
  }
  {
    vexa_test::JitUnit u;
    std::string error = u.parse(text);
    if (!error.empty())
      return "parse: " + error;
    vexa_test::decompose_all(&u.cfg);
    vexa_test::mark_jump_tables(&u.cfg);
    error = u.compile(jit);
    if (!error.empty())
      return "compile: " + error + "\n" + text;
    if (allocation) {
      allocation->used_int_regs = u.cfg.used_int_regs;
      for (int32_t i = 0; i < u.cfg.var_count; i++)
        allocation->vars_in_memory += u.cfg.var_table[i]->opcode != OP_REGVAR;
    }
    got.cells = initial_cells(seed);
    vexa_test::ThrowRecord t;
    int64_t value = 0;
    got.thrown = !u.call(&t, &value, (int64_t)(intptr_t)got.cells.data());
    got.value = got.thrown ? 0 : value;
    if (got.thrown) {
      for (const char* name : {"OverflowException", "DivideByZeroException", "IndexOutOfRangeException"})
        if (t.row == vexa_test::exception_row(name))
          got.exception = name;
    }
  }
  if (want.thrown)
    want.value = 0;
  if (want.thrown != got.thrown || want.exception != got.exception || want.value != got.value ||
      want.cells != got.cells)
    return "seed " + std::to_string(seed) + "\ninterpreter: " + describe(want) + "\ncompiled:    " + describe(got) +
           "\n" + text;
  return "";
}

TEST(RandomCfg, CompiledCodeEqualsTheInterpreterOverSeedRange) {
  long seeds = env_or("VEXA_JIT_SEEDS", (long)random_seed_count(2000));
  long seconds = env_or("VEXA_JIT_SECONDS", 20);
  auto start = std::chrono::steady_clock::now();
  long ran = 0;
  for (long seed = 0; seed < seeds; seed++, ran++) {
    if (seconds > 0 && std::chrono::steady_clock::now() - start > std::chrono::seconds(seconds))
      break;
    vexa_test::RandomCfgOptions options;
    options.blocks = 2 + (int)(seed % 8);
    options.length = 4 + (int)(seed % 17);
    ASSERT_EQ(check_seed((uint64_t)seed, options), "");
  }
  RecordProperty("seeds", (int)ran);
  EXPECT_GT(ran, 0);
}

TEST(RandomCfg, VariablesAcrossBlocksAndCallsInFrameSlotsAndGlobalRegisters) {
  struct Row {
    const char* name;
    int vars;
    bool global_regs;
  } rows[] = {
      {"variables in frame slots", 4, false},
      {"variables in callee-saved registers", 4, true},
      {"more live variables than registers", 11, true},
  };
  long seeds = env_or("VEXA_JIT_SEEDS", (long)random_seed_count(600));
  long seconds = env_or("VEXA_JIT_SECONDS", 10);
  for (const Row& row : rows) {
    auto start = std::chrono::steady_clock::now();
    long ran = 0, in_registers = 0, spilled = 0;
    for (long seed = 0; seed < seeds; seed++, ran++) {
      if (seconds > 0 && std::chrono::steady_clock::now() - start > std::chrono::seconds(seconds))
        break;
      vexa_test::RandomCfgOptions options;
      options.blocks = 2 + (int)(seed % 8);
      options.length = 4 + (int)(seed % 17);
      options.vars = row.vars;
      options.call_target = (const void*)&vexa_test::vexa_test_clobber_caller_saved;
      vexa_test::JitOptions jit;
      jit.global_regs = row.global_regs;
      Allocation allocation;
      ASSERT_EQ(check_seed((uint64_t)seed, options, jit, &allocation), "") << row.name;
      in_registers += allocation.used_int_regs != 0;
      spilled += row.global_regs && allocation.used_int_regs && allocation.vars_in_memory > 0;
    }
    EXPECT_GT(ran, 0) << row.name;
    if (row.global_regs) {
      EXPECT_GT(in_registers, ran / 2) << row.name << ": linear scan gives most methods registers";
    } else {
      EXPECT_EQ(in_registers, 0) << row.name;
    }
    if (row.vars > 5) {
      EXPECT_GT(spilled, ran / 2) << row.name << ": some variables stay in memory beside registers";
    }
  }
}

}  // namespace
