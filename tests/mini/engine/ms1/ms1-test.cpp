// The first milestone: methods of an ILAsm fixture compiled by the compile
// driver over the JIT front end and the x86-64 back end, their code called
// through C function pointers. Each method runs under four option sets
// (none; the peephole, branch, conditional-move and linear-scan bits; the
// default set; the default set with SSA and bounds-check removal), over
// argument tables that cross the loop's and the switch's edges. Field,
// static, indirect and literal round trips run the same way, a reference
// store marking its card. Invalid IL fails the compile through the same
// driver.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "metadata/objects/object-layout.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "support/fake-sgen-client.h"
#include "metadata/typesystem/typesystem-fixture.h"
#include "mini/engine/engine-fixture.h"
#include "mini/engine/amd64-backend.h"
#include "mini/amd64/arch-services.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "metadata/diagnostics/sequence-points.h"
#include "mini/ir/ir-services.h"
#include "mini/base/optimization-flags.h"

namespace {

constexpr uint32_t kOptionSets[] = {0, VEXA_OPT_PEEPHOLE | VEXA_OPT_BRANCH | VEXA_OPT_CMOV | VEXA_OPT_LINEARS,
                                     VEXA_OPT_DEFAULT, VEXA_OPT_DEFAULT | VEXA_OPT_SSA | VEXA_OPT_ABCREM};

struct Ms1Test : ::testing::Test {
  void SetUp() override {
    engine_test::runtime_tables();
    vexa_amd64_install_backend();
  }
  void TearDown() override { vexa_codegen_install_backend(nullptr); }

  static VexaMethod* method(const char* name) {
    VexaClass* klass = ts_test::find(ts_test::fixture("Ms1Fixture.dll"), "M.Programs");
    return klass ? vexa_class_get_method_from_name(klass, name, -1) : nullptr;
  }

  // Runs the driver over the method; the unit, successful or not.
  static VexaCompile* run_driver(const char* name, uint32_t opts) {
    VexaMethod* m = method(name);
    EXPECT_NE(m, nullptr) << name;
    return m ? mini_method_compile(m, opts, VEXA_JIT_FLAG_DISCARD_RESULTS, 0, -1) : nullptr;
  }

