// Helpers of the Foundation tests: typed sends, strings, a pool per test and
// catching what a send raises.
#pragma once

#include "platform/foundation/foundation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace foundation_test {

template <class R = id, class... A>
R send(id receiver, const char* sel, A... args) {
  return reinterpret_cast<R (*)(id, SEL, A...)>(objc_msgSend)(receiver, sel_registerName(sel), args...);
}

inline id cls(const char* name) { return reinterpret_cast<id>(objc_getClass(name)); }

inline id str(const char* text) { return send(cls("NSString"), "stringWithUTF8String:", text); }

inline std::string text(id string) {
  const char* utf8 = vexa_objc_string_utf8(string);
  return utf8 ? utf8 : "<not a string>";
}

// Each test runs inside an autorelease pool of its own.
class FoundationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa_foundation_initialize();
    pool_ = objc_autoreleasePoolPush();
  }
  void TearDown() override { objc_autoreleasePoolPop(pool_); }

 private:
  void* pool_ = nullptr;
};

struct Raised {
  std::string name;
  std::string reason;
};

// Runs `body`, which must raise an NSException; answers its name and reason.
inline Raised raised(const std::function<void()>& body) {
  try {
    body();
  } catch (const ObjcThrownException& thrown) {
    EXPECT_TRUE(vexa_objc_is_kind_of_class(thrown.object, objc_getClass("NSException")));
    return {text(send(thrown.object, "name")), text(send(thrown.object, "reason"))};
  }
  ADD_FAILURE() << "nothing was raised";
  return {};
}

}  // namespace foundation_test
