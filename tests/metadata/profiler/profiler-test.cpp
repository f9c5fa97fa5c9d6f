// The profiler interface: raise functions and listener counts, the legacy
// installation of GC callbacks, the JIT's queries, and loading profilers from
// the executable and from libraries by name (refusing names that are paths).
#include <gtest/gtest.h>
#include <limits.h>
#include <semaphore.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "eglib/glib.h"
#include "metadata/diagnostics/profiler.h"

namespace {

// Records init calls in order as "name|description". The vector is private to the executable;
// libraries add to it through the exported function below, so the loader tests clear it before
// each load.
std::vector<std::string> inits;

}  // namespace

// Called by the test modules and by the executable's own init symbol.
extern "C" __attribute__((visibility("default"))) void profiler_test_module_init(const char* name, const char* desc) {
  // A null description is written as "(null)", which keeps it apart from an empty one.
  inits.push_back(std::string(name) + "|" + (desc ? desc : "(null)"));
}
// Exported so that a lookup of the init symbol for the name "exesym" succeeds in the running
// executable, with no library involved.
extern "C" __attribute__((visibility("default"))) void vexa_profiler_init_exesym(const char* desc) {
  profiler_test_module_init("exesym", desc);
}

namespace {

// Makes distinct non-null values such as 0x101 for 1. They serve as identities to compare and
// point to no object, so a callback must not dereference them.
VexaProfiler* prof_of(int i) { return reinterpret_cast<VexaProfiler*>(uintptr_t{0x100} + i); }

struct Seen {
  VexaProfiler* prof;
  std::string what;
};
// Global because the callbacks are lambdas without captures, passed as plain function pointers.
std::vector<Seen> seen;

// Puts the started flag back as it was.
struct StartedScope {
  // Read when the scope is constructed, so the scope must be declared before a test touches the
  // flag.
  int32_t saved = vexa_profiler_state.startup_done.load();
  ~StartedScope() { vexa_profiler_state.startup_done.store(saved); }
};

TEST(Profiler, RaiseReachesEveryListeningHandleOnceStarted) {
  StartedScope scope;
  VexaProfilerHandle* a = vexa_profiler_create(prof_of(1));
  VexaProfilerHandle* b = vexa_profiler_create(prof_of(2));
  // Counts are compared with this starting value, since handles and listeners from other tests in
  // the process may still be installed.
  int before = vexa_profiler_state.exception_clause_count.load();
  auto clause = [](VexaProfiler* p, VexaMethod* m, uint32_t n, uint32_t kind, VexaObject* exc) {
    seen.push_back({p, "clause " + std::to_string((uintptr_t)m) + " " + std::to_string(n) + " " +
                           std::to_string(kind) + " " + std::to_string((uintptr_t)exc)});
  };
  vexa_profiler_set_exception_clause_callback(a, clause);
  vexa_profiler_set_exception_clause_callback(b, clause);
  vexa_profiler_set_exception_clause_callback(b, clause);  // again: still one listener
  vexa_profiler_set_gc_finalized_callback(a, [](VexaProfiler* p) { seen.push_back({p, "finalized"}); });
  EXPECT_EQ(vexa_profiler_state.exception_clause_count.load(), before + 2);

  seen.clear();
  // With the flag at 0 a raise must do nothing, although both listeners are already installed and
  // counted.
  vexa_profiler_state.startup_done.store(0);
  vexa_profiler_raise_exception_clause(reinterpret_cast<VexaMethod*>(7), 1, 2, reinterpret_cast<VexaObject*>(9));
  EXPECT_TRUE(seen.empty());

  vexa_profiler_started();
  vexa_profiler_raise_exception_clause(reinterpret_cast<VexaMethod*>(7), 1, 2, reinterpret_cast<VexaObject*>(9));
  vexa_profiler_raise_gc_finalized();
  // Two handles listen for the clause and one for the finalized event, which gives three records.
  ASSERT_EQ(seen.size(), 3u);
  // Newest handle first.
  EXPECT_EQ(seen[0].prof, prof_of(2));
  EXPECT_EQ(seen[1].prof, prof_of(1));
  EXPECT_EQ(seen[0].what, "clause 7 1 2 9");
  EXPECT_EQ(seen[2].what, "finalized");

  // The handles remain in the list, so their callbacks are removed instead; the count has to drop
  // by one for each and end where it began.
  vexa_profiler_set_exception_clause_callback(a, nullptr);
  vexa_profiler_set_exception_clause_callback(b, nullptr);
  vexa_profiler_set_gc_finalized_callback(a, nullptr);
  EXPECT_EQ(vexa_profiler_state.exception_clause_count.load(), before);
}

TEST(Profiler, HandleWordsSitWhereCompiledCodeAndTheBridgeExpectThem) {
  // The numbers are positions in pointer-sized words from the start of the handle. A field added,
  // removed or moved before one of these shifts it and breaks code that has the offset built in.
  EXPECT_EQ(offsetof(VexaProfilerHandle, runtime_initialized_cb), 5 * sizeof(void*));
  EXPECT_EQ(offsetof(VexaProfilerHandle, domain_loading_cb), 10 * sizeof(void*));
  EXPECT_EQ(offsetof(VexaProfilerHandle, gc_event_cb), 45 * sizeof(void*));
  EXPECT_EQ(offsetof(VexaProfilerHandle, gc_resize_cb), 48 * sizeof(void*));
  EXPECT_EQ(offsetof(VexaProfilerHandle, inline_method_cb), 67 * sizeof(void*));
  // The listener counts run parallel to the callbacks: from word 5 to word 67 is 62 callbacks, and
  // the matching counts are 62 apart as well.
  EXPECT_EQ(offsetof(VexaProfilerState, inline_method_count) - offsetof(VexaProfilerState, runtime_initialized_count),
            62 * sizeof(int32_t));
}

TEST(Profiler, LegacyGcCallbacksReplaceEachOther) {
  StartedScope scope;
  vexa_profiler_started();
  // Legacy handles stay installed for the life of the process: each run uses
  // a client of its own and records only what reaches it.
  static char clients[64];
  static int runs;
  static void* client;
  // Repeated runs in one process take successive addresses, so a callback left by an earlier run
  // is told apart by its client; the addresses come round again after 64 runs.
  client = &clients[runs++ % 64];
  static std::vector<std::string> calls;
  vexa_profiler_install(client, nullptr);
  // Taken after the client is installed and before its GC callbacks are. The first installation
  // adds one listener and the second replaces it, so the total may rise by one and not by two.
  int before = vexa_profiler_state.gc_event_count.load();
  vexa_profiler_install_gc([](void*, uint32_t, uint32_t, uint32_t) { calls.push_back("first"); }, nullptr);
  vexa_profiler_install_gc(
      [](void* c, uint32_t event, uint32_t generation, uint32_t serial) {
        if (c == client)
          calls.push_back("second " + std::to_string(event) + std::to_string(generation) + std::to_string(serial));
      },
      [](void* c, int64_t size) {
        if (c == client) calls.push_back("resize " + std::to_string(size));
      });
  EXPECT_EQ(vexa_profiler_state.gc_event_count.load(), before + 1);
  calls.clear();
  vexa_profiler_raise_gc_event(3, 1, 0);
  vexa_profiler_raise_gc_resize(4096);
  // Event 3, generation 1 and serial 0 are joined to "310". A surviving first callback would have
  // added "first" to the list.
  EXPECT_EQ(calls, (std::vector<std::string>{"second 310", "resize 4096"}));
}

TEST(Profiler, JitQueriesWithoutHandles) {
  // Detaches the handles of earlier tests, so the queries first see an empty list and then just
  // the one handle made below.
  VexaProfilerHandle* saved = vexa_profiler_state.profilers.exchange(nullptr);
  EXPECT_EQ(vexa_profiler_get_call_instrumentation_flags(nullptr), 0u);
  EXPECT_EQ(vexa_profiler_coverage_alloc(nullptr, 4), nullptr);
  EXPECT_FALSE(vexa_profiler_sampling_enabled());
  VexaProfilerHandle* h = vexa_profiler_create(prof_of(3));
  int32_t mode = -1;
  // Failure still writes the mode, replacing -1 by 0, and a null frequency pointer is accepted.
  EXPECT_FALSE(vexa_profiler_get_sample_mode(h, &mode, nullptr));
  EXPECT_EQ(mode, 0);
  vexa_profiler_set_call_instrumentation_filter_callback(h, [](VexaProfiler*, VexaMethod*) -> uint32_t { return 6; });
  vexa_profiler_set_coverage_filter_callback(h, [](VexaProfiler*, VexaMethod*) { return 1; });
  // The filter's value comes back unchanged as the flags.
  EXPECT_EQ(vexa_profiler_get_call_instrumentation_flags(nullptr), 6u);
  EXPECT_EQ(vexa_profiler_coverage_instrumentation_enabled(nullptr), 1);
  EXPECT_EQ(vexa_profiler_coverage_alloc(nullptr, 4), nullptr);  // coverage is off in this system
  // Put the earlier handles back behind the new one.
  h->next.store(saved);
}

// Run in a fresh process: the state's lock and semaphore start as garbage, so
// they work only if the start-up notice really made them.
[[noreturn]] void garbage_state_child() {
  // The fill pattern is not a usable mutex or semaphore. It must be written before
  // vexa_profiler_started, which is expected to initialise both.
  memset(&vexa_profiler_state.coverage_mutex, 0xa5, sizeof vexa_profiler_state.coverage_mutex);
  memset(&vexa_profiler_state.sampling_semaphore, 0xa5, sizeof vexa_profiler_state.sampling_semaphore);
  vexa_profiler_started();
  int value = -1;
  sem_getvalue(&vexa_profiler_state.sampling_semaphore, &value);
  if (value != 0)
    _exit(2);
  // The post comes first because the same thread waits next; with a value of 0 the wait would
  // block forever.
  vexa_profiler_sampling_thread_post();
  vexa_profiler_sampling_thread_wait();
  // A coverage record is made under the coverage mutex.
  VexaProfilerHandle* h = vexa_profiler_create(prof_of(4));
  vexa_profiler_set_coverage_filter_callback(h, [](VexaProfiler*, VexaMethod*) { return 1; });
  // Without this switch the allocation returns null even when a filter accepts the method.
  vexa_profiler_state.code_coverage = 1;
  auto* record = static_cast<uint32_t*>(vexa_profiler_coverage_alloc(reinterpret_cast<VexaMethod*>(8), 3));
  // The first word of a record is its entry count, 3 here. The exit code says what went wrong: 2
  // for the semaphore's value, 3 for the coverage record. _exit leaves without running the test
  // program's exit handlers.
  _exit(record && record[0] == 3 ? 0 : 3);
}

TEST(Profiler, StartUpMakesTheSamplingSemaphoreAndCoverageMutex) {
  std::string style = GTEST_FLAG_GET(death_test_style);
  // This style starts the test binary again for the child, where a plain fork would inherit the
  // state earlier tests left in this process. The previous style is restored afterwards.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(garbage_state_child(), testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

// Lets the profiler category's debug and critical lines through for a test.
struct ProfilerTraceScope {
  int32_t level;
  uint32_t mask;
  // Initialises tracing before saving, so that the destructor restores initialised values.
  ProfilerTraceScope() {
    vexa_trace_init();
    level = vexa_internal_current_level;
    mask = vexa_internal_current_mask;
    vexa_internal_current_level = G_LOG_LEVEL_DEBUG;
    vexa_internal_current_mask = VEXA_TRACE_PROFILER;
  }
  ~ProfilerTraceScope() {
    vexa_internal_current_level = level;
    vexa_internal_current_mask = mask;
  }
};

std::string exe_dir() {
  char path[PATH_MAX];
  // readlink adds no terminator, so one byte is held back for it. On failure the result is -1 and
  // the path becomes an empty string.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  path[n > 0 ? n : 0] = 0;
  std::string s(path);
  return s.substr(0, s.rfind('/'));
}

TEST(ProfilerLoad, FindsInitSymbolsInTheExecutableAndInLibraries) {
  // The part before the colon selects the profiler, but the init function is handed the complete
  // description, as in "exesym:a=1,b".
  struct {
    const char* desc;
    std::vector<std::string> inits;
    bool missing;
  } cases[] = {
      {"exesym", {"exesym|exesym"}, false},
      {"exesym:a=1,b", {"exesym|exesym:a=1,b"}, false},
      {"testmod:opt", {"testmod|testmod:opt"}, false},
      {"oldstyle", {}, true},  // only the old entry point counts, and it is never called
      {"nosuchprofiler:x", {}, true},
  };
  ProfilerTraceScope trace;
  for (const auto& c : cases) {
    inits.clear();
    // The message about a profiler that wasn't found is looked for on stderr, so capturing has to
    // begin before the load.
    testing::internal::CaptureStderr();
    vexa_profiler_load(c.desc);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(inits, c.inits) << c.desc;
    EXPECT_EQ(err.find("profiler wasn't found in the main executable nor could it be loaded from") != std::string::npos,
              c.missing)
        << c.desc << ": " << err;
  }
}

TEST(ProfilerLoad, NamesThatArePathsAreRefused) {
  std::string dir = exe_dir();
  char cwd[PATH_MAX];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  // Relative library names are resolved against the working directory, so the test moves to where
  // the refused library lies.
  ASSERT_EQ(chdir(dir.c_str()), 0);
  // "vexa-profiler-" followed by "x/../lib..." passes through a directory called vexa-profiler-x,
  // which has to exist for the path to resolve. The result is ignored because an earlier run may
  // have left the directory behind.
  mkdir("vexa-profiler-x", 0755);
  // Without the refusal, the first candidate name would open this library.
  ASSERT_EQ(access("vexa-profiler-x/../libvexa-profiler-refused.so", F_OK), 0);
  ProfilerTraceScope trace;
  for (const char* desc : {"x/../libvexa-profiler-refused.so", "x/../libvexa-profiler-refused.so:opt", "..", "a/b"}) {
    inits.clear();
    testing::internal::CaptureStderr();
    vexa_profiler_load(desc);
    std::string err = testing::internal::GetCapturedStderr();
    // Opening the library would run its constructor and add an entry, so an empty list shows that
    // it was not even opened. Looking for a missing init symbol would not show that.
    EXPECT_TRUE(inits.empty()) << desc;
    EXPECT_NE(err.find("profiler wasn't found in the main executable nor could it be loaded from"), std::string::npos)
        << desc << ": " << err;
  }
  ASSERT_EQ(chdir(cwd), 0);
}

}  // namespace
