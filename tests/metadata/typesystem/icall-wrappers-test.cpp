// The handle-convention wrappers over the fake engine: the pattern itself
// around test implementations (handle stack restored on both paths, an error
// record becomes the pending exception, bare results), the generated wrappers
// of built and unbuilt implementations, and the table's stub.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fake-engine.h"
#include "metadata/types/class-record.h"
#include "metadata/loader/domain.h"
#include "metadata/services/icall-internals.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/loader/type-system.h"
#include "object-fixture.h"
#include "typesystem-fixture.h"

extern "C" VexaObject* fake_runtime_take_pending_exception(void);

namespace {

std::string class_of(VexaObject* obj) {
  if (!obj) return "<null>";
  VexaClass* k = obj->vtable->klass;
  return std::string(k->name_space) + "." + k->name;
}

// Where the calling thread's handle stack stands.
struct Depth {
  HandleChunk* chunk;
  uint32_t size;
  bool operator==(const Depth& other) const { return chunk == other.chunk && size == other.size; }
};
Depth depth() {
  HandleStack* stack = vexa_thread_handle_stack(nullptr);
  return {stack->top, stack->top->size};
}

class IcallWrappers : public obj_test::HandleScopeTest {
 protected:
  void SetUp() override {
    HandleScopeTest::SetUp();
    obj_test::root_domain();
    fake_runtime_take_pending_exception();
  }
  void TearDown() override {
    fake_runtime_take_pending_exception();
    HandleScopeTest::TearDown();
  }

  fake_engine::FakeEngine engine_;
};

// Pushes `count` handles (enough to add chunks) and hands back the last.
VexaObjectHandle push_many(VexaThreadInfo* info, VexaObject* obj, int count) {
  VexaObjectHandle last = nullptr;
  for (int i = 0; i < count; i++) last = vexa_handle_new(obj, info);
  return last;
}

TEST_F(IcallWrappers, PatternRestoresTheHandleStackAndConvertsErrors) {
  VexaObject* obj = reinterpret_cast<VexaObject*>(vexa_string_new("held"));
  struct Case {
    const char* name;
    std::function<VexaObjectHandle(VexaThreadInfo*, VexaError*)> impl;
    VexaObject* result;
    const char* pending;
  } cases[] = {
      {"handle result", [obj](VexaThreadInfo* info, VexaError*) { return push_many(info, obj, 300); }, obj, "<null>"},
      {"null handle", [](VexaThreadInfo*, VexaError*) { return VexaObjectHandle{}; }, nullptr, "<null>"},
      {"handle holding null", [](VexaThreadInfo* info, VexaError*) { return vexa_handle_new(nullptr, info); },
       nullptr, "<null>"},
      {"failure after pushing",
       [obj](VexaThreadInfo* info, VexaError* error) {
         push_many(info, obj, 200);
         vexa_error_set_argument(error, "value", "bad");
         return VexaObjectHandle{};
       },
       nullptr, "System.ArgumentException"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Depth before = depth();
    VexaObject* result = vexa_icall::with_handles<VexaObjectHandle>(c.impl);
    EXPECT_TRUE(depth() == before);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(class_of(fake_runtime_take_pending_exception()), c.pending);
  }
  // Scalars and void pass through the same way.
  EXPECT_EQ(vexa_icall::with_handles<int64_t>([](VexaThreadInfo*, VexaError*) { return int64_t{1} << 40; }),
            int64_t{1} << 40);
  bool ran = false;
  vexa_icall::with_handles<void>([&](VexaThreadInfo*, VexaError* error) {
    ran = true;
    vexa_error_set_out_of_memory(error, "none left");
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(class_of(fake_runtime_take_pending_exception()), "System.OutOfMemoryException");
}

TEST_F(IcallWrappers, GeneratedWrappersOfBuiltImplementations) {
  VexaType* ints = m_class_get_byval_arg(vexa_class_create_array(vexa_defaults.int32_class, 1));
  Depth before = depth();
  VexaArray* array = ves_icall_System_GC_AllocPinnedArray_raw(ints, 4);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(vexa_array_length(array), 4u);
  EXPECT_EQ(ves_icall_System_GC_AllocPinnedArray_raw(ints, -1), nullptr);
  EXPECT_EQ(class_of(fake_runtime_take_pending_exception()), "System.OverflowException");

  VexaString* s = ves_icall_string_alloc(3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->length, 3);
  EXPECT_EQ(ves_icall_string_alloc(-1), nullptr);
  EXPECT_EQ(class_of(fake_runtime_take_pending_exception()), "System.OutOfMemoryException");
  EXPECT_TRUE(depth() == before);
}

// The table's stub (every row whose implementation is not built points at
// it; every forwarding wrapper's implementation is built) fails with
// NotImplementedException and zero, leaving the handle stack as it was.
TEST_F(IcallWrappers, UnbuiltImplementationsRaiseNotImplemented) {
  struct Case {
    const char* name;
    std::function<intptr_t()> call;
  } cases[] = {
      {"table stub", [] { return vexa_icall_not_implemented(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Depth before = depth();
    EXPECT_EQ(c.call(), 0);
    EXPECT_TRUE(depth() == before);
    EXPECT_EQ(class_of(fake_runtime_take_pending_exception()), "System.NotImplementedException");
  }
}

}  // namespace
