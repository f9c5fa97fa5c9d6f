// x86-64 instruction encoding (see encoder.h for the rules).
//
// Every form funnels into one of two writers: `emit`, for instructions with a
// ModRM operand (prefixes, REX, opcode map, opcode, ModRM/SIB/displacement,
// immediate), and `emit_plus_r`, for the forms that carry the register in the
// opcode byte. An instruction is at most 15 bytes: it is written straight into
// the caller's buffer when 16 bytes are free there, else into a scratch array
// that is copied after checking that it fits.
#include "mini/amd64/encoder.h"

#include <string.h>

#include <initializer_list>

#include "eglib/glib.h"

namespace amd64 {
namespace {

// Row i must describe the Sse operation whose enum value is i, because sse_info and sse_checked
// index the table with that value. A new operation therefore goes in at the same place in both.
const SseInfo kSseInfo[] = {
#define SSE_OP(id, mnemonic, prefix, map, opcode, kind, mem) {mnemonic, prefix, map, opcode, SseKind::kind, mem},
#include "mini/amd64/sse-ops.def"
#undef SSE_OP
};
// Stops the build when a row is missing or extra. It compares counts only, so keeping the order
// right is left to whoever edits the list.
static_assert(sizeof(kSseInfo) / sizeof(kSseInfo[0]) == (size_t)Sse::count);

// The fixed no-op fillers of 1 to 7 bytes.
const uint8_t kFillers[8][7] = {
    {},
    {0x90},
    {0x66, 0x90},
    {0x66, 0x66, 0x90},
    {0x48, 0x8D, 0x6D, 0x00},
    {0x48, 0x8D, 0x64, 0x24, 0x00},
    {0x48, 0x8D, 0x64, 0x24, 0x00, 0x90},
    {0x48, 0x8D, 0xAD, 0x00, 0x00, 0x00, 0x00},
};

// One shape for both operand kinds, so that emit need not be a template. m points at the caller's
// Mem and is not a copy, so that object has to live until the instruction is written. Test is_reg
// before using m: of_reg leaves it null, and of points it at the m member even for a register.
struct Operand {
  bool is_reg;
  uint8_t r;
  const Mem* m;
};
template <class R>
Operand of(const RegOrMem<R>& x) {
  return {x.is_reg, x.r, &x.m};
}
Operand of_reg(int r) { return {true, (uint8_t)r, nullptr}; }
Operand of_mem(const Mem& m) { return {false, 0, &m}; }

// Where the next instruction is assembled, and how it lands in the buffer.
struct Cursor {
  // The cursor reads pos once, on construction, and moves it once, in done. Between the two, a.pos
  // is still the start of the instruction being built.
  Asm& a;
  uint8_t scratch[16];
  uint8_t* start;
  uint8_t* p;
  explicit Cursor(Asm& as) : a(as) {
    // Has to hold before the next line, since an unsigned size - pos would wrap to a huge number
    // and select the direct path.
    vexa_assert(a.pos <= a.size);
    // With 16 bytes free the instruction is assembled in place; with 15 it goes through scratch,
    // and done decides by its real length whether it fits.
    start = p = a.size - a.pos >= sizeof(scratch) ? a.buf + a.pos : scratch;
  }
  void put8(uint8_t v) { *p++ = v; }
  // Writes little-endian, low byte first: put(0x1234, 2) gives 34 12, and a negative value gives
  // its two's complement bytes. A count of 0 writes nothing, which is how forms without an
  // immediate pass through the same code.
  void put(int64_t v, int bytes) {
    for (int i = 0; i < bytes; i++) *p++ = (uint8_t)((uint64_t)v >> (8 * i));
  }
  // Commits the instruction and returns the offset of its first byte, not of its immediate or
  // displacement.
  size_t done() {
    size_t n = (size_t)(p - start);
    if (start == scratch) {
      vexa_assert(n <= a.size - a.pos);
      memcpy(a.buf + a.pos, scratch, n);
    }
    size_t at = a.pos;
    a.pos += n;
    // The pending bits and rex_extra apply to one instruction only. Clearing them here keeps them
    // from leaking into the next one, so a caller sets them anew each time.
    a.pending = 0;
    a.rex_extra = 0;
    return at;
  }
};

// The two-bit SIB code is the base-2 logarithm of the scale. The assertion after the switch is
// reached only by another scale, and then fails.
int scale_bits(int scale) {
  switch (scale) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
  }
  vexa_assert(scale == 1 || scale == 2 || scale == 4 || scale == 8);
  return 0;
}

// Rejects operands that put_mem could not express; emit calls it before the first byte is written.
void check_mem(const Mem& m) {
  vexa_assert(m.base < 16 || m.base == kBaseRip || m.base == kBaseNone);
  // Number 4 in the SIB index field means "no index", so rsp cannot be one. r12 shares the low
  // three bits but is told apart by REX.X, so it is allowed.
  vexa_assert(m.index == kNoIndex || (m.index < 16 && m.index != (uint8_t)Reg::rsp));
  // RIP-relative addressing has no SIB byte and so no place for an index.
  vexa_assert(m.base != kBaseRip || m.index == kNoIndex);
  // put_mem narrows the displacement to 32 bits, which loses nothing only because of this check.
  vexa_assert(fits_i32(m.disp));
}

// ModRM, SIB and displacement of a memory operand.
void put_mem(Cursor& c, int reg, const Mem& m, bool force_disp32) {
  int32_t disp = (int32_t)m.disp;
  int index = m.index == kNoIndex ? 4 : (m.index & 7);
  // Mod 0 with rm 5 means RIP plus a 32-bit displacement. The processor counts it from the end of
  // the whole instruction, so any immediate that follows must already be included in disp.
  if (m.base == kBaseRip) {
    c.put8((uint8_t)((reg << 3) | 5));
    c.put(disp, 4);
    return;
  }
  // An absolute or index-only address has to go through a SIB byte with base 5 and mod 0, because
  // the shorter ModRM form without SIB means RIP-relative in 64-bit mode. The displacement is
  // always four bytes here.
  if (m.base == kBaseNone) {
    c.put8((uint8_t)((reg << 3) | 4));
    c.put8((uint8_t)((scale_bits(m.scale) << 6) | (index << 3) | 5));
    c.put(disp, 4);
    return;
  }
  int base = m.base & 7;
  // Picks no displacement, one byte or four. Low bits 5 (rbp, r13) with mod 0 would mean something
  // else, so [rbp] is written with mod 1 and a zero byte. Displacement 127 takes one byte, 128
  // takes four; force_disp32 fixes the length whatever the value.
  int mod = force_disp32 ? 2 : (disp == 0 && base != 5) ? 0 : fits_i8(disp) ? 1 : 2;
  // Low bits 4 (rsp, r12) in rm announce a SIB byte, so these bases need one even without an
  // index. With scale 1 and reg 0, [rsp+8] becomes 44 24 08.
  if (m.index == kNoIndex && base != 4) {
    c.put8((uint8_t)((mod << 6) | (reg << 3) | base));
  } else {
    c.put8((uint8_t)((mod << 6) | (reg << 3) | 4));
    c.put8((uint8_t)((scale_bits(m.scale) << 6) | (index << 3) | base));
  }
  if (mod == 1) c.put(disp, 1);
  if (mod == 2) c.put(disp, 4);
}

// The part of an instruction that does not depend on which registers or addresses it uses; emit
// derives the other REX bits from the operands.
struct Form {
  uint8_t prefix = 0;  // 0x66, 0xF2, 0xF3 or 0
  bool lock = false;
  bool w = false;          // REX.W
  bool byte_reg = false;   // an 8-bit register operand: REX always
  uint8_t map = 0;         // 0 one-byte, 1 0F, 2 0F 38, 3 0F 3A
  uint8_t opcode = 0;
};

// reg fills the ModRM reg field: a register number, or the opcode extension digit for instructions
// with one operand. The order of the steps is fixed by the architecture: legacy prefixes first,
// and REX directly before the opcode bytes, or the processor ignores it.
size_t emit(Asm& a, const Form& f, int reg, Operand rm, int imm_bytes = 0, int64_t imm = 0) {
  vexa_assert(reg >= 0 && reg < 16);
  if (!rm.is_reg) check_mem(*rm.m);
  Cursor c(a);
  if (!rm.is_reg && rm.m->seg) c.put8(rm.m->seg);
  if (f.lock) c.put8(0xF0);
  if (a.pending & Asm::kPendingAddr32) c.put8(0x67);
  if (f.prefix) c.put8(f.prefix);
  int rex = (f.w ? 8 : 0) | ((reg & 8) ? 4 : 0) | a.rex_extra;
  if (rm.is_reg) {
    rex |= (rm.r & 8) ? 1 : 0;
  } else {
    // REX.X carries the fourth bit of the index. The test for kNoIndex keeps the marker's own bits
    // from being taken for a register number.
    if (rm.m->index != kNoIndex && (rm.m->index & 8)) rex |= 2;
    // The RIP and no-base markers lie outside 0 to 15 and must not set REX.B.
    if (rm.m->base < 16 && (rm.m->base & 8)) rex |= 1;
  }
  // An empty REX (0x40) still matters for byte registers: without it, numbers 4 to 7 select ah,
  // ch, dh and bh instead of spl, bpl, sil and dil.
  if (rex || f.byte_reg || (a.pending & Asm::kPendingRex)) c.put8((uint8_t)(0x40 | rex));
  if (f.map) c.put8(0x0F);
  if (f.map == 2) c.put8(0x38);
  if (f.map == 3) c.put8(0x3A);
  c.put8(f.opcode);
  if (rm.is_reg)
    c.put8((uint8_t)(0xC0 | ((reg & 7) << 3) | (rm.r & 7)));
  else
    put_mem(c, reg & 7, *rm.m, a.pending & Asm::kPendingDisp32);
  c.put(imm, imm_bytes);
  return c.done();
}

// Opcode + register forms (B8+r, 50+r, 90+r).
size_t emit_plus_r(Asm& a, bool w, uint8_t opcode, int r, int imm_bytes = 0, int64_t imm = 0) {
  Cursor c(a);
  // The register sits in the opcode, so its fourth bit goes to REX.B. For r11 with w set and
  // opcode B8 this gives 49 BB.
  int rex = (w ? 8 : 0) | ((r & 8) ? 1 : 0) | a.rex_extra;
  if (rex || (a.pending & Asm::kPendingRex)) c.put8((uint8_t)(0x40 | rex));
  c.put8((uint8_t)(opcode + (r & 7)));
  c.put(imm, imm_bytes);
  return c.done();
}

// Fixed bytes followed by an immediate or displacement of `width` bytes.
size_t emit_raw(Asm& a, std::initializer_list<uint8_t> bytes, int64_t value = 0, int width = 0) {
  Cursor c(a);
  for (uint8_t b : bytes) c.put8(b);
  c.put(value, width);
  return c.done();
}

// Operand-size attributes of a general-register form.
Form sized(W w, uint8_t opcode, uint8_t map = 0) {
  Form f;
  // Only 16-bit operations need the 0x66 prefix and only 64-bit ones REX.W. Byte operations differ
  // by opcode, which the caller chooses.
  f.prefix = w == W::w ? 0x66 : 0;
  f.w = w == W::q;
  f.map = map;
  f.opcode = opcode;
  return f;
}

// The immediate as the operation sees it: a value must fit the field of the
// operand size, read as signed or (for 8/16/32-bit operations) unsigned; the
// result is the signed field value.
int64_t field_value(W w, int64_t imm) {
  // Gives both spellings of a bit pattern the same value: 0xFFFFFFFF and -1 both become -1 for a
  // 32-bit operation, so the callers can then pick the one-byte immediate. A 64-bit operation
  // sign-extends its 32-bit field, so there 0xFFFFFFFF is refused rather than turned into -1.
  switch (w) {
    case W::b:
      vexa_assert(imm >= INT8_MIN && imm <= UINT8_MAX);
      return (int8_t)imm;
    case W::w:
      vexa_assert(imm >= INT16_MIN && imm <= UINT16_MAX);
      return (int16_t)imm;
    case W::d:
      vexa_assert(imm >= INT32_MIN && imm <= (int64_t)UINT32_MAX);
      return (int32_t)imm;
    case W::q:
      vexa_assert(fits_i32(imm));
      return imm;
  }
  return imm;
}

// Four bytes also for 64-bit operations, whose immediate is sign-extended; only mov_imm64 carries
// eight.
int imm_size(W w) { return w == W::b ? 1 : w == W::w ? 2 : 4; }

// A byte in memory needs no REX; only a byte register does.
bool byte_reg(W w, const RM& x) { return w == W::b && x.is_reg; }

// The kind says which operand goes into which ModRM field, so each sse overload names the kind it
// encodes. An operation passed to the wrong overload fails here instead of coming out with its
// operands misplaced.
const SseInfo& sse_checked(Sse op, SseKind kind) {
  vexa_assert((size_t)op < (size_t)Sse::count);
  const SseInfo& info = kSseInfo[(size_t)op];
  vexa_assert(info.kind == kind);
  return info;
}

Form sse_form(const SseInfo& info, bool w = false) {
  Form f;
  f.prefix = info.prefix;
  f.map = info.map;
  f.opcode = info.opcode;
  f.w = w;
  return f;
}

int check_imm8(int imm) {
  vexa_assert(imm >= 0 && imm <= 255);
  return imm;
}

}  // namespace

