// The IL opcode table, its names and the instruction readers.
//
// Both the record table and the packed name table are generated at compile
// time from metadata/image/cil-opcodes.def, so the numbering, the names and the
// operand kinds cannot drift apart. static_asserts pin the properties the
// readers depend on.
#include "metadata/image/opcodes.h"

#include "eglib/glib.h"
#include "utils/little-endian.h"
#include "utils/packed-strings.h"

static constexpr int kOpcodeCount = CEE_LAST;  // 329 real entries

const VexaOpcode vexa_opcodes[kOpcodeCount + 1] = {
#define VEXA_OPCODE(id, name, number, arg, flow, ...) {arg, flow, number},
#include "metadata/image/cil-opcodes.def"
    {VexaInlineNone, VEXA_FLOW_META, CEE_LAST},
};

namespace {

constexpr const char* kNames[kOpcodeCount] = {
#define VEXA_OPCODE(id, name, number, arg, flow, ...) name,
#include "metadata/image/cil-opcodes.def"
};

constexpr auto kNameOf = [](int i) { return kNames[i]; };
constexpr int kNameBytes = vexa_packed_strings_size(kOpcodeCount, kNameOf);
// All names back to back, with each name's offset.
constexpr auto names = vexa_packed_strings<kOpcodeCount, kNameBytes>(kNameOf);

constexpr bool numbers_in_order() {
  int i = 0;
#define VEXA_OPCODE(id, name, number, arg, flow, ...) \
  if (number != i++)                             \
    return false;
#include "metadata/image/cil-opcodes.def"
  return i == kOpcodeCount;
}
static_assert(numbers_in_order(), "the opcode list holds every number 0..328 once, in order");

constexpr bool argument_kinds_valid() {
#define VEXA_OPCODE(id, name, number, arg, flow, ...) \
  if (arg > VexaInlineI8 || flow > VEXA_FLOW_META) \
    return false;
#include "metadata/image/cil-opcodes.def"
  return true;
}
static_assert(argument_kinds_valid(), "argument and flow kinds are in range");
static_assert(CEE_PREFIX1 == 0xFE && CEE_CEQ == 0x101 && CEE_VEXA_ICALL == 0x125, "numbering of the three spaces");

}  // namespace

const char* vexa_opcode_name(int opcode) {
  if (opcode < 0 || opcode >= kOpcodeCount)
    return "";
  return names.get(opcode);
}

int vexa_opcode_value(const uint8_t** ip, const uint8_t* end) {
  const uint8_t* p = *ip;
  if (p >= end)
    return -1;
  int res;
  if (*p == 0xFE) {
    if (p + 1 >= end)
      return -1;
    p++;
    res = 0x100 | *p;
  } else if (*p == 0xF0) {
    if (p + 1 >= end)
      return -1;
    p++;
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
  int64_t size = vexa_opcode_operand_size(vexa_opcodes[i].argument);
  if (size < 0)
    vexaeg_g_error("Invalid opcode %d argument %d max opcode %d\n", i, vexa_opcodes[i].argument, kOpcodeCount);
  if (vexa_opcodes[i].argument == VexaInlineSwitch) {
    if (end - p < 4)
      return -1;
    uint32_t n = vexa_read32(p);
    if (n > 0x3FFFFFFE)
      return -1;
    size += 4 * (int64_t)n;
  }
  if (size > end - p)
    return -1;
  int64_t total = (p - start) + size;
  if (total > 0x7FFFFFFF)
    return -1;
  return (int)total;
}

int vexa_opcode_operand_is_wrapper_token(int opcode) {
  switch (opcode) {
    case CEE_VEXA_LDPTR: case CEE_VEXA_CLASSCONST: case CEE_VEXA_ICALL_ADDR: case CEE_VEXA_METHODCONST:
    case CEE_VEXA_PINVOKE_ADDR_CACHE: return 1;
    default: return 0;
  }
}

int vexa_opcode_size(const uint8_t* ip, const uint8_t* end) {
  int value;
  return vexa_opcode_value_and_size(&ip, end, &value);
}
