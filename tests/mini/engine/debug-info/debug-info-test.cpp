// Debug information of compiled methods, with debug information on for the
// whole process (a binary of its own: it stays on once turned on). A unit
// records the IL offsets of the instructions and blocks it emits; closing
// stores the line table, the code range and, when a profiler reads call
// contexts, the variables' homes; AOT debug blobs decode into the same
// records, and a damaged blob stores nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine-fixture.h"
#include "metadata/diagnostics/debug-method-records.h"
#include "metadata/diagnostics/debug-registry.h"
#include "metadata/types/method-queries.h"
#include "mini/engine/debug-info.h"
#include "mini/engine/profiler-context.h"
#include "mini/ir/ir-opcodes.h"

namespace {

struct Line {
  int32_t il, native;
  bool operator==(const Line&) const = default;
};

void debug_on() {
  engine_test::runtime_tables();
  if (!vexa_debug_enabled())
    vexa_debug_init(VEXA_DEBUG_FORMAT_ON);
}

// A method of a fresh fixture image: no other test stored a record for it.
VexaMethod* fresh_method(const char* klass, const char* name, int params) {
  debug_on();
  VexaImage* image = ts_test::fresh_fixture("EngineFixture.dll");
  return vexa_class_get_method_from_name(ts_test::find(image, klass), name, params);
}

// The stored record, decoded; empty (no code) when none was stored.
struct Stored {
  VexaDebugMethodJitInfo* jit;
  explicit Stored(VexaMethod* m) : jit(vexa_debug_find_method(m, nullptr)) {}
  ~Stored() { vexa_debug_free_method_jit_info(jit); }
  std::vector<Line> lines() const {
    std::vector<Line> out;
    for (uint32_t i = 0; i < jit->num_line_numbers; ++i)
      out.push_back({jit->line_numbers[i].il_offset, jit->line_numbers[i].native_offset});
    return out;
  }
};

// A unit over a made-up IL body of 16 bytes with two locals; the test owns
// the header.
struct Unit {
  VexaCompile* cfg;
  unsigned char il[16] = {};
  VexaMethodHeader header{};
  explicit Unit(VexaMethod* method) {
    cfg = vexaeg_new0(VexaCompile, 1);
    cfg->mempool = vexa_mempool_new();
    cfg->method = cfg->registered_method = method;
    header.code = il;
    header.code_size = sizeof il;
    header.num_locals = 2;
    cfg->header = &header;
  }
  ~Unit() {
    vexa_debug_free_method(cfg);
    cfg->header = nullptr;
    vexa_destroy_compile(cfg);
  }
  VexaInst* inst(int opcode, const unsigned char* cil) {
    auto* ins = static_cast<VexaInst*>(vexa_mempool_alloc0(cfg->mempool, sizeof(VexaInst)));
    ins->opcode = (uint16_t)opcode;
    ins->cil_code = cil;
    return ins;
  }
};

TEST(DebugInfo, LineTableKeepsPositionsInsideTheBodyAndTheEpilogue) {
  VexaMethod* method = fresh_method("E.Invoked", "Twice", 1);
  Unit u(method);
  vexa_debug_init_method(u.cfg, nullptr, 0);
  ASSERT_NE(u.cfg->debug_info, nullptr);
  vexa_debug_open_method(u.cfg);
  VexaBasicBlock bb{};
  bb.cil_code = u.il;
  vexa_debug_open_block(u.cfg, &bb, 4);
  // Inside, the end of the body (inclusive), before, past and without IL.
  struct {
    const unsigned char* cil;
    int32_t native;
  } rows[] = {{u.il + 3, 9}, {u.il + 16, 12}, {u.il - 1, 14}, {u.il + 17, 15}, {nullptr, 16}};
  for (auto& row : rows)
    vexa_debug_record_line_number(u.cfg, u.inst(OP_NOP, row.cil), row.native);
  static uint8_t code[40];
  u.cfg->native_code = code;
  u.cfg->code_length = 40;
  u.cfg->epilog_begin = 30;
  vexa_debug_close_method(u.cfg);
  EXPECT_EQ(u.cfg->debug_info, nullptr);

  Stored s(method);
  EXPECT_EQ(s.jit->code_start, code);
  EXPECT_EQ(s.jit->code_size, 40u);
  EXPECT_EQ(s.jit->prologue_end, 4u);
  EXPECT_EQ(s.jit->epilogue_begin, 30u);
  EXPECT_EQ(s.jit->has_var_info, 0u);
  EXPECT_EQ(s.lines(), (std::vector<Line>{{0, 4}, {3, 9}, {16, 12}, {16, 30}}));
  // Native offsets map back to the IL offset of the entry at or before them.
  EXPECT_EQ(vexa_debug_il_offset_from_address(method, nullptr, 10), 3);
  EXPECT_EQ(vexa_debug_il_offset_from_address(method, nullptr, 3), -1);
}

TEST(DebugInfo, AUnitThatStopsBeforeClosingStoresNothing) {
  VexaMethod* method = fresh_method("E.Invoked", "Twice", 1);
  Unit u(method);
  vexa_debug_init_method(u.cfg, nullptr, 7);
  EXPECT_EQ(u.cfg->debug_info->breakpoint_id, 7);
  vexa_debug_open_method(u.cfg);
  vexa_debug_record_line_number(u.cfg, u.inst(OP_NOP, u.il), 2);
  vexa_debug_free_method(u.cfg);
  EXPECT_EQ(u.cfg->debug_info, nullptr);
  Stored s(method);
  EXPECT_EQ(s.jit->code_start, nullptr);
  EXPECT_EQ(s.jit->num_line_numbers, 0u);
}

uint32_t mode_of(const VexaDebugVarInfo& v) { return v.index >> 28; }
uint32_t low_of(const VexaDebugVarInfo& v) { return v.index & 0x0fffffff; }

TEST(DebugInfo, CallContextProfilingRecordsWhereEachVariableLives) {
  VexaMethod* method = fresh_method("E.Invoked", "Self", 0);  // `this`, no parameters
  Unit u(method);
  u.cfg->profiler_call_flags = 4;
  vexa_debug_init_method(u.cfg, nullptr, 0);
  vexa_debug_open_method(u.cfg);

  VexaInst* this_arg = u.inst(OP_REGVAR, nullptr);
  this_arg->dreg = 3;
  VexaInst* local0 = u.inst(OP_REGOFFSET, nullptr);
  local0->inst_basereg = 5;
  local0->inst_offset = -24;
  VexaInst* slot = u.inst(OP_REGOFFSET, nullptr);
  slot->inst_basereg = 4;
  slot->inst_offset = 16;
  VexaInst* local1 = u.inst(OP_VTARG_ADDR, nullptr);
  local1->inst_p0 = slot;
  VexaInst* args[] = {this_arg};
  VexaInst* locals[] = {local0, local1};
  u.cfg->args = args;
  u.cfg->locals = locals;
  static uint8_t code[8];
  u.cfg->native_code = code;
  u.cfg->code_length = 8;
  vexa_debug_close_method(u.cfg);

  Stored s(method);
  ASSERT_EQ(s.jit->has_var_info, 1u);
  ASSERT_NE(s.jit->this_var, nullptr);
  EXPECT_EQ(mode_of(*s.jit->this_var), 0u);
  EXPECT_EQ(low_of(*s.jit->this_var), 3u);
  EXPECT_EQ(s.jit->num_params, 0u);
  ASSERT_EQ(s.jit->num_locals, 2u);
  EXPECT_EQ(mode_of(s.jit->locals[0]), 1u);
  EXPECT_EQ(low_of(s.jit->locals[0]), 5u);
  EXPECT_EQ(s.jit->locals[0].offset, -24);
  EXPECT_EQ(mode_of(s.jit->locals[1]), 6u);  // the slot holding the value's address
  EXPECT_EQ(low_of(s.jit->locals[1]), 4u);
  EXPECT_EQ(s.jit->locals[1].offset, 16);
  // A dead variable has no home; a register variable keeps its register.
  local0->flags |= VEXA_INST_IS_DEAD;
  this_arg->flags |= VEXA_INST_IS_DEAD;
  Unit again(method);
  again.cfg->profiler_call_flags = 16;
  again.cfg->args = args;
  again.cfg->locals = locals;
  vexa_debug_init_method(again.cfg, nullptr, 0);
  vexa_debug_open_method(again.cfg);
  again.cfg->native_code = code;
  vexa_debug_close_method(again.cfg);
  Stored dead(method);
  EXPECT_EQ(mode_of(dead.jit->locals[0]), 3u);
  EXPECT_EQ(mode_of(*dead.jit->this_var), 0u);
}

// A profiler's locals come from the homes the stored record names, read
// through the registers of the context (here given, as the unwinder fills
// them at an event): a register, a frame slot, a slot holding the value's
// address, a dead local, and a slot of the gsharedvt locals area.
TEST(DebugInfo, ProfilerLocalsComeFromTheirRecordedHomes) {
  VexaMethod* method = fresh_method("E.Homes", "Five", 0);
  ASSERT_NE(method, nullptr);
  int64_t frame[4] = {};
  uint8_t* rbp = reinterpret_cast<uint8_t*>(&frame[3]);
  int64_t indirect_value = 33;
  frame[2] = 22;                                          // rbp - 8
  frame[1] = reinterpret_cast<int64_t>(&indirect_value);  // rbp - 16
  int64_t area[2] = {0, 55};
  frame[0] = reinterpret_cast<int64_t>(area);             // rbp - 24
  struct {
    int32_t locals_size;
    void* entries[2];
  } info = {16, {nullptr, reinterpret_cast<void*>(8)}};

  auto home = [](uint32_t mode, uint32_t low, int32_t offset) {
    VexaDebugVarInfo v{};
    v.index = (mode << 28) | low;
    v.offset = offset;
    return v;
  };
  VexaDebugVarInfo locals[5] = {home(0, 3, 0), home(1, 5, -8), home(4, 5, -16), home(3, 0, 0), home(5, 1, 0)};
  VexaDebugVarInfo info_var = home(0, 12, 0), area_var = home(1, 5, -24), none{};
  static uint8_t code[8];
  VexaDebugMethodJitInfo jit{};
  jit.code_start = code;
  jit.code_size = sizeof code;
  jit.has_var_info = 1;
  jit.params = &none;
  jit.num_locals = 5;
  jit.locals = locals;
  jit.gsharedvt_info_var = &info_var;
  jit.gsharedvt_locals_var = &area_var;
  vexa_debug_add_method(method, &jit, nullptr);

  VexaProfilerCallContext ctx{};
  ctx.method = method;
  ctx.context.gregs[VEXA_CTX_RSP] = reinterpret_cast<uint64_t>(&frame[0]);
  ctx.context.gregs[VEXA_CTX_RBP] = reinterpret_cast<uint64_t>(rbp);
  ctx.context.gregs[VEXA_CTX_RBX] = 11;
  ctx.context.gregs[VEXA_CTX_R12] = reinterpret_cast<uint64_t>(&info);
  std::vector<std::string> seen;
  for (uint32_t i = 0; i <= 5; i++) {
    auto* copy = static_cast<int32_t*>(mini_profiler_context_get_local(&ctx, i));
    seen.push_back(copy ? std::to_string(*copy) : "none");
    mini_profiler_context_free_buffer(copy);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"11", "22", "33", "none", "55", "none"}));
}

