// The encoder against the GNU tools: every sweep case is encoded into its own
// 16-byte slot; the assembler must turn the case's text into the same bytes,
// and the disassembler must read our bytes back as the same text. One run of
// each tool covers the whole sweep.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/mini/amd64/encoder-sweep.h"

namespace {

// Encodes the sweep into one image of fixed-size slots and compares it with the GNU tools in both
// directions. The cases are encoded first, because their texts depend on the encoded lengths; then
// one assembler source and one raw image are written to a temporary directory, each tool runs
// once, and both results are walked slot by slot. A case's index fixes its address in both images,
// so a wrong length in one case does not shift the ones after it.
constexpr size_t kSlot = 16;

struct TempDir {
  std::string path;
  TempDir() {
    // mkdtemp overwrites the X characters in place, so this has to be a writable array and not a
    // literal.
    char templ[] = "/tmp/vexa-sweep-XXXXXX";
    path = mkdtemp(templ) ? templ : "";
  }
  ~TempDir() {
    // Runs on early returns from failed assertions too. The negation consumes the result of
    // system, which a bare cast to void may not silence.
    if (!path.empty()) (void)!system(("rm -rf " + path).c_str());
  }
  std::string file(const char* name) const { return path + "/" + name; }
};

std::vector<uint8_t> read_file(const std::string& path) {
  // A file that cannot be opened gives an empty vector, which the callers see as a size mismatch
  // or an empty message.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string hex_bytes(const uint8_t* p, size_t n) {
  std::string s;
  // Room for two digits, the blank and the terminator.
  char b[4];
  for (size_t i = 0; i < n; i++) {
    snprintf(b, sizeof(b), "%02x ", p[i]);
    s += b;
  }
  return s;
}

// Collapses runs of blanks and drops the disassembler's "# address" comments.
std::string normalize(std::string t) {
  size_t hash = t.find('#');
  if (hash != std::string::npos) t.erase(hash);
  std::string out;
  bool blank = false;
  for (char ch : t) {
    if (ch == ' ' || ch == '\t') {
      blank = true;
      continue;
    }
    // A blank is written just before the next visible character, so leading and trailing ones
    // vanish: "lea    rax,[rip+0x1]   # 0x8" becomes "lea rax,[rip+0x1]".
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += ch;
  }
  return out;
}

// Instruction texts of a disassembly listing by address.
std::map<size_t, std::string> parse_listing(const std::string& path) {
  std::map<size_t, std::string> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    size_t colon = line.find(":\t");
    if (colon == std::string::npos) continue;
    // An instruction line is address, ":\t", hex bytes, tab, text. The search starts after the
    // first tab to find the one before the text.
    size_t second_tab = line.find('\t', colon + 2);
    if (second_tab == std::string::npos) continue;  // continuation of a long instruction's bytes
    out[std::stoul(line.substr(0, colon), nullptr, 16)] = normalize(line.substr(second_tab + 1));
  }
  return out;
}

TEST(EncoderSweep, AgreesWithGnuAssemblerAndDisassembler) {
  if (system("as --version >/dev/null 2>&1 && objdump --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "binutils not installed";
  std::vector<sweep::Case> cases = sweep::all_cases();
  // The filler equals the fill byte of the .org directives, so unused slot tails match and whole
  // slots can be compared.
  std::vector<uint8_t> ours(cases.size() * kSlot, 0xCC);
  std::vector<size_t> lengths;
  for (size_t i = 0; i < cases.size(); i++) {
    // The encoder starts at the slot's own offset, so its final position minus that offset is the
    // length.
    amd64::Asm a(ours.data(), ours.size(), i * kSlot);
    sweep::encode(a, cases[i]);
    lengths.push_back(a.pos - i * kSlot);
    ASSERT_LE(lengths.back(), kSlot) << i;
  }

  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  {
    // The inner scope closes both streams, which flushes them before the tools read the files.
    std::ofstream src(dir.file("sweep.s"));
    src << ".intel_syntax noprefix\n.text\n";
    for (size_t i = 0; i < cases.size(); i++)
      src << sweep::gas_text(cases[i], i * kSlot, lengths[i]) << "\n.org " << (i + 1) * kSlot << ", 0xcc\n";
    std::ofstream bin(dir.file("ours.bin"), std::ios::binary);
    bin.write((const char*)ours.data(), (std::streamsize)ours.size());
  }
  std::string as_cmd = "as --64 -o " + dir.file("sweep.o") + " " + dir.file("sweep.s") + " 2>" + dir.file("as.err") +
                       " && objcopy -O binary -j .text " + dir.file("sweep.o") + " " + dir.file("gas.bin");
  if (system(as_cmd.c_str()) != 0) {
    std::vector<uint8_t> err = read_file(dir.file("as.err"));
    FAIL() << "the assembler rejected the sweep (line 2n + 3 is case n):\n"
           << std::string(err.begin(), err.begin() + (long)std::min<size_t>(err.size(), 3000));
  }
  // A raw image has no section or symbol information, hence -D and the explicit machine.
  std::string objdump_cmd = "objdump -D -b binary -m i386:x86-64 -M intel " + dir.file("ours.bin") + " > " +
                            dir.file("ours.txt");
  ASSERT_EQ(system(objdump_cmd.c_str()), 0);

  std::vector<uint8_t> gas = read_file(dir.file("gas.bin"));
  // Equal sizes make the indexing below valid for every slot.
  ASSERT_EQ(gas.size(), ours.size());
  std::map<size_t, std::string> listing = parse_listing(dir.file("ours.txt"));
  int byte_faults = 0, text_faults = 0;
  for (size_t i = 0; i < cases.size(); i++) {
    size_t at = i * kSlot;
    std::string gas_line = sweep::gas_text(cases[i], at, lengths[i]);
    // Comparing the full slot also catches an assembler encoding longer than ours. Mismatches are
    // counted to the end, but only the first 40 are printed.
    if (memcmp(&gas[at], &ours[at], kSlot) != 0 && byte_faults++ < 40)
      ADD_FAILURE() << "bytes of `" << gas_line << "`: ours " << hex_bytes(&ours[at], lengths[i]) << " the assembler's "
                    << hex_bytes(&gas[at], kSlot);
    std::string seen;
    // Joins the instructions that start within the encoded length, leaving out the filler. A case
    // of two instructions yields "first; second", the form its expected text has.
    for (auto it = listing.lower_bound(at); it != listing.end() && it->first < at + lengths[i]; ++it)
      seen += (seen.empty() ? "" : "; ") + it->second;
    std::string expected = normalize(sweep::objdump_text(cases[i], at, lengths[i]));
    if (seen != expected && text_faults++ < 40)
      ADD_FAILURE() << "text of " << hex_bytes(&ours[at], lengths[i]) << ": expected `" << expected
                    << "`, the disassembler read `" << seen << "`";
  }
  EXPECT_EQ(byte_faults, 0);
  EXPECT_EQ(text_faults, 0);
  RecordProperty("cases", (int)cases.size());
}

}  // namespace