  // Compiles the method; the unit, whose code stays valid after the unit is destroyed.
  static VexaCompile* compile(const char* name, uint32_t opts) {
    VexaCompile* cfg = run_driver(name, opts);
    if (!cfg)
      return nullptr;
    EXPECT_EQ(cfg->exception_type, 0) << name << ": " << (cfg->exception_message ? cfg->exception_message : "");
    if (cfg->exception_type) {
      vexa_destroy_compile(cfg);
      return nullptr;
    }
    EXPECT_NE(cfg->native_code, nullptr);
    EXPECT_GT(cfg->code_length, 0);
    // The compiled-method record covers the code the unit emitted.
    EXPECT_NE(cfg->jit_info, nullptr) << name;
    if (cfg->jit_info) {
      EXPECT_EQ(cfg->jit_info->code_start, cfg->native_code) << name;
      EXPECT_EQ(cfg->jit_info->code_size, cfg->code_length) << name;
      EXPECT_EQ(cfg->jit_info->d.method, method(name)) << name;
    }
    return cfg;
  }
};

TEST_F(Ms1Test, ConstantMethodReturnsFortyTwo) {
  for (uint32_t opts : kOptionSets) {
    VexaCompile* cfg = compile("FortyTwo", opts);
    ASSERT_NE(cfg, nullptr) << "opts " << opts;
    auto fn = reinterpret_cast<int32_t (*)()>(cfg->native_code);
    EXPECT_EQ(fn(), 42) << "opts " << opts;
    // The IL sequence points (method start, before `ret`) got native offsets
    // inside the code; the method's table keeps them.
    ASSERT_NE(cfg->jit_info->seq_points, nullptr);
    VexaSeqPointIterator it;
    vexa_seq_point_iterator_init(&it, cfg->jit_info->seq_points);
    int points = 0;
    while (vexa_seq_point_iterator_next(&it)) {
      ++points;
      EXPECT_GE(it.seq_point.native_offset, cfg->prolog_end);
      EXPECT_LT(it.seq_point.native_offset, cfg->code_length);
    }
    EXPECT_GE(points, 1);
    vexa_destroy_compile(cfg);
  }
}

void record_call(void* arg) { *static_cast<int*>(arg) += 1; }

// A freed method's entry is overwritten so that a call runs the given function with its argument.
// The body must be long enough to hold the overwriting stub (a leaf as short
// as FortyTwo's is left as it is).
TEST_F(Ms1Test, InvalidatedCodeCallsTheGivenFunction) {
  VexaCompile* cfg = compile("SumTo", 0);
  ASSERT_NE(cfg, nullptr);
  ASSERT_NE(cfg->jit_info, nullptr);
  ASSERT_GE(cfg->jit_info->code_size, 2 * 10 + 3);
  int calls = 0;
  vexa_codegen_backend()->invalidate_method(cfg->jit_info, record_call, &calls);
  reinterpret_cast<void (*)()>(cfg->native_code)();
  EXPECT_EQ(calls, 1);
  vexa_destroy_compile(cfg);
}

// Compiles an int(int) method under each option set and checks each row's result.
struct Call {
  int32_t arg, result;
};
void expect_calls(const char* name, std::initializer_list<Call> rows) {
  for (uint32_t opts : kOptionSets) {
    VexaCompile* cfg = Ms1Test::compile(name, opts);
    ASSERT_NE(cfg, nullptr) << "opts " << opts;
    auto fn = reinterpret_cast<int32_t (*)(int32_t)>(cfg->native_code);
    for (const Call& row : rows)
      EXPECT_EQ(fn(row.arg), row.result) << name << "(" << row.arg << "), opts " << opts;
    vexa_destroy_compile(cfg);
  }
}

TEST_F(Ms1Test, LoopSumsOneToN) {
  expect_calls("SumTo", {{-5, 0}, {0, 0}, {1, 1}, {2, 3}, {10, 55}, {100, 5050}, {65535, 2147450880}});
}

// With linear scan on (the default set included) the loop's variables get
// callee-saved registers, which the prolog then saves; without it none do.
TEST_F(Ms1Test, LinearScanGivesTheLoopsVariablesCalleeSavedRegisters) {
  for (uint32_t opts : kOptionSets) {
    VexaCompile* cfg = compile("SumTo", opts);
    ASSERT_NE(cfg, nullptr) << "opts " << opts;
    bool linears = (opts & VEXA_OPT_LINEARS) != 0;
    EXPECT_EQ(cfg->stat_n_regvars > 0, linears) << "opts " << opts;
    for (int32_t i = 0; i < cfg->var_count; i++) {
      VexaInst* var = cfg->var_table[i];
      if (var == cfg->ret || var->opcode != OP_REGVAR)
        continue;
      EXPECT_TRUE((1u << var->dreg) & 0xf028) << "variable " << i << " in register " << var->dreg;
      EXPECT_TRUE(cfg->used_int_regs & (1ull << var->dreg)) << "variable " << i;
    }
    vexa_destroy_compile(cfg);
  }
}

TEST_F(Ms1Test, SwitchPicksItsTargetOrFallsThrough) {
  expect_calls("Pick", {{0, 10}, {1, 20}, {2, 30}, {3, 20}, {4, -1}, {-1, -1}, {INT32_MIN, -1}, {INT32_MAX, -1}});
}

// A value left on the stack at `ret`: the front end's failure reaches the
// driver's caller as a failed unit without code or record.
TEST_F(Ms1Test, InvalidIlFailsTheCompile) {
  VexaCompile* cfg = run_driver("Leftover", 0);
  ASSERT_NE(cfg, nullptr);
  EXPECT_EQ(cfg->exception_type, VEXA_EXCEPTION_ERROR_RECORD);
  const char* message = vexa_error_get_message(cfg->error);
  EXPECT_NE(std::string(message ? message : "").find("Invalid IL code in"), std::string::npos) << message;
  EXPECT_EQ(cfg->jit_info, nullptr);
  vexa_destroy_compile(cfg);
}

// An object of the fixture's Holder class in a buffer of our own (the code
// only reads and writes its fields).
struct HolderObject {
  alignas(16) uint8_t bytes[256] = {};
  VexaClass* klass = nullptr;
  HolderObject() {
    klass = ts_test::find(ts_test::fixture("Ms1Fixture.dll"), "M.Holder");
    if (!klass)
      return;
    VexaError error;
    error_init(&error);
    reinterpret_cast<VexaObject*>(bytes)->vtable = vexa_class_vtable_checked(klass, &error);
    vexa_error_cleanup(&error);
  }
  VexaObject* object() { return reinterpret_cast<VexaObject*>(bytes); }
  int32_t offset(const char* name) {
    VexaClassField* f = vexa_class_get_field_from_name(klass, name);
    return f ? f->offset : -1;
  }
};

TEST_F(Ms1Test, InstanceAndStaticFieldsRoundTrip) {
  HolderObject h;
  ASSERT_NE(h.klass, nullptr);
  ASSERT_GT(h.offset("i"), 0);
  for (uint32_t opts : kOptionSets) {
    VexaCompile* cfg = compile("FieldRoundTrip", opts);
    ASSERT_NE(cfg, nullptr);
    auto field = reinterpret_cast<int32_t (*)(VexaObject*, int32_t)>(cfg->native_code);
    for (int32_t v : {0, 7, -1, INT32_MIN}) {
      EXPECT_EQ(field(h.object(), v), v) << "opts " << opts;
      int32_t stored;
      memcpy(&stored, h.bytes + h.offset("i"), 4);
      EXPECT_EQ(stored, v);
    }
    vexa_destroy_compile(cfg);
    cfg = compile("StaticRoundTrip", opts);
    ASSERT_NE(cfg, nullptr);
    auto statics = reinterpret_cast<int32_t (*)(int32_t)>(cfg->native_code);
    EXPECT_EQ(statics(41), 42) << "opts " << opts;
    EXPECT_EQ(statics(-1), 0) << "opts " << opts;
    vexa_destroy_compile(cfg);
  }
}

TEST_F(Ms1Test, IndirectStoreAndLoadRoundTrip) {
  for (uint32_t opts : kOptionSets) {
    VexaCompile* cfg = compile("IndirectRoundTrip", opts);
    ASSERT_NE(cfg, nullptr);
    auto fn = reinterpret_cast<int64_t (*)(int64_t*, int64_t)>(cfg->native_code);
    int64_t cell = 0;
    EXPECT_EQ(fn(&cell, INT64_MIN + 5), INT64_MIN + 5);
    EXPECT_EQ(cell, INT64_MIN + 5);
    vexa_destroy_compile(cfg);
  }
}

// A reference stored into an object marks the card of the field's address.
TEST_F(Ms1Test, ReferenceFieldStoreMarksItsCard) {
  static uint8_t cards[4096];
  VexaCardTableInfo info = {cards, 9, sizeof cards - 1, 0, 0, false};
  vexa_amd64_set_card_table_info(&info);
  HolderObject h, value;
  ASSERT_GT(h.offset("o"), 0);
  for (uint32_t opts : kOptionSets) {
    VexaCompile* cfg = compile("RefRoundTrip", opts);
    ASSERT_NE(cfg, nullptr);
    memset(cards, 0, sizeof cards);
    auto fn = reinterpret_cast<VexaObject* (*)(VexaObject*, VexaObject*)>(cfg->native_code);
    EXPECT_EQ(fn(h.object(), value.object()), value.object()) << "opts " << opts;
    uintptr_t slot = reinterpret_cast<uintptr_t>(h.bytes + h.offset("o"));
    EXPECT_EQ(cards[(slot >> 9) & (sizeof cards - 1)], 1) << "opts " << opts;
    vexa_destroy_compile(cfg);
  }
}

// `ldstr` embeds the interned string: every call answers the same object.
TEST_F(Ms1Test, LiteralIsTheInternedString) {
  fake_sgen::attach_thread();
  for (uint32_t opts : kOptionSets) {
    VexaCompile* cfg = compile("Literal", opts);
    ASSERT_NE(cfg, nullptr);
    auto fn = reinterpret_cast<VexaString* (*)()>(cfg->native_code);
    VexaString* s = fn();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(fn(), s);
    EXPECT_EQ(s->length, 7);
    EXPECT_EQ(s->chars[0], u'l');
    vexa_destroy_compile(cfg);
  }
}

}  // namespace
