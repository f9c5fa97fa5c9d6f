// The caller-finding callbacks over scripted stack walks (newest frame
// first), until the stack walker can produce real ones.
#include <gtest/gtest.h>

#include <vector>

#include "metadata/services/caller-frames.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method-queries.h"
#include "object-fixture.h"
#include "typesystem-fixture.h"

namespace {

struct Frame {
  VexaMethod* method;
  bool managed;
};

using Callback = bool (*)(VexaMethod*, int32_t, int32_t, bool, void*);

// Runs the callback over the frames as a walk would and answers the slot.
VexaMethod* walk(const std::vector<Frame>& frames, Callback callback, VexaMethod* start) {
  VexaMethod* slot = start;
  for (const Frame& f : frames)
    if (callback(f.method, 0, 0, f.managed, &slot)) break;
  return slot;
}

VexaMethod* method(VexaImage* image, const char* ns, const char* klass, const char* name) {
  VexaClass* k = vexa_class_from_name(image, ns, klass);
  EXPECT_NE(k, nullptr) << klass;
  return k ? vexa_class_get_method_from_name(k, name, -1) : nullptr;
}

using CallerFrames = obj_test::HandleScopeTest;

TEST_F(CallerFrames, CallbacksSkipReflectionSystemAndUnmanagedFrames) {
  VexaImage* data = ts_test::fixture("IcallData.dll");
  VexaImage* core = ts_test::corlib();
  VexaMethod* executing = method(data, "IcallData", "Frames", "Executing");
  VexaMethod* caller = method(data, "IcallData", "Frames", "Caller");
  VexaMethod* user_reflection = method(data, "System.Reflection", "UserReflection", "Invoke");
  VexaMethod* core_reflection = method(core, "System.Reflection", "Pointer", "Box");
  VexaMethod* core_system = method(core, "System", "String", "get_Length");
  ASSERT_TRUE(executing && caller && user_reflection && core_reflection && core_system);

  // Reflection in any image is skipped, as are unmanaged frames.
  EXPECT_EQ(walk({{caller, false}, {core_reflection, true}, {user_reflection, true}, {executing, true}},
                 vexa_get_executing, nullptr),
            executing);

  const std::vector<Frame> frames = {
      {executing, true}, {caller, false}, {core_reflection, true}, {core_system, true}, {caller, true}};
  EXPECT_EQ(walk(frames, vexa_get_caller_no_reflection, executing), core_system);
  EXPECT_EQ(walk(frames, vexa_get_caller_no_system_or_reflection, executing), caller);
  // Only the core library's reflection namespace is skipped when finding callers.
  EXPECT_EQ(walk({{executing, true}, {user_reflection, true}, {caller, true}}, vexa_get_caller_no_reflection, executing),
            user_reflection);
  // From an empty slot the first eligible frame is the caller.
  EXPECT_EQ(walk({{core_system, true}, {caller, true}}, vexa_get_caller_no_system_or_reflection, nullptr), caller);
  EXPECT_EQ(walk({{core_system, true}}, vexa_get_caller_no_system_or_reflection, nullptr), nullptr);
}

}  // namespace
