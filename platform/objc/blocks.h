// The blocks runtime: copying a block to the heap and releasing it. A block
// is an object: its isa is one of the three block classes (the symbols
// below), which answer copy, retain and release as _Block_copy and
// _Block_release do, so the message sends and objc_retain work on blocks.
#pragma once

#include "platform/objc/objc-runtime.h"

#include <stdint.h>

extern "C" {

enum {
  BLOCK_DEALLOCATING = 0x0001,
  BLOCK_REFCOUNT_MASK = 0xfffe,  // the count, in units of 2
  BLOCK_NEEDS_FREE = 1 << 24,
  BLOCK_HAS_COPY_DISPOSE = 1 << 25,
  BLOCK_HAS_CTOR = 1 << 26,
  BLOCK_IS_GLOBAL = 1 << 28,
  BLOCK_USE_STRET = 1 << 29,
  BLOCK_HAS_SIGNATURE = 1 << 30,
};

struct Block_descriptor {
  unsigned long reserved;
  unsigned long size;  // of the whole block, captures included
  // With BLOCK_HAS_COPY_DISPOSE: called after a block is copied to the heap,
  // and before a heap block is freed.
  void (*copy)(void* destination, const void* source);
  void (*dispose)(const void* block);
};

struct Block_layout {
  void* isa;
  volatile int32_t flags;
  int32_t reserved;
  void (*invoke)(void* block, ...);
  struct Block_descriptor* descriptor;
  // captured variables follow
};

// A stack block is copied to the heap with a count of 1; a heap block gains a
// reference; a global block is returned as it is. Null gives null.
void* _Block_copy(const void* block);
// A heap block loses a reference and is disposed of and freed at zero; stack
// and global blocks are left alone.
void _Block_release(const void* block);

extern struct objc_class _NSConcreteStackBlock;
extern struct objc_class _NSConcreteMallocBlock;
extern struct objc_class _NSConcreteGlobalBlock;
}