const SseInfo& sse_info(Sse op) {
  vexa_assert((size_t)op < (size_t)Sse::count);
  return kSseInfo[(size_t)op];
}

// --- raw bytes and fillers -------------------------------------------------------

void Asm::byte(uint8_t b) { emit_raw(*this, {b}); }

// Copies straight to the buffer without a Cursor, so it makes its own room check and drops the
// pending attributes itself. Testing pos first keeps size - pos from wrapping.
void Asm::bytes(const uint8_t* data, size_t n) {
  vexa_assert(pos <= size && n <= size - pos);
  memcpy(buf + pos, data, n);
  pos += n;
  pending = 0;
  rex_extra = 0;
}

// Uses the longest filler first, so 10 bytes become one of 7 and one of 3. Zero writes nothing.
void Asm::nop_fill(int n) {
  vexa_assert(n >= 0);
  while (n > 0) {
    int k = n > 7 ? 7 : n;
    bytes(kFillers[k], (size_t)k);
    n -= k;
  }
}

// Pads so that the immediate of a mov_imm64 written next lies on a multiple of 8 from origin; the
// 2 is its REX and opcode byte. At offset 3 the pad is 3 and the immediate starts at 8; at offset
// 6 no pad is needed. Nothing may be emitted in between.
void Asm::align_imm64(size_t origin) {
  vexa_assert(pos >= origin);
  int pad = (int)((8 - (pos - origin + 2) % 8) % 8);
  nop_fill(pad);
}

