// Bit sets: sizes, searches across word boundaries (and the log-versus-assert
// difference of the two searches), clone, sub and equality, and sets in
// caller memory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eglib/glib.h"
#include "utils/bitset.h"

namespace {

// Builds small bit sets, runs one operation at a time and compares counts, positions and flags
// with hand-worked values. Several tests take their input from with_bits, whose caller must
// release the set with vexa_bitset_free. LogCapture replaces the default log handler for its own
// lifetime and puts back the previous one when it goes out of scope. Its messages sit in a static
// vector, because the handler is a plain function that gets no object to write to.
struct LogCapture {
  static std::vector<std::string> messages;
  static void handler(const char*, GLogLevelFlags, const char* message, void*) { messages.push_back(message); }
  GLogFunc previous;
  // The static vector outlives each capture, so it is emptied here; leftovers would shift the
  // indexes a test reads.
  LogCapture() : previous(vexaeg_log_set_default_handler(handler, nullptr)) { messages.clear(); }
  ~LogCapture() { vexaeg_log_set_default_handler(previous, nullptr); }
};
std::vector<std::string> LogCapture::messages;

// Every position must lie below the rounded-up size, or vexa_bitset_set asserts.
VexaBitSet* with_bits(uint32_t size, std::initializer_list<uint32_t> bits) {
  VexaBitSet* set = vexa_bitset_new(size, 0);
  for (uint32_t b : bits) vexa_bitset_set(set, b);
  return set;
}

TEST(BitSet, SizesRoundUpToWholeWords) {
  // Sizes count whole 64-bit words, and the allocation is 16 bytes plus 8 per word: 65 bits need
  // two words, so 128 bits and 16 + 2 * 8 = 32 bytes.
  struct {
    uint32_t bits, size, alloc;
  } cases[] = {{0, 0, 16}, {1, 64, 24}, {64, 64, 24}, {65, 128, 32}, {200, 256, 48}};
  for (const auto& c : cases) {
    VexaBitSet* set = vexa_bitset_new(c.bits, 0);
    EXPECT_EQ(vexa_bitset_size(set), c.size) << c.bits;
    EXPECT_EQ(vexa_bitset_alloc_size(c.bits, 0), c.alloc) << c.bits;
    EXPECT_EQ(vexa_bitset_count(set), 0u);
    vexa_bitset_free(set);
  }
}

TEST(BitSet, SearchesCrossWordBoundaries) {
  VexaBitSet* set = with_bits(192, {0, 63, 64, 130, 191});
  EXPECT_EQ(vexa_bitset_count(set), 5u);
  EXPECT_EQ(vexa_bitset_find_start(set), 0);
  // Both searches start at the bit after pos, so a negative pos starts at bit 0. From 62 the next
  // set bit is 63, but the next clear one is 65, since 63 and 64 are both set. From 190 only the
  // set bit 191 remains, so no clear bit is found.
  struct {
    int pos, next_set, next_unset;
  } cases[] = {{-1, 0, 1}, {-5, 0, 1}, {0, 63, 1}, {62, 63, 65}, {63, 64, 65}, {64, 130, 65},
               {130, 191, 131}, {190, 191, -1}, {191, -1, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(vexa_bitset_find_first(set, c.pos), c.next_set) << c.pos;
    EXPECT_EQ(vexa_bitset_find_first_unset(set, c.pos), c.next_unset) << c.pos;
  }
  vexa_bitset_clear(set, 0);
  EXPECT_EQ(vexa_bitset_find_start(set), 63);
  EXPECT_EQ(vexa_bitset_test(set, 63), 1);
  EXPECT_EQ(vexa_bitset_test(set, 62), 0);
  vexa_bitset_clear_all(set);
  EXPECT_EQ(vexa_bitset_find_start(set), -1);
  vexa_bitset_free(set);

  VexaBitSet* full = vexa_bitset_new(128, 0);
  for (uint32_t i = 0; i < 128; i++) vexa_bitset_set(full, i);
  EXPECT_EQ(vexa_bitset_find_first_unset(full, -1), -1);
  EXPECT_EQ(vexa_bitset_count(full), 128u);
  vexa_bitset_free(full);
}

TEST(BitSet, OutOfRangeTestsLogOrStaySilent) {
  LogCapture capture;
  VexaBitSet* set = with_bits(64, {5});
  EXPECT_EQ(vexa_bitset_test(set, 64), 0);
  EXPECT_EQ(vexa_bitset_find_first_unset(set, 64), -1);
  EXPECT_EQ(vexa_bitset_test_safe(set, 64), 0);
  EXPECT_EQ(vexa_bitset_test_safe(nullptr, 0), 0);
  EXPECT_EQ(vexa_bitset_test_safe(set, 5), 1);
  // A fatal check, because the next lines index both entries. The vexa_bitset_test_safe calls must
  // add none, not even for the null set.
  ASSERT_EQ(LogCapture::messages.size(), 2u);
  EXPECT_NE(LogCapture::messages[0].find("'pos < set->size'"), std::string::npos);
  EXPECT_NE(LogCapture::messages[1].find("'GINT_TO_UINT(pos) < set->size'"), std::string::npos);
  vexa_bitset_free(set);
}

// Each EXPECT_DEATH runs its statement in a child process, so both sets are still intact here and
// are freed normally.
TEST(BitSetDeathTest, OutOfRangeChangesAndSearchesAreFatal) {
  VexaBitSet* set = vexa_bitset_new(64, 0);
  EXPECT_DEATH(vexa_bitset_set(set, 64), "condition `pos < set->size' not met");
  EXPECT_DEATH(vexa_bitset_clear(set, 100), "condition `pos < set->size' not met");
  EXPECT_DEATH(vexa_bitset_find_first(set, 64), "condition `GINT_TO_UINT\\(pos\\) < set->size' not met");
  VexaBitSet* big = vexa_bitset_new(128, 0);
  EXPECT_DEATH(vexa_bitset_sub(set, big), "condition `src->size <= dest->size' not met");
  // Cloning into a smaller set is refused.
  EXPECT_DEATH(vexa_bitset_clone(big, 64), "condition `round_up_bits\\(new_size\\) >= set->size' not met");
  vexa_bitset_free(big);
  vexa_bitset_free(set);
}

TEST(BitSet, CloneSubAndEqual) {
  VexaBitSet* a = with_bits(64, {1, 2, 40});
  VexaBitSet* same = vexa_bitset_clone(a, 0);
  VexaBitSet* grown = vexa_bitset_clone(a, 100);
  EXPECT_EQ(vexa_bitset_size(same), 64u);
  EXPECT_EQ(vexa_bitset_size(grown), 128u);
  EXPECT_TRUE(vexa_bitset_equal(a, same));
  EXPECT_FALSE(vexa_bitset_equal(a, grown));  // different sizes, extra words zero
  EXPECT_EQ(vexa_bitset_find_first(grown, 2), 40);
  EXPECT_EQ(vexa_bitset_find_first(grown, 40), -1);

  VexaBitSet* b = with_bits(64, {2, 3});
  // The source may be shorter than the destination. {1, 2, 40} minus {2, 3} leaves {1, 40}; bit 3
  // was not set in grown and changes nothing.
  vexa_bitset_sub(grown, b);
  EXPECT_EQ(vexa_bitset_count(grown), 2u);
  EXPECT_EQ(vexa_bitset_test(grown, 2), 0);
  EXPECT_EQ(vexa_bitset_test(grown, 1), 1);
  for (VexaBitSet* s : {a, same, grown, b}) vexa_bitset_free(s);
}

TEST(BitSet, SetInCallerMemoryIsNeverFreed) {
  // 200 bits round up to four words, so 16 + 4 * 8 = 48 bytes fit exactly, and bit 255 below lands
  // in the last of them.
  alignas(8) unsigned char memory[48] = {};
  VexaBitSet* set = vexa_bitset_mem_new(memory, 200, 0);
  EXPECT_EQ(vexa_bitset_size(set), 256u);
  EXPECT_EQ(set->flags, (uint64_t)VEXA_BITSET_DONT_FREE);
  vexa_bitset_set(set, 255);
  // Its clone is an ordinary heap set.
  VexaBitSet* clone = vexa_bitset_clone(set, 0);
  EXPECT_EQ(clone->flags, 0u);
  EXPECT_TRUE(vexa_bitset_equal(set, clone));
  vexa_bitset_free(clone);
  vexa_bitset_free(set);  // ASan would report a free of stack memory
}

}  // namespace
