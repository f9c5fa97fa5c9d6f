// The JIT's debug-options record (see debug-options.h) and the parser of the
// "VEXA_DEBUG" words: one table (debug-options.def) compared in order, exact
// except for the two words that carry an argument after "=".
#include "mini/base/debug-options.h"

#include <string.h>

#include "eglib/glib.h"

namespace {

// The kind fixes both how a word is compared and what it does: kPrefix compares only the word's
// own length and passes on the rest of the option, the others need the whole string to match.
// kDeprecated changes no setting but still counts as accepted.
enum Kind { kFlag, kClear, kPrefix, kAction, kDeprecated };
// The table macros insert these names unqualified, so the special named in a .def entry must be
// spelled exactly as here.
enum Special { kNone, PARTIAL_SHARING, ALIGN_SMALL_STRUCTS, THREAD_DUMP_DIR, AOT_SKIP };

struct OptionWord {
  const char* word;
  Kind kind;
  // Null for every kind but kFlag and kClear, the only two for which the parser dereferences it.
  int32_t MiniDebugOptions::*field;
  Special special;
};

// Order matters, since the first match ends the search: a prefix word hides any later word that
// begins with it.
const OptionWord kWords[] = {
#define VEXA_DEBUG_FLAG(word, field) {word, kFlag, &MiniDebugOptions::field, kNone},
#define VEXA_DEBUG_CLEAR(word, field) {word, kClear, &MiniDebugOptions::field, kNone},
#define VEXA_DEBUG_PREFIX(word, special) {word, kPrefix, nullptr, special},
#define VEXA_DEBUG_ACTION(word, special) {word, kAction, nullptr, special},
#define VEXA_DEBUG_DEPRECATED(word) {word, kDeprecated, nullptr, kNone},
#include "mini/base/debug-options.def"
#undef VEXA_DEBUG_FLAG
#undef VEXA_DEBUG_CLEAR
#undef VEXA_DEBUG_PREFIX
#undef VEXA_DEBUG_ACTION
#undef VEXA_DEBUG_DEPRECATED
};

// The list printed after a rejected word. It is the historical text: it names
// three words the parser does not accept and leaves out several it does.
const char kAvailable[] =
    "Available options: 'handle-sigint', 'keep-delegates', 'reverse-pinvoke-exceptions', "
    "'collect-pagefault-stats', 'break-on-unverified', 'no-gdb-backtrace', 'suspend-on-native-crash', "
    "'suspend-on-sigsegv', 'suspend-on-exception', 'suspend-on-unhandled', 'dont-free-domains', "
    "'dyn-runtime-invoke', 'gdb', 'explicit-null-checks', 'gen-seq-points', 'no-compact-seq-points', "
    "'single-imm-size', 'init-stacks', 'casts', 'soft-breakpoints', 'check-pinvoke-callconv', "
    "'use-fallback-tls', 'debug-domain-unload', 'partial-sharing', 'align-small-structs', "
    "'native-debugger-break', 'thread-dump-dir=DIR', 'no-verbose-gdb', 'llvm_disable_inlining', "
    "'llvm-disable-self-init', 'llvm-disable-implicit-null-checks', 'weak-memory-model'.\n";
// Counts the characters without the terminating null, so any edit that changes the text's length
// stops the build until the number is updated.
static_assert(sizeof(kAvailable) - 1 == 717);

int partial_sharing;

// The argument points into the caller's option string, which mini_parse_debug_options frees after
// its last piece.
void apply(const OptionWord& w, const char* argument) {
  switch (w.special) {
    case PARTIAL_SHARING:
      vexa_set_partial_sharing_supported(1);
      break;
    case ALIGN_SMALL_STRUCTS:
      vexa_align_small_structs = 1;
      break;
    case THREAD_DUMP_DIR:
      vexa_set_thread_dump_dir(argument);
      break;
    case AOT_SKIP:
      // The separate flag tells a skip value of 0 from no value given; atoi also yields 0 for text
      // that does not start with a number.
      mini_debug_options.aot_skip_set = 1;
      mini_debug_options.aot_skip = atoi(argument);
      break;
    case kNone:
      break;
  }
}

}  // namespace

extern "C" {
MiniDebugOptions mini_debug_options;
// vexa_align_small_structs is the type system's (its field layout reads it).

MiniDebugOptions* mini_get_debug_options(void) { return &mini_debug_options; }
MiniDebugOptions* get_mini_debug_options(void) { return &mini_debug_options; }

void vexa_set_partial_sharing_supported(int supported) { partial_sharing = supported; }
int vexa_partial_sharing_supported(void) { return partial_sharing; }


bool mini_parse_debug_option(const char* option) {
  // Lets a doubled comma pass, as in "a,,b", whose middle piece is empty and would otherwise be
  // rejected.
  if (!*option)
    return true;
  for (const OptionWord& w : kWords) {
    size_t len = strlen(w.word);
    if (w.kind == kPrefix ? strncmp(option, w.word, len) != 0 : strcmp(option, w.word) != 0)
      continue;
    switch (w.kind) {
      case kFlag:
        mini_debug_options.*w.field = 1;
        break;
      case kClear:
        mini_debug_options.*w.field = 0;
        break;
      case kPrefix:
        // For a 16-character word "thread-dump-dir=", the option "thread-dump-dir=/tmp" passes on
        // "/tmp"; nothing after the "=" passes an empty string.
        apply(w, option + len);
        break;
      case kAction:
        apply(w, "");  // actions take no argument
        break;
      case kDeprecated:
        vexaeg_g_printerr("VEXA_DEBUG=%s is deprecated.", option);
        break;
    }
    return true;
  }
  return false;
}

// Pieces take effect as they are read, so a later word overrides an earlier one that sets the same
// field.
void mini_parse_debug_options(const char* text) {
  char** pieces = vexaeg_g_strsplit(text, ",", 0);
  for (char** p = pieces; *p; p++) {
    if (mini_parse_debug_option(*p))
      continue;
    vexaeg_g_printerr("Invalid option for the VEXA_DEBUG env variable: %s\n", *p);
    vexaeg_g_printerr("%s", kAvailable);
    exit(1);
  }
  vexaeg_g_strfreev(pieces);
}
}
