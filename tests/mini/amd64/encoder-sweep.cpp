// The encoder sweep's cases, their encoding and their assembler texts (see
// encoder-sweep.h). Operand lists are crossed so that every element of every
// list appears at least once per form, with the other operands cycling.
#include "tests/mini/amd64/encoder-sweep.h"

#include <stdio.h>

#include <algorithm>

namespace sweep {

using namespace amd64;

namespace {

// Builds the sweep and gives each case its two faces: the encoder call and the text for the tools.
// The case lists are made by cycling short operand lists against each other, and a case records
// its form, operation, widths and operands. The form then selects one branch in the encoding
// switch and one in the text switch, so both must treat the same fields alike. Texts of branches
// need the encoded length, so encoding has to come first. Name tables are indexed by the raw
// operation or register numbers stored in the case.
const uint8_t kGprs[] = {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
const uint8_t kXmms[] = {0, 7, 8, 15};
// Values on both sides of the signed byte range: 127 and -128 still fit an 8-bit displacement, 128
// and -129 need 32 bits.
const int64_t kDisps[] = {0, 1, -1, 127, 128, -128, -129, INT32_MAX, INT32_MIN};
const int64_t kImms[] = {0, 1, -1, 127, 128, -128, -129, INT32_MAX, INT32_MIN};
// The last two are unsigned spellings of -1 and INT32_MIN; at 32 bits they fill the field with the
// same bits.
const int64_t kImmsD[] = {0, 1, -1, 127, 128, -128, -129, INT32_MAX, INT32_MIN, 0xFFFFFFFF, 0x80000000};
const int64_t kImmsW[] = {0, 1, -1, 127, 128, -128, -129, 0x7FFF, -0x8000, 0xFFFF};
// 128 and 255 are the unsigned spellings of -128 and -1 as bytes.
const int64_t kImmsB[] = {0, 1, -1, 127, -128, 128, 255};
const int64_t kImm64[] = {0, 1, -1, INT64_MIN, INT64_MAX, 0x100000000, 0x80000000, (int64_t)0x123456789ABCDEF0};
const int64_t kImm8s[] = {0, 1, 0x7F, 0x80, 0xFF};
const int64_t kShiftCounts[] = {1, 0, 2, 31, 63, 255};
const int64_t kBranch8[] = {0, 1, -1, 127, -128};

// is_reg decides which of the other two members counts; the lists leave the unused one at a
// neutral value.
struct Operand {
  bool is_reg;
  uint8_t r;
  Mem m;
};

std::vector<Mem> memory_operands() {
  std::vector<Mem> out;
  // These bases cover the special cases of the addressing byte: 4 and 12 need an index byte even
  // without an index, 5 and 13 have no form without a displacement, and 8 is an ordinary extended
  // register.
  const uint8_t bases[] = {4, 5, 12, 13, 8, kBaseRip};
  for (uint8_t b : bases)
    for (int64_t d : kDisps) out.push_back(Mem{b, kNoIndex, 1, 0, d});
  // Register 4 is absent because its number means "no index" there; 12 shares the low three bits
  // but is a valid index.
  const uint8_t indexes[] = {0, 5, 12, 13, 15, 6};
  const uint8_t index_bases[] = {0, 4, 5, 12, 13, 8, 7, 15};
  // Counts through the 24 index and scale pairs while base and displacement cycle along. At k = 10
  // the index is r12, the scale 4, the base rbp and the displacement 1: [rbp+r12*4+1].
  int k = 0;
  for (uint8_t i : indexes)
    for (int s : {1, 2, 4, 8}) {
      out.push_back(Mem{index_bases[k % 8], i, (uint8_t)s, 0, kDisps[k % 9]});
      k++;
    }
  for (int64_t a : {0LL, 0x1000LL, (long long)INT32_MAX, (long long)INT32_MIN}) out.push_back(abs32(a));
  // The one operand with a segment prefix; the lea cases have to filter it out. The list ends up
  // with 54 + 24 + 4 + 1 = 83 entries.
  out.push_back(gs_abs32(0x30));
  return out;
}

const std::vector<Mem>& mems() {
  // Built on first use and shared afterwards, since the operand lists are assembled several times
  // from it.
  static const std::vector<Mem> m = memory_operands();
  return m;
}

// General registers followed by every memory operand.
std::vector<Operand> rm_operands(bool regs, bool memory) {
  std::vector<Operand> out;
  if (regs)
    for (uint8_t r : kGprs) out.push_back({true, r, Mem{}});
  if (memory)
    for (const Mem& m : mems()) out.push_back({false, 0, m});
  return out;
}

std::vector<Operand> xm_operands(bool memory) {
  std::vector<Operand> out;
  // Registers are present whatever the flag says, so the list is not empty even for instructions
  // without a memory form.
  for (uint8_t r : kXmms) out.push_back({true, r, Mem{}});
  if (memory)
    for (const Mem& m : mems()) out.push_back({false, 0, m});
  return out;
}

// Calls f(i) for i below the largest of the sizes: element i % size of each list.
template <class F>
void cross(std::initializer_list<size_t> sizes, F f) {
  // This is not a full product: sizes 14 and 97 give 97 rounds, not 1358. No size may be zero,
  // because callers take the index modulo each size.
  size_t n = std::max(sizes);
  for (size_t i = 0; i < n; i++) f(i);
}

template <class T, size_t N>
size_t len(const T (&)[N]) {
  return N;
}

// The defaults make 64-bit the width of forms that do not name one. Fields not set here keep the
// defaults of Case.
Case mk(Form form, uint8_t op = 0, W w = W::q, W w2 = W::q) {
  Case c;
  c.form = form;
  c.op = op;
  c.w = w;
  c.w2 = w2;
  return c;
}

// Takes and returns the case by value, so these helpers can be nested without changing the
// prototype.
Case with_imm(Case c, int64_t imm) {
  c.imm = imm;
  return c;
}

Case with_regs(Case c, uint8_t r, uint8_t rm) {
  c.r = r;
  c.rm = rm;
  return c;
}

Case with_rm(Case c, const Operand& o) {
  c.rm_is_reg = o.is_reg;
  c.rm = o.r;
  c.m = o.m;
  return c;
}

// --- case lists ------------------------------------------------------------------------

// A form over (register, r/m, immediate).
void reg_rm_imm(std::vector<Case>& out, Case proto, const std::vector<Operand>& rms, const uint8_t* regs, size_t nregs,
                const int64_t* imms, size_t nimms) {
  // The three lists advance together. With all operands and kImms, round 20 takes register r8, the
  // memory operand [rsp-0x81] and the immediate -1.
  cross({nregs, rms.size(), nimms}, [&](size_t i) {
    Case c = with_rm(proto, rms[i % rms.size()]);
    c.r = regs[i % nregs];
    c.imm = imms[i % nimms];
    out.push_back(c);
  });
}

// A form over (register, r/m).
void reg_rm(std::vector<Case>& out, Case proto, const std::vector<Operand>& rms, const uint8_t* regs, size_t nregs) {
  // Passes one immediate, so the value is 0 in each of these cases; forms built this way ignore
  // it.
  reg_rm_imm(out, proto, rms, regs, nregs, kImms, 1);
}

// A form over (r/m, immediate).
void rm_imm(std::vector<Case>& out, Case proto, const std::vector<Operand>& rms, const int64_t* imms, size_t nimms) {
  cross({nimms, rms.size()}, [&](size_t i) {
    Case c = with_rm(proto, rms[i % rms.size()]);
    c.imm = imms[i % nimms];
    out.push_back(c);
  });
}

// Returns the list through its two reference parameters. The 64-bit width gets the plain 32-bit
// list because its immediates are sign-extended 32-bit fields, which cannot express 0xFFFFFFFF.
void immediates_for(W w, const int64_t*& imms, size_t& n) {
  switch (w) {
    case W::b: imms = kImmsB; n = len(kImmsB); break;
    case W::w: imms = kImmsW; n = len(kImmsW); break;
    case W::d: imms = kImmsD; n = len(kImmsD); break;
    case W::q: imms = kImms; n = len(kImms); break;
  }
}

void integer_cases(std::vector<Case>& out) {
  auto rm = rm_operands(true, true), mem_only = rm_operands(false, true);
  const W all[] = {W::b, W::w, W::d, W::q};
  const W dq[] = {W::d, W::q};
  const int64_t* imms = kImms;
  size_t nimms = 1;
  for (int op = 0; op < 8; op++) {
    for (W w : all) {
      // Register pairs are swept in the load direction here and left out of the store direction
      // below, so each pair of registers has one expected encoding.
      reg_rm(out, mk(Form::AluRRM, (uint8_t)op, w), rm, kGprs, len(kGprs));
      reg_rm(out, mk(Form::AluMR, (uint8_t)op, w), mem_only, kGprs, len(kGprs));
    }
    for (W w : {W::b, W::d, W::q}) {
      immediates_for(w, imms, nimms);
      rm_imm(out, mk(Form::AluRMI, (uint8_t)op, w), w == W::b ? mem_only : rm, imms, nimms);
    }
  }
  for (W w : {W::b, W::d, W::q}) reg_rm(out, mk(Form::TestRMR, 0, w), rm, kGprs, len(kGprs));
  for (W w : dq) {
    immediates_for(w, imms, nimms);
    rm_imm(out, mk(Form::TestRMI, 0, w), rm, imms, nimms);
  }
  for (W w : all) {
    reg_rm(out, mk(Form::MovRRM, 0, w), rm, kGprs, len(kGprs));
    reg_rm(out, mk(Form::MovMR, 0, w), mem_only, kGprs, len(kGprs));
    immediates_for(w, imms, nimms);
    rm_imm(out, mk(Form::MovMI, 0, w), mem_only, imms, nimms);
  }
  // Unsigned values, since writing a 32-bit register clears the upper half: 0xFFFFFFFF stays
  // 4294967295 and does not become -1.
  const int64_t imm32s[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
  auto regs_only = rm_operands(true, false);
  rm_imm(out, mk(Form::MovImm32), regs_only, imm32s, len(imm32s));
  rm_imm(out, mk(Form::MovImm64), regs_only, kImm64, len(kImm64));
  rm_imm(out, mk(Form::MovSimm32), regs_only, kImms, len(kImms));
  for (W w : dq)
    for (W w2 : {W::b, W::w}) {
      reg_rm(out, mk(Form::Movzx, 0, w, w2), rm, kGprs, len(kGprs));
      reg_rm(out, mk(Form::Movsx, 0, w, w2), rm, kGprs, len(kGprs));
    }
  reg_rm(out, mk(Form::Movsxd), rm, kGprs, len(kGprs));
  for (W w : dq) {
    std::vector<Operand> addresses;  // an address has no segment
    for (const Operand& o : mem_only)
      if (!o.m.seg) addresses.push_back(o);
    reg_rm(out, mk(Form::Lea, 0, w), addresses, kGprs, len(kGprs));
    reg_rm(out, mk(Form::ImulRRM, 0, w), rm, kGprs, len(kGprs));
    reg_rm(out, mk(Form::Lzcnt, 0, w), rm, kGprs, len(kGprs));
    reg_rm(out, mk(Form::Popcnt, 0, w), rm, kGprs, len(kGprs));
    immediates_for(w, imms, nimms);
    reg_rm_imm(out, mk(Form::ImulRRMI, 0, w), rm, kGprs, len(kGprs), imms, nimms);
    for (Unary op : {Unary::not_, Unary::neg, Unary::mul, Unary::imul, Unary::div, Unary::idiv})
      rm_imm(out, mk(Form::Unary, (uint8_t)op, w), rm, kImms, 1);
    for (Shift op : {Shift::rol, Shift::ror, Shift::shl, Shift::shr, Shift::sar}) {
      rm_imm(out, mk(Form::Shift, (uint8_t)op, w), rm, kShiftCounts, len(kShiftCounts));
      rm_imm(out, mk(Form::ShiftCl, (uint8_t)op, w), rm, kImms, 1);
    }
    rm_imm(out, mk(Form::Inc, 0, w), rm, kImms, 1);
    rm_imm(out, mk(Form::Dec, 0, w), rm, kImms, 1);
    // xchg rax, rax is left out: the assembler writes the one-byte 90 form
    // (a no-op that keeps the upper half), the encoder the 87 form.
    cross({len(kGprs), rm.size()}, [&](size_t i) {
      Case c = with_rm(mk(Form::Xchg, 0, w), rm[i % rm.size()]);
      // Shifted by one against the r/m list, so the register cases pair neighbours: round 0
      // exchanges rax with rcx, round 13 r15 with rax.
      c.r = kGprs[(i + 1) % len(kGprs)];
      if (!(c.rm_is_reg && c.rm == 0 && c.r == 0)) out.push_back(c);
    });
    for (int cc = 0; cc < 16; cc++) reg_rm(out, mk(Form::Cmov, (uint8_t)cc, w), rm, kGprs, len(kGprs));
  }
  for (int cc = 0; cc < 16; cc++) rm_imm(out, mk(Form::Setcc, (uint8_t)cc, W::b), rm, kImms, 1);
  rm_imm(out, mk(Form::Push), regs_only, kImms, 1);
  rm_imm(out, mk(Form::Pop), regs_only, kImms, 1);
  rm_imm(out, mk(Form::PushM), mem_only, kImms, 1);
  // The register list merely supplies rounds here, since the form reads no register: 14 rounds
  // cover the nine immediates and repeat the first five.
  rm_imm(out, mk(Form::PushImm), regs_only, kImms, len(kImms));
  for (W w : {W::b, W::d, W::q}) {
    // A lock prefix is valid only with a memory destination, hence no register operands.
    reg_rm(out, mk(Form::LockXadd, 0, w), mem_only, kGprs, len(kGprs));
    reg_rm(out, mk(Form::LockCmpxchg, 0, w), mem_only, kGprs, len(kGprs));
  }
  // count closes the enumeration and serves as the bound; the name table has to follow the same
  // order.
  for (int f = 0; f < (int)Fixed::count; f++) out.push_back(mk(Form::Fixed, (uint8_t)f));
}

void branch_cases(std::vector<Case>& out) {
  for (int cc = 0; cc < 16; cc++) {
    // The displacement counts from the end of the instruction, as in the encoding. The 32-bit
    // forms below also get values that fit a byte, to check that they are not shortened.
    for (int64_t d : kBranch8) out.push_back(with_imm(mk(Form::Jcc8, (uint8_t)cc), d));
    for (int64_t d : kDisps) out.push_back(with_imm(mk(Form::Jcc32, (uint8_t)cc), d));
  }
  for (int64_t d : kBranch8) out.push_back(with_imm(mk(Form::Jmp8), d));
  for (int64_t d : kDisps) {
    out.push_back(with_imm(mk(Form::Jmp32), d));
    out.push_back(with_imm(mk(Form::Call32), d));
  }
  auto rm = rm_operands(true, true);
  rm_imm(out, mk(Form::JmpRM), rm, kImms, 1);
  rm_imm(out, mk(Form::CallRM), rm, kImms, 1);
  auto regs_only = rm_operands(true, false);
  // One placeholder operand, which the form ignores, leaves exactly one case per 64-bit target.
  rm_imm(out, mk(Form::FarCall), {regs_only[0]}, kImm64, len(kImm64));
  auto mem_only = rm_operands(false, true);
  rm_imm(out, mk(Form::Fld), mem_only, kImms, 1);
  rm_imm(out, mk(Form::Fstp), mem_only, kImms, 1);
}

void sse_cases(std::vector<Case>& out) {
  auto rm = rm_operands(true, true), regs_only = rm_operands(true, false), mem_only = rm_operands(false, true);
  for (int i = 0; i < (int)Sse::count; i++) {
    // The instruction's table entry decides the operand shape, so a new entry of a known kind is
    // swept without changes here, apart from the 64-bit lists below.
    const SseInfo& info = sse_info((Sse)i);
    Case proto = mk(Form::SseXX);
    proto.op = (uint8_t)i;
    // A memory size of zero in the table means that the instruction takes registers only.
    auto xm = xm_operands(info.mem != 0);
    bool movq = (Sse)i == Sse::movd || (Sse)i == Sse::movd_st;
    switch (info.kind) {
      case SseKind::XX:
        proto.form = Form::SseXX;
        reg_rm(out, proto, xm, kXmms, len(kXmms));
        break;
      case SseKind::XXI: {
        proto.form = Form::SseXXI;
        bool cmp = (Sse)i == Sse::cmpps || (Sse)i == Sse::cmppd;
        // The predicate later indexes an eight-entry name table, so these values must stay within
        // 0 to 7.
        const int64_t preds[] = {0, 1, 2, 3, 4, 5, 6, 7};
        if (cmp)
          reg_rm_imm(out, proto, xm, kXmms, len(kXmms), preds, len(preds));
        else
          reg_rm_imm(out, proto, xm, kXmms, len(kXmms), kImm8s, len(kImm8s));
        break;
      }
      case SseKind::MX:
        proto.form = Form::SseMX;
        reg_rm(out, proto, mem_only, kXmms, len(kXmms));
        break;
      case SseKind::XG:
      case SseKind::XGI:
      case SseKind::RX:
      case SseKind::RXI: {
        proto.form = info.kind == SseKind::XG ? Form::SseXG : info.kind == SseKind::XGI ? Form::SseXGI
                   : info.kind == SseKind::RX ? Form::SseRX : Form::SseRXI;
        // Names the instructions that are also swept with 64-bit general registers; the others
        // skip the W::q round.
        bool quad = movq || (Sse)i == Sse::cvtsi2sd || (Sse)i == Sse::cvtsi2ss || (Sse)i == Sse::pinsrd ||
                    (Sse)i == Sse::pextrd;
        for (W w : {W::d, W::q}) {
          if (w == W::q && !quad) continue;
          proto.w = w;
          // movq between XMM and memory is left out: the assembler prefers the
          // F3 0F 7E / 66 0F D6 encodings; the code generator moves 64-bit
          // values between XMM and general registers only.
          reg_rm_imm(out, proto, (movq && w == W::q) ? regs_only : rm, kXmms, len(kXmms), kImm8s, len(kImm8s));
        }
        break;
      }
      case SseKind::GX:
      case SseKind::GXI: {
        proto.form = info.kind == SseKind::GX ? Form::SseGX : Form::SseGXI;
        bool quad = (Sse)i == Sse::cvttsd2si || (Sse)i == Sse::cvttss2si;
        // The operands swap roles here: the general register is the destination and cycles through
        // the longer list, the XMM register or memory is the source.
        auto src = xm_operands(info.mem != 0);
        for (W w : {W::d, W::q}) {
          if (w == W::q && !quad) continue;
          proto.w = w;
          reg_rm_imm(out, proto, src, kGprs, len(kGprs), kImm8s, len(kImm8s));
        }
        break;
      }
      case SseKind::XS: {
        proto.form = Form::SseXS;
        // Includes counts beyond the element widths, since the full immediate byte has to be
        // encoded unchanged.
        const int64_t counts[] = {0, 1, 15, 31, 63, 255};
        cross({len(kXmms), len(counts)}, [&](size_t k) {
          Case c = proto;
          c.r = kXmms[k % len(kXmms)];
          c.imm = counts[k % len(counts)];
          out.push_back(c);
        });
        break;
      }
    }
  }
  for (int hint = 0; hint < 4; hint++) rm_imm(out, mk(Form::Prefetch, (uint8_t)hint), mem_only, kImms, 1);
  // The fixed forms of the emission code: a REX prefix that no register
  // needs, the 67 prefix before COMISS, and a 32-bit displacement of 0.
  for (const Operand& o : mem_only)
    if (o.m.base < 8 && (o.m.index == kNoIndex || o.m.index < 8)) out.push_back(with_rm(with_imm(mk(Form::RexTestMI, 0, W::d), 1), o));
  // A full product this time, 4 * 4 = 16 register pairs.
  for (uint8_t a : kXmms)
    for (uint8_t b : kXmms) out.push_back(with_regs(mk(Form::Addr32Comiss), a, b));
  // Small displacements, 0 among them, would normally get a shorter encoding; this form has to
  // keep all 32 bits. The r/m part set by the inner helper is replaced by the memory operand.
  for (uint8_t r : kGprs)
    for (int64_t d : {0, 1, -1}) out.push_back(with_rm(with_regs(mk(Form::Disp32Mov), r, 0), {false, 0, mem((Reg)r, d)}));
}

// --- texts -------------------------------------------------------------------------------

const char* const kReg64[] = {"rax", "rcx", "rdx", "rbx", "rsp", "rbp", "rsi", "rdi",
                              "r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15"};
const char* const kReg32[] = {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi",
                              "r8d", "r9d", "r10d", "r11d", "r12d", "r13d", "r14d", "r15d"};
const char* const kReg16[] = {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di",
                              "r8w", "r9w", "r10w", "r11w", "r12w", "r13w", "r14w", "r15w"};
// Entries 4 to 7 are the low bytes that exist only with a REX prefix; without one the same numbers
// would mean ah, ch, dh and bh.
const char* const kReg8[] = {"al", "cl", "dl", "bl", "spl", "bpl", "sil", "dil",
                             "r8b", "r9b", "r10b", "r11b", "r12b", "r13b", "r14b", "r15b"};
const char* const kAlu[] = {"add", "or", "adc", "sbb", "and", "sub", "xor", "cmp"};
// Indexed by the four-bit condition code used in jumps, conditional moves and setcc; neighbouring
// entries are each other's negation.
const char* const kCond[] = {"o", "no", "b", "ae", "e", "ne", "be", "a", "s", "ns", "p", "np", "l", "ge", "le", "g"};
// Must stay in the order of the Fixed enumeration, because the operation number indexes it
// directly.
const char* const kFixed[] = {"leave", "ret", "int3", "nop", "pause", "mfence", "cld",
                              "rep stos QWORD PTR es:[rdi],rax", "cqo", "cdq", "fsqrt", "fxam", "fnstsw ax",
                              "fstp st(0)"};
const char* const kCmpPred[] = {"eq", "lt", "le", "unord", "neq", "nlt", "nle", "ord"};
const char* const kPrefetch[] = {"prefetchnta", "prefetcht0", "prefetcht1", "prefetcht2"};

std::string name(int r, W w) {
  switch (w) {
    case W::b: return kReg8[r];
    case W::w: return kReg16[r];
    case W::d: return kReg32[r];
    case W::q: return kReg64[r];
  }
  return "?";
}

std::string xname(int r) { return "xmm" + std::to_string(r); }

std::string hex(uint64_t v) {
  char s[32];
  snprintf(s, sizeof(s), "0x%llx", (unsigned long long)v);
  return s;
}

// An immediate as the disassembler shows it: the field value sign-extended to
// the operand size.
std::string imm_text(int64_t v, W w) {
  // The casts cut the value to the operand size: -1 reads 0xff at 8 bits and 0xffffffff at 32, so
  // signed and unsigned spellings give the same text.
  switch (w) {
    case W::b: return hex((uint8_t)v);
    case W::w: return hex((uint16_t)v);
    case W::d: return hex((uint32_t)v);
    case W::q: return hex((uint64_t)v);
  }
  return "?";
}

// A size without a name gives an empty string; lea relies on this by passing 0, as its operand is
// an address and has no width.
const char* size_word(int bytes) {
  switch (bytes) {
    case 1: return "BYTE PTR ";
    case 2: return "WORD PTR ";
    case 4: return "DWORD PTR ";
    case 8: return "QWORD PTR ";
    case 16: return "XMMWORD PTR ";
  }
  return "";
}

std::string mem_text(const Mem& m, int bytes, bool disp32 = false) {
  std::string s = size_word(bytes);
  if (m.seg == 0x65) s += "gs:";
  // An absolute address is written with a segment, since a bare number would read as an immediate
  // in this syntax. An operand with an index must therefore also have a base.
  if (m.base == kBaseNone && m.index == kNoIndex) {
    if (!m.seg) s += "ds:";
    // The 32-bit field is sign-extended to a 64-bit address, so INT32_MIN reads
    // 0xffffffff80000000.
    return s + hex((uint64_t)(int64_t)(int32_t)m.disp);
  }
  s += "[";
  s += m.base == kBaseRip ? "rip" : kReg64[m.base];
  if (m.index != kNoIndex) s += std::string("+") + kReg64[m.index] + "*" + std::to_string(m.scale);
  // A zero displacement is shown when the encoding still holds one: after rip, in the forced
  // 32-bit form, and for bases rbp and r13. Negative values read as a subtraction, -129 giving
  // "-0x81", except after rip, where the disassembler prints the 64-bit pattern.
  if (m.base == kBaseRip || disp32 || m.disp != 0 || (m.base & 7) == 5)
    s += m.disp < 0 && m.base != kBaseRip ? "-" + hex((uint64_t)(-m.disp)) : "+" + hex((uint64_t)m.disp);
  return s + "]";
}

// Passes the width as a byte count, so the enumerators of W have to equal their size in bytes.
std::string rm_text(const Case& c, W w) { return c.rm_is_reg ? name(c.rm, w) : mem_text(c.m, (int)w); }
std::string xm_text(const Case& c, int bytes) { return c.rm_is_reg ? xname(c.rm) : mem_text(c.m, bytes); }

// A REX prefix without bits (one that only makes AL-BL byte registers
// explicit): the disassembler marks it "rex".
bool bare_rex(const Case& c) {
  // The prefix is forced in this form, and its operands are chosen with registers below 8, so no
  // bit is set.
  if (c.form == Form::RexTestMI) return true;
  // bytes collects the byte-sized registers, others the registers that matter only if they need an
  // extension bit.
  std::vector<int> bytes, others;
  switch (c.form) {
    case Form::AluRRM: case Form::AluMR: case Form::TestRMR: case Form::MovRRM: case Form::MovMR:
    case Form::LockXadd: case Form::LockCmpxchg:
      if (c.w != W::b) return false;
      bytes.push_back(c.r);
      if (c.rm_is_reg) bytes.push_back(c.rm);
      break;
    case Form::Movzx: case Form::Movsx:
      // A 64-bit destination sets the width bit, and a memory source involves no byte register, so
      // neither leaves a bare prefix.
      if (c.w2 != W::b || !c.rm_is_reg || c.w == W::q) return false;
      bytes.push_back(c.rm);
      others.push_back(c.r);
      break;
    case Form::Setcc:
      if (!c.rm_is_reg) return false;
      bytes.push_back(c.rm);
      break;
    default:
      return false;
  }
  if (!c.rm_is_reg) {
    // The bound keeps out the markers for rip and for no base, which are not register numbers.
    if (c.m.base < 16) others.push_back(c.m.base);
    if (c.m.index != kNoIndex) others.push_back(c.m.index);
  }
  // Byte registers 4 to 7 need the prefix to be named at all and higher ones set a bit, so it has
  // a purpose from 4 up. "add al,cl" uses 0 and 1 and is therefore marked, "add al,sil" is not.
  for (int b : bytes)
    if (b >= 4) return false;
  for (int o : others)
    if (o >= 8) return false;
  return true;
}

std::string branch_target(const Case& c, size_t addr, size_t length) {
  // Relative to the end of the instruction: at address 16 with length 2 and displacement -1 the
  // target is 0x11. A target below zero wraps to a 64-bit pattern.
  return hex((uint64_t)((int64_t)addr + (int64_t)length + c.imm));
}

std::string relative_target(const Case& c, size_t length) {
  // The assembler's dot is the start of the instruction, so the length is added: a two-byte jump
  // with displacement -128 becomes ".-126".
  int64_t d = (int64_t)length + c.imm;
  return d < 0 ? ".-" + std::to_string(-d) : ".+" + std::to_string(d);
}

std::string sse_mnemonic(const Case& c) {
  const SseInfo& info = sse_info((Sse)c.op);
  std::string mn = info.mnemonic;
  // The 64-bit variants share a table entry with the 32-bit ones and differ in name, so the name
  // is replaced here.
  if (c.w == W::q) {
    if (mn == "movd") return "movq";
    if (mn == "pinsrd") return "pinsrq";
    if (mn == "pextrd") return "pextrq";
  }
  return mn;
}

int sse_mem_bytes(const Case& c) {
  const SseInfo& info = sse_info((Sse)c.op);
  // A four-byte memory operand in the table grows with the chosen width, so pinsrq reads 8 bytes;
  // the byte and word variants keep their table size.
  if ((c.form == Form::SseXG || c.form == Form::SseRX || c.form == Form::SseXGI || c.form == Form::SseRXI) &&
      info.mem == 4)
    return (int)c.w;
  return info.mem;
}

std::string text(const Case& c, size_t addr, size_t length) {
  const std::string imm8 = hex((uint64_t)c.imm);
  switch (c.form) {
    case Form::AluRRM: return std::string(kAlu[c.op]) + " " + name(c.r, c.w) + "," + rm_text(c, c.w);
    case Form::AluMR: return std::string(kAlu[c.op]) + " " + rm_text(c, c.w) + "," + name(c.r, c.w);
    case Form::AluRMI: return std::string(kAlu[c.op]) + " " + rm_text(c, c.w) + "," + imm_text(c.imm, c.w);
    case Form::TestRMR: return "test " + rm_text(c, c.w) + "," + name(c.r, c.w);
    case Form::TestRMI: return "test " + rm_text(c, c.w) + "," + imm_text(c.imm, c.w);
    case Form::MovRRM: return "mov " + name(c.r, c.w) + "," + rm_text(c, c.w);
    case Form::MovMR: return "mov " + rm_text(c, c.w) + "," + name(c.r, c.w);
    case Form::MovMI: return "mov " + rm_text(c, c.w) + "," + imm_text(c.imm, c.w);
    // Forms with a single register keep it in rm, not in r, because their lists are built from r/m
    // operands.
    case Form::MovImm32: return "mov " + name(c.rm, W::d) + "," + imm_text(c.imm, W::d);
    case Form::MovImm64: return "movabs " + name(c.rm, W::q) + "," + imm_text(c.imm, W::q);
    // Shown at full width, since the field is sign-extended: -1 reads 0xffffffffffffffff, unlike
    // the 32-bit move above.
    case Form::MovSimm32: return "mov " + name(c.rm, W::q) + "," + imm_text(c.imm, W::q);
    case Form::Movzx: return "movzx " + name(c.r, c.w) + "," + rm_text(c, c.w2);
    case Form::Movsx: return "movsx " + name(c.r, c.w) + "," + rm_text(c, c.w2);
    case Form::Movsxd: return "movsxd " + name(c.r, W::q) + "," + rm_text(c, W::d);
    case Form::Lea: return "lea " + name(c.r, c.w) + "," + mem_text(c.m, 0);
    case Form::ImulRRM: return "imul " + name(c.r, c.w) + "," + rm_text(c, c.w);
    case Form::ImulRRMI: return "imul " + name(c.r, c.w) + "," + rm_text(c, c.w) + "," + imm_text(c.imm, c.w);
    case Form::Unary: {
      // Indexed by the operation number; the empty entries hold the places of numbers that the
      // sweep does not use.
      const char* names[] = {"", "", "not", "neg", "mul", "imul", "div", "idiv"};
      return std::string(names[c.op]) + " " + rm_text(c, c.w);
    }
    case Form::Shift:
    case Form::ShiftCl: {
      const char* names[] = {"rol", "ror", "", "", "shl", "shr", "", "sar"};
      // A count of 1 has its own encoding and is printed in decimal, other counts in hexadecimal.
      std::string count = c.form == Form::ShiftCl ? "cl" : c.imm == 1 ? "1" : imm8;
      return std::string(names[c.op]) + " " + rm_text(c, c.w) + "," + count;
    }
    case Form::Inc: return "inc " + rm_text(c, c.w);
    case Form::Dec: return "dec " + rm_text(c, c.w);
    case Form::Xchg:
      // With rax as the r/m register the disassembler names the other register first, so rm 0 and
      // r 1 read "xchg rcx,rax".
      if (c.rm_is_reg && c.rm == 0) return "xchg " + name(c.r, c.w) + "," + name(0, c.w);
      return "xchg " + rm_text(c, c.w) + "," + name(c.r, c.w);
    case Form::Cmov: return std::string("cmov") + kCond[c.op] + " " + name(c.r, c.w) + "," + rm_text(c, c.w);
    case Form::Setcc: return std::string("set") + kCond[c.op] + " " + rm_text(c, W::b);
    case Form::Lzcnt: return "lzcnt " + name(c.r, c.w) + "," + rm_text(c, c.w);
    case Form::Popcnt: return "popcnt " + name(c.r, c.w) + "," + rm_text(c, c.w);
    case Form::Push: return "push " + name(c.rm, W::q);
    case Form::Pop: return "pop " + name(c.rm, W::q);
    case Form::PushM: return "push " + mem_text(c.m, 8);
    case Form::PushImm: return "push " + imm_text(c.imm, W::q);
    case Form::LockXadd: return "lock xadd " + rm_text(c, c.w) + "," + name(c.r, c.w);
    case Form::LockCmpxchg: return "lock cmpxchg " + rm_text(c, c.w) + "," + name(c.r, c.w);
    case Form::Fixed: return kFixed[c.op];
    case Form::Jcc8:
    case Form::Jcc32: return std::string("j") + kCond[c.op] + " " + branch_target(c, addr, length);
    case Form::Jmp8:
    case Form::Jmp32: return "jmp " + branch_target(c, addr, length);
    case Form::Call32: return "call " + branch_target(c, addr, length);
    case Form::JmpRM: return "jmp " + rm_text(c, W::q);
    case Form::CallRM: return "call " + rm_text(c, W::q);
    // Two instructions in one case. The semicolon separates statements for the assembler and is
    // also how the test joins disassembled lines, so one text serves both.
    case Form::FarCall: return "movabs r11," + hex((uint64_t)c.imm) + "; call r11";
    case Form::Fld: return "fld " + mem_text(c.m, 8);
    case Form::Fstp: return "fstp " + mem_text(c.m, 8);
    case Form::SseXX: return sse_mnemonic(c) + " " + xname(c.r) + "," + xm_text(c, sse_mem_bytes(c));
    case Form::SseXXI:
      // The predicate becomes part of the name and the immediate disappears: predicate 1 gives
      // "cmpltps".
      if ((Sse)c.op == Sse::cmpps || (Sse)c.op == Sse::cmppd)
        return std::string("cmp") + kCmpPred[c.imm] + ((Sse)c.op == Sse::cmpps ? "ps " : "pd ") + xname(c.r) + "," +
               xm_text(c, 16);
      return sse_mnemonic(c) + " " + xname(c.r) + "," + xm_text(c, sse_mem_bytes(c)) + "," + imm8;
    case Form::SseMX: return sse_mnemonic(c) + " " + mem_text(c.m, sse_mem_bytes(c)) + "," + xname(c.r);
    case Form::SseXG: return sse_mnemonic(c) + " " + xname(c.r) + "," + rm_text(c, c.w);
    case Form::SseXGI:
      // Register and memory widths can differ, as a word insert names a 32-bit register but reads
      // two bytes; the register takes the case's width and memory the table's.
      return sse_mnemonic(c) + " " + xname(c.r) + "," +
             (c.rm_is_reg ? name(c.rm, c.w) : mem_text(c.m, sse_mem_bytes(c))) + "," + imm8;
    case Form::SseGX: return sse_mnemonic(c) + " " + name(c.r, c.w) + "," + xm_text(c, sse_mem_bytes(c));
    case Form::SseGXI: return sse_mnemonic(c) + " " + name(c.r, c.w) + "," + xname(c.rm) + "," + imm8;
    case Form::SseRX: return sse_mnemonic(c) + " " + rm_text(c, c.w) + "," + xname(c.r);
    case Form::SseRXI:
      return sse_mnemonic(c) + " " + (c.rm_is_reg ? name(c.rm, c.w) : mem_text(c.m, sse_mem_bytes(c))) + "," +
             xname(c.r) + "," + imm8;
    case Form::SseXS: return sse_mnemonic(c) + " " + xname(c.r) + "," + imm8;
    case Form::Prefetch: return std::string(kPrefetch[c.op]) + " " + mem_text(c.m, 1);
    case Form::RexTestMI: return "test " + mem_text(c.m, 4) + "," + imm_text(c.imm, W::d);
    case Form::Addr32Comiss: return "addr32 comiss " + xname(c.r) + "," + xname(c.rm);
    // The last argument makes a zero displacement visible, as in "mov rax,QWORD PTR [rax+0x0]".
    case Form::Disp32Mov: return "mov " + name(c.r, W::q) + "," + mem_text(c.m, 8, true);
  }
  return "?";
}

bool load_direction(const Case& c) {
  // Between two registers these instructions have two equivalent encodings, and the assembler
  // picks the store one by default. The encoder's form puts the destination in the register field,
  // so the assembler has to be told.
  return (c.form == Form::AluRRM || c.form == Form::MovRRM) && c.rm_is_reg;
}

}  // namespace

std::vector<Case> all_cases() {
  // The order is fixed, and a case's index determines its slot and address, so repeated calls give
  // comparable lists.
  std::vector<Case> out;
  integer_cases(out);
  branch_cases(out);
  sse_cases(out);
  return out;
}

std::string objdump_text(const Case& c, size_t addr, size_t length) {
  std::string t = text(c, addr, length);
  if (!bare_rex(c)) return t;
  return t.rfind("lock ", 0) == 0 ? "lock rex " + t.substr(5) : "rex " + t;  // REX follows the other prefixes
}

std::string gas_text(const Case& c, size_t addr, size_t length) {
  switch (c.form) {
    // No size hint here, since the assembler picks the short form itself when the target is in
    // reach; the 32-bit variants need the hint to keep it from doing so.
    case Form::Jcc8: return std::string("j") + kCond[c.op] + " " + relative_target(c, length);
    case Form::Jcc32: return std::string("{disp32} j") + kCond[c.op] + " " + relative_target(c, length);
    case Form::Jmp8: return "jmp " + relative_target(c, length);
    case Form::Jmp32: return "{disp32} jmp " + relative_target(c, length);
    case Form::Call32: return "call " + relative_target(c, length);
    // Without the hint a small displacement would be assembled as one byte, or dropped when it is
    // 0.
    case Form::Disp32Mov: return "{disp32} " + text(c, addr, length);
    case Form::Lea:  // an absolute address without the segment the assembler calls ineffectual on lea
      if (c.m.base == kBaseNone) return "lea " + name(c.r, c.w) + ",[" + hex((uint64_t)c.m.disp) + "]";
      break;
    default: break;
  }
  // The disassembler's text, including a bare "rex", is valid input, so the assembler reproduces
  // the redundant prefix as well.
  std::string t = objdump_text(c, addr, length);
  return load_direction(c) ? "{load} " + t : t;
}

void encode(Asm& a, const Case& c) {
  // Both views are built for each case, though a form uses at most one. Forms restricted to memory
  // take c.m directly and do not look at rm_is_reg.
  RM rm = c.rm_is_reg ? RM((Reg)c.rm) : RM(c.m);
  XM xm = c.rm_is_reg ? XM((Xmm)c.rm) : XM(c.m);
  Reg r = (Reg)c.r;
  switch (c.form) {
    case Form::AluRRM: a.alu((Alu)c.op, c.w, r, rm); break;
    case Form::AluMR: a.alu((Alu)c.op, c.w, c.m, r); break;
    case Form::AluRMI: a.alu((Alu)c.op, c.w, rm, c.imm); break;
    case Form::TestRMR: a.test(c.w, rm, r); break;
    case Form::TestRMI: a.test(c.w, rm, c.imm); break;
    case Form::MovRRM: a.mov(c.w, r, rm); break;
    case Form::MovMR: a.mov(c.w, c.m, r); break;
    case Form::MovMI: a.mov(c.w, c.m, c.imm); break;
    // Single-register forms read c.rm, matching the text side; c.r would be the default value
    // here.
    case Form::MovImm32: a.mov_imm32((Reg)c.rm, (uint64_t)c.imm); break;
    case Form::MovImm64: a.mov_imm64((Reg)c.rm, (uint64_t)c.imm); break;
    case Form::MovSimm32: a.mov_simm32((Reg)c.rm, c.imm); break;
    case Form::Movzx: a.movzx(c.w, r, c.w2, rm); break;
    case Form::Movsx: a.movsx(c.w, r, c.w2, rm); break;
    case Form::Movsxd: a.movsxd(r, rm); break;
    case Form::Lea: a.lea(c.w, r, c.m); break;
    case Form::ImulRRM: a.imul(c.w, r, rm); break;
    case Form::ImulRRMI: a.imul(c.w, r, rm, c.imm); break;
    case Form::Unary: a.unary((Unary)c.op, c.w, rm); break;
    case Form::Shift: a.shift((Shift)c.op, c.w, rm, (int)c.imm); break;
    case Form::ShiftCl: a.shift_cl((Shift)c.op, c.w, rm); break;
    case Form::Inc: a.inc(c.w, rm); break;
    case Form::Dec: a.dec(c.w, rm); break;
    case Form::Xchg: a.xchg(c.w, rm, r); break;
    case Form::Cmov: a.cmov((Cond)c.op, c.w, r, rm); break;
    case Form::Setcc: a.setcc((Cond)c.op, rm); break;
    case Form::Lzcnt: a.lzcnt(c.w, r, rm); break;
    case Form::Popcnt: a.popcnt(c.w, r, rm); break;
    case Form::Push: a.push((Reg)c.rm); break;
    case Form::Pop: a.pop((Reg)c.rm); break;
    case Form::PushM: a.push(c.m); break;
    case Form::PushImm: a.push_imm(c.imm); break;
    case Form::LockXadd: a.lock_xadd(c.w, c.m, r); break;
    case Form::LockCmpxchg: a.lock_cmpxchg(c.w, c.m, r); break;
    case Form::Fixed:
      switch ((Fixed)c.op) {
        case Fixed::leave: a.leave(); break;
        case Fixed::ret: a.ret(); break;
        case Fixed::int3: a.int3(); break;
        case Fixed::nop: a.nop(); break;
        case Fixed::pause: a.pause(); break;
        case Fixed::mfence: a.mfence(); break;
        case Fixed::cld: a.cld(); break;
        case Fixed::rep_stosq: a.rep_stosq(); break;
        case Fixed::cqo: a.cqo(); break;
        case Fixed::cdq: a.cdq(); break;
        case Fixed::fsqrt: a.fsqrt(); break;
        case Fixed::fxam: a.fxam(); break;
        case Fixed::fnstsw_ax: a.fnstsw_ax(); break;
        case Fixed::fstp_st0: a.fstp_st0(); break;
        // Not an instruction, just the bound of the enumeration; it is listed so that the switch
        // names each value.
        case Fixed::count: break;
      }
      break;
    // The displacement is passed on as it is, already relative to the end of the instruction, so
    // no label or address is needed.
    case Form::Jcc8: a.jcc8((Cond)c.op, c.imm); break;
    case Form::Jcc32: a.jcc32((Cond)c.op, c.imm); break;
    case Form::Jmp8: a.jmp8(c.imm); break;
    case Form::Jmp32: a.jmp32(c.imm); break;
    case Form::Call32: a.call32(c.imm); break;
    case Form::JmpRM: a.jmp(rm); break;
    case Form::CallRM: a.call(rm); break;
    case Form::FarCall: a.far_call((uint64_t)c.imm); break;
    case Form::Fld: a.fld_m64(c.m); break;
    case Form::Fstp: a.fstp_m64(c.m); break;
    // The overload follows from operand types and order: XMM first is a load, memory first a
    // store, and a width marks a general register operand.
    case Form::SseXX: a.sse((Sse)c.op, (Xmm)c.r, xm); break;
    case Form::SseXXI: a.sse((Sse)c.op, (Xmm)c.r, xm, (int)c.imm); break;
    case Form::SseMX: a.sse((Sse)c.op, c.m, (Xmm)c.r); break;
    case Form::SseXG: a.sse((Sse)c.op, (Xmm)c.r, c.w, rm); break;
    case Form::SseXGI: a.sse((Sse)c.op, (Xmm)c.r, c.w, rm, (int)c.imm); break;
    case Form::SseGX: a.sse((Sse)c.op, c.w, r, xm); break;
    case Form::SseGXI: a.sse((Sse)c.op, c.w, r, (Xmm)c.rm, (int)c.imm); break;
    // The general register or memory is the destination here, although it sits in the r/m field,
    // so the XMM source comes from c.r.
    case Form::SseRX: a.sse_out((Sse)c.op, c.w, rm, (Xmm)c.r); break;
    case Form::SseRXI: a.sse_out((Sse)c.op, c.w, rm, (Xmm)c.r, (int)c.imm); break;
    case Form::SseXS: a.sse_shift((Sse)c.op, (Xmm)c.r, (int)c.imm); break;
    case Form::Prefetch: a.prefetch(c.op, c.m); break;
    // The prefix request has to come before the instruction it applies to; the same order holds
    // for the two forms below.
    case Form::RexTestMI: a.force_rex(); a.test(W::d, c.m, c.imm); break;
    case Form::Addr32Comiss: a.addr32(); a.sse(Sse::comiss, (Xmm)c.r, XM((Xmm)c.rm)); break;
    case Form::Disp32Mov: a.disp32(); a.mov(W::q, r, c.m); break;
  }
}

}  // namespace sweep
