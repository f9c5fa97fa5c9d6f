// The blocks runtime: a stack block copied to the heap (helpers, isa, count),
// heap and global blocks copied and released, and blocks as objects answering
// the reference-counting messages.
#include "objc-test-support.h"
#include "platform/objc/blocks.h"

#include <gtest/gtest.h>

using namespace objc_test;

namespace {

// The header has to come first: the same address is read both as a Block_layout and as this type.
struct CapturingBlock {
  Block_layout header;
  long captured;
};

int copies = 0;
int disposals = 0;

// Adds one to the captured value, so that a copy made through the helper (42 from 41) differs from
// a plain copy of the bytes.
void copy_helper(void* destination, const void* source) {
  copies++;
  static_cast<CapturingBlock*>(destination)->captured = static_cast<const CapturingBlock*>(source)->captured + 1;
}
void dispose_helper(const void*) { disposals++; }
long invoke_capturing(void* block, ...) { return static_cast<CapturingBlock*>(block)->captured; }

Block_descriptor with_helpers{0, sizeof(CapturingBlock), copy_helper, dispose_helper};
Block_descriptor without_helpers{0, sizeof(CapturingBlock), nullptr, nullptr};

// Flag and descriptor are chosen together, so a block that claims helpers always has a descriptor
// that holds them.
CapturingBlock stack_block(long captured, bool helpers) {
  CapturingBlock block{};
  block.header.isa = &_NSConcreteStackBlock;
  block.header.flags = helpers ? BLOCK_HAS_COPY_DISPOSE : 0;
  block.header.invoke = reinterpret_cast<void (*)(void*, ...)>(reinterpret_cast<void (*)()>(invoke_capturing));
  block.header.descriptor = helpers ? &with_helpers : &without_helpers;
  block.captured = captured;
  return block;
}

// invoke is stored under a type returning void, so it is cast back to the type of invoke_capturing
// before the call.
long call(void* block) {
  auto* header = static_cast<Block_layout*>(block);
  return reinterpret_cast<long (*)(void*, ...)>(reinterpret_cast<void (*)()>(header->invoke))(block);
}

TEST(ObjcBlocks, AStackBlockIsCopiedToTheHeapOnceAndFreedAtTheLastRelease) {
  copies = disposals = 0;
  // The heap block's count goes 1 at this copy's result, 2 at the second _Block_copy, 3 at
  // objc_retain and 4 at the copy message. Three releases bring it back to 1 with no disposal, and
  // the pool's pop drops the last one.
  CapturingBlock on_stack = stack_block(41, true);
  void* heap = _Block_copy(&on_stack);
  ASSERT_NE(nullptr, heap);
  EXPECT_NE(static_cast<void*>(&on_stack), heap);
  EXPECT_EQ(&_NSConcreteMallocBlock, static_cast<Block_layout*>(heap)->isa);
  EXPECT_EQ(1, copies);
  EXPECT_EQ(42, call(heap));  // the copy helper ran on the heap copy
  EXPECT_EQ(heap, _Block_copy(heap));
  id object = static_cast<id>(heap);
  EXPECT_EQ(object, objc_retain(object));
  EXPECT_EQ(3u, send<uintptr_t>(object, "retainCount"));
  EXPECT_EQ(object, send<id>(object, "copy"));
  EXPECT_EQ(1, copies);
  _Block_release(heap);
  objc_release(object);
  send<void>(object, "release");
  EXPECT_EQ(0, disposals);
  void* pool = objc_autoreleasePoolPush();
  objc_autorelease(object);
  objc_autoreleasePoolPop(pool);
  EXPECT_EQ(1, disposals);
}

TEST(ObjcBlocks, GlobalAndStackBlocksAreNotCountedAndCopiesWithoutHelpersCallNone) {
  copies = disposals = 0;
  // This global block carries real helpers, so a runtime that copied or disposed of it would show
  // in the counters checked at the end.
  CapturingBlock global = stack_block(7, true);
  global.header.isa = &_NSConcreteGlobalBlock;
  global.header.flags = BLOCK_IS_GLOBAL | BLOCK_HAS_COPY_DISPOSE;
  EXPECT_EQ(&global, _Block_copy(&global));
  _Block_release(&global);
  EXPECT_EQ(static_cast<id>(static_cast<void*>(&global)), objc_retain(static_cast<id>(static_cast<void*>(&global))));
  objc_release(static_cast<id>(static_cast<void*>(&global)));

  CapturingBlock plain = stack_block(5, false);
  _Block_release(&plain);  // a stack block: nothing to free
  // Without helpers the bytes alone are copied, so the captured value stays 5 rather than growing
  // by one.
  id copy = send<id>(static_cast<id>(static_cast<void*>(&plain)), "copy");
  EXPECT_EQ(5, call(copy));
  EXPECT_TRUE(vexa_objc_is_kind_of_class(copy, objc_getClass("NSBlock")));
  _Block_release(copy);
  EXPECT_EQ(0, copies + disposals);
  // Copying a null block is allowed and gives null.
  EXPECT_EQ(nullptr, _Block_copy(nullptr));
}

}  // namespace
