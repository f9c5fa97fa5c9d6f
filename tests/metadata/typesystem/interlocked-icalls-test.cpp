// The Interlocked and LowLevelLifoSemaphore internal calls: each operation's
// result and stored value, null locations raising NullReferenceException, the
// object variants returning through their last argument, and the semaphore's
// forwarding.
#include <stdint.h>

#include <string>

#include <gtest/gtest.h>

#include "fake-engine.h"
#include "metadata/objects/exceptions.h"
#include "metadata/types/class-record.h"
#include "object-fixture.h"

extern "C" {
// The tests call the internal calls directly as C functions, declared here by hand with the
// signatures they are linked by. An exception is not thrown through the call but left pending in
// the fake runtime, where the fixture picks it up and turns it into a class name. Each test
// therefore checks up to three things: the returned value, the stored value and the pending
// exception. SetUp discards any exception left over from earlier, so each test sees only its own.
VexaObject* fake_runtime_take_pending_exception(void);
int32_t ves_icall_System_Threading_Interlocked_Increment_Int(int32_t*);
int32_t ves_icall_System_Threading_Interlocked_Decrement_Int(int32_t*);
int32_t ves_icall_System_Threading_Interlocked_Add_Int(int32_t*, int32_t);
int64_t ves_icall_System_Threading_Interlocked_Increment_Long(int64_t*);
int64_t ves_icall_System_Threading_Interlocked_Decrement_Long(int64_t*);
int64_t ves_icall_System_Threading_Interlocked_Add_Long(int64_t*, int64_t);
int32_t ves_icall_System_Threading_Interlocked_Exchange_Int(int32_t*, int32_t);
int64_t ves_icall_System_Threading_Interlocked_Exchange_Long(int64_t*, int64_t);
int32_t ves_icall_System_Threading_Interlocked_CompareExchange_Int(int32_t*, int32_t, int32_t);
// The last argument receives 1 when the exchange took place and 0 when it did not; the returned
// value is the old one in both cases.
int32_t ves_icall_System_Threading_Interlocked_CompareExchange_Int_Success(int32_t*, int32_t, int32_t, uint8_t*);
int64_t ves_icall_System_Threading_Interlocked_CompareExchange_Long(int64_t*, int64_t, int64_t);
int64_t ves_icall_System_Threading_Interlocked_Read_Long(int64_t*);
// The arguments are the location, the new value and the result, each passed by address.
void ves_icall_System_Threading_Interlocked_Exchange_Object(VexaObject**, VexaObject**, VexaObject**);
// The order is location, new value, comparand, result, so the comparand comes after the value as
// in the integer variants.
void ves_icall_System_Threading_Interlocked_CompareExchange_Object(VexaObject**, VexaObject**, VexaObject**,
                                                                  VexaObject**);
void ves_icall_System_Threading_Interlocked_MemoryBarrierProcessWide(void);
intptr_t ves_icall_System_Threading_LowLevelLifoSemaphore_InitInternal(void);
void ves_icall_System_Threading_LowLevelLifoSemaphore_DeleteInternal(intptr_t);
// The second argument is the timeout; a result other than 0 means a release was consumed.
int32_t ves_icall_System_Threading_LowLevelLifoSemaphore_TimedWaitInternal(intptr_t, int32_t);
void ves_icall_System_Threading_LowLevelLifoSemaphore_ReleaseInternal(intptr_t, int32_t);
}

