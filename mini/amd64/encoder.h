// The x86-64 instruction encoder the code generator and the stub builders
// write machine code with.
//
// Operands are typed: `Reg` (general registers by hardware number), `Xmm`,
// `Mem` (base register, RIP or no base; optional index with scale 1/2/4/8;
// displacement; optional GS segment) and plain integers for immediates. An
// `Asm` writes at an offset of a caller's buffer: it keeps the offset, not a
// pointer, so the caller may move the buffer between instructions (re-seat
// `buf`/`size`, keep `pos`).
//
// Every form follows one set of encoding rules:
//   - a REX prefix only when a register above 7 or a 64-bit operand needs one,
//     and always when an 8-bit register is an operand, so that registers 4-7
//     mean SPL/BPL/SIL/DIL, never AH/CH/DH/BH;
//   - [base + disp] in the shortest form: no displacement when it is 0 and the
//     base is not RBP/R13 (those take an 8-bit 0), 8 bits when it fits, else
//     32; a SIB byte for RSP/R12 bases and for every index; RIP-relative and
//     absolute ([disp32], SIB without base) always carry 32 bits;
//   - an 8-bit immediate when the value fits a signed byte, else 32 bits; RAX
//     takes the short accumulator form of the eight ALU operations with a
//     32-bit immediate;
//   - register-to-register ALU operations and moves use the "load" direction
//     (opcode 03/0B/.../8B with the destination in ModRM.reg).
// A displacement, immediate or branch distance that does not fit its field
// stops the process with an assertion; nothing is ever truncated. An
// instruction that would run past `size` stops it too.
//
// The one-shot modifiers force_rex(), addr32() and disp32() alter only the
// next instruction (a REX prefix it does not need, optionally with bits the
// operands leave unused, such as REX.B beside a RIP-relative operand; the 67
// prefix; a 32-bit displacement); they exist for the few byte sequences that
// are fixed as written.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace amd64 {

enum class Reg : uint8_t { rax, rcx, rdx, rbx, rsp, rbp, rsi, rdi, r8, r9, r10, r11, r12, r13, r14, r15 };
enum class Xmm : uint8_t { xmm0, xmm1, xmm2, xmm3, xmm4, xmm5, xmm6, xmm7,
                           xmm8, xmm9, xmm10, xmm11, xmm12, xmm13, xmm14, xmm15 };

constexpr Reg reg(int n) { return (Reg)n; }
constexpr Xmm xmm(int n) { return (Xmm)n; }
constexpr int num(Reg r) { return (int)r; }
constexpr int num(Xmm x) { return (int)x; }

// Operand width of a general-register operation, in bytes.
enum class W : uint8_t { b = 1, w = 2, d = 4, q = 8 };

// Condition codes by their hardware number (the low nibble of Jcc/SETcc/CMOVcc).
enum class Cond : uint8_t { o, no, b, ae, e, ne, be, a, s, ns, p, np, l, ge, le, g };
constexpr Cond negate(Cond c) { return (Cond)((int)c ^ 1); }

// The eight ALU operations by their ModRM /digit.
enum class Alu : uint8_t { add, or_, adc, sbb, and_, sub, xor_, cmp };
// The group-2 shifts used here, by /digit.
enum class Shift : uint8_t { rol = 0, ror = 1, shl = 4, shr = 5, sar = 7 };
// The group-3 unary operations (F7 /digit), TEST excluded.
enum class Unary : uint8_t { not_ = 2, neg = 3, mul = 4, imul = 5, div = 6, idiv = 7 };

constexpr uint8_t kBaseRip = 16;   // a memory operand relative to the next instruction
constexpr uint8_t kBaseNone = 17;  // an absolute 32-bit address (SIB without base)
constexpr uint8_t kNoIndex = 0xFF;

struct Mem {
  uint8_t base = kBaseNone;
  uint8_t index = kNoIndex;
  uint8_t scale = 1;
  uint8_t seg = 0;  // 0 or 0x65 (GS)
  int64_t disp = 0;
};

