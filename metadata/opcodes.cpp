// The IL opcode table, its names and the instruction readers.
//
// Both the record table and the packed name table are generated at compile
// time from metadata/cil-opcodes.def, so the numbering, the names and the
// operand kinds cannot drift apart. static_asserts pin the properties the
// readers depend on.
#include "metadata/opcodes.h"

#include "eglib/glib.h"

// Builds the opcode table and the packed names at compile time by including the same list under
// different VEXA_OPCODE macros, and measures instructions in a byte stream. vexa_opcode_value
// turns a one-byte or two-byte encoding into a table index, and vexa_opcode_value_and_size looks
// up the operand kind at that index to get the whole length. Reads are bounded by end, and -1
// marks a truncated or unknown instruction.
static constexpr int kOpcodeCount = CEE_LAST;  // 329 real entries

const VexaOpcode vexa_opcodes[kOpcodeCount + 1] = {
#define VEXA_OPCODE(id, name, number, arg, flow) {arg, flow, number},
#include "metadata/cil-opcodes.def"
    {VexaInlineNone, VEXA_FLOW_META, CEE_LAST},
};

namespace {

constexpr const char* kNames[kOpcodeCount] = {
#define VEXA_OPCODE(id, name, number, arg, flow) name,
#include "metadata/cil-opcodes.def"
};

constexpr int kNameBytes = [] {
  int total = 0;
  for (const char* n : kNames) {
    while (*n++)
      total++;
    // Counts the terminating zero, which the name table stores as well.
    total++;
  }
  return total;
}();

// All names back to back (`opstr`) and each name's offset (`opidx`).
struct NameTable {
  char opstr[kNameBytes];
  uint16_t opidx[kOpcodeCount];
  constexpr NameTable() : opstr{}, opidx{} {
    int pos = 0;
    for (int i = 0; i < kOpcodeCount; i++) {
      // Names of 3 and 5 characters start at 0 and 4, and the next one at 10.
      opidx[i] = (uint16_t)pos;
      for (const char* n = kNames[i]; *n; n++)
        opstr[pos++] = *n;
      opstr[pos++] = '\0';
    }
  }
};
constexpr NameTable names{};

constexpr bool numbers_in_order() {
  int i = 0;
#define VEXA_OPCODE(id, name, number, arg, flow) \
  if (number != i++)                             \
    return false;
#include "metadata/cil-opcodes.def"
  return i == kOpcodeCount;
}
static_assert(numbers_in_order(), "the opcode list holds every number 0..328 once, in order");
static_assert(kNameBytes < 65536, "name offsets fit in 16 bits");

constexpr bool argument_kinds_valid() {
#define VEXA_OPCODE(id, name, number, arg, flow) \
  if (arg > VexaInlineI8 || flow > VEXA_FLOW_META) \
    return false;
#include "metadata/cil-opcodes.def"
  return true;
}
static_assert(argument_kinds_valid(), "argument and flow kinds are in range");
static_assert(CEE_PREFIX1 == 0xFE && CEE_CEQ == 0x101 && CEE_VEXA_ICALL == 0x125, "numbering of the three spaces");

}  // namespace

const char* vexa_opcode_name(int opcode) {
  if (opcode < 0 || opcode >= kOpcodeCount)
    return "";
  return names.opstr + names.opidx[opcode];
}

// On success the caller's pointer is left on the last opcode byte, not after it; on -1 it does not
// move.
int vexa_opcode_value(const uint8_t** ip, const uint8_t* end) {
  const uint8_t* p = *ip;
  if (p >= end)
    return -1;
  int res;
  if (*p == 0xFE) {
    if (p + 1 >= end)
      return -1;
    p++;
    // The bytes FE 01 give 0x101.
    res = 0x100 | *p;
  } else if (*p == 0xF0) {
    if (p + 1 >= end)
      return -1;
    p++;
    // The bytes F0 00 give 0x125. A large second byte can pass the end of the table, so callers
    // must check the range before indexing.
    res = 0x125 + *p;
  } else {
    res = *p;
  }
  *ip = p;
  return res;
}

int vexa_opcode_value_and_size(const uint8_t** ip, const uint8_t* end, int* value) {
  const uint8_t* start = *ip;
  const uint8_t* p = start;
  int i = vexa_opcode_value(&p, end);
  *value = i;
  if (i < 0 || i >= kOpcodeCount)
    return -1;
  p++;  // past the opcode byte, onto the operand
  int64_t size;
  switch (vexa_opcodes[i].argument) {
  case VexaInlineNone: size = 0; break;
  case VexaInlineVar: size = 2; break;
  case VexaShortInlineVar:
  case VexaShortInlineBrTarget:
  case VexaShortInlineI: size = 1; break;
  case VexaInlineSwitch: {
    if (end - p < 4)
      return -1;
    uint32_t n = (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
    if (n > 0x3FFFFFFE)
      return -1;
    // The operand is the count and then one 4-byte target per case: n = 3 gives 16 bytes. The
    // 64-bit arithmetic keeps a huge count from wrapping before the comparison with the remaining
    // bytes.
    size = 4 + 4 * (int64_t)n;
    break;
  }
  case VexaInlineR:
  case VexaInlineI8: size = 8; break;
  case VexaInlineType:
  case VexaInlineField:
  case VexaInlineMethod:
  case VexaInlineTok:
  case VexaInlineString:
  case VexaInlineSig:
  case VexaInlineBrTarget:
  case VexaShortInlineR:
  case VexaInlineI: size = 4; break;
  default:
    vexaeg_g_error("Invalid opcode %d argument %d max opcode %d\n", i, vexa_opcodes[i].argument, kOpcodeCount);
  }
  if (size > end - p)
    return -1;
  // A two-byte opcode with a 4-byte operand gives 2 + 4 = 6.
  int64_t total = (p - start) + size;
  if (total > 0x7FFFFFFF)
    return -1;
  return (int)total;
}

int vexa_opcode_size(const uint8_t* ip, const uint8_t* end) {
  int value;
  return vexa_opcode_value_and_size(&ip, end, &value);
}
