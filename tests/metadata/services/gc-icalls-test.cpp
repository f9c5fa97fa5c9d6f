// The GC class's internal calls over the real collector: the oldest
// generation, the root domain's tombstone, and finaliser registration with
// a null object refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "metadata/loader/domain.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "object-fixture.h"
#include "recording-collector.h"

extern "C" int32_t ves_icall_System_GC_GetMaxGeneration(void);

namespace {

using GCIcalls = obj_test::HandleScopeTest;

TEST_F(GCIcalls, MaxGenerationAndTombstone) {
  EXPECT_EQ(ves_icall_System_GC_GetMaxGeneration(), 1);
  VexaError error;
  error_init(&error);
  VexaObjectHandle tombstone = ves_icall_System_GC_get_ephemeron_tombstone(&error);
  EXPECT_TRUE(is_ok(&error));
  EXPECT_EQ(*tombstone, vexa_get_root_domain()->ephemeron_tombstone);
}

TEST_F(GCIcalls, ReRegisterForFinalize) {
  VexaError error;
  error_init(&error);
  VexaObjectHandle str = ves_icall_System_String_FastAllocateString(2, &error);
  ASSERT_TRUE(is_ok(&error));
  ves_icall_System_GC_ReRegisterForFinalize(str, &error);
  EXPECT_TRUE(is_ok(&error));
  const auto& registered = recording_collector::finalizers();
  EXPECT_NE(std::find(registered.begin(), registered.end(), *str), registered.end());
  VexaObject* none = nullptr;
  ves_icall_System_GC_ReRegisterForFinalize(&none, &error);
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_ARGUMENT_NULL);
  vexa_error_cleanup(&error);
}

}  // namespace
