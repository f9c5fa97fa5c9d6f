// The Math intrinsics by name and parameter type (Min/Max of uint keep the
// stack type I4), and the architecture queries over a register block and a
// context.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <string>

#include "metadata/loader/types.h"
#include "mini/amd64/arch-services.h"
#include "mini/amd64/arch-queries.h"
#include "mini/amd64/exceptions.h"
#include "mini/ir/ir-services.h"
#include "metadata/services/jit-icall-ids.h"
#include "mini/base/optimization-flags.h"
#include "tests/support/jit-fixture.h"

namespace {

// Builds a signature of at most two parameters. The params entries point into this object's own
// `types`, and the destructor frees `sig`, so a Signature must not be copied or moved and has to
// outlive the call that uses it.
struct Signature {
  VexaMethodSignature* sig;
  VexaType types[2];
  explicit Signature(std::initializer_list<int> params) {
    // One zeroed block holds the signature and, behind it, room for two parameter pointers; fields
    // not set below stay zero.
    sig = (VexaMethodSignature*)calloc(1, sizeof(VexaMethodSignature) + 2 * sizeof(VexaType*));
    int i = 0;
    for (int t : params) {
      types[i] = VexaType{};
      types[i].type = (uint32_t)t;
      sig->params[i] = &types[i];
      ++i;
    }
    sig->param_count = (uint16_t)i;
  }
  ~Signature() { free(sig); }
};

struct Row {
  const char* name;
  std::initializer_list<int> params;
  bool cmov;
  int want_op;  // -1: no intrinsic
  int want_type;
};

TEST(MathIntrinsics, ChosenByNameAndParameterType) {
  // Rows with -1 are the cases left to an ordinary call: Abs of a float, Max of doubles, Pow, and
  // an integer Max when conditional moves are off.
  const Row rows[] = {
      {"Sqrt", {VEXA_TYPE_R8}, true, OP_SQRT, STACK_R8},
      {"Abs", {VEXA_TYPE_R8}, true, OP_ABS, STACK_R8},
      {"Abs", {VEXA_TYPE_R4}, true, -1, 0},
      {"Min", {VEXA_TYPE_I4, VEXA_TYPE_I4}, true, OP_IMIN, STACK_I4},
      {"Max", {VEXA_TYPE_U4, VEXA_TYPE_U4}, true, OP_IMAX_UN, STACK_I4},
      {"Min", {VEXA_TYPE_U4, VEXA_TYPE_U4}, true, OP_IMIN_UN, STACK_I4},
      {"Max", {VEXA_TYPE_I8, VEXA_TYPE_I8}, true, OP_LMAX, STACK_I8},
      {"Min", {VEXA_TYPE_U8, VEXA_TYPE_U8}, true, OP_LMIN_UN, STACK_I8},
      {"Max", {VEXA_TYPE_U4, VEXA_TYPE_U4}, false, -1, 0},
      {"Max", {VEXA_TYPE_R8, VEXA_TYPE_R8}, true, -1, 0},
      {"Pow", {VEXA_TYPE_R8, VEXA_TYPE_R8}, true, -1, 0},
  };
  for (const Row& row : rows) {
    vexa_test::JitUnit u;
    ASSERT_EQ(u.parse("BB0: in() out()\n"), "");
    // The emitter appends to the current block, so cbb has to be set before the call.
    u.cfg.cbb = u.block(0);
    // CMOV is the only flag that ever gets set, so the two Max rows for uint differ in nothing
    // else.
    u.cfg.opt = row.cmov ? (uint32_t)VEXA_OPT_CMOV : 0u;
    VexaInst a{}, b{};
    // Two distinct registers, so the sreg1 check shows that the first argument's result became the
    // first source.
    a.dreg = 20;
    b.dreg = 21;
    VexaInst* args[] = {&a, &b};
    Signature s(row.params);
    VexaInst* ins = vexa_amd64_emit_math_intrinsic(&u.cfg, row.name, s.sig, args);
    SCOPED_TRACE(row.name);
    if (row.want_op < 0) {
      EXPECT_EQ(ins, nullptr);
      continue;
    }
    ASSERT_NE(ins, nullptr);
    EXPECT_EQ(ins->opcode, row.want_op);
    EXPECT_EQ(ins->type, row.want_type);
    EXPECT_EQ(ins->sreg1, 20);
    EXPECT_EQ(u.cfg.cbb->last_ins, ins);
  }
}

TEST(MathIntrinsics, RoundingNeedsSse41) {
  // Asks the CPU the test runs on, so one run covers either the refusal or the emitted sequence,
  // not both.
  bool sse41 = vexa_arch_get_cpu_features() & VEXA_CPU_X86_SSE41;
  for (const char* name : {"Round", "Floor", "Ceiling"}) {
    vexa_test::JitUnit u;
    ASSERT_EQ(u.parse("BB0: in() out()\n"), "");
    u.cfg.cbb = u.block(0);
    VexaInst a{};
    a.dreg = 20;
    VexaInst* args[] = {&a};
    Signature s({VEXA_TYPE_R8});
    VexaInst* ins = vexa_amd64_emit_math_intrinsic(&u.cfg, name, s.sig, args);
    if (!sse41) {
      EXPECT_EQ(ins, nullptr);
      continue;
    }
    ASSERT_NE(ins, nullptr);
    EXPECT_EQ(ins->opcode, OP_EXTRACT_R8);
    // The returned instruction is the last of three. Walking back through prev gives the extract,
    // the rounding and then the conversion that reads the argument's register 20.
    VexaInst* round = ins->prev;
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->opcode, OP_ROUNDP);
    // The immediate of the SSE4.1 rounding instruction: 0 rounds to nearest even, 1 down, 2 up.
    EXPECT_EQ(round->inst_c0, std::string(name) == "Round" ? 0 : std::string(name) == "Floor" ? 1 : 2);
    EXPECT_EQ(round->prev->opcode, OP_FCONV_TO_R8_X);
    EXPECT_EQ(round->prev->sreg1, 20);
  }
}

