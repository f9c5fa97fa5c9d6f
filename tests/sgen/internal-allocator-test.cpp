// Internal allocator: size classes and their block sizes, the OS boundary,
// zeroing, fixed-type registration, descriptions.
#include <string.h>

#include "sgen/sgen-internal.h"
#include "sgen/sgen-memory-governor.h"
#include "tests/sgen/sgen-test-support.h"
#include "utils/valloc.h"

namespace {

using SgenInternalAllocator = SgenTest;
using SgenInternalAllocatorDeathTest = SgenDeathTest;

// The requests sit on both sides of class boundaries: 2040 still fits the 2040 slot, 2041 moves up
// to 2728. Each listed block has room for at least two slots: 2 * 2040 = 4080 fits in 4096, but 2
// * 2728 = 5456 needs 8192.
TEST_F(SgenInternalAllocator, ClassesAndBlockSizes) {
  struct Case {
    size_t request, slot, block;
  } cases[] = {{1, 8, 4096},       {8, 8, 4096},       {9, 16, 4096},       {2040, 2040, 4096},
               {2041, 2728, 8192}, {4088, 4088, 8192}, {4089, 5456, 16384}, {8184, 8184, 16384}};
  // The block sizes in the table hold for 4096-byte pages; with another page size the test stops
  // here instead of failing row by row.
  ASSERT_EQ(vexa_pagesize(), 4096);
  for (const Case& c : cases) {
    size_t slot = sgen_internal_slot_size(sgen_internal_index_for_size(c.request));
    EXPECT_EQ(slot, c.slot) << c.request;
    EXPECT_EQ(sgen_internal_block_size(slot), c.block) << c.request;
  }
}

TEST_F(SgenInternalAllocator, RequestsAboveTheLastClassGoToTheOperatingSystem) {
  struct Case {
    size_t size;
    bool from_os;
  } cases[] = {{8184, false}, {8185, true}};
  for (const Case& c : cases) {
    size_t before = sgen_gc_get_total_heap_allocation();
    auto* p = (unsigned char*)sgen_alloc_internal_dynamic(c.size, INTERNAL_MEM_TEMPORARY, true);
    // The total grows by the exact request, 8185, with no rounding to pages; 8184 still has a
    // class and must leave it unchanged.
    EXPECT_EQ(sgen_gc_get_total_heap_allocation() - before, c.from_os ? c.size : 0) << c.size;
    EXPECT_EQ((uintptr_t)p % 8, 0u);
    EXPECT_EQ(p[0] | p[c.size - 1], 0);
    memset(p, 0xAB, c.size);
    sgen_free_internal_dynamic(p, c.size, INTERNAL_MEM_TEMPORARY);
    EXPECT_EQ(sgen_gc_get_total_heap_allocation(), before);
  }
}

// The second registration of the type is accepted because 290 and 296 fall into one class.
TEST_F(SgenInternalAllocator, FixedTypesAreZeroedOverTheWholeClass) {
  sgen_register_fixed_internal_mem_type(INTERNAL_MEM_STATISTICS, 290);
  sgen_register_fixed_internal_mem_type(INTERNAL_MEM_STATISTICS, 296);  // same 336-byte class
  for (int round = 0; round < 2; ++round) {
    auto* p = (unsigned char*)sgen_alloc_internal(INTERNAL_MEM_STATISTICS);
    // Checks the slot beyond the registered 296 bytes, up to byte 335.
    for (int i = 0; i < 336; ++i) ASSERT_EQ(p[i], 0) << i;
    memset(p, 0xFF, 336);  // a reused slot must come back zeroed
    sgen_free_internal(p, INTERNAL_MEM_STATISTICS);
  }
  sgen_free_internal(nullptr, INTERNAL_MEM_STATISTICS);
}

TEST_F(SgenInternalAllocator, Descriptions) {
  EXPECT_STREQ(sgen_internal_mem_type_description(INTERNAL_MEM_PIN_QUEUE), "pin-queue");
  EXPECT_STREQ(sgen_internal_mem_type_description(INTERNAL_MEM_COMPLEX_DESCRIPTORS), "complex-descriptors");
  EXPECT_STREQ(sgen_internal_mem_type_description(INTERNAL_MEM_EPHEMERON_LINK), "ephemeron-link");
  EXPECT_STREQ(sgen_internal_mem_type_description(INTERNAL_MEM_MOVED_OBJECT), "moved-object");
}

TEST_F(SgenInternalAllocatorDeathTest, Misuse) {
  // Both registrations run in the death test's child process, so the type stays unregistered in
  // the parent. 290 maps to slot 15 and 400 to slot 17.
  EXPECT_DEATH(sgen_register_fixed_internal_mem_type(INTERNAL_MEM_BRIDGE_DEBUG, 290);
               sgen_register_fixed_internal_mem_type(INTERNAL_MEM_BRIDGE_DEBUG, 400),
               "Invalid double registration of type 29 old slot 15 new slot 17");
  EXPECT_DEATH(sgen_register_fixed_internal_mem_type(INTERNAL_MEM_MAX, 8), "type >= 0 && type < INTERNAL_MEM_MAX");
  // One byte above the last class: a fixed type has no operating system fallback, unlike a dynamic
  // request.
  EXPECT_DEATH(sgen_register_fixed_internal_mem_type(INTERNAL_MEM_BRIDGE_DEBUG, 8185),
               "size <= GINT_TO_UINT\\(allocator_sizes \\[NUM_ALLOCATORS - 1\\]\\)");
  // Depends on this type having no registered size in the process.
  EXPECT_DEATH(sgen_alloc_internal(INTERNAL_MEM_TARJAN_OBJ_BUCKET), "sgen/sgen-internal:.*index >= 0");
  EXPECT_DEATH(sgen_internal_mem_type_description(INTERNAL_MEM_MAX), "Unknown internal mem type");
}

}  // namespace
