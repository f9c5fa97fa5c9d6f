// Runtime invoke over the template wrappers of fake-invoke-wrappers.h, with
// C bodies published for the targets: the return-box table, boxed results
// and the cached record, the null-`this` warning, and a thrown exception
// routed to the out-slot or, without one, into the error.
#include <gtest/gtest.h>

#include <string.h>

#include "engine-fixture.h"
#include "fake-engine-invoke.h"
#include "fake-engine-seams.h"
#include "fake-invoke-wrappers.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/typesystem/attached-thread.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/engine/jit-runtime-invoke.h"
#include "utils/suspend-policy.h"

namespace {

namespace seams = fake_engine_seams;

// Reads the cached invoke record of a method from the hash of its class's JIT memory manager,
// keyed by the method pointer. It only looks up and builds nothing, so a record found here was
// stored by an earlier vexa_jit_runtime_invoke.
RuntimeInvokeInfo* cached_record(VexaMethod* method) {
  VexaJitMemoryManager* jit_mm = jit_mm_for(vexa_class_get_mem_manager(method->klass));
  return static_cast<RuntimeInvokeInfo*>(vexa_conc_hashtable_lookup(jit_mm->runtime_invoke_hash, method));
}

int32_t twice(int32_t x) { return 2 * x; }
// Counts the runs of self, so that a test can tell a call that was skipped from one that ran and
// returned 5.
int self_calls;
int32_t self(void*) {
  self_calls++;
  return 5;
}
// Its null is a valid reference result, so a test that invokes it has to look at the error to tell
// success from failure.
VexaObject* invoked_make() { return nullptr; }

// A target that "throws": it leaves the exception for the wrapper, which
// catches it into the out-slot as the real wrapper does.
thread_local VexaObject* thrown;
// Returns normally after storing the exception. Nothing unwinds the C++ stack, so the wrapper has
// to look at `thrown` right after the call.
void boom() { thrown = vexa_get_exception_overflow(); }
// Calls the target and moves its exception to the out-slot. With a null `exc` the exception is
// simply dropped, so the test that passes no slot can succeed only if the invoke gives the wrapper
// a slot of its own.
VexaObject* catching_wrapper(void*, void**, VexaObject** exc, void* target) {
  reinterpret_cast<void (*)()>(target)();
  if (thrown && exc)
    *exc = thrown;
  // Cleared whether or not there was a slot; otherwise the next invoke on this thread would report
  // an old exception.
  thrown = nullptr;
  return nullptr;
}

// The fake invoke is a member, so it is installed when the fixture is constructed, before SetUp
// runs, and stays until the fixture is destroyed after the test.
struct JitRuntimeInvoke : ::testing::Test {
  void SetUp() override { engine_test::runtime_tables(); }
  // Exception constructors run through an invoke that does nothing.
  fake_engine::FakeInvoke quiet_constructors{[](VexaMethod*, void*, void**, VexaObject**) {}};

