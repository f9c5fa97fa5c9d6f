// The blocks runtime. A heap block keeps its count in the flags word (in
// units of 2, beside the other flags), changed with compare-and-swap; its
// memory is malloc'd here and freed when the count reaches zero, after the
// block's dispose helper ran. The three block classes are class records at
// fixed addresses (the isa symbols), subclasses of NSBlock, which answers
// the reference-counting messages for blocks.
#include "platform/objc/blocks.h"
#include "platform/objc/objc-internal.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

extern "C" {
constinit objc_class _NSConcreteStackBlock{};
constinit objc_class _NSConcreteMallocBlock{};
constinit objc_class _NSConcreteGlobalBlock{};
}

namespace {

Block_layout* layout(const void* block) { return static_cast<Block_layout*>(const_cast<void*>(block)); }

std::atomic_ref<int32_t> flags_of(const void* block) {
  return std::atomic_ref<int32_t>(const_cast<int32_t&>(layout(block)->flags));
}

// Adds `delta` (2 or -2: one reference) to a heap block's count and answers
// the new count; -1 when the count stays (saturated, or already zero).
int32_t adjust_count(const void* block, int32_t delta) {
  std::atomic_ref<int32_t> flags = flags_of(block);
  int32_t old = flags.load(std::memory_order_relaxed);
  for (;;) {
    int32_t count = old & BLOCK_REFCOUNT_MASK;
    if (count == BLOCK_REFCOUNT_MASK || (delta < 0 && count == 0))
      return -1;  // a saturated block lives on; an over-release is ignored, never freed twice
    int32_t updated = (old & ~BLOCK_REFCOUNT_MASK) | (count + delta);
    if (flags.compare_exchange_weak(old, updated, std::memory_order_acq_rel, std::memory_order_relaxed))
      return (count + delta) / 2;
  }
}

void* copy_to_heap(const void* block) {
  const Block_layout* source = layout(block);
  size_t size = source->descriptor->size;
  if (size < sizeof(Block_layout))
    return nullptr;
  auto* copy = static_cast<Block_layout*>(std::malloc(size));
  if (!copy)
    return nullptr;
  std::memcpy(copy, source, size);
  copy->isa = &_NSConcreteMallocBlock;
  copy->flags = (source->flags & ~(BLOCK_REFCOUNT_MASK | BLOCK_DEALLOCATING)) | BLOCK_NEEDS_FREE | 2;
  if (source->flags & BLOCK_HAS_COPY_DISPOSE)
    source->descriptor->copy(copy, source);
  return copy;
}

id block_copy_imp(id self, SEL) { return static_cast<id>(_Block_copy(self)); }
id block_copy_with_zone_imp(id self, SEL, void*) { return static_cast<id>(_Block_copy(self)); }
// Retaining a block that is not on the heap keeps it where it is.
id block_retain_imp(id self, SEL) {
  if (flags_of(self).load(std::memory_order_relaxed) & BLOCK_NEEDS_FREE)
    adjust_count(self, 2);
  return self;
}
void block_release_imp(id self, SEL) { _Block_release(self); }
void release_from_pool(void* block) { _Block_release(block); }
id block_autorelease_imp(id self, SEL) {
  if (flags_of(self).load(std::memory_order_relaxed) & BLOCK_NEEDS_FREE)
    objc::autorelease_into_pool(self, release_from_pool);
  return self;
}
uintptr_t block_retain_count_imp(id self, SEL) {
  int32_t flags = flags_of(self).load(std::memory_order_acquire);
  return flags & BLOCK_NEEDS_FREE ? static_cast<uintptr_t>((flags & BLOCK_REFCOUNT_MASK) / 2) : 1;
}

// Blocks are freed by _Block_release only: they have no prefix to dispose of.
void block_dealloc_imp(id, SEL) {}

// Touching the block classes during start-up makes sure they are set up
// before any block is sent a message.
[[maybe_unused]] const bool blocks_ready = (objc::ensure_runtime(), true);

}  // namespace

void objc::define_block_classes(Class root) {
  Class block = allocate_class_pair(root, "NSBlock");
  define_method(block, "copy", block_copy_imp, "@16@0:8");
  define_method(block, "copyWithZone:", block_copy_with_zone_imp, "@24@0:8^v16");
  define_method(block, "retain", block_retain_imp, "@16@0:8");
  define_method(block, "release", block_release_imp, "v16@0:8");
  define_method(block, "autorelease", block_autorelease_imp, "@16@0:8");
  define_method(block, "retainCount", block_retain_count_imp, "Q16@0:8");
  define_method(block, "dealloc", block_dealloc_imp, "v16@0:8");
  register_class_pair(block);
  register_class_pair(allocate_class_pair(block, "__NSStackBlock__", &_NSConcreteStackBlock));
  register_class_pair(allocate_class_pair(block, "__NSMallocBlock__", &_NSConcreteMallocBlock));
  register_class_pair(allocate_class_pair(block, "__NSGlobalBlock__", &_NSConcreteGlobalBlock));
}

extern "C" void* _Block_copy(const void* block) {
  if (!block)
    return nullptr;
  int32_t flags = flags_of(block).load(std::memory_order_relaxed);
  if (flags & BLOCK_NEEDS_FREE) {
    adjust_count(block, 2);
    return const_cast<void*>(block);
  }
  if (flags & BLOCK_IS_GLOBAL)
    return const_cast<void*>(block);
  return copy_to_heap(block);
}

extern "C" void _Block_release(const void* block) {
  if (!block)
    return;
  int32_t flags = flags_of(block).load(std::memory_order_relaxed);
  if (!(flags & BLOCK_NEEDS_FREE) || (flags & BLOCK_IS_GLOBAL))
    return;
  if (adjust_count(block, -2) != 0)
    return;
  if (flags & BLOCK_HAS_COPY_DISPOSE)
    layout(block)->descriptor->dispose(block);
  std::free(const_cast<void*>(block));
}