// --- integer ---------------------------------------------------------------------------

void Asm::alu(Alu op, W w, Reg dst, RM src) {
  Form f = sized(w, (uint8_t)((int)op * 8 + (w == W::b ? 2 : 3)));
  f.byte_reg = w == W::b;
  emit(*this, f, num(dst), of(src));
}

// The store direction: the opcode is one or two lower than in the load form, and the register
// operand is now the source.
void Asm::alu(Alu op, W w, const Mem& dst, Reg src) {
  Form f = sized(w, (uint8_t)((int)op * 8 + (w == W::b ? 0 : 1)));
  f.byte_reg = w == W::b;
  emit(*this, f, num(src), of_mem(dst));
}

// Chooses among the immediate encodings by the normalised value. The sign-extended one-byte form
// is tried first, so the accumulator form is used only for rax with a value outside -128 to 127,
// where it saves the ModRM byte.
void Asm::alu(Alu op, W w, RM dst, int64_t imm) {
  int64_t v = field_value(w, imm);
  if (w == W::b) {
    vexa_assert(!dst.is_reg);  // byte operations with an immediate only act on memory here
    emit(*this, sized(w, 0x80), (int)op, of(dst), 1, v);
  } else if (fits_i8(v)) {
    emit(*this, sized(w, 0x83), (int)op, of(dst), 1, v);
  } else if (dst.is_reg && dst.r == num(Reg::rax)) {
    // Has no ModRM byte, so it is put together on a Cursor instead of through emit.
    Form f = sized(w, (uint8_t)((int)op * 8 + 5));
    Cursor c(*this);
    if (f.prefix) c.put8(f.prefix);
    if (f.w || (pending & kPendingRex)) c.put8(f.w ? 0x48 : 0x40);
    c.put8(f.opcode);
    c.put(v, imm_size(w));
    c.done();
  } else {
    emit(*this, sized(w, 0x81), (int)op, of(dst), imm_size(w), v);
  }
}

