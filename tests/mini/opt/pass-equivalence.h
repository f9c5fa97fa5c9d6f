// Interpreter equivalence of an optimisation pass: a random method (with
// some of its loads turned into constants, so that folding has work to do)
// is interpreted before and after the pass over copies of the same data; the
// results, the thrown exception and the data must agree.
#pragma once

#include <stdint.h>

#include <random>
#include <string>
#include <vector>

#include "eglib/glib.h"
#include "mini/ir/ir-tooling.h"
#include "tests/support/ir-interpreter.h"
#include "tests/support/jit-fixture.h"
#include "tests/support/random-cfg.h"

namespace opt_test {

using PassFn = void (*)(VexaCompile*);

// Replaces about half of the 32-bit loads with constants from a boundary table.
inline std::string with_constants(const std::string& text, uint64_t seed) {
  static const int64_t values[] = {0, 1, -1, 2, 3, 7, -2, 8, 31, 32, 33, 63, 64, 100, 65535, 70000,
                                   0x7FFFFFFF, -0x7FFFFFFF - 1, -7, 1000};
  std::mt19937_64 rng(seed ^ 0x5eedULL);
  static const std::string load = " <- loadi4_membase [R";
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(at, end - at);
    size_t arrow = line.find(load);
    if (arrow != std::string::npos && rng() % 3 != 0)
      line = line.substr(0, arrow) + " <- iconst " +
             std::to_string(values[rng() % (sizeof values / sizeof values[0])]) + "\n";
    out += line;
    at = end;
  }
  return out;
}

struct Run {
  vexa_test::InterpResult result;
  std::vector<int64_t> cells;
};

// The data array a seed's method starts from.
inline std::vector<int64_t> initial_cells(uint64_t seed) {
  std::mt19937_64 rng(seed * 7919 + 1);
  std::vector<int64_t> cells(vexa_test::kRandomCfgCells);
  for (auto& c : cells)
    c = rng() % 2 ? (int64_t)(rng() % 4000) - 2000 : (int64_t)rng();
  cells[vexa_test::kRandomCfgBudgetCell] = 4;
  return cells;
}

inline Run interpret_cells(VexaCompile* cfg, uint64_t seed) {
  Run run;
  run.cells = initial_cells(seed);
  vexa_test::InterpArgs args;
  args.ints[0] = (int64_t)(intptr_t)run.cells.data();
  run.result = vexa_test::interpret(cfg, args);
  return run;
}

inline std::string describe(const Run& r) {
  std::string s = !r.result.finished ? "error " + r.result.error
                  : r.result.thrown  ? "throws " + r.result.exception
                                     : "returns " + std::to_string(r.result.value);
  for (int64_t c : r.cells)
    s += " " + std::to_string(c);
  return s;
}

// Parses the text into the unit and decomposes it as the front end would;
// the parse error, empty on success.
inline std::string prepare(vexa_test::JitUnit& u, const std::string& text) {
  std::string error = u.parse(text);
  if (!error.empty())
    return "parse: " + error + "\n" + text;
  vexa_test::decompose_all(&u.cfg);
  vexa_test::mark_jump_tables(&u.cfg);
  return "";
}

// Empty when the pass keeps the method of `text` equivalent (and, with
// `verify`, the IR keeps its invariants); else the difference.
inline std::string check_text(const std::string& text, uint64_t seed, PassFn pass, bool verify = false) {
  Run runs[2];
  for (int after = 0; after < 2; after++) {
    vexa_test::JitUnit u;
    if (std::string error = prepare(u, text); !error.empty())
      return error;
    if (after) {
      pass(&u.cfg);
      if (verify) {
        char* broken = vexa_ir_verify(&u.cfg, 0);
        if (broken) {
          std::string message = broken;
          vexaeg_g_free(broken);
          char* dump = vexa_ir_dump(&u.cfg);
          message += "\nafter:\n" + std::string(dump ? dump : "");
          vexaeg_g_free(dump);
          return "seed " + std::to_string(seed) + ": " + message + "\nbefore:\n" + text;
        }
      }
    }
    runs[after] = interpret_cells(&u.cfg, seed);
  }
  const Run &want = runs[0], &got = runs[1];
  if (!want.result.finished)
    return "";  // the interpreter lacks an opcode of this method: nothing to compare
  bool same = got.result.finished && want.result.thrown == got.result.thrown &&
              want.result.exception == got.result.exception && want.cells == got.cells &&
              (want.result.thrown || want.result.value == got.result.value);
  if (same)
    return "";
  return "seed " + std::to_string(seed) + "\nbefore: " + describe(want) + "\nafter:  " + describe(got) + "\n" + text;
}

// The same over the general generator's method for the seed.
inline std::string check_pass(uint64_t seed, PassFn pass, bool verify = false) {
  vexa_test::RandomCfgOptions options;
  options.blocks = 2 + (int)(seed % 6);
  options.length = 4 + (int)(seed % 15);
  return check_text(with_constants(vexa_test::random_cfg(seed, options), seed), seed, pass, verify);
}


// Whether every vreg is read and written in one block only (what the
// fixture's local register allocator handles).
inline bool vregs_block_local(VexaCompile* cfg) {
  std::vector<VexaBasicBlock*> home((size_t)cfg->vreg_counter + 1, nullptr);
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    for (VexaInst* ins = bb->code; ins; ins = ins->next)
      for (int r : {ins->dreg, ins->sreg1, ins->sreg2, ins->sreg3}) {
        if (r < VEXA_FIRST_VREG || r >= (int)home.size())
          continue;
        if (home[(size_t)r] && home[(size_t)r] != bb)
          return false;
        home[(size_t)r] = bb;
      }
  return true;
}

// Empty when the method of `text`, interpreted as it is and compiled after
// the pass, gives the same result, exception and data; else the difference.
// A method the pass leaves with vregs that cross blocks is not compiled.
inline std::string check_compiled_text(const std::string& text, uint64_t seed, PassFn pass) {
  Run want;
  {
    vexa_test::JitUnit u;
    if (std::string error = prepare(u, text); !error.empty())
      return error;
    want = interpret_cells(&u.cfg, seed);
    if (!want.result.finished)
      return "";
  }
  vexa_test::JitUnit u;
  if (std::string error = prepare(u, text); !error.empty())
    return error;
  pass(&u.cfg);
  if (!vregs_block_local(&u.cfg))
    return "";
  std::string error = u.compile();
  if (!error.empty())
    return "seed " + std::to_string(seed) + " compile: " + error + "\n" + text;
  Run got;
  got.cells = initial_cells(seed);
  vexa_test::ThrowRecord thrown;
  int64_t value = 0;
  bool returned = u.call(&thrown, &value, (int64_t)(intptr_t)got.cells.data());
  bool same = returned != want.result.thrown && want.cells == got.cells &&
              (want.result.thrown ? thrown.row == vexa_test::exception_row(want.result.exception)
                                  : value == want.result.value);
  if (same)
    return "";
  got.result.thrown = !returned;
  got.result.value = value;
  return "seed " + std::to_string(seed) + "\ninterpreted: " + describe(want) + "\ncompiled:    " + describe(got) +
         "\n" + text;
}

// The same over the general generator's method for the seed.
inline std::string check_compiled(uint64_t seed, PassFn pass) {
  vexa_test::RandomCfgOptions options;
  options.blocks = 2 + (int)(seed % 6);
  options.length = 4 + (int)(seed % 15);
  return check_compiled_text(with_constants(vexa_test::random_cfg(seed, options), seed), seed, pass);
}

}  // namespace opt_test
