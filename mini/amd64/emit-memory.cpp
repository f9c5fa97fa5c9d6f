// Memory instructions of the x86-64 emitter: loads of every width (sign or
// zero extended), absolute loads, stores of registers and immediates, and the
// read-modify-write and register-memory forms of the ALU operations.
//
// A load reads [sreg1 + inst_offset] into dreg; a store writes sreg1 (or the
// immediate inst_imm) to [dreg + inst_offset]; the memory-operand ALU forms
// address [sreg1 + inst_offset] (or [sreg2 + inst_offset] for the
// register-memory forms, whose destination is sreg1).
#include "mini/amd64/emit.h"
#include "mini/base/debug-options.h"
#include "mini/ir/ir.h"

using namespace amd64;

namespace vexa_emit {
namespace {

// Emits x86-64 code for one memory instruction of the IR by appending it to the assembler in the
// context. emit_memory looks the opcode up in three tables of ALU forms, each fixing the operand
// order for its rows, and a matching row supplies the operation and operand width. Other opcodes
// go to a switch, where loads from a constant address use two helpers that may build the address
// in the destination register itself. An opcode matched by neither yields false with nothing
// emitted, so the result tells the caller whether the instruction was handled.
struct RmwRow {
  uint16_t op;
  Alu alu;
  W w;
};

// Memory is the destination and the immediate the source. W::d rows work on 32 bits, W::q rows on
// 64.
constexpr RmwRow kMembaseImm[] = {
    {OP_X86_ADD_MEMBASE_IMM, Alu::add, W::d},   {OP_X86_SUB_MEMBASE_IMM, Alu::sub, W::d},
    {OP_X86_AND_MEMBASE_IMM, Alu::and_, W::d},  {OP_X86_OR_MEMBASE_IMM, Alu::or_, W::d},
    {OP_X86_XOR_MEMBASE_IMM, Alu::xor_, W::d},  {OP_AMD64_ADD_MEMBASE_IMM, Alu::add, W::q},
    {OP_AMD64_SUB_MEMBASE_IMM, Alu::sub, W::q}, {OP_AMD64_AND_MEMBASE_IMM, Alu::and_, W::q},
    {OP_AMD64_OR_MEMBASE_IMM, Alu::or_, W::q},  {OP_AMD64_XOR_MEMBASE_IMM, Alu::xor_, W::q},
};

constexpr RmwRow kMembaseReg[] = {
    {OP_X86_ADD_MEMBASE_REG, Alu::add, W::d},   {OP_X86_SUB_MEMBASE_REG, Alu::sub, W::d},
    {OP_X86_AND_MEMBASE_REG, Alu::and_, W::d},  {OP_X86_OR_MEMBASE_REG, Alu::or_, W::d},
    {OP_X86_XOR_MEMBASE_REG, Alu::xor_, W::d},  {OP_AMD64_ADD_MEMBASE_REG, Alu::add, W::q},
    {OP_AMD64_SUB_MEMBASE_REG, Alu::sub, W::q}, {OP_AMD64_AND_MEMBASE_REG, Alu::and_, W::q},
    {OP_AMD64_OR_MEMBASE_REG, Alu::or_, W::q},  {OP_AMD64_XOR_MEMBASE_REG, Alu::xor_, W::q},
};

// Here the register is the destination and memory is only read, the reverse of the table above.
constexpr RmwRow kRegMembase[] = {
    {OP_X86_ADD_REG_MEMBASE, Alu::add, W::d},   {OP_X86_SUB_REG_MEMBASE, Alu::sub, W::d},
    {OP_X86_AND_REG_MEMBASE, Alu::and_, W::d},  {OP_X86_OR_REG_MEMBASE, Alu::or_, W::d},
    {OP_X86_XOR_REG_MEMBASE, Alu::xor_, W::d},  {OP_AMD64_ADD_REG_MEMBASE, Alu::add, W::q},
    {OP_AMD64_SUB_REG_MEMBASE, Alu::sub, W::q}, {OP_AMD64_AND_REG_MEMBASE, Alu::and_, W::q},
    {OP_AMD64_OR_REG_MEMBASE, Alu::or_, W::q},  {OP_AMD64_XOR_REG_MEMBASE, Alu::xor_, W::q},
};

// Each index is built at compile time from one table and must be passed to find_row together with
// that same table.
constexpr RowIndex kMembaseImmIndex = row_index(kMembaseImm), kMembaseRegIndex = row_index(kMembaseReg),
                   kRegMembaseIndex = row_index(kRegMembase);

// The address of an absolute load in dreg: a 32-bit immediate when the upper
// half is zero, else 64 bits.
void address_into(Asm& a, Reg d, int64_t address) {
  // The unsigned cast keeps the shift from copying the sign. 0x80000000 takes the short form,
  // because a 32-bit register write clears the upper half, while a negative value such as -4096
  // has a nonzero upper half and takes the 64-bit form.
  if (((uint64_t)address >> 32) == 0)
    a.mov_imm32(d, (uint64_t)address);
  else
    a.mov_imm64(d, (uint64_t)address);
}

void absolute_load(Asm& a, Reg d, W w, int64_t address) {
  // An absolute operand is a sign-extended 32-bit displacement, so 0x7FFFFFFF can be addressed
  // directly but 0x80000000 cannot. The single_imm_size option forces the register form for every
  // address.
  if (fits_i32(address) && !mini_debug_options.single_imm_size) {
    a.mov(w, d, abs32(address));
  } else {
    a.mov_imm64(d, (uint64_t)address);
    // The destination doubles as the address register, so no scratch is needed; the address is
    // used before the loaded value replaces it.
    a.mov(w, d, mem(d));
  }
}

}  // namespace

bool emit_memory(Ctx& c, VexaInst* ins) {
  Asm& a = c.a;
  const int op = ins->opcode;
  if (const RmwRow* r = find_row(kMembaseImm, kMembaseImmIndex, op)) {
    // The 32-bit forms use only the low half of the immediate: 0xFFFFFFFF becomes -1, the same 32
    // bits in a form that fits a signed immediate.
    int64_t imm = r->w == W::d ? (int64_t)(int32_t)ins->inst_imm : ins->inst_imm;
    // A 64-bit ALU instruction has only a sign-extended 32-bit immediate, so the full value must
    // fit one.
    if (r->w == W::q)
      check_imm32(imm, "ins->inst_imm");
    a.alu(r->alu, r->w, mem(gp(ins->sreg1), ins->inst_offset), imm);
    return true;
  }
  if (const RmwRow* r = find_row(kMembaseReg, kMembaseRegIndex, op)) {
    a.alu(r->alu, r->w, mem(gp(ins->sreg1), ins->inst_offset), gp(ins->sreg2));
    return true;
  }
  if (const RmwRow* r = find_row(kRegMembase, kRegMembaseIndex, op)) {
    a.alu(r->alu, r->w, gp(ins->sreg1), mem(gp(ins->sreg2), ins->inst_offset));
    return true;
  }
  switch (op) {
    case OP_LOAD_MEMBASE:
    case OP_LOADI8_MEMBASE:
      // The displacement field is a signed 32-bit number.
      check_imm32(ins->inst_offset, "ins->inst_offset");
      a.mov(W::q, gp(ins->dreg), mem(gp(ins->sreg1), ins->inst_offset));
      return true;
    // Sign-extends to 64 bits: a stored 0xFFFFFFFF arrives as -1, whereas the unsigned load below
    // yields 4294967295.
    case OP_LOADI4_MEMBASE: a.movsxd(gp(ins->dreg), mem(gp(ins->sreg1), ins->inst_offset)); return true;
    // Writing the 32-bit register clears its upper half, so no separate zero extension is needed.
    case OP_LOADU4_MEMBASE: a.mov(W::d, gp(ins->dreg), mem(gp(ins->sreg1), ins->inst_offset)); return true;
    case OP_LOADI2_MEMBASE: a.movsx(W::q, gp(ins->dreg), W::w, mem(gp(ins->sreg1), ins->inst_offset)); return true;
    case OP_LOADU2_MEMBASE: a.movzx(W::d, gp(ins->dreg), W::w, mem(gp(ins->sreg1), ins->inst_offset)); return true;
    case OP_LOADI1_MEMBASE: a.movsx(W::q, gp(ins->dreg), W::b, mem(gp(ins->sreg1), ins->inst_offset)); return true;
    case OP_LOADU1_MEMBASE: a.movzx(W::d, gp(ins->dreg), W::b, mem(gp(ins->sreg1), ins->inst_offset)); return true;
    case OP_LOADR4_MEMBASE: a.sse(Sse::movss, xr(ins->dreg), mem(gp(ins->sreg1), ins->inst_offset)); return true;
    case OP_LOADR8_MEMBASE: a.sse(Sse::movsd, xr(ins->dreg), mem(gp(ins->sreg1), ins->inst_offset)); return true;
    case OP_LOADX_MEMBASE: a.sse(Sse::movups, xr(ins->dreg), mem(gp(ins->sreg1), ins->inst_offset)); return true;
    // MOVAPS faults unless the address is a multiple of 16; the MOVUPS load above accepts any
    // alignment.
    case OP_LOADX_ALIGNED_MEMBASE:
      a.sse(Sse::movaps, xr(ins->dreg), mem(gp(ins->sreg1), ins->inst_offset));
      return true;
    // The address is sreg1 + sreg2 with scale 1; inst_offset takes no part.
    case OP_AMD64_LOADI8_MEMINDEX: a.mov(W::q, gp(ins->dreg), mem(gp(ins->sreg1), gp(ins->sreg2), 1)); return true;

    case OP_LOAD_MEM:
    case OP_LOADI8_MEM: absolute_load(a, gp(ins->dreg), W::q, ins->inst_imm); return true;
    case OP_LOADU4_MEM: absolute_load(a, gp(ins->dreg), W::d, ins->inst_imm); return true;
    // The narrow and sign-extending absolute loads always build the address in dreg, then load
    // through it into the same register.
    case OP_LOADU1_MEM:
      address_into(a, gp(ins->dreg), ins->inst_imm);
      a.movzx(W::q, gp(ins->dreg), W::b, mem(gp(ins->dreg)));
      return true;
    case OP_LOADU2_MEM:
      address_into(a, gp(ins->dreg), ins->inst_imm);
      a.movzx(W::q, gp(ins->dreg), W::w, mem(gp(ins->dreg)));
      return true;
    case OP_LOADI4_MEM:
      address_into(a, gp(ins->dreg), ins->inst_imm);
      a.movsxd(gp(ins->dreg), mem(gp(ins->dreg)));
      return true;

    case OP_STORE_MEMBASE_REG:
    case OP_STOREI8_MEMBASE_REG: a.mov(W::q, mem(gp(ins->dreg), ins->inst_offset), gp(ins->sreg1)); return true;
    case OP_STOREI4_MEMBASE_REG: a.mov(W::d, mem(gp(ins->dreg), ins->inst_offset), gp(ins->sreg1)); return true;
    case OP_STOREI2_MEMBASE_REG: a.mov(W::w, mem(gp(ins->dreg), ins->inst_offset), gp(ins->sreg1)); return true;
    case OP_STOREI1_MEMBASE_REG: a.mov(W::b, mem(gp(ins->dreg), ins->inst_offset), gp(ins->sreg1)); return true;
    case OP_STORER4_MEMBASE_REG:
      a.sse(Sse::movss_st, mem(gp(ins->dreg), ins->inst_offset), xr(ins->sreg1));
      return true;
    case OP_STORER8_MEMBASE_REG:
      a.sse(Sse::movsd_st, mem(gp(ins->dreg), ins->inst_offset), xr(ins->sreg1));
      return true;
    case OP_STOREX_MEMBASE_REG:
    case OP_STOREX_MEMBASE:
      a.sse(Sse::movups_st, mem(gp(ins->dreg), ins->inst_offset), xr(ins->sreg1));
      return true;
    case OP_STOREX_ALIGNED_MEMBASE_REG:
      a.sse(Sse::movaps_st, mem(gp(ins->dreg), ins->inst_offset), xr(ins->sreg1));
      return true;
    // A non-temporal store needs a 16-byte aligned address and is weakly ordered; no fence is
    // emitted here.
    case OP_STOREX_NTA_MEMBASE_REG:
      a.sse(Sse::movntps_st, mem(gp(ins->dreg), ins->inst_offset), xr(ins->sreg1));
      return true;
    case OP_STORE_MEMBASE_IMM:
    case OP_STOREI8_MEMBASE_IMM:
      // No instruction stores a 64-bit immediate to memory. The CPU sign-extends a 32-bit one, so
      // -1 can be stored this way but 0x80000000 cannot.
      check_imm32(ins->inst_imm, "ins->inst_imm");
      a.mov(W::q, mem(gp(ins->dreg), ins->inst_offset), ins->inst_imm);
      return true;
    // The narrower stores cut the immediate to the operand's width, so 0xFF in the byte form
    // becomes -1 and still writes the byte 0xFF.
    case OP_STOREI4_MEMBASE_IMM: a.mov(W::d, mem(gp(ins->dreg), ins->inst_offset), (int32_t)ins->inst_imm); return true;
    case OP_STOREI2_MEMBASE_IMM: a.mov(W::w, mem(gp(ins->dreg), ins->inst_offset), (int16_t)ins->inst_imm); return true;
    case OP_STOREI1_MEMBASE_IMM: a.mov(W::b, mem(gp(ins->dreg), ins->inst_offset), (int8_t)ins->inst_imm); return true;

    // Keeps the low 32 bits of the product, which are the same for signed and unsigned operands.
    case OP_X86_MUL_REG_MEMBASE: a.imul(W::d, gp(ins->sreg1), mem(gp(ins->sreg2), ins->inst_offset)); return true;
    // Carries no LOCK prefix of its own in this call, and INC and DEC leave the carry flag
    // unchanged.
    case OP_X86_INC_MEMBASE: a.inc(W::d, mem(gp(ins->sreg1), ins->inst_offset)); return true;
    case OP_X86_DEC_MEMBASE: a.dec(W::d, mem(gp(ins->sreg1), ins->inst_offset)); return true;
    default: return false;
  }
}

}  // namespace vexa_emit
