// Debug output: block-set printing, the code listing's format, and the
// applying of a patch record.
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "eglib/glib.h"
#include "mini/amd64/arch-services.h"
#include "mini/ir/debug-output.h"
#include "mini/ir/ir.h"
#include "utils/string-join.h"

namespace {

// The print handler is a plain function without a context argument, so the captured text has to be
// global.
std::string printed;
void capture(const char* text) { printed += text; }

// Redirects printing for the lifetime of the object. The handler is installed by the member
// initialiser, before the constructor body empties the buffer, and the destructor puts the
// previous one back.
struct PrintCapture {
  GPrintFunc previous = vexaeg_set_print_handler(capture);
  PrintCapture() { printed.clear(); }
  ~PrintCapture() { vexaeg_set_print_handler(previous); }
};

TEST(DebugOutput, BlockSetsPrintByBlockNumber) {
  VexaBasicBlock blocks[4] = {};
  VexaBasicBlock* by_index[4];
  for (int i = 0; i < 4; i++) {
    // Numbers differ from indices, so printing the bit's index instead of the block's number would
    // show up.
    blocks[i].block_number = 10 + i;
    by_index[i] = &blocks[i];
  }
  VexaCompile cfg{};
  cfg.bblocks = by_index;
  cfg.num_bblocks = 3;  // bit 3 lies beyond the blocks and is not printed
  VexaBitSet* set = vexa_bitset_new(64, 0);
  struct {
    std::vector<uint32_t> bits;
    const char* name;
    // An index, not a block number: 2 puts BB12 in brackets, while 5 matches no set bit and
    // brackets nothing.
    uint32_t current;
    const char* expected;
  } cases[] = {
      {{}, "dom", 0, "dom:\n"},
      {{0, 2, 3}, "df", 2, "df: BB10 [BB12]\n"},
      {{1}, nullptr, 5, " BB11\n"},
  };
  for (const auto& c : cases) {
    vexa_bitset_clear_all(set);
    for (uint32_t b : c.bits) vexa_bitset_set(set, b);
    PrintCapture out;
    vexa_blockset_print(&cfg, set, c.name, c.current);
    EXPECT_EQ(printed, c.expected);
  }
  vexa_bitset_free(set);
}

TEST(DebugOutput, CodeListingHasALabelAndByteLinesOf64) {
  // One byte more than a full line, so a second .byte line must begin. Values reach 192, which
  // would print as negative if bytes were taken as signed.
  std::vector<uint8_t> code(65);
  for (size_t i = 0; i < code.size(); i++) code[i] = (uint8_t)(i * 3);
  // The leading digit and the dot both become underscores in the label, giving _a_b.
  char* path = vexa_write_code_listing(code.data(), (int)code.size(), "0a.b");
  ASSERT_NE(path, nullptr);
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The caller owns both the file and the path string, so it deletes one and frees the other.
  unlink(path);
  vexaeg_g_free(path);

  std::string expected = "_a_b:\n\n.byte 0";
  for (int i = 1; i < 64; i++) expected += string_join(",", std::to_string(i * 3 % 256));
  expected += string_join("\n.byte ", std::to_string(64 * 3 % 256), "\n");
  EXPECT_EQ(text, expected);
}

TEST(DebugOutput, PatchRecordsRetargetTheirInstruction) {
  std::vector<uint8_t> code(64, 0x90);
  code[16] = 0xE8;  // call rel32 to be pointed at offset 40
  VexaJumpInfo ji{};
  ji.ip.i = 16;
  ji.type = VEXA_PATCH_INFO_BB;
  vexa_arch_patch_code_new(nullptr, code.data(), &ji, code.data() + 40);
  int32_t disp;
  memcpy(&disp, &code[17], 4);
  // A rel32 counts from the end of the five-byte call, 16 + 5 = 21, so the stored value is 19.
  EXPECT_EQ(disp, 40 - 21);
}

// The target lies 4 GiB away, beyond the 2 GiB reach of a signed 32-bit displacement. Death tests
// match standard error, so the handler sends the text there; it is set in the child process and
// leaves the parent's handler alone.
TEST(DebugOutputDeathTest, AnUnreachableCallNamesItsTarget) {
  std::vector<uint8_t> code(16, 0x90);
  code[0] = 0xE8;
  VexaJumpInfo ji{};
  ji.type = VEXA_PATCH_INFO_JIT_ICALL_ID;
  ji.data.index = 3;
  // The names go to standard output; the retargeting then stops the process.
  EXPECT_EXIT(
      {
        vexaeg_set_print_handler([](const char* t) { fputs(t, stderr); });
        vexa_arch_patch_code_new(nullptr, code.data(), &ji, code.data() + 0x100000000LL);
      },
      ::testing::KilledBySignal(SIGABRT), "TYPE: 6\n(.|\n)*offset == \\(gint32\\)offset");
}

}  // namespace
