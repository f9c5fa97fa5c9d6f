// Thread names: permanence and reset, constant and repeated texts, native
// names only for a running calling thread, and the finaliser's release.
#include <pthread.h>
#include <string.h>

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "eglib/glib.h"
#include "metadata/threads/thread-name.h"
#include "metadata/threads/thread-record.h"
#include "utils/threads-posix.h"

namespace {

char* owned(const char* text) { return vexaeg_g_strdup(text); }
std::string name_of(const VexaInternalThread& t) {
  return t.name_chars ? std::string(t.name_chars, (size_t)t.name_length) : "<none>";
}
std::string native_name() {
  char buf[80] = {};
  vexa_native_thread_get_name(pthread_self(), buf, sizeof buf);
  return buf;
}

TEST(ThreadNameTest, PermanenceResetConstantAndRepeat) {
  VexaInternalThread t{};
  vexa_thread_init_record(&t);
  VexaError error;
  error_init(&error);
  vexa_thread_set_name(&t, owned("first"), 5, VEXA_SET_THREAD_NAME_FLAG_PERMANENT, &error);
  EXPECT_TRUE(is_ok(&error));
  vexa_thread_set_name(&t, owned("second"), 6, VEXA_SET_THREAD_NAME_FLAG_PERMANENT, &error);
  EXPECT_FALSE(is_ok(&error));
  EXPECT_EQ(std::string(vexa_error_get_message(&error)).rfind("Thread.Name can only be set once.", 0), 0u);
  vexa_error_cleanup(&error);
  error_init(&error);
  EXPECT_EQ(name_of(t), "first");

  // The managed setter resets permanence and always succeeds.
  const uint16_t utf16[] = {'w', 0xe9, 'b'};
  vexa_thread_set_name_utf16(&t, utf16, 3, &error);
  EXPECT_TRUE(is_ok(&error));
  EXPECT_EQ(name_of(t), "w\xc3\xa9"
                        "b");
  EXPECT_EQ(t.thread_flags & VEXA_THREAD_FLAGS_NAME_PERMANENT, 0u);

  // A constant text is never freed (the leak checker would see a double free otherwise);
  // the same pointer again with the repeat flag changes nothing.
  static char constant[] = "Finalizer";
  vexa_thread_set_name(&t, constant, 9, VEXA_SET_THREAD_NAME_FLAG_CONSTANT | VEXA_SET_THREAD_NAME_FLAG_PERMANENT,
                       nullptr);
  EXPECT_EQ(t.name_owned, 0);
  vexa_thread_set_name(&t, constant, 9, VEXA_SET_THREAD_NAME_FLAG_REPEAT | VEXA_SET_THREAD_NAME_FLAG_CONSTANT, nullptr);
  EXPECT_EQ(name_of(t), "Finalizer");
  vexa_thread_set_name(&t, nullptr, 0, VEXA_SET_THREAD_NAME_FLAG_RESET, nullptr);
  EXPECT_EQ(name_of(t), "<none>");

  vexa_thread_set_name(&t, owned("last"), 4, 0, nullptr);
  vexa_thread_longlived_unref(t.longlived);  // the detach's reference
  vexa_thread_free_internal(&t);
  EXPECT_EQ(t.name_chars, nullptr);
  EXPECT_EQ(t.longlived, nullptr);
}

TEST(ThreadNameTest, OnlyARunningThreadIsNamedNatively) {
  std::thread([] {
    VexaInternalThread t{};
    vexa_thread_init_record(&t);
    t.native_id = (uint64_t)pthread_self();
    vexa_thread_set_name(&t, owned("worker-1"), 8, 0, nullptr);
    EXPECT_EQ(native_name(), "worker-1");
    t.state_bits = VEXA_THREAD_STATE_STOPPED;
    vexa_thread_set_name(&t, owned("stopped"), 7, 0, nullptr);
    EXPECT_EQ(name_of(t), "stopped");
    EXPECT_EQ(native_name(), "worker-1");
    vexa_thread_longlived_unref(t.longlived);
    vexa_thread_free_internal(&t);
  }).join();
}

}  // namespace