void Asm::test(W w, RM dst, Reg src) {
  Form f = sized(w, w == W::b ? 0x84 : 0x85);
  f.byte_reg = w == W::b;
  emit(*this, f, num(src), of(dst));
}

// test has no sign-extended one-byte immediate for wider operands, so unlike alu a small value
// still takes the full field.
void Asm::test(W w, RM dst, int64_t imm) {
  int64_t v = field_value(w, imm);
  if (dst.is_reg && dst.r == num(Reg::rax)) {
    Form f = sized(w, w == W::b ? 0xA8 : 0xA9);
    Cursor c(*this);
    if (f.prefix) c.put8(f.prefix);
    if (f.w || w == W::b || (pending & kPendingRex)) c.put8(f.w ? 0x48 : 0x40);
    c.put8(f.opcode);
    c.put(v, imm_size(w));
    c.done();
    return;
  }
  Form f = sized(w, w == W::b ? 0xF6 : 0xF7);
  f.byte_reg = byte_reg(w, dst);
  emit(*this, f, 0, of(dst), imm_size(w), v);
}

// A 32-bit load clears the upper half of the register, while 8-bit and 16-bit loads leave the
// other bits as they were. Use movzx or movsx where the whole register counts.
void Asm::mov(W w, Reg dst, RM src) {
  Form f = sized(w, w == W::b ? 0x8A : 0x8B);
  f.byte_reg = w == W::b;
  emit(*this, f, num(dst), of(src));
}

