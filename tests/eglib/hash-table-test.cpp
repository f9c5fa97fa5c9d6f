// GHashTable: growth schedule, destroy-function ownership rules, the string
// hash, the prime table, iteration with removal, and the checks on null
// arguments.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "eglib/glib.h"
#include "eglib/hash-table-internal.h"

namespace {

// Makes a distinct pointer from a small number. The tests only compare such pointers and never
// read through them.
void* P(uintptr_t v) { return reinterpret_cast<void*>(v); }

// Records the keys and values the table destroys.
struct DestroyLog {
  // Static because the destroy functions receive nothing but the pointer. The lists are thus
  // shared by all tests, and each test must call reset before relying on them.
  static std::vector<void*> keys;
  static std::vector<void*> values;
  static void key(void* k) { keys.push_back(k); }
  static void value(void* v) { values.push_back(v); }
  static void reset() {
    keys.clear();
    values.clear();
  }
};
std::vector<void*> DestroyLog::keys;
std::vector<void*> DestroyLog::values;

// Captures critical messages instead of printing them.
struct LogCapture {
  static std::vector<std::string> messages;
  static void handler(const char*, GLogLevelFlags, const char* message, void*) { messages.push_back(message); }
  GLogFunc previous;
  // The old handler is kept so that the destructor can put it back. The shared message list is
  // emptied here, so a capture starts without messages from an earlier test.
  LogCapture() : previous(vexaeg_log_set_default_handler(handler, nullptr)) { messages.clear(); }
  ~LogCapture() { vexaeg_log_set_default_handler(previous, nullptr); }
};
std::vector<std::string> LogCapture::messages;

TEST(HashTable, GrowsOnTheLazyScheduleAndNeverShrinks) {
  GHashTable* hash = vexaeg_g_hash_table_new(nullptr, nullptr);
  // Insertion number at which the bucket count changes, and to what.
  const std::map<int, int> growth = {{42, 73}, {207, 251}, {744, 823}};
  int expected = 11;
  EXPECT_EQ(hash->table_size, 11);
  for (int i = 1; i <= 800; i++) {
    vexaeg_g_hash_table_insert(hash, P(i), P(i * 10));
    // expected carries over between the listed insertions: it is 11 up to insertion 41, 73 from 42
    // to 206, 251 from 207 to 743 and 823 after that.
    if (auto it = growth.find(i); it != growth.end()) expected = it->second;
    ASSERT_EQ(hash->table_size, expected) << "after insertion " << i;
  }
  // Finds every entry again after three changes of the bucket count, which shows that none was
  // lost on the way.
  for (int i = 1; i <= 800; i++) ASSERT_EQ(vexaeg_g_hash_table_lookup(hash, P(i)), P(i * 10));
  for (int i = 1; i <= 800; i++) ASSERT_TRUE(vexaeg_g_hash_table_remove(hash, P(i)));
  EXPECT_EQ(vexaeg_g_hash_table_size(hash), 0u);
  EXPECT_EQ(hash->table_size, 823);
  vexaeg_g_hash_table_destroy(hash);
}

TEST(HashTable, InsertAndReplaceDestroyTheRightKeysAndValues) {
  // Arrays are used because two equal string literals may share one address, which would hide
  // which key the table kept.
  char stored_key[] = "k", new_key[] = "k";  // equal texts, different addresses
  struct Case {
    bool replace;
    void* key_left_in_table;
    std::vector<void*> destroyed_keys;
  } cases[] = {
      {false, stored_key, {}},
      {true, new_key, {stored_key}},
  };
  for (const Case& c : cases) {
    DestroyLog::reset();
    GHashTable* hash =
        vexaeg_g_hash_table_new_full(vexaeg_g_str_hash, vexaeg_g_str_equal, DestroyLog::key, DestroyLog::value);
    vexaeg_g_hash_table_insert(hash, stored_key, P(1));
    // Without replace the stored key stays and neither key is destroyed; with replace the new key
    // takes its place and the stored one is destroyed. The old value P(1) is destroyed in both
    // cases.
    vexaeg_g_hash_table_insert_replace(hash, new_key, P(2), c.replace);
    void* key = nullptr;
    void* value = nullptr;
    ASSERT_TRUE(vexaeg_g_hash_table_lookup_extended(hash, "k", &key, &value));
    EXPECT_EQ(key, c.key_left_in_table) << "replace=" << c.replace;
    EXPECT_EQ(value, P(2));
    EXPECT_EQ(DestroyLog::keys, c.destroyed_keys) << "replace=" << c.replace;
    EXPECT_EQ(DestroyLog::values, std::vector<void*>{P(1)});
    EXPECT_EQ(vexaeg_g_hash_table_size(hash), 1u);
    // Emptied so that the checks below see only what destroying the table releases: the one
    // remaining key and value.
    DestroyLog::reset();
    vexaeg_g_hash_table_destroy(hash);
    EXPECT_EQ(DestroyLog::keys, std::vector<void*>{c.key_left_in_table});
    EXPECT_EQ(DestroyLog::values, std::vector<void*>{P(2)});
  }
}

TEST(HashTable, RemoveForeachRemoveAndRemoveAllRunDestroyFunctions) {
  DestroyLog::reset();
  GHashTable* hash = vexaeg_g_hash_table_new_full(nullptr, nullptr, DestroyLog::key, DestroyLog::value);
  for (int i = 1; i <= 100; i++) vexaeg_g_hash_table_insert(hash, P(i), P(1000 + i));
  EXPECT_TRUE(vexaeg_g_hash_table_remove(hash, P(7)));
  // The second removal finds nothing and must not run the destroy functions again, so the log
  // below still holds one key and one value.
  EXPECT_FALSE(vexaeg_g_hash_table_remove(hash, P(7)));
  EXPECT_EQ(DestroyLog::keys, std::vector<void*>{P(7)});
  EXPECT_EQ(DestroyLog::values, std::vector<void*>{P(1007)});

  auto even = [](void* key, void*, void*) { return reinterpret_cast<uintptr_t>(key) % 2 == 0; };
  // Key 7 is odd and already gone, so all 50 even keys are still there to remove, leaving 100 - 1
  // - 50 = 49.
  EXPECT_EQ(vexaeg_g_hash_table_foreach_remove(hash, even, nullptr), 50u);
  EXPECT_EQ(vexaeg_g_hash_table_size(hash), 49u);
  for (int i = 1; i <= 100; i++)
    EXPECT_EQ(vexaeg_g_hash_table_contains(hash, P(i)), i % 2 == 1 && i != 7) << i;

  // Remembered to show that remove_all empties the table without changing its bucket count.
  int32_t buckets = hash->table_size;
  DestroyLog::reset();
  vexaeg_g_hash_table_remove_all(hash);
  EXPECT_EQ(vexaeg_g_hash_table_size(hash), 0u);
  EXPECT_EQ(DestroyLog::keys.size(), 49u);
  EXPECT_EQ(DestroyLog::values.size(), 49u);
  EXPECT_EQ(hash->table_size, buckets);
  vexaeg_g_hash_table_destroy(hash);
}

TEST(HashTable, VisitsBucketsInOrderNewestFirstWithinABucket) {
  GHashTable* hash = vexaeg_g_hash_table_new(nullptr, nullptr);
  // 11 buckets: 1, 12 and 23 share bucket 1; 2 is alone in bucket 2.
  for (uintptr_t k : {2, 1, 12, 23}) vexaeg_g_hash_table_insert(hash, P(k), P(k));
  std::vector<uintptr_t> order;
  vexaeg_g_hash_table_foreach(
      hash, [](void* key, void*, void* out) { static_cast<std::vector<uintptr_t>*>(out)->push_back((uintptr_t)key); },
      &order);
  // Key 2 went in first but comes last, because bucket 1 is walked before bucket 2. Within bucket
  // 1 the order is the reverse of insertion.
  EXPECT_EQ(order, (std::vector<uintptr_t>{23, 12, 1, 2}));
  vexaeg_g_hash_table_destroy(hash);
}

TEST(HashTable, IteratorToleratesRemovingTheEntryJustReturned) {
  GHashTable* hash = vexaeg_g_hash_table_new(nullptr, nullptr);
  // 200 entries stay below the growth step at insertion 207, so they share 73 buckets and many
  // removals hit a bucket that still has entries to visit.
  for (int i = 1; i <= 200; i++) vexaeg_g_hash_table_insert(hash, P(i), P(i));
  GHashTableIter iter;
  vexaeg_g_hash_table_iter_init(&iter, hash);
  // A multiset keeps repeats, so an entry returned twice would push its size past 200; the plain
  // set below then confirms 200 different keys.
  std::multiset<uintptr_t> seen;
  void* key;
  while (vexaeg_g_hash_table_iter_next(&iter, &key, nullptr)) {
    seen.insert(reinterpret_cast<uintptr_t>(key));
    ASSERT_TRUE(vexaeg_g_hash_table_remove(hash, key));
  }
  EXPECT_EQ(seen.size(), 200u);
  EXPECT_EQ(std::set<uintptr_t>(seen.begin(), seen.end()).size(), 200u);
  EXPECT_EQ(vexaeg_g_hash_table_size(hash), 0u);
  // The value -2 marks an iterator that has reached its end; the fatal check in the next test
  // looks for it.
  EXPECT_EQ(iter.slot_index, -2);
  vexaeg_g_hash_table_destroy(hash);
}

TEST(HashTableDeathTest, SteppingAnIteratorPastItsEndIsFatal) {
  GHashTable* hash = vexaeg_g_hash_table_new(nullptr, nullptr);
  GHashTableIter iter;
  vexaeg_g_hash_table_iter_init(&iter, hash);
  // An empty table ends the iteration on the first step, so the next step is already one too many.
  EXPECT_FALSE(vexaeg_g_hash_table_iter_next(&iter, nullptr, nullptr));
  // The fatal call runs in a child process, so the table is still usable here and can be destroyed
  // below.
  EXPECT_DEATH(vexaeg_g_hash_table_iter_next(&iter, nullptr, nullptr), "condition `iter->slot_index != -2' not met");
  vexaeg_g_hash_table_destroy(hash);
}

TEST(HashTable, StringHashSkipsTheFirstCharacter) {
  struct {
    const char* text;
    uint32_t hash;
  } cases[] = {{"", 0}, {"a", 0}, {"z", 0}, {"ab", 4294964258u}};
  for (const auto& c : cases) EXPECT_EQ(vexaeg_g_str_hash(c.text), c.hash) << c.text;
  // Every length against the one-character-at-a-time definition.
  std::string text;
  for (int length = 1; length <= 40; length++) {
    // Gives bytes from 0x80 to 0xFE, never zero. A hash that read them as signed characters would
    // disagree with the expected value.
    text.push_back((char)(0x80 + length * 37 % 127));
    uint32_t expected = 0;
    // The loop skips index 0 and includes the terminator. For "ab" it computes 0 - 98 = -98, then
    // -98 * 31 - 0 = -3038, which wraps to 4294964258. A single character meets only the
    // terminator and hashes to 0.
    for (size_t i = 1; i <= text.size(); i++) expected = expected * 31u - (unsigned char)text.c_str()[i];
    EXPECT_EQ(vexaeg_g_str_hash(text.c_str()), expected) << "length " << length;
  }
  EXPECT_EQ(vexaeg_g_str_hash("xhello"), vexaeg_g_str_hash("yhello"));
  EXPECT_NE(vexaeg_g_str_hash("hello"), vexaeg_g_str_hash("hellp"));
  // The temporary string has its own address, so equality must come from the text and not from the
  // pointers.
  EXPECT_TRUE(vexaeg_g_str_equal("abc", std::string("abc").c_str()));
  EXPECT_FALSE(vexaeg_g_str_equal("abc", "abd"));
}

TEST(HashTable, SpacedPrimesFollowTheTableThenComputePrimes) {
  // Beyond the table: the smallest prime at or above (x with bit 0 cleared) - 1.
  struct {
    uint32_t x, expected;
  } cases[] = {{0, 11},        {11, 11},       {12, 19},       {74, 109}, {13845163, 13845163},
               {13845164, 13845163}, {20000000, 19999999}, {30000001, 29999999}};
  // Past the table the answer can be smaller than x: 30000001 becomes 30000000 once bit 0 is
  // cleared, and one less is the prime 29999999.
  for (const auto& c : cases) EXPECT_EQ(vexaeg_g_spaced_primes_closest(c.x), c.expected) << c.x;
}

TEST(HashTable, NullArgumentsLogAndGiveNeutralAnswers) {
  LogCapture capture;
  GHashTable* none = nullptr;
  EXPECT_EQ(vexaeg_g_hash_table_size(none), 0u);
  EXPECT_EQ(vexaeg_g_hash_table_lookup(none, P(1)), nullptr);
  EXPECT_FALSE(vexaeg_g_hash_table_contains(none, P(1)));
  EXPECT_FALSE(vexaeg_g_hash_table_remove(none, P(1)));
  vexaeg_g_hash_table_insert(none, P(1), P(1));
  EXPECT_EQ(vexaeg_g_hash_table_foreach_remove(none, nullptr, nullptr), 0u);
  vexaeg_g_hash_table_destroy(none);  // silently ignored
  // Six calls log one message each, and destroy adds none. foreach_remove also gets a null
  // function here, but its message names the table, so that check comes first.
  ASSERT_EQ(LogCapture::messages.size(), 6u);
  for (const std::string& m : LogCapture::messages)
    EXPECT_NE(m.find("assertion 'hash != NULL' failed"), std::string::npos) << m;

  LogCapture::messages.clear();
  GHashTable* hash = vexaeg_g_hash_table_new(nullptr, nullptr);
  vexaeg_g_hash_table_insert(hash, nullptr, P(5));  // a null key is an ordinary key
  EXPECT_EQ(vexaeg_g_hash_table_lookup(hash, nullptr), P(5));
  // contains rejects a null key with a message even though lookup has just found the entry, so it
  // cannot tell whether a null key is present.
  EXPECT_FALSE(vexaeg_g_hash_table_contains(hash, nullptr));
  vexaeg_g_hash_table_foreach(hash, nullptr, nullptr);
  // Only contains and foreach logged; inserting and looking up the null key added nothing.
  ASSERT_EQ(LogCapture::messages.size(), 2u);
  EXPECT_NE(LogCapture::messages[0].find("'key != NULL'"), std::string::npos);
  EXPECT_NE(LogCapture::messages[1].find("'func != NULL'"), std::string::npos);
  vexaeg_g_hash_table_destroy(hash);
}

}  // namespace
