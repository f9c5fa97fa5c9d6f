// The template invoke wrappers the engine's tests use until real wrappers
// exist: arguments read from their slots, `this` passed first, results boxed.
#include <gtest/gtest.h>

#include "engine-fixture.h"
#include "fake-invoke-wrappers.h"
#include "metadata/typesystem/attached-thread.h"

namespace {

// Plain functions play the compiled methods: a wrapper typed by their signature reads each
// argument through its slot, calls the function pointer and boxes what comes back. Boxing needs
// the runtime tables and an attached thread, so the tables come first and the body runs on a
// thread that is joined.
int32_t add(int32_t a, int32_t b) { return a + b; }
double scale(void* self, double factor) { return *static_cast<double*>(self) * factor; }
int calls;
void count(int64_t by) { calls += (int)by; }

TEST(InvokeWrappers, ArgumentsFromSlotsAndBoxedResults) {
  engine_test::runtime_tables();
  calls = 0;
  ts_test::attached([] {
    int32_t a = 2, b = 3;
    void* params[] = {&a, &b};
    // A junk non-null value, so the null seen later proves that the wrapper cleared it.
    VexaObject* exc = reinterpret_cast<VexaObject*>(1);
    fake_invoke::Wrapper wrapper = fake_invoke::static_wrapper<int32_t, int32_t, int32_t>;
    VexaObject* boxed = wrapper(nullptr, params, &exc, reinterpret_cast<void*>(add));
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(vexa_object_unbox(boxed)), 5);
    EXPECT_EQ(exc, nullptr);

    double self = 1.5, factor = 4;
    void* one[] = {&factor};
    // Gives 1.5 * 4 = 6.0, and shows that a null exception slot is accepted.
    boxed = fake_invoke::instance_wrapper<double, double>(&self, one, nullptr, reinterpret_cast<void*>(scale));
    EXPECT_EQ(*static_cast<double*>(vexa_object_unbox(boxed)), 6.0);

    int64_t by = 7;
    void* slot[] = {&by};
    fake_invoke::Wrapper void_wrapper = fake_invoke::static_wrapper<void, int64_t>;
    // Nothing to box, so the result is null; the counter shows the call was made.
    EXPECT_EQ(void_wrapper(nullptr, slot, nullptr, reinterpret_cast<void*>(count)), nullptr);
    EXPECT_EQ(calls, 7);
  }).join();
}

}  // namespace