void Asm::mov(W w, const Mem& dst, Reg src) {
  Form f = sized(w, w == W::b ? 0x88 : 0x89);
  f.byte_reg = w == W::b;
  emit(*this, f, num(src), of_mem(dst));
}

// A 64-bit store sign-extends a 32-bit immediate; a larger constant has to go through a register.
void Asm::mov(W w, const Mem& dst, int64_t imm) {
  int64_t v = field_value(w, imm);
  emit(*this, sized(w, w == W::b ? 0xC6 : 0xC7), 0, of_mem(dst), imm_size(w), v);
}

// The processor zero-extends the result to 64 bits, so this loads 0 to UINT32_MAX exactly.
// Negative values belong to mov_simm32.
void Asm::mov_imm32(Reg dst, uint64_t imm) {
  vexa_assert(imm <= UINT32_MAX);
  emit_plus_r(*this, false, 0xB8, num(dst), 4, (int64_t)imm);
}

// Returns the offset of the eight-byte immediate, past REX and opcode, which is the place to
// patch. REX is always present because w is set, so the 2 holds for every register.
size_t Asm::mov_imm64(Reg dst, uint64_t imm) {
  return emit_plus_r(*this, true, 0xB8, num(dst), 8, (int64_t)imm) + 2;
}

// The length depends on the value, so a constant that will be patched later should use mov_imm64
// directly.
void Asm::load_imm(Reg dst, uint64_t imm) {
  if (imm <= 0x7FFFFFFFu)
    mov_imm32(dst, imm);
  else
    mov_imm64(dst, imm);
}

// Sign-extends to 64 bits: -1 sets every bit of dst, in seven bytes instead of the ten of
// mov_imm64.
void Asm::mov_simm32(Reg dst, int64_t imm) {
  vexa_assert(fits_i32(imm));
  emit(*this, sized(W::q, 0xC7), 0, of_reg(num(dst)), 4, imm);
}

// Only 8-bit and 16-bit sources exist here; a plain 32-bit mov already zero-extends. Whether REX
// is forced depends on the source, as dst is never a byte register.
void Asm::movzx(W w, Reg dst, W src_w, RM src) {
  vexa_assert((w == W::d || w == W::q) && (src_w == W::b || src_w == W::w));
  Form f = sized(w, src_w == W::b ? 0xB6 : 0xB7, 1);
  f.byte_reg = byte_reg(src_w, src);
  emit(*this, f, num(dst), of(src));
}

void Asm::movsx(W w, Reg dst, W src_w, RM src) {
  vexa_assert((w == W::d || w == W::q) && (src_w == W::b || src_w == W::w));
  Form f = sized(w, src_w == W::b ? 0xBE : 0xBF, 1);
  f.byte_reg = byte_reg(src_w, src);
  emit(*this, f, num(dst), of(src));
}

void Asm::movsxd(Reg dst, RM src) { emit(*this, sized(W::q, 0x63), num(dst), of(src)); }

void Asm::lea(W w, Reg dst, const Mem& src) {
  vexa_assert(w == W::d || w == W::q);
  // lea computes an address without the segment base, so a segment override would have no effect.
  vexa_assert(src.seg == 0);
  emit(*this, sized(w, 0x8D), num(dst), of_mem(src));
}

void Asm::imul(W w, Reg dst, RM src) { emit(*this, sized(w, 0xAF, 1), num(dst), of(src)); }