namespace {

class InterlockedIcalls : public obj_test::HandleScopeTest {
 protected:
  void SetUp() override {
    // The base fixture is set up before the root domain is requested.
    HandleScopeTest::SetUp();
    obj_test::root_domain();
    fake_runtime_take_pending_exception();
  }
  std::string pending_class() {
    VexaObject* exc = fake_runtime_take_pending_exception();
    return exc ? std::string(exc->vtable->klass->name_space) + "." + exc->vtable->klass->name : "<none>";
  }
  fake_engine::FakeEngine engine_;
};

TEST_F(InterlockedIcalls, ThirtyTwoAndSixtyFourBitOperations) {
  // The value runs 5, 6, 5, -2, 9. Increment, Decrement and Add return the new value, Exchange
  // returns the old one: adding -7 to 5 gives -2, and the exchange then hands back that -2.
  int32_t i = 5;
  EXPECT_EQ(ves_icall_System_Threading_Interlocked_Increment_Int(&i), 6);
  EXPECT_EQ(ves_icall_System_Threading_Interlocked_Decrement_Int(&i), 5);
  EXPECT_EQ(ves_icall_System_Threading_Interlocked_Add_Int(&i, -7), -2);
  EXPECT_EQ(ves_icall_System_Threading_Interlocked_Exchange_Int(&i, 9), -2);
  EXPECT_EQ(ves_icall_System_Threading_Interlocked_CompareExchange_Int(&i, 1, 8), 9) << "no match: unchanged";
  EXPECT_EQ(i, 9);
  // Starting at 7, which is neither answer, shows that the call really writes the flag.
  uint8_t ok = 7;
  EXPECT_EQ(ves_icall_System_Threading_Interlocked_CompareExchange_Int_Success(&i, 1, 9, &ok), 9);
  EXPECT_EQ(ok, 1);
  // The previous call stored 1, so comparand 9 no longer matches: the current 1 is returned, the
  // flag becomes 0 and 2 is not stored.
  EXPECT_EQ(ves_icall_System_Threading_Interlocked_CompareExchange_Int_Success(&i, 2, 9, &ok), 1);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(i, 1);

  // One below the maximum lets Increment reach INT64_MAX without overflowing. This value and 1ll
  // << 40 below do not fit in 32 bits, so a truncated operand or result would show.
  int64_t l = INT64_MAX - 1;
  EXPECT_EQ(ves_icall_System_Threading_Interlocked_Increment_Long(&l), INT64_MAX);
  EXPECT_EQ(ves_icall_System_Threading_Interlocked_Decrement_Long(&l), INT64_MAX - 1);
  EXPECT_EQ(ves_icall_System_Threading_Interlocked_Add_Long(&l, -(INT64_MAX - 1)), 0);
  EXPECT_EQ(ves_icall_System_Threading_Interlocked_Exchange_Long(&l, 1ll << 40), 0);
  EXPECT_EQ(ves_icall_System_Threading_Interlocked_CompareExchange_Long(&l, 3, 1ll << 40), 1ll << 40);
  EXPECT_EQ(ves_icall_System_Threading_Interlocked_Read_Long(&l), 3);
  EXPECT_EQ(l, 3);
  ves_icall_System_Threading_Interlocked_MemoryBarrierProcessWide();
  // One check at the end covers every call in this test.
  EXPECT_EQ(pending_class(), "<none>");
}

TEST_F(InterlockedIcalls, ObjectVariantsAnswerThroughTheirLastArgument) {
  // Only the addresses of these two ints are used, as distinct pointers to compare and swap; they
  // are no real objects and must not be dereferenced as such.
  int a = 0, b = 0;
  VexaObject* first = reinterpret_cast<VexaObject*>(&a);
  VexaObject* second = reinterpret_cast<VexaObject*>(&b);
  VexaObject* location = first;
  VexaObject* result = nullptr;
  ves_icall_System_Threading_Interlocked_Exchange_Object(&location, &second, &result);
  EXPECT_EQ(result, first);
  EXPECT_EQ(location, second);
  // The location holds second and the comparand is first, so nothing is stored.
  ves_icall_System_Threading_Interlocked_CompareExchange_Object(&location, &first, &first, &result);
  EXPECT_EQ(result, second) << "no match: the current value";
  EXPECT_EQ(location, second);
  // Now the comparand matches: the result is the old value, second, and the location takes first.
  ves_icall_System_Threading_Interlocked_CompareExchange_Object(&location, &first, &second, &result);
  EXPECT_EQ(result, second);
  EXPECT_EQ(location, first);
}

TEST_F(InterlockedIcalls, ANullLocationRaisesNullReferenceException) {
  EXPECT_EQ(ves_icall_System_Threading_Interlocked_Increment_Int(nullptr), 0);
  EXPECT_EQ(pending_class(), "System.NullReferenceException");
  EXPECT_EQ(ves_icall_System_Threading_Interlocked_Read_Long(nullptr), 0);
  EXPECT_EQ(pending_class(), "System.NullReferenceException");
  VexaObject* value = nullptr;
  // The result starts as a non-null pointer, so finding null afterwards proves that the call
  // cleared it.
  VexaObject* result = reinterpret_cast<VexaObject*>(&value);
  ves_icall_System_Threading_Interlocked_Exchange_Object(nullptr, &value, &result);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(pending_class(), "System.NullReferenceException");
}

TEST_F(InterlockedIcalls, LifoSemaphore) {
  intptr_t sem = ves_icall_System_Threading_LowLevelLifoSemaphore_InitInternal();
  ASSERT_NE(sem, 0);
  // A timeout of 0 returns at once, so the whole test runs on one thread without blocking.
  EXPECT_EQ(ves_icall_System_Threading_LowLevelLifoSemaphore_TimedWaitInternal(sem, 0), 0);
  // A release of 2 pays for exactly two waits: the next two succeed and the third finds the count
  // used up.
  ves_icall_System_Threading_LowLevelLifoSemaphore_ReleaseInternal(sem, 2);
  EXPECT_NE(ves_icall_System_Threading_LowLevelLifoSemaphore_TimedWaitInternal(sem, 0), 0);
  EXPECT_NE(ves_icall_System_Threading_LowLevelLifoSemaphore_TimedWaitInternal(sem, 0), 0);
  EXPECT_EQ(ves_icall_System_Threading_LowLevelLifoSemaphore_TimedWaitInternal(sem, 0), 0);
  ves_icall_System_Threading_LowLevelLifoSemaphore_DeleteInternal(sem);
}

}  // namespace