// Compact integers as AOT blobs write them.
std::vector<uint8_t> blob(std::initializer_list<int64_t> values) {
  std::vector<uint8_t> out;
  for (int64_t v : values) {
    auto u = (uint32_t)v;
    if (v >= 0 && v < 0x80) {
      out.push_back((uint8_t)u);
    } else if (v >= 0 && v < 0x4000) {
      out.push_back((uint8_t)(0x80 | (u >> 8)));
      out.push_back((uint8_t)u);
    } else {
      out.push_back(0xff);
      for (int s = 24; s >= 0; s -= 8)
        out.push_back((uint8_t)(u >> s));
    }
  }
  return out;
}

TEST(DebugInfo, AotBlobsDecodeIntoRecords) {
  static uint8_t code[64];
  // epilogue, prologue, code size, no variables, two lines with a backward IL step.
  VexaMethod* plain = fresh_method("E.Invoked", "Twice", 1);
  std::vector<uint8_t> lines = blob({50, 3, 0x1234, 0, 2, 6, 3, -2, 200});
  vexa_debug_add_aot_method(plain, code, lines.data(), (uint32_t)lines.size());
  Stored s(plain);
  EXPECT_EQ(s.jit->code_start, code);
  EXPECT_EQ(s.jit->epilogue_begin, 50u);
  EXPECT_EQ(s.jit->prologue_end, 3u);
  EXPECT_EQ(s.jit->code_size, 0x1234u);
  EXPECT_EQ(s.lines(), (std::vector<Line>{{6, 3}, {4, 203}}));

  // With variables: no locals, the parameter in a frame slot, no gsharedvt.
  VexaMethod* with_vars = fresh_method("E.Invoked", "Twice", 1);
  std::vector<uint8_t> vars = blob({0, 0, 8, 1, 0, (1LL << 28) | 5, -16, 0, 1, 0, 4});
  vexa_debug_add_aot_method(with_vars, code, vars.data(), (uint32_t)vars.size());
  Stored v(with_vars);
  ASSERT_EQ(v.jit->num_params, 1u);
  EXPECT_EQ(mode_of(v.jit->params[0]), 1u);
  EXPECT_EQ(v.jit->params[0].offset, -16);
  EXPECT_EQ(v.lines(), (std::vector<Line>{{0, 4}}));
}

