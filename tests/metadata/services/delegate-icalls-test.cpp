// Delegate.AllocDelegateLike_internal: a new delegate of the given one's class,
// handed to the engine's delegate-init callback with no target, no code
// address and no method. Delegate.CreateDelegate_internal: a delegate of a
// type for a method object and a target, handed to the same callback.
#include <gtest/gtest.h>

#include <string>

#include "metadata/loader/domain.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/runtime-callbacks.h"
#include "object-fixture.h"
#include "typesystem-fixture.h"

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

namespace {

VexaClass* data_class(const char* name) { return ts_test::find(ts_test::fixture("IcallData.dll"), name); }

VexaMethod* method_of(const char* klass, const char* name) {
  return vexa_class_get_method_from_name(data_class(klass), name, -1);
}

// A method object as the reflection layer makes it: the method in its first field.
VexaObjectHandle method_object(VexaMethod* method, VexaError* error) {
  VexaClass* rmi = vexa_class_load_from_name(vexa_defaults.corlib, "System.Reflection", "RuntimeMethodInfo");
  VexaObjectHandle obj = vexa_object_new_handle(rmi, error);
  *reinterpret_cast<VexaMethod**>(reinterpret_cast<uint8_t*>(*obj) + sizeof(VexaObject)) = method;
  return obj;
}

struct CreateRow {
  const char* type;      // the delegate type (a fixture class)
  const char* klass;     // the method's class and name
  const char* method;
  const char* target;    // the target's class, or null
  const char* bound;     // the method the delegate is bound to, or null when refused
  int refusal;           // the refusal's error code
};

// CreateDelegate_internal: the target's override for a virtual method of
// another class, the method itself otherwise; a class that is not a
// delegate type, an open generic method and an object that is not a runtime
// method object are refused.
TEST_F(DelegateIcalls, CreateDelegateBindsOrRefuses) {
  const CreateRow kRows[] = {
      {"IcallData.IntFn", "IcallData.Shape", "Area", "IcallData.Square", "Area", VEXA_ERROR_NONE},
      {"IcallData.IntFn", "IcallData.Shape", "Same", nullptr, "Same", VEXA_ERROR_NONE},
      // The generic error of a failed assertion: ExecutionEngineException.
      {"IcallData.Point", "IcallData.Shape", "Same", nullptr, nullptr, VEXA_ERROR_GENERIC},
      {"IcallData.IntFn", "IcallData.Shape", "Id", nullptr, nullptr, VEXA_ERROR_ARGUMENT},
  };
  VexaRuntimeCallbacks saved = *vexa_get_runtime_callbacks();
  VexaRuntimeCallbacks cbs = saved;
  cbs.init_delegate = record_init;
  vexa_install_callbacks(&cbs);
  for (const CreateRow& row : kRows) {
    SCOPED_TRACE(std::string(row.type) + " " + row.method);
    VexaError error;
    error_init(&error);
    VexaMethod* method = method_of(row.klass, row.method);
    ASSERT_NE(method, nullptr);
    VexaObjectHandle type = vexa_type_get_object_handle(m_class_get_byval_arg(data_class(row.type)), &error);
    VexaObjectHandle info = method_object(method, &error);
    VexaObjectHandle target = vexa_handle_new(row.target ? vexa_object_new_checked(data_class(row.target), &error)
                                                         : nullptr, nullptr);
    ASSERT_TRUE(is_ok(&error));
    init_call = {};
    VexaObjectHandle made = ves_icall_System_Delegate_CreateDelegate_internal(type, target, info, true, &error);
    if (!row.bound) {
      EXPECT_EQ(*made, nullptr);
      EXPECT_EQ(vexa_error_get_error_code(&error), row.refusal);
      EXPECT_EQ(init_call.count, 0);
      vexa_error_cleanup(&error);
      continue;
    }
    ASSERT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
    ASSERT_NE(*made, nullptr);
    EXPECT_EQ(vexa_object_get_class(*made), data_class(row.type));
    EXPECT_EQ(init_call.count, 1);
    EXPECT_EQ(init_call.delegate, *made);
    EXPECT_EQ(init_call.target, *target);
    ASSERT_NE(init_call.method, nullptr);
    EXPECT_STREQ(init_call.method->name, row.bound);
    if (row.target) {
      EXPECT_EQ(init_call.method->klass, data_class(row.target));
    }
  }
  // A method object the runtime did not make is refused before it is read.
  VexaError error;
  error_init(&error);
  VexaObjectHandle type = vexa_type_get_object_handle(m_class_get_byval_arg(data_class("IcallData.IntFn")), &error);
  VexaObjectHandle not_method = vexa_object_new_handle(vexa_defaults.object_class, &error);
  VexaObjectHandle none = vexa_handle_new(nullptr, nullptr);
  VexaObjectHandle made = ves_icall_System_Delegate_CreateDelegate_internal(type, none, not_method, true, &error);
  EXPECT_EQ(*made, nullptr);
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_ARGUMENT);
  vexa_error_cleanup(&error);
  vexa_install_callbacks(&saved);
}

}  // namespace
