// Small utilities (see small-utils.h).
#include "utils/small-utils.h"

#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>

namespace {
// Gathers three independent helpers: a parser for sizes with a k, m or g suffix, a lookup from
// signal number to name, and a generic binary search. The signal names come from a constant table
// that vexa_load_signames must publish first; until then each lookup answers "UNKNOWN".
struct SigPair {
  int signo;
  const char* name;
};

// The signals a crash report names, with this host's numbers.
constexpr SigPair vexa_signames[] = {
    {SIGABRT, "SIGABRT"}, {SIGKILL, "SIGKILL"}, {SIGTRAP, "SIGTRAP"}, {SIGSYS, "SIGSYS"}, {SIGSEGV, "SIGSEGV"},
    {SIGQUIT, "SIGQUIT"}, {SIGFPE, "SIGFPE"},   {SIGILL, "SIGILL"},   {SIGBUS, "SIGBUS"},
};

std::atomic<const SigPair*> sigpair_buf;
std::atomic<int> sigpair_buflen;
}  // namespace

extern "C" bool vexa_gc_parse_environment_string_extract_number(const char* str, int64_t* out) {
  size_t len = strlen(str);
  if (len == 0) return false;
  int shift = 0;
  // The last character alone selects the multiplier; anything but a digit or a known suffix is
  // rejected before parsing. "4k" gives shift 10 and so 4096.
  char last = str[len - 1];
  switch (last) {
    case 'k': case 'K': shift = 10; break;
    case 'm': case 'M': shift = 20; break;
    case 'g': case 'G': shift = 30; break;
    default:
      if (!isdigit((unsigned char)last)) return false;
      break;
  }
  char* endptr;
  errno = 0;
  long val = strtol(str, &endptr, 10);
  if ((errno == ERANGE && (val == LONG_MAX || val == LONG_MIN)) || (errno != 0 && val == 0)) return false;
  if (endptr == str) return false;
  if (shift) {
    // For "4kk", strtol stops at the first k, one character too early, and the text is refused.
    if (endptr + 1 != str + len) return false;  // exactly one character, the suffix, must follow
    // Shift in unsigned arithmetic; the value fits only if shifting back restores it.
    uint64_t unshifted = (uint64_t)val;
    uint64_t shifted = unshifted << shift;
    // Negative numbers with a suffix fail here, since the shift drops their top bits; without a
    // suffix "-5" is accepted as -5.
    if ((shifted >> shift) != unshifted || (int64_t)shifted < 0) return false;
    val = (long)shifted;
  }
  *out = val;
  return true;
}

extern "C" void vexa_load_signames(void) {
  if (sigpair_buf.load(std::memory_order_acquire) != nullptr) return;
  // The length is stored before the pointer's release store, so a reader that acquires a non-null
  // table also sees its length.
  sigpair_buflen.store((int)(sizeof vexa_signames / sizeof vexa_signames[0]), std::memory_order_relaxed);
  sigpair_buf.store(vexa_signames, std::memory_order_release);
}

extern "C" const char* vexa_get_signame(int signo) {
  const SigPair* table = sigpair_buf.load(std::memory_order_acquire);
  if (table == nullptr) return "UNKNOWN";
  int n = sigpair_buflen.load(std::memory_order_relaxed);
  for (int i = 0; i < n; ++i)
    if (table[i].signo == signo) return table[i].name;
  return "UNKNOWN";
}

// The array must be sorted in the order the comparer defines, with a positive result meaning that
// the key lies after the element. Among equal elements, whichever is probed first is returned.
extern "C" void* vexa_binary_search(const void* key, const void* array, size_t array_length, size_t elem_size,
                                    int (*comparer)(const void* key, const void* element)) {
  const char* base = static_cast<const char*>(array);
  size_t count = array_length;
  while (count > 0) {
    const char* middle = base + (count / 2) * elem_size;
    int cmp = comparer(key, middle);
    if (cmp == 0) return const_cast<char*>(middle);
    if (cmp > 0) {
      base = middle + elem_size;
      // Leaves out the middle element and all before it: of 7 elements, index 3 is probed and 3
      // remain; of 4, index 2 is probed and 1 remains.
      count = (count - 1) / 2;
    } else {
      // Keeps just the elements before the middle: 2 out of 4. The count shrinks on every round,
      // so the loop ends, and an empty array returns null at once.
      count = count / 2;
    }
  }
  return nullptr;
}
