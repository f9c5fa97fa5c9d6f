// Mod-union cards: the live cards of a range ORed into its array (also where
// the range wraps past the table's end), precleaning that moves marks into a
// copy, and the mod-union scans of major blocks and large objects, which visit
// only marked objects on marked mod-union cards.
#include <string.h>

#include <algorithm>
#include <map>
#include <vector>

#include "sgen/sgen-cardtable.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-los.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-marksweep.h"
#include "tests/sgen/heap/heap-test-support.h"

namespace {

using ModUnionTest = HeapTest;
using ModUnionDeathTest = HeapDeathTest;

void clear_live_cards(const void* start, size_t size) {
  size_t n = sgen_card_table_number_of_cards_in_range((uintptr_t)start, size);
  for (size_t i = 0; i < n; ++i)
    sgen_cardtable[(sgen_card_table_card_index(start) + i) & CARD_MASK] = 0;
}

TEST_F(ModUnionTest, UpdateOrsTheLiveCardsIn) {
  struct Case {
    const char* what;
    uintptr_t start;
    size_t expected_last_run;
  };
  // Four cards; the second range's first two are the table's last two cards,
  // so its run wraps to index 0. Only the card table is read, never the range.
  const Case cases[] = {{"plain", (uintptr_t)0x10000000, 4},
                        {"wrapping", ((uintptr_t)(CARD_COUNT_IN_BYTES - 2) << CARD_BITS) + ((uintptr_t)1 << 40), 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* start = (char*)c.start;
    size_t size = 4 * CARD_SIZE_IN_BYTES;
    clear_live_cards(start, size);
    uint8_t* mod_union = sgen_card_table_alloc_mod_union(start, size);
    mod_union[0] = 1;  // a mark of an earlier update stays
    sgen_card_table_mark_address(start + CARD_SIZE_IN_BYTES + 8);
    sgen_card_table_mark_address(start + 3 * CARD_SIZE_IN_BYTES);
    size_t last_run = 0;
    sgen_card_table_update_mod_union(mod_union, start, size, &last_run);
    EXPECT_EQ(std::vector<uint8_t>(mod_union, mod_union + 4), (std::vector<uint8_t>{1, 1, 0, 1}));
    EXPECT_EQ(last_run, c.expected_last_run);
    clear_live_cards(start, size);
    sgen_card_table_free_mod_union(mod_union, start, size);
  }
}

TEST_F(ModUnionTest, PrecleanMovesTheMarksIntoTheCopy) {
  uint8_t cards[6] = {0, 1, 1, 0, 0, 1};
  uint8_t copy[6];
  sgen_card_table_preclean_mod_union(cards, copy, 6);
  EXPECT_EQ(std::vector<uint8_t>(copy, copy + 6), (std::vector<uint8_t>{0, 1, 1, 0, 0, 1}));
  EXPECT_EQ(std::vector<uint8_t>(cards, cards + 6), std::vector<uint8_t>(6, 0));
}

TEST_F(ModUnionDeathTest, UpdateWithoutAnArrayIsFatal) {
  EXPECT_DEATH(sgen_card_table_update_mod_union(nullptr, (char*)0x10000000, 512, nullptr),
               "Why don't we have a mod union");
}

// A class of `size` bytes whose only reference is the word after the header.
fake_sgen::VTable* vtable_with_reference(size_t size) {
  static std::map<size_t, std::pair<fake_sgen::Class, fake_sgen::VTable*>>& cache =
      *new std::map<size_t, std::pair<fake_sgen::Class, fake_sgen::VTable*>>;
  auto& entry = cache[size];
  if (!entry.second) {
    entry.first = fake_sgen::Class{"Test", "WithRef", (uint32_t)size, 0, 0};
    uintptr_t bitmap = 1u << 2;
    entry.second = fake_sgen::make_vtable(&entry.first, (uintptr_t)vexa_gc_make_descr_for_object(&bitmap, 3, size));
  }
  return entry.second;
}

void clear_mark_bit(GCObject* obj) {
  size_t word;
  uint32_t bit;
  sgen::ms::mark_bit_pos(obj, &word, &bit);
  sgen::ms::mark_word(sgen::ms::block_for(obj), word).fetch_and(~bit);
}

std::vector<GCObject*>* scanned;
void record_scan(GCObject* obj, SgenDescriptor, SgenGrayQueue*) { scanned->push_back(obj); }

// Runs a scan with operations that record the objects scanned.
template <typename Scan>
std::vector<GCObject*> scan_with(Scan&& scan) {
  std::vector<GCObject*> seen;
  scanned = &seen;
  SgenObjectOperations ops{nullptr, record_scan, nullptr, nullptr, nullptr};
  scan(ScanCopyContext{&ops, nullptr});
  scanned = nullptr;
  std::sort(seen.begin(), seen.end());
  return seen;
}

TEST_F(ModUnionTest, BlockScansVisitMarkedObjectsOnMarkedCards) {
  SgenMajorCollector table = sgen_major_collector;
  sgen_marksweep_fill_mod_union(&table);
  bool was_concurrent = sgen::ms::concurrent_mark;
  sgen::ms::concurrent_mark = true;
  struct Case {
    const char* what;
    size_t size;
  };
  for (const Case& c : {Case{"small slots", 48}, Case{"slots of a card or more", 1000}}) {
    SCOPED_TRACE(c.what);
    // marked + dirty, unmarked + dirty, marked + clean
    auto* vt = vtable_with_reference(c.size);
    GCObject* objs[3];
    for (GCObject*& obj : objs) obj = sgen_alloc_obj_mature((GCVTable)vt, c.size);
    for (GCObject* obj : objs) clear_live_cards(obj, c.size);
    sgen::ms::mark_bit_set(objs[0]);
    sgen::ms::mark_bit_set(objs[2]);
    sgen_card_table_mark_address((char*)objs[0] + 16);
    sgen_card_table_mark_address((char*)objs[1] + 16);
    table.update_cardtable_mod_union();
    for (GCObject* obj : objs) clear_live_cards(obj, c.size);
    EXPECT_EQ(*table.get_cardtable_mod_union_for_reference((char*)objs[0] + 16), 1);

    int blocks = (int)table.get_num_major_sections();
    auto mod_union_scan = [&](int type) {
      return scan_with([&](ScanCopyContext ctx) { table.scan_card_table(type, ctx, 0, 1, blocks); });
    };
    // Small slots share cards: a clean object next to a dirty one is scanned
    // too when marked, never when unmarked.
    std::vector<GCObject*> seen = mod_union_scan(CARDTABLE_SCAN_MOD_UNION);
    EXPECT_TRUE(std::binary_search(seen.begin(), seen.end(), objs[0]));
    EXPECT_FALSE(std::binary_search(seen.begin(), seen.end(), objs[1]));
    if (c.size >= CARD_SIZE_IN_BYTES) {
      EXPECT_FALSE(std::binary_search(seen.begin(), seen.end(), objs[2]));
    }
    // Precleaning scans the same marks once and clears them.
    EXPECT_EQ(mod_union_scan(CARDTABLE_SCAN_MOD_UNION_PRECLEAN), seen);
    std::vector<GCObject*> again = mod_union_scan(CARDTABLE_SCAN_MOD_UNION);
    EXPECT_FALSE(std::binary_search(again.begin(), again.end(), objs[0]));
    for (GCObject* obj : objs) clear_mark_bit(obj);
  }
  sgen::ms::concurrent_mark = was_concurrent;
}

TEST_F(ModUnionTest, LargeObjectScansVisitMarkedObjectsWithMarkedCards) {
  auto* vt = vtable_with_reference(20000);
  GCObject* marked = sgen_alloc_obj((GCVTable)vt, 20000);
  GCObject* unmarked = sgen_alloc_obj((GCVTable)vt, 20000);
  ASSERT_NE(sgen_los_header_for_object(marked), nullptr);
  for (GCObject* obj : {marked, unmarked}) {
    clear_live_cards(obj, 20000);
    sgen_card_table_mark_address((char*)obj + 16);
  }
  sgen_los_update_cardtable_mod_union();
  sgen_los_pin_object(marked);
  sgen_los_mark_mod_union_card(marked, (char*)marked + 15000);
  LOSObject* header = sgen_los_header_for_object(marked);
  size_t card = (size_t)((char*)marked + 15000 - (char*)sgen_card_table_align_pointer(marked)) >> CARD_BITS;
  EXPECT_EQ(header->cardtable_mod_union[card], 1);
  auto scan = [](int type) {
    return scan_with([&](ScanCopyContext ctx) { sgen_los_scan_card_table(type, ctx, 0, 1); });
  };
  std::vector<GCObject*> seen = scan(CARDTABLE_SCAN_MOD_UNION);
  EXPECT_TRUE(std::binary_search(seen.begin(), seen.end(), marked));
  EXPECT_FALSE(std::binary_search(seen.begin(), seen.end(), unmarked));
  EXPECT_EQ(scan(CARDTABLE_SCAN_MOD_UNION_PRECLEAN), seen);
  std::vector<GCObject*> again = scan(CARDTABLE_SCAN_MOD_UNION);
  EXPECT_FALSE(std::binary_search(again.begin(), again.end(), marked));
  for (GCObject* obj : {marked, unmarked}) clear_live_cards(obj, 20000);
  sgen_los_header_for_object(marked)->size &= ~(uintptr_t)1;
}

}  // namespace
