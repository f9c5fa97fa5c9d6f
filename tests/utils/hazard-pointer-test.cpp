// Hazard pointers and small ids: id hand-out order, protected and
// unprotected frees, the delayed-free queue, signal-handler save/restore.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "memory-test-support.h"
#include "utils/hazard-pointer.h"

namespace {

std::atomic<int> freed_count;
void count_free(void*) { freed_count.fetch_add(1); }

// Small-id order depends on what the process handed out before: check it in a fresh child.
[[noreturn]] void check_small_id_order() {
  vexa_thread_smr_init();
  int32_t first = vexa_thread_small_id_alloc();
  int32_t second = vexa_thread_small_id_alloc();
  int32_t third = vexa_thread_small_id_alloc();
  vexa_thread_small_id_free(second);
  int32_t after_free = vexa_thread_small_id_alloc();  // continues after the last one handed out
  vexa_thread_small_id_free(first);
  // Exhaust the bitmap's current size so the search wraps to the lowest free id.
  std::vector<int32_t> ids;
  int32_t id;
  while ((id = vexa_thread_small_id_alloc()) != first && id < 4096) ids.push_back(id);
  bool ok = first == 64 && second == 65 && third == 66 && after_free == 67 && id == first;
  _exit(ok ? 0 : 1);
}

TEST(SmallIdDeathTest, IdsStartAfterTheOverflowRecordsAndAreNotReusedAtOnce) {
  vexa_test::use_fresh_process_death_tests();
  EXPECT_EXIT(check_small_id_order(), ::testing::ExitedWithCode(0), "");
}

TEST(SmallIdDeathTest, TableHoldsAtMost16384Ids) {
  vexa_test::use_fresh_process_death_tests();
  EXPECT_DEATH(
      {
        vexa_thread_smr_init();
        for (int i = 0; i < 16384; ++i) vexa_thread_small_id_alloc();
      },
      "condition `id < HAZARD_TABLE_MAX_SIZE' not met");
}

class HazardPointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hp_ = vexa_test::attach_hazard_pointers();
    vexa_thread_hazardous_try_free_all();
    freed_count = 0;
  }
  VexaHazardPointers* hp_;
};

TEST_F(HazardPointerTest, UnprotectedPointerIsFreedAtOnceProtectedOneIsQueued) {
  int a, b;
  EXPECT_TRUE(vexa_thread_hazardous_try_free(&a, count_free));
  EXPECT_EQ(freed_count, 1);
  void* location = &b;
  EXPECT_EQ(vexa_get_hazardous_pointer(&location, hp_, 2), &b);
  EXPECT_FALSE(vexa_thread_hazardous_try_free(&b, count_free));
  vexa_thread_hazardous_try_free_all();
  EXPECT_EQ(freed_count, 1);  // still protected
  vexa_hazard_pointer_clear(hp_, 2);
  vexa_thread_hazardous_try_free_all();
  EXPECT_EQ(freed_count, 2);
}

// A pointer that another thread holds in its record is hazardous too.
TEST_F(HazardPointerTest, OtherThreadsSlotsProtect) {
  int target;
  std::atomic<int> stage{0};
  std::thread holder([&] {
    VexaHazardPointers* hp = vexa_test::attach_hazard_pointers();
    vexa_hazard_pointer_set(hp, 0, &target);
    stage = 1;
    while (stage != 2) std::this_thread::yield();
    vexa_hazard_pointer_clear(hp, 0);
  });
  while (stage != 1) std::this_thread::yield();
  EXPECT_FALSE(vexa_thread_hazardous_try_free(&target, count_free));
  stage = 2;
  holder.join();
  vexa_thread_hazardous_try_free_all();
  EXPECT_EQ(freed_count, 1);
}

TEST_F(HazardPointerTest, TryFreeSomeStopsAfterTen) {
  int items[25];
  for (int& item : items) vexa_thread_hazardous_queue_free(&item, count_free);
  vexa_thread_hazardous_try_free_some();
  EXPECT_EQ(freed_count, 10);
  vexa_thread_hazardous_try_free_all();
  EXPECT_EQ(freed_count, 25);
}

int protected_target;
void queue_more_protected(void*) {
  freed_count.fetch_add(1);
  for (int i = 0; i < 50; ++i) vexa_thread_hazardous_queue_free(&protected_target, count_free);
}

// Items that arrive while the queue is drained (here queued by a free
// function) and are still protected must all be set aside and kept, however
// few items the queue held when the drain began.
TEST_F(HazardPointerTest, DrainKeepsEveryProtectedItemQueuedMeanwhile) {
  int trigger;
  vexa_hazard_pointer_set(hp_, 0, &protected_target);
  vexa_thread_hazardous_queue_free(&trigger, queue_more_protected);
  vexa_thread_hazardous_queue_free(&protected_target, count_free);  // popped first, set aside
  vexa_thread_hazardous_try_free_all();
  EXPECT_EQ(freed_count, 1);  // only the trigger
  vexa_hazard_pointer_clear(hp_, 0);
  vexa_thread_hazardous_try_free_all();
  EXPECT_EQ(freed_count, 1 + 51);
}

std::atomic<size_t> last_queue_size;
void record_queue_size(size_t size) { last_queue_size = size; }

TEST_F(HazardPointerTest, QueueSizeCallbackSeesTheQueueLength) {
  vexa_hazard_pointer_install_free_queue_size_callback(record_queue_size);
  int a, b;
  vexa_thread_hazardous_queue_free(&a, count_free);
  vexa_thread_hazardous_queue_free(&b, count_free);
  EXPECT_EQ(last_queue_size, 2u);
  vexa_hazard_pointer_install_free_queue_size_callback(nullptr);
  vexa_thread_hazardous_try_free_all();
}

TEST_F(HazardPointerTest, SignalHandlerSaveMovesSlotsToAnOverflowRecord) {
  EXPECT_EQ(vexa_hazard_pointer_save_for_signal_handler(), -1);  // nothing to save
  vexa_hazard_pointer_restore_for_signal_handler(-1);            // does nothing
  int target;
  vexa_hazard_pointer_set(hp_, 1, &target);
  int index = vexa_hazard_pointer_save_for_signal_handler();
  ASSERT_GE(index, 0);
  ASSERT_LT(index, HAZARD_TABLE_OVERFLOW);
  EXPECT_EQ(hp_->hazard_pointers[1].load(), nullptr);
  // Still protected while parked in the overflow record.
  EXPECT_FALSE(vexa_thread_hazardous_try_free(&target, count_free));
  vexa_hazard_pointer_restore_for_signal_handler(index);
  EXPECT_EQ(hp_->hazard_pointers[1].load(), &target);
  vexa_hazard_pointer_clear(hp_, 1);
  vexa_thread_hazardous_try_free_all();
  EXPECT_EQ(freed_count, 1);
}

TEST_F(HazardPointerTest, SlotOutsideTheRecordIsAnAssertion) {
  void* location = nullptr;
  EXPECT_DEATH(vexa_get_hazardous_pointer(&location, hp_, 3),
               "condition `\\(hazard_index\\) >= 0 && \\(hazard_index\\) < HAZARD_POINTER_COUNT' not met");
  EXPECT_EQ(vexa_get_hazardous_pointer(&location, nullptr, 7), nullptr);  // no record: only reads
}

}  // namespace
