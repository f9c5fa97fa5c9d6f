// The opcode arrays, expanded from interp-opcodes.def. Names are packed into
// one character pool addressed by 16-bit offsets; the offsets are computed at
// compile time from the name lengths, so the pool and its index cannot drift.
#include "mini/interp/interp-opcodes.h"

#include <array>
#include <cstddef>

namespace {

constexpr const char* kNames[] = {
#define VINT_OPDEF(id, name, len, sregs, dregs, kind) name,
#include "mini/interp/interp-opcodes.def"
#undef VINT_OPDEF
};

constexpr size_t length_of(const char* s) {
  size_t n = 0;
  while (s[n]) n++;
  return n;
}

constexpr size_t pool_size() {
  size_t total = 0;
  for (const char* name : kNames) total += length_of(name) + 1;
  return total;
}

constexpr auto kOffsets = [] {
  std::array<uint16_t, VINT_LASTOP> offsets{};
  size_t at = 0;
  for (size_t op = 0; op < VINT_LASTOP; op++) {
    offsets[op] = static_cast<uint16_t>(at);
    at += length_of(kNames[op]) + 1;
  }
  return offsets;
}();

static_assert(pool_size() <= 0x10000, "name offsets are 16-bit");
static_assert(VINT_LASTOP == 669);
static_assert(VINT_NOP == 662 && VINT_MOV_DST_OFF == 668);

}  // namespace

extern "C" {

// Each name with its NUL, then the literal's own closing NUL.
const char vexa_interp_opname_characters[pool_size() + 1] = {
#define VINT_OPDEF(id, name, len, sregs, dregs, kind) name "\0"
#include "mini/interp/interp-opcodes.def"
#undef VINT_OPDEF
};

const uint16_t vexa_interp_opname_offsets[VINT_LASTOP] = {
#define VINT_OPDEF(id, name, len, sregs, dregs, kind) kOffsets[VINT_##id],
#include "mini/interp/interp-opcodes.def"
#undef VINT_OPDEF
};

const uint8_t vexa_interp_oplen[VINT_LASTOP] = {
#define VINT_OPDEF(id, name, len, sregs, dregs, kind) len,
#include "mini/interp/interp-opcodes.def"
#undef VINT_OPDEF
};

const int8_t vexa_interp_op_sregs[VINT_LASTOP] = {
#define VINT_OPDEF(id, name, len, sregs, dregs, kind) sregs,
#include "mini/interp/interp-opcodes.def"
#undef VINT_OPDEF
};

const int8_t vexa_interp_op_dregs[VINT_LASTOP] = {
#define VINT_OPDEF(id, name, len, sregs, dregs, kind) dregs,
#include "mini/interp/interp-opcodes.def"
#undef VINT_OPDEF
};

const uint8_t vexa_interp_opargtype[VINT_LASTOP] = {
#define VINT_OPDEF(id, name, len, sregs, dregs, kind) kind,
#include "mini/interp/interp-opcodes.def"
#undef VINT_OPDEF
};

const char* vexa_interp_opname(int opcode) {
  if (opcode < 0 || opcode >= VINT_LASTOP) return "unknown";
  return &vexa_interp_opname_characters[vexa_interp_opname_offsets[opcode]];
}

const uint16_t* vexa_interp_dis_vintop_len(const uint16_t* ip) {
  int len = vexa_interp_oplen[*ip];
  if (len == 0) {
    // switch: opcode, source, 32-bit count, then count 32-bit targets.
    uint32_t count = static_cast<uint32_t>(vint_read32(ip + 2));
    return ip + 4 + 2 * static_cast<size_t>(count);
  }
  return ip + len;
}
}
