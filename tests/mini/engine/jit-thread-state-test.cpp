// Per-thread JIT state: one record per thread, clean-up of the calling thread
// and of another one, the LMF chain's tag bits, the slot-trampoline array.
#include <gtest/gtest.h>

#include <pthread.h>

#include <thread>

#include "engine-fixture.h"
#include "fake-engine-seams.h"
#include "fake-sgen-client.h"
#include "mini/engine/seams/jit-thread-state.h"

namespace {

namespace seams = fake_engine_seams;

TEST(JitThreadState, OneRecordPerThreadAndCleanUpOfTheCallingThread) {
  engine_test::runtime_tables();
  // The state under test belongs to a thread, so a new thread starts without a record and leaves
  // the keys of the gtest thread alone.
  std::thread([] {
    fake_sgen::attach_thread();
    int stack_mark;
    VexaJitTlsData* jit_tls = setup_jit_tls_data(&stack_mark, vexa_thread_abort);
    // The null arguments of the second call must not overwrite the first ones; the end_of_stack
    // check below confirms it.
    EXPECT_EQ(setup_jit_tls_data(nullptr, nullptr), jit_tls) << "a second set-up changes nothing";
    EXPECT_EQ(jit_tls->end_of_stack, &stack_mark);
    EXPECT_EQ(vexa_tls_get_jit_tls(), jit_tls);
    EXPECT_EQ(vexa_get_lmf(), jit_tls->first_lmf);
    // This key holds the address of the record's lmf field, not the current LMF itself.
    EXPECT_EQ(pthread_getspecific(vexa_tls_key_lmf_addr), &jit_tls->lmf);
    VexaThreadInfo* info = vexa_thread_info_current();
    EXPECT_EQ(vexa_thread_info_tls_get(info, TLS_KEY_JIT_TLS), jit_tls);

    // Cleaning up the calling thread clears both pthread keys and the slot in the thread info.
    // Reading the LMF afterwards must yield null although its address key is gone.
    mini_thread_cleanup(pthread_self());
    EXPECT_EQ(pthread_getspecific(vexa_tls_key_jit_tls), nullptr);
    EXPECT_EQ(pthread_getspecific(vexa_tls_key_lmf_addr), nullptr);
    EXPECT_EQ(vexa_thread_info_tls_get(info, TLS_KEY_JIT_TLS), nullptr);
    EXPECT_EQ(vexa_get_lmf(), nullptr);
    fake_sgen::detach_thread();
  }).join();
}

// Started and attached threads get the processor set-up: x87 precision
// double (bits 8-9 = 0b10), the other bits of their control word kept.
TEST(JitThreadState, StartedAndAttachedThreadsGetTheProcessorSetUp) {
  engine_test::runtime_tables();
  using Callback = void (*)(void* stack_start);
  // Wraps the two callbacks, which take different arguments, into one signature so that the same
  // checks run on both.
  const Callback callbacks[] = {
      [](void* stack) { vexa_thread_start_cb(0, stack, nullptr); },
      [](void* stack) { vexa_thread_attach_cb(0, stack); },
  };
  for (Callback callback : callbacks) {
    std::thread([callback] {
      fake_sgen::attach_thread();
      // 0x37e has bits 8-9 set to 0b11 and bit 0 clear. Changing only the precision field gives
      // 0x27e, while a set-up that stored a fixed word with bit 0 set would be noticed.
      uint16_t control = 0x37e;
      __asm__ volatile("fldcw %0" : : "m"(control));
      int stack_mark;
      callback(&stack_mark);
      __asm__ volatile("fnstcw %0" : "=m"(control));
      EXPECT_EQ(control, 0x27e);
      mini_thread_cleanup(pthread_self());
      fake_sgen::detach_thread();
    }).join();
  }
}

// Two threads take turns through `ready` and `done`, both guarded by m. The first builds its
// record and waits, the second cleans it up by thread id, and the first then checks its own slot
// and ends.
TEST(JitThreadState, CleanUpOfAnotherThreadLeavesTheCallersKeys) {
  engine_test::runtime_tables();
  std::mutex m;
  std::condition_variable cv;
  bool ready = false, done = false;
  pthread_t other_tid;
  std::thread other([&] {
    fake_sgen::attach_thread();
    setup_jit_tls_data(nullptr, vexa_thread_abort);
    std::unique_lock<std::mutex> lock(m);
    other_tid = pthread_self();
    ready = true;
    cv.notify_all();
    // Keeps this thread alive while the other one cleans it up, so that other_tid still names a
    // running thread. The wait releases m, which lets the other thread see `ready`.
    cv.wait(lock, [&] { return done; });
    lock.unlock();
    EXPECT_EQ(vexa_thread_info_tls_get(vexa_thread_info_current(), TLS_KEY_JIT_TLS), nullptr) << "taken";
    fake_sgen::detach_thread();
  });
  std::thread([&] {
    fake_sgen::attach_thread();
    VexaJitTlsData* mine = setup_jit_tls_data(nullptr, vexa_thread_abort);
    {
      std::unique_lock<std::mutex> lock(m);
      cv.wait(lock, [&] { return ready; });
    }
    // The counter is shared by the tests of the process, so only its change is compared.
    int freed = seams::altstacks_freed.load();
    mini_thread_cleanup(other_tid);
    EXPECT_EQ(seams::altstacks_freed.load(), freed + 1);
    // pthread keys can be reached only from their own thread, so a clean-up that cleared them for
    // a foreign id would wipe the caller's record and LMF instead.
    EXPECT_EQ(vexa_tls_get_jit_tls(), mine);
    EXPECT_EQ(vexa_get_lmf(), mine->first_lmf);
    mini_thread_cleanup(pthread_self());
    fake_sgen::detach_thread();
  }).join();
  {
    // Set under the lock, so that the waiter cannot miss the change between testing `done` and
    // going to sleep.
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  cv.notify_all();
  other.join();
}

// Trampoline records tag the link with bits 0 and 2; an extended push tags
// bit 1. A pop must clear all three.
TEST(JitThreadState, PopClearsEveryTagBit) {
  engine_test::runtime_tables();
  std::thread([] {
    VexaJitTlsData* jit_tls = setup_jit_tls_data(nullptr, vexa_thread_abort);
    VexaLMF ext{};
    vexa_push_lmf(&ext);
    EXPECT_EQ(vexa_get_lmf(), &ext);
    EXPECT_EQ(ext.previous_lmf & VEXA_LMF_TAG_MASK, (uintptr_t)VEXA_LMF_TAG_EXTENDED);
    vexa_pop_lmf(&ext);
    EXPECT_EQ(vexa_get_lmf(), jit_tls->first_lmf);

    VexaLMF trampoline_record{};
    // 5 is 0b101, bits 0 and 2. The record is never pushed, as the pop works from its link alone.
    // Were bit 2 left in, the LMF would end up 4 bytes past first_lmf.
    trampoline_record.previous_lmf = reinterpret_cast<uintptr_t>(jit_tls->first_lmf) | 5;
    vexa_pop_lmf(&trampoline_record);
    EXPECT_EQ(vexa_get_lmf(), jit_tls->first_lmf);
    mini_thread_cleanup(pthread_self());
  }).join();
}

TEST(JitThreadState, SlotTrampolines) {
  engine_test::runtime_tables();
  void* imt_first = mini_get_vtable_trampoline(nullptr, -VEXA_IMT_SIZE);
  EXPECT_EQ(seams::tag_of(imt_first), (uintptr_t)seams::kSpecificTrampoline);
  // The fake trampoline carries its slot in the low 32 bits of the pointer. The cast to int32_t
  // restores the sign, for instance 0xFFFFFFED becomes -19.
  EXPECT_EQ((int32_t)(uintptr_t)imt_first, -VEXA_IMT_SIZE);
  EXPECT_EQ(mini_get_imt_trampoline(nullptr, 0), imt_first) << "IMT slot 0 is slot index -19";
  EXPECT_EQ(mini_get_vtable_trampoline(nullptr, 3), mini_get_vtable_trampoline(nullptr, 3)) << "built once";
  // A lower bound only, since another test in the same process may already have grown the array.
  EXPECT_GE(mini_vtable_trampolines_size(), 128);
}

TEST(JitThreadStateDeathTest, TheFirstRequestForSlot200GrowsTheArrayTo256) {
  // The threadsafe style runs the test binary anew for the child, so the array starts out empty
  // there whatever other tests did. Exit code 2 means it was not empty, 1 that it has the wrong
  // size.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        engine_test::runtime_tables();
        if (mini_vtable_trampolines_size() != 0)
          _exit(2);
        mini_get_vtable_trampoline(nullptr, 200);
        _exit(mini_vtable_trampolines_size() == 256 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(JitThreadState, AThreadAttachedTwiceIsAttachedOnce) {
  engine_test::runtime_tables();
  std::thread([] {
    // A made-up address that serves only as an identity; the test relies on the attach not reading
    // through it.
    auto* domain = reinterpret_cast<VexaDomain*>(uintptr_t{0x1000});
    int before = seams::native_attaches.load();
    EXPECT_EQ(vexa_jit_thread_attach(domain), nullptr);
    VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls();
    ASSERT_NE(jit_tls, nullptr);
    // An attached thread gets the dummy abort function, unlike the threads above that pass
    // vexa_thread_abort themselves.
    EXPECT_EQ(jit_tls->abort_func, vexa_thread_abort_dummy);
    vexa_jit_thread_attach(domain);
    EXPECT_EQ(seams::native_attaches.load(), before + 1);
    EXPECT_EQ(vexa_tls_get_jit_tls(), jit_tls);
    mini_thread_cleanup(pthread_self());
  }).join();
}

TEST(JitThreadState, TheBreakPolicyInsertsEveryBreakpoint) { EXPECT_TRUE(mini_should_insert_breakpoint(nullptr)); }

}  // namespace
