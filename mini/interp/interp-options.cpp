// The interpreter's option string: comma-separated words. "jit=NAME" and
// "interp-only=NAME" add a class name to their list; any other word names
// optimisations, matched by prefix against each name in turn (so
// "tieringXYZ" is "tiering"), with one leading '-' turning them off. Words
// that match nothing are ignored.
#include <string.h>

#include "mini/interp/interp-internals.h"

// The settings start-up fills from the option string.
extern "C" {
int vexa_interp_opt = INTERP_OPT_DEFAULT;
GSList* vexa_interp_jit_classes;
GSList* vexa_interp_only_classes;
int vexa_interp_traceopt;
VexaInterpStats vexa_interp_stats;
}

namespace {

struct OptionWord {
  const char* name;
  int bits;
};

constexpr OptionWord kWords[] = {
    {"inline", INTERP_OPT_INLINE},   {"cprop", INTERP_OPT_CPROP},   {"super", INTERP_OPT_SUPER_INSTRUCTIONS},
    {"bblocks", INTERP_OPT_BBOPT},   {"tiering", INTERP_OPT_TIERING}, {"simd", INTERP_OPT_SIMD},
    {"all", INTERP_OPT_DEFAULT},
};

bool starts_with(const char* text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

void apply_optimisation_word(const char* word, int* opt) {
  bool off = word[0] == '-';
  const char* rest = off ? word + 1 : word;
  for (const OptionWord& w : kWords) {
    if (!starts_with(rest, w.name)) continue;
    if (off)
      *opt &= ~w.bits;
    else
      *opt |= w.bits;
    return;
  }
}

}  // namespace

extern "C" void interp_parse_options(const char* options, InterpOptions* out) {
  if (!options) return;
  char** words = vexaeg_g_strsplit(options, ",", -1);
  for (char** w = words; *w; w++) {
    if (starts_with(*w, "jit="))
      out->jit_classes = vexaeg_g_slist_prepend(out->jit_classes, vexaeg_g_strdup(*w + strlen("jit=")));
    else if (starts_with(*w, "interp-only="))
      out->only_classes = vexaeg_g_slist_prepend(out->only_classes, vexaeg_g_strdup(*w + strlen("interp-only=")));
    else
      apply_optimisation_word(*w, &out->opt);
  }
  vexaeg_g_strfreev(words);
}
