// Random valid int32 bodies (arithmetic, comparisons, conversions, locals,
// local addresses and forward branches) run with the optimisation passes
// off and with each combination on: every run ends the same way, with the
// same result or the same exception.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "exec-run.h"
#include "metadata/loader/method-body.h"
#include "mini/interp/transform-cil.h"
#include "mini/interp/transform-emit.h"
#include "mini/interp/transform-opt.h"

namespace {

using exec_run::i4;
using exec_run::Outcome;

struct Op {
  std::vector<uint8_t> bytes;
  int pops, pushes;
};

// A body built instruction by instruction with the stack depth known at
// each point; branches go forward, from and to places where the stack is
// empty, so every body is valid IL without loops.
std::vector<uint8_t> random_body(std::mt19937& rng) {
  static const Op kBinary[] = {{{0x58}, 2, 1}, {{0x59}, 2, 1}, {{0x5a}, 2, 1}, {{0x5b}, 2, 1}, {{0x5c}, 2, 1},
                               {{0x5d}, 2, 1}, {{0x5e}, 2, 1}, {{0x5f}, 2, 1}, {{0x60}, 2, 1}, {{0x61}, 2, 1},
                               {{0x62}, 2, 1}, {{0x63}, 2, 1}, {{0x64}, 2, 1}, {{0xfe, 0x01}, 2, 1},
                               {{0xfe, 0x02}, 2, 1}, {{0xfe, 0x04}, 2, 1}, {{0xfe, 0x03}, 2, 1}};
  static const Op kUnary[] = {{{0x65}, 1, 1}, {{0x66}, 1, 1}, {{0x67}, 1, 1}, {{0xd2}, 1, 1},
                              {{0x68}, 1, 1}, {{0xd1}, 1, 1}, {{0xb3}, 1, 1}, {{0x82}, 1, 1},
                              {{0x86}, 1, 1}, {{0x25, 0x26}, 1, 1}};
  struct Item {
    std::vector<uint8_t> bytes;
    int depth_before;
    bool branch_kind;  // a short forward branch whose target is chosen last
  };
  std::vector<Item> items;
  int depth = 0;
  int count = 4 + static_cast<int>(rng() % 24);
  for (int i = 0; i < count; i++) {
    Item item{{}, depth, false};
    int choice = static_cast<int>(rng() % 10);
    if (depth == 0 && choice == 0 && i > 0) {
      item.branch_kind = 1;
      item.bytes = {0x2b, 0};  // br.s
      items.push_back(item);
      continue;
    }
    if (depth == 0 || (choice < 4 && depth < 4)) {
      // A load: argument, local, constant or a local through its address.
      switch (rng() % 5) {
        case 0: item.bytes = {static_cast<uint8_t>(0x02 + rng() % 2)}; break;
        case 1: item.bytes = {static_cast<uint8_t>(0x06 + rng() % 2)}; break;
        case 2: item.bytes = {0x1f, static_cast<uint8_t>(rng() % 256)}; break;
        case 3: {
          int32_t v = static_cast<int32_t>(rng());
          if (rng() % 3 == 0) v = static_cast<int32_t>(rng() % 9) - 1;
          item.bytes = {0x20, static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                        static_cast<uint8_t>(v >> 24)};
          break;
        }
        default: item.bytes = {0x12, static_cast<uint8_t>(rng() % 2), 0x4a}; break;
      }
      depth++;
    } else if (choice < 6 && depth >= 2) {
      const Op& op = kBinary[rng() % (sizeof kBinary / sizeof kBinary[0])];
      item.bytes = op.bytes;
      depth--;
    } else if (choice < 7) {
      item.bytes = kUnary[rng() % (sizeof kUnary / sizeof kUnary[0])].bytes;
    } else if (choice < 8) {
      // A store: to a local directly or through its address.
      if (rng() % 3 == 0) {
        // The address goes below the value: the value passes through the
        // other local (stloc other; ldloca local; ldloc other; stind.i4).
        uint8_t local = static_cast<uint8_t>(rng() % 2);
        item.bytes = {static_cast<uint8_t>(0x0a + (1 - local)), 0x12, local, static_cast<uint8_t>(0x06 + (1 - local)),
                      0x54};
      } else {
        item.bytes = {static_cast<uint8_t>(0x0a + rng() % 2)};
      }
      depth--;
    } else if (depth == 1) {
      item.branch_kind = 1;
      item.bytes = {static_cast<uint8_t>(rng() % 2 ? 0x2d : 0x2c), 0};  // brtrue.s, brfalse.s
      depth--;
    } else if (depth == 2 && rng() % 2) {
      item.branch_kind = 1;
      item.bytes = {static_cast<uint8_t>(0x2e + rng() % 10), 0};  // beq.s ... blt.un.s
      depth -= 2;
    } else {
      item.bytes = {0x26};  // pop
      depth--;
    }
    items.push_back(item);
  }
  // Return the top (or a local when the stack is empty).
  if (depth == 0) {
    items.push_back({{0x06}, 0, false});
    depth = 1;
  }
  while (depth > 1) {
    items.push_back({{0x58}, depth, false});
    depth--;
  }
  items.push_back({{0x2a}, 1, false});
  // Offsets, then forward targets among places with an empty stack.
  std::vector<int> offsets;
  int at = 0;
  for (const Item& item : items) {
    offsets.push_back(at);
    at += static_cast<int>(item.bytes.size());
  }
  std::vector<uint8_t> body;
  for (size_t i = 0; i < items.size(); i++) {
    Item item = items[i];
    if (item.branch_kind) {
      std::vector<size_t> targets;
      for (size_t j = i + 1; j < items.size(); j++)
        if (items[j].depth_before == 0 && offsets[j] - (offsets[i] + 2) < 127) targets.push_back(j);
      if (targets.empty()) {
        // No place to go: pops of what it would take, padded with nops.
        int pops = item.depth_before;
        item.bytes = {static_cast<uint8_t>(pops > 0 ? 0x26 : 0x00), static_cast<uint8_t>(pops > 1 ? 0x26 : 0x00)};
      } else {
        size_t j = targets[rng() % targets.size()];
        item.bytes[1] = static_cast<uint8_t>(offsets[j] - (offsets[i] + 2));
      }
    }
    body.insert(body.end(), item.bytes.begin(), item.bytes.end());
  }
  return body;
}

struct Compiled {
  InterpMethod record{};
  bool ok = false;
  bool optimised = false;
  std::string message;
  ~Compiled() {
    vexaeg_g_free(record.code);
    vexaeg_g_free(record.jinfo);
    vexaeg_g_free(record.clauses);
    vexaeg_g_free(record.clause_data_offsets);
    vexaeg_g_free(record.data_items);
    vexaeg_g_free(record.local_offsets);
  }
};

void compile(VexaMethod* host, VexaMethodHeader* header, int opt, Compiled* out) {
  out->record = *vexa_interp_get_imethod(host);
  out->record.code = nullptr;
  out->record.jinfo = nullptr;
  out->record.clauses = nullptr;
  out->record.clause_data_offsets = nullptr;
  out->record.data_items = nullptr;
  out->record.local_offsets = nullptr;
  out->record.transformed = 0;
  out->record.optimized = 1;
  TransformContext td;
  interp_transform_context_init(&td, host, header, &out->record);
  VexaError error;
  error_init(&error);
  bool ok = interp_method_compute_offsets(&td, &out->record, vexa_method_signature(host), header, &error) &&
            interp_generate_code(&td, header, &error);
  if (ok && opt) out->optimised = interp_optimize_ir(&td, opt);
  ok = ok && interp_emit_code(&td, &out->record, &error);
  out->record.transformed = ok;
  out->ok = ok;
  if (!ok && vexa_error_get_message(&error)) out->message = vexa_error_get_message(&error);
  vexa_error_cleanup(&error);
  interp_transform_context_free(&td);
}

std::string hex(const std::vector<uint8_t>& body) {
  std::string out;
  char buf[4];
  for (uint8_t b : body) {
    snprintf(buf, sizeof buf, "%02x ", b);
    out += buf;
  }
  return out;
}

TEST(InterpOptDifferential, RandomBodiesGiveTheSameResults) {
  VexaMethod* host = exec_run::find(INTERP_OPT_FIXTURE, "O", "Passes", "Host");
  ASSERT_NE(host, nullptr);
  VexaError error;
  error_init(&error);
  VexaMethodHeader* real = vexa_method_get_header_checked(host, &error);
  ASSERT_NE(real, nullptr);
  const int masks[] = {INTERP_OPT_BBOPT, INTERP_OPT_CPROP, INTERP_OPT_CPROP | INTERP_OPT_SUPER_INSTRUCTIONS,
                       INTERP_OPT_DEFAULT};
  const std::vector<stackval> inputs[] = {{i4(0), i4(0)}, {i4(7), i4(-3)}, {i4(INT32_MIN), i4(-1)}, {i4(100000), i4(31)}};
  std::mt19937 rng(424242);
  int compared = 0;
  for (int round = 0; round < 400; round++) {
    std::vector<uint8_t> body = random_body(rng);
    VexaMethodHeader header = *real;
    header.code = body.data();
    header.code_size = static_cast<uint32_t>(body.size());
    header.max_stack = 16;
    header.init_locals = 1;
    header.num_clauses = 0;
    header.clauses = nullptr;
    Compiled plain;
    compile(host, &header, 0, &plain);
    ASSERT_TRUE(plain.ok) << plain.message << ": " << hex(body);
    for (int mask : masks) {
      Compiled optimised;
      compile(host, &header, mask, &optimised);
      ASSERT_TRUE(optimised.ok) << optimised.message << ": " << hex(body);
      EXPECT_TRUE(optimised.optimised) << hex(body);
      for (const auto& args : inputs) {
        Outcome want = exec_run::run_record(&plain.record, args);
        Outcome got = exec_run::run_record(&optimised.record, args);
        ASSERT_EQ(got.fault, want.fault) << "passes " << mask << " body " << hex(body);
        if (want.fault == INTERP_FAULT_NONE) {
          ASSERT_EQ(got.result.i, want.result.i) << "passes " << mask << " body " << hex(body);
        }
        compared++;
      }
    }
  }
  vexa_metadata_free_mh(real);
  vexa_error_cleanup(&error);
  EXPECT_GT(compared, 0);
}

}  // namespace
