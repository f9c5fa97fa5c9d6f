// Thread dumps over scripted frames: the text of each thread, the dump
// file's name, the refusal of a planted symbolic link, and the fallback to
// standard output.
#include <dirent.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "metadata/threads/finalizer-handshake.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-dump.h"
#include "metadata/threads/thread-name.h"
#include "support/fake-thread-hooks.h"
#include "thread-record-fixture.h"

namespace {

// The tests feed made-up stack frames to the dump code and compare the text it produces, first by
// formatting single threads directly, then through whole dumps written to a temporary directory or
// to standard output. A scripted walker stands in for real stack walking, so the expected text is
// fixed. The last test follows the full path: a request wakes the finaliser, whose pass dumps the
// thread table. The dump directory, the walker and the time zone are process-wide settings, so the
// tests that set a directory put it back to nullptr before their TempDir is removed.
VexaThreadDumpFrame managed(const char* text) {
  VexaThreadDumpFrame f{};
  f.managed = true;
  // Copying at most one byte less than the buffer leaves the last zero of the cleared frame in
  // place, so a long text is cut but still terminated.
  strncpy(f.description, text, sizeof f.description - 1);
  return f;
}

// A frame with managed left false has no description; the dump prints its offset with at least
// five hex digits, so 0x2f becomes <0x0002f>.
VexaThreadDumpFrame native(uint32_t offset) {
  VexaThreadDumpFrame f{};
  f.native_offset = offset;
  return f;
}

// Scripted walks: the named thread gets three frames, the others 300 (the
// dump keeps 256).
int scripted_walk(VexaInternalThread* thread, VexaThreadDumpFrame* frames, int max) {
  // This branch does not look at max, so callers must offer room for at least three frames.
  if (thread->name_chars) {
    frames[0] = managed("at Worker:Run () [0x0001a]");
    frames[1] = native(0x2f);
    frames[2] = managed("at Program:Main (string[]) [0x00000]");
    return 3;
  }
  int n = 0;
  // Each offset equals its frame's index, which lets a test tell from the text where the dump
  // stopped. The max bound keeps the walk inside the caller's buffer.
  for (; n < 300 && n < max; n++) frames[n] = native((uint32_t)n);
  return n;
}

// A directory that lives as long as the object. The destructor unlinks the entries before rmdir,
// which fails on a directory that is not empty; it does not descend into subdirectories.
struct TempDir {
  TempDir() { EXPECT_NE(mkdtemp(path), nullptr); }
  ~TempDir() {
    if (DIR* d = opendir(path)) {
      while (dirent* e = readdir(d))
        if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) unlink((std::string(path) + "/" + e->d_name).c_str());
      closedir(d);
    }
    rmdir(path);
  }
  // Names come in readdir order, unsorted, so callers compare only when at most one file is
  // expected.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    if (DIR* d = opendir(path)) {
      while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') names.push_back(e->d_name);
      closedir(d);
    }
    return names;
  }
  // mkdtemp writes the chosen name over the six X characters, so this must be a writable array.
  // Its initialiser runs before the constructor body even though it is declared last.
  char path[64] = "/tmp/vexa-tdump-XXXXXX";
};

TEST(ThreadDumpTest, GoldenTextOverScriptedFrames) {
  char name[] = "Worker";
  VexaInternalThread named{}, pool{}, plain{};
  named.name_chars = name;
  named.name_length = 6;
  pool.pool_worker = 1;
  VexaThreadDumpFrame frames[3];
  const int n = scripted_walk(&named, frames, 3);
  GString* text = vexaeg_g_string_new(nullptr);
  vexa_thread_dump_append_thread(text, &named, frames, n);
  // Passes only the second scripted frame, the native one. The thread has no name, so pool_worker
  // decides its title.
  vexa_thread_dump_append_thread(text, &pool, frames + 1, 1);
  vexa_thread_dump_append_thread(text, &plain, nullptr, 0);
  EXPECT_STREQ(text->str,
               "\n\"Worker\"\n"
               "  at Worker:Run () [0x0001a]\n"
               "  at <unknown> <0x0002f>\n"
               "  at Program:Main (string[]) [0x00000]\n"
               "\n\"<threadpool thread>\"\n"
               "  at <unknown> <0x0002f>\n"
               "\n\"<unnamed thread>\"\n");
  vexaeg_g_string_free(text, true);
}

