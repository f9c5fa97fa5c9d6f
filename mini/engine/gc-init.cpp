// The back end's inline card-marking barrier tests the stored value against
// the nursery and marks base + ((slot >> shift) & mask); both the card table
// and the nursery stay where the collector put them at start-up (the nursery
// may grow or shrink, never move), so the geometry is read once here. When
// the interpreter runs, its stack-marking operation joins the collector's
// hooks: interpreted frames live on the interpreter's own stack, which the
// scan of native stacks never sees.
#include "mini/engine/gc-init.h"

#include "metadata/gc-client/sgen-runtime.h"
#include "mini/amd64/arch-services.h"
#include "mini/base/ee-callbacks.h"
#include "sgen/sgen-public.h"
#include "utils/assert-text.h"

namespace {

// The interpreter's table is in place by now (it is installed before the
// collector's hooks), and stays for the life of the process.
void mark_interp_stack(VexaThreadInfo* info, void (*pin)(void* slot, void* arg), void* arg, bool precise) {
  vexa_interp_callbacks_pointer->mark_stack(info, reinterpret_cast<void*>(pin), arg, precise ? 1 : 0);
}

}  // namespace

extern "C" void mini_gc_init(void) {
  VexaCardTableInfo info{};
  info.card_table = vexa_gc_get_card_table(&info.card_shift, &info.card_mask);
  vexa_assert_text(info.card_table != nullptr, "the collector's card table exists");
  size_t nursery_size = 0;
  info.nursery_start = (uintptr_t)vexa_gc_get_nursery(&info.nursery_shift, &nursery_size);
  info.nursery_check = vexa_gc_card_table_nursery_check() != 0;
  vexa_amd64_set_card_table_info(&info);
  if (vexa_use_interpreter) {
    VexaGCCallbacks callbacks{};
    callbacks.interp_mark_hook = mark_interp_stack;
    vexa_gc_set_gc_callbacks(&callbacks);
  }
}
