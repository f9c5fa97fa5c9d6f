// Stand-in for the compile driver's stack-slot allocator until it exists:
// every local of the unit gets its own slot of its size rounded up to 8 (no
// sharing), in variable order; laid out backwards an offset counts the slot's
// own size.
#include "metadata/type-system.h"
#include "mini/amd64/frame-layout.h"
#include "mini/ir/ir-services.h"

extern "C" int32_t* vexa_allocate_stack_slots(VexaCompile* cfg, bool backward, uint32_t* stack_size,
                                              uint32_t* stack_align) {
  auto* offsets = (int32_t*)vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(int32_t) * (size_t)(cfg->var_count + 1)));
  uint32_t offset = 0;
  for (int32_t i = 0; i < cfg->var_count; i++) {
    VexaInst* var = cfg->var_table[i];
    if (i < cfg->first_local_index || var->opcode != OP_LOCAL) {
      offsets[i] = -1;
      continue;
    }
    uint32_t size = 8;
    if (var->inst_vtype && var->inst_vtype->type == VEXA_TYPE_VALUETYPE)
      size = ((uint32_t)vexa_class_value_size(var->klass, nullptr) + 7) & ~7u;
    if (backward) {
      offset += size;
      offsets[i] = (int32_t)offset;
    } else {
      offsets[i] = (int32_t)offset;
      offset += size;
    }
  }
  *stack_size = offset;
  *stack_align = 8;
  return offsets;
}