  // Finds a method of E.Invoked and gives it a C body and a wrapper, both of which must be in
  // place before the first invoke. The count -1 accepts any number of parameters: Twice has one,
  // Make has none. It is static so that the captureless lambdas of the tests can call it.
  static VexaMethod* target(VexaImage* image, const char* name, void* body, void* wrapper) {
    VexaMethod* m = vexa_class_get_method_from_name(ts_test::find(image, "E.Invoked"), name, -1);
    EXPECT_NE(m, nullptr) << name;
    engine_test::publish_body(m, body);
    seams::set_runtime_invoke_wrapper(m, wrapper);
    return m;
  }
};

TEST_F(JitRuntimeInvoke, ReturnBoxClassByReturnType) {
  // The body runs on an attached thread and join waits for it. An ASSERT inside leaves only the
  // lambda, not the test function.
  ts_test::attached([] {
    struct Row {
      VexaClass* klass;
      VexaClass* boxed;
    };
    VexaClass* triple = engine_test::fixture_class("E.Triple");
    // Void and reference types have no box class, hence the nulls for string, object and
    // E.Invoked. Value types, the struct E.Triple included, box as themselves.
    const Row rows[] = {
        {vexa_defaults.void_class, nullptr},       {vexa_defaults.string_class, nullptr},
        {vexa_defaults.object_class, nullptr},     {vexa_defaults.int32_class, vexa_defaults.int32_class},
        {vexa_defaults.boolean_class, vexa_defaults.boolean_class}, {vexa_defaults.double_class, vexa_defaults.double_class},
        {vexa_defaults.int_class, vexa_defaults.int_class},         {triple, triple},
        {engine_test::fixture_class("E.Invoked"), nullptr},
    };
    for (const Row& row : rows)
      EXPECT_EQ(mini_runtime_invoke_ret_box_class(m_class_get_byval_arg(row.klass)), row.boxed) << row.klass->name;
    // The pointer type int* is built by hand, as the rows only cover types taken from a class. A
    // pointer result is boxed as an IntPtr.
    VexaType pointer = {};
    pointer.type = VEXA_TYPE_PTR;
    pointer.data.type = m_class_get_byval_arg(vexa_defaults.int32_class);
    EXPECT_EQ(mini_runtime_invoke_ret_box_class(&pointer), vexa_get_intptr_class());
  }).join();
}

TEST_F(JitRuntimeInvoke, BoxedResultThroughACachedRecord) {
  ts_test::attached([] {
    VexaImage* image = ts_test::fresh_fixture("EngineFixture.dll");
    VexaMethod* m = target(image, "Twice", reinterpret_cast<void*>(twice),
                           reinterpret_cast<void*>(fake_invoke::static_wrapper<int32_t, int32_t>));
    int32_t x = 21;
    // The array holds the address of x and not its value, so the later x = 4 reaches the second
    // call through the same array.
    void* params[] = {&x};
    VexaError error;
    // A non-null junk value, so that the null seen afterwards proves that a successful invoke
    // clears the slot.
    VexaObject* exc = reinterpret_cast<VexaObject*>(1);
    VexaObject* result = vexa_jit_runtime_invoke(m, nullptr, params, &exc, &error);
    ASSERT_TRUE(is_ok(&error));
    EXPECT_EQ(exc, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(vexa_object_unbox(result)), 42);
    RuntimeInvokeInfo* record = cached_record(m);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->compiled_method, reinterpret_cast<void*>(twice));
    EXPECT_EQ(record->ret_box_class, vexa_defaults.int32_class);
    x = 4;
    // The second call also passes no out-slot: without an exception that makes no difference to
    // the result, 2 * 4 = 8.
    result = vexa_jit_runtime_invoke(m, nullptr, params, nullptr, &error);
    EXPECT_EQ(*static_cast<int32_t*>(vexa_object_unbox(result)), 8);
    // The same pointer as before means the second call reused the record instead of building a new
    // one.
    EXPECT_EQ(cached_record(m), record);

    // A reference result has no box class.
    VexaMethod* make = target(image, "Make", reinterpret_cast<void*>(invoked_make),
                              reinterpret_cast<void*>(fake_invoke::static_wrapper<VexaObject*>));
    EXPECT_EQ(vexa_jit_runtime_invoke(make, nullptr, nullptr, nullptr, &error), nullptr);
    EXPECT_TRUE(is_ok(&error));
    EXPECT_EQ(cached_record(make)->ret_box_class, nullptr);
  }).join();
}

