// The machine description: the table's shape, the rows the register
// allocator depends on, the decoders, the rows mended here (two-address
// inserts, budgets raised to the longest encoding, checked by encoding that
// sequence), the consistency check and the printer's view.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "mini/amd64/encoder.h"
#include "mini/amd64/machine-description.h"
#include "mini/ir/ir-services.h"

namespace {

using namespace amd64;

// Spells a row as five characters in the order destination, three sources, clobber, with '-' for a
// zero byte. IDIV gives "aai-d": destination and first source 'a', second source 'i', no third
// source, clobber 'd'. The length byte is left out and compared through max_len instead.
std::string codes(int op) {
  const uint8_t* e = vexa_md::spec(op);
  std::string s;
  for (int k : {VEXA_INST_DEST, VEXA_INST_SRC1, VEXA_INST_SRC2, VEXA_INST_SRC3, VEXA_INST_CLOB})
    s += e[k] ? (char)e[k] : '-';
  return s;
}

TEST(MachineDescription, EntriesFollowTheOpcodeOrder) {
  EXPECT_EQ(vexa_amd64_desc.size(), 672u * 6);
  // Row 0 and the two rows past the last used one must be all zero. The loop below treats index 0
  // as an opcode without a description.
  for (int e : {0, 670, 671})
    for (int k = 0; k < 6; k++) EXPECT_EQ(vexa_amd64_desc[e * 6 + k], 0) << e;
  std::set<int> used;
  int last = 0;
  for (int op = OP_FIRST; op < OP_LAST; op++) {
    int n = vexa_amd64_desc_idx[op - OP_FIRST];
    if (!n) continue;
    // Strictly rising indices mean that no two opcodes share a row and that the rows keep the
    // order of the opcode enumeration.
    EXPECT_GT(n, last) << vexa_inst_name(op);
    last = n;
    used.insert(n);
  }
  // With 669 distinct indices above 0 and a largest index of 669, rows 1 to 669 are each used
  // exactly once, without a gap.
  EXPECT_EQ(used.size(), 669u);
  EXPECT_EQ(*used.rbegin(), 669);
}

TEST(MachineDescription, RowsTheAllocatorDependsOn) {
  struct {
    int op;
    const char* codes;
    int len;
  } cases[] = {
      {OP_IDIV, "aai-d", 32},           {OP_LREM, "dai-a", 16},         {OP_STOREI1_MEMBASE_REG, "bc---", 9},
      {OP_CALL, "a---c", 32},              {OP_TAILCALL, "----c", 255},        {OP_ATOMIC_CAS_I8, "abia-", 24},
      {OP_GENERIC_CLASS_INIT, "-A--c", 32}, {OP_LSHL, "iis-1", 3},         {OP_BIGMUL, "-----", 0},
      {OP_NOP, "-----", 0},                {OP_XCONV_R8_TO_I4, "yx---", 9},    {OP_LOCALLOC, "ii---", 120},
      {OP_INSERTX_I4_SLOW, "xxi-1", 19},   {OP_INSERTX_R4_SLOW, "xxf-1", 24}, {OP_INSERTX_R8_SLOW, "xxf-1", 24},
      {OP_INSERTX_I8_SLOW, "xxi-1", 13},   {OP_INSERTX_U1_SLOW, "xii-x", 20}, {OP_X86_XCHG, "-ii-x", 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(codes(c.op), c.codes) << vexa_inst_name(c.op);
    EXPECT_EQ(vexa_md::max_len(c.op), c.len) << vexa_inst_name(c.op);
  }
  for (int op = OP_FIRST; op < OP_LAST; op++) EXPECT_LE(vexa_md::max_len(op), 255);
}

TEST(MachineDescription, DecodersGiveBanksFixedRegistersAndClobbers) {
  using vexa_md::Bank;
  // IDIV is "aai-d". Code 'a' pins the destination to register 0 (RAX), while 'i' leaves the
  // second source free, reported as -1. Clobber 'd' says that register 2 (RDX) is destroyed and
  // also keeps the divisor out of it, because the division takes its dividend from RDX:RAX and
  // would lose a divisor held there.
  auto d = vexa_md::dest(OP_IDIV);
  EXPECT_TRUE(d.present);
  EXPECT_EQ(d.fixed_reg, 0);
  EXPECT_EQ(vexa_md::src2(OP_IDIV).fixed_reg, -1);
  auto div = vexa_md::clob(OP_IDIV);
  EXPECT_EQ(div.destroyed, 2);
  EXPECT_TRUE(div.src2_not_rdx);
  // The remainder form is the mirror image: the result is fixed in RDX and RAX is the register
  // destroyed.
  EXPECT_EQ(vexa_md::dest(OP_LREM).fixed_reg, 2);
  EXPECT_EQ(vexa_md::clob(OP_LREM).destroyed, 0);
  // A variable shift takes its count in CL, so code 's' pins the source to register 1 (RCX).
  EXPECT_EQ(vexa_md::src2(OP_LSHL).fixed_reg, 1);
  EXPECT_EQ(vexa_md::src1(OP_GENERIC_CLASS_INIT).fixed_reg, 7);
  // The compare-and-exchange instruction compares memory with RAX, hence the comparand is pinned
  // to register 0.
  EXPECT_EQ(vexa_md::src3(OP_ATOMIC_CAS_I4).fixed_reg, 0);
  EXPECT_TRUE(vexa_md::clob(OP_CALL).call);
  EXPECT_TRUE(vexa_md::clob(OP_IADD).two_address);
  // In a store the destination field names the base register of the address, which is read and not
  // written. An allocator that took it for a result would end the base's value too early.
  EXPECT_TRUE(vexa_md::dest(OP_STORE_MEMBASE_REG).base);
  EXPECT_TRUE(vexa_md::src1(OP_STOREI1_MEMBASE_REG).byte_reg);
  EXPECT_EQ(vexa_md::src1(OP_FCOMPARE).bank, vexa_md::BANK_DOUBLE);
  EXPECT_EQ(vexa_md::dest(OP_ADDPS).bank, vexa_md::BANK_SIMD);
  EXPECT_EQ(vexa_md::dest(OP_XCONV_R8_TO_I4).bank, vexa_md::BANK_INT);
  EXPECT_FALSE(vexa_md::dest(OP_BIGMUL).present);
  // The clobber code 'x' is present in the row but decodes to no effect at all, so a nonzero
  // clobber byte alone doesn't mean that something is destroyed.
  auto inert = vexa_md::clob(OP_X86_XCHG);
  EXPECT_FALSE(inert.two_address || inert.call || inert.src2_not_rdx || inert.destroyed >= 0);
  // The decoders are usable in constant expressions, so these two facts are checked when the test
  // is compiled.
  static_assert(vexa_md::dest(OP_IREM).fixed_reg == 2 && vexa_md::max_len(OP_TAILCALL_MEMBASE) == 255);
}

// The longest sequences the emission code writes for these opcodes, with the
// operands that make them longest, fit the row's length.
TEST(MachineDescription, LongestEncodingsFitTheirBudgets) {
  // These registers cost the most bytes: all need a REX prefix, r12 as a base also needs a SIB
  // byte, and r13 as a base needs a displacement even when it is zero. The value of `far` doesn't
  // fit a signed byte, which forces the four-byte displacement.
  const Reg r12 = Reg::r12, r13 = Reg::r13, r11 = Reg::r11;
  const int64_t far = 0x1000;  // any 32-bit displacement
  struct {
    int op;
    std::function<void(Asm&)> emit;
  } cases[] = {
      {OP_LOADU4_MEM, [&](Asm& a) { a.mov_imm64(r13, 0x123456789A); a.mov(W::d, r13, mem(r13)); }},
      {OP_LOAD_MEM, [&](Asm& a) { a.mov_imm64(r12, 0x123456789A); a.mov(W::q, r12, mem(r12)); }},
      {OP_STOREX_ALIGNED_MEMBASE_REG, [&](Asm& a) { a.sse(Sse::movaps_st, mem(r12, far), Xmm::xmm14); }},
      {OP_STOREX_NTA_MEMBASE_REG, [&](Asm& a) { a.sse(Sse::movntps_st, mem(r12, far), Xmm::xmm14); }},
      {OP_LOADX_ALIGNED_MEMBASE, [&](Asm& a) { a.sse(Sse::movaps, Xmm::xmm14, mem(r12, far)); }},
      {OP_LOADX_MEMBASE, [&](Asm& a) { a.sse(Sse::movups, Xmm::xmm14, mem(r12, far)); }},
      {OP_MUL_IMM, [&](Asm& a) {  // x100
         // 100 is built as 5 * 4 * 5: the first lea gives 5x, the shift 20x and the last lea 100x.
         a.lea(W::q, r13, mem(r13, r13, 4));
         a.shift(Shift::shl, W::q, r13, 2);
         a.lea(W::q, r13, mem(r13, r13, 4));
       }},
      {OP_FCONV_TO_R8_X, [&](Asm& a) { a.sse(Sse::movsd, Xmm::xmm14, Xmm::xmm8); }},
      {OP_XCONV_R8_TO_I4, [&](Asm& a) {
         // Five bytes for the conversion and four for the sign extension make 9, exactly the
         // length in the row, so there is no slack for another prefix.
         a.sse(Sse::cvttsd2si, W::d, r13, Xmm::xmm14);
         a.movsx(W::q, r13, W::w, r13);
       }},
      {OP_PREFETCH_MEMBASE, [&](Asm& a) { a.prefetch(1, mem(r12, far)); }},
      {OP_ATOMIC_EXCHANGE_I8, [&](Asm& a) {
         // The exchange overwrites its register operand, so the value goes through r11 and the
         // source register r14 stays intact. The old memory content is then copied from r11 to the
         // destination.
         a.mov(W::q, r11, Reg::r14);
         a.xchg(W::q, mem(r12, far), r11);
         a.mov(W::q, r13, r11);
       }},
      {OP_ATOMIC_EXCHANGE_I4, [&](Asm& a) {
         a.mov(W::d, r11, Reg::r14);
         a.xchg(W::d, mem(r12, far), r11);
         a.mov(W::d, r13, r11);
       }},
      {OP_INSERTX_U1_SLOW, [&](Asm& a) {  // odd index
         // For an odd index the new byte belongs in the upper half of a 16-bit word: the old low
         // byte is kept, the new one is shifted up by 8, and the merged word is inserted. The mask
         // 0xFF doesn't fit a signed byte immediate, so the `and` takes 7 bytes and the total is 7
         // + 4 + 3 + 6 = 20, the whole budget.
         a.alu(Alu::and_, W::q, r13, 0xFF);
         a.shift(Shift::shl, W::q, Reg::r14, 8);
         a.alu(Alu::or_, W::q, r13, Reg::r14);
         a.sse(Sse::pinsrw, Xmm::xmm14, W::d, r13, 2);
       }},
      {OP_X86_XCHG, [&](Asm& a) { a.xchg(W::d, r13, Reg::r14); }},
      {OP_LCONV_TO_OVF_I4_UN, [&](Asm& a) {
         a.alu(Alu::cmp, W::q, r13, 0x7FFFFFFF);
         a.jcc32(Cond::a, 0);
         a.mov(W::q, Reg::r14, r13);
       }},
      {OP_ATOMIC_STORE_I2, [&](Asm& a) {
         a.mov(W::w, mem(r12, far), r13);
         a.mfence();
       }},
      {OP_ATOMIC_CAS_I8, [&](Asm& a) {
         // The instruction leaves the old memory value in RAX, and the extra move to the
         // destination must be counted in the budget too.
         a.lock_cmpxchg(W::q, mem(r12, far), r13);
         a.mov(W::q, r13, Reg::rax);
       }},
      {OP_ICEQ, [&](Asm& a) {
         // setcc writes just the low byte; without the zero extension the upper bits would keep
         // stale data.
         a.setcc(Cond::e, r13);
         a.movzx(W::q, r13, W::b, r13);
       }},
  };
  for (const auto& c : cases) {
    uint8_t buf[64];
    Asm a(buf, sizeof(buf));
    c.emit(a);
    // `pos` is the number of bytes emitted. A row may be longer than needed but never shorter,
    // since code space is budgeted from it.
    EXPECT_LE((int)a.pos, vexa_md::max_len(c.op)) << vexa_inst_name(c.op);
  }
}

TEST(MachineDescription, AgreesWithTheOpcodeTableKinds) {
  vexa_amd64_check_machine_description();  // stops the process on a mismatch
  EXPECT_EQ(vexa_md::first_inconsistent(vexa_amd64_desc.data(), vexa_amd64_desc_idx.data(), mini_ins_info), -1);
  // A description naming a destination the opcode does not have is found.
  auto broken = vexa_amd64_desc;
  // A row starts at its index times 6. The change is made in a copy, so the shared table stays
  // intact for the other tests.
  broken[vexa_amd64_desc_idx[OP_COMPARE - OP_FIRST] * 6 + VEXA_INST_DEST] = 'i';
  EXPECT_EQ(vexa_md::first_inconsistent(broken.data(), vexa_amd64_desc_idx.data(), mini_ins_info), OP_COMPARE);
}

// Here an absent operand is a space and not the '-' used by codes() above. An opcode with an empty
// row and the end marker OP_LAST both give null, so a caller has to test the pointer before
// reading five characters.
TEST(MachineDescription, PrinterReadsTheOperandCodes) {
  EXPECT_EQ(std::string(vexa_ir_md_spec(OP_IDIV), 5), "aai d");
  EXPECT_EQ(std::string(vexa_ir_md_spec(OP_STORE_MEMBASE_REG), 5), "bi   ");
  EXPECT_EQ(vexa_ir_md_spec(OP_BIGMUL), nullptr);
  EXPECT_EQ(vexa_ir_md_spec(OP_LAST), nullptr);
}

}  // namespace
