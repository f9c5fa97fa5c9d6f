// String.FastAllocateString over the real collector: a zeroed string of the
// asked length, and OutOfMemoryException with the size for lengths no string
// can have. (Interning identity across threads is checked by the type
// system's intern race test.)
#include <gtest/gtest.h>

#include <string>

#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "object-fixture.h"

namespace {

using StringIcalls = obj_test::HandleScopeTest;

TEST_F(StringIcalls, FastAllocateStringIsZeroedOrOutOfMemory) {
  for (int32_t length : {0, 1, 37}) {
    VexaError error;
    VexaObjectHandle h = ves_icall_System_String_FastAllocateString(length, &error);
    ASSERT_TRUE(is_ok(&error));
    auto* s = reinterpret_cast<VexaString*>(*h);
    ASSERT_EQ(s->length, length);
    for (int32_t i = 0; i < length; i++) EXPECT_EQ(s->chars[i], 0) << i;
  }
  VexaError error;
  VexaObjectHandle h = ves_icall_System_String_FastAllocateString(-5, &error);
  EXPECT_TRUE(h == nullptr || *h == nullptr);
  ASSERT_FALSE(is_ok(&error));
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_OUT_OF_MEMORY);
  EXPECT_EQ(std::string(vexa_error_get_message(&error)).rfind("Could not allocate -1 bytes", 0), 0u);
  vexa_error_cleanup(&error);
}

}  // namespace
