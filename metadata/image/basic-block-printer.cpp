// The text form of a method's simple basic blocks, one line per block in code
// order: "START-END live|dead", then " -> " and the start offsets of its
// successors in ascending order when it has any. Tests of the splitter and of
// everything built on it (the JIT's block discovery) compare against it.
#include <stdlib.h>

#include "metadata/image/basic-blocks.h"

namespace {

int compare_ints(const void* a, const void* b) {
  int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
  return (x > y) - (x < y);
}

}  // namespace

char* vexa_basic_block_print(const VexaSimpleBasicBlock* first) {
  GString* out = vexaeg_g_string_new("");
  for (const VexaSimpleBasicBlock* bb = first; bb; bb = bb->next) {
    vexaeg_g_string_append_printf(out, "%d-%d %s", bb->start, bb->end, bb->dead ? "dead" : "live");
    uint32_t n = vexaeg_g_slist_length(bb->out_bb);
    if (n) {
      int* starts = vexaeg_new(int, n);
      uint32_t i = 0;
      for (GSList* l = bb->out_bb; l; l = l->next)
        starts[i++] = static_cast<const VexaSimpleBasicBlock*>(l->data)->start;
      qsort(starts, n, sizeof(int), compare_ints);
      vexaeg_g_string_append(out, " ->");
      for (i = 0; i < n; i++)
        vexaeg_g_string_append_printf(out, " %d", starts[i]);
      vexaeg_g_free(starts);
    }
    vexaeg_g_string_append_c(out, '\n');
  }
  return vexaeg_g_string_free(out, false);
}