void Asm::imul(W w, Reg dst, RM src, int64_t imm) {
  int64_t v = field_value(w, imm);
  if (fits_i8(v))
    emit(*this, sized(w, 0x6B), num(dst), of(src), 1, v);
  else
    emit(*this, sized(w, 0x69), num(dst), of(src), imm_size(w), v);
}

void Asm::unary(Unary op, W w, RM dst) {
  Form f = sized(w, w == W::b ? 0xF6 : 0xF7);
  f.byte_reg = byte_reg(w, dst);
  emit(*this, f, (int)op, of(dst));
}

void Asm::cqo() { emit_raw(*this, {0x48, 0x99}); }
void Asm::cdq() { emit_raw(*this, {0x99}); }

// A count of 1 has an opcode of its own and saves the immediate byte. The processor masks the
// count to 5 bits, or 6 for 64-bit operands, so 64 on a 64-bit operand shifts by 0.
void Asm::shift(Shift op, W w, RM dst, int count) {
  vexa_assert(count >= 0 && count <= 255);
  Form f = sized(w, count == 1 ? (w == W::b ? 0xD0 : 0xD1) : (w == W::b ? 0xC0 : 0xC1));
  f.byte_reg = byte_reg(w, dst);
  if (count == 1)
    emit(*this, f, (int)op, of(dst));
  else
    emit(*this, f, (int)op, of(dst), 1, count);
}

void Asm::shift_cl(Shift op, W w, RM dst) {
  Form f = sized(w, w == W::b ? 0xD2 : 0xD3);
  f.byte_reg = byte_reg(w, dst);
  emit(*this, f, (int)op, of(dst));
}

// inc and dec leave the carry flag alone, so they cannot stand in for add or sub where carry is
// read afterwards.
void Asm::inc(W w, RM dst) {
  Form f = sized(w, w == W::b ? 0xFE : 0xFF);
  f.byte_reg = byte_reg(w, dst);
  emit(*this, f, 0, of(dst));
}

void Asm::dec(W w, RM dst) {
  Form f = sized(w, w == W::b ? 0xFE : 0xFF);
  f.byte_reg = byte_reg(w, dst);
  emit(*this, f, 1, of(dst));
}

void Asm::xchg(W w, RM a, Reg b) {
  vexa_assert(w != W::b);
  bool a_rax = a.is_reg && a.r == num(Reg::rax), b_rax = b == Reg::rax;
  // Taken when exactly one side is rax; r is the other side. xchg rax, r9 becomes 49 91. With rax
  // on both sides the short form would be the plain nop opcode, so that case uses the ModRM form.
  if (a.is_reg && a_rax != b_rax) {  // the accumulator short form, 90+r
    Form f = sized(w, 0x90);
    Cursor c(*this);
    int r = a_rax ? num(b) : a.r;
    if (f.prefix) c.put8(f.prefix);
    int rex = (f.w ? 8 : 0) | ((r & 8) ? 1 : 0);
    if (rex || (pending & kPendingRex)) c.put8((uint8_t)(0x40 | rex));
    c.put8((uint8_t)(0x90 + (r & 7)));
    c.done();
    return;
  }
  emit(*this, sized(w, 0x87), num(b), of(a));
}

// A 32-bit cmov clears the upper half of dst even when the condition is false.
void Asm::cmov(Cond cc, W w, Reg dst, RM src) {
  vexa_assert(w != W::b);
  emit(*this, sized(w, (uint8_t)(0x40 + (int)cc), 1), num(dst), of(src));
}

// Writes a single byte, 0 or 1; the rest of the register keeps its old bits until the caller
// extends it.
void Asm::setcc(Cond cc, RM dst) {
  Form f = sized(W::b, (uint8_t)(0x90 + (int)cc), 1);
  f.byte_reg = dst.is_reg;
  emit(*this, f, 0, of(dst));
}

void Asm::lzcnt(W w, Reg dst, RM src) {
  vexa_assert(w == W::d || w == W::q);
  Form f = sized(w, 0xBD, 1);
  // The prefix is what makes this lzcnt. A processor without the instruction ignores it and runs
  // bsr, which gives other results, so support has to be known beforehand.
  f.prefix = 0xF3;
  emit(*this, f, num(dst), of(src));
}

void Asm::popcnt(W w, Reg dst, RM src) {
  vexa_assert(w == W::d || w == W::q);
  Form f = sized(w, 0xB8, 1);
  f.prefix = 0xF3;
  emit(*this, f, num(dst), of(src));
}

