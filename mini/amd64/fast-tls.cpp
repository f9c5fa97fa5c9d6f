// The fast thread-local-storage probe. On the target system the
// thread-specific-data getter reads GS:[key * 8 + dd]; when its code is
// exactly one of these two forms, compiled code reads a thread-local with one
// GS-relative load at dd + 8 * key instead of calling the getter:
//   form A: 65 48 8B 04 FD dd 00 00 00 C3          mov rax, gs:[rdi*8 + dd]; ret
//   form B: 55 48 89 E5 65 48 8B 04 FD dd 00 00 00 5D C3   (the same in a frame)
// The answer is computed once. Several threads may probe at once; each stores
// the same values, and `inited` is published with release after them.
#include <atomic>

#include "mini/amd64/arch-services.h"
#include "mini/base/debug-options.h"
#include "platform/tls.h"

namespace {

const uint8_t kFormA[] = {0x65, 0x48, 0x8B, 0x04, 0xFD, 0, 0, 0, 0, 0xC3};
const uint8_t kFormB[] = {0x55, 0x48, 0x89, 0xE5, 0x65, 0x48, 0x8B, 0x04, 0xFD, 0, 0, 0, 0, 0x5D, 0xC3};

std::atomic<uint8_t> inited{0};
std::atomic<int32_t> have_fast_tls{0};
std::atomic<int32_t> tls_gs_offset{0};

// Compares byte by byte and stops at the first difference, so that a short
// function is not read past what decides the answer. The displacement byte is
// at dd_at; the three bytes after it must be zero.
bool matches(const uint8_t* code, const uint8_t* form, size_t n, size_t dd_at, int32_t* dd) {
  for (size_t i = 0; i < n; i++) {
    if (i == dd_at) continue;
    if (code[i] != form[i]) return false;
  }
  *dd = code[dd_at];
  return true;
}

}  // namespace

extern "C" bool vexa_amd64_is_fast_tls_getter(const uint8_t* code, int32_t* gs_offset) {
  int32_t dd = 0;
  bool ok = matches(code, kFormA, sizeof(kFormA), 5, &dd) || matches(code, kFormB, sizeof(kFormB), 9, &dd);
  if (ok) *gs_offset = dd;
  return ok;
}

extern "C" bool vexa_arch_have_fast_tls(void) {
  if (mini_debug_options.use_fallback_tls) return false;
  if (inited.load(std::memory_order_acquire)) return have_fast_tls.load(std::memory_order_relaxed);
  int32_t dd = 0;
  bool fast = vexa_amd64_is_fast_tls_getter(vexa_platform_tsd_getter_code(), &dd);
  tls_gs_offset.store(dd, std::memory_order_relaxed);
  have_fast_tls.store(fast, std::memory_order_relaxed);
  inited.store(1, std::memory_order_release);
  return fast;
}

extern "C" int32_t vexa_amd64_get_tls_gs_offset(void) { return tls_gs_offset.load(std::memory_order_relaxed); }

extern "C" void vexa_amd64_fast_tls_reset(void) {
  inited.store(0, std::memory_order_release);
  have_fast_tls.store(0, std::memory_order_relaxed);
  tls_gs_offset.store(0, std::memory_order_relaxed);
}
