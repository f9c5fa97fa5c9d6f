// Frame offsets of the variables that live in memory. Variables are visited
// by first use; each belongs to a slot class (one per element type, one per
// value-type class, one shared by references and pointer-sized values), and
// when liveness is known a variable may take the offset of an earlier one of
// its class whose last use lies at or before its first use. Volatile and
// address-taken variables never share; each active variable holds its slot
// until a later variable's first use passes its last use.
#include <stdlib.h>

#include <algorithm>
#include <map>
#include <vector>

#include "eglib/glib.h"
#include "metadata/types/class-queries.h"
#include "metadata/loader/type-identity.h"
#include "mini/ir/ir-services.h"

namespace {

struct SlotClass {
  std::vector<int> active;  // variable indices, sorted by last use
  std::vector<int32_t> free_offsets;
};

// Key of a slot class: an element-type code, a value-type class, or the
// shared reference/pointer class (0x100) and its reuse switch.
struct SlotKey {
  uintptr_t key;
  bool may_reuse;
};

constexpr uintptr_t kReferenceClass = 0x100;

SlotKey slot_class_of(VexaCompile* cfg, VexaType* type, bool reuse) {
  if (vexa_type_is_byref_internal(type))
    return {cfg->disable_ref_noref_stack_slot_share ? (uintptr_t)VEXA_TYPE_I : kReferenceClass, reuse};
  switch (type->type) {
    case VEXA_TYPE_I:
    case VEXA_TYPE_U:
    case VEXA_TYPE_PTR:
    case VEXA_TYPE_FNPTR:
    case VEXA_TYPE_I8:
    case VEXA_TYPE_U8:
      if (cfg->disable_ref_noref_stack_slot_share)
        return {(uintptr_t)VEXA_TYPE_I, reuse};
      [[fallthrough]];
    case VEXA_TYPE_STRING:
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_OBJECT:
    case VEXA_TYPE_ARRAY:
    case VEXA_TYPE_SZARRAY:
      return {kReferenceClass, reuse && !cfg->disable_reuse_ref_stack_slots};
    case VEXA_TYPE_GENERICINST:
      if (!vexa_type_generic_inst_is_valuetype(type))
        return {(uintptr_t)type->type, reuse};
      return {(uintptr_t)vexa_class_from_vexa_type(type), reuse && !cfg->disable_reuse_ref_stack_slots};
    case VEXA_TYPE_VALUETYPE:
      return {(uintptr_t)type->data.klass, reuse && !cfg->disable_reuse_ref_stack_slots};
    default:
      return {(uintptr_t)type->type, reuse};
  }
}

int32_t align_up(int32_t value, int32_t align) { return (value + align - 1) & ~(align - 1); }

}  // namespace

extern "C" int32_t* vexa_allocate_stack_slots(VexaCompile* cfg, int backward, uint32_t* stack_size,
                                              uint32_t* stack_align) {
  int32_t count = cfg->var_count;
  int32_t* offsets = vexaeg_new(int32_t, count > 0 ? count : 1);
  std::vector<int> order(count);
  for (int32_t i = 0; i < count; ++i) {
    offsets[i] = -1;
    order[i] = i;
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return cfg->vars[a].first_use < cfg->vars[b].first_use; });

  std::map<uintptr_t, SlotClass> classes;
  bool liveness = cfg->comp_done & VEXA_COMP_LIVENESS;
  int32_t offset = 0;
  int32_t max_align = 8;
  for (int index : order) {
    VexaInst* var = cfg->var_table[index];
    VexaMethodVar* mv = &cfg->vars[index];
    VexaType* type = var->inst_vtype;
    // A type parameter of shared code takes the slot of the type it stands
    // for (a reference, a primitive).
    if (!type->byref__ && (type->type == VEXA_TYPE_VAR || type->type == VEXA_TYPE_MVAR) && !cfg->gsharedvt)
      type = mini_get_underlying_type(type);
    // Arguments get their homes from the frame layout, and a variable the
    // allocator put in a register needs no slot.
    if (var->opcode != OP_LOCAL)
      continue;
    if (cfg->gsharedvt && mini_is_gsharedvt_variable_type(type))
      continue;
    int align = 0;
    int32_t size = vexa_type_stack_size(type, &align);
    // A variable holding a native structure larger than its class keeps the
    // native size in its back-end word.
    if (var->type == STACK_VTYPE && var->backend > size)
      size = var->backend;
    VexaClass* klass = vexa_type_is_byref_internal(type) ? nullptr : var->klass;
    if (klass && vexa_class_has_failure(klass))
      vexa_cfg_set_exception(cfg, VEXA_EXCEPTION_TYPE_LOAD);

    SlotKey key = slot_class_of(cfg, type, !cfg->disable_reuse_stack_slots);
    bool pinned = var->flags & (VEXA_INST_VOLATILE | VEXA_INST_ADDRESS_TAKEN);
    int32_t reused = -1;
    if (liveness) {
      SlotClass& slot_class = classes[key.key];
      auto& active = slot_class.active;
      while (!active.empty() && cfg->vars[active.front()].last_use <= mv->first_use) {
        slot_class.free_offsets.push_back(offsets[active.front()]);
        active.erase(active.begin());
      }
      if (!pinned) {
        if (!slot_class.free_offsets.empty()) {
          reused = slot_class.free_offsets.back();
          slot_class.free_offsets.pop_back();
        }
        auto at = std::upper_bound(active.begin(), active.end(), index,
                                   [&](int a, int b) { return cfg->vars[a].last_use < cfg->vars[b].last_use; });
        active.insert(at, index);
      }
    }

    if (var == cfg->lmf_var) {
      size = 24;
      align = 8;
    } else if (reused != -1 && key.may_reuse) {
      offsets[index] = reused;
      continue;
    } else if (vexa_type_is_struct(type)) {
      if (align < 8)
        align = 8;
      if (klass && vexa_class_min_align(klass) > align)
        align = vexa_class_min_align(klass);
      size = align_up(size, align);
    }
    if (backward) {
      offset = align_up(offset + size, align);
      offsets[index] = offset;
    } else {
      offset = align_up(offset, align);
      offsets[index] = offset;
      offset += size;
    }
    max_align = std::max(max_align, (int32_t)align);
  }
  *stack_size = (uint32_t)offset;
  if (stack_align)
    *stack_align = (uint32_t)max_align;
  cfg->stat_locals_stack_size += offset;
  return offsets;
}
