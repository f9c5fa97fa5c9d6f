// What the per-family instruction emitters of the x86-64 back end share: the
// emission context of one block, the branch and conditional-exception rules,
// patch recording and code-buffer growth.
//
// The block loop (emit-block.cpp) hands each register-allocated instruction
// to the family emitters in turn (integer, memory, compares and branches,
// floating point, vectors); each answers whether the opcode is one of its own. An
// emitter writes through `c.a`, which keeps an offset into the compile's code
// buffer, never a pointer: the loop grows the buffer only between
// instructions and re-seats the encoder there.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <array>

#include "mini/amd64/encoder.h"
#include "mini/ir/compile.h"

namespace vexa_emit {

// Bits of the compile's optimisation word the emitters read
// (mini/base/optimization-flags.def: "branch", "cmov", "loop").
constexpr uint32_t kOptBranch = 1u << 1, kOptCmov = 1u << 8, kOptLoop = 1u << 13;

struct Ctx {
  VexaCompile* cfg;
  amd64::Asm a;
  VexaBasicBlock* bb;
};

bool emit_integer(Ctx& c, VexaInst* ins);
bool emit_memory(Ctx& c, VexaInst* ins);
bool emit_compare_branch(Ctx& c, VexaInst* ins);
bool emit_float(Ctx& c, VexaInst* ins);
bool emit_simd(Ctx& c, VexaInst* ins);
bool emit_runtime(Ctx& c, VexaInst* ins);
bool emit_handlers(Ctx& c, VexaInst* ins);
bool emit_calls(Ctx& c, VexaInst* ins);
// Marks ins as a GC call site whose call ends at the current position.
inline void mark_gc_callsite(Ctx& c, VexaInst* ins) {
  ins->flags |= VEXA_INST_GC_CALLSITE;
  ins->backend = (int32_t)c.a.pos;
}
// The bytes a tail call may take beyond its description's length (14 per
// stack-argument slot copied, 68 for the rest); 0 for other instructions.
int tailcall_max_length(VexaInst* ins);
// The bytes a safepoint poll takes beyond its description's length: the save
// and restore of the XMM registers variables hold across blocks.
int safe_point_max_length(VexaCompile* cfg, VexaInst* ins);

// A direct call through mov r11, imm64; call r11 with a patch record of that
// kind and target on the mov (the id for a JIT internal call). A site that
// may be retargeted later gets its immediate 8-aligned first.
void emit_far_call(Ctx& c, int patch_type, const void* target, int icall_id, bool repatchable);

// A table of rows with an `op` member, indexed by opcode at compile time:
// the row of an opcode in constant time.
using RowIndex = std::array<uint8_t, OP_LAST - OP_FIRST>;
template <class Row, size_t N>
constexpr RowIndex row_index(const Row (&rows)[N]) {
  static_assert(N < 0xFF);
  RowIndex index{};
  index.fill(0xFF);
  for (size_t i = 0; i < N; i++)
    index[rows[i].op - OP_FIRST] = (uint8_t)i;
  return index;
}
template <class Row, size_t N>
const Row* find_row(const Row (&rows)[N], const RowIndex& index, int op) {
  uint8_t i = op >= OP_FIRST && op < OP_LAST ? index[op - OP_FIRST] : 0xFF;
  return i == 0xFF ? nullptr : &rows[i];
}

// Operands by hardware number.
inline amd64::Reg gp(int r) { return amd64::reg(r); }
inline amd64::Xmm xr(int r) { return amd64::xmm(r); }

// Stops the process with "amd64_is_imm32 (<what>)" when v needs more than a
// sign-extended 32-bit field.
void check_imm32(int64_t v, const char* what);
[[noreturn]] void unreachable();

// Adds a patch record at a code offset (counted from the method's start).
void add_patch(VexaCompile* cfg, int32_t offset, int type, const void* target);

// The x86 condition of a relation (EQ 0 ... GT_UN 9).
amd64::Cond relation_cond(int relation);

// A jump (cond < 0) or conditional jump to a block, by the branch rule: a
// placed target gets the shortest form that reaches; a target not yet placed
// gets a BB patch and the short form only when the block-offset estimate says
// it reaches.
void branch_to_block(Ctx& c, int cond, VexaBasicBlock* target);

// The conditional throw of a named core-library exception: a near Jcc with an
// EXC patch, retargeted to the method's throw sequence (exceptions.cpp).
void cond_exception(Ctx& c, amd64::Cond cond, const char* exception_name);

// Makes room for `need` more bytes after code_length (keeping 16 spare), and
// re-seats `a` when the buffer moved.
void ensure_code_room(VexaCompile* cfg, amd64::Asm* a, int need);

}  // namespace vexa_emit
