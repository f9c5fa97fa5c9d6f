// Calling IMT thunks from tests: executable memory (optionally below 2^31),
// small targets that return their number, and a harness that enters a thunk
// as an interface call does, with the interface method in R10.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <sys/mman.h>

namespace imt_harness {

// Executable memory handed out by a bump pointer; `low` places it below 2^31.
struct CodeRegion {
  static constexpr size_t kSize = 1 << 16;
  uint8_t* base = nullptr;
  size_t used = 0;
  explicit CodeRegion(bool low = false) {
    void* p = mmap(nullptr, kSize, PROT_READ | PROT_WRITE | PROT_EXEC,
                   MAP_PRIVATE | MAP_ANONYMOUS | (low ? MAP_32BIT : 0), -1, 0);
    base = p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
  }
  ~CodeRegion() {
    if (base) munmap(base, kSize);
  }
  CodeRegion(const CodeRegion&) = delete;
  CodeRegion& operator=(const CodeRegion&) = delete;
  // Null when the region is full.
  uint8_t* take(size_t size) {
    const size_t rounded = (size + 15) & ~(size_t)15;
    if (!base || used + rounded > kSize) return nullptr;
    uint8_t* at = base + used;
    used += rounded;
    return at;
  }
};

// mov eax, id; ret
inline uint8_t* make_target(CodeRegion& r, int id) {
  uint8_t* code = r.take(6);
  if (!code) return nullptr;
  code[0] = 0xB8;
  memcpy(code + 1, &id, 4);
  code[5] = 0xC3;
  return code;
}

// call(thunk, key): mov r10, rsi; jmp rdi. The thunk runs with the key in R10
// and the caller's return address on the stack; the target's result returns.
using Call = int (*)(const void* thunk, uint64_t key);
inline Call make_caller(CodeRegion& r) {
  static const uint8_t harness[] = {0x49, 0x89, 0xF2, 0xFF, 0xE7};
  uint8_t* code = r.take(sizeof harness);
  if (!code) return nullptr;
  memcpy(code, harness, sizeof harness);
  return reinterpret_cast<Call>(code);
}

}  // namespace imt_harness
