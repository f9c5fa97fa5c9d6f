// Delegate.AllocDelegateLike_internal: a new delegate of the given one's class,
// handed to the engine's delegate-init callback with no target, no code
// address and no method.
#include <gtest/gtest.h>

#include "metadata/loader/domain.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/runtime-callbacks.h"
#include "object-fixture.h"

namespace {

using DelegateIcalls = obj_test::HandleScopeTest;

struct InitCall {
  int count = 0;
  VexaObject* delegate = nullptr;
  VexaObject* target = reinterpret_cast<VexaObject*>(1);
  void* addr = reinterpret_cast<void*>(1);
  VexaMethod* method = reinterpret_cast<VexaMethod*>(1);
} init_call;

void record_init(VexaObject* delegate, VexaObject* target, void* addr, VexaMethod* method, VexaError*) {
  init_call = {init_call.count + 1, delegate, target, addr, method};
}

TEST_F(DelegateIcalls, AllocDelegateLikeMakesAnEmptyDelegateOfTheSameClass) {
  VexaClass* handler = vexa_class_load_from_name(vexa_defaults.corlib, "System", "EventHandler");
  ASSERT_NE(handler, nullptr);
  VexaRuntimeCallbacks saved = *vexa_get_runtime_callbacks();
  VexaRuntimeCallbacks cbs = saved;
  cbs.init_delegate = record_init;
  vexa_install_callbacks(&cbs);
  init_call = {};
  VexaError error;
  error_init(&error);
  VexaObjectHandle original = vexa_object_new_handle(handler, &error);
  ASSERT_TRUE(is_ok(&error));
  VexaObjectHandle like = ves_icall_System_Delegate_AllocDelegateLike_internal(original, &error);
  vexa_install_callbacks(&saved);
  ASSERT_TRUE(is_ok(&error));
  ASSERT_NE(*like, nullptr);
  EXPECT_NE(*like, *original);
  EXPECT_EQ(vexa_object_get_class(*like), handler);
  EXPECT_EQ(init_call.count, 1);
  EXPECT_EQ(init_call.delegate, *like);
  EXPECT_EQ(init_call.target, nullptr);
  EXPECT_EQ(init_call.addr, nullptr);
  EXPECT_EQ(init_call.method, nullptr);
}

}  // namespace
