// The major heap's part of the heap dump: per size class the slots of all its
// blocks and those in use, then per block the runs of consecutive slots in
// use, as offsets from the block start (header included).
#include <vector>

#include "eglib/glib.h"
#include "sgen/sgen-heap-dump.h"
#include "sgen/sgen-marksweep.h"

using namespace sgen::ms;

namespace {

int size_class_of(MarkSweepBlock* block) {
  for (int i = 0; i < num_block_obj_sizes; ++i)
    if (block_obj_sizes[i] == block->obj_size) return i;
  SGEN_FATAL("no object of size %zud\n", (size_t)block->obj_size);
  __builtin_unreachable();
}

}  // namespace

extern "C" void major_dump_heap(FILE* file) {
  std::vector<int> slots((size_t)num_block_obj_sizes), used((size_t)num_block_obj_sizes);
  foreach_block([&](MarkSweepBlock* block, void**) {
    const int index = size_class_of(block);
    const size_t count = block_slots(block);
    slots[(size_t)index] += (int)count;
    for (size_t i = 0; i < count; ++i)
      if (slot_is_allocated(block, block_obj(block, i))) ++used[(size_t)index];
  });
  fprintf(file, "<occupancies>\n");
  for (int i = 0; i < num_block_obj_sizes; ++i)
    fprintf(file, "<occupancy size=\"%d\" available=\"%d\" used=\"%d\" />\n", block_obj_sizes[i], slots[(size_t)i],
            used[(size_t)i]);
  fprintf(file, "</occupancies>\n");
  foreach_block([&](MarkSweepBlock* block, void**) {
    fprintf(file, "<section type=\"%s\" size=\"%zuu\">\n", "old", kBlockFree);
    char* run = nullptr;
    const size_t count = block_slots(block);
    for (size_t i = 0; i < count; ++i) {
      char* slot = block_obj(block, i);
      if (slot_is_allocated(block, slot)) {
        if (!run) run = slot;
      } else if (run) {
        sgen_dump_occupied(file, run, slot, (char*)block);
        run = nullptr;
      }
    }
    if (run) sgen_dump_occupied(file, run, block_obj(block, count), (char*)block);
    fprintf(file, "</section>\n");
  });
}
