// The card table: geometry, wrap-around at the table's end, the card search
// at every alignment, what each barrier marks, and the geometry handed to
// compiled code's inline barriers.
#include <string.h>
#include <sys/mman.h>

#include <algorithm>
#include <map>
#include <vector>

#include "metadata/gc-client/sgen-runtime.h"
#include "sgen/sgen-cardtable.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-los.h"
#include "sgen/sgen-roots.h"
#include "tests/sgen/heap/heap-test-support.h"

namespace {

using CardTableTest = HeapTest;

uint8_t card(const void* p) { return sgen_cardtable[sgen_card_table_card_index(p)]; }
void clear_card(const void* p) { sgen_cardtable[sgen_card_table_card_index(p)] = 0; }

TEST_F(CardTableTest, Geometry) {
  struct {
    uintptr_t start;
    size_t size, cards;
  } ranges[] = {{0, 0, 1}, {511, 1, 1}, {511, 2, 2}, {512, 512, 1}, {1000, 4096, 9}};
  for (auto& r : ranges) EXPECT_EQ(sgen_card_table_number_of_cards_in_range(r.start, r.size), r.cards) << r.start;
  EXPECT_EQ(sgen_card_table_card_index((void*)511) + 1, sgen_card_table_card_index((void*)512));
  // Addresses 4 GiB apart share a card.
  EXPECT_EQ(sgen_card_table_card_index((void*)0x12345678), sgen_card_table_card_index((void*)0x112345678));
  int shift;
  uintptr_t mask;
  EXPECT_EQ(sgen_get_card_table_configuration(&shift, &mask), sgen_cardtable);
  EXPECT_EQ(shift, 9);
  EXPECT_EQ(mask, 0x7fffffu);
}

TEST_F(CardTableTest, FindNextCardAtEveryAlignment) {
  alignas(8) uint8_t buf[64];
  for (size_t from = 0; from < 16; ++from)
    for (size_t end = from; end <= 40; ++end) {
      memset(buf, 0, sizeof buf);
      EXPECT_EQ(sgen_find_next_card(buf + from, buf + end), buf + end);
      for (size_t set = from; set < end; ++set) {
        memset(buf, 0, sizeof buf);
        buf[set] = 1;
        if (set + 1 < sizeof buf) buf[set + 1] = 1;
        EXPECT_EQ(sgen_find_next_card(buf + from, buf + end), buf + set) << from << " " << end << " " << set;
      }
    }
}

TEST_F(CardTableTest, ValueCopyWrapsPastTheTableEnd) {
  // 8 KB whose first half maps to the table's last cards and second half to
  // its first: just below a 4 GiB boundary.
  void* mem = MAP_FAILED;
  for (uintptr_t want : {0x5FFFFFFFF000ull, 0x4FFFFFFFF000ull, 0x10FFFFF000ull}) {
    mem = mmap((void*)want, 16384, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (mem == (void*)want) break;
    if (mem != MAP_FAILED) munmap(mem, 16384);
    mem = MAP_FAILED;
  }
  if (mem == MAP_FAILED) GTEST_SKIP() << "no address below a 4 GiB boundary available";
  char* dest = (char*)mem;
  std::vector<char> src(8192, 0);
  memset(sgen_cardtable + CARD_COUNT_IN_BYTES - 8, 0, 8);
  memset(sgen_cardtable, 0, 9);
  sgen_card_table_wbarrier_value_copy(dest, src.data(), 1024, 8);
  for (size_t i = CARD_COUNT_IN_BYTES - 8; i < CARD_COUNT_IN_BYTES; ++i) EXPECT_EQ(sgen_cardtable[i], 1) << i;
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(sgen_cardtable[i], 1) << i;
  EXPECT_EQ(sgen_cardtable[8], 0);
  munmap(mem, 16384);
}

TEST_F(CardTableTest, BarriersMarkWhatTheyMust) {
  alignas(512) static GCObject* slots[256];  // outside the nursery, like an old object
  auto* young = (GCObject*)sgen_alloc_obj(heap_test::vtable_of_size(64), 64);
  auto* old = (GCObject*)&slots[200];
  memset(slots, 0, sizeof slots);
  memset(sgen_card_table_get_card_address(slots), 0, 4);

  // A field store marks only for a young value.
  sgen_card_table_wbarrier_set_field(nullptr, &slots[0], old);
  EXPECT_EQ(slots[0], old);
  EXPECT_EQ(card(&slots[0]), 0);
  sgen_card_table_wbarrier_set_field(nullptr, &slots[0], young);
  EXPECT_EQ(slots[0], young);
  EXPECT_EQ(card(&slots[0]), 1);

  // An overlapping copy one slot up runs from the end: every element takes
  // its predecessor's old value.
  clear_card(&slots[64]);
  for (int i = 0; i < 8; ++i) slots[64 + i] = (GCObject*)(uintptr_t)(8 * (i + 1));
  slots[64] = young;
  sgen_card_table_wbarrier_arrayref_copy(&slots[65], &slots[64], 7);
  EXPECT_EQ(slots[65], young);
  for (int i = 2; i < 8; ++i) EXPECT_EQ(slots[64 + i], (GCObject*)(uintptr_t)(8 * i)) << i;
  EXPECT_EQ(card(&slots[65]), 1);

  // A range copy marks the card of the destination's start only.
  GCObject* src[128] = {};
  src[127] = young;
  clear_card(&slots[128]);
  clear_card(&slots[255]);
  sgen_card_table_wbarrier_range_copy(&slots[128], src, 128 * 8);
  EXPECT_EQ(card(&slots[128]), 1);
  EXPECT_EQ(card(&slots[255]), 0);

  // The shadow table receives the cards of the remembered ranges only
  // through a scan start; generic marking is unconditional.
  clear_card(&slots[0]);
  sgen_card_table_wbarrier_generic_nostore(&slots[0]);
  EXPECT_TRUE(sgen_get_remset()->find_address((char*)&slots[0]));
}

// Compiled code marks base + ((slot >> shift) & mask) and tests a value as
// young when value >> bits equals start >> bits: with the geometry the
// collector hands out, both agree with the collector's own card and nursery
// tests, for young and old addresses alike.
TEST_F(CardTableTest, InlineBarrierGeometryIsTheCollectors) {
  int shift = 0;
  uintptr_t mask = 0;
  uint8_t* base = vexa_gc_get_card_table(&shift, &mask);
  EXPECT_EQ(base, sgen_cardtable);
  int bits = 0;
  size_t size = 0;
  auto start = (uintptr_t)vexa_gc_get_nursery(&bits, &size);
  EXPECT_EQ(start, (uintptr_t)sgen_nursery_start);
  EXPECT_EQ(size, sgen_nursery_size);
  EXPECT_EQ(vexa_gc_card_table_nursery_check() != 0, !sgen_major_collector.is_concurrent);

  static GCObject* old_slot;
  void* young = sgen_alloc_obj(heap_test::vtable_of_size(64), 64);
  const uintptr_t addresses[] = {start,
                                 start + size - 8,
                                 (uintptr_t)young,
                                 start + ((uintptr_t)1 << bits),
                                 start - 8,
                                 (uintptr_t)&old_slot,
                                 (uintptr_t)&shift,
                                 start + ((uintptr_t)1 << 32)};
  for (uintptr_t a : addresses) {
    EXPECT_EQ(base + ((a >> shift) & mask), sgen_card_table_get_card_address((void*)a)) << std::hex << a;
    EXPECT_EQ((a >> bits) == (start >> bits), sgen_ptr_in_nursery((void*)a)) << std::hex << a;
  }
}

}  // namespace

namespace {

// A class of `size` bytes whose only reference is the word after the header.
fake_sgen::VTable* vtable_with_reference(size_t size) {
  static auto& cache = *new std::map<size_t, std::pair<fake_sgen::Class, fake_sgen::VTable*>>;
  auto& entry = cache[size];
  if (!entry.second) {
    entry.first = fake_sgen::Class{"Test", "WithRef", (uint32_t)size, 0, 0};
    uintptr_t bitmap = 1u << 2;
    entry.second = fake_sgen::make_vtable(&entry.first, (uintptr_t)vexa_gc_make_descr_for_object(&bitmap, 3, size));
  }
  return entry.second;
}

std::vector<std::pair<char*, size_t>>* walked;
void record_range(char* start, size_t size) { walked->push_back({start, size}); }

bool covers(const std::vector<std::pair<char*, size_t>>& ranges, const void* p, size_t size) {
  return std::count_if(ranges.begin(), ranges.end(), [&](auto& r) {
           return r.first <= (char*)p && (char*)p + size <= r.first + r.second;
         }) == 1;
}

// The walk over the ranges that may hold old-to-young references, as the
// card table's copy and clear use it: each write-barrier root whole, the
// major block of an old object with references and a large object with
// references, each range once.
TEST_F(CardTableTest, AllBlockRangesReachRootsBlocksAndLargeObjects) {
  static void* root[300];
  sgen_register_root((char*)root, sizeof root, (SgenDescriptor)vexa_gc_make_root_descr_all_refs(0),
                     ROOT_TYPE_WBARRIER, 0, nullptr, "wbarrier root");
  GCObject* old = sgen_alloc_obj_mature(vtable_with_reference(64), 64);
  GCObject* large = sgen_los_alloc_large_inner(vtable_with_reference(20000), 20000);
  std::vector<std::pair<char*, size_t>> ranges;
  walked = &ranges;
  sgen_iterate_all_block_ranges(record_range, false);
  walked = nullptr;
  EXPECT_EQ(std::count(ranges.begin(), ranges.end(), std::make_pair((char*)root, sizeof root)), 1);
  EXPECT_TRUE(covers(ranges, old, 64));
  EXPECT_TRUE(covers(ranges, large, 20000));
  std::sort(ranges.begin(), ranges.end());
  EXPECT_EQ(std::adjacent_find(ranges.begin(), ranges.end()), ranges.end());
  sgen_deregister_root((char*)root);
}

}  // namespace
