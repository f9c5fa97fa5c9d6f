// The opcode table against ECMA-335 Partition III, the instruction readers,
// and the basic-block splitter on hand-written IL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "metadata/image/basic-blocks.h"
#include "metadata/image/opcodes.h"

namespace {

// ECMA-335 Partition III: encoding, name, total size with operands, flow.
// Written out independently of the opcode list so that the two check each
// other.
struct Standard {
  // Opcode bytes, with operands where the size depends on them. A switch needs its count: 1 + 4 +
  // 3 * 4 = 17 bytes. Other operands are left out and filled with zeros by the test.
  std::vector<uint8_t> bytes;
  const char* name;
  // Counts the prefix byte too, so ldftn is 2 + 4 = 6.
  int size;
  int flow;
};
const Standard kStandard[] = {
    {{0x00}, "nop", 1, VEXA_FLOW_NEXT},
    {{0x01}, "break", 1, VEXA_FLOW_ERROR},
    {{0x02}, "ldarg.0", 1, VEXA_FLOW_NEXT},
    {{0x0E}, "ldarg.s", 2, VEXA_FLOW_NEXT},
    {{0x12}, "ldloca.s", 2, VEXA_FLOW_NEXT},
    {{0x14}, "ldnull", 1, VEXA_FLOW_NEXT},
    {{0x15}, "ldc.i4.m1", 1, VEXA_FLOW_NEXT},
    {{0x1F}, "ldc.i4.s", 2, VEXA_FLOW_NEXT},
    {{0x20}, "ldc.i4", 5, VEXA_FLOW_NEXT},
    {{0x21}, "ldc.i8", 9, VEXA_FLOW_NEXT},
    {{0x22}, "ldc.r4", 5, VEXA_FLOW_NEXT},
    {{0x23}, "ldc.r8", 9, VEXA_FLOW_NEXT},
    {{0x25}, "dup", 1, VEXA_FLOW_NEXT},
    {{0x26}, "pop", 1, VEXA_FLOW_NEXT},
    {{0x27}, "jmp", 5, VEXA_FLOW_CALL},
    {{0x28}, "call", 5, VEXA_FLOW_CALL},
    {{0x29}, "calli", 5, VEXA_FLOW_CALL},
    {{0x2A}, "ret", 1, VEXA_FLOW_RETURN},
    {{0x2B}, "br.s", 2, VEXA_FLOW_BRANCH},
    {{0x2C}, "brfalse.s", 2, VEXA_FLOW_COND_BRANCH},
    {{0x37}, "blt.un.s", 2, VEXA_FLOW_COND_BRANCH},
    {{0x38}, "br", 5, VEXA_FLOW_BRANCH},
    {{0x39}, "brfalse", 5, VEXA_FLOW_COND_BRANCH},
    {{0x44}, "blt.un", 5, VEXA_FLOW_COND_BRANCH},
    {{0x45, 3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}, "switch", 17, VEXA_FLOW_COND_BRANCH},
    {{0x46}, "ldind.i1", 1, VEXA_FLOW_NEXT},
    {{0x58}, "add", 1, VEXA_FLOW_NEXT},
    {{0x6F}, "callvirt", 5, VEXA_FLOW_CALL},
    {{0x70}, "cpobj", 5, VEXA_FLOW_NEXT},
    {{0x72}, "ldstr", 5, VEXA_FLOW_NEXT},
    {{0x73}, "newobj", 5, VEXA_FLOW_CALL},
    {{0x74}, "castclass", 5, VEXA_FLOW_NEXT},
    {{0x7A}, "throw", 1, VEXA_FLOW_ERROR},
    {{0x7B}, "ldfld", 5, VEXA_FLOW_NEXT},
    {{0x8C}, "box", 5, VEXA_FLOW_NEXT},
    {{0x8D}, "newarr", 5, VEXA_FLOW_NEXT},
    {{0x8E}, "ldlen", 1, VEXA_FLOW_NEXT},
    {{0xA5}, "unbox.any", 5, VEXA_FLOW_NEXT},
    {{0xC2}, "refanyval", 5, VEXA_FLOW_NEXT},
    {{0xC6}, "mkrefany", 5, VEXA_FLOW_NEXT},
    {{0xD0}, "ldtoken", 5, VEXA_FLOW_NEXT},
    {{0xD1}, "conv.u2", 1, VEXA_FLOW_NEXT},
    {{0xDC}, "endfinally", 1, VEXA_FLOW_RETURN},
    {{0xDD}, "leave", 5, VEXA_FLOW_BRANCH},
    {{0xDE}, "leave.s", 2, VEXA_FLOW_BRANCH},
    {{0xDF}, "stind.i", 1, VEXA_FLOW_NEXT},
    {{0xE0}, "conv.u", 1, VEXA_FLOW_NEXT},
    {{0xFE, 0x00}, "arglist", 2, VEXA_FLOW_NEXT},
    {{0xFE, 0x01}, "ceq", 2, VEXA_FLOW_NEXT},
    {{0xFE, 0x06}, "ldftn", 6, VEXA_FLOW_NEXT},
    {{0xFE, 0x07}, "ldvirtftn", 6, VEXA_FLOW_NEXT},
    {{0xFE, 0x09}, "ldarg", 4, VEXA_FLOW_NEXT},
    {{0xFE, 0x0E}, "stloc", 4, VEXA_FLOW_NEXT},
    {{0xFE, 0x0F}, "localloc", 2, VEXA_FLOW_NEXT},
    {{0xFE, 0x11}, "endfilter", 2, VEXA_FLOW_RETURN},
    {{0xFE, 0x12}, "unaligned.", 3, VEXA_FLOW_META},
    {{0xFE, 0x13}, "volatile.", 2, VEXA_FLOW_META},
    {{0xFE, 0x14}, "tail.", 2, VEXA_FLOW_META},
    {{0xFE, 0x15}, "initobj", 6, VEXA_FLOW_NEXT},
    {{0xFE, 0x16}, "constrained.", 6, VEXA_FLOW_META},
    {{0xFE, 0x17}, "cpblk", 2, VEXA_FLOW_NEXT},
    {{0xFE, 0x18}, "initblk", 2, VEXA_FLOW_NEXT},
    {{0xFE, 0x19}, "no.", 3, VEXA_FLOW_META},
    {{0xFE, 0x1A}, "rethrow", 2, VEXA_FLOW_ERROR},
    {{0xFE, 0x1C}, "sizeof", 6, VEXA_FLOW_NEXT},
    {{0xFE, 0x1D}, "refanytype", 2, VEXA_FLOW_NEXT},
    {{0xFE, 0x1E}, "readonly.", 2, VEXA_FLOW_META},
    {{0xF0, 0x00}, "vexa_icall", 6, VEXA_FLOW_NEXT},
    {{0xF0, 0x05}, "vexa_retobj", 6, VEXA_FLOW_RETURN},
    {{0xF0, 0x18}, "vexa_calli_extra_arg", 6, VEXA_FLOW_CALL},
    {{0xF0, 0x1F}, "vexa_rethrow", 2, VEXA_FLOW_ERROR},
    {{0xF0, 0x23}, "vexa_remap_ovf_exc", 6, VEXA_FLOW_NEXT},
};

TEST(Opcodes, TableMatchesPartitionIII) {
  for (const Standard& s : kStandard) {
    std::vector<uint8_t> code = s.bytes;
    // Operand bytes must be present, or the readers would report a truncated instruction. The max
    // keeps the bytes already given.
    code.resize(std::max<size_t>(code.size(), (size_t)s.size), 0);
    const uint8_t* ip = code.data();
    int value = -1;
    EXPECT_EQ(vexa_opcode_value_and_size(&ip, code.data() + code.size(), &value), s.size) << s.name;
    ASSERT_GE(value, 0) << s.name;
    EXPECT_STREQ(vexa_opcode_name(value), s.name);
    EXPECT_EQ(vexa_opcodes[value].flow_type, s.flow) << s.name;
    // The value serves as the index into vexa_opcodes, so each entry has to carry its own
    // position.
    EXPECT_EQ(vexa_opcodes[value].opval, value);
    EXPECT_EQ(vexa_opcode_size(code.data(), code.data() + code.size()), s.size) << s.name;
  }
}

// One-byte opcodes take slots 0 to 0xFF, the 0xFE ones start at 0x100 and the 0xF0 ones at 0x125.
// So F0 23 lands on 0x125 + 0x23 = 0x148, and slot 0x149 after it is the terminator with an empty
// name.
TEST(Opcodes, NamesOfUnusedSlotsAndTheTerminator) {
  EXPECT_STREQ(vexa_opcode_name(0x24), "unused99");
  EXPECT_STREQ(vexa_opcode_name(0xF0), "unused41");
  EXPECT_STREQ(vexa_opcode_name(0x11B), "unused");
  EXPECT_STREQ(vexa_opcode_name(0x123), "illegal");
  EXPECT_STREQ(vexa_opcode_name(0x124), "endmac");
  EXPECT_STREQ(vexa_opcode_name(0x148), "vexa_remap_ovf_exc");
  EXPECT_EQ(vexa_opcodes[0x149].opval, 0x149);
  EXPECT_STREQ(vexa_opcode_name(0x149), "");
}

TEST(Opcodes, ValueReaderAndErrors) {
  const uint8_t ceq[] = {0xFE, 0x01};
  const uint8_t* ip = ceq;
  // FE 01 maps to 0x100 + 1.
  EXPECT_EQ(vexa_opcode_value(&ip, ceq + 2), 0x101);
  EXPECT_EQ(ip, ceq + 1);  // left on the last opcode byte
  const uint8_t icall[] = {0xF0, 0x00};
  ip = icall;
  EXPECT_EQ(vexa_opcode_value(&ip, icall + 2), 0x125);
  // The reader moves the pointer, so it is set back before the next call.
  ip = ceq;
  EXPECT_EQ(vexa_opcode_value(&ip, ceq + 1), -1);  // prefix as last byte
  EXPECT_EQ(vexa_opcode_value(&ip, ceq), -1);

  int value;
  // 0x125 + 0x30 = 0x155, beyond the last slot at 0x149.
  const uint8_t big_runtime[] = {0xF0, 0x30};  // 0x155: past the table
  ip = big_runtime;
  EXPECT_EQ(vexa_opcode_value_and_size(&ip, big_runtime + 2, &value), -1);
  const uint8_t short_operand[] = {0x20, 1, 2};  // ldc.i4 needs four bytes
  EXPECT_EQ(vexa_opcode_size(short_operand, short_operand + 3), -1);
  // The count is 0x3FFFFFFF. In 32 bits, 5 + 4 * count wraps round to 1, which would pass for a
  // one-byte instruction that fits the buffer.
  const uint8_t huge_switch[] = {0x45, 0xFF, 0xFF, 0xFF, 0x3F};
  EXPECT_EQ(vexa_opcode_size(huge_switch, huge_switch + 5), -1);
}

// Copies the printed text into a string so that the allocated buffer can be freed here.
std::string dump(VexaSimpleBasicBlock* first) {
  char* text = vexa_basic_block_print(first);
  std::string out = text;
  vexaeg_g_free(text);
  return out;
}

struct SplitCase {
  const char* name;
  std::vector<uint8_t> il;
  std::vector<VexaExceptionClause> clauses;
  const char* expected;  // dump, or the error text
};

// Runs the splitter on a header that borrows the code and clauses of the case, and returns either
// the dump of the blocks or the shortened error text. It also checks the error state itself: clear
// when blocks come back, not verifiable when none do. Both tests below rely on that.
std::string split(const SplitCase& c) {
  VexaMethodHeader header{};
  header.code = c.il.data();
  header.code_size = (uint32_t)c.il.size();
  header.num_clauses = (uint32_t)c.clauses.size();
  header.clauses = const_cast<VexaExceptionClause*>(c.clauses.data());
  VexaError error;
  error_init(&error);
  VexaSimpleBasicBlock* bb = vexa_basic_block_split(nullptr, &error, &header);
  std::string out;
  if (bb) {
    EXPECT_TRUE(is_ok(&error));
    out = dump(bb);
    vexa_basic_block_free(bb);
  } else {
    EXPECT_EQ(error.error_code, VEXA_ERROR_NOT_VERIFIABLE);
    // The message proper, without the names the long form appends.
    out = vexa_error_get_message(&error);
    // Without an " assembly:" part, find gives npos and substr keeps the whole message.
    out = out.substr(0, out.find(" assembly:"));
    vexa_error_cleanup(&error);
  }
  return out;
}

// A filter offset matters with the filter flag; the other cases leave it at 0.
VexaExceptionClause clause(uint32_t flags, uint32_t try_offset, uint32_t try_len, uint32_t handler_offset,
                           uint32_t handler_len, uint32_t filter = 0) {
  VexaExceptionClause c{};
  c.flags = flags;
  c.try_offset = try_offset;
  c.try_len = try_len;
  c.handler_offset = handler_offset;
  c.handler_len = handler_len;
  c.data.filter_offset = filter;
  return c;
}

TEST(BasicBlocks, GoldenSplits) {
  // A dump line gives start and exclusive end, live or dead, then the successors. Branch offsets
  // count from the next instruction: br.s +1 at 0 ends at 2 and goes to 3, so the nop at 2 is dead
  // yet keeps its edge to 3. A backward branch can cut a block already begun: br.s -3 ending at 4
  // splits at 1. Two equal switch targets give one edge. Handler and filter starts count as live
  // although no branch leads there. Targets in error texts are hexadecimal: 2 - 16 = -14 prints as
  // fffffff2.
  const SplitCase cases[] = {
      {"single ret", {0x2A}, {}, "0-1 live\n"},
      {"dead code after br",
       {0x2B, 0x01, 0x00, 0x2A},  // br.s +1; nop; ret
       {},
       "0-2 live -> 3\n2-3 dead -> 3\n3-4 live\n"},
      {"fall-through after a conditional branch",
       {0x16, 0x2C, 0x01, 0x00, 0x2A},  // ldc.i4.0; brfalse.s +1; nop; ret
       {},
       "0-3 live -> 3 4\n3-4 live -> 4\n4-5 live\n"},
      {"backward branch into the current block",
       {0x00, 0x00, 0x2B, 0xFD, 0x2A},  // nop; nop; br.s -3 (to 1); ret
       {},
       "0-1 live -> 1\n1-4 live -> 1\n4-5 dead\n"},
      {"switch with a duplicate target",
       {0x16, 0x45, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0x00, 0x00, 0x2A},
       {},
       "0-14 live -> 14 15\n14-15 live -> 15\n15-17 live\n"},
      {"switch with three targets",
       {0x16, 0x45, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0x00, 0x00, 0x00, 0x2A},
       {},
       "0-18 live -> 18 19 20\n18-19 live -> 19\n19-20 live -> 20\n20-22 live\n"},
      {"handler reached only by the exception",
       {0x00, 0xDE, 0x03, 0x26, 0xDE, 0x00, 0x2A},  // try { nop; leave.s 6 } catch { pop; leave.s 6 } ret
       {clause(0, 0, 3, 3, 3)},
       "0-3 live -> 6\n3-6 live -> 6\n6-7 live\n"},
      {"filter block is live",
       {0x00, 0xDE, 0x07, 0x26, 0x17, 0xFE, 0x11, 0x26, 0xDE, 0x00, 0x2A},
       {clause(VEXA_EXCEPTION_CLAUSE_FILTER, 0, 3, 7, 3, 3)},
       "0-3 live -> 10\n3-7 live\n7-10 live -> 10\n10-11 live\n"},
      {"branch target outside the method", {0x2B, 0x10, 0x2A}, {}, "Invalid instruction target 12"},
      {"backward target before the method", {0x2B, 0xF0, 0x2A}, {}, "Invalid instruction target fffffff2"},
      {"truncated last instruction", {0x00, 0x20, 0x01}, {}, "Invalid instruction 20"},
      {"switch target outside", {0x45, 1, 0, 0, 0, 9, 0, 0, 0, 0x2A}, {}, "Invalid switch instruction 0"},
      {"opcode past the table", {0xF0, 0x40, 0x2A}, {}, "Invalid instruction f0"},
      {"try start outside the code", {0x2A}, {clause(0, 5, 1, 0, 1)}, "Invalid instruction target 5"},
  };
  for (const SplitCase& c : cases)
    EXPECT_EQ(split(c), c.expected) << c.name;
}

TEST(BasicBlocks, RandomBytesGiveBlocksOrAnError) {
  // The fixed seed makes each run produce the same inputs, so a failing round can be repeated. The
  // unsigned arithmetic wraps by design.
  uint32_t state = 12345;
  for (int round = 0; round < 3000; round++) {
    // Lengths cycle from 1 to 40, so the code is not empty.
    std::vector<uint8_t> il(1 + round % 40);
    for (uint8_t& b : il) {
      state = state * 1103515245 + 12345;
      // Takes bits 16 to 23, because the low bits of such a generator repeat with short periods.
      b = (uint8_t)(state >> 16);
    }
    std::vector<VexaExceptionClause> clauses;
    if (round % 3 == 0) {
      state = state * 1103515245 + 12345;
      // Flags are 0 or 1, a typed catch or a filter. Offsets reach 49 and lengths 9, so ranges may
      // lie inside the code, straddle its end or start past it.
      clauses.push_back(clause(state & 1, state % 50, (state >> 8) % 10, (state >> 12) % 50, (state >> 16) % 10,
                               (state >> 20) % 50));
    }
    SplitCase c{"random", il, clauses, ""};
    // The expected text stays unused here; the checks inside split do most of the work, and the
    // line below adds that some text came back.
    std::string out = split(c);
    EXPECT_FALSE(out.empty());
  }
}

}  // namespace
