// Frame-scoped blocks: a bump allocator over a chain of malloc'd fragments.
// The first allocation a frame makes records where the allocator stood
// (fragment and position); when the frame returns the allocator goes back
// there in O(1). Fragments after the current one are kept for reuse while
// the next request fits, and replaced by one big enough otherwise.
#include <stdlib.h>
#include <string.h>

#include "eglib/glib.h"
#include "mini/interp/interp-records.h"

namespace {

// The header and the data share one allocation, so a fragment of `total` bytes holds at most
// `total - kHeader` bytes of blocks.
constexpr size_t kHeader = sizeof(FrameDataFragment);

uint8_t* fragment_data(FrameDataFragment* frag) { return reinterpret_cast<uint8_t*>(frag) + kHeader; }

FrameDataFragment* fragment_new(size_t total) {
  auto* frag = static_cast<FrameDataFragment*>(vexaeg_malloc0(total));
  frag->pos = fragment_data(frag);
  frag->end = reinterpret_cast<uint8_t*>(frag) + total;
  frag->next = nullptr;
  return frag;
}

void fragments_free(FrameDataFragment* frag) {
  while (frag) {
    FrameDataFragment* next = frag->next;
    vexaeg_g_free(frag);
    frag = next;
  }
}

// Compares the room left with the request instead of advancing the pointer, so a huge size cannot
// wrap past `end`.
bool fits(const FrameDataFragment* frag, size_t size) {
  return static_cast<size_t>(frag->end - frag->pos) >= size;
}

// Must run before the frame's first block is carved out, since the saved position is what a pop
// restores. Doubling relies on the nonzero capacity set by init.
void push_info(FrameDataAllocator* allocator, InterpFrame* frame) {
  if (allocator->infos_len == allocator->infos_capacity) {
    allocator->infos_capacity *= 2;
    allocator->infos = vexaeg_renew(FrameDataInfo, allocator->infos, allocator->infos_capacity);
  }
  allocator->infos[allocator->infos_len++] = {frame, allocator->current, allocator->current->pos};
}

}  // namespace

extern "C" {

void frame_data_allocator_init(FrameDataAllocator* allocator, size_t first_size) {
  allocator->first = allocator->current = fragment_new(first_size);
  allocator->infos_capacity = FRAME_DATA_INITIAL_INFOS;
  allocator->infos_len = 0;
  allocator->infos = vexaeg_new0(FrameDataInfo, FRAME_DATA_INITIAL_INFOS);
}

// Starting from `first` also releases fragments kept beyond `current`. The allocator needs a new
// init before another allocation.
void frame_data_allocator_free(FrameDataAllocator* allocator) {
  fragments_free(allocator->first);
  vexaeg_g_free(allocator->infos);
  allocator->first = allocator->current = nullptr;
  allocator->infos = nullptr;
  allocator->infos_len = allocator->infos_capacity = 0;
}

void* frame_data_allocator_alloc(FrameDataAllocator* allocator, InterpFrame* frame, size_t size) {
  // Only the newest record is compared, so a frame's successive allocations share one record, and
  // frames must pop in reverse order of their first allocation.
  if (allocator->infos_len == 0 || allocator->infos[allocator->infos_len - 1].frame != frame)
    push_info(allocator, frame);
  FrameDataFragment* current = allocator->current;
  if (!fits(current, size)) {
    FrameDataFragment* next = current->next;
    if (next && fits(next, size)) {
      // Blocks past the current fragment belong to frames already popped, so the position left
      // from earlier use can be discarded.
      next->pos = fragment_data(next);
      current = next;
    } else {
      // Frees the whole tail, not just one fragment; saved records point at `current` or earlier,
      // so none is left dangling.
      fragments_free(next);
      size_t total = size + kHeader;
      if (total < FRAME_DATA_MIN_FRAGMENT_SIZE) total = FRAME_DATA_MIN_FRAGMENT_SIZE;
      current->next = fragment_new(total);
      current = current->next;
    }
    allocator->current = current;
  }
  if (!fits(current, size))
    vexa_assertion_message(__FILE__, __LINE__, "current->pos + size <= current->end");
  // Reused memory is not cleared: a block may hold bytes from a popped frame.
  void* block = current->pos;
  current->pos += size;
  return block;
}

void frame_data_allocator_pop(FrameDataAllocator* allocator, InterpFrame* frame) {
  if (allocator->infos_len == 0) return;
  FrameDataInfo* last = &allocator->infos[allocator->infos_len - 1];
  // A frame that never allocated has no record, so popping it leaves its caller's blocks alone.
  if (last->frame != frame) return;
  allocator->current = last->frag;
  allocator->current->pos = last->pos;
  allocator->infos_len--;
}
}
