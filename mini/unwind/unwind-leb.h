// LEB128 numbers of DWARF call-frame programs.
#pragma once

#include <stdint.h>

namespace vexa_unwind {

// Emits seven bits at a time, lowest first, with 0x80 marking that more follow: 300 gives 0xAC
// 0x02. The do-while makes zero one byte.
template <typename Put>
void put_uleb(uint64_t v, Put put) {
  do {
    uint8_t b = v & 0x7f;
    v >>= 7;
    put(v ? (uint8_t)(b | 0x80) : b);
  } while (v);
}

// Stops only once bit 0x40 of the last byte agrees with the sign, so 64 needs 0xC0 0x00 while -1
// is just 0x7F.
template <typename Put>
void put_sleb(int64_t v, Put put) {
  for (;;) {
    uint8_t b = v & 0x7f;
    v >>= 7;
    bool done = (v == 0 && !(b & 0x40)) || (v == -1 && (b & 0x40));
    put(done ? b : (uint8_t)(b | 0x80));
    if (done)
      return;
  }
}

// Readers stop at `end`; a number running past it sets `ok` false.
struct Reader {
  const uint8_t* p;
  const uint8_t* end;
  bool ok = true;
  uint8_t byte() {
    if (p >= end) {
      ok = false;
      return 0;
    }
    return *p++;
  }
  // Takes at most ten bytes; a tenth that still has its continuation bit clears ok.
  uint64_t uleb() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b = byte();
      v |= (uint64_t)(b & 0x7f) << shift;
      if (!(b & 0x80) || !ok)
        return v;
    }
    ok = false;
    return v;
  }
  int64_t sleb() {
    uint64_t v = 0;
    int shift = 0;
    uint8_t b;
    do {
      b = byte();
      if (shift < 64)
        v |= (uint64_t)(b & 0x7f) << shift;
      shift += 7;
    } while ((b & 0x80) && ok && shift < 70);
    // Extends the sign from the last byte read: 0x7F alone becomes -1.
    if (shift < 64 && (b & 0x40))
      v |= ~(uint64_t)0 << shift;
    return (int64_t)v;
  }
  uint32_t le(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; i++)
      v |= (uint32_t)byte() << (8 * i);
    return v;
  }
};

}  // namespace vexa_unwind
