// The basic-block splitter: cuts a method body into simple basic blocks,
// links them by control flow and marks the blocks no path reaches.
#pragma once

#include <stdint.h>

#include "eglib/glib.h"
#include "metadata/image/method-header.h"
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaSimpleBasicBlock VexaSimpleBasicBlock;
struct VexaSimpleBasicBlock {
  VexaSimpleBasicBlock* next;  // following block in code order
  VexaSimpleBasicBlock* left;  // red-black tree ordered by start offset
  VexaSimpleBasicBlock* right;
  VexaSimpleBasicBlock* parent;
  GSList* out_bb;  // successors
  int start;
  int end;  // exclusive
  unsigned colour : 1;  // 1 black, 0 red
  unsigned dead : 1;
};

VexaSimpleBasicBlock* vexa_basic_block_split(VexaMethod* method, VexaError* error, VexaMethodHeader* header);
void vexa_basic_block_free(VexaSimpleBasicBlock* bb);

// The blocks from `first` on as text, one line per block: "START-END live"
// or "... dead", then " -> " and the successors' starts in ascending order.
// The caller frees the string with vexaeg_g_free.
char* vexa_basic_block_print(const VexaSimpleBasicBlock* first);

#ifdef __cplusplus
}
#endif
