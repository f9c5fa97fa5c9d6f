/*
 * Chooses how verbosely one method's transform is traced and prints its stages as text. The level
 * comes from an environment selector parsed on first use, or else from the interpreter's global
 * trace option. The IL and unoptimised IR printers do no level check of their own, so the caller
 * decides when to run them. The final report tests the context's verbose level for its listing,
 * but its stack-height warning is independent of that level.
 */
#include "mini/interp/transform-verbose.h"

#include <stdlib.h>
#include <string.h>

#include <string>

#include "eglib/glib.h"
#include "eglib/vexa-logger.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method.h"
#include "mini/interp/interp-dump.h"
#include "mini/interp/interp-internals.h"
#include "mini/interp/interp-opcodes.h"

namespace {

// What "VEXA_VERBOSE_METHOD" selects: a method description when the value
// holds a ':' or a '.' past its first character, else a simple name.
struct VerboseSelector {
  const char* name = nullptr;
  VexaMethodDesc* desc = nullptr;
};

// At most one field gets set: ".ctor" stays a simple name because its only dot is the first
// character, while "Foo.Bar" becomes a description. If the description comes back null, nothing is
// selected.
VerboseSelector read_selector() {
  VerboseSelector selector;
  const char* value = getenv("VEXA_VERBOSE_METHOD");
  if (!value || !*value) return selector;
  const char* dot = strchr(value, '.');
  if (strchr(value, ':') || (dot && dot != value))
    selector.desc = vexa_method_desc_new(value, 1);
  else
    selector.name = vexaeg_g_strdup(value);
  return selector;
}

bool selected(VexaMethod* method) {
  // The static is initialised once, even with several threads transforming, so later changes to
  // the environment have no effect.
  static const VerboseSelector selector = read_selector();
  if (selector.desc) return vexa_method_desc_full_match(selector.desc, method);
  return selector.name && strcmp(selector.name, method->name) == 0;
}

// Takes over the allocated name and frees it after copying; null becomes an empty string.
std::string full_name(VexaMethod* method) {
  char* name = vexa_method_get_full_name(method);
  std::string text = name ? name : "";
  vexaeg_g_free(name);
  return text;
}

}  // namespace

int interp_transform_verbose_level(VexaMethod* method) { return selected(method) ? 4 : vexa_interp_traceopt; }

void interp_print_original_code(TransformContext* td, VexaMethodHeader* header, bool optimized) {
  uint32_t size = 0, max_stack = 0;
  const unsigned char* code = vexa_method_header_get_code(header, &size, &max_stack);
  char* listing = code ? vexa_disasm_code(nullptr, td->method, code, code + size) : nullptr;
  vexaeg_g_print("Method %s, optimized %d, original code:\n%s", full_name(td->method).c_str(), optimized ? 1 : 0,
                 listing ? listing : "");
  vexaeg_g_free(listing);
}

void interp_print_unoptimized_ir(TransformContext* td) {
  std::string out = "Unoptimized IR:\n";
  for (InterpIrBlock* bb = td->entry_bb; bb; bb = bb->next_bb) {
    out += "BB" + std::to_string(bb->index) + ":\n";
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next)
      if (ins->opcode != VINT_NOP && ins->opcode != VINT_IL_SEQ_POINT) out += vint::dump_interp_inst(td, ins);
  }
  // The text goes through "%s" so that a percent sign in a dumped name is not read as a format.
  vexaeg_g_print("%s", out.c_str());
}

void interp_report_emitted_method(TransformContext* td, const InterpMethod* record, void* const* data_items,
                                  VexaMethodHeader* header) {
  uint32_t size = 0, stated = 0;
  vexa_method_header_get_code(header, &size, &stated);
  if (td->verbose_level) {
    vexaeg_g_print("Runtime method: %s %p\n", full_name(td->method).c_str(), (const void*)record);
    vexaeg_g_print("Locals size %d\n", td->total_locals_size);
    vexaeg_g_print("Calculated stack height: %d, stated height: %d\n", td->max_stack_height, (int)stated);
    dump_interp_code(td->new_code, td->new_code_end, data_items);
  }
  // With a stated height of 20, a computed 60 is accepted and 61 warns; stated heights up to 16
  // never warn.
  if (stated > 16 && (uint32_t)td->max_stack_height > 3 * stated)
    vexa_trace(G_LOG_LEVEL_WARNING, VEXA_TRACE_ALL, "Excessive stack space usage for method %s, %d/%d",
               full_name(td->method).c_str(), td->max_stack_height, (int)stated);
}
