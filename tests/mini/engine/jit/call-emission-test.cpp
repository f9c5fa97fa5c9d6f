// The bytes around calls that depend on the call's plan and the frame: a
// value type returned in a register pair is stored through the buffer address
// kept in its frame slot; a tail call restores the callee-saved registers,
// copies its stack arguments over the incoming ones and jumps. Both are GC
// call sites ending where the transfer of control ends.
#include <gtest/gtest.h>

#include <vector>

#include "eglib/glib.h"
#include "mini/amd64/calling-convention.h"
#include "mini/amd64/emit-block.h"
#include "mini/amd64/frame-layout.h"
#include "mini/ir/ir-services.h"
#include "tests/support/jit-fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct CallEmission : testing::Test {
  vexa_test::JitUnit u;
  VexaMethodSignature* sig = (VexaMethodSignature*)vexa_mempool_alloc0(u.cfg.mempool, sizeof(VexaMethodSignature));
  VexaCompileArch* arch = nullptr;

  // Parses `ins`, gives the call `cinfo` and the unit a frame with RBP.
  VexaCallInst* parse(const std::string& ins, CallInfo* cinfo) {
    EXPECT_EQ(u.parse("BB0: in() out()\n  " + ins + "\n"), "");
    sig->ret = vexa_metadata_get_builtin_type(VEXA_TYPE_VOID, 0);
    arch = vexa_arch_compile_init(&u.cfg, sig, false);
    arch->omit_fp = 0;
    auto* call = reinterpret_cast<VexaCallInst*>(u.cfg.bb_entry->code);
    call->call_info = cinfo;
    return call;
  }
  Bytes emit() {
    u.cfg.code_size = 256;
    u.cfg.native_code = (uint8_t*)vexaeg_malloc(256);
    for (VexaBasicBlock* bb = u.cfg.bb_entry; bb; bb = bb->next_bb) {
      bb->max_length = vexa_arch_block_max_length(&u.cfg, bb);
      u.cfg.num_bblocks++;
    }
    for (VexaBasicBlock* bb = u.cfg.bb_entry; bb; bb = bb->next_bb)
      vexa_arch_output_basic_block(&u.cfg, bb);
    return Bytes(u.cfg.native_code, u.cfg.native_code + u.cfg.code_length);
  }
  CallInfo* plan(uint32_t stack_usage) {
    auto* cinfo = (CallInfo*)vexa_mempool_alloc0(u.cfg.mempool, sizeof(CallInfo));
    cinfo->stack_usage = stack_usage;
    cinfo->ret.storage = ArgNone;
    return cinfo;
  }
};

TEST_F(CallEmission, ARegisterPairResultIsStoredThroughTheBuffer) {
  CallInfo* cinfo = plan(0);
  cinfo->ret.storage = ArgValuetypeInReg;
  cinfo->ret.pair_storage[0] = ArgInDoubleReg;
  cinfo->ret.pair_regs[0] = 0;
  cinfo->ret.pair_storage[1] = ArgInDoubleReg;
  cinfo->ret.pair_regs[1] = 1;
  VexaCallInst* call = parse("vcall2_reg H11", cinfo);
  VexaInst* home = vexa_inst_new(&u.cfg, OP_REGOFFSET);
  home->inst_basereg = 5;  // RBP
  home->inst_offset = -16;
  arch->vret_addr_home = home;
  EXPECT_EQ(emit(), (Bytes{0x41, 0xFF, 0xD3,                     // call r11
                           0x48, 0x8B, 0x4D, 0xF0,               // mov rcx, [rbp-16]
                           0xF2, 0x0F, 0x11, 0x01,               // movsd [rcx], xmm0
                           0xF2, 0x0F, 0x11, 0x49, 0x08}));      // movsd [rcx+8], xmm1
  EXPECT_TRUE(call->inst.flags & VEXA_INST_GC_CALLSITE);
  EXPECT_EQ(call->inst.backend, 3) << "the GC call site ends right after the call";
}

TEST_F(CallEmission, ATailCallCopiesItsStackArgumentsAndJumps) {
  VexaCallInst* call = parse("tailcall_reg H1", plan(16));
  arch->saved_int_regs = 1u << 3;  // RBX
  arch->save_area_offset = -8;
  u.cfg.used_int_regs = 1u << 3;
  EXPECT_EQ(emit(), (Bytes{0x48, 0x8B, 0xC1,                     // mov rax, rcx
                           0x48, 0x8B, 0x5D, 0xF8,               // mov rbx, [rbp-8]
                           0x50,                                 // push rax
                           0x48, 0x8B, 0x44, 0x24, 0x08,         // mov rax, [rsp+8]
                           0x48, 0x89, 0x45, 0x10,               // mov [rbp+16], rax
                           0x48, 0x8B, 0x44, 0x24, 0x10,         // mov rax, [rsp+16]
                           0x48, 0x89, 0x45, 0x18,               // mov [rbp+24], rax
                           0x58, 0xC9,                           // pop rax; leave
                           0x48, 0x89, 0x44, 0x24, 0xF8,         // mov [rsp-8], rax
                           0xFF, 0x64, 0x24, 0xF8}));            // jmp [rsp-8]
  EXPECT_TRUE(call->inst.flags & VEXA_INST_GC_CALLSITE);
  EXPECT_EQ(call->inst.backend, u.cfg.code_length);
}

TEST_F(CallEmission, ADirectTailCallsTargetImmediateIsEightByteAligned) {
  parse("tailcall", plan(0));
  Bytes code = emit();
  ASSERT_NE(u.cfg.patches, nullptr);
  EXPECT_EQ(u.cfg.patches->type, VEXA_PATCH_INFO_METHOD_JUMP);
  EXPECT_EQ((u.cfg.patches->ip.i + 2) % 8, 0);
  EXPECT_EQ(code[(size_t)u.cfg.patches->ip.i], 0x48);
  EXPECT_EQ(code[(size_t)u.cfg.patches->ip.i + 1], 0xB8);  // mov rax, imm64
}

}  // namespace