TEST(DebugInfo, DamagedBlobsAndMethodsWithoutILStoreNothing) {
  static uint8_t code[8];
  const std::vector<uint8_t> good = blob({1, 1, 8, 0, 1, 0, 1});
  struct Row {
    const char* what;
    const char* klass;
    const char* name;
    int params;
    std::vector<uint8_t> bytes;
  } rows[] = {
      {"ends inside the line table", "E.Invoked", "Twice", 1, blob({1, 1, 8, 0, 3, 0, 1})},
      {"ends inside a number", "E.Invoked", "Twice", 1, {0x01, 0x01, 0x08, 0x00, 0x01, 0xff, 0x00}},
      {"a location kind that does not exist", "E.Invoked", "Twice", 1, blob({0, 0, 8, 1, 0, 2u << 28, 0, 0})},
      {"a line count beyond the blob", "E.Invoked", "Twice", 1, blob({1, 1, 8, 0, 0x3fff})},
      {"empty", "E.Invoked", "Twice", 1, {}},
      {"an internal call", "E.Natives", "Unknown", 0, good},
      {"runtime-implemented", "E.Runtime", "Made", 0, good},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    VexaMethod* method = fresh_method(row.klass, row.name, row.params);
    ASSERT_NE(method, nullptr);
    vexa_debug_add_aot_method(method, code, row.bytes.data(), (uint32_t)row.bytes.size());
    Stored s(method);
    EXPECT_EQ(s.jit->code_start, nullptr);
  }
}

TEST(DebugInfo, NoBreakpointIsEverRegistered) {
  EXPECT_EQ(vexa_debugger_method_has_breakpoint(fresh_method("E.Invoked", "Twice", 1)), 0);
}

}  // namespace