// What a crash report says of a thread: its handle always, its wait state
// once it is registered, the locks it owns when it records any.
TEST(ThreadDumpTest, DescribeNamesHandleWaitStateAndOwnedLocks) {
  // Without a registry entry or owned locks, only the handle appears. The handle and the lock
  // addresses below are invented values that are printed, never followed.
  VexaInternalThread t{};
  t.thread_handle = reinterpret_cast<VexaThreadHandle*>(0x1000);
  GString* text = vexaeg_g_string_new(nullptr);
  vexa_thread_internal_describe(&t, text);
  EXPECT_STREQ(text->str, ", thread handle : 0x1000");

  fake_thread_hooks::init_registry();
  vexa_thread_info_attach();
  t.registry_entry = vexa_thread_info_current();
  GPtrArray* locks = vexaeg_g_ptr_array_new();
  vexaeg_g_ptr_array_add(locks, reinterpret_cast<void*>(0x10));
  vexaeg_g_ptr_array_add(locks, reinterpret_cast<void*>(0x20));
  t.owned_locks = locks;
  vexaeg_g_string_free(text, true);
  text = vexaeg_g_string_new(nullptr);
  vexa_thread_internal_describe(&t, text);
  EXPECT_STREQ(text->str, ", thread handle : 0x1000, state : not waiting, owns : [0x10, 0x20]");
  vexaeg_g_ptr_array_free(locks, true);
  vexaeg_g_string_free(text, true);
  vexa_thread_info_detach();
}

TEST(ThreadDumpTest, TheDumpFileIsNamedForTheMomentAndHoldsEveryThread) {
  TempDir dir;
  // The file name is built from local time, so the zone is fixed to make it predictable. The
  // fraction is cut, not rounded: 678901 microseconds give .678, where rounding would give .679.
  setenv("TZ", "UTC", 1);
  tzset();
  const struct timeval moment = {1704164645, 678901};  // 2024-01-02 03:04:05.678901 UTC
  FILE* f = vexa_thread_dump_create_file(dir.path, &moment);
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_EQ(dir.files(), std::vector<std::string>{"2024-01-02_03:04:05.678.tdump"});
  EXPECT_EQ(vexa_thread_dump_create_file(dir.path, &moment), nullptr) << "an existing file is not reused";

  TempDir out;
  vexa_set_thread_dump_dir(out.path);
  vexa_threads_install_dump_walker(scripted_walk);
  vexa_threads_request_thread_dump();
  char name[] = "Worker";
  VexaInternalThread named{}, deep{};
  named.name_chars = name;
  named.name_length = 6;
  VexaInternalThread* threads[] = {&named, &deep};
  vexa_threads_write_thread_dump(threads, 2);
  // Writing the dump also clears the request.
  EXPECT_FALSE(vexa_threads_thread_dump_requested());
  vexa_set_thread_dump_dir(nullptr);
  // Stops the test here if no file was written, since files()[0] below would index an empty
  // vector.
  ASSERT_EQ(out.files().size(), 1u);
  std::ifstream in(std::string(out.path) + "/" + out.files()[0]);
  std::stringstream content;
  content << in.rdbuf();
  const std::string dump = content.str();
  // rfind with position 0 matches only at the very start, so this also shows that a file has no
  // "Full thread dump:" heading, unlike standard output.
  EXPECT_EQ(dump.rfind("\n\"Worker\"\n  at Worker:Run () [0x0001a]\n", 0), 0u) << dump.substr(0, 80);
  // Frames count from zero, so the 256th has offset 255, or 0xff, and a 257th would have 0x100.
  EXPECT_NE(dump.find("  at <unknown> <0x000ff>\n"), std::string::npos) << "the 256th frame";
  EXPECT_EQ(dump.find("  at <unknown> <0x00100>\n"), std::string::npos) << "no 257th frame";
}

TEST(ThreadDumpTest, APlantedSymbolicLinkIsRefused) {
  TempDir dir;
  setenv("TZ", "UTC", 1);
  tzset();
  const struct timeval moment = {1704164645, 678901};
  TempDir victim_dir;
  const std::string victim = std::string(victim_dir.path) + "/victim";
  { std::ofstream(victim) << "keep"; }
  // The link carries exactly the name the dump would choose for this moment. If creation followed
  // it, the target would be opened for the dump; the content check shows it was left alone.
  const std::string link = std::string(dir.path) + "/2024-01-02_03:04:05.678.tdump";
  ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
  EXPECT_EQ(vexa_thread_dump_create_file(dir.path, &moment), nullptr);
  std::ifstream in(victim);
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "keep");
}