void Asm::push(Reg r) { emit_plus_r(*this, false, 0x50, num(r)); }
void Asm::pop(Reg r) { emit_plus_r(*this, false, 0x58, num(r)); }
// W::d here only means "no prefix and no REX.W": push is 64 bits wide by default in 64-bit mode.
void Asm::push(const Mem& m) { emit(*this, sized(W::d, 0xFF), 6, of_mem(m)); }

// Either form pushes eight bytes, with the immediate sign-extended.
void Asm::push_imm(int64_t imm) {
  vexa_assert(fits_i32(imm));
  if (fits_i8(imm))
    emit_raw(*this, {0x6A}, imm, 1);
  else
    emit_raw(*this, {0x68}, imm, 4);
}

// Afterwards src holds the value that was in memory before the addition.
void Asm::lock_xadd(W w, const Mem& dst, Reg src) {
  Form f = sized(w, w == W::b ? 0xC0 : 0xC1, 1);
  f.lock = true;
  f.byte_reg = w == W::b;
  emit(*this, f, num(src), of_mem(dst));
}

// Compares memory with rax (or its part of width w). On a match src is stored and ZF set;
// otherwise the memory value is loaded into rax, so a retry loop need not read it again.
void Asm::lock_cmpxchg(W w, const Mem& dst, Reg src) {
  Form f = sized(w, w == W::b ? 0xB0 : 0xB1, 1);
  f.lock = true;
  f.byte_reg = w == W::b;
  emit(*this, f, num(src), of_mem(dst));
}

void Asm::leave() { emit_raw(*this, {0xC9}); }
void Asm::ret() { emit_raw(*this, {0xC3}); }
void Asm::int3() { emit_raw(*this, {0xCC}); }
void Asm::nop() { emit_raw(*this, {0x90}); }
void Asm::pause() { emit_raw(*this, {0xF3, 0x90}); }
void Asm::mfence() { emit_raw(*this, {0x0F, 0xAE, 0xF0}); }
void Asm::cld() { emit_raw(*this, {0xFC}); }
// Stores rax rcx times from rdi on. It runs upwards only with the direction flag clear, which cld
// ensures.
void Asm::rep_stosq() { emit_raw(*this, {0xF3, 0x48, 0xAB}); }

// --- branches and calls --------------------------------------------------------------

size_t Asm::jcc8(Cond cc, int64_t disp) {
  vexa_assert(fits_i8(disp));
  return emit_raw(*this, {(uint8_t)(0x70 + (int)cc)}, disp, 1);
}

// disp counts from the end of the instruction, while the result is the offset of its start; the
// displacement field to patch is at that offset plus 2. For jmp32 and call32 it is at plus 1.
size_t Asm::jcc32(Cond cc, int64_t disp) {
  vexa_assert(fits_i32(disp));
  return emit_raw(*this, {0x0F, (uint8_t)(0x80 + (int)cc)}, disp, 4);
}

size_t Asm::jmp8(int64_t disp) {
  vexa_assert(fits_i8(disp));
  return emit_raw(*this, {0xEB}, disp, 1);
}

size_t Asm::jmp32(int64_t disp) {
  vexa_assert(fits_i32(disp));
  return emit_raw(*this, {0xE9}, disp, 4);
}

size_t Asm::call32(int64_t disp) {
  vexa_assert(fits_i32(disp));
  return emit_raw(*this, {0xE8}, disp, 4);
}

// target is an offset in the same buffer and must already be known. The instruction's own length,
// 2 or 6, is subtracted because displacements count from its end. From position 226 to 100 the
// short form just reaches with -128; from 228 it would need -130, so the near form is used with
// -134.
size_t Asm::jcc_to(Cond cc, size_t target) {
  int64_t d = (int64_t)target - (int64_t)pos;
  return fits_i8(d - 2) ? jcc8(cc, d - 2) : jcc32(cc, d - 6);
}

// Works like jcc_to, but the near jump has a one-byte opcode and so is 5 bytes long.
size_t Asm::jmp_to(size_t target) {
  int64_t d = (int64_t)target - (int64_t)pos;
  return fits_i8(d - 2) ? jmp8(d - 2) : jmp32(d - 5);
}

void Asm::jmp(RM target) { emit(*this, sized(W::d, 0xFF), 4, of(target)); }
void Asm::call(RM target) { emit(*this, sized(W::d, 0xFF), 2, of(target)); }