TEST(ArchQueries, RegisterBlockContextAndFunctions) {
  // The block is indexed by hardware register number: 7 is RDI, the first argument register of the
  // System V convention, and 10 is R10. R10 serves both the IMT method and the vtable of a static
  // call, so both queries return the same value.
  uint64_t regs[17] = {};
  regs[7] = 0x7777;
  regs[10] = 0x1010;
  EXPECT_EQ(vexa_arch_get_this_arg_reg(nullptr), 7);
  EXPECT_EQ(vexa_arch_get_this_arg_from_call(regs, nullptr), (void*)0x7777);
  EXPECT_EQ((void*)vexa_arch_find_imt_method(regs, nullptr), (void*)0x1010);
  EXPECT_EQ(vexa_arch_find_static_call_vtable(regs, nullptr), (void*)0x1010);
  VexaContext ctx{};
  ctx.gregs[VEXA_CTX_R13] = 13;
  EXPECT_EQ(vexa_arch_context_get_int_reg(&ctx, VEXA_CTX_R13), 13u);
  EXPECT_EQ(vexa_arch_load_function(VEXA_JIT_ICALL_vexa_amd64_throw_exception), (void*)&vexa_amd64_throw_exception);
  EXPECT_EQ(vexa_arch_load_function(VEXA_JIT_ICALL_vexa_amd64_resume_unwind), (void*)&vexa_amd64_resume_unwind);
  EXPECT_EQ(vexa_arch_load_function(VEXA_JIT_ICALL_vexa_amd64_throw_corlib_exception),
            (void*)&vexa_amd64_throw_corlib_exception);
  // An icall without an architecture function yields null instead of an address.
  EXPECT_EQ(vexa_arch_load_function(VEXA_JIT_ICALL_vexa_generic_class_init), nullptr);
  EXPECT_FALSE(vexa_arch_is_breakpoint_event(nullptr, nullptr));
  EXPECT_FALSE(vexa_arch_is_single_step_event(nullptr, nullptr));
}

}  // namespace
