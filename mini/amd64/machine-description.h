// The x86-64 machine description as the register allocators, the emitter,
// the prolog's block-length estimate and the IR printer read it.
//
// `vexa_amd64_desc` holds 672 entries of 6 bytes (dest, src1, src2, src3,
// length, clobber): entry 0 is all zeros and means "no description", entries
// 1-669 are the rows of machine-description.def in ascending opcode order, 670 and 671
// are zero filler. `vexa_amd64_desc_idx[op - 329]` is the entry number of an
// IR opcode (0: none). Both are built at compile time from the .def, which is
// also checked there against the opcode table's operand kinds; the decoders
// below turn a code into what the allocator and the emitter need.
#pragma once

#include <stdint.h>

#include <array>

#include "mini/codegen/machine-environment.h"
#include "mini/ir/ir-opcodes.h"

enum { VEXA_INST_DEST = 0, VEXA_INST_SRC1 = 1, VEXA_INST_SRC2 = 2, VEXA_INST_SRC3 = 3, VEXA_INST_LEN = 4,
       VEXA_INST_CLOB = 5, VEXA_INST_MAX = 6 };

constexpr int kVexaAmd64DescEntries = 672;
constexpr int kVexaAmd64Described = 669;
constexpr int kVexaIrOpcodes = OP_LAST - OP_FIRST;  // 1123

struct VexaMdRow {
  int op;
  char dest, src1, src2, src3;
  uint8_t len;
  char clob;
};

inline constexpr VexaMdRow vexa_amd64_md_rows[] = {
#define VEXA_MD(op, dest, src1, src2, src3, len, clob) {op, dest, src1, src2, src3, len, clob},
#include "mini/amd64/machine-description.def"
};
static_assert(sizeof(vexa_amd64_md_rows) / sizeof(vexa_amd64_md_rows[0]) == kVexaAmd64Described);

namespace vexa_md {

constexpr std::array<uint8_t, kVexaAmd64DescEntries * VEXA_INST_MAX> make_desc() {
  std::array<uint8_t, kVexaAmd64DescEntries * VEXA_INST_MAX> d{};
  int n = 1;
  for (const VexaMdRow& r : vexa_amd64_md_rows) {
    uint8_t* e = &d[n++ * VEXA_INST_MAX];
    e[VEXA_INST_DEST] = (uint8_t)r.dest;
    e[VEXA_INST_SRC1] = (uint8_t)r.src1;
    e[VEXA_INST_SRC2] = (uint8_t)r.src2;
    e[VEXA_INST_SRC3] = (uint8_t)r.src3;
    e[VEXA_INST_LEN] = r.len;
    e[VEXA_INST_CLOB] = (uint8_t)r.clob;
  }
  return d;
}

constexpr std::array<uint16_t, kVexaIrOpcodes> make_idx() {
  std::array<uint16_t, kVexaIrOpcodes> idx{};
  uint16_t n = 1;
  for (const VexaMdRow& r : vexa_amd64_md_rows) idx[r.op - OP_FIRST] = n++;
  return idx;
}

}  // namespace vexa_md

inline constexpr std::array<uint8_t, kVexaAmd64DescEntries * VEXA_INST_MAX> vexa_amd64_desc = vexa_md::make_desc();
inline constexpr std::array<uint16_t, kVexaIrOpcodes> vexa_amd64_desc_idx = vexa_md::make_idx();

namespace vexa_md {

// The 6-byte entry of an IR opcode (329-1451); the all-zero entry 0 when the
// opcode has no description.
constexpr const uint8_t* spec(int op) { return &vexa_amd64_desc[vexa_amd64_desc_idx[op - OP_FIRST] * VEXA_INST_MAX]; }
constexpr bool described(int op) { return vexa_amd64_desc_idx[op - OP_FIRST] != 0; }
constexpr int max_len(int op) { return spec(op)[VEXA_INST_LEN]; }

using vexa_env::Bank;
using vexa_env::BANK_DOUBLE;
using vexa_env::BANK_INT;
using vexa_env::BANK_MP;
using vexa_env::BANK_REF;
using vexa_env::BANK_SIMD;
using vexa_env::Clobber;
using vexa_env::Operand;

// What a register code asks of an operand: 'f' a double, 'x' a SIMD
// register, 'b' the base of a memory operand, 'c' a byte register; 'a', 'd',
// 's' and 'A' fix RAX, RDX, RCX and RDI (the first argument register).
constexpr Operand operand(char code) {
  Operand o{code != 0, code == 'f' ? BANK_DOUBLE : code == 'x' ? BANK_SIMD : BANK_INT, -1, code == 'b', code == 'c'};
  switch (code) {
    case 'a': o.fixed_reg = 0; break;  // RAX
    case 'd': o.fixed_reg = 2; break;  // RDX
    case 's': o.fixed_reg = 1; break;  // RCX
    case 'A': o.fixed_reg = 7; break;  // RDI, the first argument register
  }
  return o;
}

// What a clobber code tells the allocator: '1' two-address, 'c' a call, 'a'
// and 'd' RAX and RDX destroyed (and source 2 kept out of RDX).
constexpr Clobber clobber(char code) {
  switch (code) {
    case '1': return {true, false, -1, false};
    case 'c': return {false, true, -1, false};
    case 'a': return {false, false, 0, true};
    case 'd': return {false, false, 2, true};
    default: return {false, false, -1, false};  // none, and the recorded-only 'x' and 'm'
  }
}

constexpr Operand dest(int op) { return operand((char)spec(op)[VEXA_INST_DEST]); }
constexpr Operand src1(int op) { return operand((char)spec(op)[VEXA_INST_SRC1]); }
constexpr Operand src2(int op) { return operand((char)spec(op)[VEXA_INST_SRC2]); }
constexpr Operand src3(int op) { return operand((char)spec(op)[VEXA_INST_SRC3]); }
constexpr Clobber clob(int op) { return clobber((char)spec(op)[VEXA_INST_CLOB]); }

// The caller-saved registers a call destroys: integer RAX, RCX, RDX, RSI, RDI,
// R8-R10 (bits by hardware number) and XMM0-XMM14.
constexpr uint32_t kCallerSavedInt = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 6) | (1u << 7) | (1u << 8) |
                                     (1u << 9) | (1u << 10);
constexpr uint32_t kCallerSavedXmm = 0x7FFF;

// The first opcode whose description uses an operand its generic signature
// (mini_ins_info's kinds) does not have, or -1.
int first_inconsistent(const uint8_t* desc, const uint16_t* idx, const char* ins_info);

}  // namespace vexa_md

extern "C" {
// Checks the machine description against mini_ins_info for all 1,123 IR
// opcodes; an inconsistent entry stops the process with "Instruction metadata
// for %s inconsistent.\n". The register allocator calls it once.
void vexa_amd64_check_machine_description(void);
}