// Overwrites r11, so it must hold nothing live. The returned offset is that of the target address
// within the mov, ready for patching.
size_t Asm::far_call(uint64_t target) {
  size_t at = mov_imm64(Reg::r11, target);
  call(Reg::r11);
  return at;
}

// --- x87 ---------------------------------------------------------------------------------

void Asm::fld_m64(const Mem& m) { emit(*this, sized(W::d, 0xDD), 0, of_mem(m)); }
void Asm::fstp_m64(const Mem& m) { emit(*this, sized(W::d, 0xDD), 3, of_mem(m)); }
void Asm::fsqrt() { emit_raw(*this, {0xD9, 0xFA}); }
void Asm::fxam() { emit_raw(*this, {0xD9, 0xE5}); }
// Copies the x87 status word to ax, which is how the result of fxam is read; the old ax is lost.
void Asm::fnstsw_ax() { emit_raw(*this, {0xDF, 0xE0}); }
void Asm::fstp_st0() { emit_raw(*this, {0xDD, 0xD8}); }

// --- SSE ----------------------------------------------------------------------------------

void Asm::sse(Sse op, Xmm dst, XM src) {
  const SseInfo& info = sse_checked(op, SseKind::XX);
  // For this kind a mem of 0 marks an operation without a memory form.
  vexa_assert(src.is_reg || info.mem != 0);
  emit(*this, sse_form(info), num(dst), of(src));
}

void Asm::sse(Sse op, Xmm dst, XM src, int imm8) {
  const SseInfo& info = sse_checked(op, SseKind::XXI);
  emit(*this, sse_form(info), num(dst), of(src), 1, check_imm8(imm8));
}

void Asm::sse(Sse op, const Mem& dst, Xmm src) {
  emit(*this, sse_form(sse_checked(op, SseKind::MX)), num(src), of_mem(dst));
}

void Asm::sse(Sse op, Xmm dst, W w, RM src) {
  // The width is that of the integer operand and is chosen by REX.W alone.
  vexa_assert(w == W::d || w == W::q);
  emit(*this, sse_form(sse_checked(op, SseKind::XG), w == W::q), num(dst), of(src));
}

void Asm::sse(Sse op, Xmm dst, W w, RM src, int imm8) {
  vexa_assert(w == W::d || w == W::q);
  emit(*this, sse_form(sse_checked(op, SseKind::XGI), w == W::q), num(dst), of(src), 1, check_imm8(imm8));
}

void Asm::sse(Sse op, W w, Reg dst, XM src) {
  vexa_assert(w == W::d || w == W::q);
  const SseInfo& info = sse_checked(op, SseKind::GX);
  vexa_assert(src.is_reg || info.mem != 0);
  emit(*this, sse_form(info, w == W::q), num(dst), of(src));
}

void Asm::sse(Sse op, W w, Reg dst, Xmm src, int imm8) {
  vexa_assert(w == W::d || w == W::q);
  emit(*this, sse_form(sse_checked(op, SseKind::GXI), w == W::q), num(dst), of_reg(num(src)), 1, check_imm8(imm8));
}

// Here the general operand, register or memory, is the destination but sits in the rm field, with
// the XMM source in reg. The GX forms have the fields the other way round, hence the separate
// name.
void Asm::sse_out(Sse op, W w, RM dst, Xmm src) {
  vexa_assert(w == W::d || w == W::q);
  emit(*this, sse_form(sse_checked(op, SseKind::RX), w == W::q), num(src), of(dst));
}

void Asm::sse_out(Sse op, W w, RM dst, Xmm src, int imm8) {
  vexa_assert(w == W::d || w == W::q);
  emit(*this, sse_form(sse_checked(op, SseKind::RXI), w == W::q), num(src), of(dst), 1, check_imm8(imm8));
}

void Asm::sse_shift(Sse op, Xmm dst, int count) {
  const SseInfo& info = sse_checked(op, SseKind::XS);
  // For shifts by a constant the table's mem column holds the opcode extension digit, which goes
  // in the reg field; the register being shifted is in rm.
  emit(*this, sse_form(info), info.mem, of_reg(num(dst)), 1, check_imm8(count));
}

void Asm::prefetch(int hint, const Mem& m) {
  vexa_assert(hint >= 0 && hint <= 3);
  // The hint is the opcode extension: 0 is the non-temporal prefetch, and 1 to 3 are t0 to t2.
  emit(*this, sized(W::d, 0x18, 1), hint, of_mem(m));
}

}  // namespace amd64
