// What the tests of the table's internal calls share: the function the
// table hands out for a class's internal call, a scope of handles with the
// table started and no pending exception before or after each test, a fake
// engine that runs the exceptions' constructors, and an object's class by
// its full name.
#pragma once

#include <string>

#include "fake-engine.h"
#include "metadata/loader/type-system.h"
#include "metadata/services/icall.h"
#include "metadata/types/class-record.h"
#include "object-fixture.h"

extern "C" VexaObject* fake_runtime_take_pending_exception(void);

namespace icall_test {

// The function the table gives for the internal call `name` of `klass`.
template <typename F>
F table_function(VexaClass* klass, const char* name, int params) {
  VexaError error;
  VexaMethod* m = vexa_class_get_method_from_name_checked(klass, name, params, 0, &error);
  if (!is_ok(&error) || !m) return nullptr;
  return reinterpret_cast<F>(const_cast<void*>(vexa_lookup_internal_call(m)));
}

inline std::string class_name(VexaObject* obj) {
  if (!obj) return "<null>";
  return std::string(obj->vtable->klass->name_space) + "." + obj->vtable->klass->name;
}

class TableTest : public obj_test::HandleScopeTest {
 protected:
  void SetUp() override {
    HandleScopeTest::SetUp();
    vexa_icall_init();
    fake_runtime_take_pending_exception();
  }
  void TearDown() override {
    fake_runtime_take_pending_exception();
    HandleScopeTest::TearDown();
  }
  fake_engine::FakeEngine engine_;  // runs the exceptions' constructors
};

}  // namespace icall_test
