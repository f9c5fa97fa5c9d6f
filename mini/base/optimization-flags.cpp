// Optimisation option texts. The names and descriptions live in one packed
// pool of pairs (name, description) indexed by 16-bit offsets; the parser
// applies the pieces of an option text left to right over a starting set.
#include "mini/base/optimization-flags.h"

#include <string.h>

#include "eglib/glib.h"
#include "utils/hwcap.h"
#include "utils/packed-strings.h"

namespace {

constexpr const char* kPairs[] = {
#define VEXA_OPT(bit, name, constant, desc) name, desc,
#include "mini/base/optimization-flags.def"
#undef VEXA_OPT
};
constexpr int kStrings = sizeof(kPairs) / sizeof(kPairs[0]);
static_assert(kStrings == 2 * VEXA_OPT_COUNT);

constexpr auto name_of = [](int i) { return kPairs[i]; };
constexpr auto kPool = vexa_packed_strings<kStrings, vexa_packed_strings_size(kStrings, name_of)>(name_of);

// The bit of an exact option name, or -1.
int find_bit(const char* name) {
  for (int bit = 0; bit < VEXA_OPT_COUNT; bit++)
    if (strcmp(kPool.get(2 * bit), name) == 0)
      return bit;
  return -1;
}

}  // namespace

extern "C" {

const char* vexa_optimization_name(int bit) { return bit >= 0 && bit < VEXA_OPT_COUNT ? kPool.get(2 * bit) : nullptr; }

const char* vexa_optimization_description(int bit) {
  return bit >= 0 && bit < VEXA_OPT_COUNT ? kPool.get(2 * bit + 1) : nullptr;
}

VexaOptimizationFlags parse_optimizations(VexaOptimizationFlags opt, const char* text, int cpu_opts) {
  vexa_hwcap_init();
  uint32_t exclude = 0;
  uint32_t additions = vexa_arch_cpu_optimizations(&exclude);
  if (cpu_opts)
    opt = (opt | additions) & ~exclude;
  if (!text)
    return opt;

  char** pieces = vexaeg_g_strsplit(text, ",", 0);
  for (char** p = pieces; *p; p++) {
    const char* piece = *p;
    bool invert = piece[0] == '-';
    if (invert)
      piece++;
    int bit = find_bit(piece);
    if (bit >= 0) {
      opt = invert ? opt & ~(1u << bit) : opt | (1u << bit);
    } else if (strncmp(piece, "all", 3) == 0) {
      opt = invert ? 0 : VEXA_OPT_ALL & ~exclude;
    } else {
      vexaeg_g_printerr("Invalid optimization name `%s'\n", piece);
      exit(1);
    }
  }
  vexaeg_g_strfreev(pieces);
  return opt;
}

VexaOptimizationFlags vexa_parse_default_optimizations(const char* text) {
  return parse_optimizations(VEXA_OPT_DEFAULT, text, 1);
}
}
