// Threads sharing one sort handle: every search gives the right answer while
// the handle's collators and cached searches are made and reused at once.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "native/libs/System.Globalization.Native/globalization-native.h"

namespace {

// Eight threads run 200 rounds each on one handle, the even ones with options 0 and the odd ones
// with 0x1, so two option sets are in use together. Wrong answers are counted in an atomic and
// asserted once all threads are done. The handle may be closed only after the joins, because the
// threads use it until they end.
TEST(CollationRace, ConcurrentSearchesOnOneHandleAgree) {
  SortHandle* handle = nullptr;
  ASSERT_EQ(GlobalizationNative_GetSortHandle("en-US", &handle), Success);
  std::u16string source(200, u'a');
  source += u"needle";
  source += std::u16string(100, u'b');
  const int32_t expected = 200;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; t++) {
    threads.emplace_back([&, t] {
      int32_t options = t % 2 ? 0x1 : 0x0;
      for (int i = 0; i < 200; i++) {
        int32_t match = 0;
        // The upper-case target tells the option sets apart: it is found at 200 with 0x1 and gives
        // -1 with 0, so a mix-up between them is counted.
        if (GlobalizationNative_IndexOf(handle, u"NEEDLE", 6, source.data(),
                                        static_cast<int32_t>(source.size()), options, &match) !=
                (options ? expected : -1))
          wrong++;
        if (GlobalizationNative_LastIndexOf(handle, u"needle", 6, source.data(), static_cast<int32_t>(source.size()),
                                            options, &match) != expected ||
            match != 6)
          wrong++;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  GlobalizationNative_CloseSortHandle(handle);
}

}  // namespace
