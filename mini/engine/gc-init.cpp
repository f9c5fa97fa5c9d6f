// The back end's inline card-marking barrier tests the stored value against
// the nursery and marks base + ((slot >> shift) & mask); both the card table
// and the nursery stay where the collector put them at start-up (the nursery
// may grow or shrink, never move), so the geometry is read once here.
#include "mini/engine/gc-init.h"

#include "metadata/gc-client/sgen-runtime.h"
#include "mini/amd64/arch-services.h"
#include "sgen/sgen-public.h"
#include "utils/assert-text.h"

extern "C" void mini_gc_init(void) {
  VexaCardTableInfo info{};
  info.card_table = vexa_gc_get_card_table(&info.card_shift, &info.card_mask);
  vexa_assert_text(info.card_table != nullptr, "the collector's card table exists");
  size_t nursery_size = 0;
  info.nursery_start = (uintptr_t)vexa_gc_get_nursery(&info.nursery_shift, &nursery_size);
  info.nursery_check = vexa_gc_card_table_nursery_check() != 0;
  vexa_amd64_set_card_table_info(&info);
}
