// The runtime side's collector options (see sgen-client-options.h): the table
// is matched in order, entry against name by the row's form.
#include "metadata/gc-client/sgen-client-options.h"

#include <stdio.h>
#include <atomic>
#include <string.h>

#include "eglib/glib.h"
#include "sgen/sgen-public.h"

namespace {

// FLAG needs the whole entry to equal the name, VALUE needs an equals sign right after it, and
// PREFIX accepts whatever follows the name.
enum Form { FLAG, VALUE, PREFIX };

struct Row {
  VexaGcClientOption id;
  bool params;
  Form form;
  const char* name;
  const char* usage;
};

constexpr bool PARAMS = true, DEBUG = false;

// The first matching row wins, so a PREFIX row hides any later row of the same pass whose name
// begins with its own.
constexpr Row kRows[] = {
#define VEXA_GC_CLIENT_OPTION(id, pass, form, name, usage) {VEXA_GC_CLIENT_##id, pass, form, name, usage},
#include "metadata/gc-client/sgen-client-options.def"
};

// The value of a VALUE entry, the entry itself for the other forms, or null
// when the entry is not the row's option.
const char* match(const Row& row, const char* entry) {
  // For `stack-mark=precise`, n is 10, entry[10] is the equals sign and the result points at
  // `precise`. With nothing after the sign the result is an empty string, not null, so the entry
  // still counts as matched and apply judges the value.
  size_t n = strlen(row.name);
  if (strncmp(entry, row.name, n) != 0) return nullptr;
  switch (row.form) {
    case FLAG: return entry[n] == '\0' ? entry : nullptr;
    case VALUE: return entry[n] == '=' ? entry + n + 1 : nullptr;
    case PREFIX: return entry;
  }
  return nullptr;
}

VexaGcClientOption apply(VexaGcClientOption id, const char* value, VexaGcClientOptions* o) {
  switch (id) {
    case VEXA_GC_CLIENT_STACK_MARK:
      // The check comes before any write, so a refused value leaves the setting alone and the
      // warning can name the one still in force.
      if (strcmp(value, "precise") != 0 && strcmp(value, "conservative") != 0) {
        sgen_env_var_error("VEXA_GC_PARAMS", o->conservative_stack_mark ? "Using `conservative`." : "Using `precise`.",
                           "Invalid value `%s` for `stack-mark` option, possible values are: `precise`, "
                           "`conservative`.",
                           value);
        return VEXA_GC_CLIENT_REFUSED;
      }
      // Only the two accepted spellings get here, so the first letter tells them apart.
      o->conservative_stack_mark = value[0] == 'c';
      break;
    case VEXA_GC_CLIENT_DO_NOT_FINALIZE: o->do_not_finalize = true; break;
    case VEXA_GC_CLIENT_DO_NOT_FINALIZE_CLASSES:
      o->do_not_finalize = true;
      // The record owns the vector, so the old one is freed first; a repeated option replaces the
      // earlier list and does not extend it.
      vexaeg_g_strfreev(o->do_not_finalize_class_names);
      o->do_not_finalize_class_names = vexaeg_g_strsplit(value, ",", 0);
      break;
    case VEXA_GC_CLIENT_LOG_FINALIZERS: o->log_finalizers = true; break;
    case VEXA_GC_CLIENT_NO_MANAGED_ALLOCATOR: o->use_managed_allocator = false; break;
    case VEXA_GC_CLIENT_MANAGED_ALLOCATOR: o->use_managed_allocator = true; break;
    default: break;  // taken, and nothing to record
  }
  return id;
}

}  // namespace

extern "C" {

bool vexa_gc_client_parse_option(bool params, const char* entry, VexaGcClientOptions* options,
                                 VexaGcClientOption* taken) {
  for (const Row& row : kRows) {
    if (row.params != params) continue;
    if (const char* value = match(row, entry)) {
      *taken = apply(row.id, value, options);
      // True even when apply refused the value: the entry was recognised, and only `*taken` shows
      // the refusal.
      return true;
    }
  }
  return false;
}

void vexa_gc_client_print_usage(bool params) {
  for (const Row& row : kRows)
    if (row.params == params && row.usage) fprintf(stderr, "  %s\n", row.usage);
}

namespace {
// Separate from the record's field of the same name: parsing changes only the record, and the
// caller must pass the value on through the setter.
std::atomic<bool> use_managed_allocator{true};
}

void sgen_set_use_managed_allocator(bool flag) { use_managed_allocator.store(flag, std::memory_order_release); }
bool sgen_get_use_managed_allocator(void) { return use_managed_allocator.load(std::memory_order_acquire); }

void vexa_gc_client_options_reset(VexaGcClientOptions* options) {
  // The record must already be initialised, since this pointer is freed; the assignment below then
  // nulls it, so a second reset frees nothing twice.
  vexaeg_g_strfreev(options->do_not_finalize_class_names);
  *options = VexaGcClientOptions{};
}

}  // extern "C"
