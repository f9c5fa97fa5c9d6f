// Unwind programs: the encoding of known lists byte for byte, a round trip
// of random op lists (encoded with and without the mark-location extension)
// checked at every IP against a direct simulation of the list, the epilog
// and failure cases of the unwinder, and the program cache.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "eglib/glib.h"
#include "mini/unwind/unwind.h"

namespace {

// Op lists built through Ops are encoded to bytes, which are either compared with hand-worked
// encodings or run through vexa_unwind_frame on made-up registers and stack memory, so no machine
// code executes here. The random test gives one list to both the encoder and simulate(), which
// reads the ops directly; an encoding or decoding error then shows as a different CFA, slot
// address or register value. The order of the add() calls is the order of the program, and each op
// takes effect at its own code offset. The cache tests use raw bytes and compare the indices
// handed back.
constexpr uint16_t RAX = 0, RBX = 3, RSP = 4, RBP = 5, R12 = 12, R15 = 15, RA = VEXA_UNWIND_IP_REG;

// Owns the list and frees it on destruction, so pass it by reference: a copy would free the same
// cells a second time.
struct Ops {
  GSList* head = nullptr;  // of VexaUnwindOp
  ~Ops() { vexa_unwind_ops_free(head); }
  Ops& add(uint8_t op, uint16_t reg, int32_t val, uint32_t when) {
    vexa_unwind_ops_append(&head, vexa_unwind_op_new(op, reg, val, when));
    return *this;
  }
  // Copies the encoder's heap buffer into a vector and frees it, so callers have nothing to
  // release.
  std::vector<uint8_t> encode(bool extensions = true) const {
    uint32_t len = 0;
    uint8_t* p = vexa_unwind_ops_encode_full(head, &len, extensions);
    std::vector<uint8_t> out(p, p + len);
    vexaeg_g_free(p);
    return out;
  }
};

// RSP is hardware register 4 but DWARF register 7, hence 0C 07 08. Save offsets are divided by -8:
// RA (16) at -8 gives 90 01, RBP (DWARF 6) at -16 gives 86 02. Advances are deltas from the
// previous op: 0x41 moves by 1, 0x43 by 4 - 1 = 3.
TEST(UnwindEncode, StubPrologBytes) {
  Ops ops;
  ops.add(DW_CFA_def_cfa, RSP, 8, 0)
      .add(DW_CFA_offset, RA, -8, 0)
      .add(DW_CFA_def_cfa_offset, 0, 16, 1)
      .add(DW_CFA_offset, RBP, -16, 1)
      .add(DW_CFA_def_cfa_register, RBP, 0, 4);
  EXPECT_EQ(ops.encode(),
            (std::vector<uint8_t>{0x0C, 0x07, 0x08, 0x90, 0x01, 0x41, 0x0E, 0x10, 0x86, 0x02, 0x43, 0x0D, 0x06}));
}

// One delta for each advance form: 31 sits in the low bits of the opcode (0x40 + 31 = 0x5f), 40
// takes a one-byte operand, and 300 = 0x012c and 70000 = 0x11170 take two and four little-endian
// bytes. 40 would still fit the opcode's six bits, yet the one-byte form is expected.
TEST(UnwindEncode, AdvanceSizes) {
  struct Case {
    uint32_t delta;
    std::vector<uint8_t> advance;
  } cases[] = {{31, {0x5f}}, {40, {0x02, 0x28}}, {300, {0x03, 0x2c, 0x01}}, {70000, {0x04, 0x70, 0x11, 0x01, 0x00}}};
  for (const Case& c : cases) {
    Ops ops;
    ops.add(DW_CFA_def_cfa_offset, 0, 16, c.delta);
    std::vector<uint8_t> expect = c.advance;
    expect.insert(expect.end(), {0x0E, 0x10});
    EXPECT_EQ(ops.encode(), expect) << c.delta;
  }
}

// The mark at 20 is written as a bare 1C with no advance before it, because its location comes
// from the epilog start passed at unwind time. The next op still advances from the mark: 21 - 20 =
// 1, or 0x41. Without extensions the gap from 1 to 20 is spelled out as 0x40 + 19 = 0x53.
TEST(UnwindEncode, MarkLocationWithAndWithoutExtensions) {
  Ops ops;
  ops.add(DW_CFA_def_cfa, RSP, 8, 0)
      .add(DW_CFA_def_cfa_offset, 0, 16, 1)
      .add(DW_CFA_vexa_mark_location, 0, 0, 20)
      .add(DW_CFA_def_cfa_offset, 0, 8, 21);
  EXPECT_EQ(ops.encode(true), (std::vector<uint8_t>{0x0C, 0x07, 0x08, 0x41, 0x0E, 0x10, 0x1C, 0x41, 0x0E, 0x08}));
  // A standard consumer gets an explicit advance to the epilog start instead.
  EXPECT_EQ(ops.encode(false), (std::vector<uint8_t>{0x0C, 0x07, 0x08, 0x41, 0x0E, 0x10, 0x53, 0x41, 0x0E, 0x08}));
}

TEST(UnwindEncode, RegisterMapAndCie) {
  // Indexed by hardware number. The two numberings differ for 1, 2 and 4 to 7 and agree elsewhere;
  // both directions are checked so the maps stay inverse.
  const int dwarf[17] = {0, 2, 1, 3, 7, 6, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  for (int hw = 0; hw < 17; hw++) {
    EXPECT_EQ(vexa_hw_reg_to_dwarf_reg(hw), dwarf[hw]);
    EXPECT_EQ(vexa_dwarf_reg_to_hw_reg(dwarf[hw]), hw);
  }
  Ops cie;
  cie.head = vexa_unwind_get_cie_program();
  EXPECT_EQ(cie.encode(), (std::vector<uint8_t>{0x0C, 0x07, 0x08, 0x90, 0x01}));
}

// ---- Round trip against a direct simulation ----

struct Rule {
  bool saved = false;
  int32_t offset = 0;
};
struct SimState {
  Rule regs[17];
  int cfa_reg = -1;
  int32_t cfa_offset = 0;
};

// The state at ip: the ops whose location (the mark resets it to its own)
// does not lie beyond ip, applied in order.
SimState simulate(const GSList* ops, uint32_t ip) {
  // One slot for the remembered state, so a second remember before a restore would overwrite the
  // first; random_ops emits a single pair.
  SimState s, saved;
  uint32_t loc = 0;
  for (const GSList* cell = ops; cell; cell = cell->next) {
    auto* op = static_cast<const VexaUnwindOp*>(cell->data);
    // The running maximum keeps the location from moving backwards between ordinary ops.
    loc = op->op == DW_CFA_vexa_mark_location ? op->when : std::max(loc, op->when);
    // Stops at the first op beyond ip instead of skipping it, as a reader of a sequential unwind
    // program does. An op located exactly at ip is applied.
    if (loc > ip)
      break;
    switch (op->op) {
      case DW_CFA_def_cfa: s.cfa_reg = op->reg; s.cfa_offset = op->val; break;
      case DW_CFA_def_cfa_register: s.cfa_reg = op->reg; break;
      case DW_CFA_def_cfa_offset: s.cfa_offset = op->val; break;
      case DW_CFA_offset: s.regs[op->reg] = {true, op->val}; break;
      // The stale offset stays behind, so offset has meaning only while saved is true.
      case DW_CFA_same_value: s.regs[op->reg].saved = false; break;
      case DW_CFA_remember_state: saved = s; break;
      case DW_CFA_restore_state: s = saved; break;
      default: break;
    }
  }
  return s;
}

// A random frame description: a prolog that moves the CFA and saves
// registers, a body, an epilog behind a mark that restores them, and the
// restore of the body's state after the return.
void random_ops(Ops& ops, std::mt19937& rng, uint32_t& epilog, uint32_t& code_size) {
  uint32_t when = 0;
  // Mostly steps of 0 to 5, sometimes up to 399, to mix short and long advances. A step of 0 puts
  // several ops at the same IP.
  auto step = [&] { return when += (uint32_t)(rng() % 4 == 0 ? rng() % 400 : rng() % 6); };
  ops.add(DW_CFA_def_cfa, RSP, 8, 0).add(DW_CFA_offset, RA, -8, 0);
  int32_t cfa = 8;
  bool fp = rng() % 2;
  std::vector<uint16_t> saved;
  int pushes = (int)(rng() % 6);
  for (int i = 0; i < pushes; i++) {
    cfa += 8;
    uint16_t reg = (uint16_t)(rng() % 16);
    // RSP is a base register for the CFA and gets no saved slot. Registers may repeat; the later
    // offset then replaces the earlier one.
    if (reg == RSP)
      reg = RBX;
    // The first push makes the CFA offset 16 and saves at CFA-16, the next 24 and CFA-24. The
    // second add reads when after step() has moved it, since C++17 evaluates the chain left to
    // right, so both ops share one IP.
    ops.add(DW_CFA_def_cfa_offset, 0, cfa, step()).add(DW_CFA_offset, reg, -cfa, when);
    saved.push_back(reg);
  }
  // With a frame pointer the CFA offset is kept and only its base changes; otherwise half the
  // lists grow the frame by up to 39 more words.
  if (fp)
    ops.add(DW_CFA_def_cfa_register, RBP, 0, step());
  else if (rng() % 2)
    ops.add(DW_CFA_def_cfa_offset, 0, cfa += 8 * (int32_t)(rng() % 40), step());
  step();
  epilog = step();
  ops.add(DW_CFA_vexa_mark_location, 0, 0, epilog).add(DW_CFA_remember_state, 0, 0, epilog);
  for (uint16_t reg : saved)
    ops.add(DW_CFA_same_value, reg, 0, step());
  ops.add(DW_CFA_def_cfa, RSP, 8, step());
  ops.add(DW_CFA_restore_state, 0, 0, step());
  // The extra 1 puts the code end past the last op, so the loop over IPs also reaches the restored
  // body state.
  code_size = step() + 1 + (uint32_t)(rng() % 20);
}

TEST(UnwindFrame, RandomProgramsMatchDirectSimulation) {
  std::mt19937 rng(122);
  std::vector<uint64_t> stack(1024);
  // A different value in each word, so a load from the wrong slot cannot match by chance.
  for (size_t i = 0; i < stack.size(); i++)
    stack[i] = 0x5000000000000000ull + i;
  // Starting mid-buffer leaves room on both sides: CFA offsets reach at most 8 + 40 + 312 = 360
  // bytes.
  uint8_t* stack_mid = (uint8_t*)(stack.data() + 512);
  for (int round = 0; round < 200; round++) {
    Ops ops;
    uint32_t epilog = 0, code_size = 0;
    random_ops(ops, rng, epilog, code_size);
    std::vector<uint8_t> code(code_size);
    uint8_t* epilog_start = code.data() + epilog;
    for (bool extensions : {true, false}) {
      std::vector<uint8_t> program = ops.encode(extensions);
      for (uint32_t ip = 0; ip < code_size; ip++) {
        uint64_t regs[17];
        for (int r = 0; r < 17; r++)
          regs[r] = r == RSP || r == RBP ? (uint64_t)(uintptr_t)stack_mid - 8 * (uint64_t)r : 0x1000 + r;
        uint64_t before[17];
        // The unwinder updates regs in place, while the expected CFA and unsaved registers depend
        // on the values going in.
        memcpy(before, regs, sizeof regs);
        uint64_t* locations[17];
        uint8_t* cfa = nullptr;
        ASSERT_TRUE(vexa_unwind_frame(program.data(), (uint32_t)program.size(), code.data(),
                                      code.data() + code_size, code.data() + ip, extensions ? &epilog_start : nullptr,
                                      regs, 17, locations, 17, &cfa))
            << "round " << round << " ip " << ip;
        SimState s = simulate(ops.head, ip);
        uint8_t* expect_cfa = (uint8_t*)(uintptr_t)(before[s.cfa_reg] + (uint64_t)(int64_t)s.cfa_offset);
        ASSERT_EQ(cfa, expect_cfa) << "round " << round << " ip " << ip << (extensions ? "" : " (no extensions)");
        for (int r = 0; r < 17; r++) {
          // A register without a save rule must report a null location and keep its incoming
          // value.
          uint64_t* at = s.regs[r].saved ? (uint64_t*)(expect_cfa + s.regs[r].offset) : nullptr;
          ASSERT_EQ(locations[r], at) << "round " << round << " ip " << ip << " register " << r;
          ASSERT_EQ(regs[r], at ? *at : before[r]) << "round " << round << " ip " << ip << " register " << r;
        }
      }
    }
  }
}

// The list puts the mark at 2, but the call places the epilog at code + 40, so the ops at 3 land
// at code + 41. At 20 and 40 RBX is still loaded from its slot; at 41 it keeps the live 0x3333.
TEST(UnwindFrame, EpilogOpsApplyOnlyInsideTheEpilog) {
  Ops ops;
  ops.add(DW_CFA_def_cfa, RSP, 8, 0)
      .add(DW_CFA_offset, RA, -8, 0)
      .add(DW_CFA_def_cfa_offset, 0, 16, 1)
      .add(DW_CFA_offset, RBX, -16, 1)
      .add(DW_CFA_vexa_mark_location, 0, 0, 2)  // the location is the given epilog start
      .add(DW_CFA_same_value, RBX, 0, 3)
      .add(DW_CFA_def_cfa_offset, 0, 8, 3);
  std::vector<uint8_t> program = ops.encode();
  uint8_t code[64] = {};
  uint64_t frame[2] = {0xbbbb, 0xaaaa};  // saved RBX, return address
  uint8_t* epilog_start = code + 40;
  struct Case {
    int ip;
    uint64_t rbx;
  } cases[] = {{20, 0xbbbb}, {40, 0xbbbb}, {41, 0x3333}};
  for (const Case& c : cases) {
    uint64_t regs[17] = {};
    regs[RBX] = 0x3333;
    // By offset 41 the pop has moved RSP up one word. Both forms give the same CFA, frame + 16
    // bytes, so the return address is read from frame[1] each time.
    regs[RSP] = (uint64_t)(uintptr_t)(c.ip <= 40 ? frame : frame + 1);
    uint8_t* cfa;
    ASSERT_TRUE(vexa_unwind_frame(program.data(), (uint32_t)program.size(), code, code + 64, code + c.ip,
                                  &epilog_start, regs, 17, nullptr, 0, &cfa));
    EXPECT_EQ(regs[RBX], c.rbx) << c.ip;
    EXPECT_EQ(regs[RA], 0xaaaau) << c.ip;
  }
}

// The IP is code + 5. The first program advances by 10 (0x4a) before its CFA rule, so it ends with
// no CFA register and a message of its own; the others fail while being decoded.
TEST(UnwindFrame, Failures) {
  uint8_t code[32] = {};
  uint64_t regs[17] = {};
  uint8_t* cfa;
  struct Case {
    const char* name;
    std::vector<uint8_t> program;
  } cases[] = {
      {"CFA rule only after the IP", {0x4a, 0x0C, 0x07, 0x08}},
      {"mark without an epilog start", {0x0C, 0x07, 0x08, 0x1C}},
      {"restore without remember", {0x0C, 0x07, 0x08, 0x0B}},
      {"two remembers", {0x0C, 0x07, 0x08, 0x0A, 0x0A}},
      {"DW_CFA_restore", {0x0C, 0x07, 0x08, 0xC3}},
      {"unknown op", {0x0C, 0x07, 0x08, 0x2F}},
      {"truncated operand", {0x0C, 0x07}},
  };
  for (const Case& c : cases) {
    // Captured afresh per case, so an earlier message cannot satisfy a later check.
    testing::internal::CaptureStderr();
    bool ok = vexa_unwind_frame(c.program.data(), (uint32_t)c.program.size(), code, code + 32, code + 5, nullptr, regs,
                                17, nullptr, 0, &cfa);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok) << c.name;
    EXPECT_NE(err.find(std::string(c.name) == "CFA rule only after the IP" ? "Unset cfa_reg" : "Unwind failure"),
              std::string::npos)
        << c.name << ": " << err;
  }
}

TEST(UnwindCache, EqualProgramsShareAnEntry) {
  vexa_unwind_init();
  std::vector<std::vector<uint8_t>> programs;
  std::vector<uint32_t> indices;
  for (int i = 0; i < 40; i++) {
    // The programs differ in a single byte, 0x10 + i, so telling them apart takes a comparison of
    // the full contents.
    programs.push_back({0x0C, 0x07, 0x08, 0x41, 0x0E, (uint8_t)(0x10 + i), 0xAB, 0xCD});
    indices.push_back(vexa_cache_unwind_info(programs.back().data(), (uint32_t)programs.back().size()));
  }
  for (int i = 0; i < 40; i++) {
    std::vector<uint8_t> copy = programs[(size_t)i];
    // The bytes now sit at another address, so getting the old index back shows that lookup goes
    // by content, not by pointer.
    EXPECT_EQ(vexa_cache_unwind_info(copy.data(), (uint32_t)copy.size()), indices[(size_t)i]);
    for (int j = 0; j < i; j++)
      EXPECT_NE(indices[(size_t)i], indices[(size_t)j]);
    uint32_t len = 0;
    const uint8_t* bytes = vexa_get_cached_unwind_info(indices[(size_t)i], &len);
    copy.assign(8, 0);  // the cache keeps its own copy
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + len), programs[(size_t)i]);
  }
}

}  // namespace
