// GCHandle's internal calls over the real collector: each of the four kinds
// makes a handle of that kind whose target can be read, replaced and
// released; any other kind is refused with ArgumentOutOfRangeException.
#include <gtest/gtest.h>

#include "fake-engine.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "object-fixture.h"
#include "metadata/types/class-record.h"
#include "recording-collector.h"

extern "C" VexaObject* fake_runtime_take_pending_exception(void);

namespace {

// Derives from the handle-scope fixture because the handles made in these tests must stay usable
// until the test body ends.
class GCHandleIcalls : public obj_test::HandleScopeTest {
 protected:
  fake_engine::FakeEngine engine_;  // runs the exception's constructor
};
using recording_collector::HandleKind;

VexaObjectHandle new_string(int32_t length) {
  VexaError error;
  VexaObjectHandle h = ves_icall_System_String_FastAllocateString(length, &error);
  EXPECT_TRUE(is_ok(&error));
  return h;
}

TEST_F(GCHandleIcalls, EachKindHoldsReplacesAndReleasesItsTarget) {
  VexaObjectHandle first = new_string(3), second = new_string(4);
  const struct {
    int32_t type;
    HandleKind kind;
  } cases[] = {{0, HandleKind::Weak}, {1, HandleKind::WeakTrack}, {2, HandleKind::Normal}, {3, HandleKind::Pinned}};
  // The rows pair the managed kind number, 0 to 3, with the collector's own kind. The live count
  // is taken afresh for each row, before the allocation, so a handle left over from one kind is
  // blamed on that kind alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const size_t live = recording_collector::live_handles();
    VexaError error;
    error_init(&error);
    VexaGCHandle handle = ves_icall_System_GCHandle_InternalAlloc(first, c.type, &error);
    ASSERT_TRUE(is_ok(&error));
    ASSERT_NE(handle, nullptr);
    HandleKind kind;
    ASSERT_TRUE(recording_collector::handle_kind(handle, &kind));
    EXPECT_EQ(kind, c.kind);
    // Both sides are dereferenced: the test compares the objects, not the addresses of the handles
    // that refer to them.
    EXPECT_EQ(*ves_icall_System_GCHandle_InternalGet(handle, &error), *first);
    ves_icall_System_GCHandle_InternalSet(handle, second, &error);
    EXPECT_EQ(*ves_icall_System_GCHandle_InternalGet(handle, &error), *second);
    ves_icall_System_GCHandle_InternalFree(handle, &error);
    EXPECT_EQ(recording_collector::live_handles(), live);
    EXPECT_TRUE(is_ok(&error));
  }
}

TEST_F(GCHandleIcalls, AnUnknownKindIsOutOfRange) {
  VexaObjectHandle obj = new_string(1);
  // 4 is the first number past the last kind, -1 lies below the first, and 0x7FFFFFFF is the
  // largest int32_t.
  for (int32_t type : {4, -1, 0x7FFFFFFF}) {
    SCOPED_TRACE(type);
    const size_t live = recording_collector::live_handles();
    VexaError error;
    error_init(&error);
    EXPECT_EQ(ves_icall_System_GCHandle_InternalAlloc(obj, type, &error), nullptr);
    EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_ARGUMENT_OUT_OF_RANGE);
    vexa_error_cleanup(&error);
    EXPECT_EQ(recording_collector::live_handles(), live) << "no handle is made";
  }
  // The handle-convention wrapper raises it as the pending exception.
  fake_runtime_take_pending_exception();
  // The raw form has no error parameter, so its failure can only show up as the pending exception.
  // The slot is emptied just before this call, so what is taken next comes from kind 9.
  EXPECT_EQ(ves_icall_System_GCHandle_InternalAlloc_raw(obj, 9), nullptr);
  VexaObject* exc = fake_runtime_take_pending_exception();
  ASSERT_NE(exc, nullptr);
  EXPECT_STREQ(exc->vtable->klass->name, "ArgumentOutOfRangeException");
}

}  // namespace