constexpr Mem mem(Reg base, int64_t disp = 0) { return Mem{(uint8_t)base, kNoIndex, 1, 0, disp}; }
constexpr Mem mem(Reg base, Reg index, int scale, int64_t disp = 0) {
  return Mem{(uint8_t)base, (uint8_t)index, (uint8_t)scale, 0, disp};
}
constexpr Mem rip(int64_t disp) { return Mem{kBaseRip, kNoIndex, 1, 0, disp}; }
constexpr Mem abs32(int64_t address) { return Mem{kBaseNone, kNoIndex, 1, 0, address}; }
constexpr Mem gs_abs32(int64_t address) { return Mem{kBaseNone, kNoIndex, 1, 0x65, address}; }
// A memory operand from a register number as the machine description holds it
// (16 = RIP-relative).
constexpr Mem membase(int base, int64_t disp) { return Mem{(uint8_t)base, kNoIndex, 1, 0, disp}; }

// A register or a memory operand (the r/m field): RM for general registers,
// XM for XMM registers.
template <class R>
struct RegOrMem {
  bool is_reg;
  uint8_t r;
  Mem m;
  constexpr RegOrMem(R x) : is_reg(true), r((uint8_t)x), m() {}
  constexpr RegOrMem(const Mem& x) : is_reg(false), r(0), m(x) {}
};
using RM = RegOrMem<Reg>;
using XM = RegOrMem<Xmm>;

// SSE instructions: one row per instruction in sse-ops.def.
enum class Sse : uint16_t {
#define SSE_OP(id, mnemonic, prefix, map, opcode, kind, mem) id,
#include "mini/amd64/sse-ops.def"
#undef SSE_OP
  count
};
enum class SseKind : uint8_t { XX, XXI, MX, XG, XGI, GX, GXI, RX, RXI, XS };
struct SseInfo {
  const char* mnemonic;
  uint8_t prefix, map, opcode;
  SseKind kind;
  uint8_t mem;
};
const SseInfo& sse_info(Sse op);

struct Asm {
  uint8_t* buf;
  size_t size;
  size_t pos;
  uint8_t pending = 0;    // one-shot modifiers for the next instruction
  uint8_t rex_extra = 0;  // REX bits force_rex adds to the next instruction

  Asm(uint8_t* buffer, size_t buffer_size, size_t position = 0) : buf(buffer), size(buffer_size), pos(position) {}

  // --- one-shot modifiers ----------------------------------------------------
  void force_rex(uint8_t extra_bits = 0) {
    pending |= kPendingRex;
    rex_extra = extra_bits & 0x0F;
  }
  void addr32() { pending |= kPendingAddr32; }
  void disp32() { pending |= kPendingDisp32; }

  // --- raw bytes and fillers -------------------------------------------------
  void byte(uint8_t b);
  void bytes(const uint8_t* data, size_t n);
  // No-op filler of n bytes made of the fixed 1-7 byte patterns (longest first).
  void nop_fill(int n);
  // Pads so that the 8-byte immediate of a following mov r64, imm64 starts at
  // an offset that is a multiple of 8 (the call templates patched atomically).
  void align_imm64(size_t origin = 0);

