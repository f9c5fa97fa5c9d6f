// Threads interning equal strings at once all get the one pooled object: for
// a literal of an image and for equal texts in distinct string objects. Runs
// under ThreadSanitizer too.
#include <string>
#include <thread>
#include <vector>

#include "attached-thread.h"
#include "metadata/objects/string-intern.h"
#include "strings-fixture.h"
#include "typesystem-fixture.h"

namespace {

constexpr int kThreads = 8;

TEST(StringInternRace, OneStringPerLiteral) {
  VexaImage* image = ts_test::fixture("Strings.dll");
  ASSERT_NE(image, nullptr);
  uint32_t literal = str_test::user_string_index(image, u"h\u00e9llo w\u00f6rld");
  ASSERT_NE(literal, 0u);
  for (int round = 0; round < 4; round++) {
    std::u16string text = u"race " + std::u16string(1, char16_t(u'0' + round));
    std::vector<VexaObject*> from_ldstr(kThreads), from_intern(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
      threads.push_back(ts_test::attached([&, t] {
        VexaError error;
        from_ldstr[t] = reinterpret_cast<VexaObject*>(vexa_ldstr_checked(image, literal, &error));
        VexaObjectHandle own = vexa_handle_new(reinterpret_cast<VexaObject*>(str_test::make(text)), nullptr);
        VexaObjectHandle pooled = vexa_string_is_interned_lookup(own, true, &error);
        from_intern[t] = pooled ? *pooled : nullptr;
        vexa_error_cleanup(&error);
      }));
    for (std::thread& th : threads) th.join();
    ASSERT_NE(from_ldstr[0], nullptr);
    ASSERT_NE(from_intern[0], nullptr);
    for (int t = 1; t < kThreads; t++) {
      EXPECT_EQ(from_ldstr[t], from_ldstr[0]);
      EXPECT_EQ(from_intern[t], from_intern[0]);
    }
  }
}

}  // namespace
