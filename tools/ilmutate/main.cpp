// ilmutate: writes a copy of a CIL image in which a few instructions of its
// method bodies are changed, for running hostile but well-formed programs
// (scripts/fuzz-programs.sh). Only bytes inside method bodies change, never
// their length, so the copy opens like the original; which bytes, and how,
// follows from the seed alone, so a mutant can be made again from its seed.
//
//   ilmutate IN OUT SEED [COUNT]   COUNT changes (default 1 to 3, by the seed)
//
// Prints one line per change (method row, IL offset, what changed) and exits
// 0; 1 when the image cannot be read or has no method body to change.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "eglib/glib.h"
#include "metadata/image/image.h"
#include "metadata/image/method-header.h"
#include "metadata/image/metadata-schema.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/image/opcodes.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/image-storage.h"
#include "metadata/loader/loaded-images.h"
#include "metadata/loader/method-body.h"
#include "utils/error.h"

namespace {

// splitmix64: small, fast and fully determined by the seed.
struct Random {
  uint64_t state;
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t below(uint32_t n) { return n ? (uint32_t)(next() % n) : 0; }
};

struct Instruction {
  uint32_t offset;  // in the body
  int opcode;       // number in the opcode table
  uint32_t length;  // opcode and operand bytes
};

struct Body {
  uint32_t method_row;   // 1-based MethodDef row
  uint32_t file_offset;  // of the first code byte
  std::vector<Instruction> code;
};

int argument_of(int opcode) { return vexa_opcodes[opcode].argument; }

// The bytes an opcode number takes: two for the 0xFE page, one otherwise.
uint32_t opcode_bytes(int opcode) { return opcode >= 0x100 ? 2 : 1; }

// Whether the number is an opcode a program may contain (not a gap of the
// table, not one of the runtime's own opcodes, not `switch`, whose length
// depends on its operand).
bool mutable_opcode(int opcode) {
  return opcode < 0x125 && strncmp(vexa_opcode_name(opcode), "unused", 6) != 0 && opcode != CEE_SWITCH;
}

// The instructions of a body, or an empty list when its bytes do not decode
// (then the body is left alone).
std::vector<Instruction> decode(const unsigned char* code, uint32_t size) {
  std::vector<Instruction> out;
  const uint8_t* ip = code;
  const uint8_t* end = code + size;
  while (ip < end) {
    const uint8_t* start = ip;
    int opcode = vexa_opcode_value(&ip, end);
    if (opcode < 0)
      return {};
    ip++;  // the reader leaves `ip` on the opcode's last byte
    int operand = vexa_opcode_operand_size(argument_of(opcode));
    if (operand < 0 || end - ip < operand)
      return {};
    uint64_t length = (uint64_t)(ip - start) + (uint32_t)operand;
    if (argument_of(opcode) == VexaInlineSwitch) {
      uint32_t n;
      memcpy(&n, ip, 4);
      length += (uint64_t)n * 4;
    }
    if (length > (uint64_t)(end - start))
      return {};
    out.push_back({(uint32_t)(start - code), opcode, (uint32_t)length});
    ip = start + length;
  }
  return out;
}

std::vector<Body> read_bodies(VexaImage* image) {
  std::vector<Body> bodies;
  uint32_t methods = vexa_image_get_table_rows(image, VEXA_TABLE_METHOD);
  for (uint32_t m = 0; m < methods; m++) {
    uint32_t rva = vexa_metadata_decode_row_col(&image->tables[VEXA_TABLE_METHOD], (int)m, VEXA_METHOD_RVA);
    uint32_t available = 0;
    const char* ptr = rva ? vexa_image_rva_map_bounded(image, rva, &available) : nullptr;
    if (!ptr)
      continue;
    VexaError error;
    VexaMethodHeader* header = vexa_metadata_parse_mh_unresolved(image, ptr, available, &error);
    if (!header) {
      vexa_error_cleanup(&error);
      continue;
    }
    Body body{m + 1, (uint32_t)((const char*)header->code - image->raw_data), decode(header->code, header->code_size)};
    vexa_metadata_free_mh(header);
    if (!body.code.empty())
      bodies.push_back(std::move(body));
  }
  return bodies;
}

void write_le(std::vector<char>& bytes, uint32_t at, uint64_t value, int size) {
  for (int i = 0; i < size; i++)
    bytes[at + i] = (char)(value >> (8 * i));
}

void write_opcode(std::vector<char>& bytes, uint32_t at, int opcode) {
  if (opcode >= 0x100) {
    bytes[at] = (char)0xFE;
    bytes[at + 1] = (char)(opcode & 0xFF);
  } else {
    bytes[at] = (char)opcode;
  }
}

// Another opcode whose whole instruction has the same length, so the
// following instructions keep their offsets.
int same_length_opcode(Random& rnd, const Instruction& ins) {
  for (int tries = 0; tries < 64; tries++) {
    int candidate = (int)rnd.below(0x125);
    if (!mutable_opcode(candidate) || candidate == ins.opcode)
      continue;
    int operand = vexa_opcode_operand_size(argument_of(candidate));
    if (operand >= 0 && opcode_bytes(candidate) + (uint32_t)operand == ins.length)
      return candidate;
  }
  return -1;
}

// One-byte instructions that change the shape of the evaluation stack.
constexpr int kStackShapers[] = {CEE_NOP, CEE_DUP, CEE_POP, CEE_LDNULL, CEE_LDC_I4_0, CEE_LDC_I4_1, CEE_LDARG_0,
                                 CEE_RET, CEE_LDLOC_0, CEE_STLOC_0, CEE_THROW};

constexpr uint32_t kTokenTables[] = {0x01, 0x02, 0x04, 0x06, 0x0A, 0x11, 0x1B, 0x2B, 0x70};

// Changes one instruction; describes the change in `what`, or leaves it
// empty when the chosen kind does not apply to the instruction.
void mutate(Random& rnd, const Body& body, const Instruction& ins, std::vector<char>& bytes, std::string& what) {
  uint32_t at = body.file_offset + ins.offset;
  uint32_t operand_at = at + opcode_bytes(ins.opcode);
  int argument = argument_of(ins.opcode);
  char buf[160];
  switch (rnd.below(5)) {
  case 0: {  // opcode
    int replacement = same_length_opcode(rnd, ins);
    if (replacement < 0)
      return;
    write_opcode(bytes, at, replacement);
    snprintf(buf, sizeof buf, "opcode %s -> %s", vexa_opcode_name(ins.opcode), vexa_opcode_name(replacement));
    break;
  }
  case 1: {  // operand value
    int size = vexa_opcode_operand_size(argument);
    if (argument == VexaInlineNone || argument == VexaInlineSwitch || size <= 0)
      return;
    static constexpr uint64_t kValues[] = {0, 1, 2, 0xFF, 0x7F, 0x80, 0xFFFFFFFFFFFFFFFFull, 0x7FFFFFFF, 0x80000000};
    uint64_t value = rnd.below(2) ? kValues[rnd.below(std::size(kValues))] : rnd.next();
    write_le(bytes, operand_at, value, size);
    snprintf(buf, sizeof buf, "operand of %s := 0x%llx", vexa_opcode_name(ins.opcode),
             (unsigned long long)(value & (size == 8 ? ~0ull : ((1ull << (8 * size)) - 1))));
    break;
  }
  case 2: {  // branch target: another instruction's start, or anywhere
    if (argument != VexaInlineBrTarget && argument != VexaShortInlineBrTarget)
      return;
    const Instruction& target = body.code[rnd.below((uint32_t)body.code.size())];
    int64_t delta = (int64_t)target.offset - (int64_t)(ins.offset + ins.length);
    if (rnd.below(8) == 0)
      delta = (int64_t)(int32_t)rnd.next();
    write_le(bytes, operand_at, (uint64_t)delta, argument == VexaShortInlineBrTarget ? 1 : 4);
    snprintf(buf, sizeof buf, "target of %s := %+lld", vexa_opcode_name(ins.opcode), (long long)delta);
    break;
  }
  case 3: {  // token: a neighbouring row, or another table
    if (argument != VexaInlineType && argument != VexaInlineField && argument != VexaInlineMethod &&
        argument != VexaInlineTok && argument != VexaInlineString && argument != VexaInlineSig)
      return;
    uint32_t token;
    memcpy(&token, &bytes[operand_at], 4);
    uint32_t row = token & 0xFFFFFF;
    if (rnd.below(3) == 0)
      token = (kTokenTables[rnd.below(std::size(kTokenTables))] << 24) | row;
    else
      token = (token & 0xFF000000) | ((row + (uint32_t)rnd.below(5) - 2) & 0xFFFFFF);
    write_le(bytes, operand_at, token, 4);
    snprintf(buf, sizeof buf, "token of %s := 0x%08x", vexa_opcode_name(ins.opcode), token);
    break;
  }
  default: {  // stack shape: a one-byte instruction becomes another
    if (ins.length != 1)
      return;
    int replacement = kStackShapers[rnd.below(std::size(kStackShapers))];
    write_opcode(bytes, at, replacement);
    snprintf(buf, sizeof buf, "%s -> %s", vexa_opcode_name(ins.opcode), vexa_opcode_name(replacement));
    break;
  }
  }
  what = buf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    fprintf(stderr, "usage: ilmutate IN OUT SEED [COUNT]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    fprintf(stderr, "ilmutate: cannot read %s\n", argv[1]);
    return 1;
  }
  Random rnd{strtoull(argv[3], nullptr, 0)};
  uint32_t count = argc == 5 ? (uint32_t)atoi(argv[4]) : 1 + rnd.below(3);

  vexa_images_init();
  VexaAssemblyLoadContext alc{};
  VexaLoadedImages registry{};
  vexa_loaded_images_init(&registry, &alc);
  alc.loaded_images = &registry;
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  VexaImage* image = vexa_image_open_a_lot(&alc, argv[1], &status, nullptr);
  if (!image || image->raw_data_len != bytes.size()) {
    fprintf(stderr, "ilmutate: %s is not a CIL image it can read\n", argv[1]);
    return 1;
  }
  std::vector<Body> bodies = read_bodies(image);
  vexa_image_close(image);
  if (bodies.empty()) {
    fprintf(stderr, "ilmutate: %s has no method body\n", argv[1]);
    return 1;
  }

  for (uint32_t done = 0, tries = 0; done < count && tries < 1000; tries++) {
    const Body& body = bodies[rnd.below((uint32_t)bodies.size())];
    const Instruction& ins = body.code[rnd.below((uint32_t)body.code.size())];
    std::string what;
    mutate(rnd, body, ins, bytes, what);
    if (what.empty())
      continue;
    printf("MethodDef %u IL_%04x: %s\n", body.method_row, ins.offset, what.c_str());
    done++;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(bytes.data(), (std::streamsize)bytes.size());
  if (!out) {
    fprintf(stderr, "ilmutate: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
