// The encoder beyond what the GNU tools can judge: the byte sequences the code
// generator's stubs and emitters fix as written, the fillers, the choice
// between short and near branches, writing at an offset of a buffer that
// moves, and the assertion on every field that does not fit.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "mini/amd64/encoder.h"

namespace {

using namespace amd64;

// Separates bytes with one space and puts none at either end, so the expected strings must be
// written the same way; n == 0 gives "". b holds exactly a space, two hex digits and the
// terminator.
std::string hex(const uint8_t* p, size_t n) {
  std::string s;
  char b[4];
  for (size_t i = 0; i < n; i++) {
    snprintf(b, sizeof(b), i ? " %02X" : "%02X", p[i]);
    s += b;
  }
  return s;
}

// Runs f on an assembler over a fresh 64-byte buffer and returns the bytes up to a.pos as text.
// Each call starts at offset 0, so a sequence passed here must fit in 64 bytes and cannot depend
// on what another case emitted.
std::string encode(const std::function<void(Asm&)>& f) {
  uint8_t buf[64];
  Asm a(buf, sizeof(buf));
  f(a);
  return hex(buf, a.pos);
}

TEST(Encoder, WritesTheFixedSequencesAsWritten) {
  struct {
    const char* what;
    std::function<void(Asm&)> emit;
    // Expected bytes in the form hex() prints. An immediate or displacement takes one byte when it
    // fits a signed byte and four otherwise: 8 becomes 08, but 208 (0xD0) would read back as -48
    // and becomes D0 00 00 00.
    const char* bytes;
  } cases[] = {
      {"mov rbp, rsp", [](Asm& a) { a.mov(W::q, Reg::rbp, Reg::rsp); }, "48 8B EC"},
      {"xor rax, rax", [](Asm& a) { a.alu(Alu::xor_, W::q, Reg::rax, Reg::rax); }, "48 33 C0"},
      {"mov r11, rax", [](Asm& a) { a.mov(W::q, Reg::r11, Reg::rax); }, "4C 8B D8"},
      {"sub rsp, rcx", [](Asm& a) { a.alu(Alu::sub, W::q, Reg::rsp, Reg::rcx); }, "48 2B E1"},
      {"sub rsp, 8", [](Asm& a) { a.alu(Alu::sub, W::q, Reg::rsp, 8); }, "48 83 EC 08"},
      {"sub rsp, 208", [](Asm& a) { a.alu(Alu::sub, W::q, Reg::rsp, 208); }, "48 81 EC D0 00 00 00"},
      {"add rsp, 8", [](Asm& a) { a.alu(Alu::add, W::q, Reg::rsp, 8); }, "48 83 C4 08"},
      {"add rax, imm32", [](Asm& a) { a.alu(Alu::add, W::q, Reg::rax, 0x1000); }, "48 05 00 10 00 00"},
      {"delegate stub", [](Asm& a) {
         // RDI is copied to RAX first because the next load overwrites it, while the final jump
         // still needs the old pointer to read its target at +16.
         a.mov(W::q, Reg::rax, Reg::rdi);
         a.mov(W::q, Reg::rdi, mem(Reg::rax, 32));
         a.jmp(mem(Reg::rax, 16));
       }, "48 8B C7 48 8B 78 20 FF 60 10"},
      {"jmp [rdi+16]", [](Asm& a) { a.jmp(mem(Reg::rdi, 16)); }, "FF 67 10"},
      {"mov r10, [rax+40]", [](Asm& a) { a.mov(W::q, Reg::r10, mem(Reg::rax, 40)); }, "4C 8B 50 28"},
      {"jmp [rax]", [](Asm& a) { a.jmp(mem(Reg::rax)); }, "FF 20"},
      {"jmp [rax-8]", [](Asm& a) { a.jmp(mem(Reg::rax, -8)); }, "FF 60 F8"},
      {"jmp [rax+264]", [](Asm& a) { a.jmp(mem(Reg::rax, 264)); }, "FF A0 08 01 00 00"},
      {"jmp [rsp-8]", [](Asm& a) { a.jmp(mem(Reg::rsp, -8)); }, "FF 64 24 F8"},
      {"mov [rsp-0x18], r11", [](Asm& a) { a.mov(W::q, mem(Reg::rsp, -0x18), Reg::r11); }, "4C 89 5C 24 E8"},
      {"unbox", [](Asm& a) {
         // The 5-byte mov to EAX clears the upper half of RAX, so the jump through the full
         // register goes to exactly 0x1234.
         a.alu(Alu::add, W::q, Reg::rdi, 16);
         a.mov_imm32(Reg::rax, 0x1234);
         a.jmp(Reg::rax);
       }, "48 83 C7 10 B8 34 12 00 00 FF E0"},
      {"mov r10d, imm32", [](Asm& a) { a.mov_imm32(Reg::r10, 7); }, "41 BA 07 00 00 00"},
      {"far call", [](Asm& a) { a.far_call(0x1122334455667788); }, "49 BB 88 77 66 55 44 33 22 11 41 FF D3"},
      {"imt compare imm8", [](Asm& a) { a.alu(Alu::cmp, W::q, Reg::r10, 0x10); }, "49 83 FA 10"},
      {"imt compare imm32", [](Asm& a) { a.alu(Alu::cmp, W::q, Reg::r10, 0x1000); }, "49 81 FA 00 10 00 00"},
      {"imt compare r11", [](Asm& a) { a.alu(Alu::cmp, W::q, Reg::r10, Reg::r11); }, "4D 3B D3"},
      {"jmp [r11]", [](Asm& a) { a.jmp(mem(Reg::r11)); }, "41 FF 23"},
      {"jmp r11", [](Asm& a) { a.jmp(Reg::r11); }, "41 FF E3"},
      {"single step", [](Asm& a) {
         a.mov(W::q, Reg::r11, mem(Reg::r11));
         a.test(W::q, Reg::r11, Reg::r11);
         // The displacement 3 is the length of call r11 (41 FF D3), so a null pointer in R11 skips
         // just the call. Change the call's encoding and this number must change with it.
         a.jcc8(Cond::e, 3);
         a.call(Reg::r11);
       }, "4D 8B 1B 4D 85 DB 74 03 41 FF D3"},
      {"breakpoint site", [](Asm& a) {
         // A zero immediate still gets the full 6-byte mov with its four immediate bytes, not a
         // shorter xor.
         a.mov_imm32(Reg::r11, 0);
         a.call(mem(Reg::r11));
       }, "41 BB 00 00 00 00 41 FF 13"},
      {"class init test", [](Asm& a) {
         // Nothing in this 32-bit test needs a REX prefix, so the empty 40 appears only because it
         // is asked for here, directly before the instruction it belongs to.
         a.force_rex();
         a.test(W::d, mem(Reg::rdi, 53), 1);
       }, "40 F7 47 35 01 00 00 00"},
      {"card table add", [](Asm& a) {
         // The argument 1 sets REX.B, which merges with REX.W into 49. A RIP-relative operand has
         // no base register to extend, so the bit changes the bytes but not the meaning.
         a.force_rex(1);
         a.alu(Alu::add, W::q, Reg::rdx, rip(0));
       }, "49 03 15 00 00 00 00"},
      {"jump thunk", [](Asm& a) {
         a.force_rex(1);
         a.jmp(rip(0));
       }, "41 FF 25 00 00 00 00"},
      {"mark card", [](Asm& a) { a.mov(W::b, mem(Reg::rdx), 1); }, "C6 02 01"},
      {"check_this rdi", [](Asm& a) { a.alu(Alu::cmp, W::b, mem(Reg::rdi), Reg::rdi); }, "40 38 3F"},
      {"check_this r13", [](Asm& a) { a.alu(Alu::cmp, W::b, mem(Reg::r13), Reg::r13); }, "45 38 6D 00"},
      {"sete sil; movzx rsi, sil", [](Asm& a) {
         // Without a REX prefix, byte register number 6 means DH, so SIL needs the otherwise empty
         // 40. setcc writes just the low byte; the movzx clears the rest of RSI.
         a.setcc(Cond::e, Reg::rsi);
         a.movzx(W::q, Reg::rsi, W::b, Reg::rsi);
       }, "40 0F 94 C6 48 0F B6 F6"},
      {"mov byte [rax], sil", [](Asm& a) { a.mov(W::b, mem(Reg::rax), Reg::rsi); }, "40 88 30"},
      {"rcompare", [](Asm& a) {
         // The 67 prefix alters address size, and a register-to-register compare has no address,
         // so it only lengthens the instruction by a byte.
         a.addr32();
         a.sse(Sse::comiss, Xmm::xmm1, Xmm::xmm0);
       }, "67 0F 2F C8"},
      {"fcompare", [](Asm& a) { a.sse(Sse::comisd, Xmm::xmm1, Xmm::xmm0); }, "66 0F 2F C8"},
      {"cvtss2sd xmm8, xmm0", [](Asm& a) { a.sse(Sse::cvtss2sd, Xmm::xmm8, Xmm::xmm0); }, "F3 44 0F 5A C0"},
      {"zeroing localloc", [](Asm& a) {
         // rep stosq moves RDI up or down by the direction flag; cld must come first so that the
         // fill runs upwards.
         a.cld();
         a.rep_stosq();
       }, "FC F3 48 AB"},
      {"mfence", [](Asm& a) { a.mfence(); }, "0F AE F0"},
      {"tls get", [](Asm& a) { a.mov(W::q, Reg::rax, gs_abs32(0x60)); }, "65 48 8B 04 25 60 00 00 00"},
      {"push imm8", [](Asm& a) { a.push_imm(-1); }, "6A FF"},
      {"push imm32", [](Asm& a) { a.push_imm(0x1000); }, "68 00 10 00 00"},
      {"lock cmpxchg", [](Asm& a) { a.lock_cmpxchg(W::q, mem(Reg::rdi, 8), Reg::rsi); }, "F0 48 0F B1 77 08"},
  };
  for (const auto& c : cases) EXPECT_EQ(encode(c.emit), c.bytes) << c.what;
}

TEST(Encoder, FillsWithTheFixedNoOpPatterns) {
  // The index is the length in bytes. From 4 bytes on the patterns are built on lea of RBP or RSP
  // onto itself with displacement 0, which changes neither registers nor flags; 6 is the 5-byte
  // form plus 90.
  const char* fillers[] = {"",
                           "90",
                           "66 90",
                           "66 66 90",
                           "48 8D 6D 00",
                           "48 8D 64 24 00",
                           "48 8D 64 24 00 90",
                           "48 8D AD 00 00 00 00"};
  for (int n = 0; n <= 7; n++) EXPECT_EQ(encode([n](Asm& a) { a.nop_fill(n); }), fillers[n]) << n;
  // A length above 7 is split with the longest pattern first: 9 is 7 + 2.
  EXPECT_EQ(encode([](Asm& a) { a.nop_fill(9); }), "48 8D AD 00 00 00 00 66 90");

  // The 8-byte immediate of mov r64, imm64 lands on a multiple of 8 from the
  // origin: at (pos - origin + 2) % 8 == 5, three filler bytes.
  struct {
    // The 2 in the formula is the REX and opcode bytes ahead of the immediate. For origin 4 and
    // pos 4, (0 + 2) % 8 is 2, so 6 filler bytes are needed; for origin 0 and pos 6 the immediate
    // already lands on 8.
    size_t origin, pos, pad;
  } align[] = {{0, 3, 3}, {0, 6, 0}, {0, 7, 7}, {16, 19, 3}, {4, 4, 6}};
  for (const auto& c : align) {
    uint8_t buf[64] = {};
    // The third argument is the starting offset within buf, so a.pos counts from the buffer's
    // start and not from this first write.
    Asm a(buf, sizeof(buf), c.pos);
    a.align_imm64(c.origin);
    EXPECT_EQ(a.pos - c.pos, c.pad) << c.origin << " " << c.pos;
    // mov_imm64 returns the offset of the immediate itself, not of the instruction: from pos 3,
    // three filler bytes and two opcode bytes put it at 8.
    size_t imm = a.mov_imm64(Reg::r11, 0);
    EXPECT_EQ((imm - c.origin) % 8, 0u);
  }
}

TEST(Encoder, PicksTheShortBranchWhenTheTargetReaches) {
  struct {
    // Displacements count from the end of the branch, so the reach depends on its length: 2 bytes
    // for either short form, 5 for near jmp, 6 for near jcc. From 0 to 130 the near forms
    // therefore hold 125 (7D) and 124 (7C).
    size_t here, target;
    bool jump;
    const char* bytes;
  } cases[] = {
      {200, 80, true, "EB 86"},              // 120 back: displacement -122
      {200, 74, true, "EB 80"},              // 126 back: -128 still fits
      {200, 70, true, "E9 79 FF FF FF"},     // 130 back: rel32 -135
      {0, 129, true, "EB 7F"},               // 129 ahead: 127 after the 2 bytes
      {0, 130, true, "E9 7D 00 00 00"},
      {200, 80, false, "74 86"},
      {0, 130, false, "0F 84 7C 00 00 00"},
  };
  for (const auto& c : cases) {
    uint8_t buf[256];
    Asm a(buf, sizeof(buf), c.here);
    // Both calls return the offset where the branch begins, which the next check compares with the
    // starting position.
    size_t site = c.jump ? a.jmp_to(c.target) : a.jcc_to(Cond::e, c.target);
    EXPECT_EQ(site, c.here);
    EXPECT_EQ(hex(buf + c.here, a.pos - c.here), c.bytes) << c.here << " -> " << c.target;
  }
}

TEST(Encoder, WritesAtAnOffsetOfABufferThatMoves) {
  // Emit half, move the buffer (as the code buffer's growth does), emit the
  // rest: the bytes equal those of one emission into one buffer.
  auto emit_first = [](Asm& a) {
    a.push(Reg::rbp);
    a.mov(W::q, Reg::rbp, Reg::rsp);
  };
  auto emit_rest = [](Asm& a) {
    a.mov(W::q, Reg::rax, mem(Reg::r12, 0x12345));
    a.leave();
    a.ret();
  };
  std::string whole = encode([&](Asm& a) {
    emit_first(a);
    emit_rest(a);
  });

  // Four bytes are exactly push rbp (1) plus mov rbp, rsp (3), so the first half leaves the buffer
  // full and the rest cannot be written without the move.
  uint8_t* small = (uint8_t*)malloc(4);
  Asm a(small, 4);
  emit_first(a);
  EXPECT_EQ(a.pos, 4u);
  uint8_t* grown = (uint8_t*)malloc(64);
  memcpy(grown, small, a.pos);
  free(small);
  // The assembler keeps its place as an offset, so replacing the pointer and the size together is
  // enough; pos stays 4 and emission goes on behind the copied bytes.
  a.buf = grown;
  a.size = 64;
  emit_rest(a);
  EXPECT_EQ(hex(grown, a.pos), whole);
  free(grown);

  // An instruction that exactly fills the end of a buffer is written whole.
  uint8_t exact[3];
  // The 3-byte add leaves no room over, which pins the bounds check as "less than or equal" and
  // not "less than".
  Asm e(exact, sizeof(exact));
  e.alu(Alu::add, W::q, Reg::rax, Reg::rcx);
  EXPECT_EQ(hex(exact, e.pos), "48 03 C1");
}

TEST(EncoderDeathTest, StopsOnAFieldThatDoesNotFit) {
  struct {
    const char* what;
    std::function<void(Asm&)> emit;
    // EXPECT_DEATH searches the child's stderr for this as a regular expression, so it must be a
    // piece of the failing assertion's text. Rewording an assertion in the encoder breaks the
    // match even if it still fires.
    const char* condition;
  } cases[] = {
      {"displacement 2^31", [](Asm& a) { a.mov(W::q, Reg::rax, mem(Reg::rcx, 0x80000000LL)); }, "fits_i32"},
      {"displacement -2^31-1", [](Asm& a) { a.lea(W::q, Reg::rax, mem(Reg::rcx, -0x80000001LL)); }, "fits_i32"},
      {"absolute address above 2^31", [](Asm& a) { a.mov(W::q, Reg::rax, abs32(0x80000000LL)); }, "fits_i32"},
      {"64-bit immediate 2^31", [](Asm& a) { a.alu(Alu::add, W::q, Reg::rax, 0x80000000LL); }, "fits_i32"},
      {"32-bit immediate 2^32", [](Asm& a) { a.alu(Alu::add, W::d, Reg::rax, 0x100000000LL); }, "imm <="},
      {"8-bit immediate 256", [](Asm& a) { a.mov(W::b, mem(Reg::rax), 256); }, "imm <="},
      {"imul immediate", [](Asm& a) { a.imul(W::q, Reg::rax, Reg::rcx, -0x80000001LL); }, "fits_i32"},
      {"mov r32 immediate 2^32", [](Asm& a) { a.mov_imm32(Reg::rax, 0x100000000ULL); }, "UINT32_MAX"},
      {"push immediate", [](Asm& a) { a.push_imm(0x80000000LL); }, "fits_i32"},
      {"short branch 128", [](Asm& a) { a.jcc8(Cond::e, 128); }, "fits_i8"},
      {"short branch -129", [](Asm& a) { a.jmp8(-129); }, "fits_i8"},
      {"near branch 2^31", [](Asm& a) { a.jmp32(0x80000000LL); }, "fits_i32"},
      {"call -2^31-1", [](Asm& a) { a.call32(-0x80000001LL); }, "fits_i32"},
      {"shift count 256", [](Asm& a) { a.shift(Shift::shl, W::q, Reg::rax, 256); }, "count <= 255"},
      {"shuffle control 256", [](Asm& a) { a.sse(Sse::pshufd, Xmm::xmm0, Xmm::xmm1, 256); }, "imm <= 255"},
      {"index RSP", [](Asm& a) { a.mov(W::q, Reg::rax, mem(Reg::rcx, Reg::rsp, 1)); }, "m.index"},
      {"scale 3", [](Asm& a) { a.mov(W::q, Reg::rax, mem(Reg::rcx, Reg::rdx, 3)); }, "scale"},
      {"SSE form of another kind", [](Asm& a) { a.sse(Sse::movss_st, Xmm::xmm0, Xmm::xmm1); }, "info.kind == kind"},
      {"past the buffer's end", [](Asm& a) {
         // Shrinks the stated size, not the real 32-byte array, so the 3-byte add fails the check
         // before it could write outside real memory.
         a.size = 2;
         a.alu(Alu::add, W::q, Reg::rax, Reg::rcx);
       }, "n <= a.size - a.pos"},
  };
  for (const auto& c : cases) {
    uint8_t buf[32];
    EXPECT_DEATH(
        {
          Asm a(buf, sizeof(buf));
          c.emit(a);
        },
        c.condition)
        << c.what;
  }
}

}  // namespace