TEST(ThreadDumpTest, WithoutADirectoryTheDumpGoesToStandardOutput) {
  vexa_set_thread_dump_dir(nullptr);
  vexa_threads_install_dump_walker(scripted_walk);
  char name[] = "Worker";
  VexaInternalThread named{};
  named.name_chars = name;
  named.name_length = 6;
  VexaInternalThread* threads[] = {&named};
  testing::internal::CaptureStdout();
  vexa_threads_write_thread_dump(threads, 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("Full thread dump:\n\n\"Worker\"\n", 0), 0u) << out;

  // At most 128 threads.
  std::vector<VexaInternalThread> many(200);
  // The table holds pointers into many, which therefore must not grow after this loop.
  std::vector<VexaInternalThread*> table;
  for (auto& t : many) {
    t.name_chars = name;
    t.name_length = 6;
    table.push_back(&t);
  }
  testing::internal::CaptureStdout();
  vexa_threads_write_thread_dump(table.data(), (int)table.size());
  const std::string all = testing::internal::GetCapturedStdout();
  size_t threads_seen = 0;
  // The closing quote right after Worker matters: frame lines contain Worker:Run without quotes,
  // so only title lines are counted, one per thread.
  for (size_t at = all.find("\"Worker\""); at != std::string::npos; at = all.find("\"Worker\"", at + 1)) threads_seen++;
  EXPECT_EQ(threads_seen, 128u);
}

// Keeps the started thread alive, and so in the thread table, until the test sets the flag.
void linger(void* arg) {
  while (!static_cast<std::atomic<bool>*>(arg)->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A request wakes the finaliser thread; its pass writes the threads of the
// thread table, and without a request nothing.
TEST(ThreadDumpTest, ARequestWakesTheFinalizerWhichDumpsTheThreadTable) {
  fake_thread_hooks::init_registry();
  vexa_thread_info_attach();
  vexa_finalizer_handshake_init();
  // Uses up wake-ups left from earlier, until a pass ends with nothing outstanding; otherwise the
  // false expected after the request could come from an old one.
  while (!vexa_finalizer_end_pass()) {
  }
  TempDir out;
  vexa_set_thread_dump_dir(out.path);
  vexa_threads_install_dump_walker(scripted_walk);
  Record worker;
  char name[] = "Dumped worker";
  // The name makes the scripted walker choose its three-frame branch for this thread.
  vexa_thread_set_name(&worker.t, name, (int32_t)strlen(name), VEXA_SET_THREAD_NAME_FLAG_CONSTANT, nullptr);
  std::atomic<bool> release{false};
  ASSERT_TRUE(vexa_thread_create_for_record(&worker.t, linger, &release, 0, 0));

  vexa_threads_perform_thread_dump();
  EXPECT_TRUE(out.files().empty()) << "no request, no dump";
  vexa_threads_request_thread_dump();
  // The request counts as one wake-up: the first call consumes it and returns false, the second
  // finds none and returns true.
  EXPECT_FALSE(vexa_finalizer_end_pass()) << "the finaliser thread was woken";
  EXPECT_TRUE(vexa_finalizer_end_pass());
  vexa_threads_perform_thread_dump();
  EXPECT_FALSE(vexa_threads_thread_dump_requested());
  vexa_set_thread_dump_dir(nullptr);
  // The worker uses the flag and the record on this stack frame, so the test waits until it has
  // left the thread table before going on.
  release = true;
  while (vexa_threads_lookup(worker.t.native_id)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  vexa_thread_info_detach();

  ASSERT_EQ(out.files().size(), 1u);
  std::ifstream in(std::string(out.path) + "/" + out.files()[0]);
  std::stringstream content;
  content << in.rdbuf();
  // Searches the whole text, not just its start, because the table may list other threads before
  // this one.
  EXPECT_NE(content.str().find("\n\"Dumped worker\"\n  at Worker:Run () [0x0001a]\n"), std::string::npos)
      << content.str().substr(0, 200);
}

}  // namespace