  // --- integer -----------------------------------------------------------------
  void alu(Alu op, W w, Reg dst, RM src);        // op r, r/m
  void alu(Alu op, W w, const Mem& dst, Reg src);  // op r/m, r
  void alu(Alu op, W w, RM dst, int64_t imm);      // op r/m, imm8/imm32 (RAX short form)
  void test(W w, RM dst, Reg src);
  void test(W w, RM dst, int64_t imm);
  void mov(W w, Reg dst, RM src);
  void mov(W w, const Mem& dst, Reg src);
  void mov(W w, const Mem& dst, int64_t imm);
  void mov_imm32(Reg dst, uint64_t imm);  // B8+r: 32-bit, zero-extending
  size_t mov_imm64(Reg dst, uint64_t imm);  // REX.W B8+r: returns the offset of the immediate
  void mov_simm32(Reg dst, int64_t imm);  // REX.W C7 /0: sign-extended 32-bit immediate
  // An address or constant into a register: mov r32, imm32 (zero-extending)
  // for values below 2^31, else mov r64, imm64.
  void load_imm(Reg dst, uint64_t imm);
  void movzx(W w, Reg dst, W src_w, RM src);
  void movsx(W w, Reg dst, W src_w, RM src);
  void movsxd(Reg dst, RM src);
  void lea(W w, Reg dst, const Mem& src);
  void imul(W w, Reg dst, RM src);
  void imul(W w, Reg dst, RM src, int64_t imm);
  void unary(Unary op, W w, RM dst);
  void cqo();
  void cdq();
  void shift(Shift op, W w, RM dst, int count);
  void shift_cl(Shift op, W w, RM dst);
  void inc(W w, RM dst);
  void dec(W w, RM dst);
  void xchg(W w, RM a, Reg b);
  void cmov(Cond c, W w, Reg dst, RM src);
  void setcc(Cond c, RM dst);
  void lzcnt(W w, Reg dst, RM src);
  void popcnt(W w, Reg dst, RM src);
  void push(Reg r);
  void pop(Reg r);
  void push(const Mem& m);
  void push_imm(int64_t imm);
  void lock_xadd(W w, const Mem& dst, Reg src);
  void lock_cmpxchg(W w, const Mem& dst, Reg src);
  void leave();
  void ret();
  void int3();
  void nop();
  void pause();
  void mfence();
  void cld();
  void rep_stosq();

  // --- branches and calls --------------------------------------------------------
  // Each returns the offset of the instruction, the site vexa_x86_patch takes.
  size_t jcc8(Cond c, int64_t disp);
  size_t jcc32(Cond c, int64_t disp);
  size_t jmp8(int64_t disp);
  size_t jmp32(int64_t disp);
  size_t call32(int64_t disp);
  // To a known position of this buffer: the 2-byte form when it reaches, else rel32.
  size_t jcc_to(Cond c, size_t target);
  size_t jmp_to(size_t target);
  void jmp(RM target);
  void call(RM target);
  // mov r11, imm64; call r11 (49 BB imm64 41 FF D3): returns the offset of the immediate.
  size_t far_call(uint64_t target);

  // --- x87 (only inside the fixed sqrt/ckfinite sequences) ----------------------
  void fld_m64(const Mem& m);
  void fstp_m64(const Mem& m);
  void fsqrt();
  void fxam();
  void fnstsw_ax();
  void fstp_st0();

  // --- SSE -----------------------------------------------------------------------------
  // The operand kinds of sse-ops.def; each call must match the row's kind.
  void sse(Sse op, Xmm dst, XM src);                // XX, XXR
  void sse(Sse op, Xmm dst, XM src, int imm8);      // XXI
  void sse(Sse op, const Mem& dst, Xmm src);        // MX
  void sse(Sse op, Xmm dst, W w, RM src);           // XG (cvtsi2sd, movd/movq, pinsr*: imm -1 = none)
  void sse(Sse op, Xmm dst, W w, RM src, int imm8); // XGI
  void sse(Sse op, W w, Reg dst, XM src);           // GX (cvttsd2si, pmovmskb, movmsk*)
  void sse(Sse op, W w, Reg dst, Xmm src, int imm8);  // GXI (pextrw)
  // RX, RXI: the general register or memory operand is written (movd/movq
  // r/m, xmm; pextrb/pextrd/pextrq).
  void sse_out(Sse op, W w, RM dst, Xmm src);
  void sse_out(Sse op, W w, RM dst, Xmm src, int imm8);
  void sse_shift(Sse op, Xmm dst, int count);       // XS (psrlw ... psllq by immediate)
  void prefetch(int hint, const Mem& m);

  static constexpr uint8_t kPendingRex = 1, kPendingAddr32 = 2, kPendingDisp32 = 4;
};

// Whether a value fits a sign-extended 8- or 32-bit field.
constexpr bool fits_i8(int64_t v) { return v >= -128 && v <= 127; }
constexpr bool fits_i32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }
// The length of Asm::load_imm(dst, imm).
constexpr int load_imm_size(Reg dst, uint64_t imm) { return imm <= 0x7FFFFFFFu ? (num(dst) >= 8 ? 6 : 5) : 10; }

}  // namespace amd64
