// The runtime side's own collector options: one table
// (sgen-client-options.def) gives their names, forms and usage lines, and the
// functions below parse an entry of "VEXA_GC_PARAMS" or "VEXA_GC_DEBUG" into
// a record and print the usage lines. The runtime side (sgen-client-init.cpp)
// and the fake client of the collector core's tests both handle the options
// through them; they differ only in what they do with the record.
#pragma once

enum VexaGcClientOption {
  VEXA_GC_CLIENT_REFUSED = -1,  // the entry is the runtime side's, its value was refused
#define VEXA_GC_CLIENT_OPTION(id, pass, form, name, usage) VEXA_GC_CLIENT_##id,
#include "metadata/gc-client/sgen-client-options.def"
};

struct VexaGcClientOptions {
  bool conservative_stack_mark = true;
  bool do_not_finalize = false;
  char** do_not_finalize_class_names = nullptr;  // a string vector the record owns, or null
  bool log_finalizers = false;
  bool use_managed_allocator = true;
};

extern "C" {
// Takes one entry of "VEXA_GC_PARAMS" (`params`) or "VEXA_GC_DEBUG": false
// when it is none of the runtime side's options (the core then reports it).
// Otherwise the entry is applied to `options` and `*taken` says which option
// it set; a refused value is reported as a warning on standard error, leaves
// the record as it was and sets `*taken` to VEXA_GC_CLIENT_REFUSED.
bool vexa_gc_client_parse_option(bool params, const char* entry, VexaGcClientOptions* options,
                                 VexaGcClientOption* taken);
// Prints the usage lines of the pass's options on standard error.
void vexa_gc_client_print_usage(bool params);
// Frees what the record owns and gives it its values before any entry.
void vexa_gc_client_options_reset(VexaGcClientOptions* options);

// Whether compiled code may use the managed allocators (the slow-path ones
// stay available either way): "no-managed-allocator" and "managed-allocator",
// and the collector when its debugging options need every allocation to take
// the native entry points.
void sgen_set_use_managed_allocator(bool flag);
bool sgen_get_use_managed_allocator(void);
}
