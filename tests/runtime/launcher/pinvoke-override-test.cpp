// The platform-invoke override over this test program, which links the
// platform library "libSystem.Native" and exports its symbols as the
// launcher's executable does.
#include <dlfcn.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/bridge/catch-sends.h"
#include "runtime/launcher/launcher-settings.h"
#include "runtime/launcher/pinvoke-override.h"

// Each test passes a library name and an entry name to tavrine_pinvoke_override and compares the
// returned address with one obtained independently, by dlsym or by taking a function's address.
// The answer depends on three process-wide settings, so the fixture puts them in a known state
// first and a test then changes only what it examines. This function is one such target: C linkage
// and default visibility let it be found by its plain name.
extern "C" __attribute__((visibility("default"), noinline)) int launcher_test_exported_entry(void) { return 7; }

namespace {

// The settings the set-up callback gives, restored after each test.
class PinvokeOverride : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_mode_ = tavrine_marshal_objectivec_exception_mode;
    saved_link_mode_ = tavrine_libvexa_native_link_mode;
    saved_libraries_ = tavrine_runtime_libraries;
    tavrine_marshal_objectivec_exception_mode = 2;
    tavrine_libvexa_native_link_mode = 0;
    tavrine_runtime_libraries = const_cast<const char**>(tavrine_runtime_library_names);
  }
  // GoogleTest calls this even after a failed ASSERT in the test body, so an early exit does not
  // leave changed settings behind for later tests.
  void TearDown() override {
    tavrine_marshal_objectivec_exception_mode = saved_mode_;
    tavrine_libvexa_native_link_mode = saved_link_mode_;
    tavrine_runtime_libraries = saved_libraries_;
  }

 private:
  int32_t saved_mode_ = 0;
  int32_t saved_link_mode_ = 0;
  const char** saved_libraries_ = nullptr;
};

TEST_F(PinvokeOverride, RuntimeLibrariesResolveToTheProgramsOwnEntryPoints) {
  // A null address here would make the rows that expect a match compare null with null and pass
  // without a successful lookup, hence the ASSERT.
  void* read = dlsym(RTLD_DEFAULT, "SystemNative_Read");
  ASSERT_NE(read, nullptr) << "the test program exports the platform library's entry points";
  struct Row {
    const char* library;
    const char* entry;
    void* expected;
  };
  void* own = reinterpret_cast<void*>(&launcher_test_exported_entry);
  // The rows keep bare pointers, so this string has to outlive them. At 300 + 6 = 306 characters
  // it must be turned down like other unlisted names.
  const std::string long_name = std::string(300, 'l') + ".dylib";
  const std::vector<Row> rows = {
      {"libSystem.Native", "SystemNative_Read", read},
      {"libSystem.Native.dylib", "SystemNative_Read", read},
      {"libvexasgen-2.0", "SystemNative_Read", read},
      {"__Internal", "launcher_test_exported_entry", own},
      {"__Internal", "no_image_exports_this_name", nullptr},
      {"libSystem.Native", "no_image_exports_this_name", nullptr},
      // The listed name must end where the library name ends, in both directions.
      {"libSystem", "SystemNative_Read", nullptr},
      {"libSystem.Native.Extra", "SystemNative_Read", nullptr},
      {".dylib", "SystemNative_Read", nullptr},
      {"libc.so.6", "SystemNative_Read", nullptr},
      {long_name.c_str(), "SystemNative_Read", nullptr},
  };
  for (const Row& row : rows)
    EXPECT_EQ(tavrine_pinvoke_override(row.library, row.entry), row.expected) << row.library << " " << row.entry;
}

TEST_F(PinvokeOverride, ObjectiveCSendsMapToTheCatchingVariantsUnlessMode4) {
  const char* objc = "/usr/lib/libobjc.dylib";
  EXPECT_EQ(tavrine_pinvoke_override(objc, "objc_msgSend"), reinterpret_cast<void*>(&tavrine_dyn_objc_msgSend));
  EXPECT_EQ(tavrine_pinvoke_override(objc, "objc_msgSendSuper"),
            reinterpret_cast<void*>(&tavrine_dyn_objc_msgSendSuper));
  EXPECT_EQ(tavrine_pinvoke_override(objc, "objc_msgSend_stret"),
            reinterpret_cast<void*>(&tavrine_dyn_objc_msgSend_stret));
  EXPECT_EQ(tavrine_pinvoke_override(objc, "objc_msgSendSuper_stret"),
            reinterpret_cast<void*>(&tavrine_dyn_objc_msgSendSuper_stret));
  EXPECT_EQ(tavrine_pinvoke_override(objc, "objc_retain"), nullptr);
  // No set-up runs between the calls, so the override has to read the mode each time: the name
  // that gave a replacement above now gives null.
  tavrine_marshal_objectivec_exception_mode = 4;
  EXPECT_EQ(tavrine_pinvoke_override(objc, "objc_msgSend"), nullptr);
}

TEST_F(PinvokeOverride, OnlyLinkMode0BindsAndNoListBindsNothing) {
  tavrine_libvexa_native_link_mode = 1;
  EXPECT_EQ(tavrine_pinvoke_override("libSystem.Native", "SystemNative_Read"), nullptr);
  tavrine_libvexa_native_link_mode = 3;
  EXPECT_EQ(tavrine_pinvoke_override("libSystem.Native", "SystemNative_Read"), nullptr);
  // Link mode goes back to 0 first, so that the null result below can come only from the missing
  // list.
  tavrine_libvexa_native_link_mode = 0;
  tavrine_runtime_libraries = nullptr;
  EXPECT_EQ(tavrine_pinvoke_override("libSystem.Native", "SystemNative_Read"), nullptr);
  // "__Internal" does not depend on the list.
  EXPECT_NE(tavrine_pinvoke_override("__Internal", "SystemNative_Read"), nullptr);
}

}  // namespace