TEST_F(JitRuntimeInvoke, InstanceMethodOnNullThisIsIgnored) {
  ts_test::attached([] {
    VexaImage* image = ts_test::fresh_fixture("EngineFixture.dll");
    VexaMethod* m = target(image, "Self", reinterpret_cast<void*>(self),
                           reinterpret_cast<void*>(fake_invoke::instance_wrapper<int32_t>));
    self_calls = 0;
    VexaError error;
    // Null alone could also mean a failed call. Together with the ok error and the unchanged
    // counter it shows that the call was skipped before the body ran.
    EXPECT_EQ(vexa_jit_runtime_invoke(m, nullptr, nullptr, nullptr, &error), nullptr);
    EXPECT_TRUE(is_ok(&error));
    EXPECT_EQ(self_calls, 0);
    VexaObject* obj = vexa_object_new_checked(engine_test::fixture_class("E.Invoked"), &error);
    ASSERT_NE(obj, nullptr);
    // The object's class comes from fixture_class and not from `image`, so Self is looked up again
    // on that class and gets its own body and wrapper.
    VexaMethod* on_fixture = vexa_class_get_method_from_name(obj->vtable->klass, "Self", 0);
    engine_test::publish_body(on_fixture, reinterpret_cast<void*>(self));
    seams::set_runtime_invoke_wrapper(on_fixture, reinterpret_cast<void*>(fake_invoke::instance_wrapper<int32_t>));
    VexaObject* result = vexa_jit_runtime_invoke(on_fixture, obj, nullptr, nullptr, &error);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(vexa_object_unbox(result)), 5);
    // One call in all: the invoke on the null `this` added nothing.
    EXPECT_EQ(self_calls, 1);
  }).join();
}

TEST_F(JitRuntimeInvoke, ThrownExceptionGoesToTheOutSlotOrIntoTheError) {
  ts_test::attached([] {
    VexaImage* image = ts_test::fresh_fixture("EngineFixture.dll");
    VexaMethod* m = target(image, "Boom", reinterpret_cast<void*>(boom), reinterpret_cast<void*>(catching_wrapper));
    VexaError error;
    VexaObject* exc = nullptr;
    // With a slot the exception counts as delivered: it lands in `exc` and the error stays ok.
    EXPECT_EQ(vexa_jit_runtime_invoke(m, nullptr, nullptr, &exc, &error), nullptr);
    EXPECT_TRUE(is_ok(&error));
    ASSERT_NE(exc, nullptr);
    EXPECT_STREQ(exc->vtable->klass->name, "OverflowException");

    // A precondition of the rest: the error path and the mark on the exception are checked under a
    // policy that has safepoints enabled.
    ASSERT_TRUE(vexa_threads_are_safepoints_enabled()) << "the default policy is hybrid";
    EXPECT_EQ(vexa_jit_runtime_invoke(m, nullptr, nullptr, nullptr, &error), nullptr);
    ASSERT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_EXCEPTION_INSTANCE);
    VexaObject* caught = vexa_error_convert_to_exception(&error);
    ASSERT_NE(caught, nullptr);
    EXPECT_STREQ(caught->vtable->klass->name, "OverflowException");
    VexaClassField* mark = vexa_class_get_field_from_name(vexa_defaults.exception_class, "caught_in_unmanaged");
    ASSERT_NE(mark, nullptr);
    // Starts at 0, so the 1 expected below can only come from the exception's field.
    int32_t marked = 0;
    vexa_field_get_value_internal(caught, mark, &marked);
    EXPECT_EQ(marked, 1);
  }).join();
}

// A method without a runtime-invoke wrapper fails with an error, not a crash.
TEST_F(JitRuntimeInvoke, MissingWrapperIsAnError) {
  ts_test::attached([] {
    VexaImage* image = ts_test::fresh_fixture("EngineFixture.dll");
    VexaMethod* m = vexa_class_get_method_from_name(ts_test::find(image, "E.Invoked"), "Quiet", 0);
    // Quiet gets a body but no wrapper, so the wrapper is the one piece left out. The body would
    // return null as well, which is why the error decides the test.
    engine_test::publish_body(m, reinterpret_cast<void*>(invoked_make));
    VexaError error;
    EXPECT_EQ(vexa_jit_runtime_invoke(m, nullptr, nullptr, nullptr, &error), nullptr);
    EXPECT_FALSE(is_ok(&error));
    // This error is not converted to an exception as in the test above, so it is released here.
    vexa_error_cleanup(&error);
  }).join();
}

}  // namespace
